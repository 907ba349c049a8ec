// The demo firm's data gives every export of the Export Reports screen something to write.
#include "DemoFixture.h"
#include "platform/db/Db.h"
#include "weekly/exports/BankBook.h"
#include "weekly/exports/ExportFixture.h"
#include "weekly/exports/FundLedger.h"
#include "weekly/exports/HoldingParameters.h"
#include "weekly/exports/MovementStatement.h"

namespace tamvex::test {
namespace {

class DemoExports : public ExportTest {};

TEST_P(DemoExports, TheDemoFirmHasAFundLedgerBankBooksAndAMovementStatement)
{
    createDemoData(db(), demoOptions(40, 4000));
    s().gCompanyName = db().scalar("SELECT COMPANY FROM SYSADM.PARA").toString();
    const QDate from(2026, 4, 1), to(2026, 6, 30);

    exports::FundLedgerOptions ledger;
    ledger.from = from;
    ledger.to = to;
    const QStringList lines = utf16Lines(fileBytes(exports::writeFundLedger(s(), ledger, folder())));
    ASSERT_GT(lines.size(), 50);
    EXPECT_EQ(lines[0], "MERIDIAN STOCK BROKING PVT LTD");

    exports::BankBookOptions bank;
    bank.from = from;
    bank.to = to;
    const QStringList accounts = exports::bankBookAccounts(s(), {});
    EXPECT_EQ(accounts, (QStringList{"AXISOWN", "HDFCCLG", "HDFCCLT", "ICICICLT"}));
    EXPECT_GT(utf16Lines(fileBytes(exports::writeBankBook(s(), "HDFCCLT", bank, folder()))).size(), 10);

    const auto params = exports::loadHoldingParameters(s());
    ASSERT_TRUE(params);
    EXPECT_EQ(params->memPanNo, "AAACM1234K");
    exports::MovementStatementOptions ros;
    ros.from = from;
    ros.to = to;
    ros.accounts = *params;
    EXPECT_GT(utf16Lines(fileBytes(exports::writeMovementStatement(s(), ros, folder()))).size(), 10);
}

TAMVEX_ON_ENGINES(DemoExports);

}  // namespace
}  // namespace tamvex::test
