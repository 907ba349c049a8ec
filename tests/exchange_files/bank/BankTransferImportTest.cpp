// Bank transfer import: the routing table, duplicates inside one file and on the suspense code
// across imports, the counts at the end, ambiguous accounts and settings refused, a short line
// failing the whole file, and the posting of waiting vouchers of both back offices.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "core/SessionFixture.h"
#include "core/session/Settings.h"
#include "exchange_files/bank/BankTransferImport.h"
#include "support/Printers.h"
#include "support/TableRows.h"

using namespace tamvex;
using namespace tamvex::bank;

namespace {

const char* kHeader = "CLIENT|BRANCH|SEGMENT|AMOUNT|BROKER|CHQ|REF|ACNO|DATE\n";

const char* kVouchers = "SELECT VOUNO, CLIENTCODE, NARR, CREDIT, BANKCASHCD, SETTNO, EXCHANGE, FLAG, CHQNO, BRANCHCODE, ACNO,"
                        " VOUDATE FROM %1.VOUFILE ORDER BY VOUNO";

}  // namespace

class BankTransferImport : public test::SessionDbTest {
protected:
    void SetUp() override
    {
        SessionDbTest::SetUp();
        s().gComDbUser = "COMM";
        s().gCurrDbUser = "CURR";
        ensureBrokerColumns(s());
        ensureColumns(db(), "COMM", kPartyMstBrokerColumns);
        ensureColumns(db(), "CURR", OwnColumns{"CUPARTYMST", kPartyMstBrokerColumns.layout});
        s().settings().setValue(kDefaultBrokerIdKey, "VANDU");
        s().settings().setValue(kSuspenseEquityKey, "SUSPEQ");
        s().settings().setValue(kSuspenseCommodityKey, "SUSPCOM");
        db().exec("INSERT INTO SYSADM.PARTYMST (PAR_CODE, PAR_NAME, BROKERID, SEG) VALUES ('C1', 'CLIENT ONE', NULL, NULL),"
                  " ('HDFCEQ', 'HDFC BANK EQ', 'VANDU01', 'EQUITY'), ('AXISEQ', 'AXIS EQ', 'V_X', 'EQUITY')");
        db().exec("INSERT INTO COMM.PARTYMST (PAR_CODE, PAR_NAME, BROKERID, SEG) VALUES ('HDFCCOM', 'HDFC COM', 'VANDU', 'COMMODITIES')");
        db().exec("INSERT INTO CURR.CUPARTYMST (PAR_CODE, PAR_NAME, BROKERID, SEG) VALUES ('HDFCCUR', 'HDFC CUR', 'VANDU', 'CURRENCY')");
        db().exec("INSERT INTO SYSADM.BANKDETAILS (CLIENTCODE, BANKACNO) VALUES ('C1', '111')");
        db().exec("INSERT INTO COMM.BANKDETAILS (CLIENTCODE, BANKACNO) VALUES ('C2', '222'), ('C3', '333')");
    }
    QString file(const QString& body)
    {
        const QString path = tmp_.filePath("ibt.csv");
        QFile f(path);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(QByteArray(kHeader) + body.toLatin1());
        return path;
    }
    BankImportResult run(const QString& body) { return importBankTransfers(s(), {file(body)}); }
    QStringList vouchers(const char* owner) { return test::tableRows(db(), QString(kVouchers).arg(owner)); }
    qint64 count(const QString& sql) { return db().scalar(sql).toLongLong(); }
    QTemporaryDir tmp_;
};

TEST_P(BankTransferImport, RoutesEachLineByItsSegmentAndClient)
{
    s().gUserId = "teller";  // the ledger rows carry the logged-in user
    const BankImportResult r = run("C1|B1|EQUITY|1000.50||Q1|REF1|111|01-06-2024\n"
                                   "C1|B1|CURRENCY|200||Q2|REF2|999|02-06-2024\n"     // client of the equity master: equity
                                   "C2|B2|CURRENCY|300||Q3|REF3|222|03-06-2024\n"     // currency
                                   "C3|B3|COMMODITIES|400||Q4|REF4|333|04-06-2024\n"  // commodities
                                   "C3|B3|commodities|50|VANDU0|Q5|REF5|333|05-06-2024\n");  // small letters: equity
    EXPECT_EQ(r.booked, 5);
    EXPECT_EQ(r.duplicates, 0);
    EXPECT_EQ(r.noAccount, 0);
    EXPECT_EQ(r.postedVouchers, 5);
    EXPECT_EQ(vouchers("SYSADM"),
              QStringList({"BRV0000001|C1|TRF FROM C1-111-REF1|1000.5|HDFCEQ|NSE|~|Y|Q1|B1|111|2024-06-01",
                           "BRV0000002|SUSPEQ|TRF FROM C1-999-REF2|200|HDFCEQ|NSE|~|Y|Q2|B1|999|2024-06-02",
                           "BRV0000003|C2|TRF FROM C2-222-REF3|300|HDFCCUR|NCUR|~|Y|Q3|B2|222|2024-06-03",
                           "BRV0000005|SUSPEQ|TRF FROM C3-333-REF5|50|HDFCEQ|NSE|~|Y|Q5|B3|333|2024-06-05"}));
    EXPECT_EQ(vouchers("COMM"), QStringList({"BRV0000004|C3|TRF FROM C3-333-REF4|400|HDFCCOM|~|MCX|Y|Q4|B3|333|2024-06-04"}));
    EXPECT_EQ(test::tableRows(db(), "SELECT PARTY_CD, DEBIT, CREDIT, SEGMENT, ETAX_CLIENT, BILLNO, SBILLNO, TRN_TYPE, TRN_FLAG,"
                                    " POSTED, USERID, VOU_ACNO, VALUE_DATE FROM SYSADM.PARTYTRN WHERE BILLNO = 'BRV0000003'"
                                    " ORDER BY PARTY_CD"),
              QStringList({"C2|0|300|NSE-SX|HDFCCUR|BRV0000003|BRV0000003|V|V|Y|TELLER|222|2024-06-03",
                           "HDFCCUR|300|0|NSE-SX|~|BRV0000003|BRV0000003|V|V|Y|TELLER|222|2024-06-03"}));
    EXPECT_EQ(test::tableRows(db(), "SELECT PARTY_CD, DEBIT, CREDIT, EXCHANGE, SEGMENT FROM COMM.PARTYTRN ORDER BY PARTY_CD"),
              QStringList({"C3|0|400|MCX|~", "HDFCCOM|400|0|MCX|~"}));
    // The legs share the voucher's control number.
    EXPECT_EQ(count("SELECT COUNT(*) FROM SYSADM.PARTYTRN P JOIN SYSADM.VOUFILE V ON V.VOUNO = P.BILLNO"
                    " AND V.CONTROLNO = P.CONTROLNO"), 8);
}

TEST_P(BankTransferImport, DuplicatesInTheFileAndOnTheSuspenseCodeAreNotBookedTwice)
{
    const char* body = "C1|B1|EQUITY|100||Q1|R|111|01-06-2024\n"
                       "C1|B1|EQUITY|100||Q1|R|111|01-06-2024\n"   // the same transfer again
                       "C9|B1|EQUITY|70||Q2|R|555|01-06-2024\n";  // unknown account: suspense
    BankImportResult r = run(body);
    EXPECT_EQ(r.booked, 2);
    EXPECT_EQ(r.duplicates, 1);
    // Importing the file again books nothing: the suspense voucher is found by its narration.
    r = run(body);
    EXPECT_EQ(r.booked, 0);
    EXPECT_EQ(r.duplicates, 3);
    EXPECT_EQ(count("SELECT COUNT(*) FROM SYSADM.VOUFILE"), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM SYSADM.PARTYTRN"), 4);
    EXPECT_EQ(importSummary(r), "Nothing was imported: of 3 lines read, 3 duplicate, 0 without a bank account; no voucher posted");
}

TEST_P(BankTransferImport, ADuplicateNeedsTheSameBackOfficeDateAmountAndClient)
{
    // Each case: a first line, booked, then a second one, booked or not.
    const struct {
        const char* second;
        bool duplicate;
    } cases[] = {
        {"C9|B1|EQUITY|70||Q2|R2|556|01-06-2024", true},      // suspense voucher of C9, other account and reference
        {"C9X|B1|EQUITY|70||Q2|R|555|01-06-2024", false},     // "TRF FROM C9-" is not C9X's narration
        {"c9|B1|EQUITY|70||Q2|R|555|01-06-2024", false},      // the client code as written
        {"C9|B1|EQUITY|70.01||Q2|R|555|01-06-2024", false},   // another amount
        {"C9|B1|EQUITY|70.00||Q2|R|555|01-06-2024", true},    // the same amount written otherwise
        {"C9|B1|EQUITY|70||Q2|R|555|02-06-2024", false},      // another day
        {"C9|B1|COMMODITIES|70||Q2|R|555|01-06-2024", false}, // the commodity back office
        {"C9|B1|CURRENCY|70||Q2|R|555|01-06-2024", true},     // currency vouchers go to the equity VOUFILE
    };
    for (const auto& c : cases) {
        db().exec("DELETE FROM SYSADM.VOUFILE");
        db().exec("DELETE FROM COMM.VOUFILE");
        const BankImportResult r = run(QString("C9|B1|EQUITY|70||Q1|R|555|01-06-2024\n%1\n").arg(c.second));
        EXPECT_EQ(r.booked, c.duplicate ? 1 : 2) << c.second;
        EXPECT_EQ(r.duplicates, c.duplicate ? 1 : 0) << c.second;
    }
    // A voucher on the client itself, booked by an earlier import, is found as well.
    db().exec("DELETE FROM SYSADM.VOUFILE");
    db().exec("INSERT INTO SYSADM.VOUFILE (VOUTYPE, VOUDATE, VOUNO, CLIENTCODE, NARR, CREDIT, DEBIT, FLAG)"
              " VALUES ('BRV', '2024-06-01', 'BRVX', 'C1', 'BY HAND', 100, 0, 'Y')");
    const BankImportResult r = run("C1|B1|EQUITY|100||Q1|R|111|01-06-2024\nC1|B1|EQUITY|100||Q1|R|111|02-06-2024\n");
    EXPECT_EQ(r.booked, 1);
    EXPECT_EQ(r.duplicates, 1);
}

TEST_P(BankTransferImport, LinesWithoutABankAccountAreCountedAndPrefixWildcardsAreLiteral)
{
    // "V%" would match VANDU01 as a pattern; "V_X" matches only AXISEQ's own "V_X".
    const BankImportResult r = run("C1|B1|EQUITY|10|V%|Q1|R|111|01-06-2024\n"
                                   "C1|B1|EQUITY|20|V_X|Q1|R|111|01-06-2024\n"
                                   "C1|B1|EQUITY|30|NOBODY|Q1|R|111|01-06-2024\n");
    EXPECT_EQ(r.booked, 1);
    EXPECT_EQ(r.noAccount, 2);
    EXPECT_EQ(test::tableRows(db(), "SELECT BANKCASHCD, CREDIT FROM SYSADM.VOUFILE"), QStringList({"AXISEQ|20"}));
}

TEST_P(BankTransferImport, ABadLineOrAMissingSettingChangesNothing)
{
    db().exec("INSERT INTO SYSADM.PARTYMST (PAR_CODE, BROKERID, SEG) VALUES ('ICICIEQ', 'VANDU02', 'EQUITY')");
    const struct {
        const char* body;
        const char* setting;  // emptied first
        const char* said;
    } cases[] = {
        {"C1|B1|EQUITY|100||Q1|R|111|01-06-2024\nC1|B1\n", nullptr,
         "ibt.csv, line 3: the line has 2 fields where its layout has 9. Nothing was imported."},
        {"C1|B1|EQUITY|100||Q1|R|111\n", nullptr, "ibt.csv, line 2: the line has 8 fields where its layout has 9. Nothing was imported."},
        {"C1|B1|EQUITY|1O0||Q1|R|111|01-06-2024\n", nullptr, "ibt.csv, line 2, Amount: \"1O0\" is not a number. Nothing was imported."},
        {"C1|B1|EQUITY|100||Q1|R|111|2024-06-01\n", nullptr,
         "ibt.csv, line 2, Date: \"2024-06-01\" is not a date (dd-mm-yyyy). Nothing was imported."},
        {"C1|B1|EQUITY|100|VANDU01|Q1|R|111|01-06-2024\nC1|B1|EQUITY|5|VANDU0|Q1|R|111|01-06-2024\n", nullptr,
         "Line 3: the broker id VANDU0 and segment EQUITY match several bank accounts (HDFCEQ, ICICIEQ). Nothing was imported."},
        {"C1|B1|EQUITY|100||Q1|R|111|01-06-2024\n", kDefaultBrokerIdKey,
         "Line 2 needs the setting IBT_DEFAULT_BROKERID, which is empty. Nothing was imported."},
        {"C1|B1|EQUITY|100|VANDU01|Q1|R|111|01-06-2024\nC7|B1|EQUITY|5|VANDU01|Q1|R|0|01-06-2024\n", kSuspenseEquityKey,
         "Line 3 needs the setting IBT_SUSPENSE_EQUITY, which is empty. Nothing was imported."},
    };
    for (const auto& c : cases) {
        if (c.setting) s().settings().setValue(c.setting, "");
        try {
            run(c.body);
            ADD_FAILURE() << c.said;
        } catch (const ImportRefused& e) {
            EXPECT_EQ(e.message, c.said);
        }
        EXPECT_EQ(count("SELECT COUNT(*) FROM SYSADM.VOUFILE"), 0) << c.said;
        EXPECT_EQ(count("SELECT COUNT(*) FROM SYSADM.PARTYTRN"), 0) << c.said;
        EXPECT_EQ(count("SELECT COUNT(*) FROM SYSADM.BILLNOFILE"), 0) << c.said;  // no BRV number kept
        if (c.setting) s().settings().setValue(c.setting, c.setting == kDefaultBrokerIdKey ? "VANDU" : "SUSPEQ");
    }
}

TEST_P(BankTransferImport, PostsOnlyWaitingBrvVouchers)
{
    db().exec("INSERT INTO SYSADM.VOUFILE (VOUTYPE, VOUDATE, VOUNO, CLIENTCODE, CREDIT, DEBIT, BANKCASHCD, CONTROLNO, FLAG,"
              " SETTNO, USERID) VALUES ('BRV', '2024-06-01', 'UnPosted', 'C1', 5, 0, 'HDFCEQ', 1, 'I', 'NSE', 'ADMIN'),"
              " ('BPV', '2024-06-01', 'BPV1', 'C1', 6, 0, 'HDFCEQ', 2, 'I', 'NSE', 'ADMIN'),"
              " ('BRV', '2024-06-01', 'BRVOLD', 'C1', 7, 0, 'HDFCEQ', 3, 'I', 'FO', 'ADMIN')");
    db().exec("INSERT INTO COMM.VOUFILE (VOUTYPE, VOUDATE, VOUNO, CLIENTCODE, CREDIT, DEBIT, BANKCASHCD, CONTROLNO, FLAG, EXCHANGE)"
              " VALUES ('BRV', '2024-06-01', 'BRVN', 'C3', 8, 0, 'HDFCCOM', 4, 'I', 'NCDEX')");
    EXPECT_EQ(postImportedBankVouchers(s()), 1);
    EXPECT_EQ(test::tableRows(db(), "SELECT VOUNO, FLAG FROM SYSADM.VOUFILE ORDER BY VOUNO"),
              QStringList({"BPV1|I", "BRVOLD|Y", "UnPosted|I"}));
    EXPECT_EQ(test::tableRows(db(), "SELECT PARTY_CD, SEGMENT, CONTROLNO FROM SYSADM.PARTYTRN ORDER BY PARTY_CD"),
              QStringList({"C1|NFO|3", "HDFCEQ|NFO|3"}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM COMM.PARTYTRN"), 0);
}

TEST_P(BankTransferImport, AFileThatBooksNothingPostsNothingAndDrawsNoNumber)
{
    db().exec("INSERT INTO SYSADM.VOUFILE (VOUTYPE, VOUDATE, VOUNO, CLIENTCODE, CREDIT, DEBIT, BANKCASHCD, CONTROLNO, FLAG,"
              " SETTNO, USERID) VALUES ('BRV', '2024-06-01', 'BRVOLD', 'C1', 7, 0, 'HDFCEQ', 3, 'I', 'NSE', 'ADMIN')");
    const QStringList bills = test::tableRows(db(), "SELECT * FROM SYSADM.BILLNOFILE ORDER BY 1");
    // The header alone, blank lines, or only lines that book nothing.
    for (const char* body : {"", "\n\n", "C1|B1|EQUITY|7||Q1|R|111|01-06-2024\nC1|B1|EQUITY|30|NOBODY|Q1|R|111|01-06-2024\n"}) {
        try {
            const BankImportResult r = run(body);
            EXPECT_EQ(r.booked, 0) << body;
            EXPECT_EQ(r.postedVouchers, 0) << body;
            EXPECT_EQ(importSummary(r), "Nothing was imported: of 2 lines read, 1 duplicate, 1 without a bank account; no voucher posted");
        } catch (const ImportRefused& e) {
            EXPECT_EQ(e.message, "ibt.csv has no data lines: nothing was imported") << body;
            EXPECT_EQ(e.title, "Validate");
        }
        EXPECT_EQ(test::tableRows(db(), "SELECT VOUNO, FLAG FROM SYSADM.VOUFILE"), QStringList{"BRVOLD|I"}) << body;
        EXPECT_EQ(count("SELECT COUNT(*) FROM SYSADM.PARTYTRN"), 0) << body;
        EXPECT_EQ(test::tableRows(db(), "SELECT * FROM SYSADM.BILLNOFILE ORDER BY 1"), bills) << body;
    }
}

TEST_P(BankTransferImport, AnAmountMustBeAPositiveNumberOfItsColumn)
{
    const struct {
        const char* amount;
        const char* said;  // after "ibt.csv, line 2, Amount: "
    } cases[] = {
        {"NaN", "\"NaN\" is not a number"},
        {"inf", "\"inf\" is not a number"},
        {"-5", "\"-5\" is not above zero"},
        {"0.00", "\"0.00\" is not above zero"},
        {"", "is blank"},
        {"1,234.50", "\"1,234.50\" is not a number"},
        {"1e3", "\"1e3\" is not a number"},
        {"12345678901234567890", "\"12345678901234567890\" does not fit its column (at most 13 digits before the point)"},
    };
    for (const auto& c : cases) {
        try {
            run(QString("C1|B1|EQUITY|%1||Q1|R|111|01-06-2024\n").arg(c.amount));
            ADD_FAILURE() << c.amount;
        } catch (const ImportRefused& e) {
            EXPECT_EQ(e.message, QString("ibt.csv, line 2, Amount: %1. Nothing was imported.").arg(c.said));
        }
        EXPECT_EQ(count("SELECT COUNT(*) FROM SYSADM.VOUFILE"), 0) << c.amount;
    }
    // Decimals past the paise are rounded half away from zero.
    EXPECT_EQ(run("C1|B1|EQUITY|10.005||Q1|R|111|01-06-2024\n").booked, 1);
    EXPECT_EQ(test::tableRows(db(), "SELECT CREDIT FROM SYSADM.VOUFILE"), QStringList{"10.01"});
}

TEST(BankSegments, OfSettlementCodes)
{
    for (const auto& [in, out] : std::vector<std::pair<QString, QString>>{
             {"FO", "NFO"}, {"X", "BFO"}, {"NCUR", "NSE-SX"}, {"BCUR", "BSE-SX"}, {"NSE", "NSE"}, {"", ""}})
        EXPECT_EQ(segmentOfSettlement(in), out) << in.toStdString();
}

TAMVEX_ON_ENGINES(BankTransferImport);
