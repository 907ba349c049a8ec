// A session over a back office with the two equity stations, for the STPI summary and
// return tests; small helpers that insert the rows each test is about.
#pragma once

#include <QDate>

#include "core/SessionFixture.h"
#include "support/InsertRow.h"
#include "turnover/stpi/StpiExclusions.h"
#include "turnover/stpi/StpiSummary.h"

namespace tamvex::test {

class StpiDbTest : public SessionDbTest {
protected:
    void SetUp() override
    {
        SessionDbTest::SetUp();
        db().exec("INSERT INTO SYSADM.STNMAST (STN_CODE, STN_NAME, ACCODE, MEMBERID) VALUES"
                  " ('N', 'NSE', 'NSECLG', '12345'), ('B', 'BSE', 'BSECLG', '6543')");
        s().gCompanyName = QStringLiteral("NAVKAR SHARES LTD");
        stpi::ensureStpiExclusions(s());
    }
    static QDate day() { return QDate(2024, 5, 10); }
    stpi::StpiOptions quarter(const QString& pro = {}) const { return {QDate(2024, 4, 1), QDate(2024, 6, 30), pro}; }

    void scripSum(const char* client, const char* exch, const char* settNo, double purBrok, double turnover,
                  const QDate& date = day())
    {
        insertRow(db(), "SYSADM.SCRIPSUM", {{"CLIENTCD", client}, {"EXCH", exch}, {"SETTNO", settNo}, {"TR_DATE", date},
                                            {"PURBROK", purBrok}, {"SALEBROK", 1.0}, {"TURNOVER", turnover},
                                            {"NSETAX", 0.5}, {"TAX1", 0.25}});
    }
    void currencyTrade(const char* client, const char* exch, const char* instrument, const char* status, double brok,
                       double qty, double price, double multiplier = 1000)
    {
        insertRow(db(), "CURR.CUTRNMAST", {{"CLIENTCODE", client}, {"TRADE_DATE", day()}, {"EXCH_NEW", exch},
                                           {"INSTRUMENT_TYPE", instrument}, {"TRADESTATUS", status}, {"TRN_BROK", brok},
                                           {"TRN_QTY", qty}, {"TRADEPRICE", price}, {"MULTIPLIER", multiplier}});
    }
    void currencyBill(const char* client, const char* exch, double nsetax, double tax1, double tax2, double tax3)
    {
        insertRow(db(), "CURR.CUBILL", {{"CLIENTID", client}, {"BDATE", day()}, {"EXCHANGE", exch}, {"NSETAX", nsetax},
                                        {"TAX1", tax1}, {"TAX2", tax2}, {"TAX3", tax3}});
    }
    void foTrade(const char* client, const QVariant& exchNew, const char* status, double brok, double qty, double price)
    {
        insertRow(db(), "SYSADM.FOTRNMAST", {{"CLIENTCODE", client}, {"TRADE_DATE", day()}, {"EXCH_NEW", exchNew},
                                             {"INSTRUMENT_TYPE", "FUTSTK"}, {"TRADESTATUS", status}, {"TRN_BROK", brok},
                                             {"TRN_QTY", qty}, {"TRADEPRICE", price}});
    }
    void foBill(const char* client, const QVariant& exchange, double nsetax, double tax1, double tax2, double tax3)
    {
        insertRow(db(), "SYSADM.FOBILL", {{"CLIENTID", client}, {"BDATE", day()}, {"EXCHANGE", exchange}, {"NSETAX", nsetax},
                                          {"TAX1", tax1}, {"TAX2", tax2}, {"TAX3", tax3}});
    }
    void exclude(const char* kind, const char* code)
    {
        insertRow(db(), "SYSADM.STPI_EXCLUSION", {{"KIND", kind}, {"CODE", code}});
    }

    // The row of a segment and client type; nullptr when the summary has none.
    static const stpi::StpiRow* find(const std::vector<stpi::StpiRow>& rows, const char* segment, const char* type)
    {
        const stpi::StpiRow* found = nullptr;
        for (const stpi::StpiRow& r : rows)
            if (r.segment == QLatin1String(segment) && r.clientType == QLatin1String(type)) {
                EXPECT_EQ(found, nullptr) << segment << " " << type << " twice";
                found = &r;
            }
        return found;
    }
};

}  // namespace tamvex::test
