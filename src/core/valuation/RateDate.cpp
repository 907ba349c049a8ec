#include "core/valuation/RateDate.h"

#include "platform/db/Db.h"

namespace tamvex {

SettlementStart latestSettlement(Db& db, const QString& calendar, const QString& kind, const QDate& date,
                                 SettlementBound bound)
{
    const auto row = db.first(QStringLiteral("SELECT SETTNO, PERIODFROM FROM %1 WHERE SETTNO LIKE :KIND AND PERIODFROM %2 :DAY"
                                             " ORDER BY PERIODFROM DESC, SETTNO DESC LIMIT 1")
                                  .arg(calendar, bound == SettlementBound::Before ? QStringLiteral("<") : QStringLiteral("<=")),
                              {{QStringLiteral("KIND"), kind + QLatin1Char('%')}, {QStringLiteral("DAY"), date}});
    if (!row) return {};
    return {true, row->text(0), row->date(1)};
}

QString settlementStartingOn(Db& db, const QString& calendar, const QString& kind, const QDate& date)
{
    return db
        .scalar(QStringLiteral("SELECT MAX(SETTNO) FROM %1 WHERE SETTNO LIKE :KIND AND PERIODFROM = :DAY").arg(calendar),
                {{QStringLiteral("KIND"), kind + QLatin1Char('%')}, {QStringLiteral("DAY"), date}})
        .toString();
}

QDate rateDateBefore(Db& db, const QString& calendar, const QString& kind, const QDate& date)
{
    const SettlementStart s = latestSettlement(db, calendar, kind, date, SettlementBound::Before);
    return s.start.isValid() ? s.start : date;
}

SettlementDates currentSettlementDates(Db& db, const QString& calendar, const QString& kind, const QDate& reportDate,
                                       bool atReportDate)
{
    SettlementDates out;
    out.settDate = reportDate;
    if (!atReportDate) {
        const SettlementStart current = latestSettlement(db, calendar, kind, reportDate, SettlementBound::OnOrBefore);
        if (current.start.isValid()) out.settDate = current.start;
    }
    const SettlementStart before = latestSettlement(db, calendar, kind, out.settDate, SettlementBound::Before);
    out.rateDate = before.start.isValid() ? before.start : reportDate;
    return out;
}

}  // namespace tamvex
