// Numbers that no other posting has: control numbers from SYSDBSEQUENCE, bill and voucher
// numbers kept per bill type in BILLNOFILE, and GST invoice numbers counted per month,
// dealing state and bill prefix in PARTYTRN.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <map>

namespace tamvex {

class Session;

// The next value of the owner's SYSDBSEQUENCE.
double NextSysDbSequence(Session& session);

// The next bill number of the type, stored as the type's LASTNO in BILLNOFILE (a new type
// starts at 1, "CUST" at 800001, and so does a type whose LASTNO is empty):
//   "DLV"                                  DLV<n>-<ddMM of date>
//   "CUST"                                 <n>
//   BPV*, BRV*, CPV*, CRV*, JV*, CN*, DN*  <n> zero-filled to at least seven digits
// Any other type gives empty text and advances no counter. The draw is one atomic step
// (inside the caller's transaction when there is one): two workstations never get the
// same number.
QString NextBillNumber(Session& session, const QString& billType, const QDate& date);
// count numbers of the type in one draw, ascending and consecutive; empty for a type without
// numbers or count <= 0.
QStringList NextBillNumbers(Session& session, const QString& billType, const QDate& date, qint64 count);

// The largest GSTNO of the PARTYTRN rows of the date's month with that DEALING_STATECD and
// a BILLNO beginning with the prefix, plus 1 (1 when there is none). Writes nothing; the
// last two values are not read. dateText is "dd-mm-yyyy" (DbError otherwise).
//
// Callers store the number in GSTNO of their rows in the same transaction in which they
// drew it: when a transaction is open, the draw takes a lock (per prefix, state and month
// on PostgreSQL; SQLite's write lock) that keeps a second caller waiting until the first
// commits, so both never count the same rows.
qint64 NextGstNumber(Session& session, const QString& prefix, const QString& stateCode, const QString& dateText,
                     const QString& = {}, const QString& = {});
// NextGstNumber of each state, in one pass over the month's rows (each state locked as above):
// a run that numbers the clients of many states draws each state's first number here and
// counts on in memory.
std::map<QString, qint64> NextGstNumbers(Session& session, const QString& prefix, const QStringList& stateCodes,
                                         const QString& dateText);

}  // namespace tamvex
