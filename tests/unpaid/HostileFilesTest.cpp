// The "IMP" screen's readers against the hostile files: the net sell quantities and the
// client delivery file.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "core/SessionFixture.h"
#include "core/screen/Refusal.h"
#include "support/HostileFiles.h"
#include "support/TableRows.h"
#include "unpaid/imports/DeliveryImport.h"
#include "unpaid/imports/NetSellImport.h"

using namespace tamvex;

namespace {

using test::ProbeKind;

class UnpaidHostileFiles : public test::SessionDbTest {
protected:
    QTemporaryDir dir_;
};

// Runs the import; a refusal is what it said.
test::ReaderRun refusedOr(const std::function<qint64()>& import)
{
    test::ReaderRun out;
    try {
        out.stored = import() > 0;
    } catch (const kit::Refusal& e) {
        out.said = e.text();
    }
    return out;
}

TEST_P(UnpaidHostileFiles, NetSellAndDeliveryFilesStoreTheirRowsOrRefuseNamingTheField)
{
    test::HostileReader net;
    net.name = "net sell quantities";
    net.file = {.fileName = "netsell.csv",
                .lines = {"DATE,CLIENT,SYMBOL,SERIES,ISIN,QTY", "14-06-2024,A1,RELIANCE,EQ,INE002A01018,150",
                          "14-06-2024,B2,TCS,EQ,INE467B01029,-20"},
                .header = true,
                .numberLine = "14-06-2024,A1,RELIANCE,EQ,INE002A01018,1,234.5",
                .probes = {{1, "Date", ProbeKind::Date},
                           {2, "Client Code", ProbeKind::KeyCode, 20},
                           {3, "Symbol", ProbeKind::KeyCode, 20},
                           {5, "ISIN", ProbeKind::Text},
                           {6, "Quantity", ProbeKind::Integer}},
                .namesField = true};
    unpaid::ensureNetSellTable(s());
    net.reset = [&] { db().exec("DELETE FROM SYSADM.DEMAT_ALLO1"); };
    net.rows = [&] { return test::tableRows(db(), "SELECT * FROM SYSADM.DEMAT_ALLO1 ORDER BY CLIENTCD"); };
    net.run = [&](const QString& path) { return refusedOr([&] { return unpaid::importNetSell(s(), {path, "NN2412"}).rows; }); };
    test::checkHostileFiles(net, dir_.path());

    test::HostileReader delivery;
    delivery.name = "client deliveries";
    delivery.file = {.fileName = "dlv.csv",
                     .lines = {"A1,X,NN2412,INX,10", "B2,Y,NN2411,INY,3"},
                     .numberLine = "A1,X,NN2412,INX,1,234.5",
                     .probes = {{1, "Client Code", ProbeKind::KeyCode, 20},
                                {2, "Scrip Code", ProbeKind::KeyCode, 20},
                                {3, "Settno", ProbeKind::KeyCode, 15},
                                {4, "ISIN", ProbeKind::Text},
                                {5, "Quantity", ProbeKind::Integer}},
                     .namesField = true};
    unpaid::ensureDeliveryTable(s());
    delivery.reset = [&] { s().db().exec("DELETE FROM DEMAT_ALLO"); };
    delivery.rows = [&] { return test::tableRows(s().db(), "SELECT * FROM DEMAT_ALLO ORDER BY CLIENTCD"); };
    delivery.run = [&](const QString& path) { return refusedOr([&] { return unpaid::importDeliveryFile(s(), path).rows; }); };
    test::checkHostileFiles(delivery, dir_.path());
}

}  // namespace

TAMVEX_ON_ENGINES(UnpaidHostileFiles);
