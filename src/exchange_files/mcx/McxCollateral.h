// The MCX client collateral allocation of a firm that clears its own commodity business:
// the collateral and margin files into EN_NMASS_COMM, the client and segment positions
// (EN_COMM_COLREP, EN_COMM_COLREP_ALLO), the day's up/down marks (EN_COMM_COLREP_FINAL),
// the up/down list with its proprietary lines and the MCCLCOLL upload file.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

#include "core/schema/OwnTable.h"

namespace tamvex {
class Session;
}

namespace tamvex::mcx {

extern const OwnTable kNmassComm;        // unique by WDATE, SEGMENT, CODE
extern const OwnTable kCommColRep;       // client level
extern const OwnTable kCommColRepAllo;   // client and segment level
extern const OwnTable kCommColRepFinal;  // with the up/down marks

// MEMID of the MCX row of SELFCC, "PRO" when there is none or it is empty: the code the
// files' own-account lines ("*OWN*") are stored under.
QString ownAccountCode(Session& session);

struct McxImport {
    QDate date;                              // the import date
    QString segment = QStringLiteral("MCX");
    QString ownCode = QStringLiteral("PRO");  // ownAccountCode()
};

// The collateral file: header and "All amounts in Rs." lines skipped; field 5 client, 10
// cash, 11 non-cash (NUMBER(14,2)), at most 12 fields. The margin file: record "30" lines
// only; field 4 client, 13 + 16 the margin, each the leading number of its text. Each
// writes its own columns of the rows of its clients, inserting the rows that are missing
// with zero in the others, in one transaction; a bad line throws ImportError naming the
// file and line and nothing is changed. Returns the clients stored, with the data lines
// read in `read`; 0 when the file gave none and -1 when it is missing (each said in a
// "Validate" message).
qint64 importMcxCollateral(Session& session, const McxImport& in, const QString& path, qint64* read = nullptr);
qint64 importMcxMargin(Session& session, const McxImport& in, const QString& path, qint64* read = nullptr);

// Replaces the date's client and segment positions from the date's imported rows: a
// shortfall sits whole on the client's greatest-margin segment (the lowest segment name
// among equal margins), releasable cash is spread from the smallest margin upward, each
// segment giving no more than its own surplus backed by its own cash. False, with a
// "Validate" message naming the import, when the date has no imported rows.
// EN_NMASS_COMM with its unique key (WDATE, CODE, SEGMENT), which the imports upsert on.
void ensureNmassComm(Session& session);

bool calcCommCollateral(Session& session, const QDate& date);

// Replaces the date's final rows from the segment positions; false, naming Calc, when the
// date has none. The final rows of the date, for the grid.
bool buildCommFinal(Session& session, const QDate& date);
QString finalRowsSql(Session& session);  // binds :D

struct UpDownOptions {
    QDate date;
    QString proClients;  // comma-separated, each code as typed
    bool upperSide = false;
    QString filter = QStringLiteral("BOTH");  // "D", "U", anything else both
};

struct UpDownLine {
    QString wdate;  // 05-Jan-2024
    QString segment, cmid, tmcode, cpcode, clcode, actype;
    qint64 paise = 0;
    QString action;  // "U" or "D"
};

// The client lines (segment, then client) and after them one proprietary line per segment,
// clearing member and trading member.
std::vector<UpDownLine> upDownList(Session& session, const UpDownOptions& o);
QStringList upDownColumns();  // WDATE, SEGMENT, CMID, TMCODE, CPCODE, CLCODE, ACTYPE, AMOUNT, ACTION

// Writes "MCCLCOLL_<CMID|PRO>_<today ddmmyyyy>.001" into the program folder and returns its
// path; an empty path when refused ("Validate" said why: the date not built by Show, an MCX
// row of SELFCC without CMID, nothing to export).
QString exportMcxAllocation(Session& session, const UpDownOptions& o);

}  // namespace tamvex::mcx
