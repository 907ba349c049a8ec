// A session over a small back office for the turnover reports: SYSADM with its parameters
// row, every right, the currency database linked as "NCUR", and helpers that add clients,
// branches and trades of each segment.
#pragma once

#include <gtest/gtest.h>

#include <map>

#include "core/SessionFixture.h"
#include "core/session/UserRights.h"
#include "support/InsertRow.h"

namespace tamvex::test::turnovertest {

using Values = std::map<QString, QVariant>;

class TurnoverTest : public SessionDbTest {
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
        x.gFinYearFromDate = QDate(2024, 4, 1);
        x.gFinYearToDate = QDate(2025, 3, 31);
        x.gUserRights = std::make_shared<UserRights>(UserRights::unrestricted());
    }

    void insert(const QString& table, const Values& values) { insertRow(db(), table, values); }
    static Values with(Values v, const Values& more)
    {
        for (const auto& [k, x] : more) v[k] = x;
        return v;
    }

    // The currency database linked as the separate database of "NCUR".
    void linkCurrency() { insert("SYSTEM.DBMAST", {{"EXCHANGE", "NCUR"}, {"SEP_DB", "Y"}, {"DBNAME", "CURR"}}); }

    // A client named "NAME OF <code>", in the owner's master or another one.
    void client(const QString& code, const Values& more = {}, const QString& table = "SYSADM.PARTYMST")
    {
        insert(table, with({{"PAR_CODE", code}, {"PAR_NAME", "NAME OF " + code}}, more));
    }

    // A cash trade: quantity (signed) at a rate.
    void cash(const QString& code, const QDate& day, double qty, double rate, const Values& more = {},
              const QString& table = "SYSADM.TRNMAST")
    {
        insert(table, with({{"TRN_CLIENTCD", code}, {"TRN_DATE", day}, {"TRN_QTY", qty}, {"TRN_MKTRATE", rate},
                            {"TRN_DELVSETTNO", "NN2024100"}, {"TRN_SETTNO", "NN2024100"}, {"TRN_TRNTYPE", "N"},
                            {"TRN_BROK", 1.0}},
                           more));
    }

    // A derivative trade (F&O, commodity or currency by table).
    void derivative(const QString& table, const QString& code, const QDate& day, const Values& more = {})
    {
        insert(table, with({{"CLIENTCODE", code}, {"TRADE_DATE", day}, {"TRN_QTY", 1.0}, {"TRADEPRICE", 100.0},
                            {"STRIKEPRICE", 0.0}, {"TRADESTATUS", "11"}, {"INSTRUMENT_TYPE", "FUTSTK"},
                            {"TRN_BROK", 1.0}},
                           more));
    }
};

}  // namespace tamvex::test::turnovertest
