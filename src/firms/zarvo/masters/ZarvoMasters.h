// The firm's two registers: the percentage and MTM flag of each F&O client
// (ZRV_DAILYDEPOSIT90, one row per client) and the margin position typed per segment and
// date (MARGIN_POSITION). Both live in SYSADM; each save is one transaction, checked first.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

#include "core/schema/OwnTable.h"

namespace tamvex {
class Session;
}

namespace tamvex::zarvo::masters {

extern const OwnTable kZrvDailyDeposit90;
extern const OwnTable kMarginPosition;

struct PercentRow {
    QString branch, code, name, exch, shortName, category, acStatus;
    QString percentage;  // stored, else "100"
    QString mtm;         // stored, else "Y"
    bool stored = false;
};

// The enabled F&O clients with a short name that are no trading member's client account,
// by branch and code; `code` and `branch` empty: all.
std::vector<PercentRow> percentageRows(Session& session, const QString& code, const QString& branch);

struct PercentEntry {
    QString code, percentage, mtm;
};
// Stores every entry (updates the client's row, inserts one when it has none) in one
// transaction; a percentage that is no number, or a value too long, refuses the save naming
// the client and nothing changes. Tells the user.
bool savePercentages(Session& session, const std::vector<PercentEntry>& entries);

// "Percentage_<code without ->.xlsx".
QString percentageFileName(const QString& code);

// The 25 captions of the register's columns, in order.
const QStringList& marginCaptions();

// The rows of the date: 25 cells each (the date dd-mm-yyyy, the numbers as plain text).
std::vector<QStringList> marginRows(Session& session, const QDate& date);

// Replaces the date's rows by the typed rows (25 cells each; rows without any text are
// passed over; each row is stored under its own Date cell) in one transaction, after checking
// every cell; tells the user.
bool saveMarginPosition(Session& session, const QDate& date, const std::vector<QStringList>& rows);

// "MARGIN_POSITION_<date without ->.xlsx".
QString marginFileName(const QString& dateText);

}  // namespace tamvex::zarvo::masters

namespace tamvex::zarvo::masters {

// A register grid as a workbook: the heading rows in bold, then the rows; the cells of
// `numberColumns` (from 0) that read as numbers are written as numbers.
void writeRegisterWorkbook(const QString& path, const std::vector<QStringList>& headings, const std::vector<QStringList>& rows,
                           const std::vector<int>& numberColumns);

}  // namespace tamvex::zarvo::masters
