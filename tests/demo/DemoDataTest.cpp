#include <cmath>

#include "DemoFixture.h"
#include "core/rules/Postings.h"
#include "core/schema/BackOfficeSchema.h"
#include "demo/DemoCalendar.h"
#include "demo/DemoCommodity.h"
#include "platform/db/Catalog.h"
#include "platform/db/Sequences.h"
#include "support/Engines.h"

using namespace tamvex;
using tamvex::test::DbTest;
using tamvex::test::TempDataSource;

namespace {

DemoOptions small() { return tamvex::test::demoOptions(80, 4000); }

class DemoDataTest : public DbTest {
protected:
    qint64 count(const QString& sql, const Binds& b = {}) { return db().scalar(sql, b).toLongLong(); }
    // Each query counts the rows that break a rule; none may.
    void expectNone(std::initializer_list<const char*> queries)
    {
        for (const char* sql : queries) EXPECT_EQ(count(sql), 0) << sql;
    }
};

TEST_P(DemoDataTest, AFirmOfTheRequestedShape)
{
    const DemoSummary s = createDemoData(db(), small());
    EXPECT_EQ(s.clients, 80);
    EXPECT_EQ(s.ledgerRows, 4000);

    // Company row with its year and address; three stations with registration numbers.
    const auto para = db().rows("SELECT COMPANY, FINYRFROM, FINYRTO, ADD1 FROM SYSADM.PARA");
    ASSERT_EQ(para.size(), 1u);
    EXPECT_FALSE(para[0].text("COMPANY").isEmpty());
    EXPECT_EQ(para[0].date("FINYRFROM"), QDate(2026, 4, 1));
    EXPECT_EQ(para[0].date("FINYRTO"), QDate(2027, 3, 31));
    EXPECT_FALSE(para[0].text("ADD1").isEmpty());
    EXPECT_EQ(count("SELECT COUNT(*) FROM SYSADM.PARAMETERS"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM SYSADM.STNMAST WHERE STN_CODE IN ('N', 'B', 'M') AND SEBINO IS NOT NULL"), 3);
    EXPECT_EQ(count("SELECT COUNT(*) FROM SYSADM.PARA_FIXES WHERE EXCHANGE = 'MFO' AND FOSEBIREGNNO IS NOT NULL"), 1);
    EXPECT_GT(count("SELECT COUNT(*) FROM SYSADM.BRANCHMST"), 1);

    // Clients as the balance builders select them, and the accounts around them.
    EXPECT_EQ(count("SELECT COUNT(*) FROM SYSADM.PARTYMST WHERE PAR_CODE LIKE 'C%'"
                    " AND GROUPCODE = 'Sundry Debtors/Creditors' AND GROUPLEVEL1 = GROUPCODE AND GROUPLEVEL3 IS NULL"),
              80);
    EXPECT_GT(count("SELECT COUNT(*) FROM SYSADM.PARTYMST WHERE ACSTATUS = 'Closed'"), 0);
    EXPECT_GT(count("SELECT COUNT(*) FROM SYSADM.PARTYMST WHERE GROUPLEVEL1 LIKE 'Bank A%'"), 0);
    EXPECT_GT(count("SELECT COUNT(*) FROM SYSADM.PARTYMST WHERE PAR_NAME LIKE 'DM-%'"), 0);
    EXPECT_GT(count("SELECT COUNT(*) FROM SYSADM.PARTYMST WHERE PAR_NAME LIKE 'MTM-%'"), 0);
    EXPECT_GT(count("SELECT COUNT(*) FROM SYSADM.PARTYMST WHERE MARGINACCOUNT IS NOT NULL"), 0);
    // Every linked account named by a client exists as an account of its own.
    EXPECT_EQ(count("SELECT COUNT(*) FROM SYSADM.PARTYMST c WHERE c.MARGINACCOUNT IS NOT NULL AND NOT EXISTS"
                    " (SELECT 1 FROM SYSADM.PARTYMST m WHERE m.PAR_CODE = c.MARGINACCOUNT)"),
              0);
    EXPECT_GT(count("SELECT COUNT(*) FROM SYSADM.PARTYMST_FIXES WHERE EXCHANGE = 'MCX'"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM SYSADM.USERFILE"), 0);

    // The ledger: balanced pairs, the contra row naming its client; beside them the GST charges
    // and the entries of the clients' MTF ledger accounts (M-<client>).
    EXPECT_EQ(count("SELECT COUNT(*) FROM SYSADM.PARTYTRN WHERE GSTBILLNO IS NULL AND PARTY_CD NOT LIKE 'M-%'"), 4000);
    EXPECT_EQ(count("SELECT COUNT(*) FROM (SELECT CONTROLNO FROM SYSADM.PARTYTRN WHERE PARTY_CD NOT LIKE 'M-%' GROUP BY CONTROLNO"
                    " HAVING COUNT(*) <> 2 OR ROUND(SUM(DEBIT) - SUM(CREDIT), 2) <> 0) x"),
              0);
    // A bank voucher's client row names its bank as well.
    EXPECT_EQ(count("SELECT COUNT(*) FROM SYSADM.PARTYTRN a JOIN SYSADM.PARTYTRN b ON a.CONTROLNO = b.CONTROLNO"
                    " WHERE b.ETAX_CLIENT = a.PARTY_CD AND a.GSTBILLNO IS NULL AND (a.ETAX_CLIENT IS NULL OR"
                    " (a.BILLNO LIKE 'B_V%' AND a.ETAX_CLIENT = b.PARTY_CD AND b.PARTY_CD IN ('HDFCCLT', 'ICICICLT')))"),
              2000);
    EXPECT_EQ(count("SELECT COUNT(*) FROM SYSADM.PARTYTRN WHERE (BILLNO LIKE 'BPV%' OR BILLNO LIKE 'BRV%') AND ETAX_CLIENT IS NULL"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM SYSADM.PARTYTRN WHERE DEBIT < 0 OR CREDIT < 0 OR (DEBIT <> 0 AND CREDIT <> 0)"), 0);
    for (const char* prefix : {"DLV", "FDL", "OPT", "BRV", "BPV", "JV", "DC-", "F&OMarg"})
        EXPECT_GT(count("SELECT COUNT(*) FROM SYSADM.PARTYTRN WHERE BILLNO LIKE :P", {{"P", QString(prefix) + "%"}}), 0)
            << prefix;
    // A voucher number belongs to one voucher.
    EXPECT_EQ(count("SELECT COUNT(*) FROM (SELECT BILLNO FROM SYSADM.PARTYTRN"
                    " WHERE BILLNO LIKE 'JV%' OR BILLNO LIKE 'BRV%' OR BILLNO LIKE 'BPV%'"
                    " GROUP BY BILLNO HAVING COUNT(DISTINCT CONTROLNO) > 1) x"),
              0);
    EXPECT_GT(count("SELECT COUNT(*) FROM SYSADM.PARTYTRN WHERE BILLNO LIKE 'BRV%' AND REALDATE IS NULL"), 0);
    EXPECT_GT(count("SELECT COUNT(*) FROM SYSADM.PARTYTRN WHERE BILLNO LIKE 'BRV%' AND REALDATE IS NOT NULL"), 0);
    EXPECT_GT(count("SELECT COUNT(*) FROM SYSADM.PARTYTRN WHERE SCRIPCD = 'F&OMAR'"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM SYSADM.PARTYTRN WHERE (WDATE < :F OR WDATE > :T) AND GSTBILLNO IS NULL",
                    {{"F", QDate(2026, 4, 1)}, {"T", tamvex::test::kDemoLastDay}}),
              0);
    // A closed client has no entry after its closing date.
    EXPECT_EQ(count("SELECT COUNT(*) FROM SYSADM.PARTYTRN t JOIN SYSADM.PARTYMST m ON m.PAR_CODE = t.PARTY_CD"
                    " WHERE m.ACSTATUS = 'Closed' AND t.WDATE > NVL(m.ACSTATUSDATE, m.INTRODATE)"),
              0);

    // Securities ledger pairs, on control numbers of their own; a row without one carries a
    // scroll number, unless it is a settlement's row still open.
    EXPECT_GT(s.dematRows, 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM (SELECT CONTROLNO FROM SYSADM.DEMATLGR WHERE TRXTYPE NOT IN ('M', 'R')"
                    " AND CONTROLNO IS NOT NULL GROUP BY CONTROLNO HAVING COUNT(*) <> 2 OR SUM(DEBIT) <> SUM(CREDIT)) x"),
              0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM SYSADM.DEMATLGR WHERE CONTROLNO IS NULL AND SCROLLNO IS NULL AND SETTNO IS NULL"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM SYSADM.DEMATLGR d JOIN SYSADM.PARTYTRN t ON t.CONTROLNO = d.CONTROLNO"), 0);

    // Scrips with rates, settlements, holidays and margins.
    EXPECT_GT(count("SELECT COUNT(*) FROM SYSADM.SHAREMST"), 0);
    EXPECT_GT(count("SELECT COUNT(*) FROM SYSADM.RATEFILE"), 0);
    EXPECT_GT(count("SELECT COUNT(*) FROM SYSADM.CLGRATE"), 0);
    EXPECT_GT(count("SELECT COUNT(*) FROM SYSADM.SETTFILE WHERE SETTNO LIKE 'NG%'"), 150);
    EXPECT_GT(count("SELECT COUNT(*) FROM SYSADM.HOLIDAY"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM SYSADM.SETTFILE s JOIN SYSADM.HOLIDAY h ON h.HDATE = s.PERIODFROM"), 0);
    EXPECT_GT(s.margins, 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM (SELECT WDATE, CLIENTCD, EXCHANGE FROM SYSADM.FOMARGIN"
                    " GROUP BY WDATE, CLIENTCD, EXCHANGE HAVING COUNT(*) > 1) x"),
              0);
}

// The deposits, margins, lists, collateral and depository that the later runs read.
TEST_P(DemoDataTest, TheFurtherTablesHoldConsistentRows)
{
    const DemoSummary s = createDemoData(db(), small());
    EXPECT_GT(s.otherRows, 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM SYSADM.PARAMETERS WHERE WEBSITE IS NOT NULL"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM SYSADM.PARA WHERE CINNO IS NOT NULL"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM SYSADM.PARTYMST WHERE AC_FREEZE IS NOT NULL AND AC_FREEZE <> 'Y'"), 0);
    // The firm's demat accounts carry the types the holding statements show.
    EXPECT_EQ(count("SELECT COUNT(*) FROM SYSADM.SUBCLIENT WHERE CLIENTCD = 'BEN01' AND TYPE = 'CLNTBENE'"), 1);
    // Mail goes to the local sink of `tamvex-demo --sinks`, without TLS or login.
    EXPECT_EQ(count("SELECT COUNT(*) FROM SYSADM.MSGSETUP WHERE SMTPHOST = '127.0.0.1' AND SMTPPORT = '2525' AND SSL = '0'"
                    " AND SMTPUSER IS NULL AND SMTPPWD IS NULL AND SENDERADD IS NOT NULL"), 1);

    // Commodity margins: each exchange's row matches the client's margin-file row of the day,
    // and only on an exchange the client is registered on.
    EXPECT_GT(count("SELECT COUNT(*) FROM SYSADM.FOMARGIN_MC"), 0);
    expectNone({"SELECT COUNT(*) FROM SYSADM.FOMARGIN_MC m WHERE m.CODE IS NULL OR NOT EXISTS (SELECT 1 FROM COMM.FOMARGIN f"
          " WHERE f.WDATE = m.WDATE AND f.CLIENTCD = m.CODE AND f.EXCHANGE = 'MCX' AND f.TOTALMGN = m.TOTALMGN)",
          "SELECT COUNT(*) FROM SYSADM.FOMARGIN_NC m WHERE NOT EXISTS (SELECT 1 FROM SYSADM.PARTYMST_FIXES x"
          " WHERE x.PARTY_CD = m.CODE AND x.EXCHANGE = 'NCDEX')",
          "SELECT COUNT(*) FROM SYSADM.FOMARGIN WHERE TYPE IS NULL",
          "SELECT COUNT(*) FROM (SELECT WDATE, CLIENTCD, EXCHANGE FROM SYSADM.FOMARGIN"
          " GROUP BY WDATE, CLIENTCD, EXCHANGE HAVING COUNT(*) > 1) x"});

    // Deposits of clients, maturing after they are made; a release follows its deposit.
    EXPECT_GT(count("SELECT COUNT(*) FROM SYSADM.FDR WHERE TYPE IS NULL"), 0);
    expectNone({"SELECT COUNT(*) FROM SYSADM.FDR WHERE MATUREDATE <= ENTRYDATE OR ENTRY_TYPE NOT IN ('FDR', 'BG')",
          "SELECT COUNT(*) FROM SYSADM.FDR f WHERE NOT EXISTS"
          " (SELECT 1 FROM SYSADM.PARTYMST m WHERE m.PAR_CODE = SUBSTR(f.HEAD, 2) AND m.PAR_CODE LIKE 'C%')",
          "SELECT COUNT(*) FROM SYSADM.FDR r WHERE r.TYPE = 'RELEASE' AND NOT EXISTS (SELECT 1 FROM SYSADM.FDR d"
          " WHERE d.TYPE IS NULL AND d.HEAD = r.HEAD AND d.SEGMENT = r.SEGMENT AND d.MATUREDATE = r.MATUREDATE"
          " AND d.ENTRYDATE < r.ENTRYDATE AND r.ENTRYDATE < d.MATUREDATE AND d.FDRAMT = r.FDRAMT)"});

    // Lists of clients.
    EXPECT_GT(count("SELECT COUNT(*) FROM SYSADM.CM_SETTLED_CLIENTS"), 0);
    // A settlement's payment is a bank payment of the client on that day, naming its bank.
    EXPECT_EQ(count("SELECT COUNT(*) FROM SYSADM.CM_SETTLED_CLIENTS c WHERE NVL(c.BPV, 0) <> 0 AND NOT EXISTS (SELECT 1"
                    " FROM SYSADM.PARTYTRN t JOIN SYSADM.PARTYMST b ON b.PAR_CODE = t.ETAX_CLIENT WHERE t.PARTY_CD = c.CODE"
                    " AND t.BILLNO LIKE 'BPV%' AND t.VALUE_DATE = c.TRADE_DATE)"),
              0);
    EXPECT_GT(count("SELECT COUNT(*) FROM SYSADM.SETTLEMENT_LIST"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM SYSADM.ACGROUP"),
              count("SELECT COUNT(*) FROM SYSADM.PARTYMST WHERE PAR_CODE LIKE 'C%' AND GROUPCLIENT IS NOT NULL"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM SYSADM.CUST_CODE"),
              2 * count("SELECT COUNT(*) FROM SYSADM.PARTYMST WHERE PAR_CODE LIKE 'C%' AND CPCODE IS NOT NULL"));
    expectNone({"SELECT COUNT(*) FROM SYSADM.CM_SETTLED_CLIENTS c JOIN SYSADM.HOLIDAY h ON h.HDATE = c.TRADE_DATE",
          "SELECT COUNT(*) FROM SYSADM.CM_SETTLED_CLIENTS c JOIN SYSADM.PARTYMST m ON m.PAR_CODE = c.CODE"
          " WHERE m.ACSTATUS = 'Closed' AND c.TRADE_DATE > NVL(m.ACSTATUSDATE, m.INTRODATE)",
          "SELECT COUNT(*) FROM (SELECT CODE, TRADE_DATE FROM SYSADM.CM_SETTLED_CLIENTS"
          " GROUP BY CODE, TRADE_DATE HAVING COUNT(*) > 1) x",
          "SELECT COUNT(*) FROM SYSADM.SETTLEMENT_LIST l WHERE NOT EXISTS"
          " (SELECT 1 FROM SYSADM.PARTYMST m WHERE m.PAR_CODE = l.CODE AND NVL(m.ACSTATUS, 'Enable') <> 'Closed')"});

    // Collateral pledged for derivatives: tagged rows, and no holding ever below zero.
    EXPECT_GT(count("SELECT COUNT(*) FROM SYSADM.DEMATLGR_FO WHERE CREDIT > 0"), 0);
    expectNone({"SELECT COUNT(*) FROM SYSADM.DEMATLGR_FO WHERE SEGMENT IS NULL OR TRADING_CODE IS NULL OR TM_ID IS NULL"
          " OR TRXTYPE NOT IN ('M', 'R', 'B')",
          "SELECT COUNT(*) FROM SYSADM.DEMATLGR_FO WHERE (SEGMENT = 'COMMODITY') <> (EXCHANGE_NEW IS NOT NULL)",
          "SELECT COUNT(*) FROM (SELECT CLIENTTO, SCRIPCD FROM SYSADM.DEMATLGR_FO GROUP BY CLIENTTO, SCRIPCD"
          " HAVING SUM(DEBIT) < SUM(CREDIT)) x",
          "SELECT COUNT(*) FROM SYSADM.DEMATLGR_FO f WHERE NOT EXISTS (SELECT 1 FROM SYSADM.PARTYMST_FIXES x"
          " WHERE x.PARTY_CD = f.CLIENTTO AND x.EXCHANGE = 'NFO')"});

    // The supervision report: securities held under the accounts the parameters name, never
    // below zero; repledges of clients; opening bank vouchers not yet realised.
    EXPECT_EQ(count("SELECT COUNT(*) FROM SYSADM.PARA p JOIN SYSADM.PARTYMST a ON a.PAR_CODE = p.SECCODE_CC"
                    " JOIN SYSADM.PARTYMST b ON b.PAR_CODE = p.SECCODE_CM"),
              1);
    EXPECT_GT(count("SELECT COUNT(*) FROM SYSADM.SECURITYDEPOSIT WHERE CLIENTCD IN ('SECCC', 'SECCM')"), 0);
    EXPECT_GT(count("SELECT COUNT(*) FROM SYSADM.EN_STOCKRPLG"), 0);
    EXPECT_GT(count("SELECT COUNT(*) FROM SYSADM.PARTYTRN_OPN WHERE REALDATE IS NULL"), 0);
    expectNone({"SELECT COUNT(*) FROM (SELECT CLIENTCD, SCRIPCD FROM SYSADM.SECURITYDEPOSIT GROUP BY CLIENTCD, SCRIPCD"
          " HAVING SUM(DQTYCREDIT - DQTYDEBIT) < 0) x",
          "SELECT COUNT(*) FROM SYSADM.EN_STOCKRPLG r WHERE NOT EXISTS (SELECT 1 FROM SYSADM.PARTYMST m WHERE m.PAR_CODE = r.CLIENT)"});

    // The NSDL depository: linked, its id the firm's, the holdings of its own clients, and
    // each receipt booked to the bank as well.
    const auto link = db().rows("SELECT LINKNAME, SEP_DB FROM SYSTEM.DBMAST WHERE EXCHANGE = 'DP'");
    ASSERT_EQ(link.size(), 1u);
    EXPECT_EQ(link[0].text(0), nsdlSchema());
    EXPECT_EQ(link[0].text(1), "Y");
    EXPECT_EQ(db().scalar("SELECT MAINDPID FROM NSDLDATA.PARA").toString(),
              db().scalar("SELECT MAINDPID FROM SYSADM.PARA").toString());
    EXPECT_GT(count("SELECT COUNT(*) FROM NSDLDATA.HOLDINGMST"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM NSDLDATA.HOLDINGMST h WHERE NOT EXISTS (SELECT 1 FROM SYSADM.PARTYMST m"
                    " JOIN NSDLDATA.PARA p ON p.MAINDPID = m.DPCODE WHERE m.DPACCOUNTNO = h.CLIENTID)"),
              0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM NSDLDATA.HOLDINGMST h JOIN SYSADM.SHAREMST s ON s.ISINCODE = h.ISINCODE"),
              count("SELECT COUNT(*) FROM NSDLDATA.HOLDINGMST"));
    EXPECT_GT(count("SELECT COUNT(*) FROM NSDLDATA.PARTYTRN WHERE CLIENTID = 'AXISOWN'"), 0);
    EXPECT_EQ(std::llround(db().scalar("SELECT SUM(CREDIT) FROM NSDLDATA.PARTYTRN WHERE CLIENTID <> 'AXISOWN'").toDouble() * 100),
              std::llround(db().scalar("SELECT SUM(DEBIT) FROM NSDLDATA.PARTYTRN WHERE CLIENTID = 'AXISOWN'").toDouble() * 100));

    // A second owner's demo in the same data source leaves the one depository as it is.
    DemoOptions other = small();
    other.owner = "OTHER";
    other.clients = 10;
    other.ledgerRows = 100;
    createDemoData(db(), other);
    EXPECT_EQ(count("SELECT COUNT(*) FROM SYSTEM.DBMAST WHERE EXCHANGE = 'DP'"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM NSDLDATA.PARA"), 1);
}

// The day the firm is made: its year, and its last trading day before that day.
TEST(DemoCalendar, EndsOnTheLastTradingDayBeforeTheDay)
{
    struct Case {
        QDate today, last, yearFrom;
    };
    const Case cases[] = {
        {QDate(2026, 12, 17), QDate(2026, 12, 16), QDate(2026, 4, 1)},  // a Thursday
        {QDate(2026, 12, 21), QDate(2026, 12, 18), QDate(2026, 4, 1)},  // a Monday: the Friday
        {QDate(2026, 12, 26), QDate(2026, 12, 24), QDate(2026, 4, 1)},  // after a holiday Friday
        {QDate(2027, 4, 1), QDate(2027, 3, 31), QDate(2026, 4, 1)},     // the year's last day
        {QDate(2027, 4, 2), QDate(2027, 4, 1), QDate(2027, 4, 1)},      // the next year's first
        {QDate(2030, 8, 16), QDate(2030, 8, 14), QDate(2030, 4, 1)},    // Independence Day
    };
    for (const Case& c : cases) {
        const DemoCalendar cal(c.today);
        EXPECT_EQ(cal.last(), c.last) << c.today.toString().toStdString();
        EXPECT_EQ(cal.finYearFrom(), c.yearFrom) << c.today.toString().toStdString();
        EXPECT_EQ(cal.finYearTo(), c.yearFrom.addYears(1).addDays(-1));
        EXPECT_EQ(cal.first(), cal.working(c.yearFrom) ? c.yearFrom : cal.after(c.yearFrom, 1));
        for (const QDate& d : cal.days()) EXPECT_TRUE(d.dayOfWeek() <= 5 && cal.working(d));
    }
}

// Every dated input ends on the last trading day; nothing comes after it, and none of the
// tables that the program's own runs fill holds a row.
TEST_P(DemoDataTest, InputsEndOnTheLastTradingDayAndNoOutputIsMade)
{
    const DemoSummary s = createDemoData(db(), small());
    EXPECT_EQ(s.lastDay, tamvex::test::kDemoLastDay);
    const Binds last{{"L", s.lastDay}};
    for (const char* sql : {"SELECT MAX(WDATE) FROM SYSADM.PARTYTRN", "SELECT MAX(DDATE) FROM SYSADM.DEMATLGR",
                            "SELECT MAX(RDATE) FROM SYSADM.RATEFILE", "SELECT MAX(WDATE) FROM SYSADM.FOMARGIN",
                            "SELECT MAX(TDATE) FROM SYSADM.UCC_CODE", "SELECT MAX(PERIODFROM) FROM SYSADM.SETTFILE",
                            "SELECT MAX(BDATE) FROM SYSADM.FOBILL", "SELECT MAX(TDATE) FROM SYSADM.DELV100",
                            "SELECT MAX(WDATE) FROM COMM.FOMARGIN", "SELECT MAX(TDATE) FROM COMM.UCC_CODE"})
        EXPECT_EQ(db().scalar(sql).toDate(), s.lastDay) << sql;
    for (const char* sql : {"SELECT COUNT(*) FROM SYSADM.PARTYMST WHERE INTRODATE > :L OR ACSTATUSDATE > :L",
                            "SELECT COUNT(*) FROM SYSADM.FDR WHERE ENTRYDATE > :L", "SELECT COUNT(*) FROM SYSADM.SECURITYDEPOSIT WHERE TRXDATE > :L",
                            "SELECT COUNT(*) FROM SYSADM.CM_SETTLED_CLIENTS WHERE TRADE_DATE > :L",
                            "SELECT COUNT(*) FROM SYSADM.DEMATLGR_FO WHERE DDATE > :L", "SELECT COUNT(*) FROM NSDLDATA.PARTYTRN WHERE WDATE > :L",
                            "SELECT COUNT(*) FROM COMM.PARTYTRN WHERE WDATE > :L", "SELECT COUNT(*) FROM COMM.COBILL WHERE BDATE > :L"})
        EXPECT_EQ(count(sql, last), 0) << sql;
    for (const char* owner : {"SYSADM", "COMM"})
        for (const char* table : {"EN_DAILY_REP", "EN_DAILY_REPORT", "EN_DAILY_REPORT1", "EN_DAILY_REPORT_FINAL", "TRIAL_LIST",
                                  "ENH_SUPERVISION", "DRCRCODE", "DRCRCODE_REAL", "DRCRCODE_MARGIN", "DRCRCODE_REAL_MARGIN", "VEVEVED_FIN"})
            if (Catalog(db()).tableExists(owner, table)) {
                EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM %1.%2").arg(owner, table)), 0) << owner << "." << table;
            }
}

// The bills are those the ledger books: a delivery bill per capital-market bill, a
// derivatives bill per client, day and exchange, and the commodity bills in the commodity
// back office; each for the amount its postings carry.
TEST_P(DemoDataTest, TheBillsAreTheLedgersBills)
{
    const DemoSummary s = createDemoData(db(), small());
    EXPECT_EQ(s.bills, count("SELECT COUNT(*) FROM SYSADM.DELV100") + count("SELECT COUNT(*) FROM SYSADM.FOBILL") +
                           count("SELECT COUNT(*) FROM COMM.COBILL"));
    const char* const ledgerClient = " FROM SYSADM.PARTYTRN L WHERE L.ETAX_CLIENT IS NULL AND ";
    // Each delivery bill is its posting's client row: same client, settlement and amount.
    EXPECT_GT(count("SELECT COUNT(*) FROM SYSADM.DELV100"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM SYSADM.DELV100"), count(QStringLiteral("SELECT COUNT(*)%1L.BILLNO LIKE 'DLV%'").arg(ledgerClient)));
    expectNone({"SELECT COUNT(*) FROM SYSADM.DELV100 D WHERE NOT EXISTS (SELECT 1 FROM SYSADM.PARTYTRN L WHERE L.BILLNO = D.BILLNO"
                " AND L.PARTY_CD = D.CLIENTCD AND L.SETTNO = D.SETTNO AND L.WDATE = D.TDATE AND L.VALUE_DATE = D.DELVDATE"
                " AND ROUND(L.DEBIT - L.CREDIT, 2) = D.BALANCE)",
                "SELECT COUNT(*) FROM SYSADM.DELV100 D WHERE NOT EXISTS (SELECT 1 FROM SYSADM.SETTFILE S WHERE S.SETTNO = D.SETTNO)",
                "SELECT COUNT(*) FROM SYSADM.DELV100 WHERE CLIENT_STATECD = '27' AND (IGST <> 0 OR CGST <> SGST)",
                "SELECT COUNT(*) FROM SYSADM.DELV100 WHERE CLIENT_STATECD NOT IN ('27', '07', '04') AND (IGST = 0 OR CGST <> 0)"});
    // Derivatives and commodity bills: one per client, day and exchange, summing the day's postings.
    struct Book {
        const char* bills;
        const char* exchange;
        const char* ledger;
        const char* prefixes;
    };
    const Book books[] = {{"SYSADM.FOBILL", "NVL(B.EXCHANGE, 'NFO')", "SYSADM.PARTYTRN", "(L.BILLNO LIKE 'FDL%' OR L.BILLNO LIKE 'OPT%')"},
                          {"COMM.COBILL", "B.EXCHANGE", "COMM.PARTYTRN", "L.BILLNO LIKE 'DLYM%'"}};
    for (const Book& b : books) {
        SCOPED_TRACE(b.bills);
        const QString sums = QStringLiteral("SELECT L.PARTY_CD AS CODE, L.WDATE AS DAY, L.EXCHANGE AS EXCH, ROUND(SUM(L.DEBIT - L.CREDIT), 2) AS NET"
                                            " FROM %1 L WHERE L.ETAX_CLIENT IS NULL AND %2 GROUP BY L.PARTY_CD, L.WDATE, L.EXCHANGE")
                                 .arg(QLatin1String(b.ledger), QLatin1String(b.prefixes));
        EXPECT_GT(count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(b.bills)), 0);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(b.bills)), count(QStringLiteral("SELECT COUNT(*) FROM (%1) X").arg(sums)));
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM %1 B JOIN (%2) X ON X.CODE = B.CLIENTID AND X.DAY = B.BDATE AND X.EXCH = %3"
                                       " AND X.NET = B.NETAMT")
                            .arg(QLatin1String(b.bills), sums, QLatin1String(b.exchange))),
                  count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(b.bills)));
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM SYSADM.FOBILL WHERE EXCH = 'NFO' AND EXCHANGE IS NOT NULL"), 0);
}

// The commodity back office: the firm's parameters, its commodity clients with their
// registrations and accounts, and the commodity postings and margins of the capital-market
// back office; made once per data source.
TEST_P(DemoDataTest, TheCommodityBackOfficeHoldsTheCommodityClients)
{
    const DemoSummary s = createDemoData(db(), small());
    EXPECT_TRUE(s.commodityBackOffice);
    EXPECT_EQ(db().scalar("SELECT COMPANY FROM COMM.PARA").toString(), db().scalar("SELECT COMPANY FROM SYSADM.PARA").toString());
    const char* const commodityClients =
        "SELECT DISTINCT PARTY_CD FROM SYSADM.PARTYMST_FIXES WHERE EXCHANGE IN ('MCX', 'NCDEX')";
    EXPECT_GT(count(QStringLiteral("SELECT COUNT(*) FROM (%1) X").arg(commodityClients)), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM COMM.PARTYMST WHERE PAR_CODE IN (%1)").arg(commodityClients)),
              count(QStringLiteral("SELECT COUNT(*) FROM (%1) X").arg(commodityClients)));
    EXPECT_EQ(count("SELECT COUNT(*) FROM COMM.PARTYTRN"), count("SELECT COUNT(*) FROM SYSADM.PARTYTRN WHERE EXCHANGE IN ('MCX', 'NCDEX')"));
    // Its margins are its own: the capital-market back office's margins are those of F&O.
    EXPECT_EQ(count("SELECT COUNT(*) FROM COMM.FOMARGIN"), count("SELECT COUNT(*) FROM COMM.FOMARGIN WHERE EXCHANGE IN ('MCX', 'NCDEX')"));
    EXPECT_GT(count("SELECT COUNT(*) FROM COMM.FOMARGIN"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM SYSADM.FOMARGIN WHERE EXCHANGE <> 'NFO'"), 0);
    expectNone({"SELECT COUNT(*) FROM COMM.PARTYTRN L WHERE NOT EXISTS (SELECT 1 FROM COMM.PARTYMST P WHERE P.PAR_CODE = L.PARTY_CD)",
                "SELECT COUNT(*) FROM COMM.PARTYMST_FIXES WHERE EXCHANGE NOT IN ('MCX', 'NCDEX')",
                "SELECT COUNT(*) FROM COMM.UCC_CODE U WHERE NOT EXISTS (SELECT 1 FROM COMM.PARTYMST_FIXES F WHERE F.PARTY_CD = U.CODE)",
                "SELECT COUNT(*) FROM COMM.SETTFILE WHERE SETTNO NOT LIKE 'MN%'"});
    for (const char* table : {"PARAMETERS", "STNMAST", "HOLIDAY", "FOMARGIN_MC", "SUBCLIENT", "SELFCC", "ALLOCATION_SEQ", "CASH_ALLOCATE"})
        EXPECT_GT(count(QStringLiteral("SELECT COUNT(*) FROM COMM.%1").arg(table)), 0) << table;

    // A second owner's demo leaves it as it is.
    const qint64 rows = count("SELECT COUNT(*) FROM COMM.PARTYTRN");
    DemoOptions other = small();
    other.owner = "OTHER";
    other.clients = 10;
    other.ledgerRows = 400;
    EXPECT_FALSE(createDemoData(db(), other).commodityBackOffice);
    EXPECT_EQ(count("SELECT COUNT(*) FROM COMM.PARTYTRN"), rows);
    EXPECT_EQ(count("SELECT COUNT(*) FROM COMM.PARA"), 1);
}

TEST_P(DemoDataTest, NewPostingsNeverReuseItsControlNumbers)
{
    // Fresh data source, and one whose sequence already exists.
    for (const bool schemaFirst : {false, true}) {
        TempDataSource source(engine());
        auto db = source.connect();
        if (schemaFirst) {
            createBackOfficeSchema(*db);
            sequences::nextval(*db, "SYSADM", "SYSDBSEQUENCE");
        }
        DemoOptions o = small();
        o.clients = 20;
        o.ledgerRows = 600;
        createDemoData(*db, o);
        const qint64 used = std::max(db->scalar("SELECT MAX(CONTROLNO) FROM SYSADM.PARTYTRN").toLongLong(),
                                     db->scalar("SELECT MAX(CONTROLNO) FROM SYSADM.DEMATLGR").toLongLong());
        EXPECT_EQ(db->scalar("SELECT COUNT(DISTINCT CONTROLNO) FROM SYSADM.PARTYTRN WHERE GSTBILLNO IS NULL").toLongLong(), 300) << schemaFirst;
        postings::Stamp stamp{"ADMIN", QDate(2026, 5, 4), QTime(10, 0), "WS"};
        postings::MoneyPosting p;
        p.client = "C000001";
        p.contra = "BROKERAGE";
        p.amount = 10;
        p.wdate = QDate(2026, 5, 4);
        EXPECT_GT(postings::postMoney(*db, "SYSADM", p, stamp), used) << schemaFirst;
    }
}

TEST_P(DemoDataTest, TheNextBillNumberOfEachTypeFollowsTheLedgersBills)
{
    createDemoData(db(), small());
    // The demo's numbered bills: DLV<n>-<ddMM>, BRV<n>, BPV<n>, JV<n>.
    for (const char* type : {"DLV", "BRV", "BPV", "JV"}) {
        qint64 used = 0;
        for (const Row& r : db().rows("SELECT DISTINCT BILLNO FROM SYSADM.PARTYTRN WHERE BILLNO LIKE :P",
                                      {{"P", QString::fromLatin1(type) + "%"}})) {
            const QString digits = r.text(0).mid(int(qstrlen(type))).section(QLatin1Char('-'), 0, 0);
            bool ok = false;
            const qint64 n = digits.toLongLong(&ok);
            if (ok) used = std::max(used, n);
        }
        EXPECT_GT(used, 0) << type;
        EXPECT_EQ(count("SELECT COUNT(*) FROM SYSADM.BILLNOFILE WHERE BILLTYPE = :T", {{"T", type}}), 1) << type;
        EXPECT_GE(count("SELECT LASTNO FROM SYSADM.BILLNOFILE WHERE BILLTYPE = :T", {{"T", type}}), used) << type;
    }
}

TEST_P(DemoDataTest, SameSeedSameData)
{
    auto fingerprint = [](Db& d) {
        QStringList v;
        for (const char* sql : {"SELECT COUNT(*), SUM(DEBIT), SUM(CREDIT), MAX(BILLNO), MIN(PARTY_CD), SUM(CONTROLNO)"
                                " FROM SYSADM.PARTYTRN",
                                "SELECT COUNT(*), MAX(PAR_NAME), MIN(ACSTATUSDATE), MAX(ITAXNO) FROM SYSADM.PARTYMST",
                                "SELECT COUNT(*), SUM(DEBIT), MAX(SCROLLNO) FROM SYSADM.DEMATLGR",
                                "SELECT COUNT(*), SUM(CLOS) FROM SYSADM.RATEFILE",
                                "SELECT (SELECT SUM(FDRAMT) FROM SYSADM.FDR), (SELECT SUM(DEBIT) FROM SYSADM.DEMATLGR_FO),"
                                " (SELECT SUM(INITMARGIN) FROM SYSADM.FOMARGIN_MC), (SELECT SUM(HOLDING) FROM NSDLDATA.HOLDINGMST),"
                                " (SELECT COUNT(*) FROM SYSADM.CM_SETTLED_CLIENTS)"}) {
            const Row r = d.rows(sql).front();
            for (int i = 0; i < r.size(); ++i) v << r.text(i);
        }
        return v.join("|");
    };
    DemoOptions o = small();
    o.ledgerRows = 1000;
    createDemoData(db(), o);
    TempDataSource other(engine());
    auto db2 = other.connect();
    createDemoData(*db2, o);
    EXPECT_EQ(fingerprint(db()), fingerprint(*db2));

    TempDataSource third(engine());
    auto db3 = third.connect();
    o.seed += 1;
    createDemoData(*db3, o);
    EXPECT_NE(fingerprint(db()), fingerprint(*db3));
}

TEST_P(DemoDataTest, RefusesADataSourceThatHoldsClients)
{
    DemoOptions o = small();
    o.ledgerRows = 200;
    createDemoData(db(), o);
    EXPECT_THROW(createDemoData(db(), o), DbError);
    EXPECT_EQ(count("SELECT COUNT(*) FROM SYSADM.PARTYTRN WHERE GSTBILLNO IS NULL AND PARTY_CD NOT LIKE 'M-%'"), 200);
    EXPECT_EQ(count("SELECT COUNT(*) FROM SYSADM.PARA"), 1);
}

TAMVEX_ON_ENGINES(DemoDataTest);

}  // namespace
