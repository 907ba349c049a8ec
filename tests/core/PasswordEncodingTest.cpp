// The password encoding against tables made for the test, and the tables in the settings file.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "core/session/Settings.h"
#include "core/shell/login/PasswordEncoding.h"

using namespace tamvex;

namespace {

// Position p sends the alphabet's character i to character (i + 5p + 1) mod 68.
QStringList shiftTables()
{
    const QString& a = passwordAlphabet();
    QStringList tables;
    for (int p = 1; p <= 8; ++p) {
        QString t;
        for (int i = 0; i < a.size(); ++i) t += a[(i + 5 * p + 1) % a.size()];
        tables << t;
    }
    return tables;
}

PasswordTables testTables() { return *PasswordTables::fromTexts(shiftTables()); }

// The encoding computed by hand from the shift rule.
QString expected(const QString& reversedChars, int firstPosition = 1)
{
    const QString& a = passwordAlphabet();
    QString out;
    int p = firstPosition;
    for (QChar c : reversedChars) {
        out += a[(a.indexOf(c) + 5 * p + 1) % a.size()];
        ++p;
    }
    return out;
}

}  // namespace

TEST(PasswordEncoding, AlphabetIsThe68PrintableCharactersButLowerCaseAndBackquote)
{
    const QString& a = passwordAlphabet();
    EXPECT_EQ(a.size(), 68);
    EXPECT_EQ(a.front(), QChar(' '));
    EXPECT_EQ(a.back(), QChar('~'));
    EXPECT_FALSE(a.contains('`'));
    EXPECT_FALSE(a.contains('a'));
    for (QChar c : QStringLiteral("AZ09_{|}!\"\\'")) EXPECT_TRUE(a.contains(c)) << c.toLatin1();
}

TEST(PasswordEncoding, ReversesThenEncodesByPosition)
{
    const PasswordTables t = testTables();
    EXPECT_EQ(ReverseString("ABC1"), "1CBA");
    struct Case {
        const char* typed;
        QString result;
    } cases[] = {
        {"", ""},
        {"A", expected("A")},
        {"AB", expected("BA")},                        // the last typed character takes table 1
        {"SECRET12", expected("21TERCES")},            // eight give eight
        {"XYSECRET12", expected("21TERCES")},          // only the last eight count
        {"QQQQSECRET12", expected("21TERCES")},        // twelve still give eight
        {"PASS WORD", expected("DROW SSA")},           // the blank is in the alphabet
        {"PASSa", expected("SSAP", 2)},                // a lower-case last character drops table 1's output
        {"AB`C", expected("C", 1) + expected("BA", 3)},  // the backquote uses up position 2
    };
    for (const Case& c : cases) EXPECT_EQ(EncodePassword(t, c.typed), c.result) << c.typed;

    // Ten characters that differ only in their first two give the same result.
    EXPECT_EQ(EncodePassword(t, "ABCDEFGHIJ"), EncodePassword(t, "ZZCDEFGHIJ"));
    EXPECT_NE(EncodePassword(t, "ABCDEFGHIJ"), EncodePassword(t, "ABCDEFGHIZ"));
}

TEST(PasswordEncoding, CharacterOutsideTheTablesOrPositionsEncodesToNothing)
{
    const PasswordTables t = testTables();
    EXPECT_EQ(EncodePasswordChar(t, 'A', 1), expected("A"));
    EXPECT_EQ(EncodePasswordChar(t, 'A', 9), "");
    EXPECT_EQ(EncodePasswordChar(t, 'A', 0), "");
    EXPECT_EQ(EncodePasswordChar(t, 'a', 1), "");
    EXPECT_EQ(EncodePasswordChar(t, '`', 1), "");
    EXPECT_EQ(EncodePasswordChar(t, QChar(0x20AC), 1), "");  // euro sign
    EXPECT_EQ(EncodePasswordChar(t, '\t', 1), "");
}

TEST(PasswordEncoding, TablesMustBeEightOf68Characters)
{
    QStringList tables = shiftTables();
    int bad = -1;
    EXPECT_TRUE(PasswordTables::fromTexts(tables, &bad));
    EXPECT_EQ(bad, 0);

    tables[4].chop(1);
    EXPECT_FALSE(PasswordTables::fromTexts(tables, &bad));
    EXPECT_EQ(bad, 5);

    tables = shiftTables();
    tables.removeLast();
    EXPECT_FALSE(PasswordTables::fromTexts(tables, &bad));
    EXPECT_EQ(bad, 8);
}

TEST(PasswordEncoding, RandomTablesArrangeTheAlphabet)
{
    const PasswordTables t = PasswordTables::random();
    const QStringList texts = t.texts();
    ASSERT_EQ(texts.size(), 8);
    QString sortedAlphabet = passwordAlphabet();
    std::sort(sortedAlphabet.begin(), sortedAlphabet.end());
    for (QString text : texts) {
        std::sort(text.begin(), text.end());
        EXPECT_EQ(text, sortedAlphabet);
    }
    EXPECT_NE(texts, PasswordTables::random().texts());
}

TEST(PasswordEncoding, TablesSurviveTheSettingsFileAndFollowTheDataSource)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("tamvex.ini");
    // Every character of the alphabet, quotes, backslash, commas and semicolons included.
    const QStringList own = PasswordTables::random().texts();
    const QStringList shared = shiftTables();
    {
        Settings s(file);
        EXPECT_TRUE(s.passwordTables("NSEDATA").isEmpty());
        EXPECT_FALSE(passwordTablesFor(s, "NSEDATA").configured);
        s.setPasswordTables("", shared);
        s.setPasswordTables("DEMO", own);
    }
    EXPECT_EQ(QFile::permissions(file) & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
    Settings s(file);
    EXPECT_EQ(s.passwordTables("DEMO"), own);
    EXPECT_EQ(s.passwordTables("NSEDATA"), shared);  // the installation's tables
    const PasswordTablesState state = passwordTablesFor(s, "DEMO");
    ASSERT_TRUE(state.configured);
    ASSERT_TRUE(state.tables);
    EXPECT_EQ(state.tables->texts(), own);
}

TEST(PasswordEncoding, ATableCutShortInTheFileIsReported)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("tamvex.ini");
    QStringList tables = shiftTables();
    tables[2] = tables[2].left(60);
    Settings s(file);
    s.setPasswordTables("NSEDATA", tables);
    const PasswordTablesState state = passwordTablesFor(s, "NSEDATA");
    EXPECT_TRUE(state.configured);
    EXPECT_FALSE(state.tables);
    EXPECT_EQ(state.badTable, 3);
}
