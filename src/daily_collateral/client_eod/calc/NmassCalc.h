// "Calc" with "NMASS Calc": the collateral to report per client from the clearing
// corporation's own figures (EN_NMASS completed from the clearing statements EN_STOCKRPLG,
// option losses EN_OPTMTM, additional margins EN_ASMOTM), into EN_COLREP per client and
// EN_COLREP_ALLO per client and segment. Amounts are worked in paise and stored with two
// decimals.
#pragma once

#include <QDate>
#include <QString>
#include <vector>

namespace tamvex {
class Session;
class RowReplace;
}  // namespace tamvex

namespace tamvex::daily {

// One client's figures in one segment, in paise.
struct NmassSegment {
    QString segment;
    qint64 cash = 0, noncash = 0, margin = 0, cashSec = 0, optLoss = 0;
    qint64 colRep = 0;
    // CASH - CASH_SEC - OPTLOSS, 0 when negative.
    qint64 actualCash() const;
    // What the segment can take of a surplus: max(0, min(CASH + NONCASH - MARGIN, actual cash)).
    qint64 room() const;
};

// The client's figures over its segments, in paise.
struct NmassClient {
    qint64 cash = 0, noncash = 0, margin = 0, cashSec = 0, optLoss = 0;
    qint64 actualCash = 0;  // CASH - CASH_SEC - OPTLOSS, 0 when negative
    qint64 netMargin = 0;   // actual cash + CASH_SEC + NONCASH - MARGIN
    qint64 colRep = 0;      // a shortfall as it is; a surplus up to the actual cash
};
NmassClient nmassClient(const std::vector<NmassSegment>& segments);

// Places the client's COL_REP on its segments: a shortfall on every segment of the highest
// margin; a surplus spread from the smallest margin up, each segment taking at most its room
// (what is left when the rooms run out is placed nowhere); 0 nowhere.
void placeColRep(std::vector<NmassSegment>& segments, qint64 colRep);

struct NmassCounts {
    qint64 statementRowsAdded = 0;  // EN_NMASS rows made from the clearing statements
    qint64 clients = 0;             // EN_COLREP rows
    qint64 segmentRows = 0;         // EN_COLREP_ALLO rows
};

// The tables the calculation reads and writes, made sure of (before the caller's transaction).
void ensureNmassTables(Session& session);

// False, after telling the user which import fills EN_NMASS, when neither EN_NMASS nor the
// clearing statements hold a row of the date (the calculation would find nothing).
bool nmassCalcReady(Session& session, const QDate& date);

// The calculation of the date, inside the caller's transaction: `replace` locks and clears the
// date's EN_COLREP and EN_COLREP_ALLO rows. EN_NMASS keeps one row of its own per client and
// segment of the date's clearing statements that the imports do not cover, refreshed from
// the statements each run (a margin an import put on it stays).
NmassCounts NMASS_CALC(Session& session, RowReplace& replace, const QDate& date);

}  // namespace tamvex::daily
