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

#include "firms/FirmsScreens.h"
#include "firms/zarvo/deposit/DepositFiles.h"
#include "firms/zarvo/deposit/DepositImports.h"
#include "firms/zarvo/deposit/DepositMail.h"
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
