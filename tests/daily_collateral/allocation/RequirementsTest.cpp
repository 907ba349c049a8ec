// The requirements per client and segment (ALLO_MRG, ALLO_PEAKMRG): the margins of each
// segment from the back office and the separate databases, the balances beside them, the
// repledged and pledged values and the uncovered requirements, on both screens' rules; on
// both engines.
#include <gtest/gtest.h>

#include "AllocationFixture.h"
#include "CalcSources.h"
#include "core/schema/import_tables/MarginFileTables.h"
#include "daily_collateral/allocation/RequirementLegs.h"
#include "daily_collateral/tables/ReportTables.h"
#include "platform/db/Catalog.h"
#include "platform/db/CountingDb.h"

using namespace tamvex;
using namespace tamvex::daily;
using tamvex::test::AllocationDbTest;

class AllocationRequirements : public AllocationDbTest {
protected:
    void SetUp() override
    {
        AllocationDbTest::SetUp();
        test::requirementSources(s(), db());
    }

    RequirementOptions options(bool byDate = false, const QString& nse = {}, const QString& bse = {})
    {
        RequirementOptions o;
        o.date = day;
        o.ratesByDate = byDate;
        o.nseRate = nse;
        o.bseRate = bse;
        o.balanceTable = BalanceTable::Drcrcode;
        return o;
    }
    // The client's row: its non-zero columns "COL value", "-" without a row.
    QString requirement(const QString& client, const char* table = "ALLO_MRG")
    {
        const auto r = db().first(QStringLiteral("SELECT * FROM SYSADM.%1 WHERE WDATE = :D AND CLIENTCD = :C").arg(table),
                                  {{"D", day}, {"C", client}});
        if (!r) return "-";
        QStringList parts;
        for (int i = 0; i < r->size(); ++i) {
            const QString col = r->columns()[i];
            if (col == "WDATE" || col == "CLIENTCD" || r->isNull(i) || r->num(i) == 0) continue;
            parts << col + ' ' + money(*r, i);
        }
        return parts.join(", ");
    }
    void margin(const char* schema, const char* table, const QStringList& cols, const std::vector<QVariantList>& rows)
    {
        insert(QStringLiteral("%1.%2").arg(schema, table), cols, rows);
    }
};

TEST_P(AllocationRequirements, MarginsBalancesAndEarlyPayIn)
{
    const QStringList fom{"WDATE", "CLIENTCD", "EXCHANGE", "TOTALMGN", "PEAKMGN"};
    margin("SYSADM", "FOMARGIN", fom,
           {{day, "R1", "NFO", 100.0, 150.0}, {day, "R1", "NFO", QVariant(), 10.0}, {day, "R1", "NSE", 20.0, 25.0},
            {day, "R1", "BSE", 5.0, 5.0}, {day, "R1", "NCOM", 7.0, 8.0}, {day, "R1", "BCOM", 3.0, 4.0},
            {day, "R1", "XYZ", 999.0, 999.0}, {day.addDays(-1), "R1", "NFO", 999.0, 999.0}, {day, QVariant(), "NFO", 5.0, 5.0},
            {day, "R4", "NFO", 10.0, 10.0}, {day, "R5", "NSE", 10.0, 10.0}, {day, "R6", "NSE", 10.0, 10.0}});
    margin("CURR", "CUMARGIN", fom, {{day, "R1", "NSE", 40.0, 45.0}});
    const QStringList mc{"WDATE", "CODE", "INITMARGIN", "OTHMARGIN", "MTM", "PEAKMGN"};
    margin("COMM", "FOMARGIN_MC", mc, {{day, "R1", 10.0, 5.0, -3.0, 30.0}, {day, "R1", QVariant(), 2.0, 4.0, QVariant()}});
    margin("COMM", "FOMARGIN_NC", mc, {{day, "R1", 1.0, 1.0, 1.0, 2.0}});
    margin("COMM", "FOMARGIN", fom, {{day, "R1", "ICEX", 9.0, 10.0}, {day, "R1", "NFO", 999.0, 999.0}});
    margin("SYSADM", "SLB_MG02", {"MARGIN_DATE", "RECORD_TYPE", "CLIENTCD", "MARGIN_TOTAL"},
           {{day, "10", "R1", 11.0}, {day, "10", "R2", 6.0}});
    insert("SYSADM.DRCRCODE", {"WDATE", "CODE", "BAL"}, {{day, "R1", 500.0}, {day, "R3", 50.0}});
    insert("SYSADM.DRCRCODE_REAL", {"WDATE", "CODE", "BAL"}, {{day, "R1", 400.0}});
    const QStringList trn{"PARTY_CD", "WDATE", "CHQNO", "CREDIT", "DEBIT"};
    insert("SYSADM.PARTYTRN", trn,
           {{"E-R1", day.addDays(-3), "EPI", 100.0, QVariant()}, {"R1", day, "EPI", QVariant(), 30.0},
            {"R1", day.addDays(1), "EPI", 1000.0, 0.0}, {"R1", day, "CHQ", 1000.0, 0.0}, {"E-R3", day, "EPI", 5.0, 0.0},
            {"E-R7", day, "EPI", 5.0, 0.0}, {"R7", day, "EPI", 0.0, 5.0}});

    // Without the separate databases: no CD, MCX, NCDEX or ICEX.
    RequirementOptions o = options();
    o.proCodes = {"R4", "R5"};
    RequirementCounts n = rebuildRequirements(s(), o);
    EXPECT_EQ(requirement("R1"), "FO 100, CM 25, NCOM 7, BCOM 3, SLB 11, EARLY 70, DEPO 500, NFO_D 100, CM_D 25, NCOM_D 7,"
                                 " BCOM_D 3, SLB_D 11");
    EXPECT_EQ(requirement("R1", "ALLO_PEAKMRG"), "FO 160, CM 30, NCOM 8, BCOM 4, EARLY 70, DEPO 500, NFO_D 160, CM_D 30,"
                                                 " NCOM_D 8, BCOM_D 4");
    EXPECT_EQ(requirement("R2"), "SLB 6, SLB_D 6");
    EXPECT_EQ(requirement("R2", "ALLO_PEAKMRG"), "-");  // SLB has no peak margin
    EXPECT_EQ(requirement("R3"), "-");                  // a balance and early pay-in, no margin
    EXPECT_EQ(requirement("R4"), "-");
    EXPECT_EQ(requirement("R5"), "-");
    EXPECT_EQ(requirement("R6"), "CM 10, CM_D 10");
    EXPECT_EQ(n.day, 3);
    EXPECT_EQ(n.peak, 2);
    // A back office without the ledger's early pay-in index reads the same entries.
    db().exec("DROP INDEX SYSADM.PARTYTRN_EPI");
    rebuildRequirements(s(), o);
    EXPECT_EQ(requirement("R1"), "FO 100, CM 25, NCOM 7, BCOM 3, SLB 11, EARLY 70, DEPO 500, NFO_D 100, CM_D 25, NCOM_D 7,"
                                 " BCOM_D 3, SLB_D 11");

    // With them, and the real-date balances; a second run replaces the first.
    s().gCurrLink = "CURR";
    s().gComLink = "COMM";
    o.balanceTable = BalanceTable::DrcrcodeReal;
    n = rebuildRequirements(s(), o);
    EXPECT_EQ(requirement("R1"), "FO 100, CM 25, CD 40, MCX 21, NCDEX 3, ICEX 9, NCOM 7, BCOM 3, SLB 11, EARLY 70, DEPO 400,"
                                 " NFO_D 100, CM_D 25, CD_D 40, MCX_D 21, NCDEX_D 3, ICEX_D 9, NCOM_D 7, BCOM_D 3, SLB_D 11");
    EXPECT_EQ(requirement("R1", "ALLO_PEAKMRG"), "FO 160, CM 30, CD 45, MCX 30, NCDEX 2, ICEX 10, NCOM 8, BCOM 4, EARLY 70,"
                                                 " DEPO 400, NFO_D 160, CM_D 30, CD_D 45, MCX_D 30, NCDEX_D 2, ICEX_D 10,"
                                                 " NCOM_D 8, BCOM_D 4");
    EXPECT_EQ(n.day, 3);
    EXPECT_EQ(count("SELECT COUNT(*) FROM SYSADM.ALLO_MRG"), 3);
}

TEST_P(AllocationRequirements, RepledgedAndPledgedValues)
{
    test::repledgeAccounts(db(), {{"CM_NSDL", "RPCM"}, {"CM_CDSL", "RPCM2"}, {"FO_NSDL", "RPFM"}, {"MCX_CDSL", "RPFM"},
                                  {"NSLB_CDSL", "RPSLB"}});
    insert("SYSADM.PARTYMST", {"PAR_CODE", "SHORTNM", "GROUPCODE"},
           {{"Q1", "Q1S", "Sundry Debtors"}, {"Q2", QVariant(), "Sundry"}, {"Q3", QVariant(), "Other"}});
    insert("SYSADM.SHAREMST", {"SH_CODE"}, {{"S1"}, {"S2"}});
    const QStringList dl{"DDATE", "TRADING_CODE", "SCRIPCD", "CLIENTCD", "QZE_CODE", "TRXTYPE", "CREDIT", "DEBIT"};
    insert("SYSADM.DEMATLGR", dl,
           {{day, "Q1S", "S1", "RPCM", QVariant(), "R", 10.0, QVariant()},     // CM 10 x 50
            {day, "Q1S", "S2", "X", "RPCM2", "R", QVariant(), 4.0},             // CM -4 x 50: offsets first
            {day, "Q1S", "S1", "RPFM", QVariant(), "R", 1.0, 0.0},              // FO and MCX, one account
            {day, "Q1S", "S3", "RPCM", QVariant(), "R", 100.0, 0.0},            // no such scrip
            {day, "Q1S", "S1", "OTHER", QVariant(), "R", 100.0, 0.0},           // no repledge account
            {day.addDays(1), "Q1S", "S1", "RPCM", QVariant(), "R", 100.0, 0.0},  // later
            {day, "Q1S", "S1", "RPCM", QVariant(), "D", 100.0, 0.0},            // no repledge movement
            {day, "Q2", "S1", "RPSLB", QVariant(), "R", 1.0, 0.0},
            {day, "Q2", "S1", "RPFM", QVariant(), "R", 0.0, 2.0},               // a negative sum counts by its size
            {day, "Q3", "S1", "RPCM", QVariant(), "R", 100.0, 0.0}});           // no client group
    const QDate rateDay(2024, 5, 31);
    insert("SYSADM.RATEFILE", {"RATE_CODE", "RATE_SETTNO", "RDATE", "CLOS", "RATE_VAR"}, {{"S1", "NN1", rateDay, 100.0, 50.0}});
    insert("SYSADM.CLGRATE", {"CLG_SCRIPCD", "CLG_SETTNO", "CDATE", "CLG_RATE", "RATE_VAR"}, {{"S2", "BR1", rateDay, 200.0, 25.0}});
    const QStringList fom{"WDATE", "CLIENTCD", "EXCHANGE", "TOTALMGN", "PEAKMGN"};
    insert("SYSADM.FOMARGIN", fom, {{day, "Q1", "NSE", 1000.0, 0.0}, {day, "Q1", "NFO", 20.0, 0.0}});
    insert("COMM.FOMARGIN_MC", {"WDATE", "CODE", "INITMARGIN"}, {{day, "Q1", 100.0}});
    insert("SYSADM.SLB_MG02", {"MARGIN_DATE", "RECORD_TYPE", "CLIENTCD", "MARGIN_TOTAL"}, {{day, "10", "Q2", 70.0}});
    insert("COMM.STOCKPLEDGE", {"CLIENTCODE", "SYMBOL", "EXCHANGE", "QTY", "TRD_DATE"},
           {{"Q1", "GOLD", "MCX", 1.0, day}, {"Q1", "SILVER", "MCX", 5.0, day}});  // silver has no rate
    insert("COMM.STOCKPLEDGERATE", {"SYMBOL", "EXCHANGE", "WDATE", "RATE", "RATE_VAR"}, {{"GOLD", "MCX", day, 40.0, 25.0}});
    insert("COMM.REPLEDGEMCX", {"TDATE", "CLIENTCD", "VALUE_AFTER_HAIRCUT"}, {{day, "Q1", 12.0}});
    s().gComLink = s().gComDbUser = "COMM";

    const QString q1 = "FO 20, CM 1000, MCX 100, FO_PLG 50, CM_PLG 300, MCX_PLG 50, COM_PLG 30, CM_D 700, MCX_D 20";
    rebuildRequirements(s(), options(false, "NN1", "BR1"));  // by settlement
    EXPECT_EQ(requirement("Q1"), q1);
    EXPECT_EQ(requirement("Q2"), "SLB 70, FO_PLG 100, MCX_PLG 100, SLB_PLG 50, SLB_D 20");
    rebuildRequirements(s(), options(true, "31-05-2024", "31-05-2024"));  // by rate date
    EXPECT_EQ(requirement("Q1"), q1);

    // No rates found: nothing repledged.
    rebuildRequirements(s(), options(false, {}, {}));
    EXPECT_EQ(requirement("Q1"), "FO 20, CM 1000, MCX 100, COM_PLG 30, NFO_D 20, CM_D 1000, MCX_D 70");
    rebuildRequirements(s(), options(true, "30-05-2024", {}));
    EXPECT_EQ(requirement("Q2"), "SLB 70, SLB_D 70");

    // The 65-field screen with EN_COMPLG_FILE "Y" takes the pledges from REPLEDGEMCX.
    RequirementOptions file = options(true, "31-05-2024", "31-05-2024");
    file.pledgeFile = true;
    rebuildRequirements(s(), file);
    EXPECT_EQ(requirement("Q1"), "FO 20, CM 1000, MCX 100, FO_PLG 50, CM_PLG 300, MCX_PLG 50, COM_PLG 12, CM_D 700, MCX_D 38");
    file.ratesByDate = false;  // not on the 51-field screen
    file.nseRate = "NN1";
    file.bseRate = "BR1";
    rebuildRequirements(s(), file);
    EXPECT_EQ(requirement("Q1"), q1);

    // A scrip rated twice is valued once, at its higher rate, as every holding valuation does.
    insert("SYSADM.RATEFILE", {"RATE_CODE", "RATE_SETTNO", "RDATE", "CLOS", "RATE_VAR"}, {{"S1", "NN1", day, 101.0, 50.0}});
    rebuildRequirements(s(), options(false, "NN1", "BR1"));
    EXPECT_EQ(requirement("Q1"), "FO 20, CM 1000, MCX 100, FO_PLG 50.5, CM_PLG 305, MCX_PLG 50.5, COM_PLG 30, CM_D 695, MCX_D 19.5");
}

TEST_P(AllocationRequirements, DailyScreenCodesAndRateBoxes)
{
    const QStringList fom{"WDATE", "CLIENTCD", "EXCHANGE", "TOTALMGN", "MTMLOSS"};
    insert("SYSADM.FOMARGIN", fom,
           {{day, "EX1", "NFO", 10.0, 4.0}, {day, "X1", "NFO", 10.0, 0.0}, {day, "M-X1", "NSE", 10.0, 0.0},
            {day, "Q1", "NSE", 1000.0, 0.0}, {day, "PRO1", "NSE", 10.0, 0.0}});
    insert("SYSADM.DRCRCODE", {"WDATE", "CODE", "BAL"}, {{day, "M-X1", 100.0}, {day, "C-Y1", 50.0}, {day, "PRO1", 5.0}});
    insert("SYSADM.PARTYTRN", {"PARTY_CD", "WDATE", "CHQNO", "CREDIT", "DEBIT"}, {{"E-EX1", day, "EPI", 7.0, 0.0}});
    test::repledgeAccounts(db(), {{"CM_NSDL", "RPCM"}});
    auto parties = db().bulkInsert("SYSADM.PARTYMST", {"PAR_CODE", "GROUPCODE"});
    parties->add({"Q1", "Sundry"});
    for (int i = 0; i < 2000; ++i) parties->add({QStringLiteral("C%1").arg(i), "Sundry"});
    parties->finish();
    insert("SYSADM.SHAREMST", {"SH_CODE"}, {{"S1"}});
    insert("SYSADM.DEMATLGR", {"DDATE", "TRADING_CODE", "SCRIPCD", "CLIENTCD", "TRXTYPE", "CREDIT"},
           {{day, "Q1", "S1", "RPCM", "R", 10.0}});
    insert("SYSADM.RATEFILE", {"RATE_CODE", "RDATE", "CLOS", "RATE_VAR"}, {{"S1", QDate(2024, 5, 31), 100.0, 50.0}});
    insert("SYSADM.CLGRATE", {"CLG_SCRIPCD", "CDATE", "CLG_RATE", "RATE_VAR"}, {{"S1", QDate(2024, 5, 30), 80.0, 50.0}});

    // The 65-field screen: "E-EX1" counts for EX1 (the prefix, not its letters), MTM loss is
    // not deducted, "M-X1" keeps its balance, "C-Y1" has no requirement, PRO1 is left out.
    RequirementOptions o = options(true, "31-05-2024", "30-05-2024");
    o.proCodes = {"PRO1"};
    const RequirementCounts n = rebuildRequirements(s(), o);
    EXPECT_EQ(requirement("EX1"), "FO 10, EARLY 7, NFO_D 10");
    EXPECT_EQ(requirement("X1"), "FO 10, NFO_D 10");
    EXPECT_EQ(requirement("M-X1"), "CM 10, DEPO 100, CM_D 10");
    EXPECT_EQ(requirement("C-Y1"), "-");
    EXPECT_EQ(requirement("PRO1"), "-");
    EXPECT_EQ(requirement("PRO1", "ALLO_PEAKMRG"), "-");
    EXPECT_EQ(n.day, 4);
    // The 51-field screen trims the letters: "E-EX1" counts for X1.
    rebuildRequirements(s(), options(false, "NN1", "BR1"));
    EXPECT_EQ(requirement("X1"), "FO 10, EARLY 7, NFO_D 10");

    // Closing rates on the NSE date box, clearing rates on the BSE date box; an empty box finds none.
    const struct {
        const char *nse, *bse, *q1;
    } boxes[] = {
        {"31-05-2024", "30-05-2024", "CM 1000, CM_PLG 500, CM_D 500"},
        {"", "30-05-2024", "CM 1000, CM_PLG 400, CM_D 600"},
        {"30-05-2024", "31-05-2024", "CM 1000, CM_D 1000"},
        {"", "", "CM 1000, CM_D 1000"},
    };
    for (const auto& b : boxes) {
        rebuildRequirements(s(), options(true, b.nse, b.bse));
        EXPECT_EQ(requirement("Q1"), b.q1) << b.nse << " / " << b.bse;
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM SYSADM.ALLO_MRG WHERE CLIENTCD = 'Q1'"), 1);
}

TEST_P(AllocationRequirements, LegsOfListedCodesOnly)
{
    // The broker's own pass: margins and pledges of the listed codes, repledges of the listed
    // trading codes whatever their group, no balances.
    insert("SYSADM.FOMARGIN", {"WDATE", "CLIENTCD", "EXCHANGE", "TOTALMGN", "MTMLOSS"},
           {{day, "PRO1", "NFO", 100.0, 40.0}, {day, "C1", "NFO", 50.0, 0.0}});
    insert("SYSADM.SLB_MG02", {"MARGIN_DATE", "RECORD_TYPE", "CLIENTCD", "MARGIN_TOTAL"}, {{day, "10", "PRO1", 10.0}, {day, "10", "C1", 5.0}});
    insert("SYSADM.DRCRCODE", {"WDATE", "CODE", "BAL"}, {{day, "PRO1", 500.0}});
    insert("SYSADM.PARTYTRN", {"PARTY_CD", "WDATE", "CHQNO", "CREDIT", "DEBIT"}, {{"PRO1", day, "EPI", 7.0, 0.0}});
    test::repledgeAccounts(db(), {{"CM_CDSL", "RPCM"}});
    insert("SYSADM.PARTYMST", {"PAR_CODE", "GROUPCODE"}, {{"PRO1", "Own account"}, {"C1", "Sundry"}});
    insert("SYSADM.SHAREMST", {"SH_CODE"}, {{"S1"}});
    insert("SYSADM.DEMATLGR", {"DDATE", "TRADING_CODE", "SCRIPCD", "CLIENTCD", "TRXTYPE", "CREDIT"},
           {{day, "PRO1", "S1", "RPCM", "R", 2.0}, {day, "C1", "S1", "RPCM", "R", 3.0}});
    insert("SYSADM.RATEFILE", {"RATE_CODE", "RDATE", "CLOS", "RATE_VAR"}, {{"S1", day, 100.0, 50.0}});
    insert("COMM.STOCKPLEDGE", {"CLIENTCODE", "SYMBOL", "EXCHANGE", "QTY", "TRD_DATE"},
           {{"PRO1", "GOLD", "MCX", 1.0, day}, {"C1", "GOLD", "MCX", 1.0, day}});
    insert("COMM.STOCKPLEDGERATE", {"SYMBOL", "EXCHANGE", "WDATE", "RATE", "RATE_VAR"}, {{"GOLD", "MCX", day, 40.0, 25.0}});
    s().gComLink = "COMM";

    LegOptions o;
    o.date = day;
    o.marginCodes = o.pledgeCodes = o.tradingCodes = {"PRO1"};
    o.deposits = o.earlyPayIn = o.sundryOnly = false;
    o.pledges = PledgeLegs::Linked;
    o.rates = valuation::RateKey::onDate(day);
    const LegMap legs = buildRequirementLegs(s(), o);
    ASSERT_EQ(legs.keys(), QStringList{"PRO1"});
    const RequirementLegs& l = legs.value("PRO1");
    EXPECT_EQ(l.day[allo::FO], allo::money(100.0));
    EXPECT_EQ(l.day[allo::SLB], allo::money(10.0));
    EXPECT_EQ(l.repledged[allo::CM], allo::money(100.0));
    EXPECT_EQ(l.pledged, allo::money(30.0));
    EXPECT_EQ(l.depo + l.early, 0);
}

TEST_P(AllocationRequirements, TheRepledgeLegReadsTheAccountsRowsThroughTheirIndexes)
{
    // The upkeep indexes QZE_CODE, once; the leg's ledger read is planned through it and
    // through DEMATLGR_IX1 rather than over the whole securities ledger.
    const QString index = QString::fromLatin1(kDematQzeCode.indexes.front().name);
    Catalog catalog(db());
    EXPECT_TRUE(catalog.indexExists("SYSADM", index));
    ensureColumns(s(), kDematQzeCode);

    test::repledgeAccounts(db(), {{"CM_NSDL", "RPCM"}, {"FO_CDSL", "RPFO"}});
    auto parties = db().bulkInsert("SYSADM.PARTYMST", {"PAR_CODE", "GROUPCODE"});
    parties->add({"Q1", "Sundry"});
    for (int i = 0; i < 2000; ++i) parties->add({QStringLiteral("C%1").arg(i), "Sundry"});
    parties->finish();
    insert("SYSADM.SHAREMST", {"SH_CODE"}, {{"S1"}});
    insert("SYSADM.RATEFILE", {"RATE_CODE", "RDATE", "CLOS", "RATE_VAR"}, {{"S1", day, 100.0, 50.0}});
    auto ledger = db().bulkInsert("SYSADM.DEMATLGR", {"DDATE", "TRADING_CODE", "SCRIPCD", "CLIENTCD", "QZE_CODE", "TRXTYPE", "CREDIT"});
    ledger->add({day, "Q1", "S1", "RPCM", QVariant(), "R", 2.0});
    ledger->add({day, "Q1", "S1", "X", "RPFO", "R", 1.0});
    for (int i = 0; i < 20000; ++i)  // the clients' own movements
        ledger->add({day.addDays(-(i % 300)), QStringLiteral("C%1").arg(i % 2000), QStringLiteral("S%1").arg(i % 50),
                     QStringLiteral("C%1").arg(i % 2000), QVariant(), i % 3 ? "D" : "R", 1.0});
    ledger->finish();
    for (const char* table : {"SYSADM.DEMATLGR", "SYSADM.PARTYMST"}) db().exec(QStringLiteral("ANALYZE %1").arg(QLatin1String(table)));

    auto counting = std::make_unique<CountingDb>(std::move(s().con1));
    CountingDb* watched = counting.get();
    QString sql;
    Binds binds;
    watched->watchQuery = [&](const QString& q, const Binds& b) {
        if (q.contains("DEMATLGR L")) std::tie(sql, binds) = std::make_pair(q, b);
    };
    s().con1 = std::move(counting);
    LegOptions o;
    o.date = day;
    o.deposits = o.earlyPayIn = false;
    o.rates = valuation::RateKey::onDate(day);
    const LegMap legs = buildRequirementLegs(s(), o);
    s().con1 = watched->release();
    EXPECT_EQ(legs.value("Q1").repledged[allo::CM], allo::money(100.0));
    EXPECT_EQ(legs.value("Q1").repledged[allo::FO], allo::money(50.0));
    ASSERT_FALSE(sql.isEmpty());

    QStringList plan;
    Result r = db().query((engine() == Engine::Sqlite ? "EXPLAIN QUERY PLAN " : "EXPLAIN ") + sql, binds);
    while (r.next()) plan << r.row().text(r.row().size() - 1);
    const QString text = plan.join('\n').toUpper();
    EXPECT_TRUE(text.contains(index)) << text.toStdString();
    EXPECT_TRUE(text.contains("DEMATLGR_IX1")) << text.toStdString();
}

TEST_P(AllocationRequirements, AFailedRunKeepsTheEarlierRows)
{
    insert("SYSADM.FOMARGIN", {"WDATE", "CLIENTCD", "EXCHANGE", "TOTALMGN", "PEAKMGN"}, {{day, "R1", "NFO", 100.0, 150.0}});
    rebuildRequirements(s(), options(true));
    db().exec("UPDATE SYSADM.FOMARGIN SET TOTALMGN = 200, PEAKMGN = 250");
    // The peak table cannot be written: the day's table keeps the earlier rows too.
    db().exec("ALTER TABLE SYSADM.ALLO_PEAKMRG RENAME TO ALLO_PEAKMRG_OFF");
    EXPECT_THROW(rebuildRequirements(s(), options(true)), DbError);
    db().exec("ALTER TABLE SYSADM.ALLO_PEAKMRG_OFF RENAME TO ALLO_PEAKMRG");
    EXPECT_EQ(requirement("R1"), "FO 100, NFO_D 100");
    EXPECT_EQ(requirement("R1", "ALLO_PEAKMRG"), "FO 150, NFO_D 150");
}

TAMVEX_ON_ENGINES(AllocationRequirements);
