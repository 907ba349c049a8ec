#include "weekly/clearing_member/ClearingTables.h"

#include "core/schema/import_tables/CpMasterTable.h"
#include "core/schema/shared_tables/TmMastTable.h"

namespace tamvex::clearing {

namespace {

const char* const kValueLayout = "WDATE DATE, EXCH VARCHAR2(10), CODE VARCHAR2(20), VALUE NUMBER(14,2)";
const char* const kFilledBy = "Financial and Bank Book Export";

}  // namespace

const OwnTable kFinEnZrv{"FIN_EN_ZRV", kValueLayout, {{"FIN_EN_ZRV_IX1", "WDATE, CODE"}}, kFilledBy};
const OwnTable kTfinEnZrv{"TFIN_EN_ZRV", kValueLayout, {{"TFIN_EN_ZRV_IX1", "WDATE, CODE"}}, kFilledBy};
const OwnTable kFdrEnZrv{"FDR_EN_ZRV", kValueLayout, {{"FDR_EN_ZRV_IX1", "WDATE, CODE"}}, kFilledBy};
const OwnTable kBgEnZrv{"BG_EN_ZRV", kValueLayout, {{"BG_EN_ZRV_IX1", "WDATE, CODE"}}, kFilledBy};

const OwnTable kStockEnZrv{"STOCK_EN_ZRV",
                           "WDATE DATE, EXCH VARCHAR2(10), CODE VARCHAR2(20), VALUE NUMBER(14,2), ACTYPE VARCHAR2(10),"
                           " SH_TYPE VARCHAR2(20), FULL_VAL NUMBER",
                           {{"STOCK_EN_ZRV_IX1", "WDATE, CODE"}},
                           kFilledBy};

const OwnTable kStockEnZrvDetail{"STOCK_EN_ZRV_DETAIL",
                                 "WDATE DATE, EXCH VARCHAR2(10), CODE VARCHAR2(20), ACTYPE VARCHAR2(10), SH_TYPE VARCHAR2(20),"
                                 " VALUE NUMBER(14,2), FULL_VAL NUMBER, QTY NUMBER, RATE NUMBER, VAR NUMBER,"
                                 " SYMBOL VARCHAR2(30)",
                                 {{"STOCK_EN_ZRV_DETAIL_IX1", "WDATE, CODE"}},
                                 kFilledBy};

const OwnTable kVevevedWeekly{"VEVEVED_WEEKLY",
                              "UCC_CODE VARCHAR2(25), PAR_CODE VARCHAR2(25), PAR_NAME VARCHAR2(200), ITAXNO VARCHAR2(15),"
                              " WDATE DATE, ACTYPE VARCHAR2(10), EXCH VARCHAR2(10), BAL NUMBER(14,2), FDR NUMBER(14,2),"
                              " BG NUMBER(14,2), GSEC NUMBER(14,2), EQ NUMBER(14,2), MF NUMBER(14,2), CORP NUMBER(14,2),"
                              " SEC NUMBER(14,2), WH NUMBER(14,2), OTH NUMBER(14,2)",
                              {{"VEVEVED_WEEKLY_IX1", "WDATE, PAR_CODE"}},
                              kFilledBy};

namespace {

const char* const kHoldingColumns =
    "WDATE DATE, EXCH VARCHAR2(10), CODE VARCHAR2(20), VALUE NUMBER(14,2), ACTYPE VARCHAR2(10), SH_TYPE VARCHAR2(20),"
    " ISINCODE VARCHAR2(20), ACNO VARCHAR2(50), STOCK NUMBER(14,4)";

}  // namespace

const OwnTable kStkEnZrv{"STK_EN_ZRV", kHoldingColumns, {{"STK_EN_ZRV_IX1", "WDATE, CODE"}}, kFilledBy};
const OwnTable kStkValEnZrv{"STKVAL_EN_ZRV",
                            "WDATE DATE, EXCH VARCHAR2(10), CODE VARCHAR2(20), VALUE NUMBER(14,2), ACTYPE VARCHAR2(10),"
                            " SH_TYPE VARCHAR2(20), ISINCODE VARCHAR2(20), ACNO VARCHAR2(50), STOCK NUMBER(14,4),"
                            " RATE NUMBER(14,2), VAR NUMBER(14,2)",
                            {{"STKVAL_EN_ZRV_IX1", "WDATE, CODE"}},
                            kFilledBy};

void ensureCollateralTables(Session& session)
{
    for (const OwnTable* t : {&kFinEnZrv, &kTfinEnZrv, &kFdrEnZrv, &kBgEnZrv, &kStockEnZrv, &kStockEnZrvDetail,
                              &kVevevedWeekly, &kTmMast})
        ensureTable(session, *t);
    ensureCpMasterTables(session);
}

void ensureHoldingTable(Session& session, bool valued) { ensureTable(session, valued ? kStkValEnZrv : kStkEnZrv); }

}  // namespace tamvex::clearing
