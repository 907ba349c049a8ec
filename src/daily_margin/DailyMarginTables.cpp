#include "daily_margin/DailyMarginTables.h"

#include "core/schema/shared_tables/DailyCollateralTables.h"
#include "core/schema/shared_tables/MarginBalanceTable.h"
#include "core/schema/import_tables/MarginFileTables.h"
#include "core/schema/import_tables/PeakMaxNewTable.h"
#include "core/session/Session.h"

namespace tamvex::dmargin {

const OwnTable kMarginDeposit{
    "MARGIN_DEPOSIT",
    "WDATE DATE, EXCH VARCHAR2(10), CLIENTCD VARCHAR2(25), ACTUALCODE VARCHAR2(25), INIT NUMBER(14,2),"
    " PEAK NUMBER(14,2), T1_MTM NUMBER(14,2), T1_DELV NUMBER(14,2), T2_MTM NUMBER(14,2), T2_OTH NUMBER(14,2),"
    " TOTAL NUMBER(14,2), DEPOSIT NUMBER(14,2), TOT_DEP NUMBER(14,2), REM_DEP NUMBER(14,2),"
    " PEAK_DEPOSIT NUMBER(14,2), TOT_PEAK NUMBER(14,2), REM_PEAK NUMBER(14,2), POOL NUMBER(14,2),"
    " COMM_PLG NUMBER(14,2), SHORT_MARGIN NUMBER(14,2), SHORT_FINAL NUMBER(14,2), DEPOSIT_FINAL NUMBER(14,2),"
    " SHORT_PEAK NUMBER(14,2), SPANMARGIN NUMBER(14,2), MTMLOSS NUMBER(14,2), MTMVALUE NUMBER(14,2),"
    " DELVMGN NUMBER(14,2), TOTALMGN NUMBER(14,2), VAR_ELM NUMBER(14,2), ACTYPE VARCHAR2(10), EPI NUMBER(14,2),"
    " DEPOSIT_MTM NUMBER(14,2), REM_DEP_MTM NUMBER(14,2), SHORT_MTM NUMBER(14,2), DEPO_MTMT1 NUMBER(14,2),"
    " DEPOSIT_DELV NUMBER(14,2), REM_DEP_DELV NUMBER(14,2), SHORT_DELV NUMBER(14,2), DEPO_DELVT1 NUMBER(14,2),"
    " PEAK_REQ NUMBER(14,2),"
    // The earlier screen's carry onto a previous bill date's row, apart from the row's own shortfall.
    " SHORT_CARRIED NUMBER(14,2)",
    {{"MARGIN_DEPOSIT_IX1", "WDATE, CLIENTCD, EXCH"}},
    "MARGIN Calc"};

// Rebuilt by every Calc; one row per client.
const TempTable kEpiCalc{"EPI_CALC", "CODE VARCHAR2(25), AMT NUMBER(14,2), PER_80 NUMBER(14,2), PER_20 NUMBER(14,2)"};

const OwnColumns kPartyTrnBounce{"PARTYTRN", "BOUNCE_CHQ VARCHAR2(1)"};
const OwnColumns kVouFileBounce{"VOUFILE", "BOUNCE_CHQ VARCHAR2(1)"};
const OwnColumns kFoMarginDelv{"FOMARGIN", "DELVMGN NUMBER(15,2)"};
const OwnColumns kSubClientType{"SUBCLIENT", "TYPE VARCHAR2(20)"};

void ensureDailyMarginTables(Session& session)
{
    Db& db = session.db();
    const QString sysadm = QStringLiteral("SYSADM");
    for (const OwnTable* t : {&kMarginBal, &kMarginDeposit, &kPeakMaxNew, &kMarginClmg02})
        ensureTable(db, sysadm, *t);
    ensureTable(session, kSlbMg02);
    for (const OwnColumns* c : {&kPartyTrnBounce, &kVouFileBounce, &kFoMarginDelv, &kSubClientType})
        ensureColumns(session, *c);
}

}  // namespace tamvex::dmargin
