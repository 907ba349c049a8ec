// Calc's capital-market chain with the segment allocation and netting installed: what Calc
// checks before it starts, and a small firm's date run from the report rows through the
// allocation and both nettings to the upload file that Show and Export write; on both
// engines. The report rows and the assembly's joins come from a stand-in of the
// collectors and the assembly that follows their published order.
#include <gtest/gtest.h>

#include <array>
#include <utility>

#include <QLineEdit>
#include <QPushButton>

#include "../ScreenControls.h"
#include "AllocationFixture.h"
#include "CalcSources.h"
#include "core/schema/shared_tables/HoldingParameterTable.h"
#include "daily_collateral/chain/Calc.h"
#include "daily_collateral/chain/ChainSteps.h"
#include "daily_collateral/screens/ReportScreen.h"
#include "platform/db/CountingDb.h"
#include "support/Golden.h"

using namespace tamvex;
using namespace tamvex::daily;
using tamvex::test::AllocationDbTest;
using tamvex::test::ReportRow;

namespace {

// The report columns, as the report tables lay them out.
QStringList chainReportColumns()
{
    QStringList cols;
    for (const OwnColumn& c : layoutColumns(kEnDailyRep.layout)) cols << c.name;
    return cols;
}

// Copies the date's rows of one report table into the next, with some fields replaced.
void chainCopy(Session& s, const OwnTable& from, const OwnTable& to, const QString& join,
               const std::map<QString, QString>& replaced)
{
    QStringList select;
    for (const QString& c : chainReportColumns()) select << (replaced.count(c) ? replaced.at(c) : "R." + c);
    const Binds d{{"D", QDate(2024, 6, 3)}};
    s.db().exec(QStringLiteral("DELETE FROM %1 WHERE WDATE = :D").arg(s.table(to.name)), d);
    s.db().exec(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4 R %5 WHERE R.WDATE = :D")
                    .arg(s.table(to.name), chainReportColumns().join(", "), select.join(", "), s.table(from.name), join),
                d);
}

// The assembly's side of the chain: the date's report rows as given, then the allocated,
// day-netted and peak-netted copies.
class ChainAssemblyStandIn : public ReportAssembly {
public:
    explicit ChainAssemblyStandIn(std::vector<ReportRow> rows) : rows_(std::move(rows)) {}
    void reportRows(CalcRun& run) override
    {
        Db& db = run.session.db();
        db.exec(QStringLiteral("DELETE FROM %1 WHERE WDATE = :D").arg(run.session.table("EN_DAILY_REP")), {{"D", run.reportDate()}});
        for (const ReportRow& r : rows_) {
            QStringList cols{"WDATE", "PAR_CODE", "UCC_CODE", "EXCH", "ACTYPE", "CMPAN", "TMPAN", "CLPAN", "PAR_NAME"};
            QVariantList vals{run.reportDate(), r.par, r.ucc.isEmpty() ? r.par : r.ucc, r.exch, r.actype, "AAACM1234K",
                              "AAACM1234K", r.clpan, r.name};
            for (const auto& [n, v] : r.a) {
                cols << reportField(n);
                vals << v;
            }
            auto bulk = db.bulkInsert(run.session.table("EN_DAILY_REP"), cols);
            bulk->add(vals);
            bulk->finish();
        }
    }
    void allocatedRows(CalcRun& run) override
    {
        std::map<QString, QString> fields;
        for (const char* f : {"A10", "A12", "A19", "A20", "A25", "A26", "A27"})
            fields[f] = QStringLiteral("CASE WHEN X.%1 IS NULL THEN R.%1 ELSE X.%1 END").arg(f);
        chainCopy(run.session, kEnDailyRep, kEnDailyReport,
                  "LEFT JOIN " + run.session.table("EN_ALLO_ALL") + " X ON X.WDATE = R.WDATE AND X.CODE = R.PAR_CODE AND X.EXCH = R.EXCH",
                  fields);
    }
    void nettedRows(CalcRun& run) override
    {
        chainCopy(run.session, kEnDailyReport, kEnDailyReport1,
                  "LEFT JOIN " + run.session.table("EN_DAILY_SHORT") +
                      " N ON N.WDATE = R.WDATE AND N.CLIENTCD = R.PAR_CODE AND N.EXCH = R.EXCH",
                  {{"A10", "NVL(R.A10, 0) + NVL(N.NET_DEPO, 0)"}});
    }
    void finalRows(CalcRun& run) override
    {
        chainCopy(run.session, kEnDailyReport1, kEnDailyReportFinal,
                  "LEFT JOIN " + run.session.table("EN_DAILY_PEAK") +
                      " N ON N.WDATE = R.WDATE AND N.CLIENTCD = R.PAR_CODE AND N.EXCH = R.EXCH",
                  {{"A12", "NVL(R.A12, 0) + NVL(N.NET_DEPO, 0)"}});
    }

private:
    std::vector<ReportRow> rows_;
};

}  // namespace

class AllocationChain : public AllocationDbTest {
protected:
    void SetUp() override
    {
        AllocationDbTest::SetUp();
        test::allocationSources(s(), db(), day, "G1", 120);
        ensureTable(db(), "SYSADM", kHoldPara);
        db().exec("INSERT INTO SYSADM.HOLD_PARA (MEM_PANNO) VALUES ('AAACM1234K')");
    }
    CalcInputs inputs()
    {
        CalcInputs in;
        in.screen = ReportScreen::Daily65;
        in.reportDate = in.toDate = day;
        in.balanceTable = BalanceTable::Drcrcode;
        in.nseRate = in.bseRate = "31-05-2024";
        return in;
    }
    bool calc(std::vector<ReportRow> rows)
    {
        ChainSteps steps(std::make_unique<StagingCollectors>(), std::make_unique<ChainAssemblyStandIn>(std::move(rows)),
                         makeSegmentAllocation());
        return runCalc(s(), inputs(), steps);
    }
};

TEST_P(AllocationChain, CalcNamesWhatTheAllocationMisses)
{
    db().exec("DELETE FROM SYSADM.DRCRCODE");
    ddl::dropTable(db(), "SYSADM", "REPLEDGE_ACCOUNT");
    s().gCurrLink = "NOSUCHDB";
    EXPECT_FALSE(calc({}));
    ASSERT_EQ(messages().size(), 1);
    for (const char* line : {"\n- SYSADM.DRCRCODE has no rows for 03-06-2024 (run \"Vevevedd Supervision Report\" first)",
                             "\n- SYSADM.REPLEDGE_ACCOUNT is missing (run \"Master\" first)",
                             "\n- the database link NOSUCHDB of CUMARGIN is missing"})
        EXPECT_TRUE(messages()[0].contains(QString::fromUtf8(line))) << messages()[0].toStdString();

    ui().clearShown();
    s().gCurrLink.clear();
    test::allocationSources(s(), db(), day);
    db().exec("INSERT INTO SYSADM.REPLEDGE_ACCOUNT (CM_NSDL) VALUES ('A'), ('B')");
    EXPECT_FALSE(calc({}));
    EXPECT_EQ(messages(), QStringList{"Calc cannot run for 03-06-2024:\n- SYSADM.REPLEDGE_ACCOUNT holds 2 rows: keep the one"
                                      " row of the repledge accounts (run \"Master\")"});
    EXPECT_EQ(count("SELECT COUNT(*) FROM SYSADM.ALLO_MRG"), 0);

    // The commodity pledges are read from REPLEDGEMCX only when EN_COMPLG_FILE is "Y".
    db().exec("DELETE FROM SYSADM.REPLEDGE_ACCOUNT");
    s().gComLink = s().gComDbUser = "COMM";
    ddl::dropTable(db(), "COMM", "REPLEDGEMCX");
    s().gComplianceLogFile = "N";
    ui().clearShown();
    EXPECT_TRUE(calc({})) << messages().join(" | ").toStdString();
    s().gComplianceLogFile = "Y";
    EXPECT_FALSE(calc({}));
    EXPECT_EQ(messages(), QStringList{"Calc cannot run for 03-06-2024:\n- COMM.REPLEDGEMCX is missing"});
}

TEST_P(AllocationChain, ADateFromReportRowsToTheUploadFile)
{
    // G1: FO and CM margins, its CM partly covered by repledged securities.
    // G2: no margin, registered in CM. G3: short in CM, a surplus in FO; a peak shortfall too.
    insert("SYSADM.FOMARGIN", {"WDATE", "CLIENTCD", "EXCHANGE", "TOTALMGN", "PEAKMGN"},
           {{day, "G1", "NFO", 100.0, 100.0}, {day, "G1", "NSE", 50.0, 60.0}, {day, "G3", "NSE", 200.0, 300.0}});
    test::repledgeAccounts(db(), {{"CM_NSDL", "RPCM"}});
    insert("SYSADM.PARTYMST", {"PAR_CODE", "SHORTNM", "GROUPCODE"}, {{"G1", QVariant(), "Sundry Debtors"}});
    insert("SYSADM.SHAREMST", {"SH_CODE"}, {{"S1"}});
    insert("SYSADM.DEMATLGR", {"DDATE", "TRADING_CODE", "SCRIPCD", "CLIENTCD", "TRXTYPE", "CREDIT"},
           {{day, "G1", "S1", "RPCM", "R", 2.0}});
    insert("SYSADM.RATEFILE", {"RATE_CODE", "RDATE", "CLOS", "RATE_VAR"}, {{"S1", QDate(2024, 5, 31), 20.0, 50.0}});
    registered("G2", "CM,FO");
    registered("G3", "CM");

    auto row = [](const char* par, const char* exch, std::map<int, QVariant> a) {
        ReportRow r(par, exch, std::move(a));
        r.clpan = QStringLiteral("PAN%1").arg(par);
        r.name = QStringLiteral("CLIENT %1").arg(par);
        return r;
    };
    const std::vector<ReportRow> reportRows{
        row("G1", "CM", {{10, 120.0}, {11, 120.0}, {12, 130.0}, {19, 30.0}, {52, "NON MTF"}}),
        row("G1", "FO", {{10, 0.0}, {11, 0.0}, {12, 0.0}, {52, "NON MTF"}}),
        row("G2", "CM", {{10, -40.0}, {11, -40.0}, {12, -40.0}, {52, "NA"}}),
        row("G2", "FO", {{10, 25.0}, {11, 25.0}, {12, 25.0}, {52, "NA"}}),
        row("G3", "CM", {{10, 50.0}, {11, 50.0}, {12, 80.0}, {20, 30.0}, {52, "NON MTF"}}),
        row("G3", "FO", {{10, 90.0}, {11, 90.0}, {12, 90.0}, {52, "NON MTF"}}),
    };
    ASSERT_TRUE(calc(reportRows)) << messages().join(" | ").toStdString();

    // The moves the chain made on the way.
    EXPECT_EQ(rows("ALLO_BAL", "G1"), "120: FO 90, CM 30");
    EXPECT_EQ(rows("ALLO_BAL", "G3"), "140: CM 140");
    EXPECT_EQ(rows("ALLO_CUSA", "G1"), "30: FO 30");
    EXPECT_EQ(rows("ALLO_BAL_1", "G2"), "[G2] -40: CM -40; [G2] 25: CM 25");
    EXPECT_EQ(count("SELECT COUNT(*) FROM SYSADM.EN_DAILY_SHORT WHERE WDATE = :D", {{"D", day}}), 3);
    EXPECT_EQ(count("SELECT COUNT(*) FROM (SELECT CLIENTCD FROM SYSADM.EN_DAILY_PEAK GROUP BY CLIENTCD"
                    " HAVING ABS(SUM(NVL(NET_DEPO, 0))) > 0.001) X"),
              0);

    // Show and Export of the screen.
    std::unique_ptr<QWidget> w(openReportDailyN(s(), nullptr));
    ASSERT_NE(w, nullptr);
    ui().clearShown();
    test::screenWidget<QLineEdit>(w.get(), "Text1")->setText("03-06-2024");
    test::screenWidget<QLineEdit>(w.get(), "Text2")->setText("03-06-2024");
    test::screenWidget<QPushButton>(w.get(), "Command5")->click();
    test::screenWidget<QPushButton>(w.get(), "Command6")->click();
    const QString path = s().programFolder() + "/AAACM1234K_Collat_Details_03062024_01.csv";
    ASSERT_EQ(messages(), QStringList{"File Successfully Exported : " + path});
    EXPECT_EQ(test::screenFileBytes(path), test::screenFileBytes(test::goldenPath("daily_collateral", "allocation_chain_03062024.csv")));
}

TEST_P(AllocationChain, TheStepsSendAFixedNumberOfStatements)
{
    ChainSteps steps(std::make_unique<StagingCollectors>(), std::make_unique<ReportAssembly>(), makeSegmentAllocation());
    CalcRun run(s(), inputs(), steps);
    steps.allocation().prepare(run);
    // Statements of the allocation, the day's and the peak's netting after `clients` more clients.
    int made = 0;
    auto sent = [&](int clients) {
        for (int i = made; i < made + clients; ++i) {
            const QString c = QStringLiteral("F%1").arg(i);
            insert("SYSADM.FOMARGIN", {"WDATE", "CLIENTCD", "EXCHANGE", "TOTALMGN", "PEAKMGN"}, {{day, c, "NFO", 10.0 * i, 20.0}});
            const ReportRow r(c, "CM", {{10, 3.0 * i}, {11, 1.0}, {12, 2.0}, {19, 2.0}, {20, 1.0}, {25, 1.0}});
            for (const OwnTable* t : {&kEnDailyRep, &kEnDailyReport, &kEnDailyReport1}) report(*t, day, r);
            registered(c, "CM");
        }
        made += clients;
        auto counting = std::make_unique<CountingDb>(std::move(s().con1));
        CountingDb* db = counting.get();
        s().con1 = std::move(counting);
        std::array<qint64, 3> n{};
        steps.allocation().allocate(run);
        n[0] = std::exchange(db->statements, 0);
        steps.allocation().netDay(run);
        n[1] = std::exchange(db->statements, 0);
        steps.allocation().netPeak(run);
        n[2] = db->statements;
        s().con1 = db->release();
        return n;
    };
    const std::array<qint64, 3> few = sent(5);
    EXPECT_EQ(count("SELECT COUNT(*) FROM SYSADM.EN_ALLO_ALL"), 5 * 9);
    const std::array<qint64, 3> more = sent(40);
    EXPECT_EQ(count("SELECT COUNT(*) FROM SYSADM.EN_ALLO_ALL"), 45 * 9);
    EXPECT_EQ(more, few);
    EXPECT_LE(few[0], 50);
    EXPECT_LE(few[1], 10);
    EXPECT_LE(few[2], 10);
}

TAMVEX_ON_ENGINES(AllocationChain);
