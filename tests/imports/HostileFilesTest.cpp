// Every reader of the import screens against the hostile files: line ends, byte-order
// marks, NUL and undecodable bytes, "1,234.5", extra fields, blank lines, a header alone and
// an empty file, and fields tried with values their columns cannot take. Each stores
// exactly its good file's rows or refuses naming the file, the line and the field.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "ImportFixture.h"
#include "imports/api/ApiFiles.h"
#include "imports/clearing/CollateralReaders.h"
#include "imports/repledge/RepledgeHold.h"
#include "imports/repledge/RepledgeTables.h"
#include "imports/trades/LastTradeDates.h"
#include "imports/ucc/UccReaders.h"
#include "platform/db/Db.h"
#include "support/HostileFiles.h"

using namespace tamvex;
using tamvex::test::HostileReader;
using tamvex::test::ReaderFile;
using tamvex::test::ReaderRun;
using tamvex::test::ProbeKind;

namespace hostile_imports {

using AnyReader = std::function<kit::ImportStatus(Session&, const kit::ImportRequest&)>;

// A printed line: the caption, then the amount text placed from column `column` on.
QString printed(const QString& caption, int column, const QString& amount) { return caption.leftJustified(column - 1) + amount; }

// A clearing member's total line: field 4 security value, 9 deposit, 23 free.
QString vanduTotal(const QString& cash)
{
    QStringList f{"*** TOTAL ***", "ALL", "-", "300"};
    for (int i = 5; i <= 23; ++i) f << (i == 9 ? cash : QStringLiteral("40"));
    return f.join(QStringLiteral("    "));
}

QString repledgeLine(const QString& inst, const QString& pledgee, const QString& requested)
{
    return QStringLiteral("%1,UCC1,IN300999,10000001,IN300999,%2,INE001A01010,ADITYA STEEL,DPM%1,%3,10,0,0,0,%3,90123,02,X")
        .arg(inst, pledgee, requested);
}

struct ReaderCase {
    const char* name;
    AnyReader reader;
    ReaderFile file;
    const char* table;     // what the reader writes
    const char* rows;      // its rows, in order
    bool rejectsLines = false;
};

}  // namespace hostile_imports

class HostileImportFiles : public test::ImportTest {
protected:
    ReaderRun run(const hostile_imports::AnyReader& reader, const QString& path, const QString& badFile = {})
    {
        ui().clearShown();
        ReaderRun out;
        try {
            out.stored = reader(s(), request(path)) == kit::ImportStatus::Imported;
        } catch (const kit::ImportError& e) {
            out.said = e.text();
        } catch (const DbError& e) {
            out.said = e.text();
        }
        for (const QString& m : ui().messageTexts()) out.said += QLatin1Char('\n') + m;
        QFile bad(badFile);
        if (!badFile.isEmpty() && bad.open(QIODevice::ReadOnly)) out.said += QLatin1Char('\n') + QString::fromUtf8(bad.readAll());
        return out;
    }
};

TEST_P(HostileImportFiles, EveryReaderStoresItsRowsOrRefusesNamingTheLine)
{
    using namespace hostile_imports;
    using test::fields;
    ensureApiTables(s());
    ensureRepledgeHoldTables(s());
    const QString supervision = "SELECT ORD, DETAIL, AMOUNT FROM SYSADM.SUPERVISION ORDER BY ORD, AMOUNT";
    const QString ucc = "SELECT CODE, EXCH, FILETYPE, TDATE, SEG, ACTIVE, PANNO FROM SYSADM.UCC_CODE ORDER BY CODE, EXCH, SEG";
    const QString mcxHead = fields(73, ',', {{1, "HEAD"}});
    const auto custom = [](Session& session, const kit::ImportRequest& r) { return UCCCODE_CUSTOM(session, r, "CM", "NSE"); };
    const QString repledgeHeader = "INST_ID,UCC,PDP,PID,EDP,EID,ISIN,DESC,DPM,O,R,C,I,RI,REQ,TM,IND,T";

    const std::vector<ReaderCase> readers = {
        {"MG01", &NseMarginImp,
         {.fileName = "mg01.csv",
          .lines = {"NSCCL COLLATERAL", printed("  Cash component   (cash+FDR)", 65, "     1250000.50"),
                    printed("  Balance Deposits Available", 65, "      -200.25")},
          .numberLine = printed("  Cash component   (cash+FDR)", 65, "   1,250,000.50"),
          .namesField = true},
         "SUPERVISION", "ORD"},
        {"MG05", &MG05Imp,
         {.fileName = "mg05.csv",
          .lines = {"10,M,D,CASH,1000", "12,M,D,BG,400", "13,M,D,FDR,50"},
          .numberLine = "12,M,D,BG,1,400.50",
          .probes = {{5, "Amount (field 5)", ProbeKind::Number}},
          .namesField = true},
         "SUPERVISION", "ORD"},
        {"MG11", &FOImp,
         {.fileName = "F_MG11_15062024.csv",
          .lines = {printed(" 1. Cash", 40, "-6250000.75"), printed("  16. Free", 55, "1425000")},
          .numberLine = printed("  16. Free", 55, "14,25,000"),
          .namesField = true},
         "SUPERVISION", "ORD"},
        {"VANDU", &VanduImp,
         {.fileName = "vandu.txt",
          .lines = {"STATEMENT", "TM01    CM    EQ    100", vanduTotal("1200.5")},
          .separator = "    ",
          .at = 2,
          .numberLine = vanduTotal("1,200.5"),
          .probes = {{9, "Deposit (field 9)", ProbeKind::Number}, {23, "Free (field 23)", ProbeKind::Number},
                     {4, "Security Value (field 4)", ProbeKind::Number}},
          .namesField = true},
         "SUPERVISION", "ORD"},
        {"UCC-NSE", &UCCCODE,
         {.fileName = "ucc.txt",
          .lines = {"10|UCC|90123", fields(84, '|', {{1, "C"}, {2, "A1"}, {5, "PANA1"}, {84, "A"}}),
                    fields(84, '|', {{1, "F"}, {2, "A2"}, {84, "C"}}), "90|2"},
          .separator = "|",
          .probes = {{2, "Client Code", ProbeKind::KeyCode, 25}, {5, "PAN", ProbeKind::Text}},
          .namesField = true},
         "UCC_CODE", "CODE"},
        {"UCC-BSE", &UCCCODE_BSE,
         {.fileName = "ucc.txt",
          .lines = {"H|6123", fields(93, '|', {{1, "I"}, {6, "B1"}, {47, "Y"}, {77, "Y"}}),
                    fields(93, '|', {{1, "I"}, {6, "B2"}, {47, "Y"}, {93, "Y"}})},
          .separator = "|",
          .probes = {{6, "Client Code", ProbeKind::KeyCode, 25}, {18, "Email", ProbeKind::Text}},
          .namesField = true},
         "UCC_CODE", "CODE"},
        {"UCC-MCXCOM", &UCCCODE_MCX,
         {.fileName = "ucc.txt",
          .lines = {mcxHead, fields(73, ',', {{1, "M1"}, {73, "2"}}), fields(73, ',', {{1, "M2"}, {73, "1"}})},
          .header = true,
          .probes = {{1, "Client Code", ProbeKind::KeyCode, 25}, {10, "Email", ProbeKind::Text}},
          .namesField = true},
         "UCC_CODE", "CODE"},
        {"UCC-NCDEX comma", &UCCCODE_EXCHNCDEX,
         {.fileName = "ucc.txt",
          .lines = {"header", fields(57, ',', {{4, "\"N1\""}, {57, "\"A\""}}), fields(57, ',', {{4, "N2"}, {57, "B"}})},
          .header = true,
          .probes = {{4, "Client Code", ProbeKind::KeyCode, 25}},
          .namesField = true},
         "UCC_CODE", "CODE"},
        {"UCC-NCDEX pipe", &UCCCODE_NCDEX,
         {.fileName = "ucc.txt",
          .lines = {"1|2|HEAD", "1|00123|P1|NAME", "2|00123|P2"},
          .header = true,
          .separator = "|",
          .probes = {{3, "Client Code", ProbeKind::KeyCode, 25}},
          .namesField = true},
         "UCC_CODE", "CODE"},
        {"UCC-ICEX", &UCCCODE_ICEX,
         {.fileName = "ucc.txt",
          .lines = {"a|b|HEAD", "1|2|I1|x", "1|2|I2|y"},
          .header = true,
          .separator = "|",
          .probes = {{3, "Client Code", ProbeKind::KeyCode, 25}},
          .namesField = true},
         "UCC_CODE", "CODE"},
        {"UCC-MSEICM", &UCCCODE_MSEICM,
         {.fileName = "ucc.txt",
          .lines = {"header", fields(73, ',', {{1, "S1"}, {73, "1"}}), fields(73, ',', {{1, "S2"}, {73, "2"}})},
          .header = true,
          .probes = {{1, "Client Code", ProbeKind::KeyCode, 25}},
          .namesField = true},
         "UCC_CODE", "CODE"},
        {"UCC-MSEICD", &UCCCODE_MSEICD,
         {.fileName = "ucc.txt",
          .lines = {"header", fields(73, ',', {{1, "D1"}, {73, "1"}}), fields(73, ',', {{1, "D2"}})},
          .header = true,
          .probes = {{1, "Client Code", ProbeKind::KeyCode, 25}},
          .namesField = true},
         "UCC_CODE", "CODE"},
        {"Custom Import", custom,
         {.fileName = "custom.csv",
          .lines = {"CODE,EXCH,DATE,SEG,ACTIVE", "C1,NSE,14-06-2024,CM,Y", "C2,NSE,15-06-2024,CM,N"},
          .header = true,
          .probes = {{1, "Client Code", ProbeKind::KeyCode, 25}, {3, "Date", ProbeKind::Date}, {4, "Segment", ProbeKind::Text}},
          .namesField = true},
         "UCC_CODE", "CODE"},
        {"MAXTDATE", &MAX_TRDATE,
         {.fileName = "max.csv", .lines = {"CODE,DATE", "C001,01-01-2024", "C002,05-01-2026"},
          .header = true,
          .probes = {{1, "Client Code", ProbeKind::KeyCode, 25}, {2, "Trade Date", ProbeKind::Date}},
          .namesField = true},
         "COM_SETTLED_CLIENTS", "CODE"},
        {"API Holding", &HOLD,
         {.fileName = "hold.csv",
          .lines = {"header", fields(14, ',', {{1, "C1"}, {2, "15-06-2024"}, {3, "INE1"}, {14, "x"}}),
                    fields(14, ',', {{1, "C2"}, {2, "15-06-2024"}, {3, "INE2"}})},
          .header = true,
          .probes = {{1, "Client (field 1)", ProbeKind::KeyCode, 50}, {2, "Date (field 2)", ProbeKind::Date}, {6, "Field 6 (F)", ProbeKind::Text}},
          .namesField = true},
         "API_HOLD", "A"},
        {"API Financial", &FIN,
         {.fileName = "fin.csv",
          .lines = {"header", fields(26, ',', {{1, "F1"}, {2, "15-06-2024"}, {26, "5"}}), fields(26, ',', {{1, "F2"}, {2, "15-06-2024"}})},
          .header = true,
          .probes = {{1, "Client (field 1)", ProbeKind::KeyCode, 50}, {5, "Field 5 (E)", ProbeKind::Text}},
          .namesField = true},
         "API_FIN", "A"},
        {"REPLEDGE_HOLD_NSDL", &REPLEDGE_HOLD_NSDL,
         {.fileName = "hold.csv",
          .lines = {repledgeHeader, repledgeLine("I1", "10009999", "5000"), repledgeLine("I2", "10008888", "7")},
          .header = true,
          .probes = {{1, "Instruction Id", ProbeKind::KeyCode, 50}, {6, "Pledgee Client Id", ProbeKind::KeyCode, 8},
                     {15, "Requested Qty", ProbeKind::Number}, {8, "ISIN Description", ProbeKind::Text}},
          .namesField = true},
         "REPLEDGE_HOLD_NSDL", "INST_ID", true},
    };
    for (const ReaderCase& c : readers) {
        HostileReader r;
        r.name = c.name;
        r.file = c.file;
        r.rejectsLines = c.rejectsLines;
        const QString table = QString::fromLatin1(c.table);
        const bool repledge = table == QLatin1String("REPLEDGE_HOLD_NSDL");
        r.reset = [&] { db().exec("DELETE FROM SYSADM." + table); };
        r.rows = [&] {
            if (table == QLatin1String("SUPERVISION")) return rows(supervision);
            if (table == QLatin1String("UCC_CODE")) return rows(ucc);
            return rows(QStringLiteral("SELECT * FROM SYSADM.%1 ORDER BY %2").arg(table, QString::fromLatin1(c.rows)));
        };
        r.run = [&](const QString& path) { return run(c.reader, path, repledge ? repledgeBadFile(s()) : QString()); };
        test::checkHostileFiles(r, path(""));
    }
}

TAMVEX_ON_ENGINES(HostileImportFiles);
