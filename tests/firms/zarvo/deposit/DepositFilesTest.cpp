// The deposit file (cash as on the Next Date, the securities file's collateral, the Stock 50%
// cap, the filters, the currency ledger), the position file, their CSV files, the securities
// and exchange position imports, the mail run and its master, the workbook, and the screen.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include "core/mail/MailRun.h"
#include "firms/FirmsScreens.h"
#include "firms/zarvo/deposit/DepositFiles.h"
#include "firms/zarvo/deposit/DepositImports.h"
#include "firms/zarvo/deposit/DepositMail.h"
#include "firms/zarvo/deposit/DepositScreens.h"
#include "firms/zarvo/deposit/DepositWorkbook.h"
#include "platform/io/WorkbookReader.h"
#include "platform/ui/ReportGrid.h"
#include "support/Controls.h"
#include "support/Golden.h"
#include "support/MenuScreens.h"
#include "support/SmtpTestServer.h"
#include "support/TableRows.h"

namespace tamvex::test {
namespace {

namespace zdepfiles = ::tamvex::zarvo::deposit;

const QDate kDate(2024, 6, 5), kNext(2024, 6, 6);

QByteArray bytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

// Sundry clients A..F with the ledger, margin account, deposits and securities rows that
// each case of the deposit file needs.
void depositFixture(Db& db)
{
    db.exec("INSERT INTO SYSADM.PARTYMST (PAR_CODE, PAR_NAME, SHORTNM, GROUPCODE, GROUPLEVEL1, ACSTATUS, BRANCHIND, SUBBRANCHIND,"
            " MARGINACCOUNT) VALUES"
            " ('A', 'ALPHA', 'TMA', 'Sundry Debtors', 'Sundry Debtors', 'Enabled', 'B1', NULL, NULL),"
            " ('B', 'BETA', NULL, 'Sundry Debtors', 'Sundry Debtors', NULL, 'B2', 'B1', NULL),"
            " ('C', 'GAMMA', NULL, 'Sundry Debtors', 'Sundry Debtors', 'Enabled', 'B2', NULL, 'MC'),"
            " ('D', 'DELTA', NULL, 'Sundry Debtors', 'Sundry Debtors', 'Enabled', 'B3', NULL, NULL),"
            " ('E', 'EPSILON', NULL, 'Sundry Debtors', 'Sundry Debtors', 'Closed', 'B1', NULL, NULL),"
            " ('F', 'PHI', NULL, 'Income', 'Income', 'Enabled', 'B1', NULL, NULL),"
            " ('MC', 'MARGIN OF C', NULL, 'Margin', 'Margin', 'Enabled', 'B2', NULL, NULL)");
    const auto trn = [&](const char* party, const QDate& d, double credit, double debit, const char* seg, const char* scrip = nullptr) {
        db.exec("INSERT INTO SYSADM.PARTYTRN (PARTY_CD, WDATE, CREDIT, DEBIT, SEGMENT, SCRIPCD) VALUES (:P, :D, :C, :B, :S, :X)",
                {{"P", party}, {"D", d}, {"C", credit}, {"B", debit}, {"S", seg ? QVariant(seg) : QVariant()}, {"X", scrip ? QVariant(scrip) : QVariant()}});
    };
    trn("A", QDate(2024, 6, 1), 100, 0, nullptr);           // NFO
    trn("A", QDate(2024, 6, 10), 50, 0, nullptr);           // after the Next Date: raises nothing
    trn("A", QDate(2024, 6, 1), 1000, 0, "NFO", "F&OMT");   // margin entries are left out
    trn("B", QDate(2024, 6, 6), 100, 0, "NSE");
    trn("B", QDate(2024, 6, 7), 0, 30, "NSE");              // after the Next Date: lowers it
    trn("MC", QDate(2024, 6, 2), 40, 0, nullptr);           // C's margin account
    trn("MC", QDate(2024, 6, 9), 99, 0, nullptr);           // too late for it
    trn("E", QDate(2024, 6, 1), 70, 0, nullptr);            // closed: not listed
    trn("F", QDate(2024, 6, 1), 70, 0, nullptr);            // not a sundry client
    db.exec("INSERT INTO SYSADM.FDR (HEAD, SEGMENT, FDRAMT, TYPE, ENTRYDATE, MATUREDATE) VALUES"
            " ('FD', 'NSE', 500, 'FRESH', '2024-01-01', '2024-12-31'), ('FD', 'NSE', 200, 'RELEASE', '2024-02-01', '2024-12-31'),"
            " ('FD', 'NFO', 300, 'FRESH', '2024-01-01', '2024-06-05'), ('FC', 'NFO', 100, 'FRESH', '2024-01-01', '2024-12-31'),"
            " ('FC', 'NFO', 150, 'RELEASE', '2024-01-01', '2024-12-31')");
    db.exec("INSERT INTO SYSADM.SEC_FILE (TMID, CODE, ISIN, VALUE, INSTR, WDATE) VALUES"
            " ('M1', 'TMA', 'INE1', 20, 'CMF', '2024-06-05'), ('M1', 'TMA', 'INE2', 500, 'EQ', '2024-06-05'),"
            " ('M1', 'D', 'INE2', 500, 'EQ', '2024-06-05'), ('M1', 'TMA', 'INE2', 999, 'EQ', '2024-06-06')");
    db.exec("INSERT INTO SYSADM.PARTYMST (PAR_CODE, PAR_NAME, GROUPCODE, GROUPLEVEL1, BRANCHIND) VALUES"
            " ('G', 'GEE', 'Sundry Debtors', 'Sundry Debtors', 'B4')");
    trn("G", QDate(2024, 6, 1), 0, 50, nullptr);
    db.exec("INSERT INTO SYSADM.SEC_FILE (TMID, CODE, ISIN, VALUE, INSTR, WDATE) VALUES ('M1', 'G', 'INE2', 500, 'EQ', '2024-06-05')");
}

class DepositFile : public SessionDbTest {
protected:
    void SetUp() override
    {
        SessionDbTest::SetUp();
        ensureTable(s(), zdepfiles::kSecFile);
        depositFixture(db());
    }
    QStringList rows(const zdepfiles::DepositOptions& o, const zdepfiles::DepositFilters& f = {})
    {
        QStringList out;
        for (const zdepfiles::DepositRow& r : zdepfiles::depositRows(s(), o, f)) out << zdepfiles::depositCells(r).join('|');
        return out;
    }
    QTemporaryDir dir_;
};

TEST_P(DepositFile, CashAsOnTheNextDateBesideTheSecuritiesFile)
{
    const struct {
        const char* what;
        zdepfiles::DepositOptions o;
        zdepfiles::DepositFilters f;
        QStringList want;
    } cases[] = {
        {"all",
         {kDate, kNext, "ALL", false},
         {},
         {"B|BETA|70.00|0.00|0.00|0.00|70.00", "C|GAMMA|40.00|0.00|0.00|0.00|40.00", "D|DELTA|300.00|0.00|500.00|500.00|800.00",
          "G|GEE|-50.00|0.00|500.00|500.00|450.00", "TMA|ALPHA|100.00|20.00|500.00|520.00|620.00"}},
        {"Stock 50%",
         {kDate, kNext, "ALL", true},
         {},
         {"B|BETA|70.00|0.00|0.00|0.00|70.00", "C|GAMMA|40.00|0.00|0.00|0.00|40.00", "D|DELTA|300.00|0.00|300.00|300.00|600.00",
          "G|GEE|-50.00|0.00|-50.00|-50.00|-100.00", "TMA|ALPHA|100.00|20.00|120.00|140.00|240.00"}},
        {"NSE: the securities still count",
         {kDate, kNext, "NSE", false},
         {},
         {"B|BETA|70.00|0.00|0.00|0.00|70.00", "D|DELTA|300.00|0.00|500.00|500.00|800.00", "G|GEE|0.00|0.00|500.00|500.00|500.00",
          "TMA|ALPHA|0.00|20.00|500.00|520.00|520.00"}},
        {"no Next Date",
         {kDate, QDate(), "ALL", false},
         {},
         {"B|BETA|0.00|0.00|0.00|0.00|0.00", "D|DELTA|0.00|0.00|500.00|500.00|500.00", "G|GEE|-50.00|0.00|500.00|500.00|450.00",
          "TMA|ALPHA|0.00|20.00|500.00|520.00|520.00"}},
        {"codes, not trimmed", {kDate, kNext, "ALL", false}, {"", "A, B", ""}, {"TMA|ALPHA|100.00|20.00|500.00|520.00|620.00"}},
        {"branch or sub-branch",
         {kDate, kNext, "ALL", false},
         {"B1", "", ""},
         {"B|BETA|70.00|0.00|0.00|0.00|70.00", "TMA|ALPHA|100.00|20.00|500.00|520.00|620.00"}},
        {"branch codes",
         {kDate, kNext, "ALL", false},
         {"", "", "B3,B2"},
         {"B|BETA|70.00|0.00|0.00|0.00|70.00", "C|GAMMA|40.00|0.00|0.00|0.00|40.00", "D|DELTA|300.00|0.00|500.00|500.00|800.00"}},
        {"branch and code together", {kDate, kNext, "ALL", false}, {"B2", "C", ""}, {"C|GAMMA|40.00|0.00|0.00|0.00|40.00"}},
    };
    for (const auto& c : cases) EXPECT_EQ(rows(c.o, c.f), c.want) << c.what;
}

TEST_P(DepositFile, ReadsTheCurrencyLedgerOnlyWhenItIsSeparate)
{
    db().exec("INSERT INTO CURR.PARTYTRN (PARTY_CD, WDATE, CREDIT, EXCHANGE) VALUES ('B', '2024-06-01', 25, 'NSE'),"
              " ('CMA', '2024-06-02', 5, 'NSE'), ('CMA', '2024-06-02', 7, 'BSE')");
    db().exec("INSERT INTO CURR.CUPARTYMST_FIXES (PARTY_CD, EXCHANGE, MARGINACCOUNT) VALUES ('A', 'NSE', 'CMA')");
    const zdepfiles::DepositOptions sx{kDate, kNext, "NSE-SX", false};
    // The owner's own tables are not read twice.
    EXPECT_EQ(rows(sx), QStringList({"D|DELTA|0.00|0.00|500.00|500.00|500.00", "G|GEE|0.00|0.00|500.00|500.00|500.00",
                                     "TMA|ALPHA|0.00|20.00|500.00|520.00|520.00"}));
    s().gCurrDbUser = "CURR";
    EXPECT_EQ(rows(sx).join(" "), QStringList({"B|BETA|25.00|0.00|0.00|0.00|25.00", "D|DELTA|0.00|0.00|500.00|500.00|500.00",
                                     "G|GEE|0.00|0.00|500.00|500.00|500.00", "TMA|ALPHA|5.00|20.00|500.00|520.00|525.00"}).join(" "))
        << rows(sx).join(" ").toStdString();
    EXPECT_EQ(rows({kDate, kNext, "ALL", false}).first(), "B|BETA|95.00|0.00|0.00|0.00|95.00");
}

TEST_P(DepositFile, PositionsOfTheDateAndTheirFiles)
{
    const auto pos = [&](const char* schema, const char* exch, const char* client, const char* symbol) {
        const QString cols = exch ? "PDATE, EXCHANGE, CLIENTCD, SYMBOL, EXPIRY_DATE, BFLONGQTY, SETTPRICE" : "PDATE, CLIENTCD, SYMBOL, EXPIRY_DATE, BFLONGQTY, SETTPRICE";
        const QString vals = exch ? ":D, :E, :C, :S, '2024-06-27', 50, 101.25" : ":D, :C, :S, '2024-06-27', 50, 101.25";
        Binds b{{"D", kDate}, {"C", client}, {"S", symbol}};
        if (exch) b.push_back({"E", exch});
        db().exec(QStringLiteral("INSERT INTO %1.%2 (%3) VALUES (%4)").arg(schema, exch ? "POSITION_PS04" : "CUPOSITION", cols, vals), b);
    };
    pos("SYSADM", "NFO", "A", "NIFTY");
    pos("SYSADM", "BFO", "ZZ", "SENSEX");
    pos("CURR", nullptr, "B", "USDINR");
    s().gCurrDbUser = "CURR";
    const auto symbols = [&](const char* exch, zdepfiles::DepositFilters f = {}) {
        QStringList out;
        for (const QStringList& r : zdepfiles::positionRows(s(), {kDate, kNext, exch, false}, f)) out << r[0] + "|" + r[7] + "|" + r[9] + "|" + r[10];
        return out;
    };
    EXPECT_EQ(symbols("ALL"), QStringList({"05-JUN-24|0|SENSEX|27-JUN-24", "05-JUN-24|0|NIFTY|27-JUN-24"}));
    EXPECT_EQ(symbols("NFO"), QStringList({"05-JUN-24|0|NIFTY|27-JUN-24"}));
    EXPECT_EQ(symbols("NSE-SX"), QStringList({"05-JUN-24|0|USDINR|27-JUN-24"}));
    // A filter drops the positions of codes without a client.
    EXPECT_EQ(symbols("ALL", {"B1", "", ""}), QStringList({"05-JUN-24|0|NIFTY|27-JUN-24"}));

    const std::vector<QStringList> all = zdepfiles::positionRows(s(), {kDate, kNext, "ALL", false}, {});
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].size(), 37);
    const QString posPath = dir_.filePath(zdepfiles::positionFileName("05-06-2024"));
    zdepfiles::writePositionCsv(posPath, all);
    EXPECT_EQ(bytes(posPath), bytes(goldenPath("firms/zarvo/deposit", "PS04_05062024.csv"))) << bytes(posPath).toStdString();
    const QString depPath = dir_.filePath(zdepfiles::depositFileName("05-06-2024"));
    zdepfiles::writeDepositCsv(depPath, zdepfiles::depositRows(s(), {kDate, kNext, "ALL", true}, {}));
    EXPECT_EQ(bytes(depPath), bytes(goldenPath("firms/zarvo/deposit", "DEPOSIT_05062024.csv"))) << bytes(depPath).toStdString();
}

}  // namespace

TAMVEX_ON_ENGINES(DepositFile);

}  // namespace tamvex::test

namespace tamvex::test {
namespace {

namespace zdepmail = ::tamvex::zarvo::deposit;

class DepositRun : public SessionDbTest {
protected:
    void SetUp() override
    {
        SessionDbTest::SetUp();
        ensureTable(s(), zdepmail::kSecFile);
        depositFixture(db());
    }
    QString write(const QString& name, const QString& text)
    {
        const QString path = dir_.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
        return path;
    }
    QString last() { return ui().messageTexts().isEmpty() ? QString() : ui().messageTexts().last(); }
    QTemporaryDir dir_;
};

QString secLine(const char* tm, const char* code, const char* instr, const char* value)
{
    return QStringLiteral("%1,%2,%3,SYM,INE9,f6,f7,f8,f9,f10,f11,100,90,f14,80,5,f17,f18,f19,%4\n").arg(tm, code, instr, value);
}

TEST_P(DepositRun, SecuritiesFileBlocksReplaceTheDate)
{
    const char* q = "SELECT WDATE, TMID, CODE, ISIN, VALUE, INSTR, SYMBOL, OVERALL, MEMBERWISE, NET, EXCESS FROM SYSADM.SEC_FILE"
                    " WHERE WDATE = '2024-06-07' ORDER BY CODE";
    const QString file = QStringLiteral("Report heading\nTM code,Client,x\n") + secLine("M1", "X1", "EQ", "10.5") + "\n" +
                         secLine("M1", "X9", "EQ", "1") + "TM code,Client\n" + secLine("M2", "X2", "CMF", "7") + "\n";
    const QString path = write("sec.csv", file);
    for (int run = 0; run < 2; ++run) {
        EXPECT_EQ(zdepmail::importSecuritiesFile(s(), "07-06-2024", path), kit::ImportStatus::Imported);
        EXPECT_EQ(last(), "File imported Successfully\n5 lines read, 2 rows stored.");
    }
    EXPECT_EQ(tableRows(db(), q), QStringList({"2024-06-07|M1|X1|INE9|10.5|EQ|SYM|100|90|80|5", "2024-06-07|M2|X2|INE9|7|CMF|SYM|100|90|80|5"}));
    const struct {
        QString text;
        const char* date;
        kit::ImportStatus status;
    } cases[] = {
        {QStringLiteral("TM code,Client\n") + secLine("M1", "X5", "EQ", "1"), "07-06-2024", kit::ImportStatus::NothingImported},
        {QStringLiteral("h\nTM code\nM1,X5,EQ,SYM,INE9\n"), "07-06-2024", kit::ImportStatus::Imported},
        {QStringLiteral("h\nTM code\n") + secLine("M1", "X5", "EQ", "ten"), "07-06-2024", kit::ImportStatus::Imported},
        {QStringLiteral("h\nTM code\n") + secLine("M1", "X5", "EQ", "1"), "", kit::ImportStatus::Refused},
        {QStringLiteral("h\nTM code\n") + secLine("M1", "X5", "EQ", "1,234.50"), "07-06-2024", kit::ImportStatus::Imported},
        {QStringLiteral("h\nTM code\n") + secLine("M1", "X5", "EQ", "NaN"), "07-06-2024", kit::ImportStatus::Imported},
        {QStringLiteral("h\nTM code\n") + secLine("M1", "", "EQ", "1"), "07-06-2024", kit::ImportStatus::Imported},
        {QStringLiteral("h\nTM code\n") + secLine("M1", "X5", "EQ", "1234567890123"), "07-06-2024", kit::ImportStatus::Imported},
        {QStringLiteral("h\nTM code\n") + secLine("M1", "X5", QByteArray(21, 'I').constData(), "1"), "07-06-2024",
         kit::ImportStatus::Imported},
        {QString(), "07-06-2024", kit::ImportStatus::NothingImported},
        {QStringLiteral("Report heading\n"), "07-06-2024", kit::ImportStatus::NothingImported},
        {QStringLiteral("Report heading\n\n\n"), "07-06-2024", kit::ImportStatus::NothingImported},
    };
    for (const auto& c : cases) {
        ui().clearShown();
        const QString p = write("bad.csv", c.text);
        if (c.status == kit::ImportStatus::Imported) {
            try {
                zdepmail::importSecuritiesFile(s(), c.date, p);
                ADD_FAILURE() << "not refused: " << c.text.toStdString();
            } catch (const kit::ImportError& e) {
                EXPECT_TRUE(e.text().contains("bad.csv, line 3")) << e.text().toStdString();
            }
        } else {
            EXPECT_EQ(zdepmail::importSecuritiesFile(s(), c.date, p), c.status) << c.text.toStdString();
            if (!c.text.contains("TM code")) {
                EXPECT_EQ(last(), "bad.csv has no data lines: nothing was imported");
            } else if (c.status == kit::ImportStatus::NothingImported) {
                EXPECT_EQ(last(), "No line of the file gives a securities row: nothing was imported!\n1 line read, 0 rows stored.");
            }
        }
        EXPECT_EQ(tableRows(db(), q).size(), 2);
    }
    EXPECT_EQ(last(), "bad.csv has no data lines: nothing was imported");
    // Decimals of every number field are kept as the file writes them.
    ASSERT_EQ(zdepmail::importSecuritiesFile(s(), "07-06-2024",
                                             write("dec.csv", "h\nTM code\nM1,X1,EQ,SYM,INE9,f6,f7,f8,f9,f10,f11,100,90,f14,10.5,0.25,f17,f18,f19,10.5\n")),
              kit::ImportStatus::Imported);
    EXPECT_EQ(tableRows(db(), q), QStringList({"2024-06-07|M1|X1|INE9|10.5|EQ|SYM|100|90|10.5|0.25"}));
}

TEST_P(DepositRun, ExchangePositionKeepsTheOtherFileType)
{
    const QString path = write("adj.csv", "heading\na,b,c,d,e,f,g,h,i,j,k,l,m,n,o,p,q,r,s,t,u,v,w\n\nshort,line\n");
    const char* q = "SELECT FILETYPE, A, B, V, W, FILENAME FROM SYSADM.ADJ_EX_POSITION ORDER BY FILETYPE, A";
    ASSERT_EQ(zdepmail::importExchangePosition(s(), "07-06-2024", path, "ADJUSTED"), kit::ImportStatus::Imported);
    ASSERT_EQ(zdepmail::importExchangePosition(s(), "07-06-2024", path, "EXISTING"), kit::ImportStatus::Imported);
    ASSERT_EQ(zdepmail::importExchangePosition(s(), "07-06-2024", path, "ADJUSTED"), kit::ImportStatus::Imported);
    EXPECT_EQ(tableRows(db(), q), QStringList({"ADJUSTED|a|b|v|w|adj.csv", "ADJUSTED|short|line|~|~|adj.csv", "EXISTING|a|b|v|w|adj.csv",
                                               "EXISTING|short|line|~|~|adj.csv"}));
    EXPECT_EQ(zdepmail::importExchangePosition(s(), "", path, "ADJUSTED"), kit::ImportStatus::Refused);
    EXPECT_EQ(last(), "Date is Missing");
}

TEST_P(DepositRun, MailsEachRecipientItsOwnSlice)
{
    SmtpTestServer server;
    db().exec("INSERT INTO SYSADM.MSGSETUP (SMTPHOST, SMTPPORT, SSL, SENDERADD) VALUES ('127.0.0.1', :P, '0', 'bo@broker.test')",
              {{"P", qint64(server.port())}});
    db().exec("INSERT INTO SYSADM.DEP_POS_EMAIL (CODE, EMAILID, CODETYPE) VALUES ('A', 'a@x.test', 'C'), ('B1', 'b1@x.test', 'B'),"
              " ('B2', 'b2@x.test', 'B'), ('D', NULL, 'C')");
    s().settings().setValue(zdepmail::kJointBranchesSetting, "B1,B2");
    zdepmail::DepositMailRun run;
    run.options = {kDate, kNext, "ALL", false};
    run.dateText = "05-06-2024";
    QStringList shown;
    run.shown = [&](const zdepmail::MailEntry& e, const std::vector<zdepmail::DepositRow>& rows, const std::vector<QStringList>&) {
        QStringList codes;
        for (const auto& r : rows) codes << r.code;
        shown << e.code + ":" + codes.join(',');
    };
    ASSERT_TRUE(zdepmail::mailDepositFiles(s(), run));
    EXPECT_EQ(shown, QStringList({"A:TMA", "B1:B,C,TMA", "B2:B,C,TMA"}));
    EXPECT_EQ(last(), "Daily Report Emailed to Clients Successfully\n\n3 mail(s) sent without encryption.");
    const auto sent = server.messages();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[1].recipients, QStringList{"<b1@x.test>"});
    EXPECT_TRUE(sent[1].data.contains("Subject: Deposit"));
    EXPECT_TRUE(sent[1].data.contains("DEPOSIT_05062024_B1.csv"));
    EXPECT_TRUE(sent[1].data.contains("Please Find attached deposit file for the day."));
    const QString b1 = QDir(s().programFolder()).filePath("DEPOSIT_05062024_B1.csv");
    EXPECT_TRUE(bytes(b1).startsWith("CODE,NAME,CASH,CASH_COLLATERAL,NON_CASH_COLLATERAL,TOTAL_STOCK,DEPOSIT\r\nB,BETA,70.00,"));
    EXPECT_EQ(zdepmail::depositMailBody(true),
              "Dear team, \r\n\r\nPlease Find attached position file for the day.\r\n\r\n\r\n\r\n\r\n\r\nThanks & Regards,\r\n\r\n");

    // Code and BranchCode together select nobody: nothing is mailed, and the run says so.
    ui().clearShown();
    run.filters = {"", "A", "B1"};
    ASSERT_TRUE(zdepmail::mailDepositFiles(s(), run));
    EXPECT_EQ(server.messages().size(), 3u);
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0], (Shown{kNothingMailed, "Validate", Icon::Information}));
}

TEST_P(DepositRun, MailMasterKeepsOneRowPerCode)
{
    EXPECT_FALSE(zdepmail::saveMailEntry(s(), {"", "x@y", "C"}));
    EXPECT_EQ(last(), "Code is Mising");
    EXPECT_FALSE(zdepmail::saveMailEntry(s(), {"A", "", "C"}));
    EXPECT_EQ(last(), "Emailid is Mising");
    EXPECT_TRUE(zdepmail::saveMailEntry(s(), {"B1", "one@x", "C"}));
    EXPECT_TRUE(zdepmail::saveMailEntry(s(), {"B1", "two@x", "B"}));
    EXPECT_TRUE(zdepmail::saveMailEntry(s(), {"A", "a@x", "C"}));
    EXPECT_EQ(last(), "Successfully Updated");
    EXPECT_EQ(tableRows(db(), "SELECT CODE, EMAILID, CODETYPE FROM SYSADM.DEP_POS_EMAIL ORDER BY CODE"),
              QStringList({"A|a@x|C", "B1|two@x|B"}));
    EXPECT_EQ(zdepmail::mailEntry(s(), "")->code, "A");
    EXPECT_FALSE(zdepmail::mailEntry(s(), "NONE"));
}

TEST_P(DepositRun, WorkbookUnderItsTitles)
{
    s().gCompanyName = "ZARVO CLEARING";
    const auto rows = zdepmail::depositRows(s(), {kDate, kNext, "ALL", false}, {});
    const std::optional<QString> path = zdepmail::writeDepositWorkbook(s(), {"05-06-2024", "06-06-2024", "A", rows});
    ASSERT_TRUE(path);
    EXPECT_TRUE(path->endsWith("05-06-2024_Deposit.xlsx"));
    WorkbookReader book(*path);
    const SheetCells cells = book.sheet(0);
    EXPECT_EQ(cells.name(), "Deposit");
    EXPECT_EQ(cells.text(1, 1), "ZARVO CLEARING");
    EXPECT_EQ(cells.text(2, 1), "Date From - 05-06-2024 To 06-06-2024");
    EXPECT_EQ(cells.text(3, 1), "Client Code - A - Name - ALPHA");
    EXPECT_EQ(cells.text(4, 4), "Cash_Collateral");
    EXPECT_EQ(cells.text(5, 1), "B");
    EXPECT_EQ(cells.text(9, 1), "TMA");
    EXPECT_EQ(cells.text(9, 7), "620");
    EXPECT_EQ(cells.lastRow(1), 9);
}

class DepositScreen : public MenuScreensTest<> {
protected:
    void registerScreens(MenuRegistry& registry) override { registerFirmsScreens(registry); }
    void loggedIn() override
    {
        ensureTable(s(), zdepmail::kSecFile);
        depositFixture(db());
    }
};

TEST_P(DepositScreen, ShowsExportsAndOpensTheMailMaster)
{
    QWidget* w = openFromMenu("dep_exp", "Deposit_zrv");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Deposit File");
    EXPECT_EQ(control<QComboBox>(*w, "Combo1")->currentText(), "ALL");
    EXPECT_EQ(control<QComboBox>(*w, "Combo3")->currentText(), "ADJUSTED");
    auto* date = control<QLineEdit>(*w, "Text1");
    EXPECT_EQ(date->text(), "15-06-2024");
    EXPECT_EQ(control<QLineEdit>(*w, "Text6")->text(), "17-06-2024");
    date->setText("050624");
    static_cast<Deposit_zrv*>(w)->Text1_LostFocus();
    EXPECT_EQ(date->text(), "05-06-2024");
    EXPECT_EQ(control<QLineEdit>(*w, "Text6")->text(), "06-06-2024");
    control<QCheckBox>(*w, "Check1")->setChecked(true);
    control<QPushButton>(*w, "Command1")->click();
    auto* g = control<ReportGrid>(*w, "Grid1");
    ASSERT_EQ(g->rows(), 6);
    EXPECT_EQ(g->cellText(0, 5), "NON_CASH_COLLATERAL");
    EXPECT_EQ(g->cellText(5, 5), "120.00");
    control<QPushButton>(*w, "Command4")->click();
    ASSERT_TRUE(ui().messageTexts().last().startsWith("File Successfully Exported : "));
    EXPECT_EQ(bytes(ui().messageTexts().last().mid(29)), bytes(goldenPath("firms/zarvo/deposit", "DEPOSIT_05062024.csv")));
    control<QPushButton>(*w, "Picture1")->click();
    EXPECT_TRUE(ui().messageTexts().last().endsWith("05-06-2024_Deposit.xlsx"));
    // The option changed after Show: Export waits for a new Show.
    control<QRadioButton>(*w, "Option2")->setChecked(true);
    control<QPushButton>(*w, "Command4")->click();
    EXPECT_TRUE(ui().messageTexts().last().startsWith("The boxes have changed"));

    w->findChild<QAction*>("mail_mst")->trigger();
    QApplication::processEvents();
    QWidget* m = visibleTopWindow("TM_ZRV");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->windowTitle(), "DEP MASTER");
    EXPECT_EQ(control<QComboBox>(*m, "Combo1")->currentText(), "C");
    control<QLineEdit>(*m, "Text1")->setText("A");
    control<QLineEdit>(*m, "Text2")->setText("a@x.test");
    control<QPushButton>(*m, "Command2")->click();
    EXPECT_EQ(ui().messageTexts().last(), "Successfully Updated");
    EXPECT_EQ(control<ReportGrid>(*m, "Grid1")->rows(), 3);
    EXPECT_EQ(control<ReportGrid>(*m, "Grid1")->cellText(1, 2), "a@x.test");
    m->close();
}

}  // namespace

TAMVEX_ON_ENGINES(DepositRun);
TAMVEX_ON_ENGINES(DepositScreen);

}  // namespace tamvex::test
