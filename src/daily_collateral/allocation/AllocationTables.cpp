#include "daily_collateral/allocation/AllocationTables.h"

namespace tamvex::daily {

namespace {

// Client and registration codes take any back-office code ("M-" prefix included).
#define ALLO_KEY "WDATE DATE, CLIENTCD VARCHAR2(25),"
#define ALLO_SEGMENTS(suffix)                                                                                  \
    " FO" suffix " NUMBER, CM" suffix " NUMBER, CD" suffix " NUMBER, MCX" suffix " NUMBER, NCDEX" suffix      \
    " NUMBER, ICEX" suffix " NUMBER, NCOM" suffix " NUMBER, BCOM" suffix " NUMBER, SLB" suffix " NUMBER"
// Allocations: FO_A to BCOM_A in paise, SLB_A as it comes.
#define ALLO_ALLOCATIONS                                                                                      \
    " FO_A NUMBER(14,2), CM_A NUMBER(14,2), CD_A NUMBER(14,2), MCX_A NUMBER(14,2), NCDEX_A NUMBER(14,2),"     \
    " ICEX_A NUMBER(14,2), NCOM_A NUMBER(14,2), BCOM_A NUMBER(14,2), SLB_A NUMBER"
#define ALLO_AMOUNT(amount) ALLO_KEY ALLO_SEGMENTS("") ", " amount " NUMBER, " amount "_REM NUMBER,"
#define ALLO_PHASE(amount) ALLO_AMOUNT(amount) ALLO_ALLOCATIONS
#define ALLO_SHORTNM ", SHORTNM VARCHAR2(25)"
#define ALLO_RPLG_COLUMNS ALLO_AMOUNT("BAL") " A25 NUMBER, A26 NUMBER, A27 NUMBER," ALLO_ALLOCATIONS ", TP VARCHAR2(10)"

#define ALLO_REQUIREMENT                                                                                      \
    ALLO_KEY ALLO_SEGMENTS("") ", EARLY NUMBER," ALLO_SEGMENTS("_PLG") ", COM_PLG NUMBER, DEPO NUMBER,"     \
    " NFO_D NUMBER, CM_D NUMBER, CD_D NUMBER, MCX_D NUMBER, NCDEX_D NUMBER, ICEX_D NUMBER, NCOM_D NUMBER,"    \
    " BCOM_D NUMBER, SLB_D NUMBER"

#define ALLO_POSITION "WDATE DATE, CLIENTCD VARCHAR2(25), EXCH VARCHAR2(20), MRG NUMBER(14,2), DEPO NUMBER(14,2), SHORT NUMBER(14,2)"
#define ALLO_NETTING ALLO_POSITION ", NET_SHORT NUMBER(14,2), NET_DEPO NUMBER(14,2)"

const char* const kAlloCalc = "Calc";

}  // namespace

const OwnTable kAlloMrg{"ALLO_MRG", ALLO_REQUIREMENT, {{"ALLO_MRG_IX1", "WDATE, CLIENTCD"}}, kAlloCalc};
const OwnTable kAlloPeakMrg{"ALLO_PEAKMRG", ALLO_REQUIREMENT, {{"ALLO_PEAKMRG_IX1", "WDATE, CLIENTCD"}}, kAlloCalc};

const OwnTable kAlloBal{"ALLO_BAL", ALLO_PHASE("BAL"), {{"ALLO_BAL_IX1", "WDATE, CLIENTCD"}}, kAlloCalc};
const OwnTable kAlloBal1{"ALLO_BAL_1", ALLO_PHASE("BAL") ALLO_SHORTNM, {{"ALLO_BAL_1_IX1", "WDATE, CLIENTCD"}}, kAlloCalc};
const OwnTable kAlloPeak{"ALLO_PEAK",
                         ALLO_KEY " CL_BAL NUMBER, PEAK NUMBER, PEAK_REM NUMBER," ALLO_ALLOCATIONS ALLO_SHORTNM,
                         {{"ALLO_PEAK_IX1", "WDATE, CLIENTCD"}},
                         kAlloCalc};
const OwnTable kAlloEpi{"ALLO_EPI", ALLO_PHASE("EPI"), {{"ALLO_EPI_IX1", "WDATE, CLIENTCD"}}, kAlloCalc};
const OwnTable kAlloEpi1{"ALLO_EPI_1", ALLO_PHASE("EPI") ALLO_SHORTNM, {{"ALLO_EPI_1_IX1", "WDATE, CLIENTCD"}}, kAlloCalc};
const OwnTable kAlloCusa{"ALLO_CUSA", ALLO_PHASE("BAL"), {{"ALLO_CUSA_IX1", "WDATE, CLIENTCD"}}, kAlloCalc};
const OwnTable kAlloCusa1{"ALLO_CUSA_1", ALLO_PHASE("BAL") ALLO_SHORTNM, {{"ALLO_CUSA_1_IX1", "WDATE, CLIENTCD"}}, kAlloCalc};
const OwnTable kAlloRplg{"ALLO_RPLG", ALLO_RPLG_COLUMNS, {{"ALLO_RPLG_IX1", "WDATE, CLIENTCD"}}, kAlloCalc};
const OwnTable kAlloRplg1{"ALLO_RPLG_1", ALLO_RPLG_COLUMNS ALLO_SHORTNM, {{"ALLO_RPLG_1_IX1", "WDATE, CLIENTCD"}}, kAlloCalc};
const OwnTable kEnAlloAll{"EN_ALLO_ALL",
                          "WDATE DATE, EXCH VARCHAR2(10), CODE VARCHAR2(25), A10 NUMBER(14,2), A12 NUMBER(14,2),"
                          " A19 NUMBER(14,2), A20 NUMBER(14,2), A25 NUMBER(14,2), A26 NUMBER(14,2), A27 NUMBER(14,2)",
                          {{"EN_ALLO_ALL_IX1", "WDATE, CODE"}},
                          kAlloCalc};

const OwnTable kEnShortCode{"EN_SHORTCODE", ALLO_POSITION, {{"EN_SHORTCODE_IX1", "WDATE, CLIENTCD"}}, kAlloCalc};
const OwnTable kEnDailyShort{"EN_DAILY_SHORT", ALLO_NETTING, {{"EN_DAILY_SHORT_IX1", "WDATE, CLIENTCD"}}, kAlloCalc};
const OwnTable kEnPeakCode{"EN_PEAKCODE", ALLO_POSITION, {{"EN_PEAKCODE_IX1", "WDATE, CLIENTCD"}}, kAlloCalc};
const OwnTable kEnDailyPeak{"EN_DAILY_PEAK", ALLO_NETTING, {{"EN_DAILY_PEAK_IX1", "WDATE, CLIENTCD"}}, kAlloCalc};

#undef ALLO_KEY
#undef ALLO_SEGMENTS
#undef ALLO_ALLOCATIONS
#undef ALLO_AMOUNT
#undef ALLO_PHASE
#undef ALLO_SHORTNM
#undef ALLO_RPLG_COLUMNS
#undef ALLO_REQUIREMENT
#undef ALLO_POSITION
#undef ALLO_NETTING

const std::vector<const OwnTable*>& allocationTables()
{
    static const std::vector<const OwnTable*> tables{
        &kAlloBal, &kAlloBal1,   &kAlloPeak,   &kAlloCusa,    &kAlloCusa1,  &kAlloRplg,    &kAlloRplg1, &kAlloEpi,
        &kAlloEpi1, &kEnAlloAll, &kAlloMrg,    &kAlloPeakMrg, &kEnShortCode, &kEnDailyShort, &kEnPeakCode, &kEnDailyPeak};
    return tables;
}

void ensureAllocationTables(Session& session)
{
    for (const OwnTable* t : allocationTables()) ensureTable(session, *t);
}

}  // namespace tamvex::daily
