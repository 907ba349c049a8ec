#include "daily_collateral/tables/ReportTables.h"

namespace tamvex::daily {

namespace {

// Code columns take any back-office code with the "M-" of the MTF rows; names 200 characters.
#define DAILY_REPORT_LAYOUT                                                                                           \
    "WDATE DATE, CMPAN VARCHAR2(20), TMPAN VARCHAR2(20), CPCODE VARCHAR2(25), UCC_CODE VARCHAR2(25),"                \
    " PAR_CODE VARCHAR2(25), PAR_NAME VARCHAR2(200), CPPAN VARCHAR2(15), CLPAN VARCHAR2(15), ACTYPE VARCHAR2(10),"    \
    " EXCH VARCHAR2(10), A10 NUMBER, A11 NUMBER, A12 NUMBER, A13 NUMBER, A14 NUMBER, A15 NUMBER, A16 NUMBER,"        \
    " A17 NUMBER, A18 NUMBER, A19 NUMBER, A20 NUMBER, A21 NUMBER, A22 NUMBER, A23 NUMBER, A24 NUMBER, A25 NUMBER,"   \
    " A26 NUMBER, A27 NUMBER, A28 NUMBER, A29 NUMBER, A30 NUMBER, A31 NUMBER, A32 NUMBER, A33 NUMBER, A34 NUMBER,"   \
    " A35 NUMBER, A36 NUMBER, A37 NUMBER, A38 NUMBER, A39 NUMBER, A40 NUMBER, A41 NUMBER, A42 NUMBER, A43 NUMBER,"   \
    " A44 NUMBER, A45 NUMBER, A46 NUMBER, A47 NUMBER, A48 NUMBER, A49 NUMBER, A50 NUMBER, A51 NUMBER,"              \
    " A52 VARCHAR2(20), A53 NUMBER, A54 NUMBER, A55 NUMBER, A56 NUMBER, A57 NUMBER, A58 NUMBER, A59 NUMBER,"        \
    " A60 NUMBER, A61 NUMBER, A62 NUMBER, A63 NUMBER, A64 VARCHAR2(20), A65 VARCHAR2(20)"

}  // namespace

const OwnTable kEnDailyRep{"EN_DAILY_REP", DAILY_REPORT_LAYOUT, {{"EN_DAILY_REP_IX1", "WDATE, PAR_CODE"}}, "Calc"};
const OwnTable kEnDailyReport{
    "EN_DAILY_REPORT", DAILY_REPORT_LAYOUT, {{"EN_DAILY_REPORT_IX1", "WDATE, PAR_CODE"}}, "Calc"};
const OwnTable kEnDailyReport1{
    "EN_DAILY_REPORT_1", DAILY_REPORT_LAYOUT, {{"EN_DAILY_REPORT_1_IX1", "WDATE, PAR_CODE"}}, "Calc"};
const OwnTable kEnDailyReportFinal{
    "EN_DAILY_REPORT_FINAL", DAILY_REPORT_LAYOUT, {{"EN_DAILY_REPORT_FINAL_IX1", "WDATE, PAR_CODE"}}, "Calc"};

#undef DAILY_REPORT_LAYOUT

// FLAG holds "CASH" or "NON-CASH"; readers take its first letter.
const OwnTable kStockApproved{"STOCKAPPROVED",
                              "SEGMENT VARCHAR2(5), ISIN VARCHAR2(12), OPMQTY NUMBER, MWPERMITQTY NUMBER,"
                              " FLAG VARCHAR2(8), APPROVED VARCHAR2(1), FROM_DATE DATE, TO_DATE DATE,"
                              " SCRIPCD VARCHAR2(25)",
                              {{"STOCKAPPROVED_IX1", "FROM_DATE, TO_DATE"}, {"STOCKAPPROVED_IX2", "SEGMENT, SCRIPCD"}},
                              "Import (approved securities)"};

const OwnTable kDailyCalcLock{"EN_DAILY_CALC", "WDATE DATE NOT NULL PRIMARY KEY, USERID VARCHAR2(20)"};

const OwnColumns kDematQzeCode{"DEMATLGR", "QZE_CODE VARCHAR2(20)", {{"DEMATLGR_QZE_IX1", "QZE_CODE, SCRIPCD, DDATE", true}}};

QString reportField(int n) { return QStringLiteral("A%1").arg(n); }

bool isWordField(int n) { return n == 52 || n == 64 || n == 65; }

}  // namespace tamvex::daily
