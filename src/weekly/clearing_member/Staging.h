// The collectors of the clearing member's collateral: every calendar day of a period staged
// into FIN_EN_ZRV, TFIN_EN_ZRV, FDR_EN_ZRV, BG_EN_ZRV, STOCK_EN_ZRV and EN_CP (the commodity
// collector also STOCK_EN_ZRV_DETAIL). Each day's rows of every collector are replaced in one
// transaction, so a rerun leaves one set of rows per day and a failure leaves the day as it
// was. The ledgers are read once per run: the balances before the period, rolled forward
// with each day's movements. DbError on failure.
#pragma once

#include <QDate>
#include <QString>
#include <functional>
#include <initializer_list>

#include "weekly/clearing_member/LedgerRoll.h"

namespace tamvex {
class Session;
}

namespace tamvex::clearing {

// fin_ZARVO: cash per segment with the margin accounts, deposits and guarantees live on the
// day, DEMATLGR_FO collateral after haircut (client and pro), the trading-member margin
// accounts and the day's capital-market custodial participants.
void stageCapitalMarket(Session& session, const Period& period);

// fin_COM_ZARVO: the commodity back office's balances per exchange for the parties active on
// `exchange` ("MCX": flag 10, else 11), its deposits and guarantees, commodity collateral
// securities, warehouse receipts and the day's MCX and NCDEX custodial participants.
void stageCommodity(Session& session, const Period& period, const QString& exchange);

// Shared by both: the day's rows removed from every staging table (and the detail), then
// `insert` and one commit.
void replaceStagedDay(Session& session, const QDate& day, bool detail, const std::function<void()>& insert);

// Statistics of the staged days of the five value tables, so that the file's grouping is
// planned for their real number of rows.
void describeStagedDays(Session& session);

// The deposit register's live FDR ("FDR") or BG ("BG") amounts of the day per party code and
// deposit segment, positive sums only, into `target`; `exchange` maps F.SEGMENT.
void insertDeposits(Session& session, const QString& target, const QString& register_, const QString& kind,
                    const QString& exchange, const QDate& day);

// The day's custodial participants of the master: the commodity exchanges or the others.
void insertCustodialParticipants(Session& session, const QDate& day, bool commodity);

// A per-connection table of the period's DEMATLGR_FO movements (alias D) of Sundry parties
// (alias P) up to the last day: the key columns given (`keys`, "expr AS NAME, ..."), DAY (null
// before the period) and QTY (DEBIT minus CREDIT), rows chosen by `where`; `joins` may add
// tables. `keyCount` is the number of key columns.
void createHoldings(Session& session, const QString& table, const QString& keys, int keyCount, const QString& joins,
                    const QString& where, const Period& period);

// The day's collateral securities of a holdings table (CODE, SCRIPCD, SEGMENT, EXCH, ACTYPE,
// DAY, QTY) into STOCK_EN_ZRV: per party, scrip, segment and account type the quantity held
// on the day times the valuation date's closing rate (else clearing rate) times the haircut
// percentage / 100, scrips valued 0 left out; summed per party, segment, account type and
// share type.
void insertCollateralSecurities(Session& session, const QString& holdings, const QDate& day, const QDate& valuation);

// A party's "0"/"1" activity flag holds "1" at one of the positions (counted from 1).
bool activeAt(const QString& flag, std::initializer_list<int> positions);

}  // namespace tamvex::clearing
