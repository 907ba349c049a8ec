// The rows of the statements of funds, for every client of the run in one statement: the
// statement rows proper (an opening balance and the period's postings, merged when alike)
// and the pending rows (bank vouchers not cleared by the to date, bills of the period
// posted after it). The rows come in print order: client, kind, posting date, opening
// before postings, then every other shown value, so that the running balance, kept by the
// reader, accumulates in the order the rows are printed.
#pragma once

#include <QDate>
#include <QString>
#include <optional>

#include "platform/db/Db.h"
#include "platform/db/PlannerSettings.h"

namespace tamvex {

class Session;

namespace statements {

struct StatementOptions;
struct ClearingNames;

// Columns, in order: SEQ (the client's number), KIND, WDATE, VALUE_DATE, SRCEXCH (the
// posting's exchange code), SEGMENT ("CM", "FO", "CDS", "COM"; empty on an opening row),
// SETTNO, BILLNO (a bank voucher's cheque number when it has one), TR_TYPE, NARR, FLAG (1
// opening, 2 posting), AMOUNT (credit less debit, as the client sees it), and on pending
// rows their own DEBIT and CREDIT. The clients are those of STMT_CLIENTS.
enum FundKind { kStatementRow = 1, kPendingRow = 2 };
struct FundQuery {
    QString sql;
    Binds binds;
};
// The capital-market statement, or the commodity one when the session's mode is "COM", of
// the `clients` of STMT_CLIENTS (how many chooses how the ledger is read).
FundQuery fundRowsQuery(Session& session, const StatementOptions& o, qint64 clients);

// While it lives the statement's rows are grouped by sorting them in print order, with the
// memory to sort every client's rows at once: PostgreSQL otherwise hashes them into groups,
// spilling to disk, and then sorts the groups again. On PostgreSQL in a transaction of its own
// (the settings are SET LOCAL); nothing changes on SQLite. The rows are read, or given up,
// before it goes.
class FundRowsReading {
public:
    explicit FundRowsReading(Db& db);

private:
    std::optional<Transaction> tx_;
    std::optional<SortedGrouping> sorted_;
};

// A printed line.
struct FundLine {
    QString wdate, valueDate;  // dd-mm-yyyy
    QString exch, segment, settNo, billNo, trType, narr;
    double debit = 0, credit = 0, balance = 0;
};

// Turns a client's rows into lines, keeping each table's running balance; start() before
// each client's rows.
class FundLines {
public:
    FundLines(const ClearingNames& names, bool commodity) : names_(names), commodity_(commodity) {}
    void start() { statementBalance_ = pendingBalance_ = 0; }
    FundLine line(const Row& r);

private:
    const ClearingNames& names_;
    bool commodity_;
    double statementBalance_ = 0, pendingBalance_ = 0;
};

}  // namespace statements
}  // namespace tamvex
