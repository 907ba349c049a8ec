// The start-up of the daily report screens: the tables and columns the screen and its
// calculation need, the firm's option switches, the trading member's PAN and own account
// codes, the "Exch" list, and the securities-ledger corrections of particular firms.
#pragma once

#include <QString>
#include <QStringList>

#include "daily_collateral/chain/CalcRun.h"

namespace tamvex {
class Session;
}

namespace tamvex::daily {

// The form-level values the start-up sets.
struct ReportScreenValues {
    QString tmPan;      // mTmPan: MEM_PANNO of the holding parameters
    QString proClient;  // mProClient: PRO_CLIENT of PARA
    BalanceTable balanceTable = BalanceTable::DrcrcodeReal;  // mBalanceTable
    QStringList exchItems;  // the "Exch" list
    QString exchText;
};

// Makes sure of the screen's tables and columns in the owner's schema, in their full
// layouts: PARA's option columns, DEMATLGR.QZE_CODE, EN_OPTMTM, the four report tables and
// MARGIN_CLMG02 (Report New: EN_DAILY_REPORT_FINAL only). Older layouts are completed and
// widened.
void ensureReportScreenTables(Session& session, ReportScreen screen);

// The six PARA switches into the session (gClientPostingDate "Y" when Null, the others "N")
// and PRO_CLIENT into proClient. No PARA row changes nothing.
void loadReportSwitches(Session& session, QString& proClient);

// MEM_PANNO of the first HOLD_PARA row: the owner's, or the commodity owner's when gInclCom
// is "Y" (read after the switches are loaded); empty when there is none.
QString loadMemberPan(Session& session);

// The correction's repledge account code settings (empty: the correction is not made).
inline constexpr const char* kRepledgeCodeCm = "Firms/RepledgeAccountCM";
inline constexpr const char* kRepledgeCodeFo = "Firms/RepledgeAccountFO";
inline constexpr const char* kRepledgeCodeCd = "Firms/RepledgeAccountCD";
inline constexpr const char* kRepledgeCodeCommodity = "Firms/RepledgeAccountCommodity";

// The securities-ledger corrections of the firms whose company name matches: QZE_CODE of the
// owner's re-pledge rows (scroll number set, type "R", no code yet) of a segment from a date
// on. Codes come from the settings; one whose setting is empty is not made. One
// transaction; returns the rows changed.
qint64 applyLedgerCorrections(Session& session, ReportScreen screen);

// The whole start-up, in order: tables, separate databases, switches, PAN, "Exch" list,
// balance table, and (when `correct`) the corrections.
ReportScreenValues startReportScreen(Session& session, ReportScreen screen, bool correct);

}  // namespace tamvex::daily
