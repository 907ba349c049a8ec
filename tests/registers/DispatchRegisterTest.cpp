// The dispatch register: moved and all accounts of the money ledger, the demat ledger without
// beneficiary accounts, the address, e-mail and group filters, the order, the register file
// and its print copy, and an empty register.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "core/SessionFixture.h"
#include "platform/ui/Report.h"
#include "registers/RegisterTestData.h"
#include "registers/dispatch/DispatchRegister.h"
#include "support/FileModes.h"
#include "support/Golden.h"

using namespace tamvex;
using namespace tamvex::registers;

namespace {

const QDate kFrom(2024, 4, 1), kTo(2025, 3, 31);

}  // namespace

class DispatchRegister : public test::SessionDbTest {
protected:
    void SetUp() override
    {
        SessionDbTest::SetUp();
        db().exec("INSERT INTO SYSADM.PARA (COMPANY, ADD1, ADD2, PHNOS, FINYRFROM, FINYRTO) VALUES"
                  " ('NAVKAR SHARES LTD', 'TOWER 1', 'MUMBAI', '022-1234', :F, :T)",
                  {{"F", kFrom}, {"T", kTo}});
        db().exec("INSERT INTO SYSADM.PARTYMST (PAR_CODE, PAR_NAME, PAR_ADD1, PAR_ADD2, PAR_ADD3, PAR_ADD4, PINCODE, EMAILNO, GROUPCODE)"
                  " VALUES ('A1', 'ZETA', '  1 MAIN ROAD ', 'LANE', ' AREA ', 'PUNE', '411001', 'a1@x.in', 'Sundry Debtors/Creditors'),"
                  " ('B2', 'ALPHA', NULL, NULL, NULL, NULL, NULL, NULL, 'Sundry Debtors/Creditors'),"
                  " ('C3', 'MID', ' ', NULL, NULL, NULL, NULL, NULL, 'Sundry Debtors/Creditors'),"
                  " ('D4', 'ZERO NET', 'X', NULL, NULL, NULL, NULL, NULL, 'Sundry Debtors/Creditors'),"
                  " ('E5', 'BANK', 'Y', NULL, NULL, NULL, NULL, 'e5@x.in', 'Bank Accounts')");
        db().exec("INSERT INTO SYSADM.BALANCEFILE (PARTY_CODE, BDATE, DEBIT, CREDIT) VALUES"
                  " ('A1', :BEFORE, 100, 0), ('A1', :IN1, 0, 50),"   // balance before and a movement: listed once
                  " ('B2', :TO, 10, NULL),"                          // on the last day: moved
                  " ('C3', :AFTER, 10, 0),"                          // the day after: not moved
                  " ('C3', :BEFORE, 0, 0.1), ('C3', :BEFORE, 0, 0.2), ('C3', :BEFORE, 0.3, 0),"  // nets to zero
                  " ('D4', :BEFORE, 20, 0), ('D4', :BEFORE, 0, 20),"
                  " ('E5', :IN1, 5, 0)",
                  {{"BEFORE", QDate(2024, 3, 31)}, {"IN1", QDate(2024, 5, 2)}, {"TO", kTo}, {"AFTER", QDate(2025, 4, 1)}});
        db().exec("INSERT INTO SYSADM.DEMATLGR (CLIENTCD, DDATE) VALUES ('A1', :IN1), ('A1', :IN1), ('B2', :IN1), ('C3', :AFTER)",
                  {{"IN1", QDate(2024, 5, 2)}, {"AFTER", QDate(2025, 4, 1)}});
        db().exec("INSERT INTO SYSADM.SUBCLIENT (CLIENTCD, ACCOUNT_TYPE) VALUES ('B2', 'Beneficiary'), ('A1', 'BEN UPPER')");
    }
    static DispatchOptions defaults() { return {"01-04-2024", "31-03-2025"}; }
    QStringList codes(const DispatchOptions& o) { return test::reportRows(dispatchRegister(s(), o), {"PARTY_CODE"}); }
};

TEST_P(DispatchRegister, AccountsOfTheLedgers)
{
    struct Case {
        const char* what;
        DispatchOptions o;
        QStringList codes;
    } cases[] = {
        {"defaults: moved, sundry, by code", defaults(), {"A1", "B2"}},
        {"all accounts", {"01-04-2024", "31-03-2025", false, true}, {"A1", "B2"}},
        {"not only sundry", {.fromText = "01-04-2024", .toText = "31-03-2025", .sundryOnly = false}, {"A1", "B2", "E5"}},
        {"by name", {.fromText = "01-04-2024", .toText = "31-03-2025", .byName = true}, {"B2", "A1"}},
        {"e-mail only", {.fromText = "01-04-2024", .toText = "31-03-2025", .emailCheck = true}, {"A1"}},
        {"address only", {.fromText = "01-04-2024", .toText = "31-03-2025", .allAccounts = true,
                          .address = DispatchOptions::Address::Only}, {"A1"}},
        {"no address", {.fromText = "01-04-2024", .toText = "31-03-2025", .address = DispatchOptions::Address::None}, {"B2"}},
        {"a blank first line counts as an address", {.fromText = "01-04-2024", .toText = "01-04-2025",
                                                     .address = DispatchOptions::Address::Only}, {"A1", "C3"}},
        {"demat: never a beneficiary account", {.fromText = "01-04-2024", .toText = "31-03-2025", .demat = true}, {"A1"}},
        {"demat ignores all accounts", {.fromText = "01-04-2024", .toText = "31-03-2025", .demat = true, .allAccounts = true}, {"A1"}},
        {"empty from date", {.fromText = "", .toText = "31-03-2025", .allAccounts = true}, {}},
        {"empty to date, all accounts: the opening balances", {.fromText = "01-04-2024", .toText = "", .allAccounts = true}, {"A1"}},
        {"empty to date, moved", {.fromText = "01-04-2024", .toText = ""}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(codes(c.o), c.codes) << c.what;
}

TEST_P(DispatchRegister, LineColumns)
{
    const Report r = dispatchRegister(s(), defaults());
    EXPECT_EQ(test::reportRows(r, {"REPTYPE", "COMPANY", "ADD1", "PHNOS", "DATEFR", "DATETO", "PARTY_CODE", "PAR_NAME", "ADDR",
                                   "ADDR1", "ADDR2", "EMAILNO"}),
              (QStringList{"FINLGR|NAVKAR SHARES LTD|TOWER 1|022-1234|01-04-2024|31-03-2025|A1|ZETA|1 MAIN ROAD|LANE|AREA PUNE 411001|a1@x.in",
                           "FINLGR|NAVKAR SHARES LTD|TOWER 1|022-1234|01-04-2024|31-03-2025|B2|ALPHA|~|~|  |~"}));
    DispatchOptions demat = defaults();
    demat.demat = true;
    EXPECT_EQ(test::reportRows(dispatchRegister(s(), demat), {"REPTYPE"}), QStringList{"DEMAT"});
}

TEST_P(DispatchRegister, RegisterFileAndPrintCopy)
{
    const std::optional<DispatchFiles> files = exportDispatchRegister(s(), defaults());
    ASSERT_TRUE(files);
    EXPECT_EQ(files->registerFile, QDir(s().programFolder()).filePath("finled(01-04-202431-03-2025).txt"));
    EXPECT_EQ(files->printCopy, QDir(s().programFolder()).filePath("dispatch.txt"));
    const QByteArray text = test::fileBytes(files->registerFile);
    EXPECT_TRUE(text.contains("1 MAIN ROAD"));
    EXPECT_TRUE(text.contains("NAVKAR SHARES LTD"));
    EXPECT_EQ(test::fileBytes(files->printCopy), text);
    // 6 lines a page: the heading takes what it needs, and every page holds an account.
    EXPECT_EQ(text.count('\f'), 1);
    EXPECT_EQ(text, test::fileBytes(test::goldenPath("registers", "dispatch_finled.txt")));

    // A second export replaces the copy, also a read-only one; the copy is the user's alone
    // whatever the mode of the register file it copies.
    QFile::setPermissions(files->printCopy, QFileDevice::ReadOwner);
    QFile::setPermissions(files->registerFile, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    DispatchOptions byName = defaults();
    byName.byName = true;
    ASSERT_TRUE(exportDispatchRegister(s(), byName));
    EXPECT_EQ(test::modeOf(files->printCopy), mode_t(0600));
    const QByteArray second = test::fileBytes(files->printCopy);
    EXPECT_LT(second.indexOf("ALPHA"), second.indexOf("ZETA"));

    removeDispatchCopy(s());
    EXPECT_FALSE(QFile::exists(files->printCopy));
    EXPECT_TRUE(QFile::exists(files->registerFile));
}

TEST_P(DispatchRegister, HostileDatesStayInTheProgramFolderAndMatchNothing)
{
    DispatchOptions o = defaults();
    o.fromText = "../../x";
    o.toText = "' OR 1=1 --";
    EXPECT_TRUE(dispatchRegister(s(), o).rows().empty());
    EXPECT_EQ(QFileInfo(dispatchRegisterPath(s(), o)).absolutePath(), QDir(s().programFolder()).absolutePath());
    EXPECT_FALSE(exportDispatchRegister(s(), o));
    EXPECT_EQ(ui().messageTexts(), QStringList{"No Record Found!"});
    EXPECT_FALSE(QFile::exists(dispatchCopyPath(s())));
}

TAMVEX_ON_ENGINES(DispatchRegister);
