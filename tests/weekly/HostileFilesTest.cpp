// The weekly screens' readers against the hostile files: the shortage list of the Export
// Reports screen and the CP master of the Financial and Bank Book Export screen, each field
// tried with values its column cannot take.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "core/SessionFixture.h"
#include "core/schema/import_tables/CpMasterTable.h"
#include "support/HostileFiles.h"
#include "support/RefuseInserts.h"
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
                     .probes = {{2, "CLIENTCD", test::ProbeKind::KeyCode, 20},
                                {4, "SHORTQTY", test::ProbeKind::Number},
                                {6, "CCCLOSEOUT", test::ProbeKind::Number},
                                {8, "RECOTYPE", test::ProbeKind::Integer},
                                {3, "SCRIPCD", test::ProbeKind::Text}},
                     .namesField = true};
    ensureTable(s(), exports::kPayinPayoutImp);
    shortage.reset = [&] { db().exec("DELETE FROM SYSADM.PAYIN_PAYOUT_IMP"); };
    shortage.rows = [&] { return test::tableRows(db(), "SELECT * FROM SYSADM.PAYIN_PAYOUT_IMP ORDER BY SETTNO"); };
    shortage.run = [&](const QString& path) {
        test::ReaderRun out;
        try {
            out.stored = exports::importShortageFile(s(), path) > 0;
            if (!out.stored) out.said = exports::shortageNothingImportedText(path);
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
               .header = true,
               .probes = {{2, "CP Code", test::ProbeKind::KeyCode, 25}, {3, "Name", test::ProbeKind::Text},
                          {8, "Main CP Code", test::ProbeKind::Text}},
               .namesField = true};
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

// A row the database refuses: nothing of the file stays, and the database's own text is not
// shown.
TEST_P(WeeklyHostileFiles, ARowTheDatabaseRefusesChangesNothingAndShowsNoRawText)
{
    const auto write = [&](const QString& name, const QByteArray& text) {
        const QString path = QDir(dir_.path()).filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        return path;
    };
    ensureTable(s(), exports::kPayinPayoutImp);
    const QByteArray head = "SETTNO,CLIENTCD,SCRIPCD,SHORTQTY,CCAUCTION,CCCLOSEOUT,INTERALSHORTAGE,RECOTYPE\r\n";
    ASSERT_EQ(exports::importShortageFile(s(), write("old.csv", head + "NN1,C001,S1,1,0,0,0,1\r\n")), 1);
    ensureCpMasterTables(s());
    ASSERT_EQ(finbank::importCpMaster(s(), {"12-08-2024", "BSE", write("cpold.csv", "H\r\nFPI,CP1,N,R,P,C,M,M\r\n"), false}).outcome,
              finbank::CpImportOutcome::Imported);
    test::refuseInserts(db(), "SYSADM", "PAYIN_PAYOUT_IMP", "NEW.SETTNO = 'BAD'");
    test::refuseInserts(db(), "SYSADM", "EN_CPMASTER", "NEW.CPCODE = 'BAD'");

    try {
        exports::importShortageFile(s(), write("shortage.csv", head + "NN2,C001,S1,1,0,0,0,1\r\nBAD,C001,S1,1,0,0,0,1\r\n"));
        ADD_FAILURE() << "imported";
    } catch (const kit::Refusal& e) {
        EXPECT_EQ(e.text(), "shortage.csv: the database could not store this line; nothing of this file was stored");
    }
    EXPECT_EQ(test::tableRows(db(), "SELECT SETTNO FROM SYSADM.PAYIN_PAYOUT_IMP"), QStringList{"NN1"});

    ui().clearShown();
    const QString cp = write("cp.csv", "H\r\nFPI,CP2,N,R,P,C,M,M\r\nFPI,BAD,N,R,P,C,M,M\r\n");
    EXPECT_EQ(finbank::importCpMaster(s(), {"12-08-2024", "BSE", cp, false}).outcome, finbank::CpImportOutcome::Refused);
    EXPECT_EQ(said(), "cp.csv: the database could not store this line; nothing of this file was stored");
    EXPECT_EQ(test::tableRows(db(), "SELECT CPCODE FROM SYSADM.EN_CPMASTER"), QStringList{"CP1"});
}

}  // namespace

TAMVEX_ON_ENGINES(WeeklyHostileFiles);
