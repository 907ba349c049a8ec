// "Show(Format)" and "Exp(Format)" of the client end of day: per client and segment the cash
// collateral to report to the clearing corporation, from CLIENT_COLL (the allocation against
// the cash the clearing corporation holds) or, with NMASS, from EN_COLREP_FINAL; and the
// cash-collateral allocation file written from it.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

#include "daily_collateral/client_eod/results/EodQuery.h"

namespace tamvex {
class Session;
}

namespace tamvex::daily {

struct AllocationExportOptions {
    QDate date;              // Text1
    QString proClients;      // Text2: the firm's own codes, comma-separated, as typed
    QString segments;        // Text3: segments to include, comma-separated; empty: all
    QString action;          // Combo1: "D" or "U" filter; any other text keeps both
    QString exch;            // Combo2: "NCL", "ICCL", "MCX", "NCDEX"
    bool vandu = false;      // Check2: header line; the MCX member file
    bool nmass = false;      // Check4: rows from EN_COLREP_FINAL; unchanged rows written too
    bool commodity = false;  // gDbMode "COM"
    QString memberId;        // the screen's member id
    QDate today;             // the session's, for the ICCL and MCCL names
};

// The row set: WDATE, SEGMENT, CMID, TMCODE, CPCODE, CLCODE, ACTYPE, AMOUNT, ACTION, and
// (not with NMASS) CASH and DIFF. Capital market without NMASS: per segment FO ... SLB with a
// SELFCC row, the allocation against the clearing corporation's cash; with NMASS: the
// reported change of EN_COLREP_FINAL's clients (no CP code, not the firm's own), by action.
EodQuery SHOW_EXP(Session& session, const AllocationExportOptions& o);
// Commodity: MCX, NCDEX and ICEX, segment "CO", clients with a PARTYMST_FIXES row of the
// exchange whose allocation differs from the cash held; action "D" or "A".
EodQuery SHOW_eXP_COM(Session& session, const AllocationExportOptions& o);
// The row set of the mode.
EodQuery showFormatRows(Session& session, const AllocationExportOptions& o);
// "Show(Format)": the row set; without a row it says "No data found for the allocation file
// of <date>".
EodQuery showFormatView(Session& session, const AllocationExportOptions& o);

// The MCX layout writes the difference column, which NMASS rows lack: the text of the
// "Validate" refusal, or empty when the file can be written.
QString allocationExportRefusal(const AllocationExportOptions& o);

// The file's name and lines (header included); rows whose cash already equals the amount are
// left out unless NMASS.
QString allocationExportName(Session& session, const AllocationExportOptions& o);
QStringList allocationExportLines(Session& session, const AllocationExportOptions& o);

// Writes the file into `folder` (a temporary file renamed at the end) and returns its path.
// Refused (the MCX layout on NMASS rows) or no line to write: tells the user, writes nothing
// and returns nullopt.
std::optional<QString> EXPFORMAT(Session& session, const AllocationExportOptions& o, const QString& folder);

}  // namespace tamvex::daily
