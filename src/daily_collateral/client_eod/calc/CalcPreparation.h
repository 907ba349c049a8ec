// The first steps of the client collateral end of day's "Calc" for a date: the latest
// margins raised by the firm's increment, and the registrations outside UCC_SEGMENT made
// inactive. They run inside the caller's transaction when there is one.
#pragma once

#include <QDate>

namespace tamvex {
class Session;
}

namespace tamvex::daily {

// LATEST_MARGIN (with MARGIN_P) and UCC_SEGMENT, created or completed when missing.
void ensureCalcPreparationTables(Session& session);

// MARGIN_P = MARGIN + MARGIN * percent / 100 for the date's rows; other dates untouched. Returns
// the rows changed (a row that already holds its raised margin is not rewritten).
qint64 raiseLatestMargins(Session& session, const QDate& date, double percent);

// UCC_CODE rows of the date whose client is listed in UCC_SEGMENT but whose segment is not
// get ACTIVE = 'N'; clients not listed keep their flags. Code and segment are compared as
// two columns.
qint64 deactivateUnlistedSegments(Session& session, const QDate& date);

// Both steps in one transaction.
void prepareCalc(Session& session, const QDate& date, double percent);

}  // namespace tamvex::daily
