// What the balance reporting screen reads when it opens, and the dates it derives from the
// reporting date. The member id is the screen's own: it names the firm's rows and files, so
// it never depends on which screen was opened before.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

namespace tamvex {
class Session;
}

namespace tamvex::balance {

inline constexpr const char* kBalanceReportMenu = "bal_rep";

struct BalanceScreenState {
    QString proClient;    // PRO_CLIENT of PARA: the firm's own codes, comma-separated
    QString ledgerTable;  // "DRCRCODE" or "DRCRCODE_REAL"
    QString memberId;     // station "N"'s member id; commodity: SELFCC's MCX MEMID, else "PRO"
    bool commodity = false;
    QStringList exchItems;
    QString exchText;
    bool rplgWithinFinBal = true;  // "Rplg<=FinBal": unticked for Kavro
};

// Makes sure of the masters and SELFCC's columns, reloads the separate databases and PARA's
// switches, and reads the member id.
BalanceScreenState startBalanceReport(Session& session);

// The dates the screen fills from the reporting date (dd-mm-yyyy); an empty text where
// there is none to give (the box keeps what it held).
struct DerivedDates {
    QString mtmT1;    // the last bill date before the date
    QString ucc;      // the last bill date before that
    QString fifthWorkingDay;
};
DerivedDates deriveDates(Session& session, const QDate& date);

}  // namespace tamvex::balance
