// Bank margin responses: both layouts stored as read, one import per file name, the posting's
// grouping, status and voucher-marking rules, the run's own posting user, roll-back of a bad
// file, the pending list, and the deposit and release files with waiting answers subtracted.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "core/SessionFixture.h"
#include "core/schema/shared_tables/ClientMoneyTables.h"
#include "platform/db/Db.h"
#include "postings/margin_response/MarginResponse.h"
#include "support/Golden.h"
#include "support/RefuseInserts.h"
#include "support/TableRows.h"

using namespace tamvex;
using namespace tamvex::mresp;

namespace {

QByteArray readInstructionBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Clients C1, C2 enabled with BMC margin accounts, C3 disabled, C4 whose margin account is no
// BMC account; C2's bank account is longer than 14 characters.
void addMarginClients(Db& db)
{
    db.exec("INSERT INTO SYSADM.PARTYMST (PAR_CODE, PAR_NAME, MARGINACCOUNT, ACSTATUS, GROUPCODE) VALUES"
            " ('C1', 'CLIENT ONE', 'C1BMC', 'Enabled', 'Sundry'), ('C2', 'CLIENT TWO', 'C2BMC', 'Enabled', 'Sundry'),"
            " ('C3', 'CLIENT THREE', 'C3BMC', 'Disabled', 'Sundry'), ('C4', 'CLIENT FOUR', 'C4MGN', 'Enabled', 'Sundry')");
    db.exec("INSERT INTO SYSADM.BANKDETAILS (CLIENTCODE, BANKACNO, BANK_MAND) VALUES ('C1', '12345678', 'Y'),"
            " ('C2', '987654321012345678', 'Y'), ('C2', '555', 'N'), ('C3', '333', 'Y'), ('C4', '444', 'Y')");
}

void addVoucher(Session& s, const char* date, const char* account, double debit, double credit, const char* posted = nullptr)
{
    ensureQzeVou(s);
    s.db().exec("INSERT INTO SYSADM.QZE_VOU (WDATE, CLIENTCD, TYPE, DEBIT, CREDIT, POST_FLAG, ROW_ID) VALUES (:D, :C, :T, :DR, :CR, :P, :R)",
                {{"D", QDate::fromString(date, "dd-MM-yyyy")}, {"C", QString(account)}, {"T", QString(debit > 0 ? "DEPOSIT" : "WITHDRAW")},
                 {"DR", debit}, {"CR", credit}, {"P", posted ? QVariant(QString(posted)) : QVariant()},
                 {"R", nextQzeVouRowId(s)}});
}

const char* kMarginLegs = "SELECT PARTY_CD, DEBIT, CREDIT, NARR, BILLNO, ETAX_CLIENT, TRN_TYPE, SETTNO, SEGMENT, USERID, WDATE, VALUE_DATE"
                    " FROM SYSADM.PARTYTRN ORDER BY NARR, BILLNO, PARTY_CD";

}  // namespace

class MarginResponse : public test::SessionDbTest {
protected:
    void SetUp() override
    {
        SessionDbTest::SetUp();
        addMarginClients(db());
        s().gUserId = "CLERK";
        QDir().mkpath(folder());
    }
    QString folder() { return s().programFolder() + "/in"; }
    QString file(const QString& name, const QStringList& lines)
    {
        const QString path = folder() + "/" + name;
        QFile f(path);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(lines.join("\r\n").toLatin1() + "\r\n");
        return path;
    }
    ImportOutcome run(const QString& path, Side side, bool post) { return importResponses(s(), {path, side, post}); }
    QStringList responses()
    {
        return test::tableRows(db(), "SELECT TRIM(ACNO), AMOUNT, COL4, POST FROM SYSADM.MARGIN_RESP ORDER BY FILENAME, COL4, AMOUNT");
    }
};

TEST_P(MarginResponse, DebitFilePostsAcceptedGroupsAndMarksWhatMatches)
{
    addVoucher(s(), "14-06-2024", "C1BMC", 1500, 0);
    addVoucher(s(), "14-06-2024", "C1BMC", 500, 0);  // no group of 500: stays pending
    addVoucher(s(), "14-06-2024", "C2BMC", 750.25, 0);
    const QString path = file("QZE70614.001", {
        "ACNO,TYPE,AMOUNT,C1,NARR,C2,DATE,STATUS,C5",
        "00000012345678,DR,1000.00,X,N1,MARGIN DEP,14-06-2024,ACCEPTED,Z",
        " 00000012345678 ,DR,500,X,N2,MARGIN DEP,14-06-2024,E,Z,extra",
        "00000012345678,DR,700,X,N3,OTHER NARR,14-06-2024,,Z",
        "00000012345678,DR,99,X,N4,MARGIN DEP,14-06-2024,REJECTED,Z",  // never posted, but marked
        "98765432101234,DR,750.25,X,N5,MARGIN DEP,14-06-2024,ACCEPTED,Z",
        "00000000000333,DR,100,X,N6,MARGIN DEP,14-06-2024,ACCEPTED,Z",  // client not enabled
        "00000000000999,DR,5,X,N7,MARGIN DEP,14-06-2024,ACCEPTED,Z",    // no such bank account
    });
    const ImportOutcome out = run(path, Side::Deposit, true);
    EXPECT_TRUE(out.imported);
    EXPECT_EQ(out.message, "File imported Successfully\n7 lines read, 7 rows stored.\n3 voucher pairs posted.");
    EXPECT_EQ(out.rows, 7);
    EXPECT_EQ(out.pairs, 3);
    EXPECT_EQ(test::tableRows(db(), kMarginLegs),
              QStringList({"52|1500|0|MARGIN DEP|MRGRESP-C1BMC|C1BMC|F|F|NFO|CLERK|2024-06-14|2024-06-14",
                           "C1BMC|0|1500|MARGIN DEP|MRGRESP-C1BMC|~|F|F|NFO|CLERK|2024-06-14|2024-06-14",
                           "52|750.25|0|MARGIN DEP|MRGRESP-C2BMC|C2BMC|F|F|NFO|CLERK|2024-06-14|2024-06-14",
                           "C2BMC|0|750.25|MARGIN DEP|MRGRESP-C2BMC|~|F|F|NFO|CLERK|2024-06-14|2024-06-14",
                           "52|700|0|OTHER NARR|MRGRESP-C1BMC|C1BMC|F|F|NFO|CLERK|2024-06-14|2024-06-14",
                           "C1BMC|0|700|OTHER NARR|MRGRESP-C1BMC|~|F|F|NFO|CLERK|2024-06-14|2024-06-14"}));
    // Each pair under a number of its own, shared by its two legs.
    EXPECT_EQ(db().scalar("SELECT COUNT(DISTINCT CONTROLNO) FROM SYSADM.PARTYTRN").toLongLong(), 3);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM (SELECT CONTROLNO FROM SYSADM.PARTYTRN GROUP BY CONTROLNO HAVING COUNT(*) = 2) X").toLongLong(), 3);
    // The rows carry the logged-in user; the session's posting user is untouched.
    EXPECT_EQ(s().gPostUserId, "");
    EXPECT_EQ(test::tableRows(db(), "SELECT CLIENTCD, DEBIT, POST_FLAG FROM SYSADM.QZE_VOU ORDER BY CLIENTCD, DEBIT"),
              QStringList({"C1BMC|500|~", "C1BMC|1500|Y", "C2BMC|750.25|Y"}));
    EXPECT_EQ(test::tableRows(db(), "SELECT TRIM(ACNO), AMOUNT, COL1, NARR, COL2, COL3, COL4, COL5, FILETYPE, POST, EXCH"
                                    " FROM SYSADM.MARGIN_RESP WHERE NARR IN ('N2', 'N4', 'N6') ORDER BY NARR"),
              QStringList({"00000012345678|500|X|N2|MARGIN DEP|14-06-2024|E|Z|Debit|Y|NFO",
                           "00000012345678|99|X|N4|MARGIN DEP|14-06-2024|REJECTED|Z|Debit|Y|NFO",
                           "00000000000333|100|X|N6|MARGIN DEP|14-06-2024|ACCEPTED|Z|Debit|N|NFO"}));
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.MARGIN_RESP WHERE POST = 'N'").toLongLong(), 2);

    // One import per name, on either side; a later posting finds nothing new.
    for (Side side : {Side::Deposit, Side::Release}) {
        const ImportOutcome again = run(path, side, true);
        EXPECT_FALSE(again.imported);
        EXPECT_EQ(again.message, "File is Already Imported");
        EXPECT_EQ(again.title, "Validate");
    }
    EXPECT_EQ(postResponses(s(), Side::Deposit), 0);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.MARGIN_RESP").toLongLong(), 7);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.PARTYTRN").toLongLong(), 6);
}

TEST_P(MarginResponse, CreditFileEveryLineDataAmountsNegatedAndPostedPositive)
{
    addVoucher(s(), "13-06-2024", "C1BMC", 0, 300);
    const QString path = file("QZE30613.001", {"00000012345678,300,CR,MARGIN REL,NR,13-06-2024,ACCEPTED",
                                               "00000012345678,,CR,MARGIN REL,NR,13-06-2024,ACCEPTED"});
    const ImportOutcome out = run(path, Side::Release, false);
    ASSERT_TRUE(out.imported);
    EXPECT_EQ(out.rows, 2);
    EXPECT_EQ(out.pairs, 0);
    EXPECT_EQ(test::tableRows(db(), "SELECT ACNO, RESP_TYPE, AMOUNT, NARR, COL1, COL2, COL3, COL4, COL5, FILETYPE, POST"
                                    " FROM SYSADM.MARGIN_RESP ORDER BY AMOUNT"),
              QStringList({"00000012345678|CR|-300|NR|13-06-2024|MARGIN REL|13-06-2024|ACCEPTED|~|Credit|N",
                           "00000012345678|CR|0|NR|13-06-2024|MARGIN REL|13-06-2024|ACCEPTED|~|Credit|N"}));
    // A deposit posting leaves the release responses alone; the release posting debits.
    EXPECT_EQ(postResponses(s(), Side::Deposit), 0);
    EXPECT_EQ(postResponses(s(), Side::Release), 1);
    EXPECT_EQ(test::tableRows(db(), kMarginLegs),
              QStringList({"52|0|300|MARGIN REL|MRGRESP-C1BMC|C1BMC|F|F|NFO|CLERK|2024-06-13|2024-06-13",
                           "C1BMC|300|0|MARGIN REL|MRGRESP-C1BMC|~|F|F|NFO|CLERK|2024-06-13|2024-06-13"}));
    EXPECT_EQ(db().scalar("SELECT POST_FLAG FROM SYSADM.QZE_VOU").toString(), "Y");
}

TEST_P(MarginResponse, RefusalsChangeNothingAndABadFileRollsBack)
{
    const QString header = "ACNO,TYPE,AMOUNT,C1,NARR,C2,DATE,STATUS,C5";
    const struct {
        QString path;
        const char* said;
        bool focus;
    } refused[] = {
        {file("qze70614.001", {header}), "Invalid File", false},
        {"", "Invalid File", false},
        {file("ABC.csv", {header}), "Invalid File", false},
        {folder() + "/QZE7missing.csv", "File Name is  Missing or Invalid!", true},
    };
    for (const auto& r : refused) {
        const ImportOutcome out = run(r.path, Side::Deposit, true);
        EXPECT_FALSE(out.imported) << r.said;
        EXPECT_EQ(out.message, r.said);
        EXPECT_EQ(out.title, "Validate");
        EXPECT_EQ(out.focusPath, r.focus) << r.said;
    }
    // A short line, an amount that is no number, a date that is none, a blank account, a
    // wide text, a file of the other layout.
    const struct {
        QStringList lines;
        const char* said;
        Side side = Side::Deposit;
    } bad[] = {
        {{header, "00000012345678,DR,10,X,N,M,14-06-2024,ACCEPTED,Z", "00000012345678,DR,10"}, "Line 3 of QZE7BAD.001: 9 fields expected, 3 found"},
        {{header, "00000012345678,DR,1O,X,N,M,14-06-2024,ACCEPTED,Z"}, "QZE7BAD.001, line 2, Amount: \"1O\" is not a number"},
        {{header, "00000012345678,DR,1,234.50,X,N,M,14-06-2024,ACCEPTED,Z"}, "QZE7BAD.001, line 2, Amount: \"1,234.50\" is a number written with a thousands comma"},
        {{header, "00000012345678,DR,10,X,N,M,2024-06-14,ACCEPTED,Z"}, "QZE7BAD.001, line 2, Date: \"2024-06-14\" is not a date"},
        {{header, "00000012345678,DR,10,X,N,M,30-02-2024,ACCEPTED,Z"}, "QZE7BAD.001, line 2, Date: \"30-02-2024\" is not a date"},
        {{header, " ,DR,10,X,N,M,14-06-2024,ACCEPTED,Z"}, "QZE7BAD.001, line 2, Account No: is blank"},
        {{header, "00000012345678,DR,10,X,N,M,14-06-2024,ACCEPTED," + QString(101, 'Z')}, "Line 2 of QZE7BAD.001: COL5 is longer than 100"},
        {{"00000012345678,300,CR,M,NR,13-06-2024,E", "00000012345678,300,CR,M,NR,13-06-2024,E"},
         "Line 2 of QZE7BAD.001: 9 fields expected, 7 found (the layout of a Credit response file)"},
        {{header, "00000012345678,DR,10,X,N,M,14-06-2024,ACCEPTED,Z"}, "Line 1 of QZE7BAD.001: the line is the heading of a Debit response file",
         Side::Release},
        {{"00000012345678,12345678901234567890,CR,M,NR,13-06-2024,E"}, "QZE7BAD.001, line 1, Amount: \"12345678901234567890\" does not fit",
         Side::Release},
    };
    for (const auto& b : bad) {
        const QString path = file("QZE7BAD.001", b.lines);
        try {
            run(path, b.side, true);
            ADD_FAILURE() << b.said;
        } catch (const ResponseError& e) {
            EXPECT_TRUE(e.text().startsWith(b.said)) << e.text().toStdString();
        }
        EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.MARGIN_RESP").toLongLong(), 0) << b.said;
        EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.PARTYTRN").toLongLong(), 0) << b.said;
    }
    // A row the database refuses: said in the user's words, nothing kept.
    ensureMarginTables(s());
    test::refuseInserts(db(), "SYSADM", "MARGIN_RESP", "NEW.NARR = 'REFUSED'");
    try {
        run(file("QZE7BAD.001", {header, "00000012345678,DR,10,X,REFUSED,M,14-06-2024,ACCEPTED,Z"}), Side::Deposit, true);
        ADD_FAILURE() << "a refused row was not reported";
    } catch (const ResponseError& e) {
        EXPECT_EQ(e.text(), "QZE7BAD.001: the database could not store this line; nothing of this file was stored");
    }
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.MARGIN_RESP").toLongLong(), 0);
    // After the failure the name can be imported; without "Post" the answers wait.
    const QString path = file("QZE7BAD.001", {header, "00000012345678,DR,10,X,N,M,14-06-2024,ACCEPTED,Z"});
    EXPECT_TRUE(run(path, Side::Deposit, false).imported);
    EXPECT_EQ(responses(), QStringList({"00000012345678|10|ACCEPTED|N"}));
    // A header-only file, or one of blank lines, changes nothing and posts nothing; a blank
    // line between data lines is passed over.
    for (const QStringList& lines : {QStringList{header}, QStringList{header, "", " "}, QStringList{"", ""}}) {
        const ImportOutcome empty = run(file("QZE7EMPTY.001", lines), Side::Deposit, true);
        EXPECT_FALSE(empty.imported);
        EXPECT_EQ(empty.message, "QZE7EMPTY.001 has no data lines: nothing was imported");
        EXPECT_EQ(empty.title, "Validate");
        EXPECT_EQ(empty.pairs, 0);
    }
    EXPECT_EQ(responses(), QStringList({"00000012345678|10|ACCEPTED|N"}));
    const ImportOutcome blank = run(file("QZE7BLANK.001", {header, "", "00000012345679,DR,20,X,N,M,14-06-2024,ACCEPTED,Z"}), Side::Deposit, true);
    ASSERT_TRUE(blank.imported) << blank.message.toStdString();
    EXPECT_EQ(blank.rows, 1);
    EXPECT_EQ(blank.pairs, 1);
    EXPECT_EQ(responses(), QStringList({"00000012345678|10|ACCEPTED|Y", "00000012345679|20|ACCEPTED|N"}));
}

TEST_P(MarginResponse, PendingListAndInstructionFilesLessWaitingAnswers)
{
    addVoucher(s(), "14-06-2024", "C1BMC", 1500, 0);
    addVoucher(s(), "14-06-2024", "C1BMC", 500, 0);
    addVoucher(s(), "14-06-2024", "C2BMC", 750.25, 0);
    addVoucher(s(), "14-06-2024", "C2BMC", 50, 0, "Y");  // posted
    addVoucher(s(), "14-06-2024", "C3BMC", 100, 0);      // client not enabled
    addVoucher(s(), "14-06-2024", "C4MGN", 100, 0);      // no BMC account
    addVoucher(s(), "13-06-2024", "C1BMC", 0, 300);
    addVoucher(s(), "13-06-2024", "C2BMC", 0, 120);
    const auto list = [&](const QDate& d, Side side, bool mand) {
        QStringList out;
        Result rs = pendingVouchers(s(), d, side, mand);
        while (rs.next()) out << QStringList{rs.row().text(0), rs.row().text(1), rs.row().date(2).toString("dd-MM-yyyy"),
                                             QString::number(rs.row().num(3)), rs.row().text(4)}
                                     .join('|');
        out.sort();
        return out;
    };
    EXPECT_EQ(list(QDate(2024, 6, 14), Side::Deposit, true),
              QStringList({"12345678|C1BMC|14-06-2024|2000|E", "987654321012345678|C2BMC|14-06-2024|750.25|E"}));
    EXPECT_EQ(list(QDate(2024, 6, 14), Side::Deposit, false), QStringList({"555|C2BMC|14-06-2024|750.25|E"}));
    EXPECT_EQ(list(QDate(2024, 6, 13), Side::Release, true).size(), 2);
    EXPECT_TRUE(list(QDate(2024, 6, 12), Side::Deposit, true).isEmpty());
    EXPECT_TRUE(list(QDate(), Side::Deposit, true).isEmpty());

    // Waiting answers: status in COL4 (COL3 holds the date), of either side, by account and the
    // date in the narration; a rejected one is not subtracted; one larger than the balance
    // leaves a negative remainder.
    const QString header = "ACNO,TYPE,AMOUNT,C1,NARR,C2,DATE,STATUS,C5";
    ASSERT_TRUE(run(file("QZE70614.001", {header, "00000012345678,DR,400,X,MAR_REC 14/06/2024 OK,M,14-06-2024,ACCEPTED,Z",
                                          "00000012345678,DR,100,X,MAR_REC 14/06/2024 NO,M,14-06-2024,REJECTED,Z",
                                          "98765432101234,DR,800,X,MAR_REC 14/06/2024,M,14-06-2024,E,Z"}),
                    Side::Deposit, false)
                    .imported);
    ASSERT_TRUE(run(file("QZE30613.001", {"00000012345678,100,CR,M,MAR_REL 13/06/2024,13-06-2024,"}), Side::Release, false).imported);

    const std::optional<InstructionFile> deposit = buildInstructionFile(s(), QDate(2024, 6, 14), Side::Deposit);
    ASSERT_TRUE(deposit);
    EXPECT_EQ(deposit->negative, QStringList({"C2BMC"}));
    const QString depositPath = writeInstructionFile(s(), *deposit);
    EXPECT_EQ(depositPath, s().programFolder() + "/QZE71506.001");
    EXPECT_EQ(readInstructionBytes(depositPath).toStdString(), readInstructionBytes(test::goldenPath("postings/margin_response", "QZE71506.001")).toStdString());
    const std::optional<InstructionFile> release = buildInstructionFile(s(), QDate(2024, 6, 13), Side::Release);
    ASSERT_TRUE(release);
    EXPECT_TRUE(release->negative.isEmpty());
    const QString releasePath = writeInstructionFile(s(), *release);
    EXPECT_EQ(readInstructionBytes(releasePath).toStdString(), readInstructionBytes(test::goldenPath("postings/margin_response", "QZE31506.001")).toStdString());

    // Nothing pending, or everything covered by waiting answers: no file.
    EXPECT_FALSE(buildInstructionFile(s(), QDate(2024, 6, 12), Side::Deposit));
    EXPECT_FALSE(buildInstructionFile(s(), QDate(), Side::Deposit));
    ASSERT_TRUE(run(file("QZE30613.002", {"00000012345678,200,CR,M,MAR_REL 13/06/2024,13-06-2024,E",
                                          "98765432101234,120,CR,M,MAR_REL 13/06/2024,13-06-2024,ACCEPTED"}),
                    Side::Release, false)
                    .imported);
    EXPECT_FALSE(buildInstructionFile(s(), QDate(2024, 6, 13), Side::Release));
    // Posted answers wait no more.
    EXPECT_EQ(postResponses(s(), Side::Deposit), 2);
    const std::optional<InstructionFile> after = buildInstructionFile(s(), QDate(2024, 6, 14), Side::Deposit);
    ASSERT_TRUE(after);
    // Their amounts match no voucher, so both vouchers stay pending in full.
    EXPECT_EQ(after->lines.last(), "F,2,2750.25");
}

TEST_P(MarginResponse, SettlementLookups)
{
    db().exec("INSERT INTO SYSADM.SETTFILE (SETTNO, NSESETTNO, PERIODFROM, PAYINDATE) VALUES"
              " ('NN2024111', '2024111', '2024-06-14', '2024-06-17'), ('BR2024222', '2024222', '2024-06-14', '2024-06-18')");
    const std::optional<Settlement> nse = settlementOfDate(s(), QDate(2024, 6, 14), "NSE");
    ASSERT_TRUE(nse);
    EXPECT_EQ(nse->settNo, "NN2024111");
    const std::optional<Settlement> other = settlementOfDate(s(), QDate(2024, 6, 14), "NFO");
    ASSERT_TRUE(other);
    EXPECT_EQ(other->settNo, "BR2024222");
    EXPECT_EQ(other->payinDate, QDate(2024, 6, 18));
    EXPECT_FALSE(settlementOfDate(s(), QDate(2024, 6, 13), "NSE"));
    const std::optional<Settlement> byNo = settlementOfNumber(s(), "NN2024111");
    ASSERT_TRUE(byNo);
    EXPECT_EQ(byNo->periodFrom, QDate(2024, 6, 14));
    EXPECT_FALSE(settlementOfNumber(s(), "XX1"));
}

TAMVEX_ON_ENGINES(MarginResponse);
