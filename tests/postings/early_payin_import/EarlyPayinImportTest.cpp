// Early pay-in file import: the three layouts and their settlement prefixes, the scrip and
// short-name mappings, the BSE moves, the per-date replace, and refused lines that change
// nothing.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/SessionFixture.h"
#include "core/schema/shared_tables/SecuritiesTables.h"
#include "postings/early_payin/import/EarlyPayinImport.h"
#include "support/HostileFiles.h"
#include "support/TableRows.h"

namespace tamvex::test {
namespace {

using earlypayin::ImportOptions;
using earlypayin::ImportOutcome;
using earlypayin::importEarlyPayinFiles;

const char* kRows = "SELECT DDATE, SETTNO, CODE, SCRIPCD, QTY, SUCCESS, SYMBOL, SERIES FROM SYSADM.EARLY_PAYIN"
                    " ORDER BY DDATE, SETTNO, CODE, SYMBOL, QTY";
const char* kNseHeader = "RECTYPE,SYMBOL,SERIES,ISIN,CLIENT,TYPE,SETTNO,QTY,STATUS";

class EarlyPayinImport : public SessionDbTest {
protected:
    void SetUp() override
    {
        SessionDbTest::SetUp();
        db().exec("INSERT INTO SYSADM.SETTFILE (SETTNO, NSESETTNO) VALUES ('NN2410', '2024100'), ('NG2410', '2024100'),"
                  " ('NU2410', '2024100'), ('NN2411', '2024110'), ('BR2405', '2425050'), ('BG2405', '2425050'),"
                  " ('BO2405', '2425051'), ('BU2405', '2425052')");
        db().exec("INSERT INTO SYSADM.SHAREMST (SH_CODE, SH_SYMBOL, SH_SERIES) VALUES ('S1', 'RELI', 'EQ'),"
                  " ('S2', 'TATA', 'BE'), ('S3', 'TATA', 'BZ'), ('S4', 'HDFC', 'BL'), ('S5', 'HDFC', 'EQ')");
        db().exec("INSERT INTO SYSADM.NODFILE (SCRIPCD, SYMBOL, STNCODE) VALUES ('S9', '500325', 'B'), ('S8', '500180', 'B'),"
                  " ('S7', 'RELI', 'B')");
        db().exec("INSERT INTO SYSADM.PARTYMST (PAR_CODE, SHORTNM) VALUES ('C001', 'UCC1')");
        ASSERT_TRUE(dir_.isValid());
        folder_ = dir_.filePath("in");
        QDir().mkpath(folder_);
    }

    void write(const QString& name, const QStringList& lines)
    {
        QFile f(QDir(folder_).filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write((lines.join("\r\n") + "\r\n").toLatin1());
    }

    ImportOptions options(const QString& exchange = "NSE", const QString& date = "14-06-2024")
    {
        ImportOptions o;
        o.fileImport = true;
        o.exchange = exchange;
        o.settNo = "NN2410";
        o.creditDateText = date;
        o.clientOption = "Y";
        o.folder = folder_;
        return o;
    }

    QStringList rows() { return tableRows(db(), kRows); }
    std::string shown() { return rows().join("\n").toStdString(); }

    QTemporaryDir dir_;
    QString folder_;
};

TEST_P(EarlyPayinImport, NseLinesLandInTheirSettlementsWithScripAndClientMapped)
{
    write("a.csv", {kNseHeader,
                    "20,RELI,EQ,INE1,UCC1,N,2024100,10,S",   // short name -> C001; NN
                    "20,RELI,EQ,INE1,C002,M,2024100,5,  S ",  // M -> NG, flag trimmed
                    "20,TATA,EQ,INE2,C002,Z,2024100,7,F",    // Z -> NU; TATA only BE/BZ -> S2
                    "10,RELI,EQ,INE1,C002,N,2024100,3,S",    // record type 10: skipped
                    "20.0,HDFC,BL,INE3,C002,N,2024100,4,S",  // 20 as a number; exact series -> S4
                    "20,RELI,EQ,INE1,C003,n,2024100,1,S",    // the letter is compared exactly: no settlement
                    "20,RELI,EQ,INE1,C003,N,9999999,1,S"});  // no such settlement
    write("b.csv", {kNseHeader, "20,500325,EQ,INE4,C004,N,2024110,2,S",  // NODFILE station B -> S9
                    "20,NONE,EQ,INE5,C004,N,2024110,6,S"});                // no scrip: SCRIPCD empty
    ImportOptions o = options();
    o.clientOption = "N";
    QStringList read;
    o.reading = [&](const QString& path) { read << QFileInfo(path).fileName(); };
    const auto result = importEarlyPayinFiles(s(), o);
    EXPECT_EQ(result.outcome, ImportOutcome::Imported);
    EXPECT_EQ(result.rows, 6);
    EXPECT_EQ(read, QStringList({"a.csv", "b.csv"}));
    EXPECT_EQ(ui().messageTexts(), QStringList({"File imported Successfully\n9 lines read, 6 rows stored, 1 skipped (line a.csv:5)."}));
    EXPECT_EQ(rows(), QStringList({"2024-06-14|NG2410|C002|S1|5|S|RELI|EQ",
                                   "2024-06-14|NN2410|C001|S1|10|S|RELI|EQ",
                                   "2024-06-14|NN2410|C002|S4|4|S|HDFC|BL",
                                   "2024-06-14|NN2411|C004|S9|2|S|500325|EQ",
                                   "2024-06-14|NN2411|C004|~|6|S|NONE|EQ",
                                   "2024-06-14|NU2410|C002|S2|7|F|TATA|EQ"}))
        << shown();
}

TEST_P(EarlyPayinImport, EdisLayoutTakesOnlyTheExactRecordTypeAndNsePrefixesEvenForBse)
{
    write("edis.csv", {"TYPE,STYPE,SETT,SYMBOL,SERIES,CLIENT,ISIN,QTY",
                       "20,N,2024100,RELI,EQ,C1,INE1,10",
                       "20,M,2024100,RELI,EQ,C1,INE1,3",
                       " 20,N,2024100,RELI,EQ,C2,INE1,4",   // not exactly "20"
                       "20.0,N,2024100,RELI,EQ,C3,INE1,5",  // not exactly "20"
                       "ABC,N,2024100,RELI,EQ,C3,INE1,5",
                       "20,N,2024100,RELI,EQ,O'B;--,INE1,2"});  // a bound value, stored as written
    ImportOptions o = options("BSE");
    o.edis = true;
    EXPECT_EQ(importEarlyPayinFiles(s(), o).outcome, ImportOutcome::Imported);
    EXPECT_EQ(rows(), QStringList({"2024-06-14|NG2410|C1|S1|3|S|RELI|EQ", "2024-06-14|NN2410|C1|S1|10|S|RELI|EQ",
                                   "2024-06-14|NN2410|O'B;--|S1|2|S|RELI|EQ"}))
        << shown();
}

TEST_P(EarlyPayinImport, BseLinesGiveBrAndBgRowsAndMoveWithTheDaysDeliveries)
{
    db().exec("INSERT INTO SYSADM.TRNMAST (TRN_DATE, TRN_SCRIP, TRN_DELVSETTNO) VALUES"
              " (:D, 'S9', 'BO2405'), (:D, 'S8', 'BU2405'), (:E, 'S1', 'BO2405')",
              {{"D", QDate(2024, 6, 14)}, {"E", QDate(2024, 6, 13)}});
    write("bse.csv", {"SETT,SCRIP,NAME,ISIN,QTY,CLIENT",
                      "2425050,500325,RELIANCE,INE1,10,C1",   // S9: BR -> BO, BG stays
                      "2425050,500180,HDFCBANK,INE2,20,C2",   // S8: BG -> BU, BR stays
                      "2425050,RELI,RELIANCE,INE1,30,C3"});   // S1: traded another day, stays
    EXPECT_EQ(importEarlyPayinFiles(s(), options("BSE")).outcome, ImportOutcome::Imported);
    EXPECT_EQ(rows(), QStringList({"2024-06-14|BG2405|C1|S9|10|S|500325|EQ",
                                   "2024-06-14|BG2405|C3|S1|30|S|RELI|EQ",
                                   "2024-06-14|BO2405|C1|S9|10|S|500325|EQ",
                                   "2024-06-14|BR2405|C2|S8|20|S|500180|EQ",
                                   "2024-06-14|BR2405|C3|S1|30|S|RELI|EQ",
                                   "2024-06-14|BU2405|C2|S8|20|S|500180|EQ"}))
        << shown();
}

TEST_P(EarlyPayinImport, ReplacesOnlyTheCreditDatesRows)
{
    ensureTable(s(), kEarlyPayin);
    db().exec("INSERT INTO SYSADM.EARLY_PAYIN (DDATE, SETTNO, CODE, QTY, SUCCESS) VALUES"
              " (:Y, 'NN2409', 'OTHER', 1, 'S'), (:X, 'NN2410', 'STALE', 1, 'S')",
              {{"Y", QDate(2024, 6, 13)}, {"X", QDate(2024, 6, 14)}});
    write("a.csv", {kNseHeader, "20,RELI,EQ,INE1,UCC1,N,2024100,10,S"});
    EXPECT_EQ(importEarlyPayinFiles(s(), options()).outcome, ImportOutcome::Imported);
    // Option "Y": the code stays as the file gives it.
    EXPECT_EQ(rows(), QStringList({"2024-06-13|NN2409|OTHER|~|1|S|~|~", "2024-06-14|NN2410|UCC1|S1|10|S|RELI|EQ"}));
    // Again for the same date: the date's rows are replaced, not added to.
    EXPECT_EQ(importEarlyPayinFiles(s(), options()).rows, 1);
    EXPECT_EQ(rows().size(), 2);
}

TEST_P(EarlyPayinImport, RefusesABadLineNamingFileAndLineAndChangesNothing)
{
    write("a.csv", {kNseHeader, "20,RELI,EQ,INE1,C1,N,2024100,10,S"});
    ASSERT_EQ(importEarlyPayinFiles(s(), options()).outcome, ImportOutcome::Imported);
    const QStringList before = rows();
    const struct {
        const char* line;
        const char* said;
    } cases[] = {
        {"X1,RELI,EQ,INE1,C2,N,2024100,10,S", "Record Type: \"X1\" is not a number"},
        {"20,RELI,EQ,INE1,C2,N,2024100", "field 8 is missing"},
        {"20,RELI,EQ,INE1,C2,N,2024100,ten,S", "Quantity: \"ten\" is not a whole number"},
        {"20,RELI,EQ,INE1,C2,N,2024100,1.5,S", "Quantity: \"1.5\" is not a whole number"},
        {"20,RELI,EQ,INE1,C2,N,2024100,123456789012345,S", "Quantity: \"123456789012345\" does not fit its column"},
        {"20,RELI,EQ,INE1,C2,N,2024100,1,234.5", "SUCCESS: \"234.5\" is longer than 1 characters"},
        {"20,RELI,EQ,INE1,C2,N,2024100,1,234.5,S", "Quantity: \"1,234.5\" is a number written with a thousands comma"},
        {"20,RELI,EQ,INE1,C2,N,2024100,1,SS", "SUCCESS: \"SS\" is longer than 1 characters"},
        {"20,RELI,EQ,INE1,,N,2024100,1,S", "CODE: is blank"},
        {"20,RELI,EQ,INE1,C123456789012345678901,N,2024100,1,S", "CODE: \"C123456789012345678901\" is longer than 20"},
        {"20,RELI,EQ,INE1,C2'); DELETE FROM SYSADM.EARLY_PAYIN; --,N,2024100,1,S", "is longer than 20"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        ui().clearShown();
        write("b.csv", {kNseHeader, "20,RELI,EQ,INE1,C3,N,2024100,4,S", c.line});
        EXPECT_EQ(importEarlyPayinFiles(s(), options()).outcome, ImportOutcome::Refused);
        ASSERT_EQ(ui().messages.size(), 1u);
        EXPECT_TRUE(ui().messages[0].text.startsWith("File b.csv, Line 3: ")) << ui().messages[0].text.toStdString();
        EXPECT_TRUE(ui().messages[0].text.contains(c.said)) << ui().messages[0].text.toStdString();
        EXPECT_EQ(ui().messages[0].title, "Validate");
        EXPECT_EQ(rows(), before);
    }
}

TEST_P(EarlyPayinImport, RefusesMissingBoxesAndChangesNothingWithoutRows)
{
    ImportOptions off = options();
    off.fileImport = false;
    EXPECT_EQ(importEarlyPayinFiles(s(), off).outcome, ImportOutcome::NotRun);
    EXPECT_TRUE(ui().messages.empty());

    ensureTable(s(), kEarlyPayin);
    db().exec("INSERT INTO SYSADM.EARLY_PAYIN (DDATE, SETTNO, CODE) VALUES (:X, 'NN2410', 'KEEP')", {{"X", QDate(2024, 6, 14)}});
    ImportOptions noSett = options(), noDate = options(), badDate = options("NSE", "31-02-2024");
    noSett.settNo.clear();
    noDate.creditDateText.clear();
    for (const ImportOptions& o : {noSett, noDate, badDate}) EXPECT_EQ(importEarlyPayinFiles(s(), o).outcome, ImportOutcome::Refused);
    // An empty folder, then files whose lines give no row (a header alone, a type-10 line).
    EXPECT_EQ(importEarlyPayinFiles(s(), options()).outcome, ImportOutcome::NothingImported);
    write("a.csv", {kNseHeader});
    write("b.csv", {kNseHeader, "10,RELI,EQ,INE1,C1,N,2024100,10,S"});
    EXPECT_EQ(importEarlyPayinFiles(s(), options()).outcome, ImportOutcome::NothingImported);
    // Files of no data line at all: each named.
    write("b.csv", {kNseHeader, "", " "});
    EXPECT_EQ(importEarlyPayinFiles(s(), options()).outcome, ImportOutcome::NothingImported);
    EXPECT_EQ(ui().messageTexts(),
              QStringList({"SettNo is Missing", "Date is Missing", "Invalid Date", "The folder holds no file: nothing was imported!",
                           "No line of the files gives an early pay-in row of a settlement: nothing was imported!",
                           "a.csv has no data lines: nothing was imported\nb.csv has no data lines: nothing was imported"}));
    EXPECT_EQ(rows(), QStringList({"2024-06-14|NN2410|KEEP|~|~|~|~|~"}));
}

TEST_P(EarlyPayinImport, HostileFiles)
{
    HostileReader r;
    r.name = "NSE early pay-in";
    r.file.fileName = "nse.csv";
    r.file.header = true;
    r.file.lines = {kNseHeader, "20,RELI,EQ,INE1,C1,N,2024100,10,S", "20,TATA,EQ,INE2,C2,M,2024100,5,S"};
    r.file.numberLine = "20,RELI,EQ,INE1,C3,N,2024100,1,234.5";
    r.file.probes = {{1, "Record Type"}, {5, "CODE", ProbeKind::KeyCode, 20}, {8, "Quantity", ProbeKind::Integer},
                     {2, "SYMBOL", ProbeKind::Text}};
    r.file.namesField = true;
    r.reset = [&] { db().exec("DELETE FROM SYSADM.EARLY_PAYIN"); };
    r.rows = [&] { return rows(); };
    r.run = [&](const QString& path) {
        ui().clearShown();
        ImportOptions o = options();
        o.folder = QFileInfo(path).absolutePath();
        const auto result = importEarlyPayinFiles(s(), o);
        return ReaderRun{result.outcome == ImportOutcome::Imported, ui().messageTexts().join("\n")};
    };
    ensureTable(s(), kEarlyPayin);
    checkHostileFiles(r, folder_);
}

TAMVEX_ON_ENGINES(EarlyPayinImport);

}  // namespace
}  // namespace tamvex::test
