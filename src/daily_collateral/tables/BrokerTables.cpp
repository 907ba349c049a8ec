#include "daily_collateral/tables/BrokerTables.h"

namespace tamvex::daily {

// One column list per segment, in the segment order.
#define BROKER_SEGMENTS(M) M(CM) M(FO) M(CD) M(MCX) M(NCDEX) M(ICEX) M(NCOM) M(BCOM) M(SLB)
#define BROKER_AMOUNT " NUMBER(15,2)"
#define BROKER_PRO(S) ", " #S "_B" BROKER_AMOUNT ", " #S "_CASH_B" BROKER_AMOUNT
#define BROKER_CASH_LEFT(S) ", " #S "_CASH_A" BROKER_AMOUNT
#define BROKER_SPLIT(S) \
    ", " #S "_A" BROKER_AMOUNT ", " #S "_FD_A" BROKER_AMOUNT ", " #S "_FDCASH_A" BROKER_AMOUNT ", " #S "_BG_A" BROKER_AMOUNT ", " #S "_BGCASH_A" BROKER_AMOUNT
#define CASH_SEGMENTS(M, K) M(FO, K) M(CM, K) M(CD, K) M(MCX, K) M(NCDEX, K) M(ICEX, K) M(NCOM, K) M(BCOM, K) M(SLB, K)
#define CASH_COL(S, K) ", " #S K BROKER_AMOUNT

const OwnTable kAllocationPro{"ALLOCATION_PRO", "WDATE DATE, CLIENTCD VARCHAR2(25)" BROKER_SEGMENTS(BROKER_PRO),
                              {{"ALLOCATION_PRO_IX1", "WDATE, CLIENTCD"}}, "Detail Calculation"};
const OwnTable kAllocationMrg{"ALLOCATION_MRG",
                              "WDATE DATE, CLIENTCD VARCHAR2(25), NFO" BROKER_AMOUNT ", CM" BROKER_AMOUNT ", CD" BROKER_AMOUNT
                              ", MCX" BROKER_AMOUNT ", NCDEX" BROKER_AMOUNT ", ICEX" BROKER_AMOUNT ", NCOM" BROKER_AMOUNT
                              ", BCOM" BROKER_AMOUNT ", SLB" BROKER_AMOUNT BROKER_SEGMENTS(BROKER_CASH_LEFT),
                              {{"ALLOCATION_MRG_IX1", "WDATE, CLIENTCD"}}, "Detail Calculation"};
const OwnTable kAllocationMrg1{"ALLOCATION_MRG_1",
                               "WDATE DATE, CLIENTCD VARCHAR2(25), BANK_A" BROKER_AMOUNT BROKER_SEGMENTS(BROKER_CASH_LEFT),
                               {{"ALLOCATION_MRG_1_IX1", "WDATE, CLIENTCD"}}, "Detail Calculation"};
const OwnTable kAllocationMrg2{"ALLOCATION_MRG_2", "WDATE DATE, CLIENTCD VARCHAR2(25)" BROKER_SEGMENTS(BROKER_SPLIT),
                               {{"ALLOCATION_MRG_2_IX1", "WDATE, CLIENTCD"}}, "Detail Calculation"};
// CASH_ALLOCATE in the order its grid shows: the cash, the bank balance, the deposits, the
// funded and the non-funded guarantees, each group in the entry's segment order.
const OwnTable kCashAllocate{"CASH_ALLOCATE",
                             "WDATE DATE, EXCHANGE VARCHAR2(10)" CASH_SEGMENTS(CASH_COL, "_CASH") ", BANKBALANCE" BROKER_AMOUNT
                                 CASH_SEGMENTS(CASH_COL, "_FD") CASH_SEGMENTS(CASH_COL, "_FUNDED_BG")
                                     CASH_SEGMENTS(CASH_COL, "_NONFUNDED_BG"),
                             {{"CASH_ALLOCATE_IX1", "WDATE"}}, "Master"};
const OwnTable kSelfCc{"SELFCC",
                       "EXCHANGE VARCHAR2(10), FLAG VARCHAR2(1), SEGMENTPAN VARCHAR2(20), PROID VARCHAR2(25), CMID VARCHAR2(20),"
                       " MEMID VARCHAR2(20)",
                       {{"SELFCC_IX1", "EXCHANGE"}}, "Master"};
const OwnTable kAllocationSeq{"ALLOCATION_SEQ", "SEG VARCHAR2(10), SEQ NUMBER(1)", {{"ALLOCATION_SEQ_IX1", "SEG"}}, "Master"};
const OwnTable kProBg{"PROBG",
                      "WDATE DATE, EXCHANGE VARCHAR2(10), SEGMENT VARCHAR2(20), FUND_BG" BROKER_AMOUNT ", NON_FUND_BG" BROKER_AMOUNT,
                      {{"PROBG_IX1", "WDATE, SEGMENT"}}, "Master"};
const OwnTable kRepledgeAccount{
    "REPLEDGE_ACCOUNT",
    "CM_NSDL VARCHAR2(25), CM_CDSL VARCHAR2(25), FO_NSDL VARCHAR2(25), FO_CDSL VARCHAR2(25), CD_NSDL VARCHAR2(25),"
    " CD_CDSL VARCHAR2(25), MCX_NSDL VARCHAR2(25), MCX_CDSL VARCHAR2(25), NCDEX_NSDL VARCHAR2(25), NCDEX_CDSL VARCHAR2(25),"
    " ICEX_NSDL VARCHAR2(25), ICEX_CDSL VARCHAR2(25), NCOM_NSDL VARCHAR2(25), NCOM_CDSL VARCHAR2(25), BCOM_NSDL VARCHAR2(25),"
    " BCOM_CDSL VARCHAR2(25), NSLB_NSDL VARCHAR2(25), NSLB_CDSL VARCHAR2(25)",
    {}, "Master"};

#undef CASH_COL
#undef CASH_SEGMENTS
#undef BROKER_SPLIT
#undef BROKER_CASH_LEFT
#undef BROKER_PRO
#undef BROKER_AMOUNT
#undef BROKER_SEGMENTS

const QStringList& collateralSegments()
{
    static const QStringList segments{"CM", "FO", "CD", "MCX", "NCDEX", "ICEX", "NCOM", "BCOM", "SLB"};
    return segments;
}

QString requirementColumn(const QString& segment) { return segment == QLatin1String("FO") ? QStringLiteral("NFO") : segment; }

const QStringList& cashSegments()
{
    static const QStringList segments{"FO", "CM", "CD", "MCX", "NCDEX", "ICEX", "NCOM", "BCOM", "SLB"};
    return segments;
}

QString repledgePrefix(const QString& segment) { return segment == QLatin1String("SLB") ? QStringLiteral("NSLB") : segment; }

}  // namespace tamvex::daily
