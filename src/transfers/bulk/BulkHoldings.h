// The bulk transfer screen's reads: the firm's beneficiary accounts as list entries, what one
// of them holds per client and scrip up to a date with the value at a rate date, and the
// defaults the mode boxes look up (the F&O exchange, the client's MTF account).
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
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
    double qty = 0;
    // Closing rate of the rate date, else clearing rate; a scrip without either that day takes
    // its latest rate before it (rateDate says which day); 0 when it has none at all.
    double rate = 0;
    QDate rateDate;  // invalid: no rate
};

struct ShowResult {
    std::vector<BulkHolding> rows;     // the balances above zero: what can be transferred
    std::vector<BulkHolding> belowZero;  // balances below zero, not listed nor valued
    double totalValue = 0;  // qty x rate over every row
    QStringList earlierRates;  // scrips valued at a rate of a day before the rate date: "S1 (rate of 11-06-2024)"
    QStringList withoutRate;   // scrips with no rate on or before it (valued 0)
};

// The balances of the giving account per client and scrip ("B" rows), ordered by client and
// scrip; one grouped pass joined once to the masters, the rates looked up once per scrip.
ShowResult bulkHoldings(Session& session, const ShowOptions& o);

// What Show tells of the balances below zero of `account` (the first kListed named).
QString belowZeroText(const std::vector<BulkHolding>& belowZero, const QString& account);
// How the Total Value took its rates, for the box's tooltip; empty when every scrip had its rate
// on the rate date.
QString valuationNote(const ShowResult& shown, const QDate& rateDate);

// What the account holds now (every date) of the given client and scrip pairs: "B" rows,
// debit minus credit, signed; the pairs' ledger rows only, read through the client-first
// index. Pairs without ledger rows are not in the map.
using HoldingKey = std::pair<QString, QString>;  // client, scrip
std::map<HoldingKey, double> currentHoldings(Session& session, const QString& account, const std::vector<HoldingKey>& pairs);

}  // namespace transfers::bulk
}  // namespace tamvex
