// A back office with a firm beneficiary account (BEN01, holding three scrips), two pledge
// accounts and their participants, for the pledge entry and annexure tests; screens open
// from the main menu after an administrator's login.
#pragma once

#include <QApplication>

#include "core/LoginTestHelpers.h"
#include "pledge/PledgeScreens.h"
#include "pledge/entry/PledgePairs.h"
#include "support/InsertRow.h"
#include "support/MenuScreens.h"
#include "support/TableRows.h"

namespace tamvex::test::pledgetest {

inline QDate jun(int day) { return QDate(2024, 6, day); }

inline const QString kBene = QStringLiteral("10000001");    // BEN01's account
inline const QString kPledgee = QStringLiteral("20000001"); // the pledge account PLG01

class PledgeEntryDbTest : public MenuScreensTest<> {
protected:
    void registerScreens(MenuRegistry& registry) override { registerPledgeScreens(registry); }
    void SetUp() override
    {
        LoginDbTest::SetUp();
        pledge::ensurePledgeColumns(db(), "SYSADM");
        const auto share = [&](const char* code, const char* name, const char* isin) {
            insertRow(db(), "SYSADM.SHAREMST", {{"SH_CODE", code}, {"SH_NAME", name}, {"ISINCODE", isin}});
        };
        share("S1", "ALPHA LTD", "INE000A01011");
        share("S2", "BETA LTD", "INE000B01012");
        share("S3", "GAMMA LTD", "INE000C01013");
        const auto sub = [&](const char* code, const char* dp, const QString& acno, const char* type, const char* ben) {
            insertRow(db(), "SYSADM.SUBCLIENT",
                      {{"CLIENTCD", code}, {"DPCODE", dp}, {"DPACNO", acno}, {"ACCOUNT_TYPE", type}, {"BENTYPE", ben}});
        };
        sub("BEN01", "IN300999", kBene, "Benf A/c", "CLIENT");
        sub("PLG01", "IN301111", kPledgee, "Pledge A/c", "PLEDGE");
        sub("VEN01", "IN300999", "10000002", "Vendor A/c", "POOL");  // in both lists
        sub("C1", "IN302222", "30000001", "Client", "CLIENT");       // in neither
        insertRow(db(), "SYSADM.DPMASTER", {{"DPCODE", "IN300999"}, {"DPNAME", "FIRM DP"}});
        insertRow(db(), "SYSADM.DPMASTER", {{"DPCODE", "IN301111"}, {"DPNAME", "PLEDGEE BANK DP"}});
        // BEN01 holds 900 S1 and 50 S2; S3 is only pledged (40); S2 came in after the 10th too.
        bene("S1", jun(1), 1000);
        bene("S1", jun(3), -100);
        bene("S2", jun(3), 50);
        bene("S2", jun(12), 70);
        ledger("BEN01", "S3", jun(2), 40, "L");
        bene("S3", jun(2), -5);
        ledger("OTHER", "S1", jun(1), 999, "B");
    }
    void ledger(const char* code, const char* scrip, const QDate& day, double qty, const char* type)
    {
        insertRow(db(), "SYSADM.DEMATLGR", {{"CLIENTCD", code}, {"SCRIPCD", scrip}, {"DDATE", day}, {"TRXTYPE", type},
                                            {qty < 0 ? "CREDIT" : "DEBIT", std::abs(qty)}});
    }
    void bene(const char* scrip, const QDate& day, double qty) { ledger("BEN01", scrip, day, qty, "B"); }

    // The accounts of a posting from BEN01 to PLG01 for client C1 under agreement AG1.
    static pledge::PairAccounts accounts(const QDate& day = jun(10))
    {
        pledge::PairAccounts a;
        a.date = day;
        a.scrollDate = jun(15);
        a.clientCd = "BEN01";
        a.clientTo = "C1";
        a.fromBene = kBene;
        a.fromDp = "IN300999";
        a.toBene = kPledgee;
        a.toDp = "IN301111";
        a.agreementNo = "AG1";
        return a;
    }
};

}  // namespace tamvex::test::pledgetest
