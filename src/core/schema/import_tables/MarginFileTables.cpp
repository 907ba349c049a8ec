#include "core/schema/import_tables/MarginFileTables.h"

#include "core/schema/BackOfficeSchema.h"

namespace tamvex {

namespace {

const char* const kMg02Layout =
    "MARGIN_DATE DATE NOT NULL, RECORD_TYPE VARCHAR2(2) NOT NULL, ORGCLIENTCODE VARCHAR2(25), CLIENTCD VARCHAR2(25),"
    " SYMBOL VARCHAR2(10), SERIES VARCHAR2(2), SETT_TYPE VARCHAR2(1), SETTNO VARCHAR2(7), BUY_QTY NUMBER(10,2),"
    " BUY_VALUE NUMBER(14,2), SELL_QTY NUMBER(10,2), SELL_VALUE NUMBER(14,2), NET_QTY NUMBER(10,2),"
    " NET_VALUE NUMBER(15,2), MTM_PRICE NUMBER(8,2), MTM_PL NUMBER(14,2), MARGIN_AMT NUMBER(14,2),"
    " MARGIN_TOTAL NUMBER(14,2), MARGIN_PER NUMBER(6,2)";

const char* const kMarginFileImport = "Margin File Import";

}  // namespace

const OwnTable kMarginMg02{"MARGIN_MG02", kMg02Layout,
                           {{"MARGIN_MG02_IX1", "MARGIN_DATE, CLIENTCD"}, {"MARGIN_MG02_IX2", "MARGIN_DATE, RECORD_TYPE, CLIENTCD"}},
                           kMarginFileImport};

const OwnTable kMarginMg02Mcx{"MARGIN_MG02_MCX", kMg02Layout, {{"MARGIN_MG02_MCX_IX1", "MARGIN_DATE, CLIENTCD"}},
                              kMarginFileImport};

// SCRIPCD and ORGCLIENTCODE as the exchange gives them; SCRIPCODE and CLIENTCD the
// back office's codes, set after the load. Amounts in rupees.
const OwnTable kMarginBse{"MARGIN_BSE",
                          "MARGIN_DATE DATE NOT NULL, MEM_ID VARCHAR2(20), SETTNO VARCHAR2(20), CFSETTNO VARCHAR2(20),"
                          " SCRIPCD VARCHAR2(20), ORGCLIENTCODE VARCHAR2(25), NET_QTY NUMBER(15,3),"
                          " MARGIN_AMT NUMBER(14,2), MTM_PL NUMBER(14,2), CLIENTCD VARCHAR2(25), SCRIPCODE VARCHAR2(20)",
                          {{"MARGIN_BSE_IX1", "MARGIN_DATE, CLIENTCD"}},
                          kMarginFileImport};

const OwnTable kSlbMg02{"SLB_MG02", kMg02Layout, {{"SLB_MG02_IX1", "MARGIN_DATE, CLIENTCD"}}};

const OwnTable kFoMarginMg17{"FOMARGIN_MG17", kFoMarginLayout, {{"FOMARGIN_MG17_IX1", "WDATE, CLIENTCD"}}};

}  // namespace tamvex
