// UCC matching: the NSE client registrations of one import date and segment (UCC_CODE)
// against the client master, listing each client whose PAN, e-mail, mobile number or NSE
// cash flag differ (registrations that are not active, of disabled accounts, left out).
#pragma once

#include <QDate>
#include <QString>

#include "platform/db/Db.h"

namespace tamvex {

class Session;

namespace registers {

struct UccMatchQuery {
    QString sql;
    Binds binds;
};

// Columns UCC_CODE, UCC_PANNO, UCC_EMAIL, UCC_MOBILE, UCC_ACTIVE, ITAXNO, EMAILNO,
// MOBILENOS, ACSTATUS, NSECM; ordered by client code. The registration's texts (trimmed,
// e-mail in upper case) and the master's (PAN, e-mail, mobile and "Y"/"N" of the first
// ACTIVEFLAG position, all in upper case) are compared joined, not field by field.
UccMatchQuery uccMatchQuery(Session& session, const QDate& date, const QString& segment);

// Registrations imported for the date, exchange NSE and the segment.
qint64 uccRegistrations(Session& session, const QDate& date, const QString& segment);

// The latest import date of NSE registrations (the screen's date at load); invalid when none.
QDate latestUccDate(Session& session);

// "UCC_<ddmmyyyy>_<segment>.xls"
QString uccMatchFileName(const QDate& date, const QString& segment);

}  // namespace registers
}  // namespace tamvex
