// The mismatch amount report: for each day of a range, the bank vouchers whose posting date
// and real (clearing) date fall on different sides of the day, kept per day in MISMATCH_TB.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

namespace tamvex {

class Session;

namespace supv {

// Whose vouchers: the client and settlement bank accounts, or the clients.
enum class MismatchSide { BankGroup, ClientGroup };

// Show: replaces the range's MISMATCH_TB rows by the days' rows in one transaction. A
// voucher (a bank voucher row of PARTYTRN or PARTYTRN_OPN on an account of the side) is
// listed on every day of the range on which it was posted after the day and realised on or
// before it, or posted on or before the day and realised after it or not at all. One
// statement reads both ledgers once for all days. Returns the rows stored; a range whose
// first day is after its last changes nothing.
qint64 computeMismatch(Session& session, const QDate& from, const QDate& to, MismatchSide side);

// The range's rows by TDATE, PARTY_CD and WDATE, as the grid shows them (columns 1 to 10).
QStringList mismatchHeadings();
std::vector<QStringList> mismatchRows(Session& session, const QDate& from, const QDate& to);

// "Enh_Mismatch_Record_" and the to-date as ddmmyyyy, ".xls".
QString mismatchExportName(const QDate& to);

}  // namespace supv
}  // namespace tamvex
