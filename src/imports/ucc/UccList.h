// The "Custom Import" frame's list of registrations and its change of one row's ACTIVE.
#pragma once

#include <QDate>
#include <QString>

#include "platform/db/Db.h"

namespace tamvex {

class Session;

// Filters of the list; an empty one filters nothing.
struct UccFilter {
    QString dateText;  // dd-mm-yyyy
    QString segment;
    QString exchange;
};

// The list's query: TDATE, CODE, EXCH, SEG, ACTIVE of UCC_CODE, oldest date first. DbError
// when the date is no dd-mm-yyyy date.
struct UccListQuery {
    QString sql;
    Binds binds;
};
UccListQuery registrationList(Session& session, const UccFilter& filter);

// The latest list date of UCC_CODE on or before `day`; `day` when it has none.
QDate latestRegistrationDate(Session& session, const QDate& day);

// What a list of the filter holds, for "No data found for ...": "the registrations of
// 15-06-2024, Seg CM, Exch NSE".
QString registrationListWhat(const UccFilter& filter);

// The row to change and its new ACTIVE (a single blank is kept as a blank).
struct UccEdit {
    QString dateText;
    QString code;
    QString exchange;
    QString segment;
    QString active;
};

// Sets ACTIVE on every row of that date, code, exchange and segment; shows "Record Update
// Successfully" when rows changed, otherwise says that no row matched. Returns the rows
// changed. DbError for a date that is no date or a value too wide for its column.
qint64 updateRegistration(Session& session, const UccEdit& edit);

}  // namespace tamvex
