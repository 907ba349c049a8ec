// The bulk transfer screen's reads: the firm's beneficiary accounts as list entries, what one
// of them holds per client and scrip up to a date with the value at a rate date, and the
// defaults the mode boxes look up (the F&O exchange, the client's MTF account).
#pragma once

#include <QDate>
#include <QString>
#include <map>
#include <utility>
#include <vector>

#include "movement/holding_block/HoldingBlock.h"

namespace tamvex {

class Db;
class Session;

namespace transfers::bulk {

inline constexpr char kBulkTransferMenu[] = "frmbulktrf";
inline constexpr int kSettNoWidth = 15;  // DEMATLGR.SETTNO
inline constexpr int kListed = 10;       // lines or codes named in one message

// One beneficiary account: DP id, account at that DP and the beneficiary's client code, as
// the stock movement screen lists them.
using BenAccount = movement::Beneficiary;

// The first F&O exchange of the account's F&O beneficiary account; empty when it has none.
QString foExchange(Session& session, const QString& targetClient);
// The client's MTF account (PARTYMST.MGNCODE) as code and name; empty when there is none.
std::pair<QString, QString> mtfAccount(Session& session, const QString& client);

struct ShowOptions {
    QString source;  // the giving account's client code
    QDate date;      // ledger rows up to this date
    QDate rateDate;  // invalid: every rate is 0
    QString scrip;   // empty: every scrip
    QString client;  // empty: every client
};

struct BulkHolding {
    QString client, clientName, scrip, scripName, isin;
    double qty = 0;   // may be negative
    double rate = 0;  // closing rate of the rate date, else clearing rate, else 0
};

struct ShowResult {
    std::vector<BulkHolding> rows;
    double totalValue = 0;  // qty x rate over every row
};

// Non-zero balances of the giving account per client and scrip ("B" rows), ordered by
// client and scrip; one grouped pass joined once to the masters and one rate row per scrip.
ShowResult bulkHoldings(Session& session, const ShowOptions& o);

// What the account holds now (every date) of the given client and scrip pairs: "B" rows,
// debit minus credit, signed; the pairs' ledger rows only, read through the client-first
// index. Pairs without ledger rows are not in the map.
using HoldingKey = std::pair<QString, QString>;  // client, scrip
std::map<HoldingKey, double> currentHoldings(Session& session, const QString& account, const std::vector<HoldingKey>& pairs);

}  // namespace transfers::bulk
}  // namespace tamvex
