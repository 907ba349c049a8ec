// The statement history: the stored statements of a date range, and the client-wise
// breakdown of the item MC ("Margin utilized for positions of Credit Balance Clients").
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

#include "platform/db/Db.h"

namespace tamvex {

class Session;

namespace supv {

// The headings of the history list: "WDATE", "A" ... "MF2".
QStringList historyHeadings();

// One row per stored date from `from` to `to`, by date: the date dd-mm-yyyy and the
// twelve items as plain numbers (1234.5; an empty item stays empty).
std::vector<QStringList> historyRows(Session& session, const QDate& from, const QDate& to);

// The codes whose margins the breakdown leaves out: the installation setting
// "Firms/McExcludedCodes" (codes separated by commas), "PRO" unless it is set.
QStringList mcExcludedCodes(Session& session);

struct ListQuery {
    QString sql;
    Binds binds;
};

// The MC breakdown of a date: WDATE, CODE, BAL, NET_MGR, RPLG, MARGIN, one row per credit
// balance of DRCRCODE_REAL, by code. The requirement adds the F&O margin (file type and
// type "MG13"), the MG17 margin, the currency margins (with a currency link) and the
// commodity margins of the date, for the clients with a credit balance in DRCRCODE.
ListQuery mcBreakdownQuery(Session& session, const QDate& date);

}  // namespace supv
}  // namespace tamvex
