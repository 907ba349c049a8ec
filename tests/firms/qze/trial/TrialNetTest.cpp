// Branch trial net: which entries and branches count, the two row forms, the net-credit report
// over its schema setting, the bank debit file (golden) and its refusals, and the response
// import and posting: one pair per group however often a file is posted, layouts by exact type,
// roll-back of a refused or bad file.
#include <gtest/gtest.h>

#include <QDir>
#include <thread>
#include <QFile>

#include "core/SessionFixture.h"
#include "core/screen/ScreenSupport.h"
#include "firms/qze/trial/TrialNet.h"
#include "platform/db/Db.h"
#include "support/Golden.h"
#include "support/TableRows.h"

namespace tamvex::qze::trial {
namespace {

QStringList resultRows(Result rs)
{
    QStringList out;
    while (rs.next()) {
        QStringList cells;
        for (int i = 0; i < rs.row().size(); ++i) cells << (rs.row().isNull(i) ? QStringLiteral("~") : rs.row().text(i));
        out << cells.join(QLatin1Char('|'));
    }
    out.sort();
    return out;
}

QString refusalOf(const std::function<void()>& run)
{
    try {
        run();
    } catch (const kit::Refusal& r) {
        return r.text();
    }
    return QStringLiteral("<no refusal>");
}

const char* kLegs = "SELECT PARTY_CD, DEBIT, CREDIT, NARR, BILLNO, ETAX_CLIENT, TRN_TYPE, SETTNO, SEGMENT, USERID, WDATE"
                    " FROM SYSADM.PARTYTRN WHERE BILLNO LIKE 'TRL-RESP-%' ORDER BY NARR, PARTY_CD";

}  // namespace

class QzeTrialNet : public test::SessionDbTest {
protected:
    void SetUp() override
    {
        SessionDbTest::SetUp();
        s().gUserId = "CLERK";
        // Branch accounts with their holders' group client; XBR makes AHOLD2 a holder as well.
        account("ABR", "ABR", "AHOLD");
        account("BBR", "BBR", "BHOLD");
        account("EBR", "EBR", "EHOLD");
        account("XBR", "XYZ", "AHOLD2");
        holder("AHOLD", "ABR", "1234567");
        holder("AHOLD2", "ABR", "89");
        holder("BHOLD", "BBR", "555");
        holder("EHOLD", "EBR", "1234567");
        for (const auto& [code, branch] : std::vector<std::pair<const char*, const char*>>{
                 {"A1", "ABR"}, {"A1MG02", "ABR"}, {"B1", "BBR"}, {"C1", "CBR"}, {"E1", "EBR"}, {"H1", nullptr}, {"D1", "DEL"}})
            account(code, branch, nullptr);
        db().exec("INSERT INTO SYSADM.BRANCHMST (CODE, NAME) VALUES ('ABR', 'A BRANCH')");
        entry("A1", QDate(2024, 6, 10), 1000.25, 0);
        entry("A1", QDate(2024, 6, 20), 0, 100);                 // after the date
        entry("A1", QDate(2024, 6, 10), 500, 0, nullptr, "M");   // margin entry
        entry("A1", QDate(2024, 7, 1), 0, 50, "Op.Bal as on", "O");  // an opening counts whatever its date
        entry("A1MG02", QDate(2024, 6, 1), 999, 0);
        entry("B1", QDate(2024, 6, 1), 0, 300);
        entry("B1", QDate(2024, 6, 1), 40, 0, "Op.Bal as on", "J");  // no opening: not of type O
        entry("B1", QDate(2024, 6, 1), 7, 0, "Op.Brought");          // neither opening nor entry
        entry("B1", QDate(2024, 6, 1), 9, 9, "Op.Bal as on", "O");   // an opening of nothing
        entry("C1", QDate(2024, 6, 1), 10, 0);
        entry("C1", QDate(2024, 6, 2), 0, 10);
        entry("E1", QDate(2024, 6, 2), 0.5, 0);
        entry("H1", QDate(2024, 6, 2), 77, 0);
        entry("D1", QDate(2024, 6, 2), 5, 0);
        db().exec("INSERT INTO CURR.CUPARTYMST (PAR_CODE, PAR_NAME, BRANCHIND) VALUES ('A1', 'A1', 'ABR')");
        db().exec("INSERT INTO CURR.CUPARTYMST_FIXES (PARTY_CD, EXCHANGE, OPBAL) VALUES ('A1', 'NSE', -20)");
        db().exec("INSERT INTO CURR.PARTYTRN (PARTY_CD, WDATE, NARR, DEBIT, CREDIT) VALUES ('A1', :D, 'FX', 0, 0.25),"
                  " ('A1', :D, 'Op.Balance', 0, 1000)",
                  {{"D", QDate(2024, 6, 1)}});
    }
    void account(const char* code, const char* branch, const char* groupClient)
    {
        db().exec("INSERT INTO SYSADM.PARTYMST (PAR_CODE, PAR_NAME, BRANCHIND, GROUPCLIENT, ACSTATUS) VALUES (:C, :C, :B, :G, 'Enabled')",
                  {{"C", code}, {"B", branch ? QVariant(branch) : QVariant()}, {"G", groupClient ? QVariant(groupClient) : QVariant()}});
    }
    void holder(const char* code, const char* branch, const char* acNo)
    {
        db().exec("INSERT INTO SYSADM.PARTYMST (PAR_CODE, PAR_NAME, BRANCHIND, ACSTATUS, BANKACNO1, BANKNAME1) VALUES"
                  " (:C, :C, :B, 'Enabled', :A, 'HDFC BANK')",
                  {{"C", code}, {"B", branch}, {"A", acNo}});
    }
    void entry(const char* code, const QDate& d, double debit, double credit, const char* narr = nullptr, const char* type = nullptr)
    {
        db().exec("INSERT INTO SYSADM.PARTYTRN (PARTY_CD, WDATE, NARR, DEBIT, CREDIT, TRN_TYPE) VALUES (:C, :W, :N, :DR, :CR, :T)",
                  {{"C", code}, {"W", d}, {"N", narr ? QVariant(narr) : QVariant()}, {"DR", debit}, {"CR", credit},
                   {"T", type ? QVariant(type) : QVariant()}});
    }
    QStringList trial(const QString& asOn, bool branchWise)
    {
        TrialOptions o;
        o.asOn = asOn;
        o.branchWise = branchWise;
        return resultRows(trialNet(s(), o));
    }
    QString folder() { return s().programFolder(); }
    QString writeFile(const QString& name, const QByteArray& text)
    {
        const QString path = QDir(folder()).filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(text);
        return path;
    }
    ResponseOutcome import(const QString& path, const QString& type = "Debit", const QString& exch = "NSE", bool post = true)
    {
        ResponseOptions o;
        o.path = path;
        o.type = type;
        o.exchange = exch;
        o.post = post;
        return importResponse(s(), o);
    }
    int respRows() { return db().scalar("SELECT COUNT(*) FROM SYSADM.TRIAL_RESP").toInt(); }
};

TEST_P(QzeTrialNet, BranchNetsCountTheRightEntries)
{
    // ABR: -1000.25 + 50 opening - 20 currency opening + 0.25 currency entry; C1 nets to 0;
    // HO and DEL are no "BR" branches; the MG02 account, the margin entry, the later entry and
    // B1's "Op.B" lines that are no openings change nothing.
    Result rs = trialNet(s(), {"15-06-2024", true});
    EXPECT_EQ(rs.columns(), (QStringList{"BRANCH", "BRNAME", "NET"}));
    EXPECT_EQ(trial("15-06-2024", true), (QStringList{"ABR|A BRANCH|-970", "BBR|~|300", "EBR|~|-0.5"}));
    // An empty date leaves the openings alone.
    EXPECT_EQ(trial("", true), (QStringList{"ABR|A BRANCH|30"}));

    // Per bank-account holder: ABR has two, BBR and EBR one each.
    TrialOptions o{"15-06-2024", false};
    EXPECT_EQ(trialNet(s(), o).columns(), (QStringList{"BANKACNO1", "BRANCH", "BRNAME", "NET"}));
    EXPECT_EQ(trial("15-06-2024", false), (QStringList{"1234567|ABR|A BRANCH|-970", "1234567|EBR|~|-0.5", "555|BBR|~|300",
                                                       "89|ABR|A BRANCH|-970"}));
    EXPECT_EQ(refusalOf([&] { trial("31-02-2024", true); }), "Invalid Date");
}

TEST_P(QzeTrialNet, TrialReportListsNetCreditBranchesFromTheSchemaSetting)
{
    EXPECT_EQ(refusalOf([&] { trialReportOptions(s(), "15-06-2024"); }),
              "Set the schema of the currency back office (setting Firms/QzeTrialCurrencyLink)");
    s().settings().setValue(kCurrencyLinkSetting, "CURR; DROP");
    EXPECT_EQ(refusalOf([&] { trialReportOptions(s(), "15-06-2024"); }),
              "The currency back office (setting Firms/QzeTrialCurrencyLink) is not a valid name: CURR; DROP");
    s().settings().setValue(kCurrencyLinkSetting, "curr");
    EXPECT_EQ(resultRows(trialNet(s(), trialReportOptions(s(), "15-06-2024"))), (QStringList{"BBR|~|300"}));
    // Another schema in the setting: its currency tables are read instead.
    s().db().ensureOwner("QZCDATA");
    s().db().exec("CREATE TABLE QZCDATA.CUPARTYMST (PAR_CODE VARCHAR(20), PAR_NAME VARCHAR(50), BRANCHIND VARCHAR(20), GROUPCODE"
              " VARCHAR(50), GROUPLEVEL1 VARCHAR(50), GROUPLEVEL3 VARCHAR(50))");
    s().db().exec("CREATE TABLE QZCDATA.CUPARTYMST_FIXES (PARTY_CD VARCHAR(20), OPBAL NUMERIC(15,2))");
    s().db().exec("CREATE TABLE QZCDATA.PARTYTRN (PARTY_CD VARCHAR(20), WDATE DATE, NARR VARCHAR(50), DEBIT NUMERIC(15,2),"
              " CREDIT NUMERIC(15,2), TRN_TYPE VARCHAR(1))");
    s().db().exec("INSERT INTO QZCDATA.CUPARTYMST (PAR_CODE, PAR_NAME, BRANCHIND) VALUES ('E1', 'E1', 'EBR')");
    s().db().exec("INSERT INTO QZCDATA.CUPARTYMST_FIXES VALUES ('E1', 10)");
    s().settings().setValue(kCurrencyLinkSetting, "QZCDATA");
    EXPECT_EQ(resultRows(trialNet(s(), trialReportOptions(s(), "15-06-2024"))), (QStringList{"BBR|~|300", "EBR|~|9.5"}));
}

TEST_P(QzeTrialNet, DebitFileForTheBranchesInNetDebit)
{
    const DebitFile file = buildDebitFile(s(), {"15-06-2024", "Debit", "NSE"});
    EXPECT_EQ(file.fileName, "QZE51506.001");
    const QString path = writeDebitFile(s(), file);
    QFile got(path), want(test::goldenPath("firms/qze/trial", "QZE51506.001"));
    ASSERT_TRUE(got.open(QIODevice::ReadOnly));
    ASSERT_TRUE(want.open(QIODevice::ReadOnly));
    EXPECT_EQ(got.readAll().toStdString(), want.readAll().toStdString());

    // An exchange of neither N nor B leaves the field empty; BSE for B.
    EXPECT_EQ(buildDebitFile(s(), {"15-06-2024", "Debit", "MCX"}).lines.front().text, "00000000000089,LUD,970,,TRL SHORT ABR 15/06/2024");
    EXPECT_EQ(buildDebitFile(s(), {"15-06-2024", "Debit", "BFO"}).lines.front().text, "00000000000089,LUD,970,BSE,TRL SHORT ABR 15/06/2024");

    const std::pair<DebitFileOptions, const char*> refused[] = {
        {{"15-06-2024", "Credit", "NSE"}, "Only the Debit file can be exported: the bank's credit layout is not known"},
        {{"", "Debit", "NSE"}, "Invalid Date"},
        {{"01-06-2024", "Debit", "NSE"}, "No branch is in net debit on 01-06-2024: no file was written."},
    };
    entry("B1", QDate(2024, 6, 1), 0, 0);
    for (const auto& [o, message] : refused) EXPECT_EQ(refusalOf([&] { buildDebitFile(s(), o); }), message) << message;

    // An account number the bank would read as another account is refused.
    db().exec("UPDATE SYSADM.PARTYMST SET BANKACNO1 = '123456789012345' WHERE PAR_CODE = 'EHOLD'");
    EXPECT_EQ(refusalOf([&] { buildDebitFile(s(), {"15-06-2024", "Debit", "NSE"}); }),
              "The bank account number is longer than 14 characters for: EBR (123456789012345). No file was written.");
}

TEST_P(QzeTrialNet, ResponsePostsOnePairPerGroup)
{
    s().settings().setValue(kContraAccountSetting, "TRLCON");
    db().exec("INSERT INTO SYSADM.BANKDETAILS (CLIENTCODE, BANKACNO, BANK_MAND) VALUES ('AHOLD', '00000000000089', 'Y'),"
              " ('BHOLD', '00000000000555', 'N')");
    const QString path = writeFile("QZE51506.001",
                                   "H,QZE51506\r\n"
                                   "00000000000089,LUD,970,NSE,TRL SHORT ABR 15/06/2024\r\n"
                                   "00000000000089,LUD,-30,NSE,TRL SHORT XBR 15/06/2024\r\n"
                                   "00000000000555,LUD,5,NSE,TRL SHORT BBR 15/06/2024\r\n"
                                   "F,3,1005\r\n"
                                   "99999,LUD,5,NSE,after the trailer\r\n");
    for (int run = 0; run < 2; ++run) {
        const ResponseOutcome out = import(path);
        EXPECT_TRUE(out.imported);
        EXPECT_EQ(out.message, "File imported Successfully");
        EXPECT_EQ(out.rows, 3);
    }
    // Two groups of one client and date keep their own pairs; the unmandated account stays pending.
    const QStringList legs{"AHOLD|0|970|NSE TRL SHORT ABR 15/06/2024|TRL-RESP-AHOLD|~|F|N|NSE|CLERK|2024-06-15",
                           "TRLCON|970|0|NSE TRL SHORT ABR 15/06/2024|TRL-RESP-AHOLD|AHOLD|F|N|NSE|CLERK|2024-06-15",
                           "AHOLD|0|30|NSE TRL SHORT XBR 15/06/2024|TRL-RESP-AHOLD|~|F|N|NSE|CLERK|2024-06-15",
                           "TRLCON|30|0|NSE TRL SHORT XBR 15/06/2024|TRL-RESP-AHOLD|AHOLD|F|N|NSE|CLERK|2024-06-15"};
    EXPECT_EQ(test::tableRows(db(), kLegs), legs);
    EXPECT_EQ(test::tableRows(db(), "SELECT ACNO, POST, COL2, FILENAME FROM SYSADM.TRIAL_RESP ORDER BY NARR"),
              (QStringList{"00000000000089|Y|15/06/2024|QZE51506", "00000000000555|N|15/06/2024|QZE51506",
                           "00000000000089|Y|15/06/2024|QZE51506"}));
    EXPECT_EQ(db().scalar("SELECT COUNT(DISTINCT CONTROLNO) FROM SYSADM.PARTYTRN WHERE BILLNO LIKE 'TRL-RESP-%'").toInt(), 2);

    // Two workstations posting the file at once leave one pair per group.
    auto other = extraSession();
    other->session.gUserId = "CLERK";
    other->session.setToday(s().today());
    ResponseOptions o;
    o.path = path;
    o.type = "Debit";
    o.exchange = "NSE";
    o.post = true;
    std::thread b([&] { importResponse(other->session, o); });
    import(path);
    b.join();
    EXPECT_EQ(test::tableRows(db(), kLegs), legs);

    // A credit response ("debit" in lower case reads the credit layout, any file name) posts the
    // other way round and leaves the debit pairs alone.
    const QString credit = writeFile("back.csv", "Account No.,Amount,Code,Narration\r\n00000000000089,12.5,C,REFUND 15/06/2024\r\n");
    const ResponseOutcome back = import(credit, "Credit", "NFO");
    EXPECT_TRUE(back.imported);
    EXPECT_EQ(test::tableRows(db(), "SELECT PARTY_CD, DEBIT, CREDIT, NARR, BILLNO, ETAX_CLIENT, TRN_TYPE, SETTNO, SEGMENT, USERID,"
                                    " WDATE FROM SYSADM.PARTYTRN WHERE NARR = 'REFUND 15/06/2024' ORDER BY PARTY_CD"),
              (QStringList{"AHOLD|12.5|0|REFUND 15/06/2024|TRL-RESP-AHOLD|~|F|N|NFO|CLERK|2024-06-15",
                           "TRLCON|0|12.5|REFUND 15/06/2024|TRL-RESP-AHOLD|AHOLD|F|N|NFO|CLERK|2024-06-15"}));
    EXPECT_EQ(test::tableRows(db(), kLegs).size(), 6);
    EXPECT_FALSE(import(credit, "debit", "NSE", false).message.isEmpty());
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.TRIAL_RESP WHERE FILETYPE = 'debit' AND RESP_TYPE = 'C'").toInt(), 1);
}

TEST_P(QzeTrialNet, RefusedOrBadResponsesChangeNothing)
{
    db().exec("INSERT INTO SYSADM.BANKDETAILS (CLIENTCODE, BANKACNO, BANK_MAND) VALUES ('AHOLD', '00000000000089', 'Y')");
    const QString good = writeFile("QZE51506.001", "H,QZE51506\r\n00000000000089,LUD,970,NSE,TRL SHORT ABR 15/06/2024\r\n");
    // Without a contra account setting, and with an exchange that has none.
    EXPECT_EQ(refusalOf([&] { import(good); }), "Set the contra account of the response posting (setting Firms/QzeTrialContraAccount)");
    s().settings().setValue(kContraAccountSetting, "TRLCON");
    const ResponseOutcome mcx = import(good, "Debit", "MCX");
    EXPECT_FALSE(mcx.imported);
    EXPECT_EQ(mcx.message + "/" + mcx.title, "Contra Code Is not Defined/Validate");

    struct Case {
        QString name;
        QByteArray text;
        QString type;
        QString refusal;
    };
    const Case cases[] = {
        {"QZE5short.001", "H\r\n00000000000089,LUD,970\r\n", "Debit", "Line 2 of QZE5short.001: 5 fields expected, 3 found. Nothing was imported."},
        {"QZE5blank.001", "H\r\n00000000000089,LUD,1,NSE,X 15/06/2024\r\n\r\n", "Debit",
         "Line 3 of QZE5blank.001: 5 fields expected, 1 found. Nothing was imported."},
        {"QZE5empty.001", "", "Debit", "QZE5empty.001 has no data lines: nothing was imported"},
        {"QZE5amt.001", "H\r\n00000000000089,LUD,9x,NSE,X 15/06/2024\r\n", "Debit",
         "QZE5amt.001, line 2, Amount: \"9x\" is not a number. Nothing was imported."},
        {"QZE5nan.001", "H\r\n00000000000089,LUD,NaN,NSE,X 15/06/2024\r\n", "Debit",
         "QZE5nan.001, line 2, Amount: \"NaN\" is not a number. Nothing was imported."},
        {"QZE5big.001", "H\r\n00000000000089,LUD,1234567890123,NSE,X 15/06/2024\r\n", "Debit",
         "QZE5big.001, line 2, Amount: \"1234567890123\" does not fit its column (at most 12 digits before the point)."
         " Nothing was imported."},
        {"QZE5acno.001", "H\r\n ,LUD,1,NSE,X 15/06/2024\r\n", "Debit", "QZE5acno.001, line 2, Account No: is blank. Nothing was imported."},
        {"QZE5wide.001", "H\r\n" + QByteArray(101, '1') + ",LUD,1,NSE,X\r\n", "Debit",
         "QZE5wide.001, line 2, Account No: \"1111111111111111111111111111111111111111...\" is longer than 100 characters."
         " Nothing was imported."},
        // A header alone, or a header and the trailer.
        {"QZE5head.001", "H,QZE51506\r\n", "Debit", "QZE5head.001 has no data lines: nothing was imported"},
        {"QZE5trail.001", "H,QZE51506\r\nF,0\r\n", "Debit", "QZE5trail.001 has no data lines: nothing was imported"},
    };
    for (const Case& c : cases) EXPECT_EQ(refusalOf([&] { import(writeFile(c.name, c.text), c.type); }), c.refusal) << c.name.toStdString();

    const ResponseOutcome missing = import(folder() + "/none.001");
    EXPECT_EQ(missing.message + "/" + missing.title, "File Name is  Missing or Invalid!/Validate");
    EXPECT_TRUE(missing.focusPath);
    const ResponseOutcome name = import(writeFile("BANK.001", "H\r\n"));
    EXPECT_EQ(name.message + "/" + name.title, "Invalid File/Validate");
    EXPECT_EQ(respRows(), 0);
    EXPECT_EQ(test::tableRows(db(), kLegs), QStringList{});

    // Imported without posting, then posted together with a later file of the type.
    EXPECT_TRUE(import(good, "Debit", "NSE", false).imported);
    EXPECT_EQ(test::tableRows(db(), kLegs), QStringList{});
    db().exec("INSERT INTO SYSADM.BANKDETAILS (CLIENTCODE, BANKACNO, BANK_MAND) VALUES ('BHOLD', '00000000000555', 'Y')");
    const ResponseOutcome later = import(writeFile("QZE51606.001", "H\r\n00000000000555,LUD,5,NSE,TRL SHORT BBR 16/06/2024\r\n"));
    EXPECT_EQ(later.pairs, 2);
    EXPECT_EQ(test::tableRows(db(), "SELECT ACNO, POST FROM SYSADM.TRIAL_RESP ORDER BY ACNO"),
              (QStringList{"00000000000089|Y", "00000000000555|Y"}));
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.PARTYTRN WHERE BILLNO LIKE 'TRL-RESP-%'").toInt(), 4);
}

TAMVEX_ON_ENGINES(QzeTrialNet);

}  // namespace tamvex::qze::trial
