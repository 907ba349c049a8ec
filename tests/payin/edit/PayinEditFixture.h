// A session over a back office with a few clients, their settlement obligations and the unpaid
// stock the account "CUSPA" keeps for them, built row by row in each test.
#pragma once

#include <QApplication>

#include "core/LoginTestHelpers.h"
#include "core/session/UserRights.h"
#include "payin/PayinScreens.h"
#include "support/InsertRow.h"
#include "support/MenuScreens.h"

namespace tamvex::test::payinedit {

inline const QDate kTrade(2024, 6, 12);
inline const QDate kPayout(2024, 6, 14);

class PayinEditTest : public MenuScreensTest<> {
protected:
    void registerScreens(MenuRegistry& registry) override { registerPayinScreens(registry); }
    void SetUp() override
    {
        LoginDbTest::SetUp();
        s().gCompanyName = "MERIDIAN STOCK BROKING";
        s().gDbMode = "CAP";
        s().gUserId = "ADMIN";
        s().gUserRights = std::make_shared<UserRights>(UserRights::unrestricted());
        insert("SYSADM.BRANCHMST", {{"CODE", "HO"}, {"BRCLIENTCODE", "POOLHO"}});
        insert("SYSADM.STNMAST", {{"STN_CODE", "N"}, {"ACCODE", "NSECLG"}});
        for (const char* sett : {"NN24100", "NW24100", "BR24100", "XX24100"})
            insert("SYSADM.SETTFILE", {{"SETTNO", sett}, {"PERIODFROM", kTrade}, {"PERIODTO", kTrade},
                                       {"PAYINDATE", kPayout.addDays(-1)}, {"PAYOUTDATE", kPayout}, {"NSESETTNO", "2024100"}});
    }
    void insert(const QString& table, const std::map<QString, QVariant>& values) { insertRow(db(), table, values); }

    void client(const QString& code, const std::map<QString, QVariant>& more = {})
    {
        std::map<QString, QVariant> p{{"PAR_CODE", code}, {"PAR_NAME", "NAME OF " + code}, {"BRANCHIND", "HO"}};
        for (const auto& [k, v] : more) p[k] = v;
        insert("SYSADM.PARTYMST", p);
    }
    void scrip(const QString& code, const QVariant& isin = QVariant())
    {
        insert("SYSADM.SHAREMST", {{"SH_CODE", code}, {"SH_NAME", "SCRIP " + code}, {"ISINCODE", isin.isNull() ? QVariant("INE" + code) : isin}});
    }
    // One securities-ledger row; `kind` is its TRXTYPE.
    void ledger(const QString& kind, const QString& account, const QString& clientTo, const QString& scripCode, double debit,
                double credit, const std::map<QString, QVariant>& more = {}, const QString& table = "SYSADM.DEMATLGR")
    {
        std::map<QString, QVariant> r{{"TRXTYPE", kind}, {"CLIENTCD", account}, {"SCRIPCD", scripCode}, {"DEBIT", debit}, {"CREDIT", credit}};
        if (!clientTo.isEmpty()) r["CLIENTTO"] = clientTo;
        for (const auto& [k, v] : more) r[k] = v;
        insert(table, r);
    }
    // A sale the client still owes in the settlement (his own row).
    void owes(const QString& clientCode, const QString& scripCode, double qty, const QString& sett = "NN24100")
    {
        ledger("C", clientCode, {}, scripCode, qty, 0, {{"SETTNO", sett}, {"DDATE", kTrade}});
    }
    // Unpaid stock received for the client into an account on a date, under a scroll.
    void unpaid(const QString& clientCode, const QString& scripCode, double qty, const QDate& day, const QString& scroll,
                const QString& dp = "IN300999", const QString& account = "CUSPA")
    {
        ledger("U", account, clientCode, scripCode, qty, 0, {{"DDATE", day}, {"SCROLLNO", scroll}, {"DPCODE", dp}});
    }

    // The settlement's work rows, ordered, NULL as empty text.
    std::vector<QStringList> payinRows(const QString& columns = "CLIENTCD, SCRIPCD, TRNBAL, DEMBAL, BENBAL, BENCODE, SCROLLNO, REF_SETTNO",
                                       const QString& sett = "NN24100")
    {
        std::vector<QStringList> out;
        for (const Row& r : db().rows("SELECT " + columns + " FROM SYSADM.BENPAYIN WHERE SETTNO = :S ORDER BY " + columns, {{"S", sett}})) {
            QStringList cells;
            for (int i = 0; i < r.size(); ++i) cells << r.text(i);
            out.push_back(cells);
        }
        return out;
    }
};

}  // namespace tamvex::test::payinedit
