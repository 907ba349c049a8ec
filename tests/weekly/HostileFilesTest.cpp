// The weekly screens' readers against the hostile files: the shortage list of the Export
// Reports screen and the CP master of the Financial and Bank Book Export screen.
#include <gtest/gtest.h>

#include "core/SessionFixture.h"
#include "core/schema/CpMasterTable.h"
#include "support/HostileFiles.h"
#include "support/TableRows.h"
#include "weekly/exports/ExportReportsTables.h"
#include "weekly/exports/Shortage.h"
#include "weekly/fin_bank/CpMasterImport.h"

using namespace tamvex;

namespace {

class WeeklyHostileFiles : public test::SessionDbTest {
protected:
    QString said() { return ui().messageTexts().join(QLatin1Char('\n')); }
    QTemporaryDir dir_;
};

TEST_P(WeeklyHostileFiles, ShortageListAndCpMasterStoreTheirRowsOrRefuseNamingTheLine)
{
    test::HostileReader shortage;
    shortage.name = "shortage list";
    shortage.file = {.fileName = "shortage.csv",
                     .lines = {"SETTNO,CLIENTCD,SCRIPCD,SHORTQTY,CCAUCTION,CCCLOSEOUT,INTERALSHORTAGE,RECOTYPE",
                               "NN2024001,C001,S1,-25,-5,0,20,1", "NG2024002,C002,S2,40,0,,40,2"},
                     .header = true,
                     .numberLine = "NN2024001,C001,S1,-1,234.5,0,0,0,1",
                     .moreFieldsRefused = true,
                     .blankRefused = true,
                     .emptyRefused = true};
    ensureTable(s(), exports::kPayinPayoutImp);
    shortage.reset = [&] { db().exec("DELETE FROM SYSADM.PAYIN_PAYOUT_IMP"); };
    shortage.rows = [&] { return test::tableRows(db(), "SELECT * FROM SYSADM.PAYIN_PAYOUT_IMP ORDER BY SETTNO"); };
    shortage.run = [&](const QString& path) {
        test::ReaderRun out;
        try {
            out.stored = exports::importShortageFile(s(), path) > 0;
            if (!out.stored) out.said = exports::shortageNothingImportedText();
        } catch (const exports::ShortageLineError& e) {
            out.said = e.text();
        }
        return out;
    };
    test::checkHostileFiles(shortage, dir_.path());

    test::HostileReader cp;
    cp.name = "CP master";
    cp.file = {.fileName = "cp.csv",
               .lines = {"Category,Code,Name,RegNo,PAN,Catg,Margin,Main", "FPI,CP1,Fund One,R1,AAAAA1111A,I,Y,CP1",
                         "FPI,CP2,Fund Two,R2,AAAAA2222A,II,N,CP1"},
               .header = true};
    ensureCpMasterTables(s());
    cp.reset = [&] { db().exec("DELETE FROM SYSADM.EN_CPMASTER"); };
    cp.rows = [&] { return test::tableRows(db(), "SELECT * FROM SYSADM.EN_CPMASTER ORDER BY CPCODE"); };
    cp.run = [&](const QString& path) {
        ui().clearShown();
        test::ReaderRun out;
        out.stored = finbank::importCpMaster(s(), {"12-08-2024", "BSE", path, false}).outcome == finbank::CpImportOutcome::Imported;
        out.said = said();
        return out;
    };
    test::checkHostileFiles(cp, dir_.path());
}

}  // namespace

TAMVEX_ON_ENGINES(WeeklyHostileFiles);
