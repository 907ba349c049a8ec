// The clients of the per-client register runs: the export's client list (clients with
// movements in the period, and those holding securities from before it) and the mail list
// (clients with movements in the period and an e-mail address). Both leave out the codes of
// "Ignore Client".
#pragma once

#include <QChar>
#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

namespace tamvex {

class Session;

namespace registers {

struct RegisterListFilter {
    QDate from, to;                  // "Date From", "To"
    QDate activityFrom, activityTo;  // the settlement-period bounds of the period
    QString clients;                 // "Client": codes separated by commas; empty: all
    QString ignoreClients;           // "Ignore Client": codes separated by commas
    QString branch;                  // "Branch" (the export's list only)
    QChar exchange;                  // 'N' "Nse", 'B' "Bse"; null "Both"
    bool activeOnly = false;         // "Active Client Only"
    bool datetoOnly = false;         // "Dateto Code Only"
    bool ignoreOpening = false;      // "Ignore Opening" (the export's list only)
};

struct RegisterClient {
    QString code, name, email;
};

// A code list as typed: split at each comma, each item kept exactly (blanks included).
QStringList registerCodeList(const QString& text);

// The export's clients, by code: movements ('C' rows of a known scrip and client) in the
// period, and unless "Ignore Opening" clients whose holdings before the period do not net to 0
// over all their scrips; each once.
std::vector<RegisterClient> securityRegisterExportClients(Session& session, const RegisterListFilter& f);

// The mail's clients, by code: movements in the period and an e-mail address; no branch, no
// clients with only holdings from before the period.
std::vector<RegisterClient> securityRegisterMailClients(Session& session, const RegisterListFilter& f);

}  // namespace registers
}  // namespace tamvex
