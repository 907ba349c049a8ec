#include "daily_collateral/client_eod/latest_margin/MarginImportTables.h"

namespace tamvex::daily {

const OwnTable kCollMargin{"COLL_MARGIN",
                           "WDATE DATE, CMCODE VARCHAR2(30), TMCODE VARCHAR2(20), TMNAME VARCHAR2(100), CODE VARCHAR2(20),"
                           " CASH NUMBER, SEGMENT VARCHAR2(20), ACTUAL_CODE VARCHAR2(20), MINI_MRG NUMBER, CASH_OTH NUMBER,"
                           " NON_CASH NUMBER, SHORT_ALLO NUMBER",
                           {{"COLL_MARGIN_IX1", "WDATE, CODE"}},
                           "Colleteral Imp of MARGIN Import"};
const OwnTable kEnSa{"EN_SA",
                     "WDATE DATE, SN_NO VARCHAR2(10), CODE VARCHAR2(20), MIN_MRG NUMBER(14,2), TOTAL_CASH NUMBER(14,2),"
                     " TOTOAL_NONCASH NUMBER(14,2), EXCESS_COLL NUMBER(14,2), TOT_VAL NUMBER(14,2), SHORT_ALLO NUMBER(14,2),"
                     " SEGMENT VARCHAR2(20)",
                     {{"EN_SA_IX1", "WDATE, CODE"}},
                     "SA files of MARGIN Import"};
// CODE as wide as the clearing statements' client (EN_STOCKRPLG.CLIENT), which the NMASS
// calculation copies into it.
const OwnTable kEnNmass{"EN_NMASS",
                        "WDATE DATE, ACTUAL_CODE VARCHAR2(20), CODE VARCHAR2(25), CASH NUMBER(14,2), NONCASH NUMBER(14,2),"
                        " TOTAL_MARGIN NUMBER(14,2), FILENAME VARCHAR2(50), SEGMENT VARCHAR2(20)",
                        {{"EN_NMASS_IX1", "WDATE, CODE"}},
                        "NMASS files of MARGIN Import"};
const OwnTable kEnAsmotm{"EN_ASMOTM",
                         "WDATE DATE, ACTUAL_CODE VARCHAR2(20), CODE VARCHAR2(20), MARGIN NUMBER(14,2), FILENAME VARCHAR2(50),"
                         " SEGMENT VARCHAR2(20)",
                         {{"EN_ASMOTM_IX1", "WDATE, CODE"}},
                         "NMASS files of MARGIN Import"};

}  // namespace tamvex::daily
