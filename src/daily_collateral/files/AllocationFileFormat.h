// The family of cash-collateral allocation files for the clearing corporations, as the
// balance reporting and the client end of day write them: the three kinds of name, the
// header lines, the fifteen comma-separated fields (six empty fillers before the action),
// dd-Mon-yyyy dates and plain amounts; Windows-1252, CRLF, no quoting.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

namespace tamvex {
class Session;
}

namespace tamvex::daily {

struct AllocationFileName {
    QDate date;          // the report date: "<member>_ALLOC_<ddmmyyyy>.T0001"
    QDate today;         // the session's: the ICCL and MCCL names
    QString exch;        // the clearing corporation box: "NCL", "ICCL", "MCX", "NCDEX"
    QString segments;    // the segment box, as typed
    bool vandu = false;  // "VANDU"
    QString memberId;
};

// "MCCLCOLL_<MCX member>_<today>.001" with VANDU when the segment box or the exchange is
// "MCX" (the MCX member from SELFCC, "PRO" when missing); else "ICCLCOLL_<member>_<today>
// _0001.csv" for ICCL; else "<member>_ALLOC_<date>.T0001".
QString allocationFileName(Session& session, const AllocationFileName& in);

// The header lines.
extern const char* const kAllocationHeader;       // "...,TRADING CODE,..."
extern const char* const kAllocationHeaderMcx;    // "...,TRADING MEMBER CODE,..."
extern const char* const kAllocationHeaderShort;  // "CURRENT DATE,SEGMENT,CM CODE,TM CODE,..."

// 05-Dec-2026.
QString allocationFileDate(const QDate& date);
// 1200, 1234.5, -50: no grouping, no trailing zeros.
QString allocationAmount(double amount);
// Fields 1 to 8, six empty fillers, the action.
QString allocationLine(const QStringList& fields, const QString& action);

// Writes the lines into folder/safeFileName(name) through a temporary file; returns the path.
QString writeAllocationFile(const QString& folder, const QString& name, const QStringList& lines);

}  // namespace tamvex::daily
