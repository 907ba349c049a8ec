// The days an upload file's period lacks: a day without its source rows is named with the
// run that fills it, week-ends and holidays are not missing where the layout leaves them
// out (and are where the file writes them), a complete period passes, and a build offered
// and accepted fills the days first.
#include "SessionFixture.h"
#include "core/rules/DayCoverage.h"
#include "core/screen/Refusal.h"
#include "platform/db/CountingDb.h"

namespace tamvex::test {
namespace {

// Monday 21-12-2026 to Sunday 27-12-2026; Friday the 25th is a holiday.
const QDate kMonday(2026, 12, 21);
const QDate kSunday(2026, 12, 27);
const QDate kHoliday(2026, 12, 25);

QDate day(int d) { return QDate(2026, 12, d); }

class DayCoverageTest : public SessionDbTest {
protected:
    void SetUp() override
    {
        SessionDbTest::SetUp();
        for (const char* t : kSupervisionTables)
            db().exec(QStringLiteral("CREATE TABLE SYSADM.%1 (WDATE DATE, CODE VARCHAR(10))").arg(QLatin1String(t)));
        db().exec(QStringLiteral("CREATE TABLE SYSADM.DRCRCODE_REAL_MARGIN (WDATE DATE, CODE VARCHAR(10))"));
        db().exec(QStringLiteral("INSERT INTO SYSADM.HOLIDAY (HDATE) VALUES (:D)"), {{"D", kHoliday}});
    }

    static constexpr const char* kSupervisionTables[] = {"DRCRCODE", "DRCRCODE_REAL", "DRCRCODE_MARGIN", "TRIAL_LIST"};

    void fill(const char* table, const QDate& d)
    {
        for (const char* code : {"C1", "C2"})
            db().exec(QStringLiteral("INSERT INTO SYSADM.%1 (WDATE, CODE) VALUES (:D, :C)").arg(QLatin1String(table)),
                      {{"D", d}, {"C", QString::fromLatin1(code)}});
    }
    void fillAll(const QDate& d)
    {
        for (const char* t : kSupervisionTables) fill(t, d);
    }
    // Every trading day of the week but: no balances by real date on Tuesday, no trial lines
    // on Wednesday; on the holiday the balances by posting date alone (another run's).
    void fillWeekWithGaps()
    {
        for (int d : {21, 24}) fillAll(day(d));
        for (const char* t : {"DRCRCODE", "DRCRCODE_MARGIN", "TRIAL_LIST"}) fill(t, day(22));
        for (const char* t : {"DRCRCODE", "DRCRCODE_REAL", "DRCRCODE_MARGIN"}) fill(t, day(23));
        fill("DRCRCODE", kHoliday);
        fill("DRCRCODE_REAL_MARGIN", day(24));
    }
    QString refusal(const std::function<void()>& run)
    {
        try {
            run();
        } catch (const kit::Refusal& r) {
            return r.text();
        }
        return {};
    }
};

TEST_P(DayCoverageTest, NamesTheMissingDaysOfEachKindAndLeavesOutWhatTheLayoutSkips)
{
    fillWeekWithGaps();
    struct Case {
        DayFile file;
        QDate from, to;
        std::vector<QDate> missing;
        QString text;
    };
    const Case cases[] = {
        // The ledger file writes every day its tables hold, and Calc & Save Data saves every
        // day of a period: the holiday and the week-end are days of the file.
        {DayFile::WeeklyLedger, kMonday, kSunday, {day(22), day(23), day(25), day(26), day(27)},
         "No saved supervision data for 22-12-2026, 23-12-2026, 25-12-2026, 26-12-2026, 27-12-2026: run Calc & Save Data for"
         " them first"},
        {DayFile::WeeklyLedger, day(26), day(27), {day(26), day(27)},
         "No saved supervision data for 26-12-2026, 27-12-2026: run Calc & Save Data for them first"},
        {DayFile::WeeklyBank, kMonday, kSunday, {day(23)},
         "No saved supervision data for 23-12-2026: run Calc & Save Data for it first"},
        // An as-on date counts whatever day it is; the funds file reads one of the four
        // balance tables, so a day lacking the balances by real date with margin lacks.
        {DayFile::FundsSecurities, day(24), day(24), {}, ""},
        {DayFile::FundsSecurities, day(21), day(21), {day(21)},
         "No client balances for 21-12-2026: run Calc Data for it first"},
        {DayFile::FundsSecurities, day(26), day(26), {day(26)},
         "No client balances for 26-12-2026: run Calc Data for it first"},
        {DayFile::FundsSecurities, day(22), day(22), {day(22)},
         "No client balances for 22-12-2026: run Calc Data for it first"},
        // A source table that does not exist yet fills no day.
        {DayFile::IsinDetails, day(24), day(24), {day(24)},
         "No stored securities balance for 24-12-2026: run Show of the TM Supervision Report for it first"},
        {DayFile::DailyCollateral, day(24), day(24), {day(24)},
         "No daily collateral report for 24-12-2026: run Calc for it first"},
        // A clearing member's and the commodity back office's listings read their own tables.
        {DayFile::DailyAssembled, day(24), day(24), {day(24)},
         "No daily collateral report for 24-12-2026: run Calc for it first"},
        {DayFile::DailyAllocated, day(26), day(27), {}, ""},
        // The daily report is a trading day's: a period over the week-end and the holiday asks those days of nobody.
        {DayFile::DailyCollateral, day(24), day(27), {day(24)},
         "No daily collateral report for 24-12-2026: run Calc for it first"},
        // A week-end only period of a trading-day layout covers nothing.
        {DayFile::DailyCollateral, day(26), day(27), {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString() + " " + c.from.toString().toStdString());
        EXPECT_EQ(missingDays(s(), c.file, c.from, c.to), c.missing);
        EXPECT_EQ(missingDaysText(c.file, c.missing), c.text);
        EXPECT_EQ(refusal([&] { requireDays(s(), c.file, c.from, c.to); }), c.text);
    }
    EXPECT_EQ(layoutDays(s(), DayFile::DailyCollateral, kMonday, kSunday), (std::vector<QDate>{day(21), day(22), day(23), day(24)}));
    EXPECT_EQ(layoutDays(s(), DayFile::WeeklyLedger, kMonday, kSunday).size(), 7u);
    EXPECT_EQ(layoutDays(s(), DayFile::FundsSecurities, day(25), day(26)), (std::vector<QDate>{day(25), day(26)}));
}

TEST_P(DayCoverageTest, ACompletePeriodPassesWithOneQueryWhateverItsLength)
{
    for (QDate d = QDate(2026, 11, 23); d <= kSunday; d = d.addDays(1)) fillAll(d);
    auto counting = std::make_unique<CountingDb>(std::move(s().con1));
    CountingDb* watched = counting.get();
    int reads = 0;
    watched->watchQuery = [&](const QString& sql, const Binds&) { reads += sql.contains(QLatin1String("TRIAL_LIST")); };
    s().con1 = std::move(counting);
    for (const QDate& from : {kMonday, QDate(2026, 11, 23)}) {
        reads = 0;
        EXPECT_TRUE(missingDays(s(), DayFile::WeeklyLedger, from, kSunday).empty());
        EXPECT_EQ(requireDays(s(), DayFile::WeeklyLedger, from, kSunday), 0);
        EXPECT_EQ(reads, 2) << "one statement per check";
    }
    EXPECT_TRUE(ui().questions.empty());
}

TEST_P(DayCoverageTest, DaysACallerWorkedOutAreTakenAsGiven)
{
    db().exec(QStringLiteral("INSERT INTO SYSADM.FUNDING_DISCLOSURE (TRADE_DATE, CLIENTCD) VALUES (:D, 'C1')"), {{"D", day(22)}});
    // The holiday is asked for, so it counts.
    EXPECT_EQ(missingDays(s(), DayFile::FundingDisclosure, {day(22), kHoliday}), std::vector<QDate>{kHoliday});
    EXPECT_TRUE(missingDays(s(), DayFile::FundingDisclosure, {day(22)}).empty());
    EXPECT_EQ(refusal([&] { requireDays(s(), DayFile::FundingDisclosure, {day(23)}); }),
              "No funding disclosure rows for 23-12-2026: run Calculate for it first");
}

TEST_P(DayCoverageTest, BuildsTheMissingDaysWhenAskedAndRefusesOtherwise)
{
    fillWeekWithGaps();
    const QString text = "No saved supervision data for 22-12-2026, 23-12-2026, 25-12-2026, 26-12-2026, 27-12-2026: run Calc & Save"
                         " Data for them first";
    std::vector<QDate> built;
    const BuildDay build = [&](const QDate& d) {
        built.push_back(d);
        for (const char* t : kSupervisionTables)
            db().exec(QStringLiteral("DELETE FROM SYSADM.%1 WHERE WDATE = :D").arg(QLatin1String(t)), {{"D", d}});
        fillAll(d);
    };

    // No: nothing is built and the run is refused.
    ui().answer(Answer::No);
    EXPECT_EQ(refusal([&] { requireDays(s(), DayFile::WeeklyLedger, kMonday, kSunday, build); }), text);
    ASSERT_EQ(ui().questions.size(), 1u);
    EXPECT_EQ(ui().questions[0].text, text + "\n\nBuild them now through Calc & Save Data?");
    EXPECT_TRUE(built.empty());

    // A build that fills nothing names the days still missing and says the run found nothing.
    ui().answer(Answer::Yes);
    EXPECT_EQ(refusal([&] { requireDays(s(), DayFile::WeeklyLedger, kMonday, kSunday, [](const QDate&) {}); }),
              "No saved supervision data for 22-12-2026, 23-12-2026, 25-12-2026, 26-12-2026, 27-12-2026: Calc & Save Data was run"
              " for them and stored nothing");

    // Yes: the missing days only, under a progress, then the period passes.
    ui().answer(Answer::Yes);
    int n = -1;
    EXPECT_EQ(refusal([&] { n = requireDays(s(), DayFile::WeeklyLedger, kMonday, kSunday, build); }), QString());
    EXPECT_EQ(n, 5);
    EXPECT_EQ(built, (std::vector<QDate>{day(22), day(23), day(25), day(26), day(27)}));
    EXPECT_EQ(ui().progressTotal, 5);
    EXPECT_EQ(ui().progressDone, 5);
    EXPECT_FALSE(ui().progressOpen);
    EXPECT_TRUE(missingDays(s(), DayFile::WeeklyLedger, kMonday, kSunday).empty());
}

TAMVEX_ON_ENGINES(DayCoverageTest);

}  // namespace
}  // namespace tamvex::test
