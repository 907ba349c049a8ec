// The broker's masters ("Master" of the daily collateral screens): its cash, deposits and
// guarantees per date (CASH_ALLOCATE), its repledge accounts (REPLEDGE_ACCOUNT), its clearing
// details per segment (SELFCC), the segment order (ALLOCATION_SEQ) and its own guarantees
// per date and segment (PROBG).
//
// Every save writes the one row of its key under the key's lock, in one transaction: two
// workstations saving one new date (segment) leave one row. Problems the user can mend
// throw supv::Refusal and change nothing.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <map>
#include <optional>
#include <vector>

#include "daily_collateral/tables/BrokerTables.h"

namespace tamvex {
class Session;
}

namespace tamvex::daily {

// Creates the five tables when missing and adds the columns an older layout lacks.
// ALLOCATION_SEQ is created empty.
void ensureBrokerMasters(Session& session);

// The 37 amount columns of CASH_ALLOCATE in table order (the grid's columns 3 to 39).
const QStringList& cashAmountColumns();
// The entry's label of an amount column: "FO CASH", "FO FD", "FO FUNDED BG",
// "FO NONFUNDED BG", "BANK BAL.".
QString cashAmountLabel(const QString& column);

// The cash functions serve every table of CASH_ALLOCATE's layout (CASH_ALLOCATE_COLL too).

// One date's row: amounts by column, a NULL column absent.
struct CashRow {
    QDate date;
    QString exchange;
    std::map<QString, double> amounts;
};

// The row of `date`; without a date, the row of the earliest stored date. None when there is
// no such row.
std::optional<CashRow> loadCashRow(Session& session, const QDate& date, const OwnTable& table = kCashAllocate);

// Save of the cash entry: `texts` holds each amount column's box text. A date with a row
// gets its 37 amounts (an empty box stores NULL; EXCHANGE stays); a date without one gets
// a new row with `exchange`, and then every box must hold a number. A text that is not a
// number is refused, naming its box.
void saveCashRow(Session& session, const QDate& date, const QString& exchange, const std::map<QString, QString>& texts,
                 const OwnTable& table = kCashAllocate);

// Copy: the rows of `to` become those of `from` (EXCHANGE and NULLs kept). A date onto
// itself changes nothing; an empty `from` leaves `to` empty. Returns the rows copied.
qint64 copyCashRows(Session& session, const QDate& to, const QDate& from, const OwnTable& table = kCashAllocate);

// The eighteen columns of REPLEDGE_ACCOUNT in table order (CM_NSDL ... NSLB_CDSL).
const QStringList& repledgeColumns();
// Save of the repledge accounts: `accounts` in repledgeColumns() order. The table keeps one
// row (the readers join it without a key): the saved one replaces whatever it held. A code
// longer than its column is refused.
void saveRepledgeAccounts(Session& session, const QStringList& accounts);

struct SelfCcEntry {
    QString exchange;  // a segment code
    QString flag;      // "N" or "Y"
    QString segmentPan;
    QString proId;
    QString cmId;
    QString memId;
};
// The segment's row of SELFCC, replaced or added.
void saveSelfCc(Session& session, const SelfCcEntry& entry);

// The segment's place in ALLOCATION_SEQ (1 to 9), replaced or added.
void saveAllocationSeq(Session& session, const QString& segment, int seq);

// The broker's own guarantees of a date and segment in PROBG, replaced or added; both
// amounts must be numbers.
void saveProBg(Session& session, const QDate& date, const QString& segment, const QString& funded,
               const QString& nonFunded);

// The grids' queries: every row, columns as the grids show them.
QString cashAllocGridSql(Session& session, const OwnTable& table = kCashAllocate);  // in table order, by WDATE
QString repledgeGridSql(Session& session);    // REPLEDGE_ACCOUNT
QString selfCcGridSql(Session& session);      // EXCHANGE, FLAG, SEGMENTPAN, PROID, CMID, MEMID
QString allocSeqGridSql(Session& session);    // SEG, SEQ by SEQ
QString proBgGridSql(Session& session);       // DT, SEG, FUND, N_FUND, newest first

}  // namespace tamvex::daily
