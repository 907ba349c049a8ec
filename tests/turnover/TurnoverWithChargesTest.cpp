// The turnover report with statutory charges: trade classes and splits, cash bills against
// F&O and currency bills (a NULL GST part), custodial charges, STT postings, exchange labels,
// the settlement-type filter, excluded accounts with NULL codes, segments and groupings.
#include <gtest/gtest.h>

#include "ChargesFixture.h"
#include "core/screen/ScreenSupport.h"
#include "platform/db/Db.h"
#include "turnover/combined/TurnoverFrame.h"
#include "turnover/combined/TurnoverWithCharges.h"

using namespace tamvex;
using namespace tamvex::turnover;

class TurnoverWithCharges : public test::ChargesDbTest {
protected:
    void SetUp() override
    {
        ChargesDbTest::SetUp();
        in.reportType = "Client Wise";
        in.turnoverOn = "P";
    }
    TurnoverRowSet run() { return turnoverWithCharges(s(), in); }
    // "heading=value" of the amounts that are not 0 in row `r` (NULL as "~").
    static QStringList filled(const TurnoverRowSet& rows, size_t r)
    {
        QStringList out;
        for (int i = 0; i < rows.headings.size(); ++i) {
            if (rows.kinds[size_t(i)] != TurnoverColumn::Number) continue;
            const QString v = rows.cell(r, i);
            if (v.isEmpty()) out << rows.headings[i] + "=~";
            else if (v.toDouble() != 0) out << rows.headings[i] + "=" + QString::number(v.toDouble());
        }
        return out;
    }
    void bill(const char* table, const QString& code, const std::map<QString, QVariant>& more)
    {
        std::map<QString, QVariant> r = more;
        if (QString(table).endsWith("DELV100")) r["CLIENTCD"] = code, r["TDATE"] = kDay;
        else r["CLIENTID"] = code, r["BDATE"] = kDay;
        row(table, r);
    }
};

TEST_P(TurnoverWithCharges, CashTradesByClassAndSide)
{
    in.segment = "Cash";
    cash("SYSADM.TRNMAST", "C1", "NN24115", "NN", 10, 100, 5);
    cash("SYSADM.TRNMAST", "C1", "NN24115", "NN", -2, 100, 1);
    cash("SYSADM.TRNMAST", "C1", "NN24115", "NN", 3, 100, 2, "DL");  // delivery by the new brokerage type
    cash("SYSADM.TRNMAST", "C1", "NN24115", "DL", -1, 100, 4);
    cash("SYSADM.TRNMAST", "C1", "NN24115", "DL", 7, 100, 9, "NN");  // the new type says jobbing
    cash("SYSADM.TRNMAST", "C1", "NN24115", "NN", 5, 100, 9, {}, "Z");
    cash("SYSADM.TRNMAST_CUST", "C1", "NN24115", "NN", 1, 50, 1);
    const TurnoverRowSet rows = run();
    ASSERT_EQ(rows.lines.size(), 1u);
    EXPECT_EQ(rows.headings.mid(0, 3), QStringList({"Exchange", "Client Code", "Name"}));
    EXPECT_EQ(rows.cell(0, 0), "NSE");
    EXPECT_EQ(filled(rows, 0), QStringList({"Jobb Buy Turn=1750", "Jobb Sell Turn=200", "Jobb Turn=1950", "Delv Buy Turn=300",
                                            "Delv Sell  Turn=100", "Delv Turn=400", "Jobb_Brok=16", "Delv Brok=6",
                                            "Total Turnover=2350", "Total Brok=22"}));
}

TEST_P(TurnoverWithCharges, CashBillAgainstFoBillWithANullGstPart)
{
    in.segment = "Cash+FO";
    bill("SYSADM.DELV100", "C1", {{"SETTNO", "NN24115"}, {"STTAMT", 10}, {"STAMPDUTY", 2}, {"TAX1", 0.5}, {"TAX2", 1},
                                   {"TAX3", 2}, {"NSETAX", 3}, {"CGST", 1}, {"SGST", 1}, {"IGST", 0}, {"UTT", QVariant()}});
    bill("SYSADM.FOBILL", "C1", {{"BILLNO", "F001"}, {"STTAMT", 4}, {"STAMP", 1}, {"TAX1", 0.25}, {"NSETAX", 2}, {"TAX2", 1},
                                  {"TAX3", QVariant()}, {"CGST", 3}, {"SGST", QVariant()}, {"IGST", 0}, {"UTT", 0}});
    bill("SYSADM.FOBILL", "C1", {{"BILLNO", "O001"}, {"STTAMT", 6}, {"CGST", 1}});
    bill("SYSADM.FOBILL", "C1", {{"BILLNO", "X001"}, {"STTAMT", 99}, {"CGST", 99}});  // neither futures nor options
    const TurnoverRowSet rows = run();
    ASSERT_EQ(rows.lines.size(), 2u);  // NFO then NSE
    EXPECT_EQ(rows.cell(0, 0), "NFO");
    EXPECT_EQ(filled(rows, 0), QStringList({"STTAMT_FUT=4", "STTAMT_OPT=6", "TOTAL STT=10", "STAMP_FUT=1", "TOTAL STAMP=1",
                                            "SEBI_FUT=0.25", "TOTAL SEBI=0.25", "NSETAX_FUT=2", "TOTAL NSETAX=2",
                                            "OTH_FUT=1", "TOTAL OTHER=1", "GST_FUT=3", "GST_OPT=1", "TOTAL GST=4"}));
    EXPECT_EQ(rows.cell(1, 0), "NSE");
    EXPECT_EQ(filled(rows, 1), QStringList({"STTAMT_CM=10", "STAMPDUTY_CM=2", "SEBI_CM=0.5", "NSETAX_CM=3", "OTH_CM=3",
                                            "GST_CM=~"}));
}

TEST_P(TurnoverWithCharges, FoTradesCustodialChargesAndSttPostings)
{
    in.segment = "FO";
    in.turnoverOn = "S+P";
    deriv("SYSADM.FOTRNMAST", "C1", {}, "FUTIDX", 2, 100, 0, 3);
    deriv("SYSADM.FOTRNMAST", "C1", "NFO", "OPTSTK", -10, 5, 95, 0);
    deriv("SYSADM.FOTRNMAST", "C1", "NFO", "OPTSTK", 1, 5, 0, 1, "11", {{"STRIKEPRICE", QVariant()}});  // no price: 0 turnover
    deriv("SYSADM.FOTRNMAST", "C1", "NFO", "FUTIDX", 9, 100, 0, 9, "BF");
    deriv("SYSADM.FOCTRNMAST", "C1", "NFO", "FUTSTK", -1, 50, 0, 2);
    deriv("SYSADM.FOCTRNMAST", "C1", "NCOM", "FUTSTK", 1, 50, 0, 2);  // custodial trades of other exchanges left out
    row("SYSADM.CUST_FOCHARGES", {{"CLIENTCD", "C1"}, {"TRADE_DATE", kDay}, {"CONTNAME", "OPTIDX"}, {"BROK", 50},
                                  {"STAMP_DUTY", 1}, {"SEBI_CHRG", 0.5}, {"TRXN_CHRG", 2}, {"CGST", 1}, {"SGST", QVariant()}});
    row("SYSADM.PARTYTRN", {{"PARTY_CD", "C1"}, {"VALUE_DATE", kDay}, {"BILLNO", "FSTTZ"}, {"DEBIT", 7}});
    row("SYSADM.PARTYTRN", {{"PARTY_CD", "C1"}, {"VALUE_DATE", kDay}, {"BILLNO", "FSTTZ"}, {"DEBIT", 5}, {"CREDIT", 5}});
    const TurnoverRowSet rows = run();
    ASSERT_EQ(rows.lines.size(), 1u);
    EXPECT_EQ(rows.cell(0, 0), "NFO");
    EXPECT_EQ(filled(rows, 0), QStringList({"Fut Buy Turn=200", "Fut Sell Turn=50", "Fut Turn=250", "Opt Sell Turn=1000",
                                            "Opt Turn=1000", "Fut Brok=5", "Opt Brok=1", "Total Turnover=1250",
                                            "Total Brok=6", "STTAMT_FUT=7", "TOTAL STT=7", "STAMP_FUT=1", "TOTAL STAMP=1",
                                            "SEBI_FUT=0.5", "TOTAL SEBI=0.5", "NSETAX_FUT=2", "TOTAL NSETAX=2",
                                            "GST_OPT=1", "TOTAL GST=1"}));
}

TEST_P(TurnoverWithCharges, CurrencyTradesChargesAndBills)
{
    in.segment = "Currency";
    in.turnoverOn = "S+P";
    deriv("CURR.CUTRNMAST", "C1", "NSE", "FUTCUR", 2, 80, 5, 1, "11", {{"MULTIPLIER", 1000}});  // futures on the trade price
    deriv("CURR.CUTRNMAST", "C1", "NSE", "OPTCUR", -1, 1, 80, 2, "11", {{"MULTIPLIER", 1000}});
    deriv("CURR.CUTRNMAST", "C1", "NSE", "FUTCUR", 1, 0, 0, 5, "11", {{"MULTIPLIER", 1000}});  // price 0: left out
    deriv("CURR.CUTRNMAST", "CUCM", "NSE", "FUTCUR", 1, 80, 0, 5, "11", {{"MULTIPLIER", 1000}});
    deriv("CURR.CUCTRNMAST", "C1", "NSE", "FUTCUR", 1, 80, 0, 7, "11", {{"MULTIPLIER", 1}});
    row("CURR.CUST_CUCHARGES", {{"CLIENTCD", "C1"}, {"TRADE_DATE", kDay}, {"EXCHANGE", "NSE"}, {"CONTNAME", "FUTCUR"},
                                {"TOTAL_BROK", 4}, {"CUST_STAMP", 1}, {"CUST_SEBI", 2}, {"CUST_TRXN", 3}, {"CGST", 1}});
    bill("CURR.CUBILL", "C1", {{"EXCHANGE", "NSE"}, {"BILLNO", "O9"}, {"STAMP", 1}, {"TAX2", 1}, {"TAX4", 2}, {"UTT", 1}});
    const TurnoverRowSet rows = run();
    ASSERT_EQ(rows.lines.size(), 1u);
    EXPECT_EQ(rows.cell(0, 0), "NSE-SX");
    EXPECT_EQ(filled(rows, 0), QStringList({"Fut Buy Turn=160080", "Fut Turn=160080", "Opt Sell Turn=81000",
                                            "Opt Turn=81000", "Fut Brok=5", "Opt Brok=2", "Total Turnover=241080",
                                            "Total Brok=7", "STAMP_FUT=1", "STAMP_OPT=1", "TOTAL STAMP=2", "SEBI_FUT=2",
                                            "TOTAL SEBI=2", "NSETAX_FUT=3", "TOTAL NSETAX=3", "OTH_OPT=3",
                                            "TOTAL OTHER=3", "GST_FUT=1", "GST_OPT=1", "TOTAL GST=2"}));

    in.databases.clear();
    try {
        run();
        ADD_FAILURE() << "ran without the currency link";
    } catch (const kit::Refusal& r) {
        EXPECT_TRUE(r.text().contains("\"NCUR\"")) << r.text().toStdString();
    }
    in.segment = "Cash+FO";  // needs no currency database
    EXPECT_TRUE(run().empty());
}

TEST_P(TurnoverWithCharges, ExchangeLabelsAndSettlementTypesFilterCashBillsNotFoBills)
{
    in.segment = "All";
    cash("SYSADM.TRNMAST", "C1", "NN24115", "NN", 1, 10, 0);
    cash("SYSADM.TRNMAST", "C1", "MN24115", "NN", 1, 20, 0);
    cash("SYSADM.TRNMAST", "C1", "XX24115", "NN", 1, 40, 0);
    bill("SYSADM.DELV100", "C1", {{"SETTNO", "NN24115"}, {"STTAMT", 1}});
    bill("SYSADM.FOBILL", "C1", {{"BILLNO", "F1"}, {"STTAMT", 2}});
    deriv("CURR.CUTRNMAST", "C1", "BSE", "FUTCUR", 1, 80, 0, 0, "11", {{"MULTIPLIER", 1}});
    auto labels = [&] {
        QStringList out;
        const TurnoverRowSet rows = run();
        for (size_t r = 0; r < rows.lines.size(); ++r) out << (rows.cell(r, 0).isEmpty() ? "~" : rows.cell(r, 0));
        return out;
    };
    EXPECT_EQ(labels(), QStringList({"BSE-SX", "MCX-EQ", "NFO", "NSE", "~"}));
    in.allExchange = true;
    EXPECT_EQ(labels(), QStringList({"All"}));
    in.allExchange = false;
    in.ignoreSettTypes = "MN,NN";
    EXPECT_EQ(labels(), QStringList({"BSE-SX", "NFO", "~"}));  // the NSE trades and their bill go; the F&O bill stays
}

TEST_P(TurnoverWithCharges, ClientsMissingFromTheMasterAndNullExclusionCodes)
{
    in.segment = "Cash+FO";
    in.reportType = "Branch/RM/Client Wise";
    db().exec("INSERT INTO SYSADM.STNMAST (STN_CODE, STN_NAME, ACCODE) VALUES ('M', 'MCX', NULL)");
    cash("SYSADM.TRNMAST", "C1", "NN24115", "NN", 1, 10, 0);       // kept although one station code is NULL
    cash("SYSADM.TRNMAST", "NSEOWN", "NN24115", "NN", 1, 10, 0);   // the station's account
    deriv("SYSADM.FOTRNMAST", "ZZ9", "NFO", "FUTIDX", 1, 30, 0, 0);   // not in the client master
    deriv("SYSADM.FOTRNMAST", "FOCM", "NFO", "FUTIDX", 1, 30, 0, 0);  // the clearing member
    deriv("SYSADM.FOTRNMAST", "C2", "NFO", "FUTIDX", 1, 20, 0, 0);
    auto lines = [&] {
        QStringList out;
        const TurnoverRowSet rows = run();
        for (size_t r = 0; r < rows.lines.size(); ++r) out << rows.lines[r].section('\t', 0, 3).replace('\t', '|');
        return out;
    };
    EXPECT_EQ(lines(), QStringList({"BR1|R1|C1|Name C1", "HO|RM|ZZ9|", "TM1|RM|C2|Name C2"}));
    in.withoutTm = true;
    EXPECT_EQ(lines(), QStringList({"BR1|R1|C1|Name C1", "HO|RM|ZZ9|"}));
    in.rmCode = "RM";
    EXPECT_EQ(lines(), QStringList({"HO|RM|ZZ9|"}));
    in.branch = "BR1";
    EXPECT_TRUE(lines().isEmpty());
    in.reportType = "Region Wise";
    in.branch.clear();
    in.rmCode.clear();
    const TurnoverRowSet region = run();
    ASSERT_EQ(region.lines.size(), 2u);
    EXPECT_EQ(region.cell(0, 1), "RO");
    EXPECT_EQ(region.cell(1, 1), "WEST");
}

TAMVEX_ON_ENGINES(TurnoverWithCharges);
