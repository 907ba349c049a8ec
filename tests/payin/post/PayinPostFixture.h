// A settlement with two clients, two scrips, the NSE station and its unpaid-securities
// accounts, for the pay-in allocation, posting and deletion tests; helpers that write
// BENPAYIN rows and what clients owe, and read the pairs.
#pragma once

#include <QStringList>

#include "core/SessionFixture.h"
#include "support/InsertRow.h"
#include "support/TableRows.h"

namespace tamvex::test {

inline const QString kPaySett = QStringLiteral("NN2024001");
inline const QDate kExec(2024, 4, 1);

class PayinPostTest : public SessionDbTest {
protected:
    void SetUp() override
    {
        SessionDbTest::SetUp();
        s().gCompanyName = QStringLiteral("DEMO BROKING LTD");
        insertRow(db(), "SYSADM.SETTFILE",
                  {{"SETTNO", kPaySett}, {"PERIODFROM", QDate(2024, 3, 28)}, {"PAYINDATE", QDate(2024, 4, 2)},
                   {"NSESETTNO", "2024001"}});
        insertRow(db(), "SYSADM.STNMAST",
                  {{"STN_CODE", "N"}, {"DPID", "IN300100"}, {"CMBPID", "IN555555"}, {"CDSLPOOLID", "1203320000012345"},
                   {"CUSPA_CDSL", "12033200CDSLACCT"}, {"CUSPA_NSDL", "IN300100NSDLACCT"}});
        for (const auto& [code, dp, ac] : {std::tuple{"C1", "IN300200", "10000001"}, {"C2", "12034500", "20000002"},
                                          {"CUSPA", "IN300100", "90000009"}})
            insertRow(db(), "SYSADM.PARTYMST", {{"PAR_CODE", code}, {"PAR_NAME", QString(code) + " NAME"}, {"DPCODE", dp},
                                                {"DPACCOUNTNO", ac}, {"BRANCHIND", "B1"}});
        for (const auto& [code, isin, name] : {std::tuple{"X", "INX000000001", "XCO"}, {"Y", "INY000000001", "YCO"}})
            insertRow(db(), "SYSADM.SHAREMST", {{"SH_CODE", code}, {"ISINCODE", isin}, {"SH_NAME", name}});
    }

    // A BENPAYIN row of the settlement; more columns as given.
    void pay(const QString& client, const QString& scrip, const QVariant& trn, const QVariant& dem, const QVariant& ben,
             const std::map<QString, QVariant>& more = {})
    {
        std::map<QString, QVariant> v{{"SETTNO", kPaySett}, {"CLIENTCD", client}, {"SCRIPCD", scrip}, {"BENCODE", "CUSPA"},
                                      {"TRNBAL", trn},      {"DEMBAL", dem},      {"BENBAL", ben}};
        for (const auto& [k, x] : more) v[k] = x;
        insertRow(db(), "SYSADM.BENPAYIN", v);
    }
    // What a client owes of a scrip in a settlement: his own sale row in the ledger.
    void owes(const QString& client, const QString& scrip, double qty, const QString& settNo = kPaySett,
              const QString& table = "SYSADM.DEMATLGR")
    {
        insertRow(db(), table, {{"CLIENTCD", client}, {"SCRIPCD", scrip}, {"SETTNO", settNo}, {"TRXTYPE", "C"},
                                {"DEBIT", qty}, {"CREDIT", 0}, {"DDATE", QDate(2024, 3, 28)}});
    }
    QStringList payRows(const QString& columns = "CLIENTCD, SCRIPCD, SCROLLNO, TRFBAL")
    {
        return tableRows(db(), QStringLiteral("SELECT %1 FROM SYSADM.BENPAYIN ORDER BY CLIENTCD, SCRIPCD, SCROLLNO, DDATE")
                                   .arg(columns));
    }
    QStringList ledgerRows(const QString& table = "SYSADM.DEMATLGR",
                           const QString& columns = "CLIENTCD, CLIENTTO, SETTNO, SCRIPCD, DEBIT, CREDIT, DDATE, SCROLLDATE,"
                                                    " SCROLLNO, TRXTYPE, MKTTO, CLIENTDP, ACNO, DPCODE, ISINCODE, REMARK,"
                                                    " REF_SETTNO, EARLY_PAYIN")
    {
        // The pairs, not the obligations.
        return tableRows(db(),
                         QStringLiteral("SELECT %1 FROM %2 WHERE MKTTO = 'PP' ORDER BY CONTROLNO, CREDIT").arg(columns, table));
    }
};

}  // namespace tamvex::test
