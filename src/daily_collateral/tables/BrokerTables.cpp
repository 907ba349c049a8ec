#include "daily_collateral/tables/BrokerTables.h"

namespace tamvex::daily {

// One column list per segment, in the segment order.
#define BROKER_AMOUNT " NUMBER(15,2)"
#define CASH_SEGMENTS(M, K) M(FO, K) M(CM, K) M(CD, K) M(MCX, K) M(NCDEX, K) M(ICEX, K) M(NCOM, K) M(BCOM, K) M(SLB, K)
#define CASH_COL(S, K) ", " #S K BROKER_AMOUNT

// The margin detail's four tables in the column order its views show. Requirements, pledges
// and deposits are kept as computed (NUMBER); the passes' _A/_CASH_A/_B/_CASH_B pairs and the
// split columns hold two decimals, SLB's pairs again as computed. Older, shorter layouts gain
// the missing columns at the end.
#define MD_NUM " NUMBER"
#define MD_AMT " NUMBER(14,2)"
#define MD_SEGS(M, K) M(FO, K) M(CM, K) M(CD, K) M(MCX, K) M(NCDEX, K) M(ICEX, K) M(NCOM, K) M(BCOM, K) M(SLB, K)
#define MD_REQ ", NFO" MD_NUM ", CM" MD_NUM ", CD" MD_NUM ", MCX" MD_NUM ", NCDEX" MD_NUM ", ICEX" MD_NUM ", NCOM" MD_NUM \
               ", BCOM" MD_NUM ", SLB" MD_NUM
#define MD_REQ_D ", NFO_D" MD_NUM ", CM_D" MD_NUM ", CD_D" MD_NUM ", MCX_D" MD_NUM ", NCDEX_D" MD_NUM ", ICEX_D" MD_NUM \
                 ", NCOM_D" MD_NUM ", BCOM_D" MD_NUM ", SLB_D" MD_NUM
#define MD_COL(S, K) ", " #S K MD_NUM
#define MD_PAIR(S, K) ", " #S "_" #K MD_AMT ", " #S "_CASH_" #K MD_AMT
#define MD_PAIRS(K) MD_PAIR(FO, K) MD_PAIR(CM, K) MD_PAIR(CD, K) MD_PAIR(MCX, K) MD_PAIR(NCDEX, K) MD_PAIR(ICEX, K) \
    MD_PAIR(NCOM, K) MD_PAIR(BCOM, K) ", SLB_" #K MD_NUM ", SLB_CASH_" #K MD_NUM
#define MD_SPLIT(S, K) ", " #S "_A" MD_AMT ", " #S "_FD_A" MD_AMT ", " #S "_FDCASH_A" MD_AMT ", " #S "_BG_A" MD_AMT ", " #S "_BGCASH_A" MD_AMT

const OwnTable kAllocationPro{"ALLOCATION_PRO",
                              "WDATE DATE, CLIENTCD VARCHAR2(25)" MD_REQ MD_SEGS(MD_COL, "_PLG") ", COM_PLG" MD_NUM MD_REQ_D
                                  MD_SEGS(MD_COL, "_CASH") MD_SEGS(MD_COL, "_NON_FUNDED") MD_PAIRS(A) MD_PAIRS(B),
                              {{"ALLOCATION_PRO_IX1", "WDATE, CLIENTCD"}}, "Detail Calculation"};
const OwnTable kAllocationMrg{"ALLOCATION_MRG",
                              "WDATE DATE, CLIENTCD VARCHAR2(25)" MD_REQ ", EARLY" MD_NUM MD_SEGS(MD_COL, "_PLG") ", COM_PLG" MD_NUM
                              ", DEPO" MD_NUM MD_REQ_D MD_SEGS(MD_COL, "_CASH") ", BANK_CASH" MD_NUM ", DEPO_D" MD_NUM MD_PAIRS(A)
                              ", BANK_D" MD_AMT ", BANK_A" MD_AMT ", BANK_CASH_A" MD_AMT ", DEPO_REM" MD_NUM,
                              {{"ALLOCATION_MRG_IX1", "WDATE, CLIENTCD"}}, "Detail Calculation"};
const OwnTable kAllocationMrg1{"ALLOCATION_MRG_1",
                               "WDATE DATE, CLIENTCD VARCHAR2(25), DEPO" MD_NUM MD_PAIRS(A) ", BANK_A" MD_AMT ", BANK_CASH_A" MD_AMT
                               ", DEPO_REM" MD_NUM ", SHORTNM VARCHAR2(20)",
                               {{"ALLOCATION_MRG_1_IX1", "WDATE, CLIENTCD"}}, "Detail Calculation"};
const OwnTable kAllocationMrg2{"ALLOCATION_MRG_2", "WDATE DATE, CLIENTCD VARCHAR2(25), DEPO_REM" MD_NUM MD_SEGS(MD_SPLIT, ""),
                               {{"ALLOCATION_MRG_2_IX1", "WDATE, CLIENTCD"}}, "Detail Calculation"};
// The fixed-deposit cash file of a date ("FDR CASH FILE" of the margin detail), one row per
// account and segment; the report assembly reads CASH and FDR.
const OwnTable kFundCash{"FUNDCASH",
                         "WDATE DATE, SEGMENT VARCHAR2(10), CODE VARCHAR2(20), FUND NUMBER, CASH NUMBER, FDR NUMBER, BANKBAL NUMBER",
                         {{"FUNDCASH_IX1", "WDATE, CODE, SEGMENT"}}, "Detail Calculation"};

#undef MD_SPLIT
#undef MD_PAIRS
#undef MD_PAIR
#undef MD_COL
#undef MD_REQ_D
#undef MD_REQ
#undef MD_SEGS
#undef MD_AMT
#undef MD_NUM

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
#undef BROKER_AMOUNT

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

namespace tamvex::daily {

QString leastOfDate(const std::vector<std::pair<QString, QString>>& tableColumns)
{
    QStringList legs;
    for (const auto& [table, column] : tableColumns) legs << QStringLiteral("SELECT MIN(%1) AS V FROM %2 WHERE WDATE = :D").arg(column, table);
    return QStringLiteral("(SELECT MIN(U.V) FROM (%1) U)").arg(legs.join(QStringLiteral(" UNION ALL ")));
}

QString leastCashLeft(const QString& segment, const QString& mrg1, const QString& mrg, const QString& pro, const QString& cash)
{
    return leastOfDate({{mrg1, segment + QStringLiteral("_CASH_A")},
                        {mrg, segment + QStringLiteral("_CASH_A")},
                        {pro, segment + QStringLiteral("_CASH_B")},
                        {cash, segment + QStringLiteral("_CASH")}});
}

}  // namespace tamvex::daily
