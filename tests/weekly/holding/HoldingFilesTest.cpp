// The holding statement run and its files: the layout each box choice writes, a golden file
// per layout, the history tables and no-holding lists of the gathering layouts, the
// member's margin-pledge shift, the day tables, reruns, refused settings and failed dates.
#include <QSet>

#include "HoldingFixture.h"
#include "core/schema/import_tables/ClearingImportTables.h"
#include "weekly/exports/ExportReportsTables.h"
#include "weekly/holding/HoldingOptions.h"
#include "weekly/holding/HoldingTables.h"

namespace tamvex::test {
namespace {

using holding::HoldingRunOptions;
using holding::Layout;

class HoldingFiles : public HoldingTest {
protected:
    void SetUp() override
    {
        HoldingTest::SetUp();
        s().gCompanyName = "MERIDIAN STOCK BROKING PVT LTD";
        db().exec("UPDATE SYSADM.SHAREMST SET SH_SYMBOL = 'GAM,MA' WHERE SH_CODE = '100003'");
        newSystemLedger();
        // The member's own stock: PRO1's code is the member id in the files; 20 of it is
        // pledged as margin from the 2nd.
        move(day(2024, 4, 2), "M", "PLGM", "M1001", "100001", 20, 0, {{"TRADING_CODE", "M1001"}, {"ISINCODE", "INE001A01011"}});
        client("C004", "CLOSED CLIENT", "CCCPC4444C");
        db().exec("UPDATE SYSADM.PARTYMST SET ACSTATUS = 'Closed', ACSTATUSDATE = '2024-04-02' WHERE PAR_CODE = 'C004'");
        client("C005", "DM-NSE DEMAT CHARGES");
        exports::ensureExportReportsTables(s());
        ensureTable(s(), kUccCode);
        ensureTable(s(), holding::kHoldExp);
        ensureTable(s(), holding::kHoldTm);
    }

    // A run that replaces the files of an earlier one, as the user agreeing to it.
    holding::HoldingRunResult run(const HoldingRunOptions& o)
    {
        ui().clearShown();
        ui().answers.assign({Answer::Yes});
        const auto result = holding::runHoldingStatement(s(), o);
        ui().answers.clear();
        holding::showHoldingRunResult(s(), result);
        lastLines_ = result.lines;
        return result;
    }
    Shown last() { return ui().messages.empty() ? Shown{} : ui().messages.back(); }
    // The closing message of the last run, which wrote `file` among its `files` files.
    Shown exported(const QString& file, int files)
    {
        QString text = QString("Successfully ExPorted %1\n\n%2 holding line(s) written").arg(QDir::toNativeSeparators(path(file))).arg(lastLines_);
        if (files > 1) text += QString(" in %1 files").arg(files);
        return Shown{text, "Message", Icon::Information};
    }
    qint64 lastLines_ = 0;
    QStringList folderFiles() { return QDir(folder()).entryList(QDir::Files, QDir::Name); }
    // Every row of a table of holding rows (of one date), all columns, ordered.
    QStringList holdingRows(const QString& table, const QDate& d = {})
    {
        QStringList out;
        for (const Row& r : db().rows(QStringLiteral("SELECT TDATE, MEM_PAN, MEMBERACNO, TYPE, SHORTNM, PAR_NAME, ITAXNO, ISINCODE, SEC_TYPE,"
                                                     " PLEDGE, FREEBAL, TOTAL FROM SYSADM.%1%2 ORDER BY TDATE, SHORTNM, MEMBERACNO, TYPE, ISINCODE")
                                          .arg(table, d.isValid() ? QStringLiteral(" WHERE TDATE = :D") : QString()),
                                      d.isValid() ? Binds{{"D", d}} : Binds{})) {
            QStringList cells;
            for (int i = 0; i < 9; ++i) cells << r.text(i);
            for (int i = 9; i < 12; ++i) cells << QString::number(r.num(i));
            out << cells.join('|');
        }
        return out;
    }
    // The history rows of a date: "SHORTNM|ISIN|pledged|free" or "CODE|PAN".
    QStringList history(const char* table, const QDate& d)
    {
        const bool range = QLatin1String(table) == QLatin1String("HOLD_EXP_RANGE");
        QStringList out;
        for (const Row& r : db().rows(range ? "SELECT SHORTNM, ISINCODE, PLEDGE, FREEBAL, ITAXNO, MEM_PAN FROM SYSADM.HOLD_EXP_RANGE"
                                              " WHERE TDATE = :D ORDER BY SHORTNM, MEMBERACNO, ISINCODE"
                                            : "SELECT CODE, ITAXNO, MEM_PAN FROM SYSADM.NHOLD_EXP_RANGE WHERE TDATE = :D ORDER BY CODE",
                                      {{"D", d}}))
            out << (range ? QStringLiteral("%1|%2|%3|%4|%5").arg(r.text(0), r.text(1)).arg(r.num(2)).arg(r.num(3)).arg(r.text(4))
                          : r.text(0) + '|' + r.text(1));
        return out;
    }
};

TEST_P(HoldingFiles, TheFirstTickedBoxChoosesTheLayout)
{
    struct Case {
        bool reporting, tm, layout16, newFormat;
        Layout layout;
    };
    const Case cases[] = {
        {false, false, false, false, Layout::Exchange},     {false, false, false, true, Layout::NewFormat},
        {false, false, true, true, Layout::Layout16012021}, {false, true, true, true, Layout::TradingMember},
        {true, true, true, true, Layout::Report},           {true, false, false, true, Layout::Report},
    };
    for (const Case& c : cases) {
        HoldingRunOptions o;
        o.reporting = c.reporting, o.tmReport = c.tm, o.layout16012021 = c.layout16, o.newFormat = c.newFormat;
        EXPECT_EQ(holding::chooseLayout(o), c.layout) << c.reporting << c.tm << c.layout16 << c.newFormat;
    }
    struct Firm {
        const char* company;
        bool newSystem;
        Layout layout;
        holding::Builder builder;
    };
    using B = holding::Builder;
    const Firm firms[] = {
        {"HESKO SECURITIES", false, Layout::Exchange, B::Hesko}, {"HESKO SECURITIES", true, Layout::NewFormat, B::HoldNew},
        {"1ST HESKO", false, Layout::Layout16012021, B::Hesko},   {"1ST HESKO", false, Layout::Report, B::Holding},
        {"HESKO SECURITIES", false, Layout::TradingMember, B::Holding}, {"CORVUS LTD", true, Layout::Exchange, B::Hold},
        {"VANDU FIN", true, Layout::NewFormat, B::Hold},          {"VANDU FIN", false, Layout::NewFormat, B::Holding},
        {"MERIDIAN", true, Layout::TradingMember, B::HoldNew},
    };
    for (const Firm& f : firms) {
        s().gCompanyName = f.company;
        HoldingRunOptions o;
        o.newSystem = f.newSystem;
        EXPECT_EQ(holding::chooseBuilder(s(), o, f.layout), f.builder) << f.company << " " << int(f.layout);
    }
}

TEST_P(HoldingFiles, RequiredSettingsAreCheckedOnceBeforeTheRun)
{
    struct Case {
        bool newSystem;
        QString exports::HoldingParameters::*empty;
        const char* message;  // nullptr: not required
    };
    using P = exports::HoldingParameters;
    const Case cases[] = {
        {true, &P::proCode, "PRO CODE is Missing"},    {false, &P::nBene, "MemberAcNO is Missing"},
        {false, &P::pro, "PROAcNO is Missing"},        {true, &P::nNpool, "POOLAcNO N is Missing"},
        {true, &P::bNpool, "POOLAcNO B is Missing"},   {false, &P::coll, "COLLAcNO is Missing"},
        {false, &P::cmColl, "CM COLLAcNO is Missing"}, {true, &P::nBene, nullptr},
        {true, &P::cmColl, nullptr},
    };
    for (const Case& c : cases) {
        auto o = options(day(2024, 4, 1), day(2024, 4, 3));
        o.newSystem = c.newSystem;
        o.params.*c.empty = QString();
        QDir(folder()).removeRecursively();
        const auto result = run(o);
        if (!c.message) {
            EXPECT_EQ(last(), exported("M1001_HS_01042024_01.csv", 9));
            continue;
        }
        EXPECT_TRUE(result.refused);
        EXPECT_EQ(ui().messages, std::vector<Shown>({Shown{c.message, "Validate", Icon::Information}}));
        EXPECT_EQ(folderFiles(), QStringList()) << c.message;
    }
    // The firm Hesko's exchange files need none of them.
    s().gCompanyName = "HESKO SECURITIES";
    auto o = options();
    o.params.proCode.clear();
    run(o);
    EXPECT_EQ(last(), exported("M1001_HS_01042024_01.csv", 3));
}

TEST_P(HoldingFiles, ExchangeFilesPerDate)
{
    const auto o = options(day(2024, 4, 1), day(2024, 4, 3));
    const auto result = run(o);
    EXPECT_EQ(last(), exported("M1001_HS_01042024_01.csv", 9));
    EXPECT_EQ(folderFiles().size(), 9);
    // The count told is the holding lines of the dates' NSE files (each under its heading).
    qint64 lines = 0;
    for (const char* f : {"M1001_HS_01042024_01.csv", "M1001_HS_02042024_01.csv", "M1001_HS_03042024_01.csv"}) lines += fileLines(f).size() - 1;
    EXPECT_EQ(result.lines, lines);
    expectGolden(path("M1001_HS_01042024_01.csv"), "holding/M1001_HS_01042024_01.csv");
    expectGolden(path("B2002_HS_01042024.csv"), "holding/B2002_HS_01042024.csv");
    expectGolden(path("MSEI_HS_01042024_01.csv"), "holding/MSEI_HS_01042024_01.csv");
    // Run again, the files are replaced only when the user agrees.
    ui().clearShown();
    ui().answer(Answer::No);
    EXPECT_TRUE(holding::runHoldingStatement(s(), o).refused);
    EXPECT_EQ(ui().questions.size(), 1u);
    EXPECT_TRUE(ui().questions[0].text.startsWith("9 files already exist")) << ui().questions[0].text.toStdString();
    // A period without holdings, or from after to: nothing written, and said so.
    s().settings().setValue("Paths/ProgramFolder", folder() + "/empty");
    auto later = options(day(2024, 3, 1), day(2024, 3, 1));
    run(later);
    EXPECT_EQ(last(), (Shown{"No data to export for 01-03-2024 to 01-03-2024", "Validate", Icon::Information}));
    later.from = day(2024, 3, 2);
    run(later);
    EXPECT_EQ(last(), (Shown{"No data to export for 02-03-2024 to 01-03-2024", "Validate", Icon::Information}));
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files).size(), 0);
}

// Each date of a period writes the files it writes alone: a date on which nothing changed
// keeps the lines of the date before, and the date after it catches up with its changes.
TEST_P(HoldingFiles, PeriodFilesAreThoseOfEachDateAlone)
{
    move(day(2024, 4, 7), "B", "BEN01", "C001", "100001", 15, 0);
    auto bytes = [this](const QString& name) {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    auto names = [](const QDate& d) {
        const QString date = d.toString("ddMMyyyy");
        return QStringList{"M1001_HS_" + date + "_01.csv", "B2002_HS_" + date + ".csv", "MSEI_HS_" + date + "_01.csv"};
    };
    const QDate from = day(2024, 4, 1), to = day(2024, 4, 7);
    run(options(from, to));
    QHash<QString, QByteArray> period;
    for (const QString& f : folderFiles()) period.insert(f, bytes(f));
    ASSERT_EQ(period.size(), 21);
    for (QDate d = from; d <= to; d = d.addDays(1)) {
        run(options(d, d));
        for (const QString& name : names(d)) EXPECT_EQ(bytes(name), period.value(name)) << name.toStdString();
    }
    EXPECT_EQ(period.value("M1001_HS_06042024_01.csv"), period.value("M1001_HS_05042024_01.csv"));
    EXPECT_NE(period.value("M1001_HS_07042024_01.csv"), period.value("M1001_HS_06042024_01.csv"));
}

TEST_P(HoldingFiles, NewFormatGathersTheRunAndKeepsItsHistory)
{
    add("HOLD_EXP_RANGE", {{"TDATE", day(2024, 3, 29)}, {"SHORTNM", "OLD"}, {"TOTAL", 1.0}});
    auto o = options(day(2024, 4, 1), day(2024, 4, 3));
    o.newFormat = true;
    o.params.ignCode = "C003";
    for (int pass = 0; pass < 2; ++pass) {
        run(o);
        EXPECT_EQ(last(), exported("AAACM1234K_HS_03042024_01.csv", 2));
        expectGolden(path("AAACM1234K_HS_03042024_01.csv"), "holding/AAACM1234K_HS_03042024_01.csv");
        expectGolden(path("AAACM1234K_NH_03042024_01.csv"), "holding/AAACM1234K_NH_03042024_01.csv");
    }
    // The history keeps the quantities before the margin-pledge shift (C003 is ignored),
    // and other dates.
    EXPECT_EQ(history("HOLD_EXP_RANGE", day(2024, 4, 2)),
              (QStringList{"C002|INE001A01011|0|5|ABCDE1234F", "C002|INF002A01022|25|0|ABCDE1234F", "M1001|INE001A01011|0|50|AAACM1234K", "U001|INE001A01011|0|60|AAAPM1234A",
                           "U001|INX123456040X1|0|30|AAAPM1234A"}));
    EXPECT_EQ(history("NHOLD_EXP_RANGE", day(2024, 4, 1)), (QStringList{"C004|CCCPC4444C", "PRO1|AAACM1234K"}));
    EXPECT_EQ(history("NHOLD_EXP_RANGE", day(2024, 4, 3)), (QStringList{"PRO1|AAACM1234K"}));
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.HOLD_EXP_RANGE WHERE SHORTNM = 'OLD'").toInt(), 1);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.HOLD_EXP_RANGE").toInt(), 1 + 4 + 5 + 3);
}

TEST_P(HoldingFiles, Layout16012021InItsThreeForms)
{
    add("UCC_CODE", {{"CODE", "U001"}, {"EXCH", "MCX"}, {"TDATE", day(2024, 4, 2)}});
    add("UCC_CODE", {{"CODE", "C002"}, {"EXCH", "MCX"}, {"TDATE", day(2024, 3, 1)}});
    db().exec("UPDATE SYSADM.PARTYMST SET CPCODE = 'CP01' WHERE PAR_CODE IN ('C002', 'PRO1')");
    add("PARTYMST", {{"PAR_CODE", "MC01"}, {"PAR_NAME", "MCX CLIENT"}}, "COMM");
    add("SUBCLIENT", {{"CLIENTCD", "CONTRA1"}, {"DPCODE", "IN300777"}, {"DPACNO", "55"}}, "COMM");
    add("STOCKPLEDGE", {{"CLIENTCODE", "MC01"}, {"CONTRACODE", "CONTRA1"}, {"SYMBOL", "GOLD"}, {"QTY", 2.5}}, "COMM");
    s().gInclCom = "Y";
    struct Case {
        const char* what;
        bool mcx, custodian, plg, serial;
        const char* file;
    };
    const Case cases[] = {
        {"standard", false, false, true, false, "AAACM1234K_HS_02042024_01.csv"},
        {"mcx", true, false, false, false, "AAACM1234K_HS_02042024_01.csv"},
        {"serial", false, false, true, true, "AAACM1234K_HS_02042024_01.csv"},
        {"custodian", false, true, false, false, "AAACM1234K_Collat_Sec_02042024_01.csv"},
    };
    for (const Case& c : cases) {
        QDir(folder()).removeRecursively();
        auto o = options(day(2024, 4, 1), day(2024, 4, 2));
        o.layout16012021 = true;
        o.mcx = c.mcx, o.custodian = c.custodian, o.plgInclude = c.plg, o.serialNo = c.serial;
        run(o);
        EXPECT_EQ(last(), exported(c.file, 2)) << c.what;
        expectGolden(path(c.file), QStringLiteral("holding/16012021_%1.csv").arg(c.what));
        if (c.mcx) expectGolden(path("AAACM1234K_NH_02042024_01.csv"), "holding/16012021_mcx_NH.csv");
    }
}

TEST_P(HoldingFiles, ReportWithPriceAndValue)
{
    add("FOMARGIN", {{"WDATE", day(2024, 3, 28)}, {"CLIENTCD", "C001"}});
    add("FOMARGIN", {{"WDATE", day(2024, 4, 5)}, {"CLIENTCD", "C001"}});
    add("RATEFILE", {{"RATE_CODE", "100001"}, {"RDATE", day(2024, 3, 28)}, {"CLOS", 101.25}});
    add("RATEFILE", {{"RATE_CODE", "100001"}, {"RDATE", day(2024, 4, 1)}, {"CLOS", 999.0}});
    add("CLGRATE", {{"CLG_SCRIPCD", "100002"}, {"CDATE", day(2024, 3, 28)}, {"CLG_RATE", 10.5}});
    add("CLGRATE", {{"CLG_SCRIPCD", "100001"}, {"CDATE", day(2024, 3, 28)}, {"CLG_RATE", 1.0}});
    // A second scrip of the same ISIN gives a second line.
    scrip("500001", "INE001A01011", "ALPHA STEEL BSE", "ALPHAB");
    auto o = options(day(2024, 4, 1), day(2024, 4, 2));
    o.reporting = true;
    o.newFormat = true;
    run(o);
    EXPECT_EQ(last(), exported("M1001_HS_02042024_REP.csv", 2));
    expectGolden(path("M1001_HS_01042024_REP.csv"), "holding/M1001_HS_01042024_REP.csv");
    EXPECT_TRUE(QFile::exists(path("M1001_HS_02042024_REP.csv")));
}

TEST_P(HoldingFiles, TradingMemberReportOfTheCollateralAccount)
{
    s().settings().setValue("Firms/HoldingCmCode", "CM777");
    s().settings().setValue("Firms/HoldingCmPan", "CCCCM7777C");
    s().settings().setValue("Firms/HoldingCmDematAcNo", "1208770000000001");
    account("TMC01", "IN300001", "10000009", "TM COLL");
    move(day(2024, 4, 1), "B", "TMC01", "C001", "100001", 12, 0);
    move(day(2024, 4, 2), "B", "TMC01", "PRO1", "100003", 3, 0);
    scrip("500001", "INE001A01011", "ALPHA STEEL BSE", "ALPHAB");
    auto o = options(day(2024, 4, 1), day(2024, 4, 2));
    o.tmReport = true;
    for (int pass = 0; pass < 2; ++pass) {
        run(o);
        EXPECT_EQ(last(), exported("Holding_M1001_02042024.csv", 1));
        expectGolden(path("Holding_M1001_02042024.csv"), "holding/Holding_M1001_02042024.csv");
    }
}

TEST_P(HoldingFiles, TheDayTablesEndWithTheLastDatesRows)
{
    // The rows of 02-04 as the history keeps them (before the margin-pledge shift and filters).
    auto o = options(day(2024, 4, 2), day(2024, 4, 2));
    o.newFormat = true;
    run(o);
    const QStringList second = holdingRows("HOLD_EXP_RANGE", day(2024, 4, 2));
    ASSERT_EQ(second.size(), 6);
    EXPECT_TRUE(second.contains("2024-04-02|AAACM1234K|IN30000110000001|CLNTBENE|M1001|OWN TRADING A/C|AAACM1234K|INE001A01011|EQ|0|50|50"))
        << second.join('\n').toStdString();
    EXPECT_TRUE(second.contains("2024-04-02|AAACM1234K|IN30000110000002|PLEDGE|C002|SHAH, RAVI|ABCDE1234F|INF002A01022|MF|25|0|25"));
    EXPECT_EQ(holdingRows("HOLD_EXP"), second);

    struct Case {
        const char* what;
        Layout layout;
        const char* table;  // the day table it fills
    };
    const Case cases[] = {
        {"new format", Layout::NewFormat, "HOLD_EXP"},
        {"16012021, MCX clients only, pledges shifted", Layout::Layout16012021, "HOLD_EXP"},
        {"report with price and value", Layout::Report, "HOLD_EXP"},
        {"trading-member report (every type)", Layout::TradingMember, "HOLD_TM"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        db().exec(QStringLiteral("DELETE FROM SYSADM.%1").arg(c.table));
        add(c.table, {{"TDATE", day(2024, 3, 1)}, {"SHORTNM", "OLD"}});
        auto r = options(day(2024, 4, 1), day(2024, 4, 2));
        r.newFormat = c.layout == Layout::NewFormat;
        r.layout16012021 = r.mcx = r.plgInclude = c.layout == Layout::Layout16012021;
        r.reporting = c.layout == Layout::Report;
        r.tmReport = c.layout == Layout::TradingMember;
        for (int pass = 0; pass < 2; ++pass) {
            run(r);
            EXPECT_EQ(holdingRows(c.table), second);
        }
    }
    // The exchange files fill no day table.
    const QStringList before = holdingRows("HOLD_EXP");
    run(options(day(2024, 4, 3), day(2024, 4, 3)));
    EXPECT_EQ(last(), exported("M1001_HS_03042024_01.csv", 3));
    EXPECT_EQ(holdingRows("HOLD_EXP"), before);
}

TEST_P(HoldingFiles, AFailedDateOfAGatheringRunChangesNoFileAndNoTable)
{
    struct Case {
        const char* what;
        Layout layout;
        const char* dropped;  // dropped before this date is written, so that the date fails
        QDate on;
        int failures;
    };
    const Case cases[] = {
        {"new format, history failing from the 2nd", Layout::NewFormat, "NHOLD_EXP_RANGE", day(2024, 4, 2), 2},
        {"16012021, day table failing on the last date", Layout::Layout16012021, "HOLD_EXP", day(2024, 4, 3), 1},
        {"trading-member report", Layout::TradingMember, "HOLD_TM", day(2024, 4, 3), 1},
        {"report with price and value: one file per date", Layout::Report, "FOMARGIN", day(2024, 4, 3), 1},
    };
    const QStringList tables{"HOLD_EXP_RANGE", "NHOLD_EXP_RANGE", "HOLD_EXP", "HOLD_TM"};
    const auto state = [&] {
        QStringList out;
        for (const QString& f : folderFiles()) out << f + ": " + QString::number(qHash(fileBytes(path(f))));
        for (const QString& t : tables) {
            QStringList rows;
            for (const Row& r : db().rows("SELECT * FROM SYSADM." + t)) {
                QStringList cells;
                for (int i = 0; i < r.size(); ++i) cells << r.text(i);
                rows << cells.join('|');
            }
            rows.sort();
            out << t + ": " + rows.join(" / ");
        }
        return out;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const bool gathers = c.layout != Layout::Report;
        QDir(folder()).removeRecursively();
        auto o = options(day(2024, 4, 1), day(2024, 4, 3));
        o.newFormat = c.layout == Layout::NewFormat;
        o.layout16012021 = c.layout == Layout::Layout16012021;
        o.reporting = c.layout == Layout::Report;
        o.tmReport = c.layout == Layout::TradingMember;
        run(o);
        const QStringList before = state();
        ASSERT_GE(before.size(), 5);
        // The back office changes, then a rerun fails.
        move(day(2024, 4, 1), "B", "BEN01", "C003", "100001", 1, 0);
        ui().clearShown();
        ui().answer(Answer::Yes);  // replace the earlier run's files
        const auto result = holding::runHoldingStatement(s(), o, [&](const QDate& d) {
            // On the run's own connection: a gathering run's rollback brings the table back.
            if (d == c.on) s().db().exec(QStringLiteral("DROP TABLE SYSADM.%1").arg(c.dropped));
        });
        ASSERT_EQ(result.failures.size(), c.failures);
        EXPECT_TRUE(result.failures[0].startsWith(c.on.toString("dd-MM-yyyy") + ": ")) << result.failures[0].toStdString();
        holding::showHoldingRunResult(s(), result);
        EXPECT_TRUE(last().text.startsWith(QString(gathers ? "Nothing was exported. These dates failed:\n" : "These dates were not exported:\n") +
                                           c.on.toString("dd-MM-yyyy") + ": "))
            << last().text.toStdString();
        EXPECT_NE(last().title, "Message");
        if (gathers) {
            // Files and tables as the complete run left them, the dropped table back.
            EXPECT_EQ(state(), before);
            continue;
        }
        // Each date stands alone: the dates before the failure are written anew, the failed
        // one keeps its earlier file, and the day table its earlier rows.
        const QStringList after = state();
        EXPECT_NE(after[0], before[0]);
        EXPECT_EQ(after[2], before[2]);
        EXPECT_EQ(after.mid(3), before.mid(3));
    }
}

// The exchange files copy plain ASCII straight; other names are encoded as every file is.
TEST_P(HoldingFiles, ExchangeFilesOfNamesBeyondAscii)
{
    struct Case {
        const char* what;
        QString name;
        const char* bytes;  // in the NSE file's line of the client; nullptr: the date fails
    };
    const Case cases[] = {
        {"Windows-1252", QString::fromUtf8("ASHA MEHTÉ, \xE2\x82\xAC"), ",ASHA MEHT\xC9, \x80,"},
        {"outside Windows-1252", QString::fromUtf8("ASHA \xE0\xA4\x85"), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(folder()).removeRecursively();
        db().exec("UPDATE SYSADM.PARTYMST SET PAR_NAME = :N WHERE PAR_CODE = 'C001'", {{"N", c.name}});
        const auto result = run(options(day(2024, 4, 1), day(2024, 4, 2)));
        if (c.bytes) {
            ASSERT_TRUE(result.failures.isEmpty()) << result.failures.join('\n').toStdString();
            EXPECT_EQ(folderFiles().size(), 6);
            for (const char* f : {"M1001_HS_01042024_01.csv", "B2002_HS_01042024.csv", "MSEI_HS_01042024_01.csv"})
                EXPECT_TRUE(fileBytes(path(f)).contains(c.bytes)) << f;
            continue;
        }
        // Each date fails on the line it cannot write, and writes none of its files.
        ASSERT_EQ(result.failures.size(), 2);
        EXPECT_TRUE(result.failures[0].startsWith("01-04-2024: M1001_HS_01042024_01.csv, line ")) << result.failures[0].toStdString();
        EXPECT_TRUE(result.failures[0].contains("cannot be written in Windows-1252")) << result.failures[0].toStdString();
        EXPECT_EQ(folderFiles(), QStringList());
    }
}

// A date of more lines than the source gives at a time: the files hold every line in order,
// the BSE and MSEI files line for line with the NSE file; a character no file can hold in
// a later piece fails the date on that line of its file, leaving the earlier files.
TEST_P(HoldingFiles, ExchangeFilesOfMoreLinesThanAPiece)
{
    const int many = int(holding::kLinePiece) + 300;
    const auto code = [](int i) { return QStringLiteral("9%1").arg(i, 5, 10, QLatin1Char('0')); };
    const auto isin = [](int i) { return QStringLiteral("INE%1A010").arg(i, 5, 10, QLatin1Char('0')); };
    {
        auto scrips = db().bulkInsert("SYSADM.SHAREMST", {"SH_CODE", "ISINCODE", "SH_NAME", "SH_SYMBOL"});
        auto rows = db().bulkInsert("SYSADM.DEMATLGR", {"DDATE", "TRXTYPE", "CLIENTCD", "CLIENTTO", "SCRIPCD", "DEBIT", "CREDIT"});
        for (int i = 0; i < many; ++i) {
            scrips->add({code(i), isin(i), "MANY " + code(i), "MANY" + code(i)});
            rows->add({day(2024, 4, 1), "B", "BEN01", "C003", code(i), double(i + 1), 0.0});
        }
        scrips->finish();
        rows->finish();
    }
    const auto o = options();
    auto result = run(o);
    ASSERT_TRUE(result.failures.isEmpty()) << result.failures.join('\n').toStdString();
    const QStringList nse = fileLines("M1001_HS_01042024_01.csv"), bse = fileLines("B2002_HS_01042024.csv"),
                      msei = fileLines("MSEI_HS_01042024_01.csv");
    EXPECT_EQ(nse.size(), result.lines + 1);
    int next = 0, lastLine = 0;
    for (int n = 1; n < nse.size(); ++n) {
        const QStringList f = nse[n].split(',');  // a name may hold a comma: only the added lines are read by field
        if (next < many && f.size() == 11 && f[5] == isin(next)) {
            EXPECT_EQ(f[9], QString::number(next + 1));
            lastLine = n + 1;
            ++next;
        }
        EXPECT_EQ(msei[n], '"' + f[0] + '"' + nse[n].mid(f[0].size())) << n;
        EXPECT_TRUE(bse[n].endsWith(",A")) << n;
    }
    EXPECT_EQ(next, many);
    EXPECT_EQ(bse.size(), nse.size());
    EXPECT_EQ(msei.size(), nse.size());
    ASSERT_GT(lastLine, int(holding::kLinePiece) + 1);

    const QByteArray before = fileBytes(path("M1001_HS_01042024_01.csv"));
    db().exec("UPDATE SYSADM.SHAREMST SET SH_NAME = :N, SH_SYMBOL = :N WHERE SH_CODE = :C",
              {{"N", QString::fromUtf8("MANY \xE2\x82\xB9")}, {"C", code(many - 1)}});
    result = run(o);
    ASSERT_EQ(result.failures.size(), 1);
    EXPECT_EQ(result.failures[0], QString::fromUtf8("01-04-2024: M1001_HS_01042024_01.csv, line %1: the character \"\xE2\x82\xB9\" (U+20B9)"
                                                    " cannot be written in Windows-1252")
                                      .arg(lastLine));
    EXPECT_EQ(fileBytes(path("M1001_HS_01042024_01.csv")), before);
    EXPECT_EQ(folderFiles().size(), 3);
}

}  // namespace
TAMVEX_ON_ENGINES(HoldingFiles);
}  // namespace tamvex::test
