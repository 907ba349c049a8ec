// Statement pieces that the turnover report builders share: the checks before a run, the
// bound values of the screen's boxes, the client-box filters, the turnover price, the
// excluded accounts and the currency database's tables; and the reading of a result.
#pragma once

#include <QString>
#include <QStringList>

#include "platform/db/Db.h"
#include "turnover/combined/CombinedInputs.h"

namespace tamvex {
class Session;
}

namespace tamvex::turnover {

// "From and to date is required." unless both dates are set.
void requireDates(const TurnoverReportInputs& in);
// A run that reads the currency database needs its link: a refusal naming it otherwise.
void requireCurrencyLink(const TurnoverReportInputs& in);

// :DFROM, :DTO, and :CLIENT, :BRANCH, :RM, :ST0... for the boxes that are filled.
Binds reportBinds(const TurnoverReportInputs& in);
// "<column> >= :DFROM AND <column> <= :DTO"
QString dateRange(const QString& column);
// The client, branch and RM boxes on client master `p` ("RM" selects clients without one);
// with `withoutTm`, also the "Without TM" tick. Each an AND-able condition.
QStringList clientFilters(const TurnoverReportInputs& in, const QString& p, bool withoutTm);
// The typed settlement types to leave out, on the first two characters of `column`; a row
// without a settlement number stays. Empty when none is typed.
QString settTypeFilter(const TurnoverReportInputs& in, const QString& column);
// The derivative price that turnover is counted on, for trade alias `a`.
QString turnoverPrice(const Session& session, const TurnoverReportInputs& in, const QString& a);
// "<column> NOT IN (<station account codes>)", NULL codes dropped.
QString notStationAccount(const Session& session, const QString& column);
// A table of the currency database (its link and owner), checked names.
QString currencyTable(const TurnoverReportInputs& in, const QString& name);

// Runs the statement and reads every row; `kinds` gives each column's kind (dates become
// QDate on both engines).
TurnoverRows readRows(Db& db, const QString& sql, const Binds& binds, const QStringList& headings,
                      const std::vector<CellKind>& kinds, int labelColumns);

}  // namespace tamvex::turnover
