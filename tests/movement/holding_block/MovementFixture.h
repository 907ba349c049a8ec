// A session over a back office with the stock movement's inputs: a shortfall report, the
// rate settlements of a close-rate date, scrips and the depositories' holdings of a day.
#pragma once

#include <QApplication>

#include "core/LoginTestHelpers.h"
#include "core/session/UserRights.h"
#include "movement/MovementScreens.h"
#include "support/InsertRow.h"
#include "support/MenuScreens.h"

namespace tamvex::test::movementtest {

inline const QDate kHolding(2024, 6, 14);
inline const QDate kReport(2024, 6, 13);
inline const QDate kClose(2024, 6, 12);

class MovementTest : public MenuScreensTest<> {
protected:
    void registerScreens(MenuRegistry& registry) override { registerMovementScreens(registry); }
    void SetUp() override
    {
        LoginDbTest::SetUp();
        s().gCompanyName = "MERIDIAN STOCK BROKING";
        s().gDbMode = "CAP";
        s().gUserId = "ADMIN";
        s().gUserRights = std::make_shared<UserRights>(UserRights::unrestricted());
        insert("SYSADM.SETTFILE", {{"SETTNO", "NN24100"}, {"PERIODFROM", kClose}, {"PERIODTO", kClose}});
        insert("SYSADM.SETTFILE", {{"SETTNO", "BR24100"}, {"PERIODFROM", kClose}, {"PERIODTO", kClose}});
        insert("SYSADM.BRANCHMST", {{"CODE", "HO"}});
    }
    // The rows of a query, NULL as empty text.
    std::vector<QStringList> rowsOf(const QString& sql)
    {
        std::vector<QStringList> out;
        for (const Row& r : db().rows(sql)) {
            QStringList cells;
            for (int i = 0; i < r.size(); ++i) cells << r.text(i);
            out.push_back(cells);
        }
        return out;
    }
    void insert(const QString& table, const std::map<QString, QVariant>& values) { insertRow(db(), table, values); }

    // A client short by `surplus` (below 0) whose cash-market parts are 0 unless given.
    void shortClient(const QString& code, double surplus, const std::map<QString, QVariant>& report = {},
                     const std::map<QString, QVariant>& master = {})
    {
        std::map<QString, QVariant> p{{"PAR_CODE", code}, {"PAR_NAME", "NAME OF " + code}};
        for (const auto& [k, v] : master) p[k] = v;
        insert("SYSADM.PARTYMST", p);
        std::map<QString, QVariant> r{{"PARTY_CD", code}, {"WDATE", kReport}, {"SURPLUS_RMS", surplus}, {"REQ", 10000000.0},
                                      {"CM_VAR", 0.0},    {"CM_ELM", 0.0},    {"CM_ADLM", 0.0},        {"CM_MTMLOSS", 0.0}};
        for (const auto& [k, v] : report) r[k] = v;
        insert("SYSADM.SHORT_RPT_CLIENT", r);
    }
    // A pledgeable scrip with an NSE closing rate and haircut of the close-rate date.
    void scrip(const QString& code, double rate, double haircut, const std::map<QString, QVariant>& more = {})
    {
        std::map<QString, QVariant> s{{"SH_CODE", code}, {"SH_NAME", "SCRIP " + code}, {"ISINCODE", "INE" + code}, {"PLEDGEABLE", "Y"}};
        for (const auto& [k, v] : more) s[k] = v;
        insert("SYSADM.SHAREMST", s);
        if (rate > 0)
            insert("SYSADM.RATEFILE",
                   {{"RATE_CODE", code}, {"RATE_SETTNO", "NN24100"}, {"RDATE", kClose}, {"CLOS", rate}, {"RATE_VAR_NEW", haircut}, {"RATE_VAR", 1.0}});
    }
    // An MTF scrip: RATE_VAR is the haircut the MTF runs read.
    void mtfScrip(const QString& code, double rate, double haircut, const std::map<QString, QVariant>& more = {})
    {
        scrip(code, 0, 0, more);
        insert("SYSADM.RATEFILE", {{"RATE_CODE", code}, {"RATE_SETTNO", "NN24100"}, {"RDATE", kClose}, {"CLOS", rate},
                                   {"RATE_VAR", haircut}, {"RATE_VAR_NEW", 1.0}});
    }
    void cdsl(const QString& client, const QString& scrip, double qty, const QString& dp = "12081600",
              const QString& id = "00000001")
    {
        insert("SYSADM.CDSL_HOLDINGMST", {{"PARTY_CODE", client}, {"SCRIPCD", scrip}, {"HOLDING", qty}, {"HOLDINGDATE", kHolding},
                                          {"DPID", dp}, {"CLIENTID", id}});
    }
    void nsdl(const QString& client, const QString& scrip, double qty, const QString& type = "21",
              const QString& id = "10000001")
    {
        insert("SYSADM.DPHOLDINGMST", {{"PARTY_CODE", client}, {"SCRIP_CODE", scrip}, {"HOLDING", qty}, {"WDATE", kHolding},
                                       {"BFACTYPE_NEW", type}, {"BLOCKLOCKFLAG", "F"}, {"DPID", "IN300123"}, {"CLIENTID", id}});
    }
};

}  // namespace tamvex::test::movementtest
