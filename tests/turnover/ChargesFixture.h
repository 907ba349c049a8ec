// A logged-in session over a back office with two branches, a few clients, the station
// and clearing-member codes, and the currency database linked as "CURR", for the turnover
// report builders; rows are added per test in a few words each.
#pragma once

#include <QDate>

#include "core/SessionFixture.h"
#include "support/InsertRow.h"
#include "turnover/combined/TurnoverOptions.h"

namespace tamvex::test {

class ChargesDbTest : public SessionDbTest {
protected:
    const QDate kDay{2024, 6, 14};

    void SetUp() override
    {
        SessionDbTest::SetUp();
        s().gCompanyName = "DEMO BROKING";
        db().exec("INSERT INTO SYSADM.PARA (COMPANY, FOCMID) VALUES ('DEMO BROKING', 'FOCM')");
        db().exec("INSERT INTO CURR.CUPARA (EXCHANGE, COMCMID) VALUES ('NSE', 'CUCM'), ('BSE', NULL)");
        db().exec("INSERT INTO SYSADM.STNMAST (STN_CODE, STN_NAME, ACCODE) VALUES ('N', 'NSE', 'NSEOWN'), ('B', 'BSE', NULL)");
        db().exec("INSERT INTO SYSADM.BRANCHMST (CODE, NAME, REGIONCODE) VALUES ('BR1', 'Andheri', 'WEST'), ('TM1', 'Thane TM', NULL)");
        for (const auto& [code, branch, rm] : {std::tuple{"C1", "BR1", "R1"}, std::tuple{"C2", "TM1", ""},
                                               std::tuple{"C3", "", "R1"}, std::tuple{"NSEOWN", "BR1", ""},
                                               std::tuple{"FOCM", "BR1", ""}, std::tuple{"CUCM", "BR1", ""}}) {
            client("SYSADM.PARTYMST", code, branch, rm);
            client("CURR.CUPARTYMST", code, branch, rm);
        }
        in.from = in.to = kDay;
        in.companyName = "DEMO BROKING";
        in.databases["NCUR"] = {"CURR", "SYSADM"};
    }
    void client(const char* table, const QString& code, const QString& branch, const QString& rm)
    {
        insertRow(s().db(), table, {{"PAR_CODE", code}, {"PAR_NAME", "Name " + code}, {"BRANCHIND", branch}, {"RMCODE", rm}});
    }
    // A cash trade: settlement (delivery settlement the same), brokerage type, quantity, rate, brokerage.
    void cash(const char* table, const QString& code, const QString& sett, const QVariant& brokType, double qty, double rate,
              double brok, const QVariant& newBrokType = {}, const QVariant& trnType = {})
    {
        insertRow(s().db(), table,
                  {{"TRN_CLIENTCD", code}, {"TRN_DATE", kDay}, {"TRN_SETTNO", sett}, {"TRN_DELVSETTNO", sett},
                   {"TRN_BROKTYPE", brokType}, {"NEWBROKTYPE", newBrokType}, {"TRN_QTY", qty}, {"TRN_MKTRATE", rate},
                   {"TRN_BROK", brok}, {"TRN_TRNTYPE", trnType}});
    }
    // A derivative trade.
    void deriv(const char* table, const QString& code, const QVariant& exchange, const QString& instrument, double qty,
               double price, double strike, double brok, const QVariant& status = QStringLiteral("11"),
               const std::map<QString, QVariant>& more = {})
    {
        std::map<QString, QVariant> row{{"CLIENTCODE", code}, {"TRADE_DATE", kDay}, {"EXCHANGE", exchange},
                                        {"INSTRUMENT_TYPE", instrument}, {"TRN_QTY", qty}, {"TRADEPRICE", price},
                                        {"STRIKEPRICE", strike}, {"TRN_BROK", brok}, {"TRADESTATUS", status}};
        for (const auto& [k, v] : more) row[k] = v;
        insertRow(s().db(), table, row);
    }

    // Any row of a table, on the session's connection (inside a case's transaction).
    void row(const char* table, const std::map<QString, QVariant>& values) { insertRow(s().db(), table, values); }
    // The cell under a heading in row `r` (NULL as empty text).
    static QString cell(const turnover::TurnoverRowSet& rows, size_t r, const QString& heading)
    {
        const int i = int(rows.headings.indexOf(heading));
        EXPECT_GE(i, 0) << heading.toStdString();
        return rows.cell(r, i);
    }

    turnover::TurnoverOptions in;
};

}  // namespace tamvex::test
