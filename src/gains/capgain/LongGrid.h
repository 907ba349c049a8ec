// The capital gain statement of "Long Grid" over the last FIFO run of this connection
// (LONGTERMTEMP_M): the rate settlement in force, the statement queries, the grid's heading
// layouts and the default statement (realised parcels, stock and suspense stock, summary and
// expenses), written into a StatementSheet.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "gains/FifoRun.h"
#include "gains/capgain/StatementWriter.h"
#include "platform/db/Db.h"

namespace tamvex {
class Session;
}

namespace tamvex::gains {

// What "Grid Show" of the FIFO screen hands over: its client, its period, its rate basis and
// the NSE and BSE rate settlements in force at the period's end.
struct LongGridInput {
    QString client;
    QString from;  // "dd-mm-yyyy"
    QString to;
    FifoRate rate = FifoRate::Market;
    QString nseSettlement;
    QString bseSettlement;
};

// The input of "Grid Show": the settlements are those of showsettno_NEW for the period's end.
LongGridInput gridShowInput(Session& session, const QString& client, const QString& from, const QString& to,
                            FifoRate rate);

// The boxes of the screen that a statement reads.
struct LongGridOptions {
    QString client;                       // Text1; empty: every client of the work table
    QString from, to;                     // Text2, Text3, "dd-mm-yyyy"
    QString nseSettlement, bseSettlement;  // Text4, Text5
    QString reportType = QStringLiteral("All");  // Combo1: "All", "Jobbing", "Short", "Long"
    bool dateWise = false;                // Check1
    bool operator==(const LongGridOptions&) const = default;
};

// The report types of Combo1, in list order.
QStringList reportTypes();

// The settlement in force on `date` ("dd-mm-yyyy"): for "NSE" the RATE_SETTNO of the rate
// rows dated on the latest PERIODFROM of SETTFILE strictly before the date, for "BSE" the
// CLG_SETTNO of CLGRATE the same way; of several settlements on that day the greatest. Empty
// for no row, a null settlement, another exchange or a text that is no date.
QString showsettno_NEW(Session& session, const QString& exchange, const QString& date);

// The closing rates of the NSE settlement bound as :NSE (RATE_CODE, CLOS) and the clearing
// rates of the BSE one bound as :BSE (CLG_SCRIPCD, CLG_RATE), as subqueries to join: one rate
// per scrip, that of its latest rate date.
QString closingRates(const Session& session);
QString clearingRates(const Session& session);

struct StatementQuery {
    QString sql;
    Binds binds;
};

// The default statement's query: per client and scrip name (and per buy and sale date with
// "Date Wise") the jobbing, short-term (DAYS below 365) and long-term parcels, the open stock
// and the unmatched sales, ordered by client and scrip name. An empty client takes every
// client. Throws std::invalid_argument for a report type not in the list.
StatementQuery LongdtStr(const Session& session, const LongGridOptions& options, const QString& client);

// The jobbing lines of the firm layouts, of `client` (not of every client): SCRIP, SH_NAME,
// CODE, BDATE, BQTY, BRATE, PURVALUE, SDATE, SQTY, SRATE, SELLVALUE, DAYS, SPECULATION,
// SHORTTERM, LONGTERM, LONGTERM1, MRATE, PAR_NAME, ITAXNO.
StatementQuery LongdtStr_New(Session& session, const QString& client);

// The heading layouts: a sheet of 6 rows (rows 0 to 4 fixed) and 19 columns, the title rows
// and the captions of row 4.
enum class HeaderLayout { Default, Vandu, Pelko };
StatementSheet GridHeader(const Session& session, const LongGridOptions& options,
                          HeaderLayout layout = HeaderLayout::Default);

// Which statement "Show" writes, by the company name (case-sensitive prefixes).
enum class StatementLayout { Default, Pelko, Vandu };
StatementLayout statementLayout(const Session& session);

// "Show": the statement of the options. Throws DbError, std::invalid_argument ("Invalid Date").
StatementSheet showStatement(Session& session, const LongGridOptions& options);

// The default statement, whatever the company: for an empty client box one complete statement
// per client of the work table, one below the other.
StatementSheet defaultStatement(Session& session, const LongGridOptions& options);

// The branch export's statements: for each of `clients` in turn the sheet that showStatement
// gives for it, read in one pass over the work table, handed to `each`.
void eachStatement(Session& session, const LongGridOptions& options, const QStringList& clients,
                   const std::function<void(const QString& client, const StatementSheet& sheet)>& each);

// The clients of a branch for the export: PARTYMST accounts of the group "Sundry
// Debtors/Creditors" whose BRANCHIND (empty: "HO") is the branch, by code.
QStringList branchClients(Session& session, const QString& branch);

// The file of a client's exported statement: <program folder>/LONGTERM/<client>_LongTermShortTerm.xls
// (written as .xlsx by the grid), the name made safe; the folder is made when missing.
QString exportPath(Session& session, const QString& client);

}  // namespace tamvex::gains
