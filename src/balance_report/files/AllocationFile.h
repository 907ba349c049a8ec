// The cash-collateral allocation file for the clearing corporations ("Exp(Format)"): one
// line per client (and the member's own account) and segment with the cash allocated to
// it, from EN_PEAK_FINAL_N. Windows-1252, CRLF, 15 comma-separated fields, no quoting.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

#include "balance_report/files/BalanceViews.h"

namespace tamvex {
class Session;
}

namespace tamvex::balance {

struct AllocationFileInputs {
    QDate date;
    QDate previousBill;  // "MTM T1 Date": the capital market's lines tell the change since then
    QString exch;        // Combo2
    QString segments;    // Text2
    bool vandu = false;  // Check2: header, changed lines only, action "A"
    QString memberId;
    bool commodity = false;
    QDate today;         // the session's, for the ICCL and MCCL names
};

// The file's name (MCCLCOLL_..., ICCLCOLL_..., <member>_ALLOC_...); the MCX member code is
// read from SELFCC when the name needs it.
QString allocationFileName(Session& session, const AllocationFileInputs& in);

// The rows the file is made of: segment indicator, member code, CP code, client code,
// account type, amount, previous amount.
ViewQuery allocationSelection(Session& session, const AllocationFileInputs& in);

// The file's lines, header included; none when no client line is to be written.
QStringList allocationFileLines(Session& session, const AllocationFileInputs& in);

// Writes the file into `folder` (a temporary file renamed at the end); returns its path.
// Without a line to write: says "No data to export for the allocation file of <date>",
// writes nothing and returns nullopt.
std::optional<QString> EXPFORMAT(Session& session, const AllocationFileInputs& in, const QString& folder);

// 1200, 1234.5, -50: no grouping, no trailing zeros.
QString plainAmount(double amount);

}  // namespace tamvex::balance
