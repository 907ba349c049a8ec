#include <gtest/gtest.h>

#include <QLineEdit>

#include "SessionFixture.h"
#include "core/rules/DateRoutines.h"
#include "platform/db/Db.h"

using namespace tamvex;
using tamvex::test::SessionDbTest;

namespace {

// The date text checks need a session but no database.
class DateTextTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    ScriptedUi ui;
    Settings settings{dir.filePath("tamvex.ini")};
    Session session{ui, settings};
};

struct BoxCase {
    const char* typed;
    const char* shown;
    int messages;
};

TEST_F(DateTextTest, ValidateRewritesShortFormsAndComplainsOncePerBadDate)
{
    const BoxCase cases[] = {
        {"150424", "15-04-2024", 0},    // ddmmyy
        {"15042024", "15-04-2024", 0},  // ddmmyyyy
        {"29022024", "29-02-2024", 0},  // a leap day
        {"15-04-24", "15-04-24", 1},    // left alone; wrong length, but a date
        {"31022024", "31-02-2024", 1},  // right length, no such day
        {"12345", "12-34-5", 1},        // wrong length and no date: one message all the same
        {"", "", 0},
    };
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(c.typed);
        ui.clearShown();
        QString text = QString::fromLatin1(c.typed);
        EXPECT_EQ(ValidateDateText(session, text), c.messages == 0);
        EXPECT_EQ(text, QString::fromLatin1(c.shown));
        ASSERT_EQ(int(ui.messages.size()), c.messages);
        for (const Shown& m : ui.messages) EXPECT_EQ(m, (Shown{"Invalid Date", applicationTitle(), Icon::Information}));
    }
}

TEST_F(DateTextTest, ValidateBoxShowsTheRewrittenTextAndSelectsItAfterAMessage)
{
    QLineEdit box;
    box.setText("150424");
    ValidateDateTextBox(session, box);
    EXPECT_EQ(box.text(), "15-04-2024");
    EXPECT_TRUE(ui.messages.empty());

    box.setText("31022024");
    ValidateDateTextBox(session, box);
    EXPECT_EQ(box.text(), "31-02-2024");
    EXPECT_EQ(box.selectedText(), "31-02-2024");
    EXPECT_EQ(ui.messageTexts(), QStringList{"Invalid Date"});
}

TEST_F(DateTextTest, NormalizeAcceptsOnlyDatesWithFourDigitYears)
{
    session.gNormalizedDate = "01-01-2024";
    QString text;
    EXPECT_FALSE(NormalizeDateText(session, text));
    EXPECT_EQ(session.gNormalizedDate, "01-01-2024");

    text = "15-04-24";
    EXPECT_FALSE(NormalizeDateText(session, text));
    EXPECT_EQ(session.gNormalizedDate, "01-01-2024");

    text = "31022024";
    EXPECT_FALSE(NormalizeDateText(session, text));
    EXPECT_EQ(text, "31-02-2024");  // rewritten all the same
    EXPECT_EQ(session.gNormalizedDate, "01-01-2024");

    text = "150424";
    EXPECT_TRUE(NormalizeDateText(session, text));
    EXPECT_EQ(text, "15-04-2024");
    EXPECT_EQ(session.gNormalizedDate, "15-04-2024");
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(DateTextTest, ServerDateAndConversion)
{
    session.setToday(QDate(2024, 6, 15));
    EXPECT_EQ(GetServerDate(session), QDate(2024, 6, 15));
    EXPECT_EQ(ToServerDate(session, "15-04-2024"), QDate(2024, 4, 15));
    EXPECT_EQ(ToServerDate(session, "5-4-2024"), QDate(2024, 4, 5));
    for (const char* bad : {"31-02-2024", "", "15/04/2024", "15-04-24x", "150424"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(ToServerDate(session, bad), DbError);
    }
}

class DateRoutines : public SessionDbTest {
protected:
    void holiday(const QDate& d) { db().exec("INSERT INTO SYSADM.HOLIDAY (HDATE) VALUES (:D)", {{"D", d}}); }
    void lockDate(const QVariant& d)
    {
        db().exec("DELETE FROM SYSADM.PARA");
        db().exec("INSERT INTO SYSADM.PARA (COMPANY, LOCKDATENEW) VALUES ('FIRM', :D)", {{"D", d}});
    }
    void user(const QString& id, const QVariant& unlockDays)
    {
        db().exec("INSERT INTO SYSADM.USERFILE (USERID, UNLOCKDAYS) VALUES (:U, :N)", {{"U", id}, {"N", unlockDays}});
    }
    void sett(const QString& no, const QDate& from, const QDate& payin, const QDate& payout = {})
    {
        db().exec("INSERT INTO SYSADM.SETTFILE (SETTNO, PERIODFROM, PAYINDATE, PAYOUTDATE) VALUES (:S, :F, :I, :O)",
                  {{"S", no}, {"F", from}, {"I", payin.isValid() ? QVariant(payin) : QVariant()},
                   {"O", payout.isValid() ? QVariant(payout) : QVariant()}});
    }
};

TEST_P(DateRoutines, WorkingDaysSkipWeekEndsAndHolidaysButNeverReturnTheGivenDay)
{
    const QDate monday(2024, 4, 15), friday(2024, 4, 12), wednesday(2024, 4, 17);
    EXPECT_EQ(PreviousWorkingDay(s(), monday, 1), "12-04-2024");
    EXPECT_EQ(NextWorkingDay(s(), friday, 2), "15-04-2024");
    EXPECT_EQ(NextWorkingDay(s(), QDate(2024, 4, 16)), "17-04-2024");  // a working day gives the next one

    holiday(friday);
    holiday(monday);
    holiday(wednesday);
    EXPECT_EQ(PreviousWorkingDay(s(), monday), "11-04-2024");
    EXPECT_EQ(NextWorkingDay(s(), friday), "16-04-2024");
    EXPECT_EQ(NextWorkingDay(s(), wednesday), "18-04-2024");  // the holiday itself is not examined
}

TEST_P(DateRoutines, WorkingDaysLookPastALongRunOfHolidays)
{
    Transaction tx(db());
    for (QDate d(2024, 5, 1); d <= QDate(2024, 6, 20); d = d.addDays(1)) holiday(d);
    tx.commit();
    EXPECT_EQ(NextWorkingDay(s(), QDate(2024, 4, 30)), "21-06-2024");
    EXPECT_EQ(PreviousWorkingDay(s(), QDate(2024, 6, 21)), "30-04-2024");
}

TEST_P(DateRoutines, NgSettlementPayinDate)
{
    sett("NG2024001", QDate(2024, 4, 15), QDate(2024, 4, 17));
    sett("N2024002", QDate(2024, 4, 16), QDate(2024, 4, 18));
    sett("NG2024003", QDate(2024, 4, 19), {});
    EXPECT_EQ(GetNgSettlementPayinDate(s(), "15-04-2024"), "17-04-2024");
    EXPECT_EQ(GetNgSettlementPayinDate(s(), "16-04-2024"), "");  // not an NG settlement
    EXPECT_EQ(GetNgSettlementPayinDate(s(), "18-04-2024"), "");  // none starts that day
    EXPECT_EQ(GetNgSettlementPayinDate(s(), "19-04-2024"), "");  // no pay-in date
    EXPECT_THROW(GetNgSettlementPayinDate(s(), "32-04-2024"), DbError);
}

TEST_P(DateRoutines, DateLockIsTheLockDateLessTheUsersUnlockDays)
{
    lockDate(QDate(2024, 3, 31));
    user("CLERK", QVariant());
    user("admin", 5);

    struct Case {
        QDate date;
        const char* user;
        bool locked;
    };
    const Case cases[] = {
        {QDate(2024, 3, 31), "CLERK", true},  {QDate(2024, 4, 1), "CLERK", false},
        {QDate(2024, 1, 1), "clerk", true},   {QDate(2024, 3, 26), "ADMIN", true},
        {QDate(2024, 3, 27), "ADMIN", false}, {QDate(2024, 3, 27), "Admin", false},
        {QDate(2024, 3, 31), "NOBODY", true},  // no USERFILE row: no unlock days
        {QDate(2024, 4, 1), "NOBODY", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.date.toString(Qt::ISODate), c.user).toStdString());
        EXPECT_EQ(IsDateLocked(s(), c.date, "NN", c.user), c.locked);
    }

    lockDate(QVariant());
    EXPECT_FALSE(IsDateLocked(s(), QDate(2000, 1, 1), "NN", "CLERK"));
    EXPECT_FALSE(IsDateLocked(s(), QDate(2000, 1, 1), "NN", "NOBODY"));
}

TEST_P(DateRoutines, DateLockOfAnNaSettlementComparesItsPayoutDate)
{
    lockDate(QDate(2024, 3, 31));
    user("CLERK", 0);
    sett("NA001", QDate(2024, 3, 27), QDate(2024, 3, 29), QDate(2024, 3, 31));
    sett("NA002", QDate(2024, 3, 28), QDate(2024, 3, 31), QDate(2024, 4, 1));
    const QDate late(2024, 12, 1), early(2024, 1, 1);  // not read for these settlements
    EXPECT_TRUE(IsDateLocked(s(), late, "NA001", "CLERK"));
    EXPECT_FALSE(IsDateLocked(s(), early, "NA002", "CLERK"));
    EXPECT_FALSE(IsDateLocked(s(), early, "NA999", "CLERK"));  // unknown settlement
    // Another settlement type compares the date.
    EXPECT_TRUE(IsDateLocked(s(), early, "N2024001", "CLERK"));
}

TAMVEX_ON_ENGINES(DateRoutines);

}  // namespace
