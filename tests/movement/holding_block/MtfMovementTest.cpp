// The MTF movement: POA holdings covering 105 % of the shortfall of clients with an open
// position, account holdings of those without one, the fund moves of the rest, and their save.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include "MovementFixture.h"
#include "movement/holding_block/HoldingBlockScreen.h"
#include "movement/holding_block/MovementSave.h"
#include "movement/holding_block/MtfMovement.h"
#include "platform/ui/ReportGrid.h"

namespace tamvex::test::movementtest {

using namespace movement;

TEST(MtfTarget, FivePerCentMoreHalfToTheEvenPaisa)
{
    EXPECT_DOUBLE_EQ(mtfTarget(10000), 10500);
    EXPECT_DOUBLE_EQ(mtfTarget(0.5), 0.52);  // 0.025 -> 0.02
    EXPECT_DOUBLE_EQ(mtfTarget(0.7), 0.74);  // 0.035 -> 0.04
}

class MtfMovementTest : public MovementTest {
protected:
    // A client short of MTF funds at NSE by `net` (below 0), its MTF balance, a ledger balance
    // and, when `open`, an open NSE position on the holding date.
    void mtfClient(const QString& code, double net, double bal, const QVariant& ledger, bool open,
                   const std::map<QString, QVariant>& master = {})
    {
        std::map<QString, QVariant> p{{"PAR_CODE", code}, {"PAR_NAME", "NAME OF " + code}, {"DPCODE", "IN300123"},
                                      {"DPACCOUNTNO", "2" + code}, {"COLLCODE", "K" + code}};
        for (const auto& [k, v] : master) p[k] = v;
        insert("SYSADM.PARTYMST", p);
        insert("SYSADM.RMS_PCR", {{"PARTY_CD", code}, {"MTF_NSE_NET", net}, {"MTF_NSE_BAL", bal}, {"MTF_BSE_NET", 0.0}});
        if (ledger.isValid()) {
            const double l = ledger.toDouble();
            insert("SYSADM.PARTYTRN", {{"PARTY_CD", code}, {"WDATE", kReport}, {l >= 0 ? "CREDIT" : "DEBIT", std::abs(l)}});
            // An EPI receipt never counts.
            insert("SYSADM.PARTYTRN", {{"PARTY_CD", code}, {"WDATE", kReport}, {"CREDIT", 99999.0}, {"CHQNO", "EPI"}});
        }
        if (open)
            insert("SYSADM.MTF_DETAIL", {{"WDATE", kHolding}, {"EXCHANGE", "NSE"}, {"CLIENTCD", code}, {"SCRIPCD", "A"}, {"TOT_QTY", 5.0}});
    }
    // Shares kept for a client in the target account PLG-MTF.
    void kept(const QString& client, const QString& scripCd, double qty)
    {
        insert("SYSADM.DEMATLGR", {{"DDATE", kReport}, {"TRXTYPE", "B"}, {"CLIENTTO", client}, {"CLIENTCD", "PLG-MTF"},
                                   {"SCRIPCD", scripCd}, {"DEBIT", qty}, {"CREDIT", 0.0}});
    }
    MtfMovementResult run(bool poa = true, const QString& exchange = "NSE")
    {
        MtfOptions o;
        o.holdingDate = kHolding;
        o.closeRateDate = kClose;
        o.exchange = exchange;
        o.poaInclude = poa;
        o.targetCode = "PLG-MTF";
        return mtfMovement(s(), o);
    }
    std::vector<QStringList> funds()
    {
        return rowsOf("SELECT CLIENTCD, EXCHANGE, AMOUNT, MTF_NET_SHORT, REVFLAG, POST_FLAG FROM SYSADM.MTF_STOCK_VOUCHER"
                      " ORDER BY CLIENTCD, EXCHANGE");
    }
    void fundRow(const QString& client, const QString& exchange, double amount, const QVariant& posted = {},
                 const QVariant& rev = {})
    {
        insert("SYSADM.MTF_STOCK_VOUCHER", {{"WDATE", kHolding}, {"CLIENTCD", client}, {"EXCHANGE", exchange}, {"AMOUNT", amount},
                                            {"MTF_NET_SHORT", 1.0}, {"POST_FLAG", posted}, {"REVFLAG", rev}});
    }
};

TEST_P(MtfMovementTest, OpenPositionCoveredLargestValueFirstWithoutAFundRow)
{
    mtfClient("C1", -10000, -10000, 50000.0, true);
    mtfScrip("A", 60, 100);   // 100 shares: 6,000
    mtfScrip("B", 160, 100);  // 50 shares: 8,000
    mtfScrip("I", 100, 100, {{"ISINCODE", "INF123"}});  // never a POA row
    cdsl("C1", "A", 100);
    nsdl("C1", "B", 50);
    cdsl("C1", "I", 500);
    const MtfMovementResult r = run();
    ASSERT_EQ(r.rows.size(), 2u);
    EXPECT_EQ(mtfMovementCells(r.rows[0]), QStringList({"C1", "NAME OF C1", "B", "SCRIP B", "IN300123", "10000001", "INEB",
                                                        "10500", "50", "8000", "50", "", "", "8000", "8000", "10000", "Y"}));
    EXPECT_EQ(r.rows[1].scrip, "A");
    EXPECT_DOUBLE_EQ(r.rows[1].balance, 2500);
    EXPECT_DOUBLE_EQ(r.rows[1].trfQty, 42);
    EXPECT_TRUE(r.funds.empty());
    EXPECT_TRUE(funds().empty());
}

TEST_P(MtfMovementTest, FundRowLimitedByTheLedgerLessTheDayOtherMoves)
{
    struct Case {
        const char* name;
        QVariant ledger;
        double movedElsewhere;
        QString amount;  // empty: no fund row
    } cases[] = {
        {"ledger 4,000 less 1,000 moved at BSE", 4000.0, 1000, "3000"},
        {"ledger above the target", 50000.0, 0, "10500"},
        {"ledger below 0", -10.0, 0, ""},
        {"ledger 500 less 800", 500.0, 800, "-300"},
        {"no ledger row: not looked at", QVariant(), 0, ""},
    };
    mtfScrip("A", 60, 100);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* t : {"PARTYMST", "RMS_PCR", "PARTYTRN", "MTF_DETAIL", "MTF_STOCK_VOUCHER"})
            db().exec(QStringLiteral("DELETE FROM SYSADM.") + t);
        mtfClient("C1", -10000, -1, c.ledger, true);
        cdsl("C1", "A", 100);  // not used: POA holdings not included
        if (c.movedElsewhere) fundRow("C1", "BSE", -c.movedElsewhere);
        const MtfMovementResult r = run(false);
        EXPECT_TRUE(r.rows.empty());
        std::vector<QStringList> want;
        if (c.movedElsewhere) want.push_back({"C1", "BSE", QString::number(-c.movedElsewhere), "1", "", ""});
        if (!c.amount.isEmpty()) want.push_back({"C1", "NSE", c.amount, "10000", "", ""});
        EXPECT_EQ(funds(), want);
    }
}

TEST_P(MtfMovementTest, WithoutAPositionEveryKeptHoldingWholeAndTheBalanceAsFundMove)
{
    insert("SYSADM.BRANCHMST", {{"CODE", "BF"}, {"MTF_MOVE_ALLOW", "F"}});
    mtfClient("C1", -5000, -2345.67, 100.0, false);
    mtfClient("C2", -5000, 0, 100.0, false);                          // balance 0: nothing
    mtfClient("C3", -5000, -10, 100.0, false, {{"MTF_MOVE_ALLOW", "F"}});  // not looked at
    mtfClient("C4", -5000, -10, 100.0, false, {{"BRANCHIND", "BF"}});      // branch: not looked at
    mtfClient("C5", 0, -10, 100.0, false);                            // not short
    mtfScrip("A", 60, 50);
    mtfScrip("I", 10, 100, {{"ISINCODE", "INF123"}});
    mtfScrip("X", 10, 100, {{"MTF_MOVE_ALLOW", "F"}});
    for (const char* c : {"C1", "C2", "C3", "C4", "C5"}) {
        kept(c, "A", 30);
        kept(c, "I", 7);
        kept(c, "X", 9);
    }
    kept("C1", "A", -10);  // 20 of A left
    // Moved out of the target account today: 5 of I.
    movement::ensureMovementTable(s());
    insert("SYSADM.DEMATLGR_POA", {{"DDATE", kHolding}, {"TRXTYPE", "B"}, {"OTHERACCOUNT", "C1"}, {"CLIENTTO", "PLG-MTF"},
                                   {"SCRIPCD", "I"}, {"DEBIT", 5.0}});
    const MtfMovementResult r = run();
    ASSERT_EQ(r.rows.size(), 2u);
    EXPECT_EQ(mtfMovementCells(r.rows[0]), QStringList({"C1", "NAME OF C1", "A", "SCRIP A", "IN300123", "2C1", "INEA", "2345.67",
                                                        "20", "600", "20", "PLG-MTF", "C1", "1200", "600", "5000", "N"}));
    EXPECT_EQ(r.rows[1].scrip, "I");
    EXPECT_DOUBLE_EQ(r.rows[1].trfQty, 2);
    EXPECT_EQ(funds(), (std::vector<QStringList>{{"C1", "NSE", "-2345.67", "5000", "", ""}}));
}

TEST_P(MtfMovementTest, MoveAllowedWhenClientAndBranchFlagsAreEmptyYOrM)
{
    // Client flag, branch flag, whether the client is looked at.
    const std::vector<std::tuple<QVariant, QVariant, bool>> cases{
        {{}, {}, true}, {"Y", {}, true}, {"M", "Y", true}, {{}, "M", true},
        {"F", {}, false}, {"N", {}, false}, {{}, "F", false}, {"Y", "N", false}};
    std::vector<QStringList> wanted;
    for (size_t i = 0; i < cases.size(); ++i) {
        const auto& [client, branch, allowed] = cases[i];
        const QString code = QStringLiteral("C%1").arg(i);
        insert("SYSADM.BRANCHMST", {{"CODE", "B" + code}, {"MTF_MOVE_ALLOW", branch}});
        mtfClient(code, -5000, -10, 100.0, false, {{"MTF_MOVE_ALLOW", client}, {"BRANCHIND", "B" + code}});
        if (allowed) wanted.push_back({code, "NSE", "-10", "5000", "", ""});
    }
    run();
    EXPECT_EQ(funds(), wanted);
}

TEST_P(MtfMovementTest, ShowReplacesTheUnpostedRowsAndRefusesOncePosted)
{
    mtfClient("C1", -1000, -1000, 50000.0, false);
    fundRow("C9", "NSE", 5);                // unposted: replaced
    fundRow("C8", "NSE", 6, QVariant(), "Y");  // reverse movement's: kept
    fundRow("C7", "BSE", 7);                // other exchange: kept
    EXPECT_FALSE(run().posted);
    EXPECT_FALSE(run().posted);  // a second Show leaves one set
    EXPECT_EQ(funds(), (std::vector<QStringList>{{"C1", "NSE", "-1000", "1000", "", ""},
                                                 {"C7", "BSE", "7", "1", "", ""},
                                                 {"C8", "NSE", "6", "1", "Y", ""}}));
    fundRow("C6", "NSE", 8, "Y");
    const MtfMovementResult r = run();
    EXPECT_TRUE(r.posted);
    EXPECT_TRUE(r.rows.empty());
    EXPECT_EQ(funds().size(), 4u);  // nothing deleted or written
}

TEST_P(MtfMovementTest, SaveBooksBnAndMtMovesAndSummarisesTheFundMoves)
{
    MovementRow y;
    y.client = "C1";
    y.scrip = "A";
    y.dpId = "12081600";
    y.clientId = "00000001";
    y.isin = "INEA";
    y.trfQty = 42;
    y.fullValue = 2520;
    y.countedValue = 2520;
    y.shortfall = 10000;
    y.marker = "Y";
    MovementRow n = y;
    n.client = "C2";
    n.dpId = "IN300123";
    n.clientId = "2C2";
    n.trfQty = 20;
    n.fullValue = 1200;
    n.countedValue = 600;
    n.shortfall = 5000;
    n.benCode = "PLG-MTF";
    n.collCode = "KC2";
    n.marker = "N";
    movement::ensureMovementTable(s());
    fundRow("C2", "NSE", -2345.67);
    insert("SYSADM.MTF_STOCK_VOUCHER", {{"WDATE", kHolding}, {"CLIENTCD", "C3"}, {"EXCHANGE", "NSE"}, {"AMOUNT", 300.0},
                                        {"MTF_NET_SHORT", 700.0}});
    fundRow("C4", "NSE", 9, "Y");  // posted: not summed
    SaveOptions o;
    o.holdingDate = kHolding;
    o.execDate = QDate(2024, 6, 15);
    o.exchange = "NSE";
    o.target = {"IN300999", "10002000", "PLG-MTF"};
    o.source = {"IN300999", "10003000", "SRC-MTF"};
    const SaveResult r = saveMtfMoves(s(), o, QString::fromLatin1(kMtfMovement), false, {y, n});
    EXPECT_EQ(r.moves, 2);
    EXPECT_EQ(r.summaries, 3);
    EXPECT_EQ(rowsOf("SELECT CLIENTCD, DPCODE, CLIENTTO, CLIENTDP, ACNO, DEBIT, MKTTO, COLLCODE FROM SYSADM.DEMATLGR_POA"
                     " ORDER BY CONTROLNO"),
              (std::vector<QStringList>{{"PLG-MTF", "10002000", "C1", "12081600", "00000001", "42", "MT", ""},
                                        {"SRC-MTF", "10003000", "C2", "IN300123", "2C2", "20", "BN", "KC2"}}));
    EXPECT_EQ(rowsOf("SELECT CODE, SECURITY_MOVE, STOCKVALUE, SHORTAGE, TYPE FROM SYSADM.RMS_STATUS_DETAIL ORDER BY CODE"),
              (std::vector<QStringList>{{"C1", "2520", "2520", "10000", "MTF Movement"},
                                        {"C2", "600", "1200", "5000", "MTF Movement"}}));
    EXPECT_EQ(rowsOf("SELECT CODE, SECURITY_MOVE, STOCKVALUE, SHORTAGE, NET_SHORT, VOUCHER, TYPE FROM SYSADM.RMS_STATUS"
                     " ORDER BY CODE"),
              (std::vector<QStringList>{{"C1", "2520", "2520", "10000", "7480", "0", "MTF Movement"},
                                        {"C2", "600", "1200", "5000", "4400", "-2345.67", "MTF Movement"},
                                        {"C3", "0", "0", "700", "0", "300", "MTF Movement"}}));
}

TEST_P(MtfMovementTest, ShowsAndSavesTheMtfMovementFromTheMenu)
{
    insert("SYSADM.SUBCLIENT", {{"CLIENTCD", "PLG-MTF"}, {"DPCODE", "IN300999"}, {"DPACNO", "10002000"}, {"ACCOUNT_TYPE", "Benf A/c"}});
    mtfClient("C1", -10000, -10000, 50000.0, true);
    mtfClient("C2", -5000, -2345.67, 100.0, false);
    mtfScrip("A", 60, 100);
    cdsl("C1", "A", 100);
    kept("C2", "A", 30);
    QWidget* screen = openFromMenu(kStockMovementMenu, "FrmHoldingBlock");
    ASSERT_TRUE(screen);
    auto* f = static_cast<FrmHoldingBlock*>(screen);
    control<QLineEdit>(*screen, "TxtHoldingDate")->setText("14-06-2024");
    control<QLineEdit>(*screen, "TxtCloseRateDate")->setText("12-06-2024");
    control<QComboBox>(*screen, "CmbTrxnType")->setCurrentText("MTF Movement");
    control<QCheckBox>(*screen, "ChkPOAInclude")->setChecked(true);
    for (const char* list : {"CmbTargetBen", "CmbSourceBen"}) control<QComboBox>(*screen, list)->setCurrentIndex(0);
    f->CmbTargetBen_Click();
    f->Command2_Click();
    auto* grid = control<ReportGrid>(*screen, "Grid1");
    ASSERT_EQ(grid->rows(), 3);
    EXPECT_EQ(grid->cellText(0, 12), "Ben. Code");
    EXPECT_EQ(grid->cellText(0, 16), "SHORTAGE");
    EXPECT_EQ(grid->cellText(1, 11), "100");  // 6,000 of 10,500: A moves whole
    EXPECT_EQ(grid->cellText(1, 17), "Y");
    EXPECT_EQ(grid->cellText(2, 12), "PLG-MTF");
    EXPECT_EQ(grid->cellText(2, 17), "N");
    EXPECT_EQ(grid->cellText(0, 17), "POA");
    for (int c = 14; c <= 16; ++c) EXPECT_EQ(grid->columnFormat(c), "0.00") << c;
    EXPECT_EQ(grid->columnFormat(12), "");
    f->Command3_Click();
    EXPECT_EQ(ui().messages.back().text, "Please Select Source Ben.");
    f->CmbSourceBen_Click();
    f->Command3_Click();
    EXPECT_TRUE(ui().messages.back().text.startsWith("Entry Saved Successfully.\n2 moves saved; the grid is kept in "));
    EXPECT_EQ(rowsOf("SELECT CLIENTTO, MKTTO, DEBIT FROM SYSADM.DEMATLGR_POA ORDER BY CONTROLNO"),
              (std::vector<QStringList>{{"C1", "MT", "100"}, {"C2", "BN", "30"}}));
    EXPECT_EQ(rowsOf("SELECT CODE, VOUCHER FROM SYSADM.RMS_STATUS ORDER BY CODE"),
              (std::vector<QStringList>{{"C1", "4500"}, {"C2", "-2345.67"}}));
}

TAMVEX_ON_ENGINES(MtfMovementTest);

}  // namespace tamvex::test::movementtest
