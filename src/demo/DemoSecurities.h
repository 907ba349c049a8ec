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

#include "platform/db/Db.h"

namespace tamvex {

// One side of a demo move: the account (empty: the client's own row), its kind of row, and
// whether the quantity is its DEBIT (else its CREDIT).
struct DemoMoveLeg {
    QString account, trxType;
    bool debit;
};

// A pair of securities-ledger rows for each row of `moves` (DDATE, CLIENT, SCRIP, ISINCODE, QTY,
// SETTNO, EARLY), under a control number of its own drawn from SYSDBSEQUENCE: a firm
// account's row holds the client in CLIENTTO, the client's own row the other account. With
// an empty `scroll` the rows carry no scroll number or date (settlement obligations).
// Returns the rows written.
qint64 addDemoMovePairs(Db& db, const QString& owner, const Binds& binds, const QString& moves, const QString& scroll,
                        const DemoMoveLeg& a, const DemoMoveLeg& b);

// Adds them to the owner's schema for the last ten of the trading days given (clients,
// scrips, settlements and rates must be there; control numbers come from SYSDBSEQUENCE);
// returns the rows written. Every table is filled by a few set-based statements.
qint64 addSecuritiesDemoData(Db& db, const QString& owner, const std::vector<QDate>& days);

}  // namespace tamvex
