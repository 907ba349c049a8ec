// The daily activity statement: for one client, commodity exchange and trade day, the day's
// bills, the margin the exchange requires, the day's money ledger, the collateral the firm
// holds, the margin available against the normal and the peak requirement, and the open
// positions, written as one HTML page "Daily_Activity_<client>_<exchange>_<ddmmyyyy>.html"
// in the program folder (Windows-1252, CRLF; a failed statement leaves no file). Every value
// taken from the database is HTML-escaped.
//
// The commodity tables are those of the first schema holding the commodity trade summary: the
// session's owner, the commodity back office's owner (gComDbUser), else "COMM".
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace tamvex {
class FileBatch;
class Session;
}

namespace tamvex::zarvo::daily {

// What the screen keeps for every statement of a run.
struct StatementState {
    QString nseLink;        // "" when no separate NSE database is registered
    QString nseOwner = QStringLiteral("SYSADM");
    QString nseSettNo;      // Combo5
    QString bseSettNo;      // Combo4
    QString valuationDate;  // dd-mm-yyyy, empty until the from date has been left
    QString commodityOwner; // the commodity tables' owner; empty: looked up (commodityOwner)
    // What a run of many statements reads once (startRun); none: each statement reads all.
    std::shared_ptr<struct StatementRunCache> run = {};
};

// Makes sure the commodity margins have the delivery margin column, and makes the state keep,
// for the statements of one run, the next working days, the firm's rows
// and each trade date's positions of every client (one query per date instead of per page).
void startRun(Session& session, StatementState& state);

// The owner of the commodity tables the statements read.
QString commodityOwner(Session& session);

// The NSE link and owner of SYSTEM.DBMAST ("NSE", SEP_DB "Y"); "" and "SYSADM" without one.
StatementState loadStatementState(Session& session);
// The settlement numbers and the valuation date for a from date (nothing without a link).
void settleFor(Session& session, StatementState& state, const QDate& fromDate);

struct Figures {
    double futureBill = 0, optionBill = 0, futExpiryBill = 0, optExpiryBill = 0, nextDayCharges = 0, A = 0;
    double dayBill = 0;
    double initialMargin = 0, mtmValue = 0, otherMargin = 0, delvMargin = 0, B = 0, peakMargin = 0;
    double opening = 0, receipts = 0, payments = 0, journals = 0, charges = 0, C = 0;
    double E = 0;
    double stockValue = 0, stockHaircutValue = 0, fdr = 0, commodityValue = 0, D = 0;
    double bankPayments = 0;
};

Figures statementFigures(Session& session, const StatementState& state, const QDate& tradeDate, const QString& client,
                         const QString& exchange);

// The file name of a statement (a plain file name).
QString statementFileName(const QString& client, const QString& exchange, const QDate& tradeDate);

// Writes (or replaces) the statement of the client, exchange and day; returns its path. The
// firm's address is its PARA row of the exchange, else its first PARA row. Throws on a database
// or file error, or when PARA, PARAMETERS or the client has no row (no file is written then).
// With a batch the file is put in place by the batch's commit.
QString generate(Session& session, const StatementState& state, const QDate& tradeDate, const QString& client,
                 const QString& exchange, FileBatch* batch = nullptr);

// The statements a run selects: the distinct client, exchange and trade date of the commodity
// trade summary in the range (codes from..to when `fromCode` is set, the exchange unless "ALL").
struct StatementRange {
    QDate from, to;
    QString fromCode, toCode;
    QString exchange = QStringLiteral("ALL");
};
struct StatementKey {
    QString client, exchange;
    QDate tradeDate;
    QString email;  // the mail run's recipient
};
// `forMail`: only clients whose emailenabled is "Y" and who have an EMAILNO.
std::vector<StatementKey> selectStatements(Session& session, const StatementRange& range, bool forMail);

// Export: every statement of the range; `step` runs after each. Returns the files written.
int exportStatements(Session& session, const StatementState& state, const StatementRange& range,
                     const std::function<void()>& step = {});

// E-Mail: writes the statement of every client of the range who takes them by mail and mails
// it, subject "Daily_Activity (<exchange box>) FOR <dd-mm-yyyy>-<client>", then "Daily Report
// Emailed to Clients Successfully" (or the mails that failed). Returns the mails sent; nullopt
// when the mail settings are incomplete (nothing is written).
std::optional<int> mailStatements(Session& session, const StatementState& state, const StatementRange& range);

}  // namespace tamvex::zarvo::daily
