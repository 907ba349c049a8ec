// Calc: the choice of the run and of the valuation percentage, the checks made before
// anything is deleted, the order of the chain's steps, one transaction per run, and the
// date locked against a second workstation; on both engines.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QThread>
#include <atomic>
#include <thread>

#include "DailyFixture.h"
#include "core/session/ErrorMessage.h"
#include "daily_collateral/chain/ActiveClients.h"
#include "daily_collateral/chain/Calc.h"
#include "daily_collateral/chain/ChainSteps.h"
#include "daily_collateral/chain/Prerequisites.h"
#include "daily_collateral/screens/ReportStartup.h"
#include "platform/db/Catalog.h"
#include "platform/db/Ddl.h"
#include <QTemporaryDir>

using namespace tamvex;
using namespace tamvex::daily;
using tamvex::test::DailyDbTest;
using tamvex::test::ReportRow;

namespace {

// Steps that write down what the run asked of them.
struct Journal {
    QStringList calls;
    std::function<void(const QString&, CalcRun&)> onCall;  // runs inside each call
    std::function<void(const CalcRun&, Prerequisites&)> needs;
    void note(const QString& call, CalcRun& run)
    {
        calls << call;
        if (onCall) onCall(call, run);
    }
};

class JournalCollectors : public StagingCollectors {
public:
    explicit JournalCollectors(Journal& j) : j_(j) {}
    void require(const CalcRun& run, Prerequisites& p) const override
    {
        if (j_.needs) j_.needs(run, p);
    }
    void prepare(CalcRun& run) override { j_.note("prepare", run); }
    void capitalMarket(CalcRun& run) override { j_.note("collect cm", run); }
    void commodity(CalcRun& run) override { j_.note("collect com", run); }
    void clearingMember(CalcRun& run, const QDate& day) override { j_.note("collect cmb " + day.toString("dd"), run); }
    void snapshot(CalcRun& run) override { j_.note("collect snapshot", run); }

private:
    Journal& j_;
};

class JournalAssembly : public ReportAssembly {
public:
    explicit JournalAssembly(Journal& j) : j_(j) {}
    void reportRows(CalcRun& run) override { j_.note("EN_DAILY_REP", run); }
    void allocatedRows(CalcRun& run) override { j_.note("EN_DAILY_REPORT", run); }
    void nettedRows(CalcRun& run) override { j_.note("EN_DAILY_REPORT_1", run); }
    void finalRows(CalcRun& run) override { j_.note("EN_DAILY_REPORT_FINAL", run); }
    void commodity(CalcRun& run) override { j_.note("assemble com", run); }
    void clearingMember(CalcRun& run) override { j_.note("assemble cmb", run); }

private:
    Journal& j_;
};

class JournalAllocation : public SegmentAllocation {
public:
    explicit JournalAllocation(Journal& j) : j_(j) {}
    void allocate(CalcRun& run) override { j_.note("allocate", run); }
    void netDay(CalcRun& run) override { j_.note("net day", run); }
    void netPeak(CalcRun& run) override { j_.note("net peak", run); }

private:
    Journal& j_;
};

ChainSteps journalSteps(Journal& j)
{
    return ChainSteps(std::make_unique<JournalCollectors>(j), std::make_unique<JournalAssembly>(j),
                      std::make_unique<JournalAllocation>(j));
}

}  // namespace

class DailyCalc : public DailyDbTest {
protected:
    void SetUp() override
    {
        DailyDbTest::SetUp();
        startReportScreen(s(), ReportScreen::Daily65, false);
    }
    CalcInputs inputs(const char* date = "2024-06-03", const char* to = nullptr)
    {
        CalcInputs in;
        in.reportDate = d(date);
        in.toDate = d(to ? to : date);
        return in;
    }
    bool calc(const CalcInputs& in)
    {
        ChainSteps steps = journalSteps(journal);
        return runCalc(s(), in, steps);
    }
    Journal journal;
};

// A session without a database, for the choices.
struct ChoiceSession {
    QTemporaryDir dir;
    ScriptedUi ui;
    Settings settings{dir.filePath("t.ini")};
    Session s{ui, settings};
};

TEST(DailyCalcChoice, BuilderByFirmModeAndBoxes)
{
    ChoiceSession cs;
    Session& s = cs.s;
    struct Case {
        const char* company;
        const char* mode;
        ReportScreen screen;
        bool newBox, sep;
        Builder expect;
    };
    using R = ReportScreen;
    for (const Case& c : {
             Case{"XANDER", "CAP", R::Daily65, true, false, Builder::ZarvoNew},
             Case{"ZARVO", "COM", R::Daily65, false, true, Builder::Zarvo},
             Case{"XANDER", "CAP", R::Daily51, false, false, Builder::Fin},  // the old screen wants "XAN1"
             Case{"XAN1 LTD", "CAP", R::Daily51, true, false, Builder::ZarvoNew},
             Case{"MERIDIAN", "CAP", R::Daily65, false, true, Builder::Fin01Sep},
             Case{"MERIDIAN", "CAP", R::Daily65, true, false, Builder::Fin},
             Case{"MERIDIAN", "COM", R::Daily65, true, false, Builder::Com},  // "New" means nothing here
             Case{"MERIDIAN", "COM", R::Daily65, false, true, Builder::Com01Sep},
             Case{"MERIDIAN", "COM", R::Daily51, false, true, Builder::Com},
             Case{"MERIDIAN", "CAP", R::Daily51, false, true, Builder::Fin},
             Case{"ZARVO", "COM", R::ReportNew, true, true, Builder::Snapshot},
         }) {
        s.gCompanyName = c.company;
        s.gDbMode = c.mode;
        EXPECT_EQ(chooseBuilder(s, c.screen, c.newBox, c.sep), c.expect) << c.company << " " << c.mode;
    }
}

TEST(DailyCalcChoice, ValuePercentageByFirmAndOption)
{
    ChoiceSession cs;
    Session& s = cs.s;
    struct Case {
        const char* company;
        const char* enVarNew;
        ValuePct expect;
    };
    for (const Case& c : {Case{"ULVEX", "Y", ValuePct::NoElm}, Case{"DEXO LTD", "N", ValuePct::NoElm},
                          Case{"MERIDIAN", "Y", ValuePct::EnVarNew}, Case{"MERIDIAN", "y", ValuePct::Ordinary},
                          Case{"MERIDIAN", "", ValuePct::Ordinary}}) {
        s.gCompanyName = c.company;
        s.gEnVarNew = c.enVarNew;
        EXPECT_EQ(chooseValuePct(s), c.expect) << c.company;
    }
    EXPECT_EQ(valuePctSql(ValuePct::Ordinary), "NVL(NVL(R.RATE_VAR,C.RATE_VAR),0)");
    EXPECT_EQ(valuePctSql(ValuePct::NoElm, "RF", "CR"), "NVL(NVL(RF.RATE_VAR_NOELM,CR.RATE_VAR_NOELM),0)");
    EXPECT_THROW(valuePctSql(ValuePct::Ordinary, "R;DROP"), DbError);
}

TEST_P(DailyCalc, ValuePercentageExpressionsRunOnTheEngine)
{
    insert("SYSADM.RATEFILE", {"RATE_CODE", "RDATE", "RATE_VAR", "RATE_VAR_NEW", "RATE_VAR_NOELM"},
           {{"S1", d("2024-06-03"), 70.0, 0.0, 80.0}, {"S2", d("2024-06-03"), QVariant(), 60.0, 65.0},
            {"S3", d("2024-06-03"), QVariant(), QVariant(), QVariant()}});
    insert("SYSADM.CLGRATE", {"CLG_SCRIPCD", "CDATE", "RATE_VAR", "RATE_VAR_NOELM"},
           {{"S2", d("2024-06-03"), 55.0, 50.0}, {"S3", d("2024-06-03"), 40.0, 45.0}});
    struct Case {
        ValuePct pct;
        double s1, s2, s3;
    };
    for (const Case& c : {Case{ValuePct::Ordinary, 70, 55, 40}, Case{ValuePct::EnVarNew, 80, 60, 45},
                          Case{ValuePct::NoElm, 80, 65, 45}, Case{ValuePct::ClearingMember, 80, 65, 45},
                          Case{ValuePct::ClearingMember51, 0, 60, 40}}) {
        const auto rows = db().rows(QStringLiteral("SELECT R.RATE_CODE, %1 FROM SYSADM.RATEFILE R LEFT JOIN SYSADM.CLGRATE C"
                                                   " ON C.CLG_SCRIPCD = R.RATE_CODE AND C.CDATE = R.RDATE ORDER BY R.RATE_CODE")
                                        .arg(valuePctSql(c.pct)));
        ASSERT_EQ(rows.size(), 3u);
        EXPECT_DOUBLE_EQ(rows[0].num(1), c.s1) << int(c.pct);
        EXPECT_DOUBLE_EQ(rows[1].num(1), c.s2) << int(c.pct);
        EXPECT_DOUBLE_EQ(rows[2].num(1), c.s3) << int(c.pct);
    }
}

TEST_P(DailyCalc, StepsRunInTheChainOrder)
{
    struct Case {
        const char* company;
        const char* mode;
        ReportScreen screen;
        bool sep;
        const char* to;
        QStringList calls;
    };
    // A commodity back office's own bills, read by its twelve-month list.
    ddl::createTable(db(), "SYSADM", "COBILL", "CLIENTID VARCHAR2(20), BDATE DATE, EXCHANGE VARCHAR2(10)");
    const QStringList capital{"prepare", "collect cm", "EN_DAILY_REP", "allocate", "EN_DAILY_REPORT", "net day",
                              "EN_DAILY_REPORT_1", "net peak", "EN_DAILY_REPORT_FINAL"};
    for (const Case& c : {
             Case{"MERIDIAN", "CAP", ReportScreen::Daily65, false, nullptr, capital},
             Case{"MERIDIAN", "CAP", ReportScreen::Daily65, true, nullptr, capital},
             Case{"MERIDIAN", "CAP", ReportScreen::Daily51, false, nullptr, capital},
             Case{"MERIDIAN", "COM", ReportScreen::Daily65, true, nullptr, {"prepare", "collect com", "assemble com"}},
             Case{"ZARVO", "CAP", ReportScreen::Daily65, false, "2024-06-05",
                  {"prepare", "collect cmb 03", "collect cmb 04", "collect cmb 05", "assemble cmb"}},
             Case{"MERIDIAN", "CAP", ReportScreen::ReportNew, false, nullptr, {"prepare", "collect snapshot"}},
         }) {
        journal.calls.clear();
        s().gCompanyName = c.company;
        s().gDbMode = c.mode;
        CalcInputs in = inputs("2024-06-03", c.to);
        in.screen = c.screen;
        in.rules01Sep2023 = c.sep;
        ui().clearShown();
        EXPECT_TRUE(calc(in)) << messages().join(" | ").toStdString();
        EXPECT_EQ(journal.calls, c.calls) << c.company << " " << c.mode;
    }
}

TEST_P(DailyCalc, StepsSeeTheRunAndTheActiveClients)
{
    insert("SYSADM.FOBILL", {"CLIENTID", "BDATE"}, {{"C1", d("2024-06-03")}});
    QStringList seen;
    journal.onCall = [&](const QString& call, CalcRun& run) {
        const int depth = run.session.db().transactionDepth();
        if (call == "prepare") {
            seen << QStringLiteral("prepare depth %1").arg(depth);
            return;
        }
        if (call == "collect cm") {
            seen << QStringLiteral("collect depth %1 active %2 pct %3")
                        .arg(depth > 0)
                        .arg(run.session.db().scalar("SELECT COUNT(*) FROM MAXTRDATE").toLongLong())
                        .arg(run.valuePctExpr());
            run.rateDate = QDate(2024, 5, 31);
        }
        if (call == "EN_DAILY_REPORT_FINAL") seen << "final rate " + run.rateDate.toString(Qt::ISODate);
    };
    s().gEnVarNew = "N";
    CalcInputs in = inputs();
    in.proClient = "PRO1,,PRO 2";
    in.segments = "CM,FO";
    ChainSteps unused = journalSteps(journal);
    CalcRun probe(s(), in, unused);
    EXPECT_EQ(probe.proCodes(), (QStringList{"PRO1", "PRO 2"}));
    EXPECT_EQ(probe.segmentCodes(), (QStringList{"CM", "FO"}));
    EXPECT_EQ(probe.lookBackDate(), d("2023-06-03"));
    ASSERT_TRUE(calc(in));
    EXPECT_EQ(seen, (QStringList{"prepare depth 0", "collect depth 1 active 1 pct NVL(NVL(R.RATE_VAR,C.RATE_VAR),0)",
                                 "final rate 2024-05-31"}));

    // The clearing-member run values with its own percentage.
    s().gCompanyName = "ZARVO";
    QString pct;
    journal.onCall = [&](const QString&, CalcRun& run) { pct = run.valuePctExpr(); };
    ASSERT_TRUE(calc(inputs()));
    EXPECT_EQ(pct, "NVL(R.RATE_VAR_NOELM, NVL(C.RATE_VAR_NOELM, 0))");
}

TEST_P(DailyCalc, ChecksNameEverythingMissingBeforeAnythingRuns)
{
    CalcInputs bad = inputs("2024-06-03", "2024-06-01");
    EXPECT_FALSE(calc(bad));
    EXPECT_TRUE(journal.calls.isEmpty());
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].title, "Validate");
    EXPECT_EQ(ui().messages[0].text, "Calc cannot run for 03-06-2024:\n- the To date 01-06-2024 is before the Date 03-06-2024");

    ui().clearShown();
    CalcInputs none;
    EXPECT_FALSE(calc(none));
    EXPECT_EQ(ui().messages[0].text, "Calc cannot run:\n- the Date is not a valid date\n- the To date is not a valid date");

    // What the steps read, declared with the ready-made needs.
    ui().clearShown();
    journal.needs = [](const CalcRun& run, Prerequisites& p) {
        requireBalanceTables(run, p);
        requireMarginDetail(run, p);
        requireBrokerMasters(run, p);
    };
    s().gInclCom = "Y";
    s().gComDbUser = "NOSUCH";
    EXPECT_FALSE(calc(inputs()));
    EXPECT_TRUE(journal.calls.isEmpty());
    const QString text = ui().messages.at(0).text;
    EXPECT_TRUE(text.contains("- NOSUCH.COBILL is missing\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("- SYSADM.DRCRCODE_REAL is missing (run \"Vevevedd Supervision Report\" first)")) << text.toStdString();
    EXPECT_TRUE(text.contains("- SYSADM.ALLOCATION_MRG is missing (run \"Detail Calculation\" first)"));
    EXPECT_TRUE(text.contains("- SYSADM.REPLEDGE_ACCOUNT is missing (run \"Master\" first)"));

    // A balance table without the date's rows.
    s().gInclCom = "N";
    ddl::createTable(db(), "SYSADM", "DRCRCODE_REAL", "WDATE DATE, CODE VARCHAR2(20), BAL NUMBER(15,2)");
    db().exec("INSERT INTO SYSADM.DRCRCODE_REAL (WDATE, CODE, BAL) VALUES (:D, 'C1', 5)", {{"D", d("2024-05-31")}});
    ui().clearShown();
    EXPECT_FALSE(calc(inputs()));
    EXPECT_TRUE(ui().messages.at(0).text.contains(
        "- SYSADM.DRCRCODE_REAL has no rows for 03-06-2024 (run \"Vevevedd Supervision Report\" first)"));
}

TEST_P(DailyCalc, AFailedRunLeavesTheDateAsItWas)
{
    const QDate day = d("2024-06-03");
    finalRow(day, ReportRow("C1", "CM", {{10, 100.0}}));
    journal.onCall = [&](const QString& call, CalcRun& run) {
        Db& db = run.session.db();
        if (call == "EN_DAILY_REP") db.exec("DELETE FROM SYSADM.EN_DAILY_REPORT_FINAL WHERE WDATE = :D", {{"D", run.reportDate()}});
        if (call == "net peak") db.exec("INSERT INTO SYSADM.NO_SUCH_TABLE (A) VALUES (1)");
    };
    EXPECT_THROW(calc(inputs()), DbError);
    EXPECT_EQ(count("SELECT COUNT(*) FROM SYSADM.EN_DAILY_REPORT_FINAL WHERE WDATE = :D AND A10 = 100", {{"D", day}}), 1);
    EXPECT_EQ(s().db().transactionDepth(), 0);
    EXPECT_EQ(journal.calls.last(), "net peak");
}

TEST_P(DailyCalc, TheSameDateWaitsForTheOtherWorkstation)
{
    ensureTable(s(), kDailyCalcLock);
    auto other = extraSession();
    other->session.gUserId = "CLERK";
    Db& mine = s().db();
    Transaction tx(mine);
    lockCalcDates(s(), d("2024-06-03"), d("2024-06-04"));

    std::atomic<bool> locked{false};
    qint64 sawMarker = -1;
    std::thread second([&] {
        Transaction t2(other->session.db());
        lockCalcDates(other->session, d("2024-06-04"), d("2024-06-04"));
        locked = true;
        sawMarker = other->session.db().scalar("SELECT COUNT(*) FROM SYSADM.EN_DAILY_CALC WHERE USERID = 'DONE'").toLongLong();
        t2.commit();
    });
    QElapsedTimer wait;
    wait.start();
    while (wait.elapsed() < 400) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(locked.load());  // still waiting for this run
    mine.exec("UPDATE SYSADM.EN_DAILY_CALC SET USERID = 'DONE' WHERE WDATE = :D", {{"D", d("2024-06-03")}});
    tx.commit();
    second.join();
    EXPECT_TRUE(locked.load());
    EXPECT_EQ(sawMarker, 1);  // it ran after this run's commit
    EXPECT_EQ(count("SELECT COUNT(*) FROM SYSADM.EN_DAILY_CALC"), 2);
}

// Two workstations' Calc of one date: the date keeps the later run's rows, even where a step
// deletes without a lock of its own; a Calc that waits past the lock timeout changes nothing.
TEST_P(DailyCalc, CalcsOfOneDateFromTwoWorkstations)
{
    const QDate day = d("2024-06-03");
    ensureTable(s(), kDailyCalcLock);
    ensureTable(s(), kEnDailyReportFinal);
    // Each run's final step: the date's rows replaced by one marker row, plainly.
    const auto marking = [day](Journal& j, const char* marker, int holdMs) {
        j.onCall = [day, marker, holdMs](const QString& call, CalcRun& run) {
            if (call != "EN_DAILY_REPORT_FINAL") return;
            Db& db = run.session.db();
            db.exec("DELETE FROM SYSADM.EN_DAILY_REPORT_FINAL WHERE WDATE = :D", {{"D", day}});
            db.exec("INSERT INTO SYSADM.EN_DAILY_REPORT_FINAL (WDATE, PAR_CODE) VALUES (:D, :P)", {{"D", day}, {"P", marker}});
            QThread::msleep(quint64(holdMs));
        };
    };
    const auto markers = [&] {
        QStringList out;
        for (const Row& r : db().rows("SELECT PAR_CODE FROM SYSADM.EN_DAILY_REPORT_FINAL WHERE WDATE = :D ORDER BY 1", {{"D", day}}))
            out << r.text(0);
        return out;
    };
    const auto reportWorkstation = [&](const QString& timeoutSeconds) {
        auto w = workstation(timeoutSeconds);
        w->session.gUserId = "CLERK";
        startReportScreen(w->session, ReportScreen::Daily65, false);
        return w;
    };
    const auto calcOn = [&](Session& x, Journal& j) {
        ChainSteps steps = journalSteps(j);
        return runCalc(x, inputs(), steps);
    };

    auto other = reportWorkstation({});
    Journal second;
    marking(journal, "A", 2000);
    marking(second, "B", 0);
    bool firstDone = false, secondDone = false;
    std::thread t1([&] { firstDone = calc(inputs()); });
    QThread::msleep(300);
    std::thread t2([&] { secondDone = calcOn(other->session, second); });
    t1.join();
    t2.join();
    EXPECT_TRUE(firstDone);
    EXPECT_TRUE(secondDone);
    EXPECT_EQ(markers(), QStringList{"B"});
    ASSERT_FALSE(other->ui.waits.isEmpty());
    EXPECT_EQ(other->ui.waits.first(), waitSaid("Calc", "03-06-2024"));

    auto late = reportWorkstation("1");
    Journal third;
    marking(journal, "C", 2500);
    marking(third, "D", 0);
    t1 = std::thread([&] { calc(inputs()); });
    QThread::msleep(300);
    std::thread t3([&] {
        try {
            calcOn(late->session, third);
        } catch (const std::exception& e) {
            ShowErrorMessage(late->session, e);  // as the screen shows it
        }
    });
    t3.join();
    t1.join();
    EXPECT_EQ(late->ui.messageTexts(), QStringList{timeoutSaid("Calc", "03-06-2024")});
    EXPECT_FALSE(third.calls.contains("EN_DAILY_REPORT_FINAL"));
    EXPECT_EQ(markers(), QStringList{"C"});
}

TAMVEX_ON_ENGINES(DailyCalc);
