// A small firm for the trading-member stock valuation, as on 15-06-2024: TM clients T1 and T2
// holding S1 as F&O collateral over the NSEFO member cap (400 held, 200 allowed), a TMB
// client on a scrip its list does not approve, a currency client of TMN under a cap of 0, a
// client without branch holding capital-market stock (part of it in a settlement paid out
// after 7 March 2018, part in an MTF account) and own-account holdings with the holding
// table's ISIN. Rates of the NG1 / BG1 settlements; S3 has none and is illiquid.
#pragma once

#include <QDate>

#include "core/SessionFixture.h"
#include "stock/tm_stock/TmStockValuation.h"
#include "support/InsertRow.h"

namespace tamvex::test {

inline QDate tmDay(int m, int day) { return QDate(2024, m, day); }

inline void fillTmStockFirm(Db& db)
{
    const auto add = [&db](const char* table, const std::map<QString, QVariant>& v) {
        insertRow(db, (QLatin1String(table).startsWith(QLatin1String("CURR.")) ? QString() : QStringLiteral("SYSADM.")) +
                          QLatin1String(table),
                  v);
    };
    const auto d = tmDay;
    for (const auto& [code, name, branch] : {std::tuple{"T1", "TEE ONE", "TM"}, {"T2", "TEE TWO", "TM"},
                                             {"B1", "BEE ONE", "TMB"}, {"N0", "NO BRANCH", ""}, {"M1", "EM ONE", "HO"}})
        add("PARTYMST", {{"PAR_CODE", code}, {"PAR_NAME", name}, {"BRANCHIND", branch}});
    add("CURR.CUPARTYMST", {{"PAR_CODE", "K1"}, {"PAR_NAME", "KAY ONE"}, {"BRANCHIND", "TMN"}});
    add("CURR.CUPARTYMST", {{"PAR_CODE", "K2"}, {"PAR_NAME", "KAY TWO"}, {"BRANCHIND", "TM"}});
    for (const auto& [code, name, isin] : {std::tuple{"S1", "ESS ONE", "INE1"}, {"S2", "ESS TWO", "INE2"}, {"S3", "ESS THREE", "INE3"}})
        add("SHAREMST", {{"SH_CODE", code}, {"SH_NAME", name}, {"ISINCODE", isin}});
    add("SETTFILE", {{"SETTNO", "NG0"}, {"PERIODFROM", d(6, 7)}});
    add("SETTFILE", {{"SETTNO", "NG1"}, {"PERIODFROM", d(6, 14)}});
    add("SETTFILE", {{"SETTNO", "BG1"}, {"PERIODFROM", d(6, 14)}});
    add("SETTFILE", {{"SETTNO", "NG2"}, {"PERIODFROM", d(6, 15)}});
    add("SETTFILE", {{"SETTNO", "P0"}, {"PAYOUTDATE", QDate(2018, 3, 7)}});
    add("SETTFILE", {{"SETTNO", "P1"}, {"PAYOUTDATE", d(6, 10)}});
    add("RATEFILE", {{"RATE_SETTNO", "NG1"}, {"RATE_CODE", "S1"}, {"CLOS", 100}, {"RATE_VAR", 20}, {"RATE_VAR_NOELM", 15},
                     {"RATE_VAR_NEW", 10}});
    add("RATEFILE", {{"RATE_SETTNO", "NG0"}, {"RATE_CODE", "S2"}, {"CLOS", 999}});  // another settlement
    add("CLGRATE", {{"CLG_SETTNO", "BG1"}, {"CLG_SCRIPCD", "S2"}, {"CLG_RATE", 50.5}, {"RATE_VAR", 30}});

    struct Lgr {
        const char* table;
        const char* to;
        const char* scrip;
        const char* exch;
        int debit, credit;
        QDate day;
        const char* type;
        const char* account;
        const char* sett;
    } lgr[] = {
        {"DEMATLGR_FO", "T1", "S1", "", 300, 0, d(6, 1), "B", "BEN", ""},
        {"DEMATLGR_FO", "T1", "S1", "", 50, 0, d(6, 20), "B", "BEN", ""},    // after the As On date
        {"DEMATLGR_FO", "T1", "S1", "", 999, 0, d(6, 1), "C", "BEN", ""},    // a client-ledger row
        {"DEMATLGR_FO", "T2", "S1", "NFO", 120, 20, d(6, 2), "B", "BEN", ""},
        {"DEMATLGR_FO", "B1", "S2", "BFO", 40, 0, d(6, 3), "B", "BEN", ""},
        {"DEMATLGR_FO", "K1", "S1", "NSE", 20, 0, d(6, 3), "B", "BEN", ""},
        {"DEMATLGR_FO", "K2", "S1", "NSE", 10, 0, d(6, 3), "B", "BEN", ""},  // currency client of branch TM
        {"DEMATLGR_FO", "N0", "S3", "", 5, 0, d(6, 3), "B", "BEN", ""},
        {"DEMATLGR", "N0", "S1", "", 70, 0, d(5, 1), "B", "BEN", "P0"},
        {"DEMATLGR", "N0", "S1", "", 30, 0, d(5, 2), "B", "BEN", "P1"},      // netted out
        {"DEMATLGR", "N0", "S2", "", 10, 10, d(5, 2), "B", "BEN", "P0"},     // nets to 0
        {"DEMATLGR", "M1", "S1", "", 25, 0, d(5, 2), "B", "MTFBEN", "P0"},   // an MTF account
    };
    for (const Lgr& l : lgr)
        add(l.table, {{"CLIENTTO", l.to},
                      {"SCRIPCD", l.scrip},
                      {"EXCHANGE", QString::fromLatin1(l.exch)},
                      {"DEBIT", l.debit},
                      {"CREDIT", l.credit ? QVariant(l.credit) : QVariant()},
                      {"DDATE", l.day},
                      {"TRXTYPE", l.type},
                      {"CLIENTCD", l.account},
                      {"SETTNO", QString::fromLatin1(l.sett)}});
    add("SUBCLIENT", {{"CLIENTCD", "MTFBEN"}, {"BENTYPE", "MTF POOL"}});
    add("DPHOLDINGMST", {{"PARTY_CODE", "N0"}, {"SCRIP_CODE", "S1"}, {"ISINCODE", "INE1"}, {"HOLDING", 12}, {"WDATE", d(6, 15)},
                         {"BLOCKLOCKFLAG", "F"}});
    add("DPHOLDINGMST", {{"PARTY_CODE", "N0"}, {"SCRIP_CODE", "S1"}, {"ISINCODE", "INE1"}, {"HOLDING", 500}, {"WDATE", d(6, 15)},
                         {"BLOCKLOCKFLAG", "L"}});  // locked
    add("CDSL_HOLDINGMST", {{"PARTY_CODE", "N0"}, {"SCRIPCD", "S1"}, {"ISINCODE", "INE1X"}, {"HOLDING", 8},
                            {"HOLDINGDATE", d(6, 15)}, {"BLOCKLOCKFLAG", "F"}});
    add("CDSL_HOLDINGMST", {{"PARTY_CODE", "N0"}, {"SCRIPCD", "S1"}, {"ISINCODE", "INE1"}, {"HOLDING", 7},
                            {"HOLDINGDATE", d(6, 14)}, {"BLOCKLOCKFLAG", "F"}});  // another day
    struct List {
        const char* exch;
        const char* scrip;
        const char* isin;
        QVariant oq, mq;
    } lists[] = {{"NSEFO", "S1", "INE1", 1000, 200}, {"BSEFO", "S2", "", 50, 10}, {"NSECDS", "S1", "INE1", 90, 0}};
    for (const List& l : lists)
        add("ANNEXURE_ALL", {{"WDATE", d(6, 14)}, {"EXCH", l.exch}, {"SH_CODE", l.scrip}, {"ISIN", QString::fromLatin1(l.isin)},
                             {"OVERALL_QTY", l.oq}, {"MEMBER_QTY", l.mq}});
    add("ANNEXURE_ALL", {{"WDATE", d(6, 1)}, {"EXCH", "BSEFO"}, {"SH_CODE", "S2"}, {"ISIN", "INE2"}, {"MEMBER_QTY", 1}});
    add("BSE_ILLIQUID", {{"WDATE", d(6, 14)}, {"EXCH", "BSE"}, {"SHCODE", "S3"}, {"ISIN", "INE3"}});
    add("CLEARING_MARGIN", {{"WDATE", d(6, 12)}});
}

// The screen's boxes for the fixture's day.
inline stock::TmStockInputs tmStockInputs(const QString& client = {})
{
    return {"15-06-2024", "NG1", "BG1", "14-06-2024", "14-06-2024", "14-06-2024", "12-06-2024", client};
}

class TmStockDbTest : public SessionDbTest {
protected:
    static QDate d(int m, int day) { return tmDay(m, day); }
    static stock::TmStockInputs inputs(const QString& client = {}) { return tmStockInputs(client); }

    void SetUp() override
    {
        SessionDbTest::SetUp();
        fillTmStockFirm(db());
    }
};

}  // namespace tamvex::test
