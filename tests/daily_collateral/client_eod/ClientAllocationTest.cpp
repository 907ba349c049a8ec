// The clients' part of the client end of day's Calc on both engines: the collection into
// ALLOCATION_COLL_MRG, the first and second pass against the firm's segment cash and bank
// balance, the fixed-deposit and guarantee split, the firm's unallocated cash, and the commodity
// database's collection.
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "../DailyFixture.h"
#include "../allocation/CalcSources.h"
#include "daily_collateral/client_eod/ClientEodTables.h"
#include "daily_collateral/client_eod/calc/ClientMarginCalc.h"
#include "daily_collateral/client_eod/calc/CommodityFirm.h"
#include "daily_collateral/client_eod/calc/UnallocatedCash.h"
#include "daily_collateral/margin_detail/MarginDetailOptions.h"

using namespace tamvex;
using namespace tamvex::daily;
using tamvex::test::DailyDbTest;

class ClientEodAllocation : public DailyDbTest {
protected:
    void SetUp() override
    {
        DailyDbTest::SetUp();
        test::requirementSources(s(), db());
        ensureMarCalcTables(s());
    }

    const QDate day = d("2024-06-14");

    // Latest margins of the date: (code, segment, MARGIN_P); MARGIN is half of it.
    void margins(const std::vector<std::tuple<const char*, const char*, double>>& rows)
    {
        std::vector<QVariantList> v;
        for (const auto& [c, seg, m] : rows) v.push_back({day, c, seg, m / 2, m});
        insert("SYSADM.LATEST_MARGIN", {"WDATE", "CODE", "SEGMENT", "MARGIN", "MARGIN_P"}, v);
    }
    void netDeposits(const std::vector<std::pair<const char*, double>>& rows)
    {
        std::vector<QVariantList> v;
        for (const auto& [c, n] : rows) v.push_back({day, c, n});
        insert("SYSADM.EN_COLL_NETBAL", {"WDATE", "CODE", "NET_DEPO"}, v);
    }
    void balances(const std::vector<std::pair<const char*, double>>& rows)
    {
        std::vector<QVariantList> v;
        for (const auto& [c, b] : rows) v.push_back({day, c, b});
        insert("SYSADM.DRCRCODE", {"WDATE", "CODE", "BAL"}, v);
    }
    // The firm's collateral master row of the date.
    void cash(const std::map<QString, QVariant>& cols)
    {
        QStringList names{"WDATE"};
        QVariantList vals{day};
        for (const auto& [c, v] : cols) {
            names << c;
            vals << v;
        }
        insert("SYSADM.CASH_ALLOCATE_COLL", names, {vals});
    }
    void registered(const char* code, const QString& segs)
    {
        std::vector<QVariantList> rows;
        for (const QString& seg : segs.split(',')) rows.push_back({code, seg, day, "Y"});
        insert("SYSADM.UCC_CODE", {"CODE", "SEG", "TDATE", "ACTIVE"}, rows);
    }
    void sequence(const QString& segs)
    {
        std::vector<QVariantList> rows;
        for (const QString& seg : segs.split(',')) rows.push_back({seg, double(rows.size() + 1)});
        insert("SYSADM.ALLOCATION_SEQ", {"SEG", "SEQ"}, rows);
    }

    ClientAllocationCounts run(bool commodity = false, const QStringList& pro = {})
    {
        MarginDetailOptions o;
        o.businessDate = day;
        o.rateDate = day.addDays(-1);
        o.proClients = pro;
        o.commodity = commodity;
        Transaction tx(s().db());
        const ClientAllocationCounts n = marCalc(s(), o);
        tx.commit();
        return n;
    }

    // The client's cells of a table, "-" for an empty one, "no row" without the row.
    QString cells(const QString& table, const QString& client, const QString& columns)
    {
        const auto r = db().first(QStringLiteral("SELECT %1 FROM SYSADM.%2 WHERE WDATE = :D AND CLIENTCD = :C")
                                      .arg(QString(columns).replace(' ', ", "), table),
                                  {{"D", day}, {"C", client}});
        if (!r) return "no row";
        QStringList out;
        for (int i = 0; i < r->size(); ++i) out << (r->isNull(i) ? QStringLiteral("-") : money(*r, i));
        return out.join(' ');
    }
    QString mrg(const QString& client, const QString& columns) { return cells("ALLOCATION_COLL_MRG", client, columns); }
    QString mrg1(const QString& client, const QString& columns) { return cells("ALLOCATION_COLL_MRG_1", client, columns); }
    QString mrg2(const QString& client, const QString& columns) { return cells("ALLOCATION_COLL_MRG_2", client, columns); }
    QString codes(const QString& table)
    {
        QStringList out;
        for (const Row& r : db().rows(QStringLiteral("SELECT CLIENTCD FROM SYSADM.%1 WHERE WDATE = :D ORDER BY CLIENTCD").arg(table),
                                      {{"D", day}}))
            out << r.text(0);
        return out.join(',');
    }
    static QString money(const Row& r, int i)
    {
        return QString::number(r.num(i), 'f', 2).remove(QRegularExpression("\\.?0+$"));
    }
};

TEST_P(ClientEodAllocation, CollectsEachClientsRequirementAndCollateral)
{
    margins({{"A1", "FO", 80}, {"A1", "CM", 20}, {"A1", "XX", 999}, {"EX1", "MCX", 10}, {"Z1", "FO", 40}, {"Z1", "CM", -40},
             {"P1", "CM", 10}, {"N1", "SLB", 5}});
    netDeposits({{"A1", 500}, {"N1", -30}, {"B1", 70}});
    balances({{"A1", 450}, {"N1", -30}, {"M-A1", 5}});
    // EPI entries on "E-" codes and on the client's own code; a code beginning with E keeps it.
    insert("SYSADM.PARTYTRN", {"PARTY_CD", "WDATE", "CHQNO", "CREDIT", "DEBIT"},
           {{"E-A1", day, "EPI", 7.0, 0.0}, {"A1", day, "EPI", 3.0, QVariant()}, {"EX1", day, "EPI", 4.0, 0.0},
            {"E-A1", day.addDays(1), "EPI", 100.0, 0.0}});
    // One repledge account for CM and FO: the same securities count in both; a net debit
    // shows as a positive value. Priced at the rate date, 10 % haircut.
    test::repledgeAccounts(db(), {{"CM_NSDL", "RP1"}, {"FO_CDSL", "RP1"}});
    insert("SYSADM.PARTYMST", {"PAR_CODE", "SHORTNM", "GROUPCODE"}, {{"A1", "A1X", "Sundry Debtors/Creditors"}});
    insert("SYSADM.SHAREMST", {"SH_CODE"}, {{"S1"}});
    insert("SYSADM.DEMATLGR", {"DDATE", "TRADING_CODE", "SCRIPCD", "CLIENTCD", "TRXTYPE", "DEBIT"},
           {{day, "A1X", "S1", "RP1", "R", 3.0}});
    insert("SYSADM.RATEFILE", {"RATE_CODE", "RDATE", "CLOS", "RATE_VAR"}, {{"S1", day.addDays(-1), 100.0, 10.0}});

    // No master row for the date: no client rows at all.
    EXPECT_EQ(run().staged, 0);

    cash({{"FO_CASH", 1000.0}, {"CM_CASH", QVariant()}, {"MCX_CASH", QVariant()}, {"BANKBALANCE", 300.0}});
    insert("SYSADM.ALLOCATION_COLL_PRO", {"WDATE", "FO_CASH_B", "CD_CASH_B"}, {{day, 400.0, 9.0}});
    EXPECT_EQ(run(false, {"P1"}).staged, 3);
    // B1 has no margin, Z1's cancel out, P1 is the firm's own.
    EXPECT_EQ(codes("ALLOCATION_COLL_MRG"), "A1,EX1,N1");
    const QString req = "NFO CM MCX SLB NFO_D CM_D MCX_D SLB_D";
    EXPECT_EQ(mrg("A1", req), "80 20 0 0 80 20 0 0");  // the requirement is not reduced by pledges
    EXPECT_EQ(mrg("A1", "EARLY FO_PLG CM_PLG COM_PLG DEPO DEPO_D CLR_BAL"), "10 30 30 0 500 500 450");
    EXPECT_EQ(mrg("EX1", "EARLY DEPO DEPO_D CLR_BAL"), "4 0 0 0");
    EXPECT_EQ(mrg("N1", "SLB_D DEPO DEPO_D CLR_BAL"), "5 -30 0 -30");
    // The firm's cash left after its own accounts, else the master's; MCX .. SLB never empty.
    EXPECT_EQ(mrg("A1", "FO_CASH CM_CASH CD_CASH MCX_CASH SLB_CASH BANK_CASH"), "400 - 9 0 0 300");
}

TEST_P(ClientEodAllocation, FirstPassServesClientsInCodeOrderFromTheRunningCash)
{
    struct Case {
        const char* what;
        std::vector<std::tuple<const char*, const char*, double>> margins;
        std::vector<std::pair<const char*, double>> deposits;
        std::map<QString, QVariant> cash;
        std::vector<std::pair<const char*, const char*>> expect;  // client, "FO_A FO_CASH_A CM_A CM_CASH_A DEPO_REM"
    };
    const std::vector<Case> cases{
        {"two clients, FO cash 150", {{"C1", "FO", 100}, {"C2", "FO", 100}}, {{"C1", 100}, {"C2", 100}},
         {{"FO_CASH", 150.0}, {"CM_CASH", 0.0}},
         {{"C1", "100 50 0 0 0"}, {"C2", "50 0 0 0 50"}}},
        {"FO before CM", {{"C1", "FO", 80}, {"C1", "CM", 80}}, {{"C1", 100}}, {{"FO_CASH", 500.0}, {"CM_CASH", 500.0}},
         {{"C1", "80 420 20 480 0"}}},
        {"excess deposit kept", {{"C1", "CM", 30}}, {{"C1", 100}}, {{"FO_CASH", 500.0}, {"CM_CASH", 500.0}},
         {{"C1", "0 500 30 470 70"}}},
        {"no deposit", {{"C1", "CM", 30}}, {{"C1", 0}}, {{"FO_CASH", 5.0}, {"CM_CASH", 5.0}}, {{"C1", "0 5 0 5 0"}}},
        // The cash runs down on 15 significant digits: the third 0.10 is met in full.
        {"paisa", {{"C1", "CM", 0.1}, {"C2", "CM", 0.1}, {"C3", "CM", 0.1}}, {{"C1", 0.1}, {"C2", 0.1}, {"C3", 0.1}},
         {{"FO_CASH", 0.0}, {"CM_CASH", 0.3}},
         {{"C1", "0 0 0.1 0.2 0"}, {"C2", "0 0 0.1 0.1 0"}, {"C3", "0 0 0.1 0 0"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* t : {"LATEST_MARGIN", "EN_COLL_NETBAL", "CASH_ALLOCATE_COLL"}) db().exec(QStringLiteral("DELETE FROM SYSADM.%1").arg(t));
        margins(c.margins);
        netDeposits(c.deposits);
        cash(c.cash);
        run();
        for (const auto& [client, cells] : c.expect) EXPECT_EQ(mrg(client, "FO_A FO_CASH_A CM_A CM_CASH_A DEPO_REM"), cells) << client;
    }
    // The paisa case leaves nothing for the second pass.
    EXPECT_EQ(codes("ALLOCATION_COLL_MRG_1"), "");
}

TEST_P(ClientEodAllocation, SecondPassPlacesTheRestWithTheBankThenTheSegments)
{
    // A, B and "M-A" need nothing: their ledger money goes to the second pass ("M-" codes like
    // any other); P1 is the firm's own, N has no active registration.
    balances({{"A", 80}, {"B", 50}, {"M-A", 25}, {"P1", 60}, {"N", 30}, {"Z", -5}});
    insert("SYSADM.PARTYMST", {"PAR_CODE", "SHORTNM"}, {{"M-A", "MA"}});
    margins({{"C", "FO", 10}});
    netDeposits({{"C", 10}});
    cash({{"FO_CASH", 100.0}, {"CM_CASH", 40.0}, {"BANKBALANCE", 100.0}});
    registered("A", "CM,FO");
    registered("B", "CM,FO");
    registered("MA", "CM");
    registered("P1", "CM");
    sequence("CM,FO");
    run(false, {"P1"});
    EXPECT_EQ(codes("ALLOCATION_COLL_MRG_1"), "A,B,M-A,N");
    const QString cols = "DEPO BANK_A BANK_CASH_A CM_A CM_CASH_A FO_A FO_CASH_A DEPO_REM";
    // The bank takes the larger deposits first; CM serves the client registered in fewer
    // segments first (matched by its short name); FO starts from what the first pass left.
    EXPECT_EQ(mrg1("A", cols), "80 80 20 - - - - 0");
    EXPECT_EQ(mrg1("B", cols), "50 20 0 15 0 15 75 0");
    EXPECT_EQ(mrg1("M-A", cols), "25 0 0 25 15 - - 0");
    EXPECT_EQ(mrg1("N", cols), "30 - - - - - - 30");
    EXPECT_EQ(db().scalar("SELECT SHORTNM FROM SYSADM.ALLOCATION_COLL_MRG_1 WHERE CLIENTCD = 'M-A'").toString(), "MA");

    // The firm Klat: the bank takes the smaller deposits first.
    s().gCompanyName = "KLAT SECURITIES";
    run(false, {"P1"});
    EXPECT_EQ(mrg1("M-A", "BANK_A BANK_CASH_A"), "25 75");
    EXPECT_EQ(mrg1("B", "BANK_A BANK_CASH_A"), "50 25");
    EXPECT_EQ(mrg1("A", "BANK_A BANK_CASH_A CM_A FO_A DEPO_REM"), "25 0 40 15 0");
}

TEST_P(ClientEodAllocation, SecondPassLimitsAndRounding)
{
    // No first-pass rows: the bank balance and the segment cash come from the master, the
    // firm's cash left where its row holds one. The bank runs down on 15 significant digits.
    balances({{"A", 0.1}, {"B", 0.1}, {"C", 0.1}, {"D", 5}});
    cash({{"FO_CASH", 100.0}, {"CM_CASH", 100.0}, {"BANKBALANCE", 0.3}});
    insert("SYSADM.ALLOCATION_COLL_PRO", {"WDATE", "CM_CASH_B"}, {{day, 2.0}});
    for (const char* c : {"A", "B", "C", "D"}) registered(c, "CM");
    // Without a segment order nothing is placed, not even with the bank.
    run();
    EXPECT_EQ(mrg1("D", "DEPO BANK_A CM_A DEPO_REM"), "5 - - 5");
    sequence("CM");
    run();
    EXPECT_EQ(mrg1("D", "BANK_A BANK_CASH_A CM_A CM_CASH_A DEPO_REM"), "0.3 0 2 0 2.7");
    for (const char* c : {"A", "B", "C"}) EXPECT_EQ(mrg1(c, "BANK_A CM_A DEPO_REM"), "0 0 0.1") << c;

    db().exec("DELETE FROM SYSADM.UCC_CODE WHERE CODE = 'D'");
    run();
    for (const char* c : {"A", "B", "C"}) EXPECT_EQ(mrg1(c, "BANK_A DEPO_REM"), "0.1 0") << c;
    EXPECT_EQ(mrg1("C", "BANK_CASH_A CM_A"), "0 -");

    // Without a master row there is nothing to place against.
    db().exec("DELETE FROM SYSADM.CASH_ALLOCATE_COLL");
    run();
    EXPECT_EQ(mrg1("A", "DEPO BANK_A DEPO_REM"), "0.1 - 0.1");
}

TEST_P(ClientEodAllocation, SplitsPlacementsIntoFixedDepositAndGuarantee)
{
    margins({{"C1", "CM", 100}, {"C2", "CM", 50}, {"C3", "FO", 0.1}, {"C4", "FO", 0.1}, {"C5", "FO", 0.1}});
    netDeposits({{"C1", 100}, {"C2", 50}, {"C3", 0.1}, {"C4", 0.1}, {"C5", 0.1}});
    cash({{"FO_CASH", 1000.0}, {"CM_CASH", 1000.0}, {"CM_FD", 60.0}, {"CM_FUNDED_BG", 30.0}, {"FO_FD", 0.3}});
    insert("SYSADM.ALLOCATION_COLL_PRO", {"WDATE", "FO_A", "CM_A"}, {{day, 200.0, QVariant()}});
    insert("SYSADM.STNMAST", {"STN_CODE", "MEMBERID"}, {{"N", "M900"}});
    run();
    // C1 takes the whole fixed deposit and guarantee, C2 neither.
    const QString cm = "CM_A CM_FD_A CM_FDCASH_A CM_BG_A CM_BGCASH_A DEPO_REM";
    EXPECT_EQ(mrg2("C1", cm), "100 60 0 30 0 10");
    EXPECT_EQ(mrg2("C2", cm), "50 0 0 0 0 50");
    // FO's 0.30 of fixed deposits backs the three 0.10 in full (15 significant digits); CM's
    // step leaves them alone.
    const QString fo = "CM_A CM_FD_A FO_A FO_FD_A FO_FDCASH_A FO_BG_A FO_BGCASH_A DEPO_REM";
    EXPECT_EQ(mrg2("C3", fo), "0 - 0.1 0.1 0.2 0 0 0");
    EXPECT_EQ(mrg2("C5", fo), "0 - 0.1 0.1 0 0 0 0");
    EXPECT_EQ(count("SELECT COUNT(*) FROM SYSADM.ALLOCATION_COLL_MRG_2 WHERE DEPO_REM <> 0 AND CLIENTCD LIKE 'C_' AND CLIENTCD > 'C2'"), 0);

    // The firm's row: the cash less both passes' and the firm's own allocations.
    EXPECT_EQ(cells("ALLOCATION_COLL_PRO_1", "M900", "FO_A CM_A CD_A MCX_A"), "799.7 850 0 0");

    // Without a master row the firm's row holds the negative allocations.
    db().exec("DELETE FROM SYSADM.CASH_ALLOCATE_COLL");
    Transaction tx(s().db());
    EXPECT_EQ(calcFinal(s(), day, false), 1);
    tx.commit();
    EXPECT_EQ(cells("ALLOCATION_COLL_PRO_1", "M900", "FO_A CM_A MCX_A"), "-200.3 -150 0");
    EXPECT_EQ(count("SELECT COUNT(*) FROM SYSADM.ALLOCATION_COLL_PRO_1"), 1);
}

TEST_P(ClientEodAllocation, FirmsUnallocatedCashExample)
{
    // Firm's FO cash 1000, clients 700 over both passes, the firm's own accounts 200.
    margins({{"C1", "FO", 600}});
    netDeposits({{"C1", 600}});
    balances({{"C2", 100}});
    registered("C2", "FO");
    sequence("FO");
    cash({{"FO_CASH", 1000.0}});
    insert("SYSADM.ALLOCATION_COLL_PRO", {"WDATE", "FO_A", "FO_CASH_B"}, {{day, 200.0, 800.0}});
    insert("SYSADM.STNMAST", {"STN_CODE", "MEMBERID"}, {{"N", "M900"}});
    run();
    EXPECT_EQ(mrg1("C2", "FO_A FO_CASH_A"), "100 100");
    EXPECT_EQ(cells("ALLOCATION_COLL_PRO_1", "M900", "FO_A"), "100");
}

TEST_P(ClientEodAllocation, RerunReplacesTheDateOnly)
{
    margins({{"C1", "FO", 100}});
    netDeposits({{"C1", 150}});
    balances({{"C2", 40}});
    registered("C2", "FO");
    sequence("FO");
    cash({{"FO_CASH", 1000.0}, {"FO_FD", 10.0}});
    const QDate other = day.addDays(-1);
    for (const char* t : {"ALLOCATION_COLL_MRG", "ALLOCATION_COLL_MRG_1", "ALLOCATION_COLL_MRG_2", "ALLOCATION_COLL_PRO_1"})
        insert(QStringLiteral("SYSADM.%1").arg(t), {"WDATE", "CLIENTCD"}, {{other, "OLD"}});
    const ClientAllocationCounts first = run();
    const ClientAllocationCounts again = run();
    EXPECT_EQ(again.staged, first.staged);
    for (const char* t : {"ALLOCATION_COLL_MRG", "ALLOCATION_COLL_MRG_1", "ALLOCATION_COLL_MRG_2", "ALLOCATION_COLL_PRO_1"}) {
        SCOPED_TRACE(t);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SYSADM.%1 WHERE WDATE = :D").arg(t), {{"D", other}}), 1);
    }
    EXPECT_EQ(codes("ALLOCATION_COLL_MRG"), "C1");
    EXPECT_EQ(codes("ALLOCATION_COLL_MRG_1"), "C1,C2");
    EXPECT_EQ(codes("ALLOCATION_COLL_MRG_2"), "C1,C2");
    EXPECT_EQ(count("SELECT COUNT(*) FROM SYSADM.ALLOCATION_COLL_PRO_1 WHERE WDATE = :D", {{"D", day}}), 1);

    // A failing run inside the caller's transaction leaves the date's rows as they were.
    db().exec("DROP TABLE SYSADM.EN_COLL_NETBAL");
    EXPECT_THROW(run(), DbError);
    EXPECT_EQ(codes("ALLOCATION_COLL_MRG"), "C1");
}

TEST_P(ClientEodAllocation, CommodityDatabaseCollection)
{
    s().gDbMode = "COM";
    s().gNseLink.clear();
    margins({{"K1", "MCX", 100}, {"K1", "NCDEX", 40}, {"K2", "MCX", 10}, {"P1", "MCX", 10}});
    balances({{"K1", 30}, {"K2", -5}, {"K3", 50}});
    netDeposits({{"K1", 999}});  // not read on the commodity database
    insert("SYSADM.PARTYTRN", {"PARTY_CD", "WDATE", "CHQNO", "CREDIT", "DEBIT"}, {{"E-K1", day, "EPI", 7.0, 0.0}});
    insert("SYSADM.STOCKPLEDGE", {"CLIENTCODE", "SYMBOL", "EXCHANGE", "QTY", "TRD_DATE"}, {{"K1", "GOLD", "MCX", 2.0, day}});
    insert("SYSADM.STOCKPLEDGERATE", {"SYMBOL", "EXCHANGE", "WDATE", "RATE", "RATE_VAR"}, {{"GOLD", "MCX", day, 10.0, 50.0}});
    test::repledgeAccounts(db(), {{"NCDEX_NSDL", "RPN"}});
    insert("SYSADM.SHAREMST", {"SH_CODE"}, {{"S1"}});
    insert("SYSADM.DEMATLGR_COMM", {"DDATE", "TRADING_CODE", "SCRIPCD", "CLIENTCD", "TRXTYPE", "CREDIT"},
           {{day, "K1", "S1", "RPN", "R", 1.0}});
    insert("SYSADM.RATEFILE", {"RATE_CODE", "RDATE", "CLOS", "RATE_VAR"}, {{"S1", day.addDays(-1), 30.0, 50.0}});
    cash({{"MCX_CASH", 500.0}, {"NCDEX_CASH", 500.0}, {"MCX_FD", 20.0}, {"FO_FD", 100.0}, {"CM_FD", 100.0}});
    insert("SYSADM.ALLOCATION_COLL_PRO", {"WDATE", "MCX_CASH_B"}, {{day, 50.0}});
    insert("SYSADM.PARA", {"EXCHANGE", "NSETRDID"}, {{"MCX", "T77"}});

    run(true, {"P1"});
    EXPECT_EQ(codes("ALLOCATION_COLL_MRG"), "K1,K2");
    // Without the capital-market link the repledge values are 0.
    EXPECT_EQ(mrg("K1", "MCX NCDEX MCX_D NCDEX_D EARLY COM_PLG NCDEX_PLG DEPO CLR_BAL DEPO_D MCX_CASH"),
              "100 40 100 40 0 10 0 30 30 30 50");
    EXPECT_EQ(mrg("K2", "DEPO CLR_BAL DEPO_D"), "-5 -5 0");
    // The client's NCDEX repledge value is kept (the margin detail stores 0 there).
    s().gNseLink = "SYSADM";
    run(true, {"P1"});
    EXPECT_EQ(mrg("K1", "NCDEX_PLG NCDEX_D"), "15 40");
    // MCX: 30 of the deposit against 50 of cash; K3's money enters the second pass unplaced.
    EXPECT_EQ(mrg("K1", "MCX_A MCX_CASH_A DEPO_REM"), "30 20 0");
    EXPECT_EQ(mrg1("K3", "DEPO DEPO_REM"), "50 50");
    // Only MCX, NCDEX and ICEX are split.
    EXPECT_EQ(mrg2("K1", "MCX_A MCX_FD_A MCX_FDCASH_A DEPO_REM"), "30 20 0 10");
    // The firm's row is the MCX trading member's.
    EXPECT_EQ(cells("ALLOCATION_COLL_PRO_1", "T77", "MCX_A NCDEX_A FO_A"), "470 500 0");
}

TEST_P(ClientEodAllocation, CommodityFirmRow)
{
    s().gDbMode = "COM";
    s().gNseLink.clear();  // the firm's repledges are valued at the owner's own rates all the same
    s().gComDbUser = "OTHER";
    insert("SYSADM.LATEST_MARGIN", {"WDATE", "CODE", "SEGMENT", "MARGIN", "MARGIN_P"},
           {{day, "F1", "MCX", 100.0, 999.0}, {day, "F1", "NCDEX", 40.0, 999.0}, {day, "F1", "ICEX", 100.0, 999.0},
            {day, "F1", "BCOM", 10.0, 999.0}, {day, "F2", "MCX", 5.0, 999.0}, {day, QVariant(), "MCX", 7.0, 999.0}});
    test::repledgeAccounts(db(), {{"ICEX_NSDL", "RI"}, {"BCOM_CDSL", "RB"}, {"MCX_NSDL", "RM"}, {"NCDEX_NSDL", "RN"}});
    insert("SYSADM.PARTYMST", {"PAR_CODE", "SHORTNM"}, {{"F1", "F1S"}});
    insert("SYSADM.SHAREMST", {"SH_CODE"}, {{"S1"}, {"S2"}});
    insert("SYSADM.RATEFILE", {"RATE_CODE", "RDATE", "CLOS", "RATE_VAR"},
           {{"S1", day.addDays(-1), 60.0, 50.0}, {"S2", day.addDays(-1), 100.0, 50.0}});
    insert("SYSADM.DEMATLGR_COMM", {"DDATE", "TRADING_CODE", "SCRIPCD", "CLIENTCD", "TRXTYPE", "CREDIT", "DEBIT"},
           {{day, "F1S", "S1", "RI", "R", 1.0, 0.0}, {day, "F1S", "S1", "RB", "R", 1.0, 0.0}, {day, "F1S", "S2", "RM", "R", 1.0, 0.0},
            {day, "F1S", "S1", "RN", "R", 0.0, 1.0}, {day, "NOBODY", "S1", "RI", "R", 5.0, 0.0}});
    insert("SYSADM.STOCKPLEDGE", {"CLIENTCODE", "SYMBOL", "EXCHANGE", "QTY", "TRD_DATE"}, {{"F1", "GOLD", "MCX", 6.0, day}});
    insert("SYSADM.STOCKPLEDGERATE", {"SYMBOL", "EXCHANGE", "WDATE", "RATE", "RATE_VAR"}, {{"GOLD", "MCX", day, 20.0, 50.0}});
    insert("SYSADM.PARA", {"EXCHANGE", "NSETRDID"}, {{"MCX", "T77"}});
    const auto firm = [&](const QStringList& pro) {
        Transaction tx(s().db());
        const qint64 n = comPro(s(), day, day.addDays(-1), pro);
        tx.commit();
        return n;
    };
    // No master row: no firm row.
    EXPECT_EQ(firm({}), 0);
    EXPECT_EQ(s().gComDbUser, "SYSADM");

    cash({{"ICEX_CASH", 100.0}, {"ICEX_NONFUNDED_BG", 50.0}, {"MCX_CASH", 40.0}});
    EXPECT_EQ(firm({}), 1);
    // Every code's margins before the increment; ICEX 100 less 30 repledged, BCOM 10 less 30
    // not below 0, MCX 105 less 60 stock pledge and 50 repledged, NCDEX less its repledge
    // though NCDEX_PLG shows 0.
    EXPECT_EQ(cells("ALLOCATION_COLL_PRO", "T77", "MCX NCDEX ICEX BCOM MCX_PLG NCDEX_PLG ICEX_PLG BCOM_PLG COM_PLG"),
              "105 40 100 10 50 0 30 30 60");
    EXPECT_EQ(cells("ALLOCATION_COLL_PRO", "T77", "MCX_D NCDEX_D ICEX_D BCOM_D NFO_D"), "0 10 70 0 0");
    // ICEX's 70: 50 from the guarantee, 20 from the cash.
    EXPECT_EQ(cells("ALLOCATION_COLL_PRO", "T77", "ICEX_A ICEX_CASH_A ICEX_B ICEX_CASH_B MCX_A MCX_CASH_B"), "50 0 20 80 - -");

    // The PRO list: its codes' margins and pledges, and the ledger rows of SELFCC's PROIDs.
    insert("SYSADM.SELFCC", {"EXCHANGE", "PROID"}, {{"MCX", "F1S"}});
    firm({"F1"});
    EXPECT_EQ(cells("ALLOCATION_COLL_PRO", "T77", "MCX ICEX_PLG COM_PLG ICEX_D"), "100 30 60 70");
    db().exec("DELETE FROM SYSADM.SELFCC");
    firm({"F1"});
    EXPECT_EQ(cells("ALLOCATION_COLL_PRO", "T77", "MCX ICEX_PLG ICEX_D"), "100 0 100");
    EXPECT_EQ(count("SELECT COUNT(*) FROM SYSADM.ALLOCATION_COLL_PRO"), 1);

    // The clients' pass starts from the cash the firm's row left.
    margins({{"K1", "ICEX", 90}});
    balances({{"K1", 200}});
    run(true, {"F1"});
    EXPECT_EQ(mrg("K1", "ICEX_CASH ICEX_A ICEX_CASH_A MCX_CASH"), "50 50 0 0");  // MCX_D 40 took the cash
}

TAMVEX_ON_ENGINES(ClientEodAllocation);
