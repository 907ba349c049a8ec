// The postings' file readers against the hostile files: line ends, byte-order marks, NUL and
// undecodable bytes, "1,234.5", extra fields, blank lines, a header alone, an empty file, and
// fields that their layout cannot take. Each stores exactly its good file's rows or refuses
// naming the file, the line and the field.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "core/SessionFixture.h"
#include "platform/db/Db.h"
#include "postings/margin_response/MarginResponse.h"
#include "postings/payout/Payout.h"
#include "support/HostileFiles.h"
#include "support/TableRows.h"

using namespace tamvex;
using test::FieldProbe;
using test::ProbeKind;

namespace {

class PostingsHostileFiles : public test::SessionDbTest {
protected:
    QTemporaryDir dir_;
};

TEST_P(PostingsHostileFiles, MarginResponsesOfBothLayouts)
{
    mresp::ensureMarginTables(s());
    const auto reader = [&](const char* name, const char* fileName, mresp::Side side, test::ReaderFile file) {
        test::HostileReader r;
        r.name = name;
        file.fileName = fileName;
        file.namesField = true;
        r.file = file;
        r.reset = [&] { db().exec("DELETE FROM SYSADM.MARGIN_RESP"); };
        // FILENAME left out: a file name is imported once, so the rows kept from an earlier run
        // are put under another name before each run.
        r.rows = [&] {
            return test::tableRows(db(), "SELECT ACNO, RESP_TYPE, AMOUNT, NARR, COL1, COL2, COL3, COL4, COL5, FILETYPE, POST, EXCH"
                                         " FROM SYSADM.MARGIN_RESP ORDER BY NARR");
        };
        r.run = [&, side](const QString& path) {
            db().exec("UPDATE SYSADM.MARGIN_RESP SET FILENAME = 'EARLIER.001'");
            test::ReaderRun out;
            try {
                const mresp::ImportOutcome o = mresp::importResponses(s(), {path, side, false});
                out.stored = o.imported;
                out.said = o.message;
            } catch (const mresp::ResponseError& e) {
                out.said = e.text();
            }
            return out;
        };
        return r;
    };
    test::checkHostileFiles(
        reader("Debit responses", "QZE70614.001", mresp::Side::Deposit,
               {.lines = {"ACNO,TYPE,AMOUNT,C1,NARR,C2,DATE,STATUS,C5", "00000012345678,DR,1000.00,X,N1,MARGIN DEP,14-06-2024,ACCEPTED,Z",
                          "98765432101234,DR,750.25,X,N2,MARGIN DEP,14-6-2024,E,Z"},
                .header = true,
                .numberLine = "00000012345678,DR,1,234.5,X,N1,MARGIN DEP,14-06-2024,ACCEPTED,Z",
                .probes = {FieldProbe{1, "Account No", ProbeKind::KeyCode, 100}, FieldProbe{3, "Amount"}, FieldProbe{7, "Date", ProbeKind::Date},
                           FieldProbe{5, "NARR", ProbeKind::Text}}}),
        dir_.path());
    test::checkHostileFiles(
        reader("Credit responses", "QZE30613.001", mresp::Side::Release,
               {.lines = {"00000012345678,300,CR,MARGIN REL,NR1,13-06-2024,ACCEPTED", "98765432101234,120.5,CR,MARGIN REL,NR2,13-06-2024,E"},
                .numberLine = "00000012345678,1,234.5,CR,MARGIN REL,NR1,13-06-2024,ACCEPTED",
                .probes = {FieldProbe{1, "Account No", ProbeKind::KeyCode, 100}, FieldProbe{2, "Amount"}, FieldProbe{6, "Date", ProbeKind::Date},
                           FieldProbe{5, "NARR", ProbeKind::Text}}}),
        dir_.path());
}

TEST_P(PostingsHostileFiles, PayoutRequests)
{
    db().exec("INSERT INTO SYSADM.BANKDETAILS (CLIENTCODE, BANKACNO, BANKNAME) VALUES ('C1', '1001', 'HDFC BANK'),"
              " ('C3', '3001', 'ICICI')");
    payout::ensurePayoutColumns(s());
    test::HostileReader r;
    r.name = "payout requests";
    r.file = {.fileName = "REQ.csv",
              .lines = {"CLCODE,CLNAME,CLBANK,CLBANKACNO,CLAMTREQ,CLRMK,SNO", "C1,ASHA,HDFC BANK,1001,800,URGENT,1",
                        "C3,CHITRA,ICICI,3001,200.5,,3"},
              .header = true,
              .numberLine = "C1,ASHA,HDFC BANK,1001,1,234.5,URGENT,1",
              .probes = {FieldProbe{1, "Client Code", ProbeKind::KeyCode, 20}, FieldProbe{5, "Amount Requested"},
                         FieldProbe{7, "S.NO", ProbeKind::Integer}, FieldProbe{2, "Client Name", ProbeKind::Text}},
              .namesField = true};
    r.reset = [&] { db().exec("DELETE FROM SYSADM.PAYOUT_REPORT"); };
    r.rows = [&] { return test::tableRows(db(), "SELECT CLCODE, CLNAME, CLBANK, CLBANKACNO, CLAMTREQ, CLRMK, SNO FROM SYSADM.PAYOUT_REPORT ORDER BY SNO"); };
    r.run = [&](const QString& path) {
        ui().clearShown();
        test::ReaderRun out;
        out.stored = payout::importPayoutRequests(s(), path) == payout::ImportResult::Imported;
        out.said = ui().messageTexts().join(QLatin1Char('\n'));
        return out;
    };
    test::checkHostileFiles(r, dir_.path());
}

}  // namespace

TAMVEX_ON_ENGINES(PostingsHostileFiles);
