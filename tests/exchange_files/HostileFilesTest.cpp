// The exchange, clearing and bank file readers against the hostile files: line ends,
// byte-order marks, NUL and undecodable bytes, "1,234.5", a field more, blank lines, a
// header alone, an empty file, and fields their columns cannot take (NaN, inf, hex, 20
// digits, blank or over-wide codes, impossible dates, 10 MB of text). Each stores its good
// file's rows or refuses naming the file, the line and the field.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "core/SessionFixture.h"
#include "core/session/Settings.h"
#include "exchange_files/bank/BankTransferImport.h"
#include "exchange_files/clearing/ClearingReport.h"
#include "exchange_files/dc/DcFiles.h"
#include "exchange_files/ncdex/NcdexTradeImport.h"
#include "support/HostileFiles.h"
#include "support/TableRows.h"

using namespace tamvex;
using test::ProbeKind;

namespace {

// An NCDEX trade line of 45 fields: trade number, dates, prices, quantity, both sides.
QString ncdexTrade(const QString& tradeNo, const QString& price = "5400.5")
{
    QStringList f(45);
    f[0] = "NCDEX001" + tradeNo;
    f[1] = "15 Jan 2025 10:15:22";
    f[4] = "FUTCOM";
    f[5] = "GUARSEED";
    f[6] = "20-Feb-2025";
    f[7] = "0";
    f[10] = "TM01";
    f[11] = "TM02";
    f[12] = price;
    f[13] = "15 Jan 2025 10:15:22";
    f[14] = "10";
    f[34] = "C1";
    f[35] = "C2";
    return f.join(',');
}

}  // namespace

class ExchangeHostileFiles : public test::SessionDbTest {
protected:
    QString said() { return ui().messageTexts().join(QLatin1Char('\n')); }
    QTemporaryDir dir_;
};

TEST_P(ExchangeHostileFiles, BankTransfersAreBookedOrRefusedNamingTheField)
{
    bank::ensureBrokerColumns(s());
    s().settings().setValue(bank::kDefaultBrokerIdKey, "VANDU");
    s().settings().setValue(bank::kSuspenseEquityKey, "SUSPEQ");
    db().exec("INSERT INTO SYSADM.PARTYMST (PAR_CODE, PAR_NAME, BROKERID, SEG) VALUES ('C1', 'ONE', NULL, NULL),"
              " ('HDFCEQ', 'HDFC', 'VANDU01', 'EQUITY')");
    db().exec("INSERT INTO SYSADM.BANKDETAILS (CLIENTCODE, BANKACNO) VALUES ('C1', '111')");
    test::HostileReader r;
    r.name = "bank transfers";
    r.file = {.fileName = "ibt.csv",
              .lines = {"CLIENT|BRANCH|SEGMENT|AMOUNT|BROKER|CHQ|REF|ACNO|DATE", "C1|B1|EQUITY|100||Q1|R1|111|01-06-2024",
                        "C2|B1|EQUITY|70.25||Q2|R2|555|01-06-2024"},
              .header = true,
              .separator = "|",
              .numberLine = "C1|B1|EQUITY|1,234.5||Q1|R1|111|01-06-2024",
              .probes = {{4, "Amount"}, {1, "Client Code", ProbeKind::KeyCode, 20}, {9, "Date", ProbeKind::Date},
                         {7, "Reference", ProbeKind::Text}},
              .namesField = true};
    r.reset = [&] {
        db().exec("DELETE FROM SYSADM.VOUFILE");
        db().exec("DELETE FROM SYSADM.PARTYTRN");
    };
    r.rows = [&] {
        return test::tableRows(db(), "SELECT VOUTYPE, VOUDATE, CLIENTCODE, NARR, CREDIT, BANKCASHCD, FLAG, CHQNO, BRANCHCODE, ACNO"
                                     " FROM SYSADM.VOUFILE ORDER BY NARR");
    };
    r.run = [&](const QString& path) {
        test::ReaderRun out;
        try {
            const bank::BankImportResult result = bank::importBankTransfers(s(), {path});
            out.stored = result.booked > 0;
            out.said = bank::importSummary(result);
        } catch (const bank::ImportRefused& e) {
            out.said = e.message;
        }
        return out;
    };
    test::checkHostileFiles(r, dir_.path());
}

TEST_P(ExchangeHostileFiles, NcdexTradesAreStoredOrRefusedNamingTheField)
{
    test::HostileReader r;
    r.name = "NCDEX trades";
    r.file = {.fileName = "trades.txt",
              .lines = {ncdexTrade("11111"), ncdexTrade("22222")},
              .numberLine = ncdexTrade("33333", "1,234.5"),
              .probes = {{13, "Trade Price"}, {15, "Quantity"}, {8, "Strike Price"}, {1, "Trade No", ProbeKind::KeyCode, 58},
                         {2, "Trade Date", ProbeKind::Date}, {7, "Expiry Date", ProbeKind::Date}, {14, "Trade Time", ProbeKind::Date},
                         {6, "Symbol", ProbeKind::Text}},
              .namesField = true};
    ensureTable(s(), ncdex::kNcdexTr02Temp);
    r.reset = [&] { db().exec("DELETE FROM SYSADM.NCDEX_TR02_TEMP WHERE 1 = 1"); };
    r.rows = [&] {
        return test::tableRows(db(), "SELECT TRADENO, TRADE_DATE, SECURITYNAME, EXPIRYDATE, STRIKEPRICE, TRADEPRICE, TRN_QTY,"
                                     " BUYSELLIND, TMID, ORGCLIENTID FROM SYSADM.NCDEX_TR02_TEMP ORDER BY TRADENO, BUYSELLIND");
    };
    r.run = [&](const QString& path) {
        const ncdex::NcdexFileResult result = ncdex::importNcdexFile(s(), path);
        return test::ReaderRun{result.imported, ncdex::folderSummary({result})};
    };
    test::checkHostileFiles(r, dir_.path());
}

TEST_P(ExchangeHostileFiles, DcFilesAndOptionValuesAreStoredOrRefusedNamingTheField)
{
    test::HostileReader dc;
    dc.name = "DCFUNDSOBG";
    dc.file = {.fileName = "funds.csv",
               .lines = {"TM1,C1,1,2,3,4,5,6,7,8", "TM1,C2,10.5,0,0,0,0,0,0,-1"},
               .numberLine = "TM1,C3,1,234.5,2,3,4,5,6,7,8",
               .probes = {{3, "PAYIN"}, {10, "FINAL_PAYOUT"}, {2, "CODE", ProbeKind::KeyCode, 20}, {1, "TM", ProbeKind::Text}},
               .namesField = true};
    dc::ensureDcTables(s());
    dc.reset = [&] { db().exec("DELETE FROM SYSADM.DCFUNDSOBG WHERE 1 = 1"); };
    dc.rows = [&] { return test::tableRows(db(), "SELECT * FROM SYSADM.DCFUNDSOBG ORDER BY CODE"); };
    dc.run = [&](const QString& path) {
        ui().clearShown();
        test::ReaderRun out;
        try {
            out.stored = dc::importDcFile(s(), {dc::DcFile::Dcfundsobg, "2024001", path}) == kit::ImportStatus::Imported;
        } catch (const kit::ImportError& e) {
            out.said = e.text();
        }
        out.said += said();
        return out;
    };
    test::checkHostileFiles(dc, dir_.path());

    db().exec("INSERT INTO SYSADM.PARTYMST (PAR_CODE, PAR_NAME) VALUES ('A', 'ALPHA'), ('B', 'BETA')");
    test::HostileReader opval;
    opval.name = "option value summary";
    opval.file = {.fileName = "OPVAL_14062024.csv",
                  .lines = {"CM1,TM1,A,12.5", "CM1,TM1,B,-3"},
                  .numberLine = "CM1,TM1,B,1,234.5",
                  .probes = {{4, "CASH"}, {3, "CODE", ProbeKind::KeyCode, 20}, {2, "TM", ProbeKind::Text}},
                  .namesField = true};
    clearing::ensureScreenTables(s(), clearing::Segment::FO);
    opval.reset = [&] { db().exec("DELETE FROM SYSADM.EN_OPVAL WHERE 1 = 1"); };
    opval.rows = [&] { return test::tableRows(db(), "SELECT * FROM SYSADM.EN_OPVAL ORDER BY CODE"); };
    opval.run = [&](const QString& path) {
        ui().clearShown();
        const clearing::Outcome o =
            clearing::importClearingFile(s(), {clearing::Segment::FO, clearing::FileType::OptvalSumm, path, "14-06-2024"});
        return test::ReaderRun{o == clearing::Outcome::Done, said()};
    };
    test::checkHostileFiles(opval, dir_.path());
}

TAMVEX_ON_ENGINES(ExchangeHostileFiles);
