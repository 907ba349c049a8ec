// The exchanges' client margin reporting files: one golden per layout, the reporting
// amounts, a day without rows, the member id, the file's place, and the screen's frame.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

#include "core/screen/ScreenSupport.h"
#include "daily_collateral/DailyFixture.h"
#include "daily_margin/DailyMarginScreen.h"
#include "daily_margin/DailyMarginTables.h"
#include "daily_margin/statements/ReportingFiles.h"
#include "platform/db/Db.h"
#include "platform/io/TextFile.h"
#include "support/Controls.h"
#include "support/Golden.h"

namespace tamvex::test {
namespace {

using dmargin::Amount;
using dmargin::ReportingFileOptions;

Amount a(const char* text) { return text ? Amount(Decimal8::fromText(QString::fromLatin1(text))) : std::nullopt; }
QString t(const Amount& x) { return x ? x->toText() : QStringLiteral("-"); }

// S, D, L, P -> INIT_C OTH_C MTM_C INIT_D OTH_D MTM_D ("-" empty).
TEST(ReportingAmounts, CasesInOrderWithEmptyValues)
{
    const struct {
        const char *s, *d, *l, *p, *expect;
        bool earlier = false;
    } cases[] = {
        {"100", "20", "10", "150", "120 20 10 120 20 10"},
        {"100", "20", "10", "110", "100 10 0 100 20 10"},
        {"100", "20", "10", "80", "20 0 0 20 20 10"},
        {"100", "20", "-30", "150", "130 20 0 130 20 0"},      // a profit: L+ is 0
        {"100", "20", "-30", "110", "100 10 0 100 20 -10"},    // short of S + D: the larger of the gap and L
        {"100", "20", "10", "125", "100 20 5 100 20 10"},
        {nullptr, "20", "10", "150", "- 20 10 - 20 10"},       // no S: nothing compares
        {"100", "20", "10", nullptr, "- 20 10 - 20 10"},       // no P
        {"100", nullptr, "10", "150", "100 0 10 100 0 10"},    // no D: S + D is empty
        {"100", "20", nullptr, "150", "100 20 0 100 20 0"},    // no L
        // The earlier screen: INIT without the excess, INIT_D negative when short, MTM
        // against the loss or profit as it stands.
        {"100", "20", "10", "150", "100 20 10 100 20 10", true},
        {"100", "20", "10", "80", "20 0 0 -20 20 10", true},
        {"100", "20", "-30", "110", "100 10 0 100 20 0", true},
        {"100", "20", "-30", "85", "15 0 0 -15 20 -5", true},
    };
    for (const auto& c : cases) {
        const dmargin::ReportingAmounts r = dmargin::reportingAmounts(a(c.s), a(c.d), a(c.l), a(c.p), c.earlier);
        EXPECT_EQ(QStringList({t(r.initC), t(r.othC), t(r.mtmC), t(r.initD), t(r.othD), t(r.mtmD)}).join(QLatin1Char(' ')),
                  QString::fromLatin1(c.expect))
            << c.s << " " << c.d << " " << c.l << " " << c.p;
    }
}

class ReportingFilesTest : public DailyDbTest {
protected:
    void SetUp() override
    {
        DailyDbTest::SetUp();
        dmargin::ensureDailyMarginTables(s());
        s().gComDbUser = QStringLiteral("COMM");
        insert(QStringLiteral("COMM.PARA"), {"EXCHANGE", "NSETRDID"},
               {{QStringLiteral("MCX"), QStringLiteral("56789")}, {QStringLiteral("NCDEX"), QStringLiteral("01234")}});
        const QVariant none(QMetaType(QMetaType::QString));
        const QVariant noAmount;
        const auto row = [&](const QVariant& exch, const char* code, const QVariantList& amounts, const QVariant& actype) {
            QVariantList r{day, exch, QString::fromLatin1(code), QString::fromLatin1(code)};
            r << amounts << actype;
            return r;
        };
        // SPANMARGIN, MTMVALUE, DEPOSIT_FINAL, MTMLOSS, TOTALMGN, DELVMGN, VAR_ELM, PEAK, PEAK_DEPOSIT, SHORT_PEAK
        insert(QStringLiteral("SYSADM.MARGIN_DEPOSIT"),
               {"WDATE", "EXCH", "CLIENTCD", "ACTUALCODE", "SPANMARGIN", "MTMVALUE", "DEPOSIT_FINAL", "MTMLOSS", "TOTALMGN", "DELVMGN",
                "VAR_ELM", "PEAK", "PEAK_DEPOSIT", "SHORT_PEAK", "ACTYPE"},
               {row(QStringLiteral("NFO"), "A1", {100.0, 5.0, 150.5, 10.0, 130.0, 20.0, 7.0, 90.0, 80.0, -10.0}, none),
                row(none, "A2", {noAmount, noAmount, -40.0, -3.25, 60.0, noAmount, noAmount, 60.0, 0.0, noAmount}, QStringLiteral("P")),
                row(QStringLiteral("NFO"), "A3", {50.0, 0.0, 10.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0}, none),
                row(QStringLiteral("NFO"), "A4", {1234567.8, 0.0, noAmount, 0.0, 0.0, 0.0, 0.0, 50.0, 0.0, -50.0}, QStringLiteral("C")),
                row(QStringLiteral("NCOM"), "B1", {10.0, 1.0, 20.0, 0.0, 10.0, 0.0, 0.0, 10.0, 10.0, 0.0}, none),
                row(QStringLiteral("NSE"), "C1", {100.0, 0.0, 90.0, 10.0, 117.0, noAmount, 7.0, 100.0, 90.0, -10.0}, none),
                row(QStringLiteral("NSESX"), "X1", {30.0, 2.0, -25.5, 1.0, 31.0, 0.0, 0.0, 31.0, 0.0, -31.0}, none),
                row(QStringLiteral("MCX"), "M1", {100.0, 0.0, 150.0, 10.0, 130.0, 20.0, 0.0, 140.0, 140.0, 0.0}, none),
                row(QStringLiteral("MCX"), "M2", {100.0, 0.0, 110.0, 10.0, 130.0, 20.0, 0.0, 140.0, 110.0, -30.0}, none),
                row(QStringLiteral("MCX"), "M3", {100.0, 0.0, 80.0, 10.0, 130.0, 20.0, 0.0, 140.0, 80.0, -60.0}, none),
                row(QStringLiteral("MCX"), "M4", {noAmount, 0.0, 80.5, 0.0, 0.0, 0.0, 0.0, 0.0, 80.5, 0.0}, none),
                row(QStringLiteral("NCDEX"), "N2", {100.0, 0.0, noAmount, 10.0, 130.0, 20.0, 0.0, 140.0, 0.0, -140.0}, none),
                row(QStringLiteral("NCDEX"), "N1", {100.0, 0.0, 110.0, 10.0, 130.0, 20.0, 0.0, 140.0, 110.0, -30.0}, none)});
        ensureColumns(db(), QStringLiteral("COMM"), dmargin::kFoMarginMcAllocation);
        ensureColumns(db(), QStringLiteral("COMM"), dmargin::kFoMarginNcReport);
        // M1 by TR_CODE, M2 by CODE, M3 without a partner, M4 with two.
        insert(QStringLiteral("COMM.FOMARGIN_MC"), {"WDATE", "EXCHANGE", "CODE", "TR_CODE", "INTRADAYSHORTALLO", "EODALLO"},
               {{day, QStringLiteral("MCX"), QStringLiteral("X"), QStringLiteral("M1"), 12.5, 0.0},
                {day, QStringLiteral("MCX"), QStringLiteral("M2"), none, 0.0, 3.0},
                {day.addDays(-1), QStringLiteral("MCX"), QStringLiteral("M3"), QStringLiteral("M3"), 1.0, 1.0},
                {day, QStringLiteral("MCX"), QStringLiteral("M4"), QStringLiteral("M4"), 1.0, 2.0},
                {day, QStringLiteral("MCX"), QStringLiteral("M4"), QStringLiteral("M4"), 1.0, 2.0}});
        insert(QStringLiteral("COMM.FOMARGIN_NC"),
               {"WDATE", "EXCHANGE", "CODE", "TR_CODE", "T_IMPSA", "T_EOD", "T_PSA", "EXCESS_ICCL", "EXCESS_MCXCCL", "EXCESS_NCL",
                "EXCESS_OTHCL", "DELAY_PAR", "TRADE_WR_CODE", "TOT_EOD_S", "TOT_PSA_S"},
               {{day, QStringLiteral("NCDEX"), QStringLiteral("N1"), QStringLiteral("N1"), 1.0, 2.5, 3.0, 0.0, 0.0, 0.0, 0.0, 0.0, 2.0, 4.0, 5.0},
                {day, QStringLiteral("NCDEX"), QStringLiteral("N2"), none, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0}});
    }
    const QDate day = d("2024-06-14");

    ReportingFileOptions options(const char* exchange)
    {
        ReportingFileOptions o;
        o.day = day;
        o.exchange = QString::fromLatin1(exchange);
        o.path = QDir(s().programFolder()).filePath(o.exchange + QStringLiteral(".CSV"));
        return o;
    }
    // The file's bytes as text, line ends shown.
    static std::string bytes(const QString& path)
    {
        QFile f(path);
        const QByteArray b = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing) ") + path.toUtf8();
        return b.toStdString();
    }
};

TEST_P(ReportingFilesTest, WritesEachLayoutAsItsGolden)
{
    const struct {
        const char* exchange;
        int lines;
        const char* memberId;
    } cases[] = {{"NFO", 3, ""}, {"NCOM", 1, ""}, {"NSE", 1, ""}, {"NSESX", 1, ""}, {"MCX", 4, "56789"}, {"NCDEX", 3, "01234"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.exchange);
        s().gMemberId.clear();
        const ReportingFileOptions o = options(c.exchange);
        EXPECT_EQ(dmargin::MARGIN_EXP(s(), o), c.lines);
        EXPECT_EQ(bytes(o.path), bytes(goldenPath(QStringLiteral("daily_margin"), QString::fromLatin1(c.exchange) + QStringLiteral(".CSV"))));
        EXPECT_EQ(s().gMemberId, QString::fromLatin1(c.memberId));
    }
}

// A day without rows, or an exchange without a layout, writes no file; a commodity exchange
// without its parameters row fails before any file is touched.
TEST_P(ReportingFilesTest, NothingToWriteAndNoMemberId)
{
    for (const char* exch : {"NFO", "NCDEX", "BCOM", "ICEX", "nfo"}) {
        SCOPED_TRACE(exch);
        ReportingFileOptions o = options(exch);
        if (dmargin::reportingLayout(o.exchange) != dmargin::ReportingLayout::None) o.day = day.addDays(1);
        EXPECT_EQ(dmargin::MARGIN_EXP(s(), o), 0);
        EXPECT_FALSE(QFile::exists(o.path));
    }
    db().exec(QStringLiteral("DELETE FROM COMM.PARA WHERE EXCHANGE = 'MCX'"));
    db().exec(QStringLiteral("UPDATE COMM.PARA SET NSETRDID = NULL WHERE EXCHANGE = 'NCDEX'"));
    for (const char* exch : {"MCX", "NCDEX"}) {
        s().gMemberId = QStringLiteral("OLD");
        const ReportingFileOptions o = options(exch);
        EXPECT_THROW(dmargin::MARGIN_EXP(s(), o), kit::Refusal);
        EXPECT_FALSE(QFile::exists(o.path));
        EXPECT_EQ(s().gMemberId, QString());
    }
}

// Amounts as stored, to the paisa: halves of a paisa round away from zero (as the server
// stores them), a sum's binary tail and the widest amount print plainly.
TEST_P(ReportingFilesTest, AmountsRoundedToThePaisa)
{
    const QDate next = day.addDays(2);
    insert(QStringLiteral("SYSADM.MARGIN_DEPOSIT"),
           {"WDATE", "EXCH", "CLIENTCD", "ACTUALCODE", "SPANMARGIN", "MTMVALUE", "DEPOSIT_FINAL", "MTMLOSS", "TOTALMGN", "DELVMGN",
            "VAR_ELM", "PEAK", "PEAK_DEPOSIT", "SHORT_PEAK"},
           {{next, QStringLiteral("NFO"), QStringLiteral("D1"), QStringLiteral("D1"), 1.005, 2.675, 0.125, -0.005, 1234567.85, 0.1 + 0.2,
             0.0, 999999999999.99, -0.07, 0.0}});
    ReportingFileOptions o = options("NFO");
    o.day = next;
    ASSERT_EQ(dmargin::MARGIN_EXP(s(), o), 1);
    EXPECT_EQ(bytes(o.path), "16-Jun-2024,D1,1.01,0.00,2.68,0.30,-0.01,1234567.85,999999999999.99,C,0.13,-0.07\r\n");
}

// The lines go to the file as they are made: a code the file's encoding cannot hold, after
// good lines, fails the export and leaves the file of an earlier export as it was.
TEST_P(ReportingFilesTest, FailedExportLeavesTheEarlierFile)
{
    const ReportingFileOptions o = options("NFO");
    ASSERT_EQ(dmargin::MARGIN_EXP(s(), o), 3);
    const std::string earlier = bytes(o.path);
    insert(QStringLiteral("SYSADM.MARGIN_DEPOSIT"), {"WDATE", "EXCH", "CLIENTCD", "ACTUALCODE", "SPANMARGIN", "TOTALMGN"},
           {{day, QStringLiteral("NFO"), QStringLiteral("Z1"), QStringLiteral("Z\u20B9"), 1.0, 1.0}});
    EXPECT_THROW(dmargin::MARGIN_EXP(s(), o), TextFileError);
    EXPECT_EQ(bytes(o.path), earlier);
    EXPECT_EQ(QDir(s().programFolder()).entryList({QStringLiteral("NFO.CSV*")}, QDir::Files), QStringList{"NFO.CSV"});
}

// The earlier screen: NCOM has no layout; MCX rows without requirement are left out and
// INIT_C keeps to the span.
TEST_P(ReportingFilesTest, EarlierScreenVariant)
{
    ReportingFileOptions o = options("NCOM");
    o.earlierScreen = true;
    EXPECT_EQ(dmargin::reportingFileLines(s(), o), QStringList{});
    o = options("MCX");
    o.earlierScreen = true;
    EXPECT_EQ(dmargin::reportingFileLines(s(), o),
              (QStringList{"14JUN2024,56789,M1,100.00,20.00,10.00,,,10,100,20,100,140,140,0,12.5,0,,",
                           "14JUN2024,56789,M2,100.00,20.00,10.00,,,0,100,10,100,140,110,30,0,3,,"}));
}

TEST_P(ReportingFilesTest, FileNamesOfTheExportFileBox)
{
    const QString folder = s().programFolder();
    EXPECT_EQ(dmargin::reportingFilePath(s(), QStringLiteral("C:\\F_MRG_TM_14062024_01.CSV")), folder + QStringLiteral("/F_MRG_TM_14062024_01.CSV"));
    EXPECT_EQ(dmargin::reportingFilePath(s(), QStringLiteral("d:\\out\\MCX_MARGIN_20240614_.M01")), folder + QStringLiteral("/MCX_MARGIN_20240614_.M01"));
    EXPECT_EQ(dmargin::reportingFilePath(s(), QStringLiteral("/tmp/x/NSE.CSV")), QStringLiteral("/tmp/x/NSE.CSV"));
    for (const char* none : {"", "  ", "C:\\", "/tmp/x/"}) EXPECT_EQ(dmargin::reportingFilePath(s(), QString::fromLatin1(none)), QString()) << none;
    EXPECT_EQ(dmargin::reportingFilePath(s(), QStringLiteral("../NSE.CSV")), folder + QStringLiteral("/__NSE.CSV"));
    EXPECT_EQ(*dmargin::defaultExportFile(QStringLiteral("NCDEX"), QStringLiteral("14-06-2024"), QStringLiteral("01234"), QTime(9, 5, 7)),
              QStringLiteral("C:\\01234_MGN_14062024090507.CSV"));
}

// The frame's Export: an empty date, an exchange without a layout, then the NSE file under its
// default name in the program folder.
TEST_P(ReportingFilesTest, ScreenExportsTheChosenExchange)
{
    dmargin::DailyMarginScreen screen(s(), QString::fromLatin1(dmargin::kDailyMarginMenu));
    auto* date = control<QLineEdit>(screen, "Text1");
    auto* exch = control<QComboBox>(screen, "Combo1");
    auto* file = control<QLineEdit>(screen, "Text5");
    const QDir folder(s().programFolder());
    // The box names the file the export writes, not a drive of another system.
    EXPECT_EQ(file->text(), folder.filePath(QStringLiteral("MARGIN.CSV")));
    ui().clearShown();
    date->clear();
    control<QPushButton>(screen, "Command7")->click();
    exch->setCurrentText(QStringLiteral("BCOM"));
    date->setText(QStringLiteral("14-06-2024"));
    control<QPushButton>(screen, "Command7")->click();
    exch->setCurrentText(QStringLiteral("NSE"));
    screen.Combo1_Click();
    const QString written = folder.filePath(QStringLiteral("C_MRG_TM_14062024_01.CSV"));
    EXPECT_EQ(file->text(), written);
    control<QPushButton>(screen, "Command7")->click();
    ASSERT_EQ(messages().size(), 3);
    EXPECT_EQ(messages().mid(0, 2), (QStringList{"Margin Date is Missing!", "No reporting file layout for exchange BCOM."}));
    EXPECT_TRUE(messages()[2].startsWith("File Exported Successfully\n\n" + written + "\n")) << messages()[2].toStdString();
    EXPECT_TRUE(messages()[2].endsWith(" line(s) written"));
    EXPECT_EQ(file->text(), written);
    EXPECT_EQ(bytes(written), bytes(goldenPath(QStringLiteral("daily_margin"), QStringLiteral("NSE.CSV"))));

    // Export(HTML): a statement per client with a margin and a segment row, in the day's folder.
    insert(QStringLiteral("SYSADM.PARTYMST"), {"PAR_CODE", "PAR_NAME"}, {{QStringLiteral("A1"), QStringLiteral("A One")}});
    finalRow(day, ReportRow(QStringLiteral("A1"), QStringLiteral("FO"), {{10, 500.0}}));
    ui().clearShown();
    control<QPushButton>(screen, "Command5")->click();
    const QString day = QDir(s().programFolder()).filePath(QStringLiteral("14062024"));
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Successfully Generated\n1 statement(s) written to ") + QDir::toNativeSeparators(day)});
    EXPECT_TRUE(QFile::exists(QDir(day).filePath(QStringLiteral("MGN_A1_14062024.html"))));
}

TAMVEX_ON_ENGINES(ReportingFilesTest);

}  // namespace
}  // namespace tamvex::test
