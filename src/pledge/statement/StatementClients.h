// Which clients a pledge statement covers. Every statement client is a ledger client
// (account group "Sundry Debtors/Creditors", equal to its first group level) with a name
// that does not begin "DM-", "SM-", "AP-" or "SB-", and not closed on the as-on date (status
// "Closed" with a status date, else introduction date, on or before it). A filled Client box
// lists the codes: split at each comma, every piece as typed.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

namespace tamvex {

class Db;

namespace pledge {

// The codes of a Client (or Pledge Code) box; an empty box lists none.
QStringList boxCodes(const QString& box);

// Conditions on a client master row under alias `p`.
QString ledgerClient(const QString& p);
QString namedClient(const QString& p);
// `asOn` is the bind of the as-on date (":ASON").
QString openClient(const QString& p, const QString& asOn);
QString statementClient(const QString& p, const QString& asOn);

// The listed clients of one build, kept in this connection's work table PLEDGE_LISTED.
class ListedClients {
public:
    // Every client (no filter).
    ListedClients() = default;
    // The codes of a filled Client box; every client when the box is empty.
    static ListedClients ofBox(Db& db, const QString& box);

    bool all() const { return all_; }
    // " AND <expr> IN (listed codes)", or nothing for every client.
    QString in(const QString& expr) const;

private:
    bool all_ = true;
};

}  // namespace pledge
}  // namespace tamvex
