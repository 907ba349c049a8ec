// One margin detail Calc on both engines: the broker's own pass, the staging and first pass,
// the remaining deposit with its registrations and segment order, the FD/guarantee split, all
// written in one transaction that a failure rolls back.
#include <gtest/gtest.h>

#include "core/schema/import_tables/ClearingImportTables.h"
#include "core/schema/import_tables/MarginFileTables.h"
#include "daily_collateral/DailyFixture.h"
#include "daily_collateral/margin_detail/MarginDetailOptions.h"
#include "daily_collateral/margin_detail/MarginDetailRun.h"
#include "platform/db/Ddl.h"
#include "support/TableRows.h"

using namespace tamvex;
using namespace tamvex::daily;
using tamvex::test::DailyDbTest;
using tamvex::test::tableRows;

class MarginDetailRun : public DailyDbTest {
protected:
    void SetUp() override
    {
        DailyDbTest::SetUp();
        test::calcPrerequisites(s(), db(), day);
        for (const OwnTable* t : {&kAllocationSeq, &kUccCode, &kSlbMg02}) ensureTable(db(), QStringLiteral("SYSADM"), *t);
        db().exec("DELETE FROM SYSADM.DRCRCODE");
    }
    MarginDetailOptions options(const QDate& date) const
    {
        MarginDetailOptions o;
        o.businessDate = date;
        o.rateDate = date.addDays(-1);
        o.balanceTable = BalanceTable::Drcrcode;
        o.proClients = QStringList{"OWN"};  // the broker's own account, without margins unless a test gives it some
        return o;
    }
    // CASH_ALLOCATE's row of the date: columns and amounts.
    void cashRow(const QDate& date, const std::map<QString, double>& amounts)
    {
        QStringList cols{"WDATE", "EXCHANGE"};
        QVariantList vals{date, "ALL"};
        for (const auto& [c, v] : amounts) {
            cols << c;
            vals << v;
        }
        insert("SYSADM.CASH_ALLOCATE", cols, {vals});
    }
    void margin(const QDate& date, const char* code, const char* exchange, double total)
    {
        insert("SYSADM.FOMARGIN", {"WDATE", "CLIENTCD", "EXCHANGE", "TOTALMGN"}, {{date, code, exchange, total}});
    }
    void balance(const QDate& date, const char* code, double bal)
    {
        insert("SYSADM.DRCRCODE", {"WDATE", "CODE", "BAL"}, {{date, code, bal}});
    }
    void registration(const QDate& date, const char* code, const char* seg, const char* active = "Y")
    {
        insert("SYSADM.UCC_CODE", {"TDATE", "CODE", "SEG", "ACTIVE"}, {{date, code, seg, active}});
    }
    QStringList rows(const QString& sql, const QDate& date) { return tableRows(db(), sql, {{QStringLiteral("D"), date}}); }
    qint64 dateRows(const char* table, const QDate& date)
    {
        return count(QStringLiteral("SELECT COUNT(*) FROM SYSADM.%1 WHERE WDATE = :D").arg(QLatin1String(table)),
                     {{QStringLiteral("D"), date}});
    }

    // The worked example: FO cash 100, CM cash 100, bank 25; P (120 deposit, FO 80, CM 60) and
    // Q (70, FO 50, CM 30) staged; R (500) without a requirement.
    void workedExample(const QDate& date)
    {
        cashRow(date, {{"FO_CASH", 100}, {"CM_CASH", 100}, {"BANKBALANCE", 25}, {"CM_FD", 30}, {"CM_FUNDED_BG", 5}});
        margin(date, "P", "NFO", 80);
        margin(date, "P", "NSE", 60);
        margin(date, "Q", "NFO", 50);
        margin(date, "Q", "BSE", 30);
        balance(date, "P", 120);
        balance(date, "Q", 70);
        balance(date, "R", 500);
        balance(date, "M-R", 900);  // member codes are no deposit
        balance(date, "OWN", 50);   // nor the broker's own accounts
        balance(date, "Z", -10);    // nor a debit
        registration(date, "QX", "CM");
        registration(date, "QX", "FO");
        registration(date, "R", "CM");
        registration(date, "P", "CM", "N");
    }
    void defaultOrder()
    {
        insert("SYSADM.ALLOCATION_SEQ", {"SEG", "SEQ"}, {{"CM", 1}, {"XX", 2}, {"FO", 3}});
    }

    const QDate day = d("2024-06-14");
    const QDate other = d("2024-06-13");
};

TEST_P(MarginDetailRun, WorkedExampleThroughEveryPass)
{
    workedExample(day);
    defaultOrder();
    insert("SYSADM.PARTYMST", {"PAR_CODE", "SHORTNM"}, {{"Q", "QX"}});
    registration(other, "R", "CM");  // another date: its count stays as it was

    const MarginDetailCounts n = runMarginDetailCalc(s(), options(day));
    EXPECT_EQ(n.pro, 0);  // the broker's own account needs nothing
    EXPECT_EQ(n.staged, 2);
    EXPECT_EQ(n.remaining, 2);
    EXPECT_EQ(n.split, 3);

    EXPECT_EQ(rows("SELECT CLIENTCD, FO_CASH, CM_CASH, BANK_CASH, DEPO_D, FO_A, FO_CASH_A, CM_A, CM_CASH_A, CD_A, CD_CASH_A,"
                   " DEPO_REM, BANK_A FROM SYSADM.ALLOCATION_MRG WHERE WDATE = :D ORDER BY CLIENTCD",
                   day),
              (QStringList{"P|100|100|25|120|80|20|40|60|0|0|0|~", "Q|100|100|25|70|20|0|30|30|0|0|20|~"}));
    // Bank: the larger deposit first; CM: R (one registration) before QX (two); the
    // unknown segment XX is passed over; Q is found by its short name.
    EXPECT_EQ(rows("SELECT CLIENTCD, DEPO, BANK_A, BANK_CASH_A, CM_A, CM_CASH_A, FO_A, FO_CASH_A, CD_A, DEPO_REM, SHORTNM"
                   " FROM SYSADM.ALLOCATION_MRG_1 WHERE WDATE = :D ORDER BY CLIENTCD",
                   day),
              (QStringList{"Q|20|0|0|0|0|0|0|~|20|QX", "R|500|25|0|30|0|~|~|~|445|~"}));
    EXPECT_EQ(rows("SELECT CLIENTCD, CM_A, CM_FD_A, CM_FDCASH_A, CM_BG_A, CM_BGCASH_A, FO_A, FO_FD_A, SLB_A, SLB_FD_A, DEPO_REM"
                   " FROM SYSADM.ALLOCATION_MRG_2 WHERE WDATE = :D ORDER BY CLIENTCD",
                   day),
              (QStringList{"P|40|30|0|5|0|80|0|0|~|80", "Q|30|0|0|0|0|20|0|0|~|20", "R|30|0|0|0|0|~|~|~|~|30"}));
    EXPECT_EQ(tableRows(db(), "SELECT TDATE, CODE, SEG, ACTIVE, ACTIVE_COUNT FROM SYSADM.UCC_CODE ORDER BY TDATE, CODE, SEG"),
              (QStringList{"2024-06-13|R|CM|Y|~", "2024-06-14|P|CM|N|~", "2024-06-14|QX|CM|Y|2", "2024-06-14|QX|FO|Y|2",
                           "2024-06-14|R|CM|Y|1"}));
}

TEST_P(MarginDetailRun, BrokerCoveredFromGuaranteeThenCashBeforeTheClients)
{
    // Uncovered 100 against a non-funded guarantee of 40; cash 30 or 80. No station: the row
    // is stored without a code and still found by its date.
    struct Case {
        double cash;
        const char* pro;
        const char* client;  // C1's FO_CASH, FO_A, FO_CASH_A
    };
    for (const Case& c : {Case{30, "~|100|0|100|40|40|30|0|~|~", "0|0|0"}, Case{80, "~|100|0|100|40|40|60|20|~|~", "20|20|0"}}) {
        db().exec("DELETE FROM SYSADM.CASH_ALLOCATE");
        cashRow(day, {{"FO_CASH", c.cash}, {"FO_NONFUNDED_BG", 40}});
        if (c.cash == 30) {
            margin(day, "OWN", "NFO", 100);
            margin(day, "C1", "NFO", 50);
            balance(day, "C1", 100);
        }
        const MarginDetailCounts n = runMarginDetailCalc(s(), options(day));
        EXPECT_EQ(n.pro, 1);
        EXPECT_EQ(rows("SELECT CLIENTCD, NFO, FO_PLG, NFO_D, FO_NON_FUNDED, FO_A, FO_B, FO_CASH_B, CM_A, CM_B"
                       " FROM SYSADM.ALLOCATION_PRO WHERE WDATE = :D",
                       day),
                  QStringList{c.pro})
            << c.cash;
        EXPECT_EQ(rows("SELECT FO_CASH, FO_A, FO_CASH_A FROM SYSADM.ALLOCATION_MRG WHERE WDATE = :D AND CLIENTCD = 'C1'", day),
                  QStringList{c.client})
            << c.cash;
        EXPECT_EQ(dateRows("ALLOCATION_MRG", day), 1);  // the broker's own account is no client
    }
}

TEST_P(MarginDetailRun, BrokersRepledgedSecuritiesOfTheSelfClearingProCodes)
{
    // The ledger rows of SELFCC's PROID count (for the firm Zembo: of its party's short name),
    // valued at the rate date's closing rate and haircut.
    cashRow(day, {{"FO_CASH", 100}});
    margin(day, "OWN", "NFO", 100);
    insert("SYSADM.REPLEDGE_ACCOUNT", {"FO_NSDL"}, {{"RPFO"}});
    insert("SYSADM.SELFCC", {"EXCHANGE", "PROID"}, {{"CM", "OWN"}});
    insert("SYSADM.SHAREMST", {"SH_CODE"}, {{"S1"}});
    insert("SYSADM.RATEFILE", {"RATE_CODE", "RDATE", "CLOS", "RATE_VAR"}, {{"S1", day.addDays(-1), 100.0, 10.0}});
    insert("SYSADM.DEMATLGR", {"DDATE", "TRADING_CODE", "SCRIPCD", "CLIENTCD", "TRXTYPE", "CREDIT"},
           {{day, "OWNS", "S1", "RPFO", "R", 3.0}, {day, "OWN", "S1", "RPFO", "R", 1.0}});
    struct Case {
        const char* company;
        const char* shortnm;
        const char* pro;  // FO_PLG, NFO_D
    };
    for (const Case& c : {Case{"MERIDIAN", "OWNS", "0|100"}, Case{"ZEMBO", "OWNS", "30|70"}, Case{"MERIDIAN", nullptr, "10|90"},
                          Case{"ZEMBO", nullptr, "10|90"}}) {
        s().gCompanyName = QString::fromLatin1(c.company);
        db().exec("DELETE FROM SYSADM.PARTYMST");
        insert("SYSADM.PARTYMST", {"PAR_CODE", "SHORTNM", "GROUPCODE"}, {{"OWN", c.shortnm ? QVariant(c.shortnm) : QVariant(), "Own"}});
        runMarginDetailCalc(s(), options(day));
        EXPECT_EQ(rows("SELECT FO_PLG, NFO_D FROM SYSADM.ALLOCATION_PRO WHERE WDATE = :D", day), QStringList{c.pro})
            << c.company << " " << (c.shortnm ? c.shortnm : "-");
    }
}

TEST_P(MarginDetailRun, AnEmptyProBoxMakesEveryCodeTheBrokers)
{
    // Kept as specified: every code's margins are summed into the broker's row, which takes
    // the FO cash and 90 of the CM cash before any client; the clients are still staged.
    workedExample(day);
    defaultOrder();
    MarginDetailOptions o = options(day);
    o.proClients.clear();
    const MarginDetailCounts n = runMarginDetailCalc(s(), o);
    EXPECT_EQ(n.pro, 1);
    EXPECT_EQ(n.staged, 2);
    EXPECT_EQ(rows("SELECT NFO, CM, FO_B, FO_CASH_B, CM_B, CM_CASH_B FROM SYSADM.ALLOCATION_PRO WHERE WDATE = :D", day),
              QStringList{"130|90|100|0|90|10"});
    EXPECT_EQ(rows("SELECT CLIENTCD, FO_CASH, CM_CASH, FO_A, CM_A, DEPO_REM FROM SYSADM.ALLOCATION_MRG WHERE WDATE = :D ORDER BY CLIENTCD", day),
              (QStringList{"P|0|10|0|10|110", "Q|0|10|0|0|70"}));
}

TEST_P(MarginDetailRun, WithoutTheCashRowNobodyIsStagedAndTheDateIsRebuilt)
{
    workedExample(day);
    workedExample(other);
    defaultOrder();
    runMarginDetailCalc(s(), options(day));
    runMarginDetailCalc(s(), options(other));
    EXPECT_EQ(dateRows("ALLOCATION_MRG", day), 2);

    db().exec("DELETE FROM SYSADM.CASH_ALLOCATE WHERE WDATE = :D", {{QStringLiteral("D"), day}});
    const MarginDetailCounts n = runMarginDetailCalc(s(), options(day));
    EXPECT_EQ(n.pro + n.staged, 0);
    EXPECT_EQ(dateRows("ALLOCATION_MRG", day), 0);
    EXPECT_EQ(dateRows("ALLOCATION_PRO", day), 0);
    // The balance-table deposits are still seeded, nothing is placed or split.
    EXPECT_EQ(rows("SELECT CLIENTCD, DEPO, BANK_A, CM_A, DEPO_REM FROM SYSADM.ALLOCATION_MRG_1 WHERE WDATE = :D ORDER BY CLIENTCD", day),
              (QStringList{"P|120|~|~|120", "Q|70|~|~|70", "R|500|~|~|500"}));
    EXPECT_EQ(rows("SELECT CLIENTCD, CM_A, CM_FD_A, DEPO_REM FROM SYSADM.ALLOCATION_MRG_2 WHERE WDATE = :D ORDER BY CLIENTCD", day),
              (QStringList{"P|~|~|~", "Q|~|~|~", "R|~|~|~"}));
    // The other date keeps its run.
    EXPECT_EQ(dateRows("ALLOCATION_MRG", other), 2);
    EXPECT_EQ(dateRows("ALLOCATION_MRG_1", other), 2);
    EXPECT_EQ(dateRows("ALLOCATION_MRG_2", other), 3);
}

TEST_P(MarginDetailRun, AFailedRunKeepsTheDatesEarlierRows)
{
    workedExample(day);
    defaultOrder();
    margin(day, "OWN", "NFO", 10);
    runMarginDetailCalc(s(), options(day));
    const auto before = [&] {
        QStringList all;
        for (const char* t : {"ALLOCATION_PRO", "ALLOCATION_MRG", "ALLOCATION_MRG_1", "ALLOCATION_MRG_2"})
            all << QString::number(dateRows(t, day));
        return all.join(QLatin1Char(','));
    };
    const QString earlier = before();
    EXPECT_EQ(earlier, "1,2,2,3");
    // The segment order is read after the broker's row and the staged rows were written.
    db().exec("DROP TABLE SYSADM.ALLOCATION_SEQ");
    EXPECT_THROW(runMarginDetailCalc(s(), options(day)), DbError);
    EXPECT_EQ(before(), earlier);
    EXPECT_THROW(runMarginDetailCalc(s(), options(QDate())), DbError);
}

TEST_P(MarginDetailRun, ADataSourceWithoutSecuritiesLendingMarginsRuns)
{
    // No SLB margin file imported yet: the run makes the table rather than fail on it.
    ddl::dropTable(s().db(), "SYSADM", "SLB_MG02");
    workedExample(day);
    defaultOrder();
    EXPECT_EQ(runMarginDetailCalc(s(), options(day)).staged, 2);
}

TEST_P(MarginDetailRun, AMissingBalanceTableIsNamedWithTheRunThatBuildsIt)
{
    workedExample(day);
    defaultOrder();
    const QString table = tableName(options(day).balanceTable);
    db().exec(QStringLiteral("DROP TABLE SYSADM.%1").arg(table));
    try {
        runMarginDetailCalc(s(), options(day));
        FAIL() << "no error";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.text().startsWith(table + QStringLiteral(" is missing: build the client balances"))) << e.text().toStdString();
    }
    EXPECT_EQ(dateRows("ALLOCATION_MRG", day), 0);
}

TEST_P(MarginDetailRun, CommodityDatabase)
{
    // The broker's own MCX need is covered first, but the clients start from the cash row's
    // MCX cash; only MCX, NCDEX and ICEX are split; exchange codes come from PARTYMST_FIXES.
    s().gDbMode = QStringLiteral("COM");
    s().gComDbUser.clear();
    cashRow(day, {{"MCX_CASH", 50}, {"MCX_NONFUNDED_BG", 5}, {"MCX_FD", 10}, {"BANKBALANCE", 0}});
    margin(day, "OWN", "MCX", 20);
    margin(day, "K1", "MCX", 80);
    margin(day, "K1", "NFO", 500);  // the commodity database has no F&O requirement
    balance(day, "K1", 100);
    insert("SYSADM.PARTYMST_FIXES", {"PARTY_CD", "EXCHANGE", "SHORTCODE"}, {{"K1", "MCX", "K1X"}, {"K1", "NCDEX", "K1N"}});
    registration(day, "K1X", "MCX");
    insert("SYSADM.ALLOCATION_SEQ", {"SEG", "SEQ"}, {{"MCX", 1}});
    MarginDetailOptions o = options(day);
    o.commodity = true;
    const MarginDetailCounts n = runMarginDetailCalc(s(), o);
    EXPECT_EQ(s().gComDbUser, "SYSADM");
    EXPECT_EQ(n.pro, 1);
    EXPECT_EQ(rows("SELECT NFO, MCX, MCX_D, MCX_A, MCX_CASH_A, MCX_B, MCX_CASH_B FROM SYSADM.ALLOCATION_PRO WHERE WDATE = :D", day),
              QStringList{"0|20|20|5|0|15|35"});
    EXPECT_EQ(rows("SELECT CLIENTCD, NFO, MCX_CASH, MCX_A, MCX_CASH_A, DEPO_REM FROM SYSADM.ALLOCATION_MRG WHERE WDATE = :D", day),
              QStringList{"K1|0|50|50|0|50"});
    EXPECT_EQ(rows("SELECT CLIENTCD, DEPO, MCX_A, DEPO_REM, SHORTNM FROM SYSADM.ALLOCATION_MRG_1 WHERE WDATE = :D", day),
              QStringList{"K1|50|0|50|K1X"});
    EXPECT_EQ(rows("SELECT CLIENTCD, MCX_A, MCX_FD_A, MCX_FDCASH_A, MCX_BG_A, MCX_BGCASH_A, FO_A, FO_FD_A, DEPO_REM"
                   " FROM SYSADM.ALLOCATION_MRG_2 WHERE WDATE = :D",
                   day),
              QStringList{"K1|50|10|0|0|0|0|~|40"});
}

TEST_P(MarginDetailRun, CommodityBrokerValuesItsRepledgesAtTheOwnersRates)
{
    // The broker's commodity repledges take the commodity schema's own scrip master and rates,
    // the clients' those of the capital-market database over its link (none without a link).
    s().gDbMode = QStringLiteral("COM");
    s().gNseDbUser = QStringLiteral("SYSADM");
    s().db().ensureOwner("NSEDB");  // a schema on PostgreSQL, a file the session attaches on SQLite
    db().ensureOwner("NSEDB");
    for (const char* table : {"SHAREMST", "RATEFILE", "CLGRATE"})  // the capital-market database's layouts
        ddl::createTableAs(s().db(), "NSEDB", table, QStringLiteral("SELECT * FROM SYSADM.%1 WHERE 1 = 0").arg(QLatin1String(table)));
    const QDate rated = day.addDays(-1);
    insert("SYSADM.SHAREMST", {"SH_CODE"}, {{"S1"}});
    insert("SYSADM.RATEFILE", {"RATE_CODE", "RDATE", "CLOS", "RATE_VAR"}, {{"S1", rated, 100.0, 50.0}});
    insert("NSEDB.SHAREMST", {"SH_CODE"}, {{"S1"}, {"S2"}});
    insert("NSEDB.RATEFILE", {"RATE_CODE", "RDATE", "CLOS", "RATE_VAR"}, {{"S1", rated, 10.0, 50.0}, {"S2", rated, 10.0, 50.0}});
    insert("SYSADM.REPLEDGE_ACCOUNT", {"MCX_NSDL"}, {{"RPM"}});
    insert("SYSADM.SELFCC", {"EXCHANGE", "PROID"}, {{"MCX", "OWN"}});
    insert("SYSADM.DEMATLGR_COMM", {"DDATE", "TRADING_CODE", "SCRIPCD", "CLIENTCD", "TRXTYPE", "CREDIT"},
           {{day, "OWN", "S1", "RPM", "R", 2.0}, {day, "OWN", "S2", "RPM", "R", 5.0}, {day, "K1", "S1", "RPM", "R", 1.0}});
    cashRow(day, {{"MCX_CASH", 1000}, {"BANKBALANCE", 0}});
    margin(day, "OWN", "MCX", 500);
    margin(day, "K1", "MCX", 80);
    MarginDetailOptions o = options(day);
    o.commodity = true;
    struct Case {
        const char* link;
        const char* pro;     // MCX_PLG, MCX_D of the broker's row
        const char* client;  // MCX_PLG, MCX_D of K1
    };
    for (const Case& c : {Case{"NSEDB", "100|400", "5|75"}, Case{"", "100|400", "0|80"}}) {
        s().gNseLink = QString::fromLatin1(c.link);
        runMarginDetailCalc(s(), o);
        EXPECT_EQ(rows("SELECT MCX_PLG, MCX_D FROM SYSADM.ALLOCATION_PRO WHERE WDATE = :D", day), QStringList{c.pro}) << c.link;
        EXPECT_EQ(rows("SELECT MCX_PLG, MCX_D FROM SYSADM.ALLOCATION_MRG WHERE WDATE = :D AND CLIENTCD = 'K1'", day),
                  QStringList{c.client})
            << c.link;
    }
}

TEST_P(MarginDetailRun, AWorkstationThatWaitsPastTheTimeoutChangesNothing)
{
    workedExample(day);
    defaultOrder();
    runMarginDetailCalc(s(), options(day));
    db().exec("DELETE FROM SYSADM.FOMARGIN WHERE CLIENTCD = 'Q'");
    auto other = workstation("1");
    {
        // Another Calc of the date holds its key.
        Transaction held(s().db());
        RowReplace(s(), {"Calc", "14-06-2024"}).lock(s().table("ALLOCATION_MRG"), dateKey(day));
        try {
            runMarginDetailCalc(other->session, options(day));
            ADD_FAILURE() << "no wait";
        } catch (const LockTimeout& e) {
            EXPECT_EQ(e.text(), timeoutSaid("Calc", "14-06-2024"));
        }
    }
    EXPECT_EQ(dateRows("ALLOCATION_MRG", day), 2);
    EXPECT_EQ(runMarginDetailCalc(other->session, options(day)).staged, 1);
}

TAMVEX_ON_ENGINES(MarginDetailRun);
