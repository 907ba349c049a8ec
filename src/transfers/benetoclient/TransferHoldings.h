// What the firm's beneficiary accounts hold for each client and scrip, valued at the closing
// rates of a date, with each client's ledger balance: the rows the transfer screen lists, and
// the lines of one booked transfer beside the holding before and after it.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>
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
    double holding = 0;      // net holding in the account
    double transferred = 0;  // edit view: what the transfer took out of it
    double rate = 0;         // of the rate date, else the scrip's latest rate before it, else 0
    double value = 0;        // (holding + transferred) x rate
    QString dpCode, dpAccount, beneficiary;
    bool hasBalance = false;
    double balance = 0;  // credit minus debit over every ledger row of the client
};

// Positive holdings per client, scrip and beneficiary account, ordered by client name and
// scrip name; one statement over the ledgers.
std::vector<HoldingRow> transferHoldings(Session& session, const HoldingsOptions& o);

// One booked transfer: its beneficiary rows of the date under the reference number.
struct TransferKey {
    QDate date;
    QString reference;  // SCROLLNO of its rows
};

// The lines of the transfer (one per client, scrip and account with a transferred quantity),
// each with the account's net holding, under the filters of `o` (the balance filters aside).
std::vector<HoldingRow> transferEditView(Session& session, const HoldingsOptions& o, const TransferKey& key);

// The last day on or before `day` with closing rates (RATEFILE); invalid when there is none.
QDate latestClosingRateDate(Session& session, const QDate& day);

// The client's ledger balance: credit minus debit over all its PARTYTRN rows; 0 when none.
double ledgerBalance(Session& session, const QString& client);

// DPCODE and DPACCOUNTNO of a party (empty when null); nullopt when the party master has no
// such code.
std::optional<std::pair<QString, QString>> partyDp(Session& session, const QString& code);

}  // namespace transfers
}  // namespace tamvex
