// What the firm's beneficiary accounts hold for each client and scrip, valued at the closing
// rates of a date, with each client's ledger balance: the rows the transfer screen lists.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

namespace tamvex {

class Session;

namespace transfers {

enum class PoaFilter { All, Poa, NonPoa };

struct HoldingsOptions {
    QString client;       // empty: every client
    QString beneficiary;  // beneficiary account (DEMATLGR.CLIENTCD); empty: every account
    QString scrip;
    QString branch;       // the client's branch, "HO" when it has none
    QString group;
    PoaFilter poa = PoaFilter::All;
    QStringList listed;   // include/exclude list of client codes
    bool include = true;  // the listed clients only, else every client but them
    bool creditorOnly = false;
    double debitUpTo = 0;  // > 0: clients whose balance is at least minus this amount
    QDate rateDate;        // invalid: every rate is 0
    QString dpId;          // non-empty: replaces every row's depository id and account
    QString dpAccount;
};

struct HoldingRow {
    QString client, clientName, scrip, scripName, isin;
    double holding = 0;
    double rate = 0;
    double value = 0;
    QString dpCode, dpAccount, beneficiary;
    bool hasBalance = false;
    double balance = 0;  // credit minus debit over every ledger row of the client
};

// Positive holdings per client, scrip and beneficiary account, ordered by client name and
// scrip name; one statement over the ledgers.
std::vector<HoldingRow> transferHoldings(Session& session, const HoldingsOptions& o);

}  // namespace transfers
}  // namespace tamvex
