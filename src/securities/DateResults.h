// The securities runs' shared results per date, which every workstation reads: the unpaid
// securities allocation (DEMAT_ALLOCATION, per pay-in date), the T5 debits (T5DEBIT_RANGE
// with their parts in T5DEBIT_DETAIL_RANGE, per date) and the early pay-in lines
// (EARLY_PAYIN, per credit date). A run replaces one date's rows inside its Transaction:
// these calls make sure of the table, lock the date through the caller's RowReplace and
// delete the date's rows; the caller then inserts and commits. Two workstations replacing
// one date thus leave one set of rows.
#pragma once

#include <QDate>
#include <QString>

namespace tamvex {

class RowReplace;
class Session;

// The pay-in date's allocation lines: all kinds, or only those of `type` ("B", "T_S").
// Runs of either kind lock the whole date, so that they meet.
qint64 replaceDematAllocation(Session& session, RowReplace& replace, const QDate& wdate, const QString& type = {});
// The date's T5 debits and their parts, both tables under one lock.
qint64 replaceT5DebitRange(Session& session, RowReplace& replace, const QDate& tdate);
// The credit date's early pay-in lines.
qint64 replaceEarlyPayin(Session& session, RowReplace& replace, const QDate& creditDate);

}  // namespace tamvex
