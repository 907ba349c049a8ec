// The demo's bank transfer file books and posts every line, and its NCDEX trade folder
// imports with a buy and a sell row per side.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "DemoFixture.h"
#include "core/SessionFixture.h"
#include "demo/exchange_files/DemoBankTransfers.h"
#include "exchange_files/bank/BankTransferImport.h"
#include "exchange_files/ncdex/NcdexTradeImport.h"

using namespace tamvex;

class BankTransferSample : public test::SessionDbTest {};

TEST_P(BankTransferSample, BooksEveryLineAndImportsTheTrades)
{
    createDemoData(db(), test::demoOptions(40, 500));
    QTemporaryDir dir;
    EXPECT_EQ(writeBankTransferSamples(dir.path(), test::kDemoToday), 2);
    const bank::BankImportResult r = bank::importBankTransfers(s(), {QDir(dir.path()).filePath("IBT_TRANSFERS.csv")});
    EXPECT_EQ(bank::importSummary(r), "Imported the File: 3 booked, 0 duplicate, 0 without a bank account; 3 vouchers posted");
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.PARTYTRN WHERE NARR LIKE 'TRF FROM C%' AND PARTY_CD = 'HDFCCLT' AND DEBIT > 0").toLongLong(), 3);
    const auto files = ncdex::importNcdexFolder(s(), {QDir(dir.path()).filePath("ncdex")});
    ASSERT_EQ(files.size(), 1u);
    EXPECT_TRUE(files[0].imported) << files[0].message.toStdString();
    EXPECT_EQ(files[0].buyRows, 2);
    EXPECT_EQ(files[0].sellRows, 2);
}

TAMVEX_ON_ENGINES(BankTransferSample);
