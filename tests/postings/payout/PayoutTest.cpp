// Payout requests: the import (registered accounts only, all or nothing, a repeat never stored),
// the listing's net and payable amounts, Save and Delete, and the vouchers of a posting (claimed
// once, all or nothing).
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "core/SessionFixture.h"
#include "postings/payout/Payout.h"
#include "support/TableRows.h"

using namespace tamvex;
using namespace tamvex::payout;

namespace {

const char* kHeader = "CLCODE,CLNAME,CLBANK,CLBANKACNO,CLAMTREQ,CLRMK,SNO\r\n";

void addPayoutMasters(Db& db)
{
    db.exec("INSERT INTO SYSADM.BANKDETAILS (CLIENTCODE, BANKACNO, BANKNAME, IFCCODE, CHQ_NAME) VALUES"
            " ('C1', '1001', 'HDFC BANK', 'HDFC0001', 'ASHA RAO'), ('C1', '1002', 'AXIS BANK', 'UTIB0002', 'A RAO'),"
            " ('C2', '2001', 'SBI', 'SBIN0003', 'BHAVIN SHAH'), ('C3', '3001', 'ICICI', 'ICIC0004', 'CHITRA'),"
            " ('C4', '4001', 'PNB', 'PUNB0005', 'DEV')");
    // C1 net 500, C2 net -300, C3 net 900, C4 none; C1 has MTMVALUE 100 in its margin.
    db.exec("INSERT INTO SYSADM.CAPPCR (CODE, NSEBAL, NCUR_FIN, MCUR_FIN, FO_MGN_POSTED, CLRBAL, DEM_DR, MGN, NCUR_MGN,"
            " MCUR_MGN, MTMVALUE, UNCL_CHQNSE) VALUES"
            " ('C1', 700, 10, 20, 30, 600, NULL, 50, 25, 25, 100, 5),"
            " ('C2', 100, 0, 0, 0, 100, 50, 450, 0, 0, 0, 0),"
            " ('C3', 900, 0, 0, 0, 800, 100, 0, 0, 0, 0, 0)");
}

const char* kRequests = "SELECT CLCODE, CLBANK, CLBANKACNO, CLAMTREQ, CLRMK, SNO, WDATE, POST, AMT_POST FROM SYSADM.PAYOUT_REPORT"
                        " ORDER BY ROW_ID";

}  // namespace

class Payout : public test::SessionDbTest {
protected:
    void SetUp() override
    {
        SessionDbTest::SetUp();
        addPayoutMasters(db());
    }
    QString file(const QByteArray& lines, const QString& name = "REQ.csv")
    {
        const QString path = files_.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(QByteArray(kHeader) + lines);
        return path;
    }
    qint64 count(const char* table) { return db().scalar(QString("SELECT COUNT(*) FROM SYSADM.%1").arg(table)).toLongLong(); }
    // Imports the usual day: C1 800, C2 100, C3 200, C4 50.
    void importDay()
    {
        ASSERT_EQ(importPayoutRequests(s(), file("C1,ASHA,HDFC BANK,1001,800,URGENT,1\r\nC3,CHITRA,ICICI,3001,200,,3\r\n"
                                                 "C2,BHAVIN,SBI,2001,100,,2\r\nC4,DEV,PNB,4001,50,X,4\r\n")),
                  ImportResult::Imported);
    }
    std::vector<VoucherLine> lines(const std::vector<PayoutRequest>& list)
    {
        std::vector<VoucherLine> out;
        for (const PayoutRequest& r : list)
            out.push_back({true, r.rowId, r.code, r.bank, r.account, QString::number(r.payable.value_or(0), 'f', 2), "HDFCBANK",
                           QString::number(451 + out.size())});
        return out;
    }
    QTemporaryDir files_;
};

TEST_P(Payout, ImportTakesTheWholeFileOrNothing)
{
    // Only the heading, or blank lines after it: refused, nothing imported.
    for (const QByteArray& none : {QByteArray(""), QByteArray("\r\n \r\n")}) {
        EXPECT_EQ(importPayoutRequests(s(), file(none)), ImportResult::Refused);
        EXPECT_EQ(ui().messageTexts().last(), "REQ.csv has no data lines: nothing was imported");
        EXPECT_EQ(count("PAYOUT_REPORT"), 0);
    }
    // Ten requests, the ninth to an account C2 has not registered: the file is refused whole.
    QByteArray ten;
    for (int i = 1; i <= 10; ++i)
        ten += i == 9 ? "C2,BHAVIN,SBI,1001,10,,9\r\n" : QByteArray("C1,ASHA,HDFC BANK,1001,10,,") + QByteArray::number(i) + "\r\n";
    EXPECT_EQ(importPayoutRequests(s(), file(ten)), ImportResult::InvalidAccount);
    EXPECT_EQ(ui().messageTexts().last(), "Invalid Acno of Client :C2 (REQ.csv, line 10: account \"1001\" is not registered for the"
                                          " client). Nothing was imported.");
    EXPECT_EQ(count("PAYOUT_REPORT"), 0);
    const struct {
        QByteArray lines;
        const char* said;
    } refused[] = {
        {"C1,ASHA,HDFC BANK,1001,-10,,1\r\n", "Line 2 of REQ.csv: the amount requested is negative. Nothing was imported."},
        {"C1,ASHA,HDFC BANK,1001,10,,1\r\nC1,ASHA,HDFC BANK,1001,10\r\n", "Line 3 of REQ.csv: "},
        {"C1,ASHA,HDFC BANK,1001,TEN,,1\r\n", "REQ.csv, line 2, Amount Requested: \"TEN\" is not a number. Nothing was imported."},
        {"C1,ASHA,HDFC BANK,1001,1,234.50,,1\r\n", "REQ.csv, line 2, Amount Requested: \"1,234.50\" is a number written with a thousands comma"},
        {"C1,ASHA,HDFC BANK,1001,12345678901234567890,,1\r\n", "REQ.csv, line 2, Amount Requested: \"12345678901234567890\" does not fit"},
        {" ,ASHA,HDFC BANK,1001,10,,1\r\n", "REQ.csv, line 2, Client Code: is blank"},
        {"C1,ASHA,HDFC BANK,1001,10,,1.5\r\n", "REQ.csv, line 2, S.NO: \"1.5\" is not a whole number"},
        {"C1,ASHA,HDFC BANK,1001,,,1\r\n", "REQ.csv, line 2, Amount Requested: is blank"},
        {"C1,ASHA,HDFC BANK,1001,10,, \r\n", "REQ.csv, line 2, S.NO: is blank"},
        {"C1,ASHA,HDFC BANK,1001,10,,1\r\nC3,CHITRA,ICICI,3001,5,,1\r\nC1,ASHA,HDFC BANK,1002,20,,1\r\n",
         "Line 4 of REQ.csv: the request of client C1 with S.NO 1 is also on line 2. Nothing was imported."},
    };
    for (const auto& r : refused) {
        EXPECT_EQ(importPayoutRequests(s(), file(r.lines)), ImportResult::Refused) << r.said;
        EXPECT_TRUE(ui().messageTexts().last().startsWith(r.said)) << ui().messageTexts().last().toStdString();
        EXPECT_EQ(count("PAYOUT_REPORT"), 0);
    }
    EXPECT_EQ(importPayoutRequests(s(), files_.filePath("NONE.csv")), ImportResult::FileMissing);
    EXPECT_EQ(importPayoutRequests(s(), ""), ImportResult::FileMissing);
    EXPECT_EQ(ui().messageTexts().last(), "File Name is  Missing or Invalid!");
    // Fields after the seventh are ignored; Windows-1252 names read as such.
    EXPECT_EQ(importPayoutRequests(s(), file("C1,ASHA,HDFC BANK,1001,10.5,caf\xe9,7,extra\r\n")), ImportResult::Imported);
    EXPECT_EQ(test::tableRows(db(), kRequests), QStringList({QString::fromUtf8("C1|HDFC BANK|1001|10.5|café|7|2024-06-15|~|~")}));
}

TEST_P(Payout, RequestsAlreadyImportedTodayAreNotStoredAgain)
{
    importDay();
    // The same file again: nothing to ask, nothing stored.
    EXPECT_EQ(importPayoutRequests(s(), file("C1,ASHA,HDFC BANK,1001,800,URGENT,1\r\nC3,CHITRA,ICICI,3001,200,,3\r\n")),
              ImportResult::AlreadyImported);
    EXPECT_EQ(ui().messageTexts().last(), "Every request of REQ.csv was already imported today: nothing was imported.\n"
                                          "2 lines read, 0 rows stored.");
    EXPECT_TRUE(ui().questions.empty());
    // New requests beside old ones: the question names the old ones; No stores nothing.
    const QByteArray mixed = "C4,DEV,PNB,4001,50,X,9\r\nC3,CHITRA,ICICI,3001,200,,3\r\nC2,BHAVIN,SBI,2001,70,,8\r\n";
    ui().answer(Answer::No);
    EXPECT_EQ(importPayoutRequests(s(), file(mixed)), ImportResult::Declined);
    EXPECT_EQ(ui().questions.back().text, "1 of the 3 requests of REQ.csv were already imported today (the first: client C3 with"
                                          " S.NO 3, line 3); they are not stored again. Import the other 2?");
    EXPECT_EQ(count("PAYOUT_REPORT"), 4);
    // Yes stores the new ones only.
    ui().answer(Answer::Yes);
    EXPECT_EQ(importPayoutRequests(s(), file(mixed)), ImportResult::Imported);
    EXPECT_EQ(ui().messageTexts().last(), "File imported Successfully\n3 lines read, 2 rows stored, 1 skipped (line 3).");
    EXPECT_EQ(listPayoutRequests(s(), "C3").size(), 1u);
    EXPECT_EQ(test::tableRows(db(), "SELECT CLCODE, SNO FROM SYSADM.PAYOUT_REPORT ORDER BY ROW_ID"),
              QStringList({"C1|1", "C3|3", "C2|2", "C4|4", "C4|9", "C2|8"}));
    // Yesterday's requests of the same serial are no repeat, and are not listed.
    db().exec("UPDATE SYSADM.PAYOUT_REPORT SET WDATE = '2024-06-14' WHERE CLCODE = 'C1'");
    EXPECT_EQ(importPayoutRequests(s(), file("C1,ASHA,HDFC BANK,1001,800,URGENT,1\r\n")), ImportResult::Imported);
    EXPECT_EQ(listPayoutRequests(s(), "C1").size(), 1u);
    EXPECT_EQ(count("PAYOUT_REPORT"), 7);
}

TEST_P(Payout, ARequestStoredTwiceIsPaidOnce)
{
    // Two copies of one request, as an earlier import let them in.
    importDay();
    db().exec("INSERT INTO SYSADM.PAYOUT_REPORT (CLCODE, CLNAME, CLBANK, CLBANKACNO, CLAMTREQ, SNO, WDATE, ROW_ID)"
              " SELECT CLCODE, CLNAME, CLBANK, CLBANKACNO, CLAMTREQ, SNO, WDATE, ROW_ID + 100 FROM SYSADM.PAYOUT_REPORT");
    const std::vector<VoucherLine> all = lines(listPayoutRequests(s(), ""));
    ASSERT_EQ(all.size(), 8u);
    // Post ALL: the second copy stops the run, nothing is written.
    EXPECT_EQ(postPayoutVouchers(s(), {"15-06-2024", "N", all}), std::nullopt);
    EXPECT_EQ(ui().messageTexts().last(), "The request of client C1 with S.NO 1 is posted already (it was imported twice): nothing"
                                          " was posted. Delete the copy or untick it.");
    EXPECT_EQ(count("VOUFILE"), 0);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.PAYOUT_REPORT WHERE POST IS NOT NULL").toLongLong(), 0);
    // One copy of each posted; then a later run with a copy ticked is refused.
    std::vector<VoucherLine> once;
    for (const VoucherLine& l : all)
        if (l.rowId < 100) once.push_back(l);
    EXPECT_EQ(postPayoutVouchers(s(), {"15-06-2024", "N", once}), 2);  // C2 and C4 pay 0.00
    std::vector<VoucherLine> copy{all[1]};
    ASSERT_GT(copy[0].rowId, 100);
    EXPECT_EQ(postPayoutVouchers(s(), {"15-06-2024", "N", copy}), std::nullopt);
    EXPECT_EQ(count("VOUFILE"), 2);
}

TEST_P(Payout, ListsNetAndPayableBesideTheBalances)
{
    importDay();
    auto text = [](const std::optional<double>& v) { return v ? QString::number(*v, 'f', 2) : QString("-"); };
    QStringList got;
    for (const PayoutRequest& r : listPayoutRequests(s(), ""))
        got << QStringList{QString::number(r.sno.value_or(-1)), r.code, text(r.nseBal), text(r.margin), text(r.net),
                           text(r.payable), text(r.exportMargin), text(r.exportNet), text(r.exportPayable), r.chqName, r.ifsc}
                   .join('|');
    EXPECT_EQ(got, QStringList({
                       // request 800: net 400 with MTMVALUE, 500 without
                       "1|C1|760.00|200.00|400.00|400.00|100.00|500.00|500.00|ASHA RAO|HDFC0001",
                       "2|C2|100.00|450.00|-300.00|0.00|450.00|-300.00|0.00|BHAVIN SHAH|SBIN0003",
                       "3|C3|900.00|0.00|900.00|200.00|0.00|900.00|200.00|CHITRA|ICIC0004",
                       "4|C4|-|-|-|-|-|-|-|DEV|PUNB0005",
                   }));
    ASSERT_EQ(listPayoutRequests(s(), "C2").size(), 1u);
    EXPECT_TRUE(listPayoutRequests(s(), "C9").empty());
    EXPECT_EQ(registeredAccounts(s(), "C1"), QStringList({"1001", "1002"}));
    const std::optional<BankAccount> axis = bankAccount(s(), "C1", "1002");
    ASSERT_TRUE(axis);
    EXPECT_EQ(axis->bank + "|" + axis->chqName + "|" + axis->ifsc, "AXIS BANK|A RAO|UTIB0002");
    EXPECT_FALSE(bankAccount(s(), "C2", "1002"));
}

TEST(PayoutRules, NetPayableAndChequeNumbers)
{
    const struct {
        std::optional<double> clr, dem, asked;
        std::vector<std::optional<double>> margins;
        std::optional<double> net, payable;
    } cases[] = {
        {600, 0, 800, {100}, 500, 500}, {200, 0, 800, {500}, -300, 0},      {900, 0, 200, {0}, 900, 200},
        {100, std::nullopt, 50, {0}, 100, 50}, {100, 0, 50, {0, std::nullopt}, std::nullopt, std::nullopt},
        {std::nullopt, 0, 50, {0}, std::nullopt, std::nullopt}, {100, 0, 0, {0}, 100, 0},
    };
    for (const auto& c : cases) {
        const NetPayable n = netPayable(c.clr, c.dem, c.margins, c.asked);
        EXPECT_EQ(n.net, c.net);
        EXPECT_EQ(n.payable, c.payable);
    }
    const std::pair<const char*, std::optional<qint64>> cheques[] = {
        {"000451", 451}, {"4 5 1", 451}, {"A451", std::nullopt}, {"451X9", 451}, {"", std::nullopt}, {" ", std::nullopt}};
    for (const auto& [t, n] : cheques) EXPECT_EQ(firstChequeNumber(t), n) << t;
    EXPECT_EQ(voucherNarration("BEING AMT PAID ", "1001", "HDFC BANK"), "BEING AMT PAID  ( 1001-HDFC BANK)");
}

TEST_P(Payout, SaveStoresTheBankAndDeleteSparesPostedRequests)
{
    importDay();
    std::vector<PayoutRequest> list = listPayoutRequests(s(), "");
    saveBankChoices(s(), {{list[0].rowId, "AXIS BANK", "1002"}, {0, "NOWHERE", "0"}});
    EXPECT_EQ(test::tableRows(db(), "SELECT CLBANK, CLBANKACNO FROM SYSADM.PAYOUT_REPORT WHERE CLCODE = 'C1'"),
              QStringList({"AXIS BANK|1002"}));
    db().exec("UPDATE SYSADM.PAYOUT_REPORT SET POST = 'Y' WHERE CLCODE = 'C2'");
    EXPECT_EQ(deleteRequests(s(), {list[1].rowId, list[2].rowId}), 1);
    EXPECT_EQ(test::tableRows(db(), "SELECT CLCODE FROM SYSADM.PAYOUT_REPORT ORDER BY SNO"), QStringList({"C1", "C2", "C4"}));
}

TEST_P(Payout, PostingWritesOneUnpostedVoucherPerTickedRequest)
{
    s().gUserId = "cashier";  // the vouchers carry the logged-in user
    importDay();
    std::vector<VoucherLine> l = lines(listPayoutRequests(s(), ""));
    l[1].ticked = false;
    l[3].amount = "0.00";
    l[2].account = "9999";  // picked in the grid, not stored
    EXPECT_EQ(postPayoutVouchers(s(), {"15-06-2024", "BEING AMT PAID ", l}), 2);
    EXPECT_EQ(ui().messageTexts().last(), "Posted Successfully\n2 vouchers posted, 1 skipped (0.00)");
    // The 0.00 request gets no voucher, no number and stays unposted.
    EXPECT_EQ(test::tableRows(db(), "SELECT VOUTYPE, VOUDATE, VOUNO, CLIENTCODE, NARR, DEBIT, CREDIT, USERID, SETTNO, BANKCASHCD,"
                                    " ACNO, CHQNO FROM SYSADM.VOUFILE ORDER BY CHQNO"),
              QStringList({"BPV|2024-06-15|UnPosted|C1|BEING AMT PAID  ( 1001-HDFC BANK)|400|0|CASHIER|N|HDFCBANK|1001|451",
                           "BPV|2024-06-15|UnPosted|C3|BEING AMT PAID  ( 9999-ICICI)|200|0|CASHIER|N|HDFCBANK|9999|453"}));
    EXPECT_EQ(db().scalar("SELECT COUNT(DISTINCT CONTROLNO) FROM SYSADM.VOUFILE").toLongLong(), 2);
    EXPECT_EQ(test::tableRows(db(), "SELECT CLCODE, CLBANKACNO, POST, AMT_POST FROM SYSADM.PAYOUT_REPORT ORDER BY SNO"),
              QStringList({"C1|1001|Y|400", "C2|2001|~|~", "C3|3001|Y|200", "C4|4001|~|~"}));
    // Pressed again without a new listing: refused, nothing more written.
    EXPECT_EQ(postPayoutVouchers(s(), {"15-06-2024", "BEING AMT PAID ", l}), std::nullopt);
    EXPECT_EQ(ui().messageTexts().last(), "Already Posted! Pls Re check");
    EXPECT_EQ(count("VOUFILE"), 2);
    // Only 0.00 requests ticked: nothing posted, nothing claimed, said so.
    for (VoucherLine& v : l) v.ticked = false;
    l[3].ticked = true;
    for (const char* zero : {"0.00", "0.004", "0"}) {
        l[3].amount = zero;
        EXPECT_EQ(postPayoutVouchers(s(), {"15-06-2024", "X", l}), 0) << zero;
        EXPECT_EQ(ui().messageTexts().last(), "Every ticked request pays 0.00: nothing was posted (1 skipped).");
    }
    EXPECT_EQ(count("VOUFILE"), 2);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.PAYOUT_REPORT WHERE POST = 'Y'").toLongLong(), 2);
    // Nothing ticked: nothing written, no number drawn, and said so.
    for (VoucherLine& v : l) v.ticked = false;
    const qint64 drawn = db().scalar("SELECT MAX(CONTROLNO) FROM SYSADM.VOUFILE").toLongLong();
    EXPECT_EQ(postPayoutVouchers(s(), {"15-06-2024", "X", l}), 0);
    EXPECT_EQ(ui().messageTexts().last(), "No request is ticked: nothing was posted.");
    // The next posting takes the next number.
    ASSERT_EQ(importPayoutRequests(s(), file("C3,CHITRA,ICICI,3001,200,,5\r\n")), ImportResult::Imported);
    std::vector<VoucherLine> next = lines(listPayoutRequests(s(), "C3"));
    next.erase(next.begin());
    ASSERT_EQ(postPayoutVouchers(s(), {"15-06-2024", "X", next}), 1);
    EXPECT_EQ(db().scalar("SELECT MAX(CONTROLNO) FROM SYSADM.VOUFILE").toLongLong(), drawn + 1);
}

TEST_P(Payout, RefusedPostingWritesNothing)
{
    importDay();
    const std::vector<VoucherLine> all = lines(listPayoutRequests(s(), ""));
    const struct {
        const char* date;
        const char* narr;
        int row;
        QString VoucherLine::*cell;
        const char* value;
        const char* said;
    } cases[] = {
        {"", "N", 0, nullptr, "", "Vou Date is Missing"},
        {"15-06-2024", "", 0, nullptr, "", "Narr is Missing"},
        {"15-06-2024", "N", 2, &VoucherLine::bankCode, "", "Bank Code Is Missing"},
        {"15-06-2024", "N", 2, &VoucherLine::amount, "-5", "The amount of client C3 is not a payable amount: \"-5\""},
        {"15-06-2024", "N", 2, &VoucherLine::amount, "", "The amount of client C3 is not a payable amount: \"\""},
        {"15-06-2024", "N", 2, &VoucherLine::amount, "nan", "The amount of client C3 is not a payable amount: \"nan\""},
        {"15-06-2024", "N", 2, &VoucherLine::amount, "inf", "The amount of client C3 is not a payable amount: \"inf\""},
        {"15-06-2024", "N", 2, &VoucherLine::chqNo, "123456789012345678901", "The Chq No of client C3 is longer than 20 characters."},
    };
    for (const auto& c : cases) {
        std::vector<VoucherLine> l = all;
        if (c.cell) l[c.row].*c.cell = c.value;
        EXPECT_EQ(postPayoutVouchers(s(), {c.date, c.narr, l}), std::nullopt) << c.said;
        EXPECT_EQ(ui().messageTexts().last(), c.said);
        EXPECT_EQ(count("VOUFILE"), 0) << c.said;
        EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.PAYOUT_REPORT WHERE POST IS NOT NULL").toLongLong(), 0) << c.said;
    }
    // A posted request ticked among others stops the run before anything is written.
    db().exec("UPDATE SYSADM.PAYOUT_REPORT SET POST = 'Y' WHERE CLCODE = 'C4'");
    EXPECT_EQ(postPayoutVouchers(s(), {"15-06-2024", "N", all}), std::nullopt);
    EXPECT_EQ(ui().messageTexts().last(), "Already Posted! Pls Re check");
    EXPECT_EQ(count("VOUFILE"), 0);
}

TAMVEX_ON_ENGINES(Payout);
