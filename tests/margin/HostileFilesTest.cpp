// The margin readers against the hostile files: the NSE and BSE margin files of the margin
// file import and the ASM margin file of the ASM posting. Each stores its good file's rows or
// refuses naming the file, the line and the field, and changes nothing.
#include <gtest/gtest.h>

#include "core/SessionFixture.h"
#include "margin/import/MarginFileImport.h"
#include "margin/posting/AsmPosting.h"
#include "support/HostileFiles.h"
#include "support/TableRows.h"

using namespace tamvex;
using namespace tamvex::margin;

namespace {

class MarginHostileFiles : public test::SessionDbTest {
protected:
    // What a run said: its messages, or the error that stopped it.
    template <class F>
    test::ReaderRun outcome(F&& run)
    {
        ui().clearShown();
        test::ReaderRun out;
        try {
            out.stored = run();
        } catch (const kit::ImportError& e) {
            out.said = e.text();
        }
        out.said += ui().messageTexts().join(QLatin1Char('\n'));
        return out;
    }
    QTemporaryDir dir_;
};

TEST_P(MarginHostileFiles, MarginFileAndAsmFileStoreTheirRowsOrRefuseNamingTheField)
{
    ensureMarginFileTables(s());
    test::HostileReader mg02;
    mg02.name = "NSE margin file";
    mg02.file = {.fileName = "C_MG02_12345_15062024.csv",
                 .lines = {"30,C1,10,0,10", "10,C2,INFY,EQ,N,2024115,10,1000,0,0,10,1000,5,-2,10", "20,C2,N,2024115,-2"},
                 .numberLine = "10,C2,INFY,EQ,N,2024115,10,1,234.50,0,0,10,1000,5,-2,10",
                 .probes = {{2, "Client Code", test::ProbeKind::KeyCode, 25},
                            {3, "Symbol", test::ProbeKind::Text},
                            {8, "Buy Value", test::ProbeKind::Number},
                            {15, "Margin", test::ProbeKind::Number}},
                 .namesField = true};
    mg02.reset = [&] { db().exec("DELETE FROM SYSADM.MARGIN_MG02"); };
    mg02.rows = [&] { return test::tableRows(db(), "SELECT * FROM SYSADM.MARGIN_MG02 ORDER BY RECORD_TYPE, ORGCLIENTCODE"); };
    mg02.run = [&](const QString& path) {
        return outcome([&] {
            return importMarginFile(s(), {MarginExchange::Nse, "15-06-2024", "Actual", path}) == MarginImportOutcome::Imported;
        });
    };
    test::checkHostileFiles(mg02, dir_.path());

    // The BSE file: fields split at "|", the two amounts in paise.
    test::HostileReader bse;
    bse.name = "BSE margin file";
    bse.file = {.fileName = "MARG_150624.txt",
                .lines = {"6543|B24115|B24116|500325|C1|10|12345|-250", "6543|B24115|B24116|999999|C2|-5|250|0"},
                .separator = "|",
                .numberLine = "6543|B24115|B24116|999999|C3|-5|1,234.5|0",
                .probes = {{1, "Member Id", test::ProbeKind::Text},
                           {5, "Client Code", test::ProbeKind::KeyCode, 25},
                           {6, "Net Qty", test::ProbeKind::Number},
                           {7, "Margin", test::ProbeKind::Number}},
                .namesField = true};
    bse.reset = [&] { db().exec("DELETE FROM SYSADM.MARGIN_BSE"); };
    bse.rows = [&] { return test::tableRows(db(), "SELECT * FROM SYSADM.MARGIN_BSE ORDER BY ORGCLIENTCODE"); };
    bse.run = [&](const QString& path) {
        return outcome([&] {
            return importMarginFile(s(), {MarginExchange::Bse, "15-06-2024", "Actual", path}) == MarginImportOutcome::Imported;
        });
    };
    test::checkHostileFiles(bse, dir_.path());

    db().exec("INSERT INTO SYSADM.PARTYMST (PAR_CODE, PAR_NAME) VALUES ('C1', 'ONE'), ('C2', 'TWO'), ('ASMM01', 'ASM CONTROL')");
    test::HostileReader asmFile;
    asmFile.name = "ASM margin file";
    asmFile.file = {.fileName = "NSE_ASM_M_14062024.csv",
                    .lines = {"1,2,3,4,5,C1,7,SCRIP ONE,9,10,11,12,13,1500.50", "1,2,3,4,5,C2,7,,9,10,11,12,13,200"},
                    .numberLine = "1,2,3,4,5,C2,7,X,9,10,11,12,13,1,234.5",
                    .probes = {{6, "Client Code", test::ProbeKind::KeyCode, 20},
                               {8, "Scrip", test::ProbeKind::Text},
                               {14, "Amount", test::ProbeKind::Number}},
                    .namesField = true};
    asmFile.reset = [&] { db().exec("DELETE FROM SYSADM.PARTYTRN"); };
    asmFile.rows = [&] {
        return test::tableRows(db(), "SELECT PARTY_CD, DEBIT, CREDIT, NARR, WDATE FROM SYSADM.PARTYTRN"
                                     " ORDER BY PARTY_CD, WDATE, DEBIT, CREDIT");
    };
    asmFile.run = [&](const QString& path) {
        return outcome([&] {
            return postAsmMargins(s(), {path, "14-06-2024", "17-06-2024", "NSE", "ASMM01", false}) == PostingOutcome::Posted;
        });
    };
    test::checkHostileFiles(asmFile, dir_.path());
}

}  // namespace

TAMVEX_ON_ENGINES(MarginHostileFiles);
