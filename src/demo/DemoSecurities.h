// The demo rows that the pay-in, unpaid-securities, charge and settlement-posting screens
// read beyond the ledgers: three clients of a trading member (branch "TM"); the cash trades of
// the last trading days (trade book TRNMAST, its per-settlement summary TRNMAST_SUMM with
// some funded purchases, the bills' per-scrip summary SCRIPSUM) with their settlement
// obligations in the securities ledger; the unpaid purchases moved from the pool account into
// the unpaid-securities account "CUSPA" on their pay-in date; sales delivered early (before
// the pay-in); LiquidBees units held through the beneficiary account BEN01; the
// depositories' holdings of the last trading day (DPHOLDINGMST, CDSL_HOLDINGMST); and the
// stamp-duty rates of TAXMASTER.
#pragma once

#include <QDate>
#include <QString>
#include <vector>

namespace tamvex {
class Db;

// Adds them to the owner's schema for the last ten of the trading days given (clients,
// scrips, settlements and rates must be there; control numbers come from SYSDBSEQUENCE);
// returns the rows written. Every table is filled by a few set-based statements.
qint64 addSecuritiesDemoData(Db& db, const QString& owner, const std::vector<QDate>& days);

}  // namespace tamvex
