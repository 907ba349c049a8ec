// The exchanges' upload files of a shown statement: the NSE workbook from the template and
// the BSE, MCX and NCDEX CSV files, each checked against its golden file.
#include <QTemporaryDir>

#include "ReportFixture.h"
#include "core/screen/ScreenSupport.h"
#include "core/session/Settings.h"
#include "platform/io/WorkbookReader.h"
#include "platform/io/WorkbookTemplate.h"
#include "supervision/report/statement/UploadFiles.h"

namespace tamvex::test::supvtest {
namespace {

using tamvex::supv::ShownStatement;
using tamvex::supv::StatementItems;

const QDate kMarch(2024, 3, 5);

class UploadFiles : public ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        insert("SYSADM.STNMAST", {{"STN_CODE", "B"}, {"MEMBERID", "6543"}});
        insert("COMM.PARA", {{"EXCHANGE", "MCX"}, {"NSETRDID", "56789"}});
        insert("COMM.PARA", {{"EXCHANGE", "NCDEX"}, {"NSETRDID", "00123"}});
        s().gComDbUser = "COMM";
        s().gCompanyName = "MERIDIAN STOCK BROKING, MUMBAI";
        StatementItems items;
        items.v = {1250000.5, 40000, 0, 180000, 2500.25, 310000, 0, 500000, 75000, 12000.1, 20, -20};
        tamvex::supv::storeStatement(s(), kMarch, items);
        shown_.date = kMarch;
        for (double v : items.v) shown_.values << QString::number(v, 'f', 2);
    }
    QString exportFor(const QString& exchange, const QDate& day = kMarch)
    {
        return tamvex::supv::exportForUpload(s(), exchange, day, shown_);
    }
    ShownStatement shown_;
};

TEST_P(UploadFiles, CsvFilesMatchTheirGoldenFiles)
{
    const struct {
        const char* exchange;
        const char* name;
        const char* golden;
    } files[] = {{"BSE", "6543_05032024.csv", "bse_upload.csv"},
                 {"MCX", "MCX_56789_fundbal_05032024.csv", "mcx_upload.csv"},
                 {"NCDEX", "NCDEX_00123_fundbal_05032024.csv", "ncdex_upload.csv"}};
    for (const auto& f : files) {
        SCOPED_TRACE(f.exchange);
        const QString path = exportFor(f.exchange);
        EXPECT_EQ(path, QDir(programFolder()).filePath(f.name));
        EXPECT_EQ(readBytes(path), readBytes(goldenPath(f.golden)));
    }
    // A second export replaces the file; a member id that is missing leaves its part empty.
    db().exec("DELETE FROM SYSADM.STNMAST");
    EXPECT_EQ(QFileInfo(exportFor("BSE")).fileName(), "_05032024.csv");
}

TEST_P(UploadFiles, NseWorkbookCopiesTheShownValuesIntoTheTemplate)
{
    const QString path = exportFor("NSE");
    EXPECT_EQ(path, QDir(programFolder()).filePath("Supervision_Upload.xlsx"));
    const SheetCells cells = WorkbookReader(path).sheet("As on____");
    QString dump;
    for (int r = 1; r <= cells.rowCount(); ++r) {
        QStringList row;
        for (int c = 1; c <= 4; ++c) row << cells.text(r, c);
        dump += row.join('|') + '\n';
    }
    EXPECT_EQ(dump.toUtf8(), readBytes(goldenPath("nse_upload.txt")));
    EXPECT_EQ(cells.value(13, 3).toDouble(), -20.0);
    EXPECT_TRUE(WorkbookTemplate(path).sheet("As on____").isProtected());
    // The program folder holds the upload alone, no copy of the template.
    EXPECT_FALSE(QFileInfo::exists(QDir(programFolder()).filePath("Supervision.xlsx")));
}

TEST_P(UploadFiles, OnlyAStatementShownForTheDateInTheBoxIsExported)
{
    for (const char* exchange : {"NSE", "BSE", "MCX", "NCDEX"}) {
        SCOPED_TRACE(exchange);
        EXPECT_THROW(exportFor(exchange, kMarch.addDays(1)), tamvex::kit::Refusal);
        shown_.date = QDate();
        EXPECT_THROW(exportFor(exchange), tamvex::kit::Refusal);
        shown_.date = kMarch;
    }
    EXPECT_TRUE(QDir(programFolder()).entryList({"*.csv", "Supervision_Upload.xlsx"}, QDir::Files).isEmpty());

    // A statement row that is gone gives no file either.
    db().exec("DELETE FROM SYSADM.ENH_SUPERVISION");
    EXPECT_THROW(exportFor("MCX"), tamvex::kit::Refusal);
}

// The program's own template is there whatever the program folder is; a folder that cannot
// be written is named with the file that could not be.
TEST_P(UploadFiles, AnUnwritableProgramFolderIsNamed)
{
    QTemporaryDir dir;
    QFile blocker(dir.filePath("file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    s().settings().setValue("Paths/ProgramFolder", dir.filePath("file/program"));
    try {
        exportFor("NSE");
        FAIL() << "no error";
    } catch (const std::exception& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(
            "Cannot write " + QDir(dir.filePath("file/program")).absoluteFilePath("Supervision_Upload.xlsx")))
            << e.what();
    }
}

TEST_P(UploadFiles, AmountsArePlainDecimals)
{
    const std::pair<double, const char*> cases[] = {{250.5, "250.5"}, {100, "100"},   {-20, "-20"},  {0.05, "0.05"},
                                                    {-0.004, "0"},   {12.1, "12.1"}, {1e11, "100000000000"}};
    for (const auto& [v, text] : cases) EXPECT_EQ(tamvex::supv::plainAmount(v), text) << v;
}

TAMVEX_ON_ENGINES(UploadFiles);

}  // namespace
}  // namespace tamvex::test::supvtest
