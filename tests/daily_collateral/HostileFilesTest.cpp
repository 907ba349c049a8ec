// The daily report screens' imports against the hostile files: the approved securities
// list and the option mark-to-market file. A bad line is rejected and named, the others
// are stored.
#include <gtest/gtest.h>

#include "DailyFixture.h"
#include "core/schema/DailyCollateralTables.h"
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
                     .numberLine = "CM,INE003A01018,1,234.5,7,CASH,Y,01-04-2024,30-04-2024"};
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

    // Its 14th field a number followed by fields the file may carry: "1,234.5" there cannot
    // be told from a value and a further field, so that case is left out.
    test::HostileReader mtm;
    mtm.name = "option MTM";
    mtm.file = {.fileName = "mtm.csv",
                .lines = {",C1,x,NIFTY,27-JUN-2024,22000,CE,8,9,10,11,12,13,100.5",
                          ",C2,x,BANKNIFTY,27-JUN-2024,48000,PE,8,9,10,11,12,13,-7"}};
    mtm.rejectsLines = true;
    mtm.reset = [&] { db().exec("DELETE FROM SYSADM.EN_OPTMTM"); };
    mtm.rows = [&] { return table("SELECT * FROM SYSADM.EN_OPTMTM ORDER BY CODE"); };
    mtm.run = [&](const QString& path) {
        ui().clearShown();
        return outcome(daily::importOptionMtm(s(), path, "03-06-2024"));
    };
    test::checkHostileFiles(mtm, dir_.path());
}

}  // namespace

TAMVEX_ON_ENGINES(DailyHostileFiles);
