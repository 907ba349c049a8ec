// The PCR calculation: for every date of a range with margin data, the figures of the client
// margin statement of each client of the date (or of one client), into DORVAPCR for an NSE
// run or DORVAPCR_BSE for a BSE run. Each date is one transaction: its client list in the
// connection's DORVA_TEMP, the listed clients' rows of the date deleted under the date's
// lock, one INSERT ... SELECT of every client's figures, then the party-stock update.
#pragma once

#include <QDate>
#include <QString>
#include <functional>

#include "platform/db/Db.h"

namespace tamvex {

class Session;

namespace margin {

struct PcrOptions {
    QDate from, to;           // From Date, To Date
    QString client;           // Client: one code, empty for all
    QString excludeBranch;    // Exclude Branch: clients of that branch left out
    bool bse = false;         // the statement screen's exchange is "MUMBAI STOCK EXCHANGE"
    bool foSeparate = false;  // FO Separate: F&O tables over the F&O link
    bool includeMg02 = true;
    bool usePartyStock = false;
    bool ignoreNegativeHolding = false;
    bool marginInFinancial = false;
    bool considerMarginAccount = false;
    bool withHaircut = false;
    bool netPremium = false;
    bool ignoreSecVal = false;
    bool includeBseMg02 = false;
    bool includeCurBal = false;
    bool dematNew = false;    // the securities ledger's new layout (PARA.DEMAT_NEW)
    QString foLink;           // the F&O database's link, when separate
    QString curLink;          // the currency database's link; empty: no currency balance
};

// The run's table: DORVAPCR_BSE for a BSE run, DORVAPCR otherwise.
QString pcrTable(const PcrOptions& o);

// The dates of the range that the run processes, in order.
std::vector<QDate> pcrDates(Session& session, const PcrOptions& o);

// The latest settlement of the kind ("NG", "BG") starting strictly before the date; empty when none.
QString settlementBefore(Session& session, const QString& kind, const QDate& date);

// Empties this connection's DORVA_TEMP and fills it with the date's clients; the count.
qint64 fillPcrClients(Session& session, const PcrOptions& o, const QDate& date);

// The INSERT ... SELECT of the date's figures into the run's table, for the clients in
// DORVA_TEMP, with its binds. `rate` and `clearing` are the date's NG and BG settlements.
struct Statement {
    QString sql;
    Binds binds;
};
Statement pcrFigureStatement(Session& session, const PcrOptions& o, const QDate& date, const QString& rate,
                             const QString& clearing);

// Processes every date of the range; `shown` gets each date as it starts. Returns the dates done.
int runPcr(Session& session, const PcrOptions& o, const std::function<void(const QDate&)>& shown = {});

}  // namespace margin
}  // namespace tamvex
