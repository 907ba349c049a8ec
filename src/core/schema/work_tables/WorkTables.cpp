#include "core/schema/work_tables/WorkTables.h"

namespace tamvex {

namespace {

const char* const kSchGstLayout =
    "CODE VARCHAR2(20), TDATE DATE, BILLNO VARCHAR2(30), DEALING_STATECD VARCHAR2(5), EXCH VARCHAR2(10),"
    " GSTBILLNO VARCHAR2(30), GSTNO NUMBER(10)";

}  // namespace

const char* const kLongTermLayout =
    "TRN_SCRIP VARCHAR2(20) NOT NULL, TRN_SYMBOL VARCHAR2(30), TRN_DATE DATE, TRN_CLIENTCD VARCHAR2(20) NOT NULL,"
    " TRN_QTY NUMBER(10) NOT NULL, TRN_MKTRATE NUMBER, TRN_BALQTY NUMBER(10), BADLA_RATE NUMBER,"
    " TRANS_FLAG VARCHAR2(1), TRN_SDATE DATE, BROKTYPE VARCHAR2(2), DAYS NUMBER(5), TRN_SLNO VARCHAR2(50),"
    " TRN_SETTNO VARCHAR2(15)";

const TempTable kLongTermTempM{"LONGTERMTEMP_M", kLongTermLayout, {{"LONGTERMTEMP_M_IX1", "TRN_CLIENTCD, TRN_SCRIP"}}};

const TempTable kCapBrokTemp{"CAPBROK_TEMP",
                             "CODE VARCHAR2(20), JDFLAG VARCHAR2(5), FIXBROK NUMBER(15,4), FIXMIN NUMBER(15,4),"
                             " FIXBROK_NEW NUMBER(15,4), FIXMIN_NEW NUMBER(15,4), SHARERATE NUMBER(15,4),"
                             " BROKUPTODEC NUMBER(2), BROKERAGE VARCHAR2(5)",
                             {{"CAPBROK_TEMP_IX1", "CODE"}}};

const TempTable kCapBrokOb1{"CAPBROK_OB1",
                            "CODE VARCHAR2(20), ORDNO VARCHAR2(30), SLB_MINBROK NUMBER(15,4), PERUNIT NUMBER,"
                            " BROKTYPE VARCHAR2(10)",
                            {{"CAPBROK_OB1_IX1", "CODE, ORDNO"}}};

const TempTable kCapBrokTr1{"CAPBROK_TR1", "CODE VARCHAR2(20), PERUNIT NUMBER(15,4), SLB_BROKTYPE VARCHAR2(5)",
                            {{"CAPBROK_TR1_IX1", "CODE"}}};

const TempTable kSchGst{"SCH_GST", kSchGstLayout, {{"SCH_GST_IX1", "CODE, TDATE"}}};
const TempTable kSchGst1{"SCH_GST1", kSchGstLayout, {{"SCH_GST1_IX1", "CODE, TDATE"}}};

}  // namespace tamvex
