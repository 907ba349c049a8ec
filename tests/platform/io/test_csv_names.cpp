#include <gtest/gtest.h>

#include "platform/io/Csv.h"
#include "platform/io/SafeFileName.h"

using namespace tamvex;

TEST(Csv, Split)
{
    struct Case {
        QString line;
        QChar sep;
        QChar quote;
        QStringList fields;
    };
    const QChar c(','), q('"'), none;
    const std::vector<Case> cases = {
        {"a,b,c", c, q, {"a", "b", "c"}},
        {"", c, q, {""}},
        {",", c, q, {"", ""}},
        {"a,,b,", c, q, {"a", "", "b", ""}},
        {" a , b ", c, q, {" a ", " b "}},
        {"\"x,y\",z", c, q, {"x,y", "z"}},
        {"\"say \"\"hi\"\"\",2", c, q, {"say \"hi\"", "2"}},
        {"\"\",\"\"", c, q, {"", ""}},
        {"ab\"c,d", c, q, {"ab\"c", "d"}},            // quote inside an unquoted field
        {"\"ab\"cd,e", c, q, {"abcd", "e"}},           // text after the closing quote
        {"\"open,to end", c, q, {"open,to end"}},      // closing quote missing
        {"\"x|y\"|z", QChar('|'), q, {"x|y", "z"}},
        {"a\tb\t\"c\"", QChar('\t'), q, {"a", "b", "c"}},
        {"'a,b',c", c, QChar('\''), {"a,b", "c"}},
        {"\"a,b\",c", c, none, {"\"a", "b\"", "c"}},   // no quoting
        {"1|2||", QChar('|'), none, {"1", "2", "", ""}},
    };
    for (const Case& k : cases)
        EXPECT_EQ(Csv::split(k.line, k.sep, k.quote), k.fields) << k.line.toStdString();
}

TEST(Csv, JoinAndRoundTrip)
{
    using Q = Csv::Quoting;
    struct Case {
        QStringList fields;
        QChar sep;
        Q quoting;
        QString line;
    };
    const std::vector<Case> cases = {
        {{"a", "b"}, ',', Q::AsNeeded, "a,b"},
        {{"a,b", "c"}, ',', Q::AsNeeded, "\"a,b\",c"},
        {{"say \"hi\"", ""}, ',', Q::AsNeeded, "\"say \"\"hi\"\"\","},
        {{"two\nlines", "x\ry"}, ',', Q::AsNeeded, "\"two\nlines\",\"x\ry\""},
        {{"a,b", "c|d"}, '|', Q::AsNeeded, "a,b|\"c|d\""},
        {{"a,b", "say \"hi\""}, ',', Q::Never, "a,b,say \"hi\""},
        {{"\"0012345678\"", "RAM", "1234.50"}, ',', Q::Never, "\"0012345678\",RAM,1234.50"},  // quotes of its own
        {{}, ',', Q::AsNeeded, ""},
        {{" lead", "trail "}, ',', Q::AsNeeded, " lead,trail "},
    };
    for (const Case& k : cases)
        EXPECT_EQ(Csv::join(k.fields, k.sep, k.quoting), k.line) << k.line.toStdString();

    EXPECT_EQ(Csv::join({"\"0012345678\"", "x|y"}, Q::Never), "\"0012345678\",x|y");

    const QStringList tricky = {"", "plain", "with,comma", "\"quoted\"", "a\"\"b", ",", "\""};
    EXPECT_EQ(Csv::split(Csv::join(tricky)), tricky);
}

TEST(SafeFileName, Cases)
{
    struct Case {
        QString in;
        QString out;
    };
    const std::vector<Case> cases = {
        {"A001_2024-03-31.pdf", "A001_2024-03-31.pdf"},
        {"../../etc/passwd", "____etc_passwd"},
        {"..", "_"},
        {"...", "_"},
        {".", "_"},
        {"", "_"},
        {"   ", "_"},
        {"a/b\\c", "a_b_c"},
        {"x<>:\"|?*y", "x_______y"},
        {"tab\there\nnl\x01", "tab_here_nl_"},
        {"report..csv", "report_csv"},
        {"name. ", "name"},
        {"  lead", "lead"},
        {"CON", "_CON"},
        {"con.txt", "_con.txt"},
        {"Lpt1.csv", "_Lpt1.csv"},
        {"COM9", "_COM9"},
        {"CONSOLE.txt", "CONSOLE.txt"},
        {"COM10", "COM10"},
        {QString::fromUtf8("Shāh ₹ statement.pdf"), QString::fromUtf8("Shāh ₹ statement.pdf")},
        {"C:\\Reports\\a.xlsx", "C__Reports_a.xlsx"},
    };
    for (const Case& k : cases)
        EXPECT_EQ(safeFileName(k.in), k.out) << k.in.toStdString();

    const QString longName = QString(300, 'x') + ".xlsx";
    const QString cut = safeFileName(longName);
    EXPECT_EQ(cut.size(), 200);
    EXPECT_TRUE(cut.endsWith(".xlsx"));

    EXPECT_EQ(safeFilePath("/tmp/out", "../a/b.csv"), "/tmp/out/__a_b.csv");
}
