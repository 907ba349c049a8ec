// Which builder "Show" runs and which file "Export" writes, as tables of cases, and the
// refusals of "Export", on both engines.
#include <QDir>
#include <QFile>

#include "FinBankFixture.h"
#include "core/screen/Refusal.h"
#include "core/session/Settings.h"
#include "supervision/report/ReportTables.h"
#include "weekly/fin_bank/FinBankDispatch.h"

using namespace tamvex;
using namespace tamvex::test::finbank;

namespace {

class FinBankDispatch : public FinBankTest {};

struct DispatchBoxes {
    const char* company = "MERIDIAN STOCK BROKING";
    const char* mode = "CAP";
    FileType type = FileType::FinLedger;
    const char* exchange = "NSE";
    bool layout2022 = true;
    bool layout2021 = true;
    bool jaxmor = false;
    const char* to = "12-02-2021";
};

FinBankRequest dispatchRequest(Session& s, const DispatchBoxes& b)
{
    s.gCompanyName = b.company;
    s.gDbMode = b.mode;
    FinBankRequest r;
    r.fromText = "05-02-2021";
    r.toText = b.to;
    r.fileType = b.type;
    r.exchange = b.exchange;
    r.layout2022 = b.layout2022;
    r.layout2021 = b.layout2021;
    r.jaxmor = b.jaxmor;
    return r;
}

TEST_P(FinBankDispatch, ShowChoosesOneBuilder)
{
    const std::pair<DispatchBoxes, Build> cases[] = {
        {{}, Build::Capital2022},
        {{.mode = "COM"}, Build::Commodity2022},
        {{.layout2022 = false}, Build::Capital2021},
        {{.mode = "COM", .layout2022 = false}, Build::Commodity2021},
        {{.layout2022 = false, .layout2021 = false}, Build::First},
        {{.company = "CORVEL FINANCE", .layout2022 = false, .layout2021 = false}, Build::Pelko},
        {{.company = "PELKO SHARES", .layout2022 = false, .layout2021 = false}, Build::Pelko},
        {{.company = "PELKO SHARES"}, Build::Capital2022},
        {{.type = FileType::BankBook}, Build::BankSixDays},
        {{.type = FileType::BankBook, .to = "05-02-2021"}, Build::BankOneDate},
        {{.type = FileType::BankBook, .to = "5-02-2021"}, Build::BankSixDays},  // texts compared as typed
        {{.type = FileType::BankBook, .to = ""}, Build::BankSixDays},
        {{.type = FileType::BankBook, .exchange = "NCDEX", .jaxmor = true}, Build::ClearingCommodity},
        {{.type = FileType::BankBook, .jaxmor = true}, Build::Clearing},
        {{.company = "ZARVO CAPITAL", .type = FileType::BankBook, .to = "05-02-2021"}, Build::BankOneDate},
        {{.company = "ZARVO CAPITAL"}, Build::Clearing},
        {{.company = "ZARVO CAPITAL", .exchange = "MCX"}, Build::ClearingCommodity},
        {{.company = "ZARVO CAPITAL", .type = FileType::Stock}, Build::ClearingStock},
        {{.company = "XANDER CLEARING", .type = FileType::StockValue}, Build::ClearingStockValue},
        {{.company = "JAXMOR SECURITIES"}, Build::Capital2022},
    };
    int i = 0;
    for (const auto& [boxes, build] : cases) {
        SCOPED_TRACE(i++);
        EXPECT_EQ(chooseBuild(s(), dispatchRequest(s(), boxes)), build);
    }
}

TEST_P(FinBankDispatch, ExportNames)
{
    insert("SYSADM.PARA", {{"EXCHANGE", "NCDEX"}, {"NSETRDID", "00123"}});
    s().settings().setValue("Firms/NcdexClearingMemberCode", "NCL77");
    s().settings().setValue("Firms/McxMemberId", "5511");
    struct Case {
        DispatchBoxes boxes;
        const char* pan;
        const char* name;
        bool workbook;
    };
    const Case cases[] = {
        {{}, "PAN1", "PAN1_CE_12022021.csv", false},
        {{}, "", "_CE_12022021.csv", false},
        {{.to = ""}, "PAN1", "PAN1_CE_.csv", false},
        {{.company = "JAXMOR SECURITIES"}, "PAN1", "PAN1_Collat_Details_12022021_01.csv", false},
        {{.type = FileType::BankBook, .exchange = "MCX"}, "PAN1", "PAN1_BA_12022021.xls", true},
        {{.type = FileType::BankBook, .exchange = "NCDEX"}, "PAN1", "NCDEX_00123_BANKBAL_12022021.csv", false},
        {{.type = FileType::BankBook, .exchange = "BSE"}, "PAN1", "PAN1_BA_12022021.csv", false},
        {{.company = "ZARVO CAPITAL", .type = FileType::BankBook}, "PAN1", "PAN1_BA_12022021.csv", false},
        {{.company = "ZARVO CAPITAL", .type = FileType::Stock}, "PAN1", "PAN1_Collat_Sec_12022021_01.xls", true},
        {{.company = "ZARVO CAPITAL", .type = FileType::StockValue}, "PAN1", "PAN1_Collat_STOCKVAL_12022021_01.xls", true},
        {{.company = "ZARVO CAPITAL", .exchange = "NCDEX"}, "PAN1", "NCL77_CollateralDtl_12022021_01.xls", true},
        {{.company = "XANDER CLEARING", .exchange = "MCX"}, "PAN1", "EPBUploadTemplate_5511_12022021.xls", true},
        {{.company = "ZARVO CAPITAL", .exchange = "BSE"}, "PAN1", "PAN1_Collat_Details_12022021.01.xls", true},
        {{.company = "ZARVO CAPITAL"}, "PAN1", "PAN1_Collat_Details_12022021_01.xls", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto f = exportFile(s(), dispatchRequest(s(), c.boxes), c.pan);
        ASSERT_TRUE(f);
        EXPECT_EQ(f->name, c.name);
        EXPECT_EQ(f->workbook, c.workbook);
    }
}

TEST_P(FinBankDispatch, ExportRefusals)
{
    const FinBankRequest shown = period();
    LedgerFile file;
    file.captions = {"A"};
    file.add({"1"});
    ReportGrid grid;
    showInGrid(grid, file);
    FinBankRequest other = shown;
    other.includeFdr = true;
    FinBankParameters noHoldPara = parameters;
    noHoldPara.holdParaExists = false;
    struct Case {
        const char* name;
        std::optional<FinBankRequest> shown;
        FinBankRequest now;
        const FinBankParameters& p;
        const char* message;
    };
    const Case cases[] = {
        {"nothing shown", std::nullopt, shown, parameters, "Press \"Show\" first"},
        {"other options", shown, other, parameters, "The grid holds the file of other dates or options"},
        {"no member PAN table", shown, shown, noHoldPara, "The table SYSADM.HOLD_PARA does not exist"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui().clearShown();
        EXPECT_FALSE(exportShown(s(), c.shown, c.now, c.p, grid).has_value());
        ASSERT_EQ(ui().messages.size(), 1u);
        EXPECT_TRUE(ui().messages[0].text.startsWith(c.message)) << ui().messages[0].text.toStdString();
        EXPECT_EQ(ui().messages[0].title, "Validate");
    }
    ui().clearShown();
    const auto path = exportShown(s(), shown, shown, parameters, grid);
    ASSERT_TRUE(path);
    EXPECT_EQ(ui().messages[0], (Shown{"File Successfully Exported : " + *path, "Message", Icon::Information}));
    EXPECT_TRUE(path->endsWith("/AAACM1234K_CE_14082024.csv"));

    // A week without client rows: nothing is written.
    QFile::remove(*path);
    ReportGrid empty;
    LedgerFile captions;
    captions.captions = {"A"};
    showInGrid(empty, captions);
    ui().clearShown();
    EXPECT_FALSE(exportShown(s(), shown, shown, parameters, empty).has_value());
    EXPECT_EQ(ui().messages, (std::vector<Shown>{{"No data to export for " + shownText(shown), "Validate", Icon::Information}}));
    EXPECT_FALSE(QFile::exists(*path));
}

// The days each file is built from, and the refusal naming those without saved supervision
// data: the ledger files take every day of their period (holidays and week-ends too), the
// bank files take their days as they come, the clearing member's files are not checked here.
TEST_P(FinBankDispatch, EachFileChecksTheDaysItIsBuiltFrom)
{
    const QDate holiday(2024, 8, 15);
    insert("SYSADM.HOLIDAY", {{"HDATE", holiday}});
    ensureTable(s(), kTrialList);
    // Saved for Monday 12th to Friday 16th but Wednesday's trial lines and the holiday.
    for (const QDate& d : {kDay1, kDay2, kDay3, QDate(2024, 8, 16)}) {
        for (const char* table : {"DRCRCODE", "DRCRCODE_REAL", "DRCRCODE_MARGIN"}) balance(table, "C1", d, 10);
        if (d != kDay3) trial(d, "CLIENT", "B1", -10);
    }
    const auto request = [&](Build build, const QDate& from, const QDate& to) {
        DispatchBoxes b;
        b.type = build == Build::BankOneDate || build == Build::BankSixDays ? FileType::BankBook : FileType::FinLedger;
        if (build == Build::Clearing) b.company = "ZARVO CAPITAL";
        FinBankRequest r = dispatchRequest(s(), b);
        r.from = from;
        r.to = to;
        r.fromText = from.toString("dd-MM-yyyy");
        r.toText = to.toString("dd-MM-yyyy");
        return r;
    };
    const auto refusal = [&](Build build, const FinBankRequest& r, const BuildDay& fill = {}) {
        try {
            requireFileDays(s(), build, r, fill);
        } catch (const kit::Refusal& e) {
            return e.text();
        }
        return QString();
    };
    struct Case {
        Build build;
        QDate from, to;
        QString refused;
    };
    const QDate sunday(2024, 8, 18);
    const Case cases[] = {
        {Build::Capital2022, kDay1, sunday,
         "No saved supervision data for 14-08-2024, 15-08-2024, 17-08-2024, 18-08-2024: run Calc & Save Data for them first"},
        {Build::First, kDay1, kDay2, ""},
        {Build::Commodity2021, QDate(2024, 8, 15), sunday,
         "No saved supervision data for 15-08-2024, 17-08-2024, 18-08-2024: run Calc & Save Data for them first"},
        {Build::BankOneDate, kDay1, kDay1, ""},
        {Build::BankOneDate, holiday, holiday, "No saved supervision data for 15-08-2024: run Calc & Save Data for it first"},
        // From the 12th: the 12th to the 17th, whatever the To date says.
        {Build::BankSixDays, kDay1, kDay2,
         "No saved supervision data for 14-08-2024, 15-08-2024, 17-08-2024: run Calc & Save Data for them first"},
        {Build::Clearing, kDay1, sunday, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.build));
        SCOPED_TRACE(c.from.toString().toStdString());
        EXPECT_EQ(refusal(c.build, request(c.build, c.from, c.to)), c.refused);
    }
    EXPECT_EQ(fileDays(Build::BankSixDays, request(Build::BankSixDays, kDay1, kDay2))->days.size(), 6u);
    EXPECT_FALSE(fileDays(Build::Clearing, request(Build::Clearing, kDay1, kDay2)));
    EXPECT_TRUE(ui().questions.empty());

    // Offered a build, the missing days are built on Yes and the file may be made.
    std::vector<QDate> built;
    const BuildDay fill = [&](const QDate& d) {
        built.push_back(d);
        trial(d, "CLIENT", "B1", -10);
    };
    const FinBankRequest six = request(Build::BankSixDays, kDay1, kDay2);
    ui().answer(Answer::Yes);
    EXPECT_EQ(refusal(Build::BankSixDays, six, fill), QString());
    EXPECT_EQ(built, (std::vector<QDate>{kDay3, holiday, QDate(2024, 8, 17)}));
    EXPECT_EQ(refusal(Build::BankSixDays, six), QString());
}

}  // namespace

TAMVEX_ON_ENGINES(FinBankDispatch);
