// The securities balance per client and scrip: its feeds, rates and eligible clients, on
// both engines.
#include <QThread>
#include <functional>
#include <thread>

#include "FundsFixture.h"
#include "weekly/funds_securities/balance/SecuritiesBalance.h"

using namespace tamvex;
using namespace tamvex::test::funds;

namespace {

class SecuritiesBalance : public FundsTest {
protected:
    void SetUp() override
    {
        FundsTest::SetUp();
        for (const char* c : {"C1", "C2"}) client(c);
        scrip("S1", "INE001");
        rate("S1", 100.0, 50.0);
        scrip("S2", "INE002");
        clgRate("S2", 40.0, 20.0);
        scrip("S3", "INE003");
    }
    void demat(const QString& type, const QString& code, const QString& scripCode, double debit, double credit,
               const Values& more = {}, const QDate& day = kAsOn.addDays(-3))
    {
        Values v = {{"TRXTYPE", type}, {"CLIENTCD", code}, {"SCRIPCD", scripCode}, {"DEBIT", debit}, {"CREDIT", credit}, {"DDATE", day}};
        for (const auto& [k, x] : more) v[k] = x;
        insert("SYSADM.DEMATLGR", v);
    }
    void deposit(const QString& code, const QString& scripCode, double credit, double debit = 0, const Values& more = {})
    {
        Values v = {{"CLIENTCD", code}, {"SCRIPCD", scripCode}, {"DQTYCREDIT", credit}, {"DQTYDEBIT", debit},
                    {"TRXDATE", kAsOn.addDays(-5)}};
        for (const auto& [k, x] : more) v[k] = x;
        insert("SYSADM.SECURITYDEPOSIT", v);
    }
    // The rows of the date: "CODE ISIN PLEDGEABLE STOCK RATE STOCKVAL VALUE2", sorted.
    QStringList stored(const QDate& day = kAsOn)
    {
        QStringList out;
        const auto n = [](const Row& r, int i) { return r.isNull(i) ? QString("-") : QString::number(r.num(i), 'f', 2); };
        for (const Row& r : db().rows("SELECT CODE, ISINCODE, PLEDGEABLE, STOCK, RATE, STOCKVAL, VALUE2 FROM SYSADM.SECURITY_FUND"
                                      " WHERE WDATE = :D",
                                      {{"D", day}}))
            out << QString("%1 %2 %3 %4 %5 %6 %7").arg(r.text(0), r.text(1), r.text(2), n(r, 3), n(r, 4), n(r, 5), n(r, 6));
        out.sort();
        return out;
    }
};

struct FeedCase {
    const char* name;
    std::function<void(fundsec::BalanceRequest&)> setUp;
    QStringList expected;
};

}  // namespace

// Each feed and rule on its own ledger rows.
TEST_P(SecuritiesBalance, FeedsRatesAndEligibility)
{
    using R = fundsec::BalanceRequest;
    const std::vector<FeedCase> cases = {
        {"D1 holding: credit less debit, h once", [this](R&) { demat("C", "C1", "S1", 2, 12); },
         {"C1 INE001 N 10.00 100.00 1000.00 500.00"}},
        {"D1 negative holding kept", [this](R&) { demat("C", "C1", "S1", 5, 0); }, {"C1 INE001 N -5.00 100.00 -500.00 -250.00"}},
        {"D1 negative holding with Ignore -ve Holding",
         [this](R& r) {
             demat("C", "C1", "S1", 5, 0);
             r.ignoreNegative = true;
         },
         {}},
        {"D1 zero balance and a later row",
         [this](R&) {
             demat("C", "C1", "S1", 5, 5);
             demat("C", "C2", "S1", 0, 7, {}, kAsOn.addDays(1));
         },
         {}},
        {"D1 by MAINCODE, scroll rows alike", [this](R&) { demat("C", "M1", "S1", 0, 3, {{"MAINCODE", "C1"}, {"SCROLLNO", "X1"}}); },
         {"C1 INE001 N 3.00 100.00 300.00 150.00"}},
        {"D1 other types and a scrip missing from the master",
         [this](R&) {
             demat("B", "C1", "S1", 0, 3);
             demat("C", "C1", "S9", 0, 3);
         },
         {}},
        {"D2 deposit and D1 holding in one scrip",
         [this](R&) {
             deposit("C1", "S1", 6, 2);
             demat("C", "C1", "S1", 0, 1);
         },
         {"C1 INE001 N 1.00 100.00 100.00 50.00", "C1 INE001 Y 4.00 100.00 400.00 200.00"}},
        {"D2 of a company Like HESK*: only RIDED deposits",
         [this](R&) {
             s().gCompanyName = "HESKO CAPITAL";
             deposit("C1", "S1", 6, 0, {{"REFNO", "RIDED"}});
             deposit("C2", "S1", 6);
         },
         {"C1 INE001 Y 6.00 100.00 600.00 300.00"}},
        {"T1 and T2 (TVN): receiving client, h twice",
         [this](R& r) {
             r.tvn = true;
             demat("B", "POOL", "S1", 10, 0, {{"CLIENTTO", "C1"}});
             demat("C", "C1", "S1", 0, 50);
             s().gCompanyName = "HESKO CAPITAL";
             deposit("C2", "S1", 2);
         },
         {"C1 INE001 N 10.00 100.00 1000.00 250.00", "C2 INE001 Y 2.00 100.00 200.00 50.00"}},
        {"K1 and K2 (Kavro): the margin account's rows under its client, in full",
         [this](R& r) {
             r.kavro = true;
             client("M1", {{"PAR_NAME", "MARGIN OF C1"}});
             db().exec("UPDATE SYSADM.PARTYMST SET MARGINACCOUNT = 'M1' WHERE PAR_CODE = 'C1'");
             deposit("M1", "S1", 3);
             demat("C", "M1", "S2", 0, 5);
         },
         {"C1 INE001 Y 3.00 100.00 300.00 300.00", "C1 INE002 N 5.00 40.00 200.00 200.00"}},
        {"L1: pledged L rows of the receiving client",
         [this](R& r) {
             r.onlyLPledge = true;
             demat("L", "PLG", "S1", 7, 0, {{"CLIENTTO", "C1"}});
         },
         {"C1 INE001 Y 7.00 100.00 700.00 350.00"}},
        {"P1 to P4 (POOL): absolute movements of settlements open on the date",
         [this](R& r) {
             r.pool = true;
             insert("SYSADM.SETTFILE", {{"SETTNO", "NG1"}, {"PAYOUTDATE", kAsOn.addDays(1)}});
             insert("SYSADM.SETTFILE", {{"SETTNO", "NG0"}, {"PAYOUTDATE", kAsOn}});
             demat("B", "POOL", "S1", 10, 0, {{"CLIENTTO", "C1"}, {"SETTNO", "NG1"}});
             demat("B", "POOL", "S1", 0, 4, {{"CLIENTTO", "C1"}, {"SETTNO", "NG1"}});
             demat("C", "C2", "S1", 5, 0, {{"SETTNO", "NG1"}});
             demat("C", "C2", "S1", 0, 5, {{"SETTNO", "NG1"}});
             demat("C", "C2", "S2", 0, 5, {{"SETTNO", "NG1"}, {"MKTTO", "CC"}});  // D1 only
             demat("B", "POOL", "S2", 3, 0, {{"CLIENTTO", "C2"}, {"SETTNO", "NG0"}}, kAsOn.addDays(1));
         },
         {"C1 INE001 N 14.00 100.00 1400.00 350.00", "C2 INE002 N 3.00 40.00 120.00 4.80",
          "C2 INE002 N 5.00 40.00 200.00 40.00"}},
        {"Rates: clearing rate when the closing rate is missing, none at all, doubled rate rows",
         [this](R&) {
             rate("S2", QVariant(), QVariant());
             rate("S1", 100.0, 50.0);  // a second row of the same scrip and date
             demat("C", "C1", "S1", 0, 2);
             demat("C", "C1", "S2", 0, 3);
             demat("C", "C1", "S3", 0, 4);
         },
         {"C1 INE001 N 2.00 100.00 200.00 100.00", "C1 INE002 N 3.00 40.00 120.00 24.00", "C1 INE003 N 4.00 0.00 0.00 -"}},
        {"An empty rate date matches no rate",
         [this](R& r) {
             r.rateDate = QDate();
             demat("C", "C1", "S1", 0, 2);
         },
         {"C1 INE001 N 2.00 0.00 0.00 -"}},
        {"PRO clients, blanks after commas, closed, other groups and margin accounts",
         [this](R& r) {
             r.proClient = "C1, C2";
             client("C3", {{"ACSTATUS", "Closed"}, {"ACSTATUSDATE", kAsOn}});
             client("C4", {{"ACSTATUS", "Closed"}, {"ACSTATUSDATE", kAsOn.addDays(1)}});
             client("C5", {{"GROUPLEVEL1", "Other"}});
             client("M6");
             db().exec("UPDATE SYSADM.PARTYMST SET MARGINACCOUNT = 'M6' WHERE PAR_CODE = 'C4'");
             for (const char* c : {"C1", "C2", "C3", "C4", "C5", "M6"}) demat("C", c, "S1", 0, 1);
         },
         {"C2 INE001 N 1.00 100.00 100.00 50.00", "C4 INE001 N 1.00 100.00 100.00 50.00"}},
        {"Jaxm: client, margin and pledge demat accounts; no deposits, no other feeds",
         [this](R& r) {
             r.jaxm = r.qxpl = r.kavro = true;
             insert("SYSADM.SUBCLIENT", {{"CLIENTCD", "BENC"}, {"BENTYPE", "CLIENT"}});
             insert("SYSADM.SUBCLIENT", {{"CLIENTCD", "BENM"}, {"BENTYPE", "MARGIN"}});
             insert("SYSADM.SUBCLIENT", {{"CLIENTCD", "BENM"}, {"BENTYPE", "MARGIN"}});  // entered twice
             insert("SYSADM.SUBCLIENT", {{"CLIENTCD", "BENP"}, {"BENTYPE", "PLEDGE"}});
             demat("B", "BENC", "S1", 8, 0, {{"CLIENTTO", "C1"}});
             demat("C", "BENC", "S1", 9, 0, {{"CLIENTTO", "C1"}});
             demat("L", "BENM", "S1", 3, 0, {{"CLIENTTO", "C1"}});
             demat("C", "BENP", "S2", 0, 2, {{"CLIENTTO", "C2"}});
             demat("B", "OTHER", "S1", 8, 0, {{"CLIENTTO", "C2"}});
             deposit("C1", "S1", 6);
         },
         {"C1 INE001 N 8.00 100.00 800.00 400.00", "C1 INE001 Y 3.00 100.00 300.00 150.00"}},
    };
    for (const FeedCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* t : {"DEMATLGR", "SECURITYDEPOSIT", "SUBCLIENT", "SETTFILE", "SECURITY_FUND"})
            db().exec(QString("DELETE FROM SYSADM.%1").arg(t));
        db().exec("DELETE FROM SYSADM.PARTYMST WHERE PAR_CODE NOT IN ('C1', 'C2')");
        db().exec("UPDATE SYSADM.PARTYMST SET MARGINACCOUNT = NULL");
        db().exec("DELETE FROM SYSADM.RATEFILE WHERE CLOS IS NULL");
        db().exec("DELETE FROM SYSADM.RATEFILE WHERE RATE_CODE = 'S1'");
        rate("S1", 100.0, 50.0);
        s().gCompanyName = "MERIDIAN STOCK BROKING";
        fundsec::BalanceRequest r = request();
        c.setUp(r);
        fundsec::SEC(s(), r);
        EXPECT_EQ(stored(), c.expected);
    }
}

TEST_P(SecuritiesBalance, QxplReadsTheLinkedBackOffice)
{
    db().ensureOwner("QXPL1213");
    ddl::createTable(db(), "QXPL1213", "DEMATLGR",
                     "CLIENTCD VARCHAR2(20), SCRIPCD VARCHAR2(20), DEBIT NUMBER(15,3), CREDIT NUMBER(15,3), TRXTYPE VARCHAR2(2),"
                     " DDATE DATE, EXCHANGE VARCHAR2(10)");
    ddl::createTable(db(), "QXPL1213", "SHAREMST", "SH_CODE VARCHAR2(20), SH_NAME VARCHAR2(100), ISINCODE VARCHAR2(20)");
    ddl::createTable(db(), "QXPL1213", "CLOSRATE", "ISINCODE VARCHAR2(20), WDATE DATE, RATE NUMBER(15,4)");
    ASSERT_TRUE(s().db().hasOwner("QXPL1213"));
    insert("QXPL1213.SHAREMST", {{"SH_CODE", "Q1"}, {"SH_NAME", "LINKED ONE"}, {"ISINCODE", "INEQ01"}});
    insert("QXPL1213.SHAREMST", {{"SH_CODE", "Q2"}, {"SH_NAME", "LINKED TWO"}, {"ISINCODE", "INEQ02"}});
    insert("QXPL1213.CLOSRATE", {{"ISINCODE", "INEQ01"}, {"WDATE", kRateDay}, {"RATE", 25.0}});
    const auto q = [&](const QString& code, const QString& scripCode, double credit, const QVariant& exchange) {
        insert("QXPL1213.DEMATLGR", {{"CLIENTCD", code}, {"SCRIPCD", scripCode}, {"CREDIT", credit}, {"DEBIT", 0.0},
                                     {"TRXTYPE", "C"}, {"DDATE", kAsOn}, {"EXCHANGE", exchange}});
    };
    q("C1", "Q1", 4, QVariant());  // an empty exchange counts as "NS"
    q("C1", "Q1", 6, "PR");
    q("C2", "Q2", 5, "PR");        // no rate of its ISIN
    insert("SYSADM.DEMATLGR", {{"TRXTYPE", "C"}, {"CLIENTCD", "C1"}, {"SCRIPCD", "S1"}, {"CREDIT", 9.0}, {"DDATE", kAsOn}});
    fundsec::BalanceRequest r = request();
    r.qxpl = r.tvn = true;
    EXPECT_EQ(fundsec::SEC(s(), r), 3);
    EXPECT_EQ(stored(), QStringList({"C1 INEQ01 N 4.00 0.00 0.00 0.00", "C1 INEQ01 Y 6.00 25.00 150.00 150.00", "C2 INEQ02 Y 5.00 - - -"}));
}

TEST_P(SecuritiesBalance, ARunReplacesItsDateInOneStep)
{
    insert("SYSADM.DEMATLGR", {{"TRXTYPE", "C"}, {"CLIENTCD", "C1"}, {"SCRIPCD", "S1"}, {"CREDIT", 9.0}, {"DDATE", kAsOn}});
    fund("C2", "INE009", "N", 1, 1, {}, kAsOn.addDays(-7));  // another date stays
    const fundsec::BalanceRequest r = request();
    fundsec::SEC(s(), r);
    fundsec::SEC(s(), r);
    EXPECT_EQ(stored(), QStringList{"C1 INE001 N 9.00 100.00 900.00 450.00"});
    EXPECT_EQ(stored(kAsOn.addDays(-7)).size(), 1);
    EXPECT_EQ(s().gAsOnDate, "14-08-2024");

    // A run that fails (the QXPL back office is not reachable) leaves the date's rows.
    fundsec::BalanceRequest broken = r;
    broken.qxpl = true;
    EXPECT_THROW(fundsec::SEC(s(), broken), DbError);
    EXPECT_EQ(stored(), QStringList{"C1 INE001 N 9.00 100.00 900.00 450.00"});
}

// Two workstations showing one date at once: the date keeps one set of rows; a run that waits
// past the lock timeout changes nothing and says why.
TEST_P(SecuritiesBalance, TwoWorkstationsOfOneDate)
{
    insert("SYSADM.DEMATLGR", {{"TRXTYPE", "C"}, {"CLIENTCD", "C1"}, {"SCRIPCD", "S1"}, {"CREDIT", 9.0}, {"DDATE", kAsOn}});
    const fundsec::BalanceRequest r = request();
    // This workstation's run, its transaction held open for `holdMs` afterwards.
    const auto held = [&](int holdMs) {
        return std::thread([&, holdMs] {
            Transaction tx(s().db());
            fundsec::SEC(s(), r);
            QThread::msleep(quint64(holdMs));
            tx.commit();
        });
    };
    const QStringList once{"C1 INE001 N 9.00 100.00 900.00 450.00"};

    auto other = workstation();
    std::thread first = held(2000);
    QThread::msleep(300);
    std::thread second([&] { fundsec::SEC(other->session, r); });
    first.join();
    second.join();
    EXPECT_EQ(stored(), once);
    EXPECT_EQ(other->ui.waits.value(0), waitSaid("Show", "16-08-2024"));

    auto late = workstation("1");
    first = held(2500);
    QThread::msleep(300);
    QString error;
    std::thread refused([&] {
        try {
            fundsec::SEC(late->session, r);
        } catch (const LockTimeout& e) {
            error = e.text();
        }
    });
    refused.join();
    first.join();
    EXPECT_EQ(error, timeoutSaid("Show", "16-08-2024"));
    EXPECT_EQ(stored(), once);
}

TAMVEX_ON_ENGINES(SecuritiesBalance);
