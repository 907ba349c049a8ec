// Conditions and expressions that the weekly balance queries share, on a client master alias.
#pragma once

#include <QString>
#include <QStringList>

#include "platform/db/Db.h"

namespace tamvex::fundsec::sql {

inline constexpr const char* kSundry = "'Sundry Debtors/Creditors'";

// A client account of the group "Sundry Debtors/Creditors" at its first level.
QString clientGroup(const QString& a);
// A name that is set and begins with none of "DM-", "SM-", "AP-", "SB-", and the group.
QString clientAccount(const QString& a);
// Not closed by the date named by `dateParam` (":ASON"): not (status "Closed", empty counting
// as "Enable", with its status date, else its opening date, on or before the date).
QString notClosedBy(const QString& a, const QString& dateParam);
// ACSTATUS, empty counting as "Enable", other than "Disabled".
QString notDisabled(const QString& a);
// A branch indicator, empty counting as "HO", that does not begin with "TM".
QString notTmBranch(const QString& a);
// The e-mail text up to the first ";" (all of it without one).
QString firstEmail(const QString& a);

// " JOIN (...) P2 ON P2.PARTY_CD = <a>.PAR_CODE": the client's row of the per-exchange
// settings `fixes` for the exchange bound as `exchangeParam`, one row per client even where
// the exchange is entered twice (SHORTCODE the highest; CLOSED 1 when a row is "Closed").
QString fixesJoin(const QString& a, const QString& fixes, const QString& exchangeParam);

// The scrips of a scrip master with their rate at the rate date bound as :RD: CLOS of the
// rate file's row (its date column named), else CLG_RATE of the clearing-rate table's row
// (when one is named), else 0; and their haircut, RATE_VAR of those rows in the same order
// (0 when `haircutZero`, else null, when neither has one). Several rows of a scrip and date
// count once (the highest). Columns SH_CODE, ISINCODE, SH_NAME, RATE and <haircutName>;
// each scrip is looked up by the rate tables' scrip-and-date index.
QString scripRates(const QString& scrips, const QString& rateFile, const char* rateDateColumn, const QString& clearingRates,
                   bool haircutZero, const char* haircutName);

// The codes of the "PRO Client" field: split at commas, blanks kept; empty entries dropped.
QStringList proCodes(const QString& field);
// "AND <column> NOT IN (:PRO0, ...)" with its binds added; empty text when there are no codes.
QString notProCode(const QString& column, const QStringList& codes, Binds& binds);
// "IN (:<prefix>0, ...)" over the values, binds added; "IN (NULL)" (matches nothing) when empty.
QString inList(const QString& prefix, const QStringList& values, Binds& binds);

}  // namespace tamvex::fundsec::sql
