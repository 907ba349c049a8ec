// A session over a small back office for the client lists and trade registers: SYSADM with
// its parameters row, every right, and helpers that add clients and trades.
#pragma once

#include <gtest/gtest.h>

#include <QFile>
#include <map>

#include "core/SessionFixture.h"
#include "core/session/UserRights.h"
#include "support/InsertRow.h"

namespace tamvex::test::regtest {

class RegistersTest : public SessionDbTest {
protected:
    void SetUp() override
    {
        SessionDbTest::SetUp();
        db().exec("INSERT INTO SYSADM.PARA (COMPANY, FINYRFROM, FINYRTO) VALUES ('MERIDIAN STOCK BROKING', :F, :T)",
                  {{"F", QDate(2024, 4, 1)}, {"T", QDate(2025, 3, 31)}});
        Session& x = s();
        x.gCompanyName = "MERIDIAN STOCK BROKING";
        x.gDbMode = "CAP";
        x.gUserId = "ADMIN";
        x.gCurrDbUser = x.gComDbUser = "SYSADM";
        x.gUserRights = std::make_shared<UserRights>(UserRights::unrestricted());
    }

    void insert(const QString& table, const std::map<QString, QVariant>& values) { insertRow(db(), table, values); }

    // A client of the sundry group, enabled, named "NAME OF <code>".
    void client(const QString& code, const std::map<QString, QVariant>& more = {},
                const QString& table = "SYSADM.PARTYMST")
    {
        std::map<QString, QVariant> v = {{"PAR_CODE", code},
                                         {"PAR_NAME", "NAME OF " + code},
                                         {"GROUPCODE", "Sundry Debtors/Creditors"},
                                         {"ACSTATUS", "Enabled"}};
        for (const auto& [k, x] : more) v[k] = x;
        insert(table, v);
    }

    // A cash trade.
    void cashTrade(const QString& code, const QDate& day, double qty, double rate, const QString& settNo = "N2024100",
                   const QString& table = "SYSADM.TRNMAST")
    {
        insert(table, {{"TRN_CLIENTCD", code}, {"TRN_DATE", day}, {"TRN_QTY", qty}, {"TRN_MKTRATE", rate},
                       {"TRN_DELVSETTNO", settNo}, {"TRN_SETTNO", settNo}});
    }

    // A derivative (currency, commodity) trade.
    void foTrade(const QString& table, const QString& code, const QDate& day, const std::map<QString, QVariant>& more = {})
    {
        std::map<QString, QVariant> v = {{"CLIENTCODE", code}, {"TRADE_DATE", day}, {"TRN_QTY", 1.0},
                                         {"TRADEPRICE", 100.0}, {"TRADESTATUS", "11"}};
        for (const auto& [k, x] : more) v[k] = x;
        insert(table, v);
    }

    static QByteArray readBytes(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

}  // namespace tamvex::test::regtest
