#include <gtest/gtest.h>

#include "SessionFixture.h"
#include "core/rules/SettlementRoutines.h"
#include "platform/db/Db.h"

using namespace tamvex;
using tamvex::test::SessionDbTest;

namespace {

const Shown kLocked{"This settlement is Locked", applicationTitle(), Icon::Information};
const Shown kInvalidExecution{"Invalid Execution Date For The Given Settlement.", applicationTitle(), Icon::Information};

class SettlementRoutines : public SessionDbTest {
protected:
    void sett(const QString& no, const QDate& from, const QDate& payin)
    {
        db().exec("INSERT INTO SYSADM.SETTFILE (SETTNO, PERIODFROM, PAYINDATE) VALUES (:S, :F, :I)",
                  {{"S", no}, {"F", from}, {"I", payin}});
    }
    void lock(const QVariant& date, const QString& unlockSett)
    {
        db().exec("DELETE FROM SYSADM.PARAMETERS");
        db().exec("INSERT INTO SYSADM.PARAMETERS (SETT_LOCK_DATE, UNLOCK_SETT) VALUES (:D, :U)",
                  {{"D", date}, {"U", unlockSett}});
    }
};

TEST_P(SettlementRoutines, SettlementsStartingOnOrBeforeTheLockDateAreLocked)
{
    sett("N2024060", QDate(2024, 3, 28), QDate(2024, 4, 1));
    sett("N2024061", QDate(2024, 3, 31), QDate(2024, 4, 2));
    sett("N2024062", QDate(2024, 4, 1), QDate(2024, 4, 3));

    EXPECT_FALSE(IsSettlementLocked(s(), "N2024061"));  // PARAMETERS has no row
    EXPECT_TRUE(ui().messages.empty());

    lock(QDate(2024, 3, 31), {});
    EXPECT_TRUE(IsSettlementLocked(s(), "N2024061"));
    EXPECT_TRUE(IsSettlementLocked(s(), "N2024060"));
    EXPECT_FALSE(IsSettlementLocked(s(), "N2024062"));
    EXPECT_FALSE(IsSettlementLocked(s(), "N2099999"));  // not in the calendar
    EXPECT_EQ(ui().messages, (std::vector<Shown>{kLocked, kLocked}));

    ui().clearShown();
    lock(QDate(2024, 3, 31), "N2024060");
    EXPECT_FALSE(IsSettlementLocked(s(), "N2024060"));
    EXPECT_TRUE(IsSettlementLocked(s(), "N2024061"));
    EXPECT_EQ(ui().messages.size(), 1u);

    ui().clearShown();
    lock(QVariant(), {});
    EXPECT_FALSE(IsSettlementLocked(s(), "N2024060"));
    EXPECT_TRUE(ui().messages.empty());
}

TEST_P(SettlementRoutines, ExecutionDateMustLieInTheSettlementsWindow)
{
    sett("N2024062", QDate(2024, 4, 1), QDate(2024, 4, 3));
    EXPECT_TRUE(IsValidExecutionDate(s(), "01-04-2024", "N2024062"));
    EXPECT_TRUE(IsValidExecutionDate(s(), "03-04-2024", "N2024062"));
    EXPECT_TRUE(ui().messages.empty());
    EXPECT_FALSE(IsValidExecutionDate(s(), "04-04-2024", "N2024062"));
    EXPECT_FALSE(IsValidExecutionDate(s(), "31-03-2024", "N2024062"));
    EXPECT_FALSE(IsValidExecutionDate(s(), "02-04-2024", "N2099999"));
    EXPECT_EQ(ui().messages, (std::vector<Shown>(3, kInvalidExecution)));
    EXPECT_THROW(IsValidExecutionDate(s(), "31-02-2024", "N2024062"), DbError);

    // The calendar is always SYSADM's, whoever the owner is.
    s().USER = "COMM";
    EXPECT_TRUE(IsValidExecutionDate(s(), "02-04-2024", "N2024062"));
}

TEST_P(SettlementRoutines, DpTransactionNumbersAreNeverGivenTwice)
{
    const double a = NextDpTrxnNumber(s());
    const double b = NextDpTrxnNumber(s());
    EXPECT_NE(a, b);
    EXPECT_EQ(b, a + 1);
}

TAMVEX_ON_ENGINES(SettlementRoutines);

}  // namespace
