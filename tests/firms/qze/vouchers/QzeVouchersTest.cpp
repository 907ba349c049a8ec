// Deposit and withdrawal vouchers: serial numbers, the withdrawal limit of the balance as of the
// save, the refusals that write nothing, replacing a loaded voucher under its own number, the
// posted voucher's lock, and the list with its filters.
#include <gtest/gtest.h>

#include <thread>

#include "core/SessionFixture.h"
#include "core/schema/shared_tables/ClientMoneyTables.h"
#include "firms/qze/vouchers/QzeVouchers.h"
#include "platform/db/Db.h"
#include "support/TableRows.h"

namespace tamvex::qze::vouchers {
namespace {

const char* kRows = "SELECT SERIALNO, WDATE, CLIENTCD, TYPE, DEBIT, CREDIT, POST_FLAG FROM SYSADM.QZE_VOU ORDER BY SERIALNO";

}  // namespace

class QzeVouchers : public test::SessionDbTest {
protected:
    void SetUp() override
    {
        SessionDbTest::SetUp();
        db().exec("INSERT INTO SYSADM.PARTYMST (PAR_CODE, PAR_NAME) VALUES ('C1BMC', 'ONE MARGIN'), ('C2BMC', 'TWO MARGIN')");
        db().exec("INSERT INTO SYSADM.PARTYTRN (PARTY_CD, WDATE, DEBIT, CREDIT) VALUES ('C1BMC', :A, 0, 700), ('C1BMC', :B, 200, NULL),"
                  " ('C1BMC', :C, 0, 1000)",
                  {{"A", QDate(2024, 6, 1)}, {"B", QDate(2024, 6, 10)}, {"C", QDate(2024, 6, 20)}});
    }
    Outcome save(const QString& type, const QString& amount, const QString& code = "C1BMC", std::optional<qint64> rowId = {},
                 const QString& date = "15-06-2024")
    {
        return saveVoucher(s(), {date, code, type, amount, {}, rowId});
    }
};

TEST_P(QzeVouchers, WithdrawalsAreHeldToTheBalanceOfTheDate)
{
    EXPECT_EQ(nextSerialNo(s()), 1);
    EXPECT_DOUBLE_EQ(finBal(s(), "c1bmc", QDate(2024, 6, 15)), 500);
    EXPECT_DOUBLE_EQ(finBal(s(), "NONE", QDate(2024, 6, 15)), 0);

    // A deposit has no limit; a withdrawal equal to the balance passes, one paisa above it not;
    // a type not exactly "DEPOSIT" is a withdrawal.
    EXPECT_EQ(save("DEPOSIT", "99999").message, "DATA ENTERED");
    EXPECT_EQ(save("WITHDRAWAL", "500").message, "DATA ENTERED");
    const Outcome over = save("WITHDRAWAL", "500.01");
    EXPECT_FALSE(over.done);
    EXPECT_EQ(over.message + "/" + over.title, "Amount Should not be greater than Fin Bal : 500/Message");
    EXPECT_DOUBLE_EQ(over.finBal, 500);
    EXPECT_FALSE(save("deposit", "600").done);
    EXPECT_TRUE(save("deposit", "600", "C1BMC", {}, "25-06-2024").done);  // the later date's balance
    EXPECT_EQ(test::tableRows(db(), kRows),
              (QStringList{"1|2024-06-15|C1BMC|DEPOSIT|99999|0|~", "2|2024-06-15|C1BMC|WITHDRAWAL|0|500|~",
                           "3|2024-06-25|C1BMC|deposit|0|600|~"}));
    EXPECT_EQ(nextSerialNo(s()), 4);

    struct Case {
        VoucherInput in;
        QString message, title;
    };
    const Case refused[] = {
        {{"", "C1BMC", "DEPOSIT", "1", {}, {}}, "Date Should not be Blank", ""},
        {{"15-06-2024", "", "DEPOSIT", "1", {}, {}}, "Code Should not be Blank", ""},
        {{"15-06-2024", "C1BMC", "DEPOSIT", "", {}, {}}, "Amount Should not be Blank", ""},
        {{"31-02-2024", "C1BMC", "DEPOSIT", "1", {}, {}}, "Invalid Date", "Validate"},
        {{"15-06-2024", "C1BMC", "DEPOSIT", "1,000", {}, {}}, "The amount \"1,000\" is not a number", "Validate"},
        {{"15-06-2024", "C1BMC", "DEPOSIT-AND-MORE", "1", {}, {}}, "The type is longer than 12 characters", "Validate"},
        {{"15-06-2024", "C1BMCXXXXXXXXXXXXXXXX", "DEPOSIT", "1", {}, {}}, "The code is longer than 20 characters", "Validate"},
    };
    for (const Case& c : refused) {
        const Outcome o = saveVoucher(s(), c.in);
        EXPECT_FALSE(o.done);
        EXPECT_EQ(o.message + "/" + o.title, c.message + "/" + c.title);
    }
    EXPECT_EQ(test::tableRows(db(), kRows).size(), 3);
}

TEST_P(QzeVouchers, ReplaceKeepsTheNumberAndPostedVouchersAreLocked)
{
    ASSERT_TRUE(save("DEPOSIT", "100").done);
    const Outcome second = save("DEPOSIT", "200", "C2BMC");
    ASSERT_TRUE(second.done);
    const std::optional<Voucher> loaded = loadVoucher(s(), second.rowId);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->serialNo + "|" + loaded->code + "|" + loaded->amount + "|" + loaded->postFlag, "2|C2BMC|200|N");

    // Saved again as a withdrawal: the old row goes, the new one keeps serial 2.
    const Outcome replaced = save("WITHDRAWAL", "50", "C1BMC", second.rowId);
    ASSERT_TRUE(replaced.done);
    EXPECT_EQ(replaced.serialNo, 2);
    EXPECT_FALSE(loadVoucher(s(), second.rowId));
    // Saved once more from the screen that still holds the replaced row: refused, no second voucher.
    EXPECT_EQ(save("WITHDRAWAL", "50", "C1BMC", second.rowId).message, "The voucher was changed or deleted meanwhile; load it again.");
    // Deleted from that screen: refused, and the replacement stays.
    EXPECT_EQ(deleteVoucher(s(), second.rowId).message, "The voucher was changed or deleted meanwhile; load it again.");
    EXPECT_TRUE(loadVoucher(s(), replaced.rowId));
    EXPECT_EQ(test::tableRows(db(), kRows),
              (QStringList{"1|2024-06-15|C1BMC|DEPOSIT|100|0|~", "2|2024-06-15|C1BMC|WITHDRAWAL|0|50|~"}));

    // A refused replacement keeps the old voucher.
    EXPECT_FALSE(save("WITHDRAWAL", "5000", "C1BMC", replaced.rowId).done);
    EXPECT_TRUE(loadVoucher(s(), replaced.rowId));

    db().exec("UPDATE SYSADM.QZE_VOU SET POST_FLAG = 'Y' WHERE SERIALNO = 1");
    const qint64 posted = db().scalar("SELECT ROW_ID FROM SYSADM.QZE_VOU WHERE SERIALNO = 1").toLongLong();
    EXPECT_EQ(loadVoucher(s(), posted)->postFlag, "Y");
    EXPECT_EQ(save("DEPOSIT", "1", "C1BMC", posted).message, "Posting Already Done,You are not allowed to Save this Entry");
    EXPECT_EQ(deleteVoucher(s(), posted).message, "Posting Already Done,You are not allowed to Delete this Entry");

    // Two vouchers of an older entry with one serial number are named; a new one takes the next.
    EXPECT_EQ(duplicateSerialNos(s()), QStringList{});
    db().exec("INSERT INTO SYSADM.QZE_VOU (WDATE, CLIENTCD, TYPE, DEBIT, CREDIT, SERIALNO, ROW_ID) VALUES (:D, 'C1BMC', 'DEPOSIT', 1, 0, 2, 999)",
              {{"D", QDate(2024, 6, 1)}});
    EXPECT_EQ(duplicateSerialNos(s()), QStringList{"2"});
    EXPECT_EQ(save("DEPOSIT", "1").serialNo, 3);
    db().exec("DELETE FROM SYSADM.QZE_VOU WHERE SERIALNO = 3 OR ROW_ID = 999");

    // Delete with nothing loaded removes nothing and says so.
    EXPECT_EQ(deleteVoucher(s(), std::nullopt).message, "No voucher is loaded: nothing was deleted.");
    EXPECT_EQ(deleteVoucher(s(), replaced.rowId).message, "Data Deleted Sucessfully ");
    EXPECT_EQ(test::tableRows(db(), "SELECT SERIALNO FROM SYSADM.QZE_VOU"), QStringList{"1"});
}

// A delete from another workstation while a save replaces the same voucher waits for the save,
// then refuses: the replacement stays and nothing is said to be deleted.
TEST_P(QzeVouchers, DeleteWaitsForASaveOfTheSameVoucher)
{
    const Outcome first = save("DEPOSIT", "100");
    ASSERT_TRUE(first.done);
    auto other = extraSession();
    ASSERT_TRUE(loadVoucher(other->session, first.rowId));  // the other workstation holds the voucher
    Outcome deleted;
    {
        Transaction tx(s().db());  // the save's own connection: it commits at the end of the block
        const Outcome replaced = save("DEPOSIT", "150", "C1BMC", first.rowId);
        ASSERT_TRUE(replaced.done);
        std::thread b([&] { deleted = deleteVoucher(other->session, first.rowId); });
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        tx.commit();
        b.join();
    }
    EXPECT_EQ(deleted.message, "The voucher was changed or deleted meanwhile; load it again.");
    EXPECT_EQ(test::tableRows(db(), kRows), QStringList{"1|2024-06-15|C1BMC|DEPOSIT|150|0|~"});
}

TEST_P(QzeVouchers, ListJoinsTheClientMasterAndFilters)
{
    ASSERT_TRUE(save("DEPOSIT", "100").done);
    ASSERT_TRUE(save("DEPOSIT", "200", "C2BMC", {}, "16-06-2024").done);
    ASSERT_TRUE(save("DEPOSIT", "300", "NOMASTER").done);  // stored, never listed
    EXPECT_EQ(test::tableRows(db(), kRows).size(), 3);
    const auto list = [&](const QString& kind, const QString& value) {
        QStringList out;
        Result rs = voucherList(s(), kind, value);
        while (rs.next()) out << rs.row().text(0) + "|" + rs.row().text(2) + "|" + rs.row().text(3) + "|" + rs.row().text(5);
        return out;
    };
    const QStringList both{"1|C1BMC|ONE MARGIN|100", "2|C2BMC|TWO MARGIN|200"};
    EXPECT_EQ(list("DATE", ""), both);
    EXPECT_EQ(list("CLIENT", "C2BMC"), QStringList{"2|C2BMC|TWO MARGIN|200"});
    EXPECT_EQ(list("DATE", "15-06-2024"), QStringList{"1|C1BMC|ONE MARGIN|100"});
    EXPECT_EQ(list("OTHER", "C2BMC"), both);
    // Each row carries the address a pick loads it by.
    Result rs = voucherList(s(), "CLIENT", "C1BMC");
    ASSERT_TRUE(rs.next());
    EXPECT_EQ(loadVoucher(s(), rs.row().text(7).toLongLong())->amount, "100");
}

TAMVEX_ON_ENGINES(QzeVouchers);

}  // namespace tamvex::qze::vouchers
