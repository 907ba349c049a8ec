#include <QTemporaryDir>

#include "TrialFixture.h"
#include "core/session/Settings.h"
#include "platform/ui/ScriptedUi.h"

namespace tamvex::test::trial::frame {

TEST(TrialQueryChoice, ModeAndCheckBoxesPickTheQuery)
{
    struct Case {
        const char* mode;
        bool check8, check3, check7;
        TrialQuery expect;
    };
    const Case cases[] = {
        {"COM", true, true, true, TrialQuery::Group3_Com},
        {"COM", false, false, false, TrialQuery::Group3_Com},
        {"CAP", false, false, false, TrialQuery::Group3TrialQuery},
        {"CAP", true, false, false, TrialQuery::Group3TrialQuery_03},
        {"CAP", true, true, true, TrialQuery::Group3TrialQuery_03},
        {"CAP", false, true, false, TrialQuery::Group3TrialQuery_02},
        {"CAP", false, false, true, TrialQuery::Group3TrialQuery_02},
        {"CAP", false, true, true, TrialQuery::Group3TrialQuery_02},
    };
    QTemporaryDir dir;
    Settings settings(dir.filePath("tamvex.ini"));
    ScriptedUi ui;
    Session session(ui, settings);
    for (const Case& c : cases) {
        session.gDbMode = c.mode;
        TrialOptions o;
        o.stockRplgExchWise = c.check8;
        o.newFormat20200601 = c.check3;
        o.balance.newFormat20220110 = c.check7;
        EXPECT_EQ(chooseTrialQuery(session, o), c.expect) << c.mode << c.check8 << c.check3 << c.check7;
    }
}

class TrialFrame : public TrialTest {
protected:
    // A row for every family: a grouped account, client balances, a PRO code with its
    // ledger and margin, MG02 rows, an ungrouped bank account, valued securities and
    // collateral items.
    void everyFamily()
    {
        account("CLT", {{"GROUPLEVEL3", "CLIENT"}, {"GROUPCODE", "Bank Accounts"}, {"GROUPLEVEL1", "Bank Accounts"}});
        trn("CLT", QDate(2024, 6, 1), 100);
        account("BKX", {{"GROUPCODE", "Bank Accounts"}, {"GROUPLEVEL1", "Bank Accounts"}});
        trn("BKX", QDate(2024, 6, 1), -40);
        account("C1");
        account("P1");
        trn("P1", QDate(2024, 6, 1), -30);
        balanceRow("DRCRCODE", "C1", -100);
        balanceRow("DRCRCODE", "C2", 200);
        margin("SYSADM.FOMARGIN", "P1", {{"FILETYPE", "MG13"}, {"EXCHANGE", "NFO"}, {"INITMARGIN", 12}, {"TOTALMGN", 12}});
        margin("SYSADM.FOMARGIN", "C1", {{"FILETYPE", "MG13"}, {"EXCHANGE", "NFO"}, {"INITMARGIN", 5}, {"TOTALMGN", 5}});
        insert("SYSADM.MARGIN_MG02", {{"MARGIN_DATE", kAsOn}, {"RECORD_TYPE", "30"}, {"MARGIN_TOTAL", 8}});
        for (const char* t : {"SEC_CC", "SEC_CM"})
            insert(QString("SYSADM.") + t, {{"WDATE", kAsOn}, {"CODE", "C1"}, {"SCRIPCD", "S1"}, {"STOCKVAL", 3}});
        for (int item : {1, 5, 3, 6, 7, 8, 9}) supervision(item, item);
    }
};

// "ord|gr|name" of each line, in order.
QStringList families(const std::vector<TrialLine>& lines)
{
    QStringList out;
    for (const TrialLine& l : lines) out << QString("%1|%2|%3").arg(l.ord).arg(l.gr, l.name);
    return out;
}

TEST_P(TrialFrame, FamiliesStandInOrderUnderTheirConditions)
{
    Transaction tx(db());
    everyFamily();
    tx.commit();

    const QStringList head = {"1|CLIENT|NAME OF CLT", "2|Net Debtors/Creditors Summary|Creditors",
                              "2|Net Debtors/Creditors Summary|Debtors", "4|Client Margin|Debtors Code",
                              "4|Client Margin|Creditors Code", "5|PRO Net Debtors/Creditors Summary|Debtors",
                              "6|Pro Margin|Creditors"};
    const QStringList mg02 = {"7|Client Margin(MG02)|Debtors Code", "8|Client Margin(MG02)|Creditors Code",
                              "9|Pro Margin(MG02)|Creditors"};
    const QStringList bank = {"10|Bank Group|Debtors"};
    const QStringList tail = {"12|COL-CC|#", "13|COL-CM|#", "14|MF-CC|#", "15|MF-CM|#", "16|SEC-CM|#", "17|BG|#", "18|SEC-CC|#"};
    struct Case {
        const char* what;
        TrialQuery query;
        bool before, cc, cm;
        QStringList expect;
    };
    const std::vector<Case> cases = {
        {"old format before June 2020 has the MG02 lines", TrialQuery::Group3TrialQuery, true, false, false, head + mg02 + bank + tail},
        {"old format from June 2020 has none", TrialQuery::Group3TrialQuery, false, false, false, head + bank + tail},
        {"the newer queries never have them", TrialQuery::Group3TrialQuery_02, true, false, false, head + bank + tail},
        {"SEC-CC valued when SECCODE_CC is set", TrialQuery::Group3TrialQuery_01, false, true, false,
         head + bank + QStringList{"11|SEC-CC|#"} + tail},
        {"SEC-CM valued when SECCODE_CM is set", TrialQuery::Group3TrialQuery_03, false, false, true,
         head + bank + QStringList{"16|SEC-CM|#"} + tail},
        {"both: two rows of each label", TrialQuery::Group3TrialQuery, true, true, true,
         head + mg02 + bank + QStringList{"11|SEC-CC|#", "16|SEC-CM|#"} + tail},
    };
    for (const Case& c : cases) {
        TrialOptions o = trialDefaults();
        o.balance.proClient = "P1";
        o.beforeJune2020 = c.before;
        o.secCodeCc = c.cc ? "C1" : "";
        o.secCodeCm = c.cm ? "C1" : "";
        EXPECT_EQ(families(compose(c.query, o)), c.expect) << c.what;
    }
}

TEST_P(TrialFrame, CollateralLines)
{
    Transaction tx(db());
    for (int item = 1; item <= 15; ++item) supervision(item, item * 10);
    supervision(8, -5);                          // a negative amount lowers its line
    supervision(1, 1000, QDate(2024, 6, 29));    // another date is never summed
    insert("SYSADM.SEC_CC", {{"WDATE", kAsOn}, {"CODE", "C1"}, {"SCRIPCD", "S1"}, {"STOCKVAL", 11.5}});
    insert("SYSADM.SEC_CC", {{"WDATE", kAsOn}, {"CODE", "C2"}, {"SCRIPCD", "S2"}, {"STOCKVAL", 1}});
    insert("SYSADM.SEC_CM", {{"WDATE", QDate(2024, 6, 29)}, {"CODE", "C1"}, {"SCRIPCD", "S1"}, {"STOCKVAL", 7}});
    tx.commit();

    TrialOptions o = trialDefaults();
    o.secCodeCc = "C1";
    o.secCodeCm = "C1";
    const auto collateral = [](const std::vector<TrialLine>& lines) {
        QStringList out;
        for (const TrialLine& l : lines)
            if (l.ord >= 11) out << show(l);
        return out;
    };
    // Items 1 to 14 in their lines; the securities of the date; SEC_CM has none for it.
    EXPECT_EQ(collateral(compose(TrialQuery::Group3TrialQuery, o)),
              QStringList({"11|SEC-CC|#|#|12.50", "16|SEC-CM|#|#|-", "12|COL-CC|#|#|240.00", "13|COL-CM|#|#|50.00",
                           "14|MF-CC|#|#|460.00", "15|MF-CM|#|#|60.00", "16|SEC-CM|#|#|70.00", "17|BG|#|#|75.00",
                           "18|SEC-CC|#|#|90.00"}));
    // Commodity mode: "COL-CC" items 1 and 2, "MF-CC" 3 and 4.
    s().gDbMode = "COM";
    EXPECT_EQ(collateral(compose(TrialQuery::Group3_Com, o)),
              QStringList({"11|SEC-CC|#|#|12.50", "16|SEC-CM|#|#|-", "12|COL-CC|#|#|30.00", "13|COL-CM|#|#|50.00",
                           "14|MF-CC|#|#|70.00", "15|MF-CM|#|#|60.00", "16|SEC-CM|#|#|70.00", "17|BG|#|#|75.00",
                           "18|SEC-CC|#|#|90.00"}));
    // Without items every line still stands, empty; a line of items summing to 0 shows 0.
    db().exec("DELETE FROM SYSADM.SUPERVISION");
    supervision(6, 25);
    supervision(6, -25);
    EXPECT_EQ(collateral(compose(TrialQuery::Group3TrialQuery_02, TrialOptions(trialDefaults()))),
              QStringList({"12|COL-CC|#|#|-", "13|COL-CM|#|#|-", "14|MF-CC|#|#|-", "15|MF-CM|#|#|0.00", "16|SEC-CM|#|#|-",
                           "17|BG|#|#|-", "18|SEC-CC|#|#|-"}));
}

// Rows of the as-on date that a run replaces: a stale row per table shows whether the step ran.
const char* const kStepTables[] = {"SEC_CC", "SEC_CM", "DRCRCODE", "DRCRCODE_REAL", "DRCRCODE_MARGIN",
                                   "DRCRCODE_REAL_MARGIN", "E_CODE", "FDRBG", "EN_MTFCOLL"};

class TrialSteps : public TrialFrame {
protected:
    void stale()
    {
        for (const char* t : kStepTables) insert(QString("SYSADM.") + t, {{"WDATE", kAsOn}, {"CODE", "STALE"}});
        insert("SYSADM.FDRBG", {{"WDATE", QDate(2024, 6, 29)}, {"CODE", "OTHERDAY"}});
    }
    // The tables whose stale row is gone, and the EXCH of the deposit row.
    QString refreshed()
    {
        QStringList out;
        for (const char* t : kStepTables)
            if (db().scalar(QString("SELECT COUNT(*) FROM SYSADM.%1 WHERE CODE = 'STALE'").arg(t)).toLongLong() == 0) out << t;
        const QVariant exch = db().scalar("SELECT EXCH FROM SYSADM.FDRBG WHERE CODE = 'C01' AND TYPE = 'FDR'");
        return out.join(' ') + " | " + (exch.isNull() ? QString("-") : exch.toString());
    }
};

TEST_P(TrialSteps, EachQueryRefreshesItsTables)
{
    Transaction tx(db());
    account("C01", {{"FOLINKCODE", "FC01"}});
    insert("SYSADM.FDR", {{"HEAD", "FC01"}, {"SEGMENT", "NSE"}, {"FDRAMT", 1000}, {"ENTRYDATE", QDate(2024, 1, 2)}});
    tx.commit();

    const QString capital = "SEC_CC SEC_CM DRCRCODE DRCRCODE_REAL DRCRCODE_MARGIN DRCRCODE_REAL_MARGIN";
    struct Case {
        const char* what;
        TrialQuery query;
        const char* company;
        QString expect;
    };
    const std::vector<Case> cases = {
        {"old format: securities and client balances", TrialQuery::Group3TrialQuery, "MERIDIAN", capital + " | -"},
        {"_01: early pay-in and deposits, no MTF", TrialQuery::Group3TrialQuery_01, "MERIDIAN", capital + " E_CODE FDRBG | NFO"},
        {"_02: MTF as well", TrialQuery::Group3TrialQuery_02, "MERIDIAN", capital + " E_CODE FDRBG EN_MTFCOLL | NFO"},
        {"_03 as _02", TrialQuery::Group3TrialQuery_03, "MERIDIAN", capital + " E_CODE FDRBG EN_MTFCOLL | NFO"},
        {"Zarvo: its own deposits builder and no MTF", TrialQuery::Group3TrialQuery_02, "ZARVO CAPITAL",
         capital + " E_CODE FDRBG | NSE"},
        {"commodity: its deposits and balance tables only", TrialQuery::Group3_Com, "MERIDIAN",
         "DRCRCODE DRCRCODE_REAL DRCRCODE_MARGIN DRCRCODE_REAL_MARGIN FDRBG | -"},
    };
    for (const Case& c : cases) {
        Transaction clear(db());
        for (const char* t : kStepTables) db().exec(QString("DELETE FROM SYSADM.%1").arg(t));
        stale();
        clear.commit();
        TrialOptions o = trialDefaults();
        o.balance.marginDate = QDate(2024, 6, 28);
        s().gCompanyName = c.company;
        s().gDbMode = c.query == TrialQuery::Group3_Com ? "COM" : "CAP";
        s().gAsOnDate = "01-01-2000";
        build(c.query, o);
        EXPECT_EQ(refreshed(), c.expect) << c.what;
        EXPECT_EQ(s().gAsOnDate, c.query == TrialQuery::Group3_Com ? "01-01-2000" : "28-06-2024") << c.what;
        EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.FDRBG WHERE CODE = 'OTHERDAY'").toLongLong(), 1) << c.what;
    }
}

TEST_P(TrialSteps, InvalidAsOnDateChangesNothing)
{
    Transaction tx(db());
    stale();
    tx.commit();
    TrialOptions o = trialDefaults();
    o.balance.asOnDate = QDate();
    s().gAsOnDate = "01-01-2000";
    EXPECT_THROW(CalcTrialBalance(s(), o), DbError);
    EXPECT_EQ(refreshed(), " | -");
    EXPECT_EQ(s().gAsOnDate, "01-01-2000");
}

TEST_P(TrialSteps, AFailedValuationKeepsTheDatesSecurities)
{
    Transaction tx(db());
    stale();
    account("C01");
    insert("SYSADM.SHAREMST", {{"SH_CODE", "S1"}});
    insert("SYSADM.RATEFILE", {{"RATE_CODE", "S1"}, {"RDATE", kAsOn}, {"CLOS", 100}, {"RATE_VAR", 100}});
    insert("SYSADM.SECURITYDEPOSIT", {{"CLIENTCD", "C01"}, {"SCRIPCD", "S1"}, {"TRXDATE", kAsOn}, {"DQTYCREDIT", 10}, {"DQTYDEBIT", 0}});
    tx.commit();
    // SEC_CM refuses the value: SEC_CC, written first in the same transaction, keeps its row too.
    constrain("SEC_CM", "WDATE DATE, CODE VARCHAR(10), SCRIPCD VARCHAR(50), STOCK NUMERIC(14,2), RATE NUMERIC(14,2),"
                        " VAR NUMERIC(14,2), STOCKVAL NUMERIC(14,2)",
              "STOCKVAL IS NULL OR STOCKVAL < 500");
    TrialOptions o = trialDefaults();
    o.secCodeCc = "C01";
    o.secCodeCm = "C01";
    EXPECT_THROW(build(TrialQuery::Group3TrialQuery, o), DbError);
    EXPECT_EQ(refreshed(), " | -");

    // A key too long for the CODE column is refused on both engines before anything changes.
    db().exec("UPDATE SYSADM.SECURITYDEPOSIT SET CLIENTCD = 'C0123456789'");
    db().exec("UPDATE SYSADM.PARTYMST SET PAR_CODE = 'C0123456789'");
    o.secCodeCm.clear();
    o.secCodeCc = "C0123456789";
    try {
        build(TrialQuery::Group3TrialQuery, o);
        ADD_FAILURE() << "an over-long key was stored";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.text().contains("C0123456789")) << e.text().toStdString();
    }
    EXPECT_EQ(refreshed(), " | -");
}

TEST_P(TrialSteps, RerunningADateGivesTheSameLinesAndRows)
{
    Transaction tx(db());
    everyFamily();
    db().exec("DELETE FROM SYSADM.DRCRCODE");
    account("C01");
    trn("C01", QDate(2024, 6, 3), -70);
    insert("SYSADM.SHAREMST", {{"SH_CODE", "S1"}});
    insert("SYSADM.SECURITYDEPOSIT", {{"CLIENTCD", "C01"}, {"SCRIPCD", "S1"}, {"TRXDATE", kAsOn}, {"DQTYCREDIT", 10}, {"DQTYDEBIT", 0}});
    tx.commit();
    TrialOptions o = trialDefaults();
    o.secCodeCc = "C01";
    o.balance.proClient = "P1";
    const auto first = show(CalcTrialBalance(s(), o));
    const auto rows = dump("SEC_CC") + dump("DRCRCODE") + dump("FDRBG");
    EXPECT_EQ(show(CalcTrialBalance(s(), o)), first);
    EXPECT_EQ(dump("SEC_CC") + dump("DRCRCODE") + dump("FDRBG"), rows);
    EXPECT_TRUE(first.contains("2|Net Debtors/Creditors Summary|#|Debtors|-70.00")) << first.join('\n').toStdString();
    EXPECT_TRUE(first.contains("11|SEC-CC|#|#|0.00")) << first.join('\n').toStdString();
}

TEST_P(TrialFrame, EveryQueryRunsWithEverySourceLinked)
{
    for (TrialQuery q : {TrialQuery::Group3TrialQuery, TrialQuery::Group3TrialQuery_01, TrialQuery::Group3TrialQuery_02,
                         TrialQuery::Group3TrialQuery_03, TrialQuery::Group3_Com}) {
        TrialOptions o = trialDefaults();
        links();
        s().gDpLink = nsdlSchema();
        s().gDpcLink = nsdlSchema();
        s().gInclDp = "Y";
        s().gEnRplgFile = q == TrialQuery::Group3TrialQuery_03 ? "Y" : "N";
        s().gDbMode = q == TrialQuery::Group3_Com ? "COM" : "CAP";
        o.beforeJune2020 = true;
        o.secCodeCc = "C01";
        o.secCodeCm = "C02";
        o.balance.proClient = "P1,P2";
        EXPECT_NO_THROW(build(q, o)) << int(q);
    }
}

TAMVEX_ON_ENGINES(TrialFrame);
TAMVEX_ON_ENGINES(TrialSteps);

}  // namespace tamvex::test::trial::frame
