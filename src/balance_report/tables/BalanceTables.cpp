#include "balance_report/tables/BalanceTables.h"

#include "daily_collateral/tables/BrokerTables.h"

namespace tamvex::balance {

#define BAL_AMOUNT " NUMBER(14,2)"
#define PEAK_COLUMNS                                                                                                     \
    "WDATE DATE, EXCH VARCHAR2(10), CLIENTCD VARCHAR2(25), PEAK" BAL_AMOUNT ", FINBAL" BAL_AMOUNT ", TOTRPLG" BAL_AMOUNT \
    ", RPLG" BAL_AMOUNT ", REQ_PEAK" BAL_AMOUNT ", BAL_DEPOSIT" BAL_AMOUNT ", BAL_REM" BAL_AMOUNT ", BAL_ALLO" BAL_AMOUNT   \
    ", BAL_RATIO" BAL_AMOUNT ", BAL_FINAL" BAL_AMOUNT ", SHORTAGE" BAL_AMOUNT

const OwnTable kEnBalRatio{"EN_BAL_RATIO", "EXC VARCHAR2(10), BAL_RATIO" BAL_AMOUNT, {}, "BAL Master"};
const OwnTable kEnBalRatioCl{"EN_BAL_RATIO_CL", "CL VARCHAR2(25), EXC VARCHAR2(10), BAL_RATIO" BAL_AMOUNT,
                             {{"EN_BAL_RATIO_CL_IX1", "CL"}}, "BAL Master"};
const OwnTable kEnBalMst{"EN_BALMST", "EXCH VARCHAR2(15), CODE VARCHAR2(40), CHRG" BAL_AMOUNT, {{"EN_BALMST_IX1", "CODE"}},
                         "BAL Master"};
const OwnTable kEnBalRplg{"EN_BAL_RPLG",
                          "WDATE DATE, CLIENTCD VARCHAR2(25), TBAL" BAL_AMOUNT ", T1BAL" BAL_AMOUNT ", RPLG" BAL_AMOUNT
                          ", TOTAL" BAL_AMOUNT,
                          {{"EN_BAL_RPLG_IX1", "WDATE, CLIENTCD"}}, "Calc"};
const OwnTable kEnPeakBalN{"EN_PEAKBAL_N", PEAK_COLUMNS ", BANK" BAL_AMOUNT, {{"EN_PEAKBAL_N_IDX1", "WDATE, CLIENTCD"}}, "Calc"};
const OwnTable kEnPeakFinalN{"EN_PEAK_FINAL_N",
                             PEAK_COLUMNS ", SAVED_BAL" BAL_AMOUNT ", BALMAX" BAL_AMOUNT ", ACTYPE VARCHAR2(1), BANK" BAL_AMOUNT,
                             {{"EN_PEAK_FINAL_N_IDX1", "WDATE, CLIENTCD"}}, "Calc"};
const OwnTable kEnPeakUnallo{"EN_PEAK_UNALLO",
                             "WDATE DATE, EXCH VARCHAR2(10), UNALLO_FUND" BAL_AMOUNT ", BANK_BAL" BAL_AMOUNT ", RATIO" BAL_AMOUNT
                             ", BANK_ALLO" BAL_AMOUNT,
                             {{"EN_PEAK_UNALLO_IX1", "WDATE"}}, "Calc"};

#undef PEAK_COLUMNS
#undef BAL_AMOUNT

const QStringList& ratioGridSegments()
{
    static const QStringList segments{"FO", "CM", "CD", "MCX", "NCDEX", "SLB", "NCOM", "BCOM"};
    return segments;
}

const QStringList& chargeSegments() { return daily::collateralSegments(); }

bool isBalanceSegment(const QString& code) { return daily::collateralSegments().contains(code); }

QString segmentIndicator(const QString& exch)
{
    static const QStringList commodity{"MCX", "NCDEX", "ICEX", "NCOM", "BCOM"};
    return commodity.contains(exch) ? QStringLiteral("CO") : exch;
}

}  // namespace tamvex::balance
