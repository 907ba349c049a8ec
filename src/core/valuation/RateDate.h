// The settlement calendar's dates that value securities held as collateral: the start of the
// settlement current on a report date, and the rate date, the start of the settlement before.
#pragma once

#include <QDate>
#include <QString>

namespace tamvex {

class Db;

struct SettlementStart {
    bool found = false;
    QString settNo;
    QDate start;  // PERIODFROM; invalid when the row has none
};

enum class SettlementBound { OnOrBefore, Before };

// The settlement of `kind` (the first letters of its number: "NG", "NN", "BR" ...) that starts
// last on or before, or strictly before, `date` in `calendar` (a qualified SETTFILE, local or
// linked); of two that start the same day, the greater number.
SettlementStart latestSettlement(Db& db, const QString& calendar, const QString& kind, const QDate& date,
                                 SettlementBound bound);

// The settlement of `kind` that starts on `date` (PERIODFROM equal to it); of several, the
// greatest number. Empty text when there is none.
QString settlementStartingOn(Db& db, const QString& calendar, const QString& kind, const QDate& date);

// The rate date for `date`: the start of the latest settlement of `kind` that starts strictly
// before it; `date` itself when there is none or its start is empty.
QDate rateDateBefore(Db& db, const QString& calendar, const QString& kind, const QDate& date);

struct SettlementDates {
    QDate settDate;  // start of the settlement current on the report date
    QDate rateDate;  // rate date before that start
};

// settDate: the start of the latest settlement of `kind` on or before `reportDate`, the report
// date when there is none or its start is empty, and always when `atReportDate`; rateDate: the
// start of the latest settlement of `kind` strictly before settDate, the report date (not
// settDate) when there is none or its start is empty.
SettlementDates currentSettlementDates(Db& db, const QString& calendar, const QString& kind, const QDate& reportDate,
                                       bool atReportDate);

}  // namespace tamvex
