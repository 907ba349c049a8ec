// The RMS files: Stock_detail.txt in both layouts and haircut choices, DEPOSIT.txt from the
// three ledgers and their margin, link and cash-margin accounts, and the refusals.
#include <QDir>
#include <QFile>

#include "core/SessionFixture.h"
#include "core/schema/OwnTable.h"
#include "daily_collateral/tables/ReportTables.h"
#include "firms/zarvo/rms/RmsExport.h"
#include "firms/zarvo/stock/PledgeLedger.h"
#include "support/Golden.h"

namespace tamvex::test::rms_export {
namespace {

using zarvo::rms::RmsExportOptions;
using zarvo::rms::RmsFile;
using pledge::addApproval;
using pledge::addClgRate;
using pledge::addLedger;
using pledge::addRate;
using pledge::addScrip;
using pledge::Ledger;
using pledge::text;

const QDate kDay(2024, 6, 15);
const QDate kRate(2024, 6, 14);

std::string bytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string("<missing>");
}

class RmsExport : public SessionDbTest {
protected:
    void stockRows()
    {
        Db& d = db();
        addLedger(d, {"M", "C1", "S1", "INE001", kDay.addDays(-5), 100, 0});
        addLedger(d, {"M", "C1", "S1", "INE001", kDay.addDays(-3), 0, 30});
        addLedger(d, {"M", "C1", "S1", "INE001", kDay.addDays(-3), 7, QVariant()});  // adds nothing
        addLedger(d, {"M", "C1", "S2", "INE002", kDay.addDays(-2), 50, 0});          // no rate at all
        addLedger(d, {"M", "C2", "S1", "INE001", kDay.addDays(-2), 10, 10});         // released
        addLedger(d, {"M", "C2", "S3", "INE003", kDay, 5, 0});                       // clearing rate only; no scrip
        addLedger(d, {"M", "C3", "S1", "INE001", kDay.addDays(1), 20, 0});           // after the day
        addLedger(d, {"R", "C1", "S1", "INE001", kDay.addDays(-1), 60, 0});          // a re-pledge
        addRate(d, "S1", kRate, 250.5, 12.5, 0, 10);
        addRate(d, "S1", kRate.addDays(-1), 999, 50);
        addClgRate(d, "S3", kRate, 40, 20);
        addScrip(d, "S1", "Alpha Ltd", "INE001");
        addScrip(d, "S2", "Beta Ltd", "INE002");
        ensureTable(s(), ::tamvex::daily::kStockApproved);
        addApproval(d, QStringLiteral("SYSADM.STOCKAPPROVED"), "FO", "INE001", "CASH", "Y", QDate(2024, 6, 1), QDate(2024, 6, 30));
        addApproval(d, QStringLiteral("SYSADM.STOCKAPPROVED"), "FO", "INE002", "CASH", "Y", QDate(2024, 6, 1), kDay.addDays(-1));
        addApproval(d, QStringLiteral("SYSADM.STOCKAPPROVED"), "CM", "INE002", "CASH", "Y", QDate(2024, 6, 1), QDate(2024, 6, 30));
    }
    RmsExportOptions options(RmsFile type, bool noElm, const QString& rate = QStringLiteral("14-06-2024"))
    {
        return {type, noElm, kDay, rate};
    }
};

TEST_P(RmsExport, StockFilesMatchTheirGoldens)
{
    stockRows();
    struct Case {
        RmsFile type;
        bool noElm;
        const char* golden;
        int lines;
    };
    for (const Case& c : {Case{RmsFile::Stock, false, "Stock_detail_stock.txt", 3},
                          Case{RmsFile::Stock, true, "Stock_detail_stock_noelm.txt", 3},
                          Case{RmsFile::Stock1, true, "Stock_detail_stock1_noelm.txt", 2}}) {
        SCOPED_TRACE(c.golden);
        ui().clearShown();
        EXPECT_EQ(zarvo::rms::exportRmsFile(s(), options(c.type, c.noElm)), c.lines);
        const QString path = zarvo::rms::rmsFilePath(s(), c.type);
        EXPECT_EQ(ui().messageTexts(), QStringList{QString("File Exported Successfully : %1\n\n%2 line(s) written")
                                                       .arg(QDir::toNativeSeparators(path))
                                                       .arg(c.lines)});
        EXPECT_TRUE(path.endsWith("/Stock_detail.txt"));
        EXPECT_EQ(bytes(path), bytes(goldenPath("firms/zarvo/rms", c.golden)));
    }
}

TEST_P(RmsExport, DepositFileSumsEveryLedgerAndAccount)
{
    Db& d = db();
    insertRow(d, "SYSADM.PARTYMST", {{"PAR_CODE", "C1"}, {"MARGINACCOUNT", "M1"}, {"FOLINKCODE", "L1"}});
    insertRow(d, "SYSADM.PARTYMST", {{"PAR_CODE", "C2"}, {"MARGINACCOUNT", "M1"}});
    const auto trn = [&](const char* table, const char* code, double dr, double cr, const char* type, const char* exch = nullptr) {
        insertRow(d, table,
                  {{"PARTY_CD", code}, {"DEBIT", dr}, {"CREDIT", cr}, {"TRN_TYPE", text(type)}, {"EXCHANGE", text(exch)},
                   {"WDATE", kDay}});
    };
    trn("SYSADM.PARTYTRN", "C1", 0, 1000, "V");
    trn("SYSADM.PARTYTRN", "C1", 250.25, 0, "V");
    trn("SYSADM.PARTYTRN", "M1", 0, 500, "V");
    trn("SYSADM.PARTYTRN", "L1", 0, 100, "V");
    trn("SYSADM.PARTYTRN", "F1", 0, 0.1, "V");       // sums to the paisa, without binary noise
    trn("SYSADM.PARTYTRN", "F1", 0, 0.2, "V");
    trn("SYSADM.PARTYTRN", "C1", 0, 999, "M");       // margin rows never count
    trn("SYSADM.PARTYTRN", "C1", 0, 77, nullptr);    // nor rows without a type
    trn("COMM.PARTYTRN", "C3", 0, 300, "V", "MCX");
    trn("COMM.PARTYTRN", "CM3", 0, 40, "V", "MCX");
    insertRow(d, "COMM.PARTYMST_FIXES", {{"PARTY_CD", "C3"}, {"EXCHANGE", "MCX"}, {"CASHMARGINACCOUNTCODE", "CM3"}});
    insertRow(d, "COMM.PARTYMST_FIXES", {{"PARTY_CD", "C3"}, {"EXCHANGE", "NCDEX"}, {"CASHMARGINACCOUNTCODE", "CM3"}});
    trn("CURR.PARTYTRN", "C4", 60, 0, "V");
    trn("CURR.PARTYTRN", "CU4", 0, 10, "V");
    insertRow(d, "CURR.CUPARTYMST_FIXES", {{"PARTY_CD", "C4"}, {"EXCHANGE", "NSE"}, {"CASHMARGINACCOUNTCODE", "CU4"}});
    insertRow(d, "CURR.CUPARTYMST_FIXES", {{"PARTY_CD", "C4"}, {"EXCHANGE", "BSE"}, {"CASHMARGINACCOUNTCODE", "CU4"}});

    EXPECT_EQ(zarvo::rms::exportRmsFile(s(), options(RmsFile::Deposit, false, QString())), 10);
    EXPECT_EQ(ui().messageTexts(), QStringList{"File Exported Successfully : " +
                                               QDir::toNativeSeparators(zarvo::rms::rmsFilePath(s(), RmsFile::Deposit)) +
                                               "\n\n10 line(s) written"});
    EXPECT_EQ(bytes(zarvo::rms::rmsFilePath(s(), RmsFile::Deposit)), bytes(goldenPath("firms/zarvo/rms", "DEPOSIT.txt")));
}

TEST_P(RmsExport, RefusalsLeaveTheFileAlone)
{
    const QString path = zarvo::rms::rmsFilePath(s(), RmsFile::Stock);
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old\r\n");
    }
    struct Case {
        RmsExportOptions o;
        const char* message;
    };
    for (const Case& c : {Case{options(RmsFile::Stock, false, QString()), "Rate Date Is Missing"},
                          Case{options(RmsFile::Stock1, false, QString()), "Rate Date Is Missing"},
                          Case{options(RmsFile::Stock, false), "No Record Found!"},
                          Case{options(RmsFile::Stock1, true), "No Record Found!"}}) {
        ui().clearShown();
        EXPECT_EQ(zarvo::rms::exportRmsFile(s(), c.o), 0);
        EXPECT_EQ(ui().messageTexts(), QStringList{c.message});
        ASSERT_FALSE(ui().messages.empty());
        EXPECT_EQ(ui().messages.front().title, QStringLiteral("Validate"));
    }
    EXPECT_EQ(bytes(path), "old\r\n");
    ui().clearShown();
    EXPECT_EQ(zarvo::rms::exportRmsFile(s(), options(RmsFile::Deposit, false)), 0);
    EXPECT_EQ(ui().messageTexts(), QStringList{"No Record Found!"});
    EXPECT_FALSE(QFile::exists(zarvo::rms::rmsFilePath(s(), RmsFile::Deposit)));
}

TAMVEX_ON_ENGINES(RmsExport);

}  // namespace
}  // namespace tamvex::test::rms_export
