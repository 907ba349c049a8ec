// The stock ledger: the entries of STOCKTRN for one settlement, optionally for a range of
// client codes and a range of scrip codes, as a report ("report.txt" at 12 characters an
// inch, 60 lines a page). Entries whose scrip is not in SHAREMST are left out.
#pragma once

#include <QString>

#include "platform/db/Db.h"

namespace tamvex {

class Report;
class Session;
struct ReportColumn;

namespace stock {

enum class StockLedgerOrder { None, DateWise, CodeWise, Alphabetical };

struct StockLedgerOptions {
    QString settNo{};
    QString fromText{}, toText{};      // the period as typed: shown in the heading only
    QString clientFrom{}, clientTo{};  // both ends included; tested only when clientFrom is set
    QString scripFrom{}, scripTo{};    // the same for scrips
    StockLedgerOrder order = StockLedgerOrder::DateWise;
    bool operator==(const StockLedgerOptions&) const = default;
};

struct StockQuery {
    QString sql;
    Binds binds;
};

// The ledger's query. Columns: SH_NAME, SCRIPCD, BILLNO, SDATE, NARR, SETTNO, TR_DATE,
// RECVDQTY (OUTDEMAT of a sale bill, else 0), DEBIT, DELVQTY (DEMAT of a purchase bill,
// else 0), CREDIT, BAL_QTY (CREDIT - DEBIT), BALANCE (stored RECVDQTY - DELVQTY).
StockQuery stockLedgerQuery(Session& session, const StockLedgerOptions& options);

// The ledger run and laid out as a report.
Report stockLedgerReport(Session& session, const StockLedgerOptions& options);

// The distinct settlement numbers of the calendar, in order.
QStringList settlementNumbers(Session& session);

// The settlement with ledger entries that starts last on or before `day`; empty when none.
QString latestLedgerSettlement(Session& session, const QDate& day);

// A quantity column of the stock reports: whole shares without decimals, totalled.
inline constexpr const char* kQuantityFormat = "0.###";
ReportColumn quantityColumn(const char* field, const char* caption, int width);

// A stock report with its title, headed by the company's name when it has one.
Report titledStockReport(Session& session, const QString& title);

// Characters per inch of the ledger's and the statement's text files.
inline constexpr double kStockReportPitch = 12;

}  // namespace stock
}  // namespace tamvex
