#include "core/schema/work_tables/SecuritiesWorkTables.h"

namespace tamvex {

namespace {

// The value steps of the T5 debit: SETTNO holds a settlement number, then the class ("S" or empty).
const char* const kT5ScripLayout =
    "CLIENTCD VARCHAR2(20), SCRIPCD VARCHAR2(50), NET NUMBER, TAX NUMBER, TOTAL NUMBER(14,2), SETTNO VARCHAR2(15)";

}  // namespace

const TempTable kPayinTemp{"PAYIN_TEMP",
                           "CLIENTCD VARCHAR2(20), SCRIPCD VARCHAR2(20), SETTNO VARCHAR2(20), TRNBAL NUMBER(14,2),"
                           " TRFBAL NUMBER(14,2), DEMBAL NUMBER(14,2), BENBAL NUMBER(14,2), BENCODE VARCHAR2(20),"
                           " RECTYPE VARCHAR2(20), DEMCHARG VARCHAR2(20), HOLDING1 NUMBER(14,2), HOLDING2 NUMBER(14,2),"
                           " REF_SETTNO VARCHAR2(20)"};

const TempTable kDematAllo{"DEMAT_ALLO",
                           "CLIENTCD VARCHAR2(20), SCRIPCD VARCHAR2(20), SETTNO VARCHAR2(20), ISINCODE VARCHAR2(20),"
                           " QTY NUMBER(14), FLAG VARCHAR2(1)"};

const TempTable kT5ScripToday{"T5_SCRIP_TODAY", kT5ScripLayout, {{"T5_SCRIP_TODAY_IX1", "CLIENTCD, SCRIPCD"}}};
const TempTable kT5ScripNet{"T5SCRIP_NET", kT5ScripLayout, {{"T5SCRIP_NET_IX1", "CLIENTCD, SCRIPCD"}}};
const TempTable kT5ScripTotal{"T5_SCRIP_TOTAL", kT5ScripLayout, {{"T5_SCRIP_TOTAL_IX1", "CLIENTCD, SCRIPCD"}}};
const TempTable kT5ScripFinal{"T5_SCRIP_FINAL", kT5ScripLayout, {{"T5_SCRIP_FINAL_IX1", "CLIENTCD"}}};
const TempTable kT5DebitDetail{"T5DEBIT_DETAIL", "CODE VARCHAR2(20), SCRIP VARCHAR2(50), T5_DEBIT NUMBER(14,2)",
                               {{"T5DEBIT_DETAIL_IX1", "CODE"}}};
const TempTable kT5Debit{"T5DEBIT", "CODE VARCHAR2(20), T5_DEBIT NUMBER(14,2)", {{"T5DEBIT_IX1", "CODE"}}};

const TempTable kT5ScripTodayRange{"T5_SCRIP_TODAY_RANGE", kT5ScripLayout,
                                   {{"T5_SCRIP_TODAY_RANGE_IX1", "CLIENTCD, SCRIPCD"}}};
const TempTable kT5ScripNetRange{"T5SCRIP_NET_RANGE", kT5ScripLayout, {{"T5SCRIP_NET_RANGE_IX1", "CLIENTCD, SCRIPCD"}}};
const TempTable kT5ScripTotalRange{"T5_SCRIP_TOTAL_RANGE", kT5ScripLayout,
                                   {{"T5_SCRIP_TOTAL_RANGE_IX1", "CLIENTCD, SCRIPCD"}}};
const TempTable kT5ScripFinalRange{"T5_SCRIP_FINAL_RANGE", kT5ScripLayout, {{"T5_SCRIP_FINAL_RANGE_IX1", "CLIENTCD"}}};

const TempTable kPledgeTxn{"PLEDGE_TXN",
                           "CLIENTCODE VARCHAR2(20), NQ_TURN NUMBER, TOT_CHRG NUMBER(15,2), NARR VARCHAR2(100),"
                           " BILLNO VARCHAR2(40), SEGMENT VARCHAR2(10), GSTREGNO VARCHAR2(20)"};

const TempTable kStampPost{"STAMP_POST", "CODE VARCHAR2(20), AMT NUMBER(14,2), CONTROLNO NUMBER(15)"};

const TempTable kLiquidBeesNavClientPost{"LIQUID_BEES_NAV_CLIENT_POST", "CLIENTCD VARCHAR2(20), QTY NUMBER, UNIT NUMBER"};

const TempTable kMPledgeFo{"M_PLEDGE_FO",
                           "CLIENTTO VARCHAR2(20), SCRIPCD VARCHAR2(20), OBLIGATION NUMBER(15,3), BENI NUMBER(15,3),"
                           " DIRECT NUMBER(15,3), POA NUMBER(15,3), OBLIGATION_PAYIN NUMBER(15,3), M_PLEDGE NUMBER(15,3),"
                           " R_PLEDGE NUMBER(15,3), M_QTY NUMBER(15,3), R_QTY NUMBER(15,3)",
                           {{"M_PLEDGE_FO_IX1", "CLIENTTO, SCRIPCD"}}};

const TempTable kMPledgeDataFo{"M_PLEDGE_DATA_FO",
                               "DPCD VARCHAR2(40), CLIENTCD VARCHAR2(20), SCROLLNO VARCHAR2(20), CLIENTID VARCHAR2(40),"
                               " TRX_FLAG VARCHAR2(10), CLIENTTO VARCHAR2(20), SCRIPCD VARCHAR2(20),"
                               " M_PLEDGE NUMBER(15,3), R_PLEDGE NUMBER(15,3), M_PLEDGE_REL NUMBER(15,3),"
                               " R_PLEDGE_REL NUMBER(15,3), ROW_ID NUMBER(10)",
                               {{"M_PLEDGE_DATA_FO_IX1", "CLIENTTO, SCRIPCD"}}};

}  // namespace tamvex
