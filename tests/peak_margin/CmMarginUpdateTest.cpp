// The cash-market margin after billing and early pay-in: the three legs on the working date
// and the previous bill date, one client per case, into the date's CM rows of EN_NMASS.
#include <gtest/gtest.h>

#include <thread>

#include "core/SessionFixture.h"
#include "core/import/ImportScreenParts.h"
#include "core/rules/ReplaceRows.h"
#include "daily_collateral/client_eod/latest_margin/MarginImportTables.h"
#include "peak_margin/latest_margin/CmMarginUpdate.h"
#include "support/TableRows.h"

using namespace tamvex;
using namespace tamvex::peak;

namespace {
const QDate kCmDay(2024, 6, 14);
const QDate kCmPrev(2024, 6, 12);
}  // namespace

class CmMarginUpdate : public test::SessionDbTest {
protected:
    void SetUp() override
    {
        SessionDbTest::SetUp();
        ensureTable(s(), daily::kEnNmass);
        db().exec("INSERT INTO SYSADM.SHAREMST (SH_CODE) VALUES ('S1'), ('S2')");
        db().exec("INSERT INTO SYSADM.SETTFILE (SETTNO, PERIODFROM) VALUES ('NN001', :D), ('NG001', :D), ('NW001', :D), ('NU001', :D),"
                  " ('NN000', :P), ('NG000', :P), ('NW000', :P), ('NU000', :P)",
                  {{"D", kCmDay}, {"P", kCmPrev}});
    }
    void trade(const QDate& date, const char* settNo, const char* client, const char* scrip, double qty, double rate)
    {
        db().exec("INSERT INTO SYSADM.TRNMAST (TRN_DATE, TRN_SETTNO, TRN_CLIENTCD, TRN_SCRIP, TRN_QTY, TRN_MKTRATE)"
                  " VALUES (:D, :S, :C, :X, :Q, :R)",
                  {{"D", date}, {"S", settNo}, {"C", client}, {"X", scrip}, {"Q", qty}, {"R", rate}});
    }
    // A securities-ledger settlement row: an obligation (no scroll number) or a delivery.
    void ledger(const char* settNo, const char* client, const char* scrip, double debit, double credit, const QVariant& scroll = {},
                const QVariant& earlyPayin = {})
    {
        db().exec("INSERT INTO SYSADM.DEMATLGR (SETTNO, CLIENTCD, SCRIPCD, TRXTYPE, DEBIT, CREDIT, SCROLLNO, EARLY_PAYIN)"
                  " VALUES (:S, :C, :X, 'C', :DR, :CR, :N, :E)",
                  {{"S", settNo}, {"C", client}, {"X", scrip}, {"DR", debit}, {"CR", credit}, {"N", scroll}, {"E", earlyPayin}});
    }
    void nmassRow(const QDate& date, const char* segment, const char* code)
    {
        db().exec("INSERT INTO SYSADM.EN_NMASS (WDATE, CODE, SEGMENT, CASH, TOTAL_MARGIN) VALUES (:D, :C, :S, 5, 999)",
                  {{"D", date}, {"C", code}, {"S", segment}});
    }
    QStringList margins()
    {
        return test::tableRows(db(), "SELECT WDATE, SEGMENT, CODE, CASH, TOTAL_MARGIN FROM SYSADM.EN_NMASS ORDER BY WDATE, SEGMENT, CODE");
    }
};

TEST_P(CmMarginUpdate, AddsTheLegsOfBothDatesPerClient)
{
    // A: net purchase in NN: (1000 - 440) / 5.
    trade(kCmDay, "NN001", "A", "S1", 100, 10);
    trade(kCmDay, "NN001", "A", "S1", -40, 11);
    // B: the same in NW: the purchase 1000 / 5; 40 sold, 30 still owed after early pay-in of 10: 30 x 11 / 5.
    trade(kCmDay, "NW001", "B", "S1", 100, 10);
    trade(kCmDay, "NW001", "B", "S1", -40, 11);
    ledger("NW001", "B", "S1", 40, 0);
    ledger("NW001", "B", "S1", 0, 10, "SC1", "E");
    ledger("NW001", "B", "S1", 0, 25, "SC2");  // a delivery, not early pay-in: no change
    // C: a sale paid in early in full adds nothing; an NG purchase 10 x 7.7733 / 5 = 15.5466.
    trade(kCmDay, "NW001", "C", "S1", -40, 11);
    ledger("NW001", "C", "S1", 40, 0);
    ledger("NW001", "C", "S1", 0, 40, "SC3", "E");
    trade(kCmDay, "NG001", "C", "S2", 10, 7.7733);
    // D: a net sale in NN (rate (200 - 1050) / -40 = 21.25) and a sale in NW (22) of one scrip,
    // 70 owed over both settlements: 70 x 21.25 / 5 + 70 x 22 / 5.
    trade(kCmDay, "NN001", "D", "S2", 10, 20);
    trade(kCmDay, "NN001", "D", "S2", -50, 21);
    trade(kCmDay, "NW001", "D", "S2", -30, 22);
    ledger("NN001", "D", "S2", 40, 0);
    ledger("NW001", "D", "S2", 30, 0);
    // E: the previous bill date counts NN (50 x 4 / 5) and NW (3 x 10.0133 / 5 = 6.00798) only.
    trade(kCmPrev, "NN000", "E", "S1", 50, 4);
    trade(kCmPrev, "NW000", "E", "S1", 3, 10.0133);
    trade(kCmPrev, "NG000", "E", "S1", 100, 100);
    trade(kCmPrev, "NU000", "E", "S1", 100, 100);
    trade(kCmPrev, "NU000", "E", "S2", -10, 5);
    ledger("NU000", "E", "S2", 10, 0);
    // F: nothing counts: a scrip outside the master, a net group of sum 0 (no value, no sale
    // rate), an owed scrip without a sale rate.
    trade(kCmDay, "NN001", "F", "ZZ", 100, 10);
    trade(kCmDay, "NN001", "F", "S1", 10, 5);
    trade(kCmDay, "NN001", "F", "S1", -10, 6);
    ledger("NN001", "F", "S1", 10, 0);
    // J: a trade without a rate counts in the quantity only: a net purchase with no value
    // gives no margin (not 0).
    db().exec("INSERT INTO SYSADM.TRNMAST (TRN_DATE, TRN_SETTNO, TRN_CLIENTCD, TRN_SCRIP, TRN_QTY) VALUES (:D, 'NN001', 'J', 'S2', 10)",
              {{"D", kCmDay}});
    // The clearing account never counts; H has trades but no row.
    trade(kCmDay, "NN001", "CNSE", "S1", 100, 10);
    trade(kCmDay, "NN001", "H", "S1", 100, 10);
    for (const char* c : {"A", "B", "C", "D", "E", "F", "G", "J", "CNSE"}) nmassRow(kCmDay, "CM", c);
    nmassRow(kCmDay, "FO", "A");
    nmassRow(kCmPrev, "CM", "A");

    const QStringList expected{"2024-06-12|CM|A|5|999",   "2024-06-14|CM|A|5|112",   "2024-06-14|CM|B|5|266",
                               "2024-06-14|CM|C|5|15.55", "2024-06-14|CM|CNSE|5|~",  "2024-06-14|CM|D|5|605.5",
                               "2024-06-14|CM|E|5|46.01", "2024-06-14|CM|F|5|~",     "2024-06-14|CM|G|5|~",
                               "2024-06-14|CM|J|5|~",     "2024-06-14|FO|A|5|999"};
    for (int i = 0; i < 2; ++i) {  // a second run gives the same
        EXPECT_EQ(updateCmMargin(s(), kCmDay, kCmPrev), 9);
        EXPECT_EQ(margins(), expected);
    }

    // Without the previous bill date its legs add nothing.
    EXPECT_EQ(updateCmMargin(s(), kCmDay, QDate()), 9);
    QStringList withoutPrevious = expected;
    withoutPrevious[6] = "2024-06-14|CM|E|5|~";
    EXPECT_EQ(margins(), withoutPrevious);
    // Without the date nothing changes.
    EXPECT_EQ(updateCmMargin(s(), QDate(), kCmPrev), 0);
    EXPECT_EQ(margins(), withoutPrevious);
}

// What a client owes counts against the sales of its own date: 10 x 10 / 5 on the date and
// 5 x 20 / 5 on the previous bill date, not the 15 owed over both against each.
TEST_P(CmMarginUpdate, OwedPerDate)
{
    trade(kCmDay, "NW001", "K", "S1", -10, 10);
    ledger("NW001", "K", "S1", 10, 0);
    trade(kCmPrev, "NW000", "K", "S1", -10, 20);
    ledger("NW000", "K", "S1", 5, 0);
    ledger("NW000", "K", "ZZ", 50, 0);  // a scrip outside the master
    nmassRow(kCmDay, "CM", "K");
    EXPECT_EQ(updateCmMargin(s(), kCmDay, kCmPrev), 1);
    EXPECT_EQ(margins(), QStringList{"2024-06-14|CM|K|5|40"});
}

// A run that holds the date's CM rows (an import of them) makes the update wait, then give up
// changing nothing.
TEST_P(CmMarginUpdate, WaitsForTheDatesCmRows)
{
    trade(kCmDay, "NN001", "A", "S1", 100, 10);
    nmassRow(kCmDay, "CM", "A");
    const QStringList before = margins();
    auto other = workstation("1");
    {
        Transaction held(s().db());  // rolled back at the end of the block
        RowReplace(s(), {QStringLiteral("the client margin import"), runDateText(kCmDay)})
            .lock(QStringLiteral("SYSADM.EN_NMASS"), dateKey(kCmDay, QStringLiteral("CM")));
        std::thread t([&] { kit::guarded(other->session, [&] { updateCmMargin(other->session, kCmDay, kCmPrev); }); });
        t.join();
    }
    EXPECT_EQ(other->ui.messageTexts(), QStringList{timeoutSaid("the CM margin update", "14-06-2024")});
    EXPECT_EQ(margins(), before);
}

TAMVEX_ON_ENGINES(CmMarginUpdate);
