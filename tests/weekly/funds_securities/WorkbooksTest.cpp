// The MCX upload workbooks, checked cell by cell, and the numbered NSE file with its day
// counter, on both engines.
#include <QFileInfo>

#include "FundsFixture.h"
#include "platform/io/Workbook.h"
#include "platform/io/WorkbookReader.h"
#include "platform/io/WorkbookTemplate.h"
#include "platform/ui/ScriptedUi.h"
#include "weekly/funds_securities/balance/BalanceShow.h"
#include "weekly/funds_securities/sheets/GridLayouts.h"
#include "weekly/funds_securities/isin_detail/IsinDetails.h"
#include "weekly/funds_securities/upload/McxWorkbooks.h"
#include "weekly/funds_securities/upload/NseWorkbook.h"

using namespace tamvex;
using namespace tamvex::test::funds;

namespace {

const QString kNbsp = QString(QChar(0x00A0));

class FundsWorkbooks : public FundsTest {
protected:
    // A "Show" result of the exchange with the given client rows under its layout.
    fundsec::BalanceResult shown(const QString& exchange, const std::vector<QStringList>& rows, const QString& memberId = {})
    {
        fundsec::BalanceResult b;
        b.dbMode = "CAP";
        b.exchange = exchange;
        b.request = request(exchange);
        b.asOn = kAsOn;
        b.asOnText = b.request.asOnText;
        b.memberId = memberId;
        b.sheet = fundsec::balanceLayout("CAP", exchange, false);
        if (exchange == "NSE") b.sheet.setRows(3);
        for (const QStringList& r : rows) b.sheet.addRow(r);
        b.clientRows = int(rows.size());
        return b;
    }
    // Every cell of the first `columns` columns of a sheet, row by row ("|"-joined).
    static QStringList cells(const SheetCells& sheet, int columns)
    {
        QStringList out;
        for (int r = 1; r <= sheet.rowCount(); ++r) {
            QStringList row;
            for (int c = 1; c <= columns; ++c) row << sheet.text(r, c);
            out << row.join('|');
        }
        return out;
    }
};

const QStringList kUploadHeadings = {
    "|||End of day " + kNbsp + "Fund Balances||End of day securities balance||Details of Securities pledged|||"
    "End of the day Commodities balance and details of pledge|||",
    "Client Name*|Unique Client Code*|Client Pan No*|Fund balance (MCX)(Rs.)*|Net across Exchanges(Rs.)*|"
    "Total number of ISINs*|Total quantity of securities*|Total Number of ISINs Pledged|Quantity of securities pledged*|"
    "Funds raised-Secuirities(Rs.)*|Total number of Commodities *|Total number of Commodites pledge*|"
    "Fund Raised-Commodities(Rs.)*|Last balance settlement date(dd/mm/yyyy)"};

const QStringList kClientA = {"KAMAL DESAI", "K1", "ABCDE1234F", "300.00", "800.00", "1", "7", "1", "2", "200.00",
                              "0", "0", "0.00", "01-AUG-24", "AHD"};
const QStringList kClientB = {"NAME OF K2", "K2", "NNNNN1111N", "0.00", "0.00", "0", "0", "0", "0", "0.00", "0", "0", "0.00", "NA", ""};

}  // namespace

TEST_P(FundsWorkbooks, UploadSheetCellByCell)
{
    fundsec::BalanceResult b = shown("MCXCOM", {});
    b.sheet.setCols(16);  // with the branch column, which the sheet leaves out
    b.sheet.addRow(kClientA);
    b.sheet.addRow(kClientB);
    b.clientRows = 2;
    const auto path = fundsec::COM_MCX_EXPORT(s(), b);
    ASSERT_TRUE(path);
    EXPECT_EQ(QFileInfo(*path).fileName(), "Upload.xlsx");
    EXPECT_EQ(ui().messages.back(), (Shown{"Supervision File Successfully Exported : " + *path, "Message", Icon::Information}));
    const SheetCells upload = WorkbookReader(*path).sheet("Upload");
    QStringList expected = kUploadHeadings;
    expected << kClientA.mid(0, 14).join('|') << kClientB.mid(0, 14).join('|');
    EXPECT_EQ(cells(upload, 14), expected);
    EXPECT_EQ(upload.columnCount(), 14);  // nothing from column O on
    EXPECT_TRUE(WorkbookTemplate(*path).sheet("Upload").isProtected());
    // The template itself stays as it was, and no copy of it is left in the program folder.
    EXPECT_EQ(cells(WorkbookReader(s().programTemplate("Supervision_Sec_Com.xlsx")).sheet("Upload"), 14), kUploadHeadings);
    EXPECT_FALSE(QFileInfo::exists(folder() + "/Supervision_Sec_Com.xlsx"));

    // A grid of its headings alone writes nothing and says so; the earlier file stays.
    ui().clearShown();
    EXPECT_FALSE(fundsec::COM_MCX_EXPORT(s(), shown("MCXCOM", {})));
    EXPECT_TRUE(ui().messages.back().text.startsWith("No data to export for MCXCOM as on ")) << ui().messages.back().text.toStdString();
    EXPECT_TRUE(ui().questions.empty());
    EXPECT_EQ(cells(WorkbookReader(*path).sheet("Upload"), 14), expected);
}

TEST_P(FundsWorkbooks, NewWorkbookWithTheIsinDetails)
{
    s().gComDbUser = "COMM";
    for (const char* code : {"K1", "K2", "K3"}) {
        client(code, {{"ITAXNO", QString(code) == "K2" ? QVariant() : QVariant("ABCDE1234F")}}, "COMM");
        insert("COMM.PARTYMST_FIXES", {{"PARTY_CD", code}, {"EXCHANGE", "MCX"}, {"SHORTCODE", QString("S") + code}});
    }
    db().exec("UPDATE COMM.PARTYMST SET BRANCHIND = 'TM01' WHERE PAR_CODE = 'K3'");
    fund("K1", "INE001", "N", 10, 1000, "ALPHA LTD");
    fund("K1", "INE001", "Y", 4, 400.5, "ALPHA LTD");
    fund("K2", "INE002", QVariant(), 5, 50, "BETA LTD");  // no flag: held
    fund("K3", "INE003", "N", 1, 1, "GAMMA LTD");          // a trading member's client
    fundsec::BalanceResult b = shown("MCXCOM", {kClientA});
    const auto path = fundsec::COM_MCX_EXPORT_NEW(s(), b);
    ASSERT_TRUE(path);
    EXPECT_EQ(QFileInfo(*path).fileName(), "MCX_16082024.xlsx");
    const WorkbookReader book(*path);
    EXPECT_EQ(cells(book.sheet("Upload"), 14), kUploadHeadings + QStringList{kClientA.mid(0, 14).join('|')});
    EXPECT_EQ(cells(book.sheet("details"), 8),
              QStringList({"|||End of day securities balance|||Details of Securities pledged|",
                           "Client Name|Unique Client Code *|Client PAN No *|ISINs *|Name of the Securities*|Quantity of Securities *|"
                           "Quantity of securities pledged *|Funds Raised-Securities (Rs.)*",
                           "NAME OF K1|K1|ABCDE1234F|INE001|ALPHA LTD|14|4|400.50", "NAME OF K2|K2||INE002|BETA LTD|5|0|0.00"}));

    // Short codes, and the trading member's client with "Include TM Code".
    b.parameters.en7DaysClient = "X";
    b.request.includeTm = true;
    ui().answer(Answer::Yes);
    ASSERT_TRUE(fundsec::COM_MCX_EXPORT_NEW(s(), b));
    const SheetCells details = WorkbookReader(*path).sheet("details");
    EXPECT_EQ(QStringList({details.text(3, 2), details.text(4, 2), details.text(5, 2)}), QStringList({"SK1", "SK2", "SK3"}));

    // No detail rows: the details sheet stays the template's.
    db().exec("DELETE FROM SYSADM.SECURITY_FUND");
    ui().answer(Answer::Yes);
    ASSERT_TRUE(fundsec::COM_MCX_EXPORT_NEW(s(), b));
    EXPECT_EQ(WorkbookReader(*path).sheet("details").rowCount(), 2);

    // The details alone, from row 2 (no control runs it).
    fund("K1", "INE001", "Y", 4, 400.5, "ALPHA LTD");
    fundsec::IsinRequest r;
    r.asOn = kAsOn;
    r.exchange = "MCXCOM";
    ui().answer(Answer::Yes);
    ASSERT_TRUE(fundsec::export_isin(s(), b.asOnText, fundsec::mcxWorkbookDetails(s(), r)));
    const SheetCells alone = WorkbookReader(*path).sheet("details");
    EXPECT_EQ(alone.text(1, 3), "PanNo ");
    EXPECT_EQ(cells(alone, 8).mid(1), QStringList{"NAME OF K1|K1|ABCDE1234F|INE001|ALPHA LTD|4|4|400.50"});
}

TEST_P(FundsWorkbooks, BlocksGrowPastTheirRowsAndStopAtASheetsEnd)
{
    EXPECT_EQ(fundsec::blockRows(s(), 2, 10), 100000);
    EXPECT_EQ(fundsec::blockRows(s(), 2, 150000), 150002);
    EXPECT_EQ(fundsec::blockRows(s(), 2, kMaxSheetRows - 2), kMaxSheetRows);
    EXPECT_TRUE(ui().messages.empty());
    EXPECT_FALSE(fundsec::blockRows(s(), 2, kMaxSheetRows - 1));
    EXPECT_EQ(ui().messages.back().title, "Validate");
}

TEST_P(FundsWorkbooks, NumberedNseFiles)
{
    const QStringList a = {"ANITA SHAH", "C1", "ABCDE1234F", "anita@example.in", "9800000001", "1000.25", "1500.50", "2", "17",
                           "1", "4", "400.00", "05-JUL-24"};
    const fundsec::BalanceResult b = shown("NSE", {a, a}, "12345");
    const auto first = fundsec::NSE_EXPORT(s(), b);
    ASSERT_TRUE(first);
    EXPECT_EQ(QFileInfo(*first).fileName(), "12345_Aug_24_C_01.csv");
    EXPECT_EQ(ui().messages.back().text, "Supervision File Successfully Exported : " + *first);
    expectGolden(*first, "nse_numbered.csv");
    const auto counter = [&] {
        QStringList out;
        for (const Row& r : db().rows("SELECT EXCH, WDATE, RECORD FROM SYSADM.EN_RECORD ORDER BY WDATE"))
            out << QString("%1 %2 %3").arg(r.text(0), r.date(1).toString("dd-MM-yyyy"), r.text(2));
        return out;
    };
    EXPECT_EQ(counter(), QStringList{"NSE 20-08-2024 1"});
    EXPECT_EQ(QFileInfo(*fundsec::NSE_EXPORT(s(), b)).fileName(), "12345_Aug_24_C_02.csv");
    EXPECT_EQ(counter(), QStringList{"NSE 20-08-2024 2"});

    // A number whose file lies in the folder already is passed over; so is a new day's 01.
    QFile(folder() + "/12345_Aug_24_C_03.csv").open(QIODevice::WriteOnly);
    EXPECT_EQ(QFileInfo(*fundsec::NSE_EXPORT(s(), b)).fileName(), "12345_Aug_24_C_04.csv");
    s().setToday(QDate(2024, 8, 21));
    EXPECT_EQ(fundsec::RECORD(s()), 1);
    EXPECT_EQ(QFileInfo(*fundsec::NSE_EXPORT(s(), b)).fileName(), "12345_Aug_24_C_05.csv");
    EXPECT_EQ(counter(), QStringList({"NSE 20-08-2024 4", "NSE 21-08-2024 5"}));
    EXPECT_EQ(fundsec::recordText(7), "07");
    EXPECT_EQ(fundsec::recordText(100), "100");

    // The new writer needs the sheets "Sheet1" and "Sheet2", which a comma-separated template lacks.
    EXPECT_THROW(fundsec::NSE_EXPORT_NEW(s(), b), WorkbookError);
    EXPECT_EQ(counter().last(), "NSE 21-08-2024 5");
    fundsec::BalanceResult noMember = b;
    noMember.memberId.clear();
    EXPECT_FALSE(fundsec::NSE_EXPORT(s(), noMember));
    EXPECT_EQ(ui().messages.back().title, "Validate");
    EXPECT_EQ(QDir(folder()).entryList({"12345_*"}, QDir::Files).size(), 5);
}

TAMVEX_ON_ENGINES(FundsWorkbooks);
