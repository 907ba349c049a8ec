// The daily report screens' imports against the hostile files: the approved securities
// list and the option mark-to-market file, where a bad line is rejected and named and the
// others are stored; and the firm's own margin file of the Latest Margin screen, which
// refuses naming the file, the line and the field.
#include <gtest/gtest.h>

#include <QFile>

#include "DailyFixture.h"
#include "core/schema/shared_tables/DailyCollateralTables.h"
#include "daily_collateral/client_eod/ClientEodTables.h"
#include "daily_collateral/client_eod/latest_margin/LatestMarginImport.h"
#include "daily_collateral/client_eod/latest_margin/MarginImportTables.h"
#include "daily_collateral/screens/CollateralImports.h"
#include "daily_collateral/tables/ReportTables.h"
#include "support/HostileFiles.h"
#include "support/TableRows.h"

using namespace tamvex;

namespace {

class DailyHostileFiles : public test::DailyDbTest {
protected:
    QStringList table(const QString& sql) { return test::tableRows(db(), sql); }
    test::ReaderRun outcome(const daily::ImportOutcome& o)
    {
        return {o.imported, ui().messageTexts().join(QLatin1Char('\n'))};
    }
    QTemporaryDir dir_;
};

TEST_P(DailyHostileFiles, ApprovedSecuritiesAndOptionMtmStoreTheirRowsAndNameTheLinesRejected)
{
    test::HostileReader approved;
    approved.name = "approved securities";
    approved.file = {.fileName = "approved.csv",
                     .lines = {"CM,INE002A01018,100,200,CASH,Y,01-04-2024,30-04-2024",
                               "FO,INE009A01021,5,6,NON-CASH,N,01-05-2024,31-05-2024"},
                     .numberLine = "CM,INE003A01018,1,234.5,7,CASH,Y,01-04-2024,30-04-2024",
                     .probes = {{2, "ISIN", test::ProbeKind::KeyCode, 12},
                                {3, "OPM Qty", test::ProbeKind::Number},
                                {5, "Flag", test::ProbeKind::Text},
                                {7, "From Date", test::ProbeKind::Date}}};
    approved.rejectsLines = true;
    ensureTable(s(), daily::kStockApproved);
    ensureTable(s(), kEnOptMtm);
    approved.reset = [&] { db().exec("DELETE FROM SYSADM.STOCKAPPROVED"); };
    approved.rows = [&] { return table("SELECT * FROM SYSADM.STOCKAPPROVED ORDER BY FROM_DATE, ISIN"); };
    approved.run = [&](const QString& path) {
        ui().clearShown();
        return outcome(daily::importApprovedSecurities(s(), path));
    };
    test::checkHostileFiles(approved, dir_.path());

    // Its 14th field a number that fields the file may carry follow: "1" then "234.5" is a
    // value written "1,234.5", and the line is rejected.
    test::HostileReader mtm;
    mtm.name = "option MTM";
    mtm.file = {.fileName = "mtm.csv",
                .lines = {",C1,x,NIFTY,27-JUN-2024,22000,CE,8,9,10,11,12,13,100.5",
                          ",C2,x,BANKNIFTY,27-JUN-2024,48000,PE,8,9,10,11,12,13,-7"},
                .numberLine = ",C3,x,NIFTY,27-JUN-2024,22000,CE,8,9,10,11,12,13,1,234.5",
                .probes = {{2, "Client Code", test::ProbeKind::KeyCode, 25},
                           {4, "Symbol", test::ProbeKind::Text},
                           {14, "MTM Value", test::ProbeKind::Number}}};
    mtm.rejectsLines = true;
    mtm.reset = [&] { db().exec("DELETE FROM SYSADM.EN_OPTMTM"); };
    mtm.rows = [&] { return table("SELECT * FROM SYSADM.EN_OPTMTM ORDER BY CODE"); };
    mtm.run = [&](const QString& path) {
        ui().clearShown();
        return outcome(daily::importOptionMtm(s(), path, "03-06-2024"));
    };
    test::checkHostileFiles(mtm, dir_.path());
}

TEST_P(DailyHostileFiles, OwnMarginFileStoresItsRowsOrRefusesNamingTheField)
{
    ensureTable(s(), daily::kLatestMargin);
    ensureTable(s(), daily::kEnNmass);
    // A blank client code passes the line over on purpose: no key code probe.
    test::HostileReader own;
    own.name = "own margin file";
    own.file = {.fileName = "margin.csv",
                .lines = {"A1,100,,0,1,2,3,4,5,6", "B2,1.5,2,3,4,5,6,7,8,9.25"},
                .numberLine = "B3,1,2,3,4,5,6,7,8,1,234.5",
                .probes = {{2, "CM Margin", test::ProbeKind::Number}, {10, "SLB Margin", test::ProbeKind::Number}},
                .namesField = true};
    own.reset = [&] { db().exec("DELETE FROM SYSADM.LATEST_MARGIN"); };
    own.rows = [&] { return table("SELECT WDATE, CODE, MARGIN, SEGMENT FROM SYSADM.LATEST_MARGIN ORDER BY CODE, SEGMENT"); };
    own.run = [&](const QString& path) {
        ui().clearShown();
        test::ReaderRun out;
        try {
            out.stored = daily::importOwnMarginFile(s(), {"14-06-2024", path}) == kit::ImportStatus::Imported;
        } catch (const kit::ImportError& e) {
            out.said = e.text();
        }
        out.said += ui().messageTexts().join(QLatin1Char('\n'));
        return out;
    };
    test::checkHostileFiles(own, dir_.path());
}

// The faults these readers had: a value written "1,234.5" stored as 1, a number with a
// thousands comma that shifts the fields after it, a blank key code stored as a row without
// a code, and 20 digits stored as 1e20 (or refused by the database naming no line). Each
// line is rejected naming it, the others are stored and the count of rejected lines said.
TEST_P(DailyHostileFiles, BadLinesAreRejectedNamedAndCounted)
{
    ensureTable(s(), daily::kStockApproved);
    ensureTable(s(), kEnOptMtm);
    const QString good = "CM,INE002A01018,100,200,CASH,Y,01-04-2024,30-04-2024\n";
    const QString mtm = ",C1,x,NIFTY,27-JUN-2024,22000,CE,8,9,10,11,12,13,100.5\n";
    const struct {
        const char* what;
        bool approved;
        QString line;
        QString rejection;
    } cases[] = {
        {"1,234.50 as the last value", false, ",C2,x,NIFTY,27-JUN-2024,22000,CE,8,9,10,11,12,13,1,234.50",
         "line 2: MTM Value: \"1,234.50\" is a number written with a thousands comma"},
        {"a blank client code", false, ", ,x,NIFTY,27-JUN-2024,22000,CE,8,9,10,11,12,13,5", "line 2: Client Code: is blank"},
        {"20 digits of value", false, ",C2,x,NIFTY,27-JUN-2024,22000,CE,8,9,10,11,12,13,12345678901234567890",
         "line 2: MTM Value: \"12345678901234567890\" does not fit its column (at most 12 digits before the point)"},
        {"1,234.50 as a quantity", true, "CM,INE003A01018,1,234.50,7,CASH,Y,01-04-2024,30-04-2024",
         "line 2: OPM Qty: \"1,234.50\" is a number written with a thousands comma"},
        {"a blank ISIN", true, "CM,,1,2,CASH,Y,01-04-2024,30-04-2024", "line 2: ISIN: is blank"},
        {"20 digits of quantity", true, "CM,INE003A01018,12345678901234567890,2,CASH,Y,01-04-2024,30-04-2024",
         "line 2: OPM Qty: \"12345678901234567890\" does not fit its column (at most 12 digits before the point)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        db().exec("DELETE FROM SYSADM.STOCKAPPROVED");
        db().exec("DELETE FROM SYSADM.EN_OPTMTM");
        ui().clearShown();
        QFile f(dir_.filePath("bad.csv"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(((c.approved ? good : mtm) + c.line + "\n").toLatin1());
        f.close();
        const daily::ImportOutcome o = c.approved ? daily::importApprovedSecurities(s(), f.fileName())
                                                  : daily::importOptionMtm(s(), f.fileName(), "03-06-2024");
        EXPECT_TRUE(o.imported);
        EXPECT_EQ(o.stored, 1);
        EXPECT_EQ(o.rejected, 1);
        EXPECT_EQ(o.rejections, QStringList{c.rejection});
        EXPECT_EQ(ui().messageTexts(), QStringList{"File imported: 1 line(s) stored, 1 line(s) rejected and not imported:\n" + c.rejection});
        EXPECT_EQ(table(c.approved ? "SELECT COUNT(*) FROM SYSADM.STOCKAPPROVED" : "SELECT COUNT(*) FROM SYSADM.EN_OPTMTM"),
                  QStringList{"1"});
    }
}

// The file's "Total" line is no client: it is passed over and named, and a second import of
// the same file replaces the date's rows and leaves the client margin rows as many as before.
TEST_P(DailyHostileFiles, OwnMarginFileTotalLineIsNoClientAndAReimportReplaces)
{
    ensureTable(s(), daily::kLatestMargin);
    ensureTable(s(), daily::kEnNmass);
    db().exec("INSERT INTO SYSADM.EN_NMASS (WDATE, CODE, SEGMENT, TOTAL_MARGIN) VALUES (:D, 'A1', 'CM', 1), (:D, 'TOTAL', 'CM', 2)",
              {{"D", QDate(2024, 6, 14)}});
    QFile f(dir_.filePath("margin.csv"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("A1,100,1,2,3,4,5,6,7,8\nB2,50,1,2,3,4,5,6,7,8\nTotal,150,2,4,6,8,10,12,14,16\n");
    f.close();
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        ui().clearShown();
        EXPECT_EQ(daily::importOwnMarginFile(s(), {"14-06-2024", f.fileName()}), kit::ImportStatus::Imported);
        EXPECT_EQ(ui().messageTexts(), QStringList{"File imported Successfully\n3 lines read, 18 rows stored, 1 skipped (line 3)."});
        EXPECT_EQ(table("SELECT COUNT(*), COUNT(DISTINCT CODE) FROM SYSADM.LATEST_MARGIN"), QStringList{"18|2"});
        EXPECT_EQ(table("SELECT CODE, TOTAL_MARGIN FROM SYSADM.EN_NMASS ORDER BY CODE"), (QStringList{"A1|100", "TOTAL|2"}));
    }
}

}  // namespace

TAMVEX_ON_ENGINES(DailyHostileFiles);
