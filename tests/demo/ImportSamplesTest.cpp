// The demo's sample files: every one imports through its reader on a demo data source.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <map>
#include <optional>

#include "DemoFixture.h"
#include "balance_report/files/RepledgeImport.h"
#include "daily_collateral/margin_detail/FdrCashImport.h"
#include "demo/DemoImports.h"
#include "imports/ImportFixture.h"
#include "imports/api/ApiFiles.h"
#include "imports/clearing/CollateralReaders.h"
#include "imports/repledge/RepledgeHold.h"
#include "imports/trades/LastTradeDates.h"
#include "imports/ucc/UccReaders.h"
#include "platform/io/TextFile.h"
#include "support/TableRows.h"
#include "weekly/exports/Shortage.h"

using namespace tamvex;

class ImportSamples : public test::ImportTest {};

TEST_P(ImportSamples, EverySampleFileImports)
{
    createDemoData(db(), test::demoOptions(80, 2000));
    QTemporaryDir dir;
    const QString folder = dir.filePath("samples");
    const std::vector<ImportSample> samples = writeImportSamples(db(), "SYSADM", folder, test::kDemoToday);
    EXPECT_TRUE(QFileInfo::exists(QDir(folder).filePath("README.txt")));

    using Reader = kit::ImportStatus (*)(Session&, const kit::ImportRequest&);
    const std::map<QString, Reader> readers = {
        {"MG01", &NseMarginImp},         {"MG05", &MG05Imp},         {"MG11", &FOImp},
        {"VANDU", &VanduImp},            {"UCC-NSE", &UCCCODE},      {"UCC-BSE", &UCCCODE_BSE},
        {"UCC-MCXCOM", &UCCCODE_MCX},    {"UCC-NCDEX", &UCCCODE_EXCHNCDEX}, {"UCC-NCDEX (Jorla)", &UCCCODE_NCDEX},
        {"UCC-ICEX", &UCCCODE_ICEX},     {"UCC-MSEICM", &UCCCODE_MSEICM}, {"UCC-MSEICD", &UCCCODE_MSEICD},
        {"MAXTDATE", &MAX_TRDATE},       {"REPLEDGE_HOLD_NSDL", &REPLEDGE_HOLD_NSDL}, {"Holding", &HOLD},
        {"Financial", &FIN},
    };
    ASSERT_EQ(samples.size(), 21u);
    for (const ImportSample& sample : samples) {
        SCOPED_TRACE(sample.fileName.toStdString());
        ui().clearShown();
        const kit::ImportRequest r = request(QDir(folder).filePath(sample.fileName), "17-12-2026");
        if (sample.kind == kShortageSample) {
            // The Export Reports screen's import: the shortages of the settlements paying in that day.
            EXPECT_GT(exports::importShortageFile(s(), r.fileName), 0);
            exports::ShortageExportOptions shortages;
            shortages.exchange = "NSE";
            shortages.payinDate = test::kDemoToday;
            const QString path = exports::writeShortageFile(s(), shortages, dir.path());
            ASSERT_FALSE(path.isEmpty());
            EXPECT_GT(TextReader::readAll(path, Encoding::Windows1252).size(), 1);
            continue;
        }
        if (sample.kind == kFdrCashSample) {
            EXPECT_TRUE(daily::importFdrCashFile(s(), r.fileName, "17-12-2026").imported);
        } else if (sample.kind == kRplgSample) {
            balance::RplgImportOptions rplg;
            rplg.path = r.fileName;
            rplg.date = test::kDemoToday;
            rplg.segment = "NSE";
            rplg.fileType = "CC01";
            EXPECT_EQ(balance::importRepledgeFile(s(), rplg).rows, 15);
        } else if (sample.kind.startsWith("Custom Import")) {
            EXPECT_EQ(UCCCODE_CUSTOM(s(), r, "CM", "NSE"), kit::ImportStatus::Imported);
        } else {
            ASSERT_TRUE(readers.count(sample.kind)) << sample.kind.toStdString();
            EXPECT_EQ(readers.at(sample.kind)(s(), r), kit::ImportStatus::Imported);
        }
        // The reader's own text, then its counts.
        const QStringList said = ui().messageTexts();
        ASSERT_EQ(said.size(), 1) << said.join(" | ").toStdString();
        EXPECT_TRUE(said[0].startsWith("File imported Successfully")) << said[0].toStdString();
        EXPECT_FALSE(said[0].contains(" 0 rows stored")) << said[0].toStdString();
    }
    EXPECT_EQ(updateRepledgeLedger(s(), "17-12-2026", std::nullopt), kit::ImportStatus::Imported);

    const QDate on = test::kDemoToday;
    // MG05 came after MG01: ORD 1 is its cash total.
    EXPECT_EQ(rows("SELECT ORD, AMOUNT FROM SYSADM.SUPERVISION WHERE WDATE = :D ORDER BY ORD, AMOUNT", {{"D", on}}),
              (QStringList{"1|6500000", "3|3125000.25", "5|2400000", "6|540000", "7|900000", "8|500000", "8|1000000",
                           "10|6250000", "11|850000", "12|1425000.75", "13|215000"}));
    for (const char* exch : {"NSE", "BSE", "BFO", "MCX", "NCDEX", "ICEX", "MSEICM", "MSEICD"})
        EXPECT_GT(db().scalar("SELECT COUNT(*) FROM SYSADM.UCC_CODE WHERE TDATE = :D AND EXCH = :E", {{"D", on}, {"E", exch}})
                      .toLongLong(),
                  0)
            << exch;
    EXPECT_GT(count("COM_SETTLED_CLIENTS"), 0);
    EXPECT_GT(db().scalar("SELECT COUNT(*) FROM SYSADM.REPLEDGE_HOLD_NSDL WHERE SCRIPCD IS NOT NULL").toLongLong(), 0);
    EXPECT_GT(db().scalar("SELECT COUNT(*) FROM SYSADM.DEMATLGR_REPLEDGE WHERE CLIENTCD IS NOT NULL AND CLIENTTO IS NOT NULL")
                  .toLongLong(),
              0);
    // Every repledge line names a client account, its repledge the total less the cash allocated.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.EN_STOCKRPLG R JOIN SYSADM.PARTYMST P ON P.PAR_CODE = R.CLIENT"
                          " WHERE R.WDATE = :D AND R.SEGMENT = 'NSE' AND R.FILETYPE = 'CC01' AND R.RPLG = R.TOTVAL - R.CASH_ALLO",
                          {{"D", on}})
                  .toLongLong(),
              15);
    EXPECT_GT(count("API_HOLD"), 0);
    EXPECT_GT(count("API_FIN"), 0);
}

TEST_P(ImportSamples, TheShortageSampleOfADayWithoutPayinHoldsTheLastPayinDaysSettlements)
{
    // Made on a Sunday: no settlement pays in that day.
    const QDate sunday(2026, 12, 20);
    DemoOptions o = test::demoOptions(60, 2000);
    o.today = sunday;
    createDemoData(db(), o);
    QTemporaryDir dir;
    const QString folder = dir.filePath("samples");
    writeImportSamples(db(), "SYSADM", folder, sunday);
    const std::optional<Row> last = db().first("SELECT MAX(S.PAYINDATE) FROM SYSADM.SETTFILE S WHERE S.PAYINDATE <= :D"
                                               " AND EXISTS (SELECT 1 FROM SYSADM.DELV100 D WHERE D.SETTNO = S.SETTNO)",
                                               {{"D", sunday}});
    ASSERT_TRUE(last && last->date(0).isValid());
    const QDate payin = last->date(0);
    EXPECT_LT(payin, sunday);

    const QString path = QDir(folder).filePath("SHORTAGE_20122026.csv");
    const QStringList lines = TextReader::readAll(path, Encoding::Windows1252);
    ASSERT_GT(lines.size(), 1);
    const QStringList settlements = test::tableRows(db(), "SELECT SETTNO FROM SYSADM.SETTFILE WHERE PAYINDATE = :D", {{"D", payin}});
    for (const QString& line : lines.mid(1))
        if (!line.isEmpty()) EXPECT_TRUE(settlements.contains(line.section(',', 0, 0))) << line.toStdString();
    const QString readme = TextReader::readAll(QDir(folder).filePath("README.txt"), Encoding::Windows1252).join('\n');
    EXPECT_TRUE(readme.contains("the settlements that pay in on " + payin.toString("dd-MM-yyyy"))) << readme.toStdString();

    // The import shows its flow: rows stored, and the file of that pay-in date written.
    EXPECT_EQ(exports::importShortageFile(s(), path), qint64(lines.size() - 1));
    exports::ShortageExportOptions shortages;
    shortages.exchange = "NSE";
    shortages.payinDate = payin;
    const QString written = exports::writeShortageFile(s(), shortages, dir.path());
    ASSERT_FALSE(written.isEmpty());
    EXPECT_GT(TextReader::readAll(written, Encoding::Windows1252).size(), 1);
}

TAMVEX_ON_ENGINES(ImportSamples);
