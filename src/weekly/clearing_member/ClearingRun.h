// What the clearing member's runs share: the clearing-member id of station "N", the
// valuation date of a day, the pro-code lists, the segment of a collateral ledger row and
// the party tests of the file queries.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

#include "weekly/clearing_member/LedgerRoll.h"

namespace tamvex {
class Db;
class Session;
}

namespace tamvex::clearing {

// The settings that hold the firm Zarvo's clearing-member ids (empty unless set). The NCDEX
// and MCX ids are the ones the export names its files by.
inline constexpr const char* kZarvoClearingMemberId = "Firms/ZarvoClearingMemberId";
inline constexpr const char* kZarvoCashClearingMemberId = "Firms/ZarvoCashClearingMemberId";
inline constexpr const char* kZarvoBcomClearingMemberId = "Firms/ZarvoBcomClearingMemberId";
inline constexpr const char* kNcdexClearingMemberId = "Firms/NcdexClearingMemberCode";
inline constexpr const char* kMcxClearingMemberId = "Firms/McxMemberId";

QString setting(Session& session, const char* key);

// The valuation of a collateral scrip (R: its RATEFILE row, C: its CLGRATE row of the
// valuation date): the closing rate, else the clearing rate, else 0; the haircut that Show
// sets: the rate file's RATE_VAR_NOELM, else the clearing rate's, else 0 (percent).
inline constexpr const char* kCollateralRate = "NVL(R.CLOS, NVL(C.CLG_RATE, 0))";
inline constexpr const char* kCollateralHaircut = "NVL(R.RATE_VAR_NOELM, NVL(C.RATE_VAR_NOELM, 0))";

// A table of the commodity back office (schema COMM).
QString comm(const char* table);

// CMID of station "N"; the session's gCmId when there is no such station. Neither the
// session's gCmId nor its gMemberId changes.
QString stationClearingMemberId(Session& session);

// The PERIODFROM of the latest settlement numbered Like "NG%" that starts before the day (the
// day itself when that start is empty); nullopt when no such settlement exists.
std::optional<QDate> settlementValuationDate(Session& session, const QDate& day);
// The same, the day itself when there is no such settlement.
QDate valuationDate(Session& session, const QDate& day);

// The comma-separated party codes of a PARA option column (FO_TM_PRO, ...); empty items
// are dropped, the others kept as they stand.
QStringList proCodes(Session& session, const char* column);

// A per-connection table PRO_ZRV (EXCH, CODE) of the pro codes, one row per segment and code.
void fillProCodes(Db& db, const std::vector<std::pair<QString, QStringList>>& lists);

// Segment code of a DEMATLGR_FO row (alias D): FO for an empty or "FO" segment and segments
// beginning "AL" or "FU", CD for "CD" and segments beginning "CU", the row's EXCHANGE_NEW (else
// "MCX") for segments beginning "CO", any other as it stands.
QString collateralSegmentSql();
// Account type of a DEMATLGR_FO row (alias D): "P" when TRADING_CODE is "OWN" or "PRO" in any
// case or equals TM_ID, else "C" (an empty TRADING_CODE is a client's).
QString tradingAccountTypeSql();
// The own-collateral rows of ZRV_DAILYESCASH dated :F to :T (account type "P", no UCC, EXP_FLAG
// "N" or "F") summed per party (ENTERBY), segment (SEGMENT_INDICATOR) and date (FINDATE), so
// that several rows never count a party's amounts more than once: CASH_CM, FDR_CM, BG_CM.
QString ownCollateralSql(Session& session);
// The rows of VEVEVED_FIN: the union's rows summed per UCC_CODE, PAR_CODE, trimmed PAR_NAME,
// ITAXNO, WDATE, EXCH and ACTYPE, each of the amounts ("BAL, FDR, ...") rounded to the paisa.
QString summedRowsSql(const QString& amounts, const QString& unionSql);
// The party tests of the files (alias P): GROUPLEVEL1 Like "Sun%" and an account not closed.
QString listedPartySql();

// A party name in a file: every comma a blank.
QString nameCell(const QString& name);

// Inserts the day's rows of the series (WDATE, EXCH, CODE, VALUE) into `table`: every
// series that has a row on the day.
void insertSeries(Db& db, const QString& table, const std::vector<SeriesBook::Entry>& entries,
                  const QStringList& partyCodes, int day, const QDate& date);

}  // namespace tamvex::clearing
