#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>

#include "core/screen/DateBoxes.h"
#include "core/screen/Refusal.h"
#include "core/session/Session.h"
#include "core/session/Settings.h"
#include "platform/ui/ScriptedUi.h"

using namespace tamvex;

namespace {

// The run's reader needs a session but no database.
class DateBoxesTest : public ::testing::Test {
protected:
    // The refusal's text; empty when the box was read.
    QString refusalOf(const std::function<void()>& read)
    {
        try {
            read();
        } catch (const kit::Refusal& r) {
            return r.text();
        }
        return {};
    }

    QTemporaryDir dir;
    ScriptedUi ui;
    Settings settings{dir.filePath("tamvex.ini")};
    Session session{ui, settings};
};

TEST_F(DateBoxesTest, ARunReadsABoxAsItsLeaveCheckWouldAndNamesTheBoxItRefuses)
{
    const struct {
        const char* typed;
        QDate date;      // read
        const char* shown;  // the box afterwards
        const char* refusal;
    } cases[] = {
        {"15-04-2024", {2024, 4, 15}, "15-04-2024", ""},
        {" 150424 ", {2024, 4, 15}, "15-04-2024", ""},  // ddmmyy, as leaving the box would take it
        {"15042024", {2024, 4, 15}, "15-04-2024", ""},
        {"", {}, "", "Trade Date is Missing!"},
        {"   ", {}, "   ", "Trade Date is Missing!"},
        {"abc", {}, "abc", "Trade Date: \"abc\" is not a dd-mm-yyyy date"},
        {"31-02-2024", {}, "31-02-2024", "Trade Date: \"31-02-2024\" is not a dd-mm-yyyy date"},
        {"15-04-24", {}, "15-04-24", "Trade Date: \"15-04-24\" is not a dd-mm-yyyy date"},  // as the leave check
        {"1-4-2024", {}, "1-4-2024", "Trade Date: \"1-4-2024\" is not a dd-mm-yyyy date"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        QLineEdit box;
        box.setText(QString::fromLatin1(c.typed));
        QDate read;
        EXPECT_EQ(refusalOf([&] { read = kit::readDate(session, box, QStringLiteral("Trade Date ")); }), QString::fromLatin1(c.refusal));
        EXPECT_EQ(read, c.date);
        EXPECT_EQ(box.text(), QString::fromLatin1(c.shown));
        if (*c.refusal) {
            EXPECT_EQ(box.selectedText(), box.text());  // the whole text selected for retyping
        }
    }
    // A box that may be empty reads as no date; other text is refused all the same.
    QLineEdit box;
    EXPECT_FALSE(kit::readOptionalDate(session, box, QStringLiteral("Date")).isValid());
    box.setText(QStringLiteral("abc"));
    EXPECT_EQ(refusalOf([&] { kit::readOptionalDate(session, box, QStringLiteral("Date")); }), "Date: \"abc\" is not a dd-mm-yyyy date");
}

TEST_F(DateBoxesTest, ARangeIsRefusedWhenItsToIsBeforeItsFromAndOneDayIsARange)
{
    const struct {
        const char *from, *to, *refusal;
    } cases[] = {
        {"01-06-2024", "30-06-2024", ""},
        {"15-06-2024", "15-06-2024", ""},
        {"30-06-2024", "01-06-2024", kit::kToBeforeFrom},
        {"010624", "310524", kit::kToBeforeFrom},
        {"", "30-06-2024", "From Date is Missing!"},
        {"01-06-2024", "", "To Date is Missing!"},
        {"01-06-2024", "abc", "To Date: \"abc\" is not a dd-mm-yyyy date"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " " + c.to);
        QLineEdit from, to;
        from.setText(QString::fromLatin1(c.from));
        to.setText(QString::fromLatin1(c.to));
        EXPECT_EQ(refusalOf([&] { kit::readRange(session, from, to, QStringLiteral("From Date"), QStringLiteral("To Date")); }),
                  QString::fromLatin1(c.refusal));
    }
    // Dates read already: only two dates in the wrong order are refused.
    EXPECT_EQ(refusalOf([] { kit::requireOrder(QDate(2024, 6, 2), QDate(2024, 6, 1)); }), kit::kToBeforeFrom);
    EXPECT_EQ(refusalOf([] { kit::requireOrder(QDate(2024, 6, 2), QDate()); }), "");
    EXPECT_EQ(refusalOf([] { kit::requireOrder(QDate(), QDate(2024, 6, 1)); }), "");
}

TEST_F(DateBoxesTest, ARequiredBoxIsNamedWhenEmpty)
{
    QLineEdit box;
    box.setText(QStringLiteral("  "));
    EXPECT_EQ(refusalOf([&] { kit::readRequired(box, QStringLiteral("Client")); }), "Client is Missing!");
    box.setText(QStringLiteral(" C1 "));
    EXPECT_EQ(kit::readRequired(box, QStringLiteral("Client")), "C1");
}

}  // namespace
