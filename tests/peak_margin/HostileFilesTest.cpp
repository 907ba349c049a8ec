// The peak margin readers against the hostile files: line ends, byte-order marks, NUL and
// undecodable bytes, "1,234.5", extra fields, blank lines, a header alone, an empty file and
// fields their layout cannot take. Each stores exactly its good file's rows or refuses
// naming the file, the line and the field.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "core/schema/shared_tables/DailyCollateralTables.h"
#include "daily_collateral/client_eod/ClientEodTables.h"
#include "daily_collateral/client_eod/latest_margin/MarginImportTables.h"
#include "imports/ImportFixture.h"
#include "peak_margin/latest_margin/AsmOtmImport.h"
#include "peak_margin/latest_margin/ClientMarginImport.h"
#include "peak_margin/latest_margin/CollateralFileImport.h"
#include "peak_margin/latest_margin/CollateralResponseImport.h"
#include "peak_margin/peak_import/MarginFolderImport.h"
#include "peak_margin/latest_margin/Mg13MarginImport.h"
#include "peak_margin/peak_import/PeakTables.h"
#include "peak_margin/allocation_files/AllocationImport.h"
#include "peak_margin/latest_margin/SegmentAllocationImport.h"
#include "platform/db/Db.h"
#include "support/HostileFiles.h"

using namespace tamvex;
using tamvex::test::FieldProbe;
using tamvex::test::HostileReader;
using tamvex::test::ProbeKind;
using tamvex::test::ReaderFile;
using tamvex::test::ReaderRun;

namespace hostile_peak {

using AnyReader = std::function<kit::ImportStatus(Session&, const kit::ImportRequest&)>;

const QString kNmassCmFile = QStringLiteral("CMMrgnDtlsLevel3_CM_15062024.csv");
const QString kMg13CmFile = QStringLiteral("C_MG13_12345_15062024.csv");

QString asmOtmLine(const QString& serial, const QString& code, const QString& margin)
{
    return QStringLiteral("%1,TM1,Member,x,x,%2,x,x,x,%3").arg(serial, code, margin);
}

QString responseLine(const QString& segment, const QString& code, const QString& cash)
{
    return test::fields(16, ',', {{1, "R"}, {2, segment}, {6, code}, {8, cash}, {16, "01050100"}});
}

QString nmassLine(const QString& code, const QString& cash, const QString& total)
{
    return QStringLiteral("CM1,Mem One,TM1,Member,%1,%2,20.5,0,0,0,%3,0,0,0").arg(code, cash, total);
}

struct ReaderCase {
    const char* name;
    AnyReader reader;
    ReaderFile file;
    QStringList tables;  // what the reader writes
    QString rows;        // its rows, in order
};

}  // namespace hostile_peak

class PeakHostileFiles : public test::ImportTest {
protected:
    void SetUp() override
    {
        ImportTest::SetUp();
        for (const OwnTable* t : {&daily::kEnAsmotm, &peak::kEnResp, &daily::kEnNmass, &kEnStockRplg, &kEnOptMtm, &daily::kEnSa,
                                  &daily::kCollMargin, &daily::kLatestMargin})
            ensureTable(s(), *t);
    }
    ReaderRun run(const hostile_peak::AnyReader& reader, const QString& path)
    {
        ui().clearShown();
        ReaderRun out;
        try {
            out.stored = reader(s(), request(path)) == kit::ImportStatus::Imported;
        } catch (const kit::ImportError& e) {
            out.said = e.text();
        } catch (const kit::Refusal& e) {
            out.said = e.text();
        } catch (const DbError& e) {
            out.said = e.text();
        }
        for (const QString& m : ui().messageTexts()) out.said += QLatin1Char('\n') + m;
        return out;
    }
};

TEST_P(PeakHostileFiles, EveryReaderStoresItsRowsOrRefusesNamingTheField)
{
    using namespace hostile_peak;
    const auto nmass = [](Session& session, const kit::ImportRequest& r) { return peak::importClientMargin(session, r, "CM").status; };
    const auto mg13 = [](Session& session, const kit::ImportRequest& r) { return peak::importMg13File(session, r, "CM").status; };
    const auto asmOtm = [](Session& session, const kit::ImportRequest& r) { return peak::importAsmOtmMargin(session, r).status; };
    const auto response = [](Session& session, const kit::ImportRequest& r) { return peak::importCollateralResponse(session, r).status; };
    const auto allocation = [](Session& session, const kit::ImportRequest& r) { return peak::importSegmentAllocation(session, r, "CM"); };
    const auto collateral = [](Session& session, const kit::ImportRequest& r) { return peak::importCollateralFile(session, {r, "CM"}); };
    const auto number = [](int field, const char* caption) { return FieldProbe{field, caption, ProbeKind::Number}; };
    const auto key = [](int field, int width) { return FieldProbe{field, "Client Code", ProbeKind::KeyCode, width}; };
    const auto text = [](int field, const char* caption) { return FieldProbe{field, caption, ProbeKind::Text}; };

    const std::vector<ReaderCase> readers = {
        {"ASM/OTM", asmOtm,
         {.fileName = "asm.csv",
          .lines = {"Sr,TM,Name,a,b,Client,c,d,e,Margin", asmOtmLine("1", "C1", "100.5"), asmOtmLine("2", "C2", "200")},
          .header = true,
          .numberLine = asmOtmLine("3", "C3", "1,234.5"),
          .probes = {number(10, "Margin"), key(6, 20)},
          .namesField = true},
         {"EN_ASMOTM"}, "SELECT * FROM SYSADM.EN_ASMOTM ORDER BY CODE"},
        {"client margin", nmass,
         {.fileName = kNmassCmFile,
          .lines = {"CM,CM Name,TM,TM Name,Client,Cash,Non Cash,a,b,c,Total,d,e,f", nmassLine("C1", "100", "300.25"),
                    nmassLine("C2", "10", "30")},
          .header = true,
          .numberLine = nmassLine("C3", "1,234.5", "300.25"),
          .moreFieldsRefused = true,
          .probes = {number(6, "Cash"), number(7, "Non Cash"), number(11, "Total Margin"), key(5, 25)},
          .namesField = true},
         {"EN_NMASS"}, "SELECT * FROM SYSADM.EN_NMASS ORDER BY CODE"},
        {"segment allocation", allocation,
         {.fileName = "sa.csv",
          .lines = {"1,S1,C1,1,2,3,4,5,6", "2,S2,C2,1.5,0,0,0,0,-3"},
          .numberLine = "3,S3,C3,1,234.5,2,3,4,5,6",
          .probes = {number(4, "Minimum Margin"), number(9, "Short Allocation"), key(3, 20), text(2, "Serial No")},
          .namesField = true},
         {"EN_SA"}, "SELECT * FROM SYSADM.EN_SA ORDER BY CODE"},
        {"collateral response", response,
         {.fileName = "resp.csv",
          .lines = {responseLine("CM", "C1", "100"), responseLine("FO", "C2", "5.5")},
          .at = 1,
          .numberLine = responseLine("FO", "C3", "1,234.5"),
          .probes = {number(8, "Cash"), key(6, 20), text(2, "Segment")},
          .namesField = true},
         {"EN_RESP"}, "SELECT * FROM SYSADM.EN_RESP ORDER BY SEGMENT, CODE"},
        {"MG13", mg13,
         {.fileName = kMg13CmFile,
          .lines = {"A,K1,9,1500.25,7", "A,K2,9,12,7"},
          .numberLine = "A,K3,9,1,500.25,7",
          .probes = {number(4, "Margin"), key(2, 20)},
          .namesField = true},
         {"LATEST_MARGIN", "EN_NMASS"},
         "SELECT 'L', ACTUAL_CODE, MARGIN, FILENAME FROM SYSADM.LATEST_MARGIN UNION ALL"
         " SELECT 'N', ACTUAL_CODE, TOTAL_MARGIN, FILENAME FROM SYSADM.EN_NMASS ORDER BY 1, 2"},
        {"collateral", collateral,
         {.fileName = "coll.csv",
          .lines = {"CM,TM,Name,Client,Cash", "CM1,TM1,Member One,SN1,100.5", "CM1,TM1,Member One,SN2,7"},
          .header = true,
          .numberLine = "CM1,TM1,Member One,SN3,1,234.5",
          .probes = {number(5, "Cash"), key(4, 20), text(3, "TM Name")},
          .namesField = true},
         {"COLL_MARGIN"}, "SELECT * FROM SYSADM.COLL_MARGIN ORDER BY ACTUAL_CODE"},
    };
    for (const ReaderCase& c : readers) {
        HostileReader r;
        r.name = c.name;
        r.file = c.file;
        r.reset = [&] {
            for (const QString& t : c.tables) db().exec("DELETE FROM SYSADM." + t);
        };
        r.rows = [&] { return rows(c.rows); };
        r.run = [&](const QString& path) { return run(c.reader, path); };
        test::checkHostileFiles(r, path(""));
    }
}

// The folder readers, each with a folder of the one file.
TEST_P(PeakHostileFiles, FolderReadersStoreTheirRowsOrRefuseNamingTheField)
{
    using namespace hostile_peak;
    ensureTable(s(), kPeakMax);
    allocation::ensureAllocationTables(s());
    const auto said = [this](ReaderRun out) {
        for (const QString& m : ui().messageTexts()) out.said += QLatin1Char('\n') + m;
        return out;
    };
    const auto folderOf = [](const QString& path) { return QFileInfo(path).absolutePath(); };
    {
        QTemporaryDir dir;
        HostileReader r;
        r.name = "peak folder";
        r.file = {.fileName = "C_MG13_CM12345_15062024_S01.csv",
                  .lines = {"A,K1,x,x,x,x,x,1500.25", "A,K2,x,x,x,x,x,12"},
                  .numberLine = "A,K3,x,x,x,x,x,1,500.25",
                  .blankRefused = true,
                  .probes = {{8, "Margin", ProbeKind::Number}, {2, "Client Code", ProbeKind::KeyCode, 20}},
                  .namesField = true};
        r.reset = [&] { db().exec("DELETE FROM SYSADM.PEAK_MAX"); };
        r.rows = [&] { return rows("SELECT * FROM SYSADM.PEAK_MAX ORDER BY CODE"); };
        r.run = [&](const QString& path) {
            ui().clearShown();
            ReaderRun out;
            try {
                peak::FolderImportOptions o;
                o.dateText = "15-06-2024";
                o.folder = folderOf(path);
                out.stored = peak::importMarginFolder(s(), o).outcome == peak::FolderImportOutcome::Imported;
            } catch (const kit::ImportError& e) {
                out.said = e.text();
            }
            return said(out);
        };
        test::checkHostileFiles(r, dir.path());
    }
    {
        QTemporaryDir dir;
        HostileReader r;
        r.name = "allocation folder";
        r.file = {.fileName = "C_CC02_M1_15062024.csv",
                  .lines = {"TM1,A,1,2,3,4,5", "TM1,B,1.5,2,3,4,-5"},
                  .blankRefused = true,
                  .probes = {{3, "CASH_ALLOCATED", ProbeKind::Number}, {7, "MARGIN", ProbeKind::Number},
                             {2, "CLIENT", ProbeKind::KeyCode, 20}},
                  .namesField = true};
        r.reset = [&] { db().exec("DELETE FROM SYSADM.EODALLOCATIONFILE"); };
        r.rows = [&] { return rows("SELECT * FROM SYSADM.EODALLOCATIONFILE ORDER BY CLIENT"); };
        r.run = [&](const QString& path) {
            ui().clearShown();
            ReaderRun out;
            try {
                allocation::AllocationImportOptions o;
                o.exchange = "NSE";
                o.report = "CC02";
                o.dateText = "15-06-2024";
                o.folder = folderOf(path);
                out.stored = allocation::importAllocationFiles(s(), o).outcome == allocation::AllocationImportOutcome::Imported;
            } catch (const kit::ImportError& e) {
                out.said = e.text();
            }
            return said(out);
        };
        test::checkHostileFiles(r, dir.path());
    }
}

// The client margin file's total line is no client; a file run again replaces its rows,
// those an earlier run left without a client too; a line "1,234.50" moved is refused.
TEST_P(PeakHostileFiles, ClientMarginTotalLineAndRunsAgainReplace)
{
    using namespace hostile_peak;
    const Binds d{{"D", QDate(2024, 6, 15)}};
    // A row without a client that an earlier run of the file left, and one of another file.
    db().exec("INSERT INTO SYSADM.EN_NMASS (WDATE, CODE, TOTAL_MARGIN, FILENAME, SEGMENT) VALUES (:D, NULL, 330.25, '" + kNmassCmFile +
                  "', 'CM'), (:D, NULL, 5, 'other.csv', 'CM')",
              d);
    const QString heading = "CM,CM Name,TM,TM Name,Client,Cash,Non Cash,a,b,c,Total,d,e,f";
    const QString f = file(kNmassCmFile, {heading, nmassLine("C1", "100", "300.25"), nmassLine("C2", "10", "30"),
                                           "Total,,,,,110,41,0,0,0,330.25,0,0,0"});
    const QString sql = "SELECT CODE, CASH, TOTAL_MARGIN, FILENAME FROM SYSADM.EN_NMASS ORDER BY CODE NULLS FIRST, FILENAME";
    const QStringList expected{"~|~|5|other.csv", "C1|100|300.25|" + kNmassCmFile, "C2|10|30|" + kNmassCmFile};
    for (int i = 0; i < 3; ++i) {
        ui().clearShown();
        EXPECT_EQ(peak::importClientMargin(s(), request(f), "CM").status, kit::ImportStatus::Imported);
        EXPECT_EQ(ui().messageTexts(), QStringList{"File imported Successfully\nClient margin file: " + kNmassCmFile + "\n3 lines read, 2 rows stored, 1 skipped (line 4)."});
        EXPECT_EQ(rows(sql), expected) << "run " << i + 1;
    }
    struct Case {
        const char* what;
        QStringList lines;
        QString said;
    };
    const Case cases[] = {
        {"a cash of 1,000 moves the total", {heading, nmassLine("C1", "1,000", "300.25")},
         kNmassCmFile + ", line 2: the line has 15 fields where the heading has 14"},
        {"a total of 20 digits", {heading, nmassLine("C1", "1", "12345678901234567890")}, kNmassCmFile + ", line 2, Total Margin"},
        {"a blank client", {heading, nmassLine(" ", "1", "2")}, kNmassCmFile + ", line 2, Client Code"},
        {"a heading alone", {heading}, kit::noDataLinesText(kNmassCmFile)},
    };
    for (const Case& c : cases) {
        const ReaderRun r = run([](Session& session, const kit::ImportRequest& q) { return peak::importClientMargin(session, q, "CM").status; },
                                file(kNmassCmFile, c.lines));
        EXPECT_FALSE(r.stored) << c.what;
        EXPECT_TRUE(r.said.contains(c.said)) << c.what << ": " << r.said.toStdString();
        EXPECT_EQ(rows(sql), expected) << c.what;
    }
}

// A file of a heading alone, or of nothing, changes nothing and says it has no data lines.
TEST_P(PeakHostileFiles, FilesWithoutDataLinesChangeNothing)
{
    using namespace hostile_peak;
    struct Case {
        const char* what;
        AnyReader reader;
        QString name;
        QStringList lines;
        QString table;
    };
    const auto nmass = [](Session& session, const kit::ImportRequest& r) { return peak::importClientMargin(session, r, "CM").status; };
    const auto mg13 = [](Session& session, const kit::ImportRequest& r) { return peak::importMg13File(session, r, "MCX").status; };
    const auto asmOtm = [](Session& session, const kit::ImportRequest& r) { return peak::importAsmOtmMargin(session, r).status; };
    const auto response = [](Session& session, const kit::ImportRequest& r) { return peak::importCollateralResponse(session, r).status; };
    const auto allocation = [](Session& session, const kit::ImportRequest& r) { return peak::importSegmentAllocation(session, r, "CM"); };
    const auto collateral = [](Session& session, const kit::ImportRequest& r) { return peak::importCollateralFile(session, {r, "CM"}); };
    const Case cases[] = {
        {"ASM/OTM heading", asmOtm, "asm.csv", {"Sr,TM,Name,a,b,Client,c,d,e,Margin"}, "EN_ASMOTM"},
        {"client margin heading", nmass, kNmassCmFile, {"CM,CM Name,TM,TM Name,Client,Cash"}, "EN_NMASS"},
        {"MCX margin heading", mg13, "mcx.csv", {"Date,Member,Client,Initial,Additional"}, "LATEST_MARGIN"},
        {"collateral heading", collateral, "coll.csv", {"CM,TM,Name,Client,Cash"}, "COLL_MARGIN"},
        {"response empty", response, "resp.csv", {}, "EN_RESP"},
        {"segment allocation empty", allocation, "sa.csv", {}, "EN_SA"},
    };
    for (const Case& c : cases) {
        const QString table = "SYSADM." + c.table;
        db().exec("DELETE FROM " + table);
        db().exec("INSERT INTO " + table + " (WDATE, SEGMENT) VALUES (:D, 'CM'), (:D, 'MCX'), (:D, 'FO')", {{"D", QDate(2024, 6, 15)}});
        const ReaderRun r = run(c.reader, file(c.name, c.lines));
        EXPECT_FALSE(r.stored) << c.what;
        EXPECT_EQ(r.said, "\n" + kit::noDataLinesText(c.name)) << c.what;
        EXPECT_EQ(rows("SELECT COUNT(*) FROM " + table), QStringList{"3"}) << c.what;
    }
}

TAMVEX_ON_ENGINES(PeakHostileFiles);
