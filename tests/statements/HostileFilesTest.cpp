// The statements' readers against the hostile files: the client mail screen's balance file
// and the PMLA screen's contract file.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "core/SessionFixture.h"
#include "statements/clientmail/ClientMail.h"
#include "statements/pmla/Pmla.h"
#include "support/HostileFiles.h"
#include "support/TableRows.h"

using namespace tamvex;

namespace {

using test::ProbeKind;

class StatementsHostileFiles : public test::SessionDbTest {
protected:
    QString said() { return ui().messageTexts().join(QLatin1Char('\n')); }
    QTemporaryDir dir_;
};

TEST_P(StatementsHostileFiles, BalanceAndContractFilesStoreTheirRowsOrRefuseNamingTheField)
{
    test::HostileReader balance;
    balance.name = "balance file";
    balance.file = {.fileName = "bal.csv",
                    .lines = {"DATE,CODE,NAME,AMT,AMT,BANK/REFNO", "01-04-2024,C1,Asha Rao,10,1500.5,HDFC", "02-04-2024,C3,Ravi,6,7,ICICI"},
                    .header = true,
                    .numberLine = "01-04-2024,C1,Asha Rao,10,1,500.5,HDFC",
                    // A blank code passes the line over: the code is tried for its width alone.
                    .probes = {{2, "Client Code", ProbeKind::Text},
                               {3, "Name", ProbeKind::Text},
                               {4, "Amount", ProbeKind::Number},
                               {5, "Balance", ProbeKind::Number},
                               {6, "Bank/Ref No", ProbeKind::Text}},
                    .namesField = true};
    statements::clientmail::ensureMailTables(s());
    balance.reset = [&] { db().exec("DELETE FROM SYSADM.SETTOF_FILE"); };
    balance.rows = [&] { return test::tableRows(db(), "SELECT WDATE, CODE, NAME, AMT, BAL, BANK FROM SYSADM.SETTOF_FILE ORDER BY CODE"); };
    balance.run = [&](const QString& path) {
        ui().clearShown();
        test::ReaderRun out;
        out.stored = statements::clientmail::importSettofFile(s(), path, QDate(2024, 6, 15), {}).done;
        out.said = said();
        return out;
    };
    test::checkHostileFiles(balance, dir_.path());

    test::HostileReader contracts;
    contracts.name = "PMLA contract file";
    contracts.file = {.fileName = "fo.csv",
                      .lines = {"CONTRACT_D,PREVIOUS_S,OPEN_PRICE,HIGH_PRICE,LOW_PRICE,CLOSE_PRIC,SETTLEMENT,NET_CHANGE,OI_NO_CON,"
                                "TRADED_QUA,TRD_NO_CON,TRADED_VAL",
                                "FUTIDXNIFTY28-MAR-2024,1,2,3,4,5,6,7,8,1000,11,12", "FUTSTKABC28-MAR-2024,1.5,2,3,4,5,6,7,8,50,11,12"},
                      .header = true,
                      .numberLine = "FUTIDXNIFTY28-MAR-2024,1,2,3,4,5,6,7,8,1,000.5,11,12",
                        .probes = {{1, "Contract", ProbeKind::KeyCode, 50},
                                 {2, "Previous Settlement", ProbeKind::Number},
                                 {10, "Traded Quantity", ProbeKind::Number},
                                 {12, "Traded Value", ProbeKind::Number}},
                      .namesField = true};
    ensureTable(s(), statements::pmla::kPmlaImp);
    contracts.reset = [&] { db().exec("DELETE FROM SYSADM.PMLA_IMP"); };
    contracts.rows = [&] { return test::tableRows(db(), "SELECT * FROM SYSADM.PMLA_IMP ORDER BY CONTRACT_D"); };
    contracts.run = [&](const QString& path) {
        ui().clearShown();
        test::ReaderRun out;
        const statements::pmla::ImportResult r = statements::pmla::importContracts(s(), {"FO", path, "01-03-2024", {}});
        out.stored = r.imported && r.rows > 0;
        out.said = said();
        return out;
    };
    test::checkHostileFiles(contracts, dir_.path());
}

}  // namespace

TAMVEX_ON_ENGINES(StatementsHostileFiles);
