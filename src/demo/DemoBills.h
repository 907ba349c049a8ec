// The demo firm's bills, as its billing leaves them beside the ledger postings: DELV100 (one
// per capital-market settlement bill), FOBILL (derivatives) and, in the commodity back office,
// COBILL; a derivatives or commodity bill per client, day and exchange. Charges and GST
// follow the client's state against the dealing state.
#pragma once

#include <QDate>
#include <QString>
#include <map>
#include <memory>
#include <tuple>

namespace tamvex {
class BulkInsert;
class Db;

class DemoBills {
public:
    // `commodityOwner` empty: no commodity bills are written.
    DemoBills(Db& db, const QString& owner, const QString& commodityOwner);
    ~DemoBills();

    // `net` is what the client owes on the bill (negative: what it is owed).
    void cash(const QString& client, const QString& state, const QString& settNo, const QString& billNo, const QDate& trade,
              const QDate& delivery, double net);
    void derivatives(const QString& client, const QString& state, const QString& exchange, const QDate& day, double net);
    void commodity(const QString& client, const QString& exchange, const QString& billNo, const QDate& day, double net);
    // Writes the day's derivatives and commodity bills.
    void endOfDay();
    // Returns the bills written.
    qint64 finish();

private:
    struct Daily {
        QString state, billNo;
        double net = 0;
    };
    using Key = std::tuple<QString, QString, QDate>;  // client, exchange, day

    std::unique_ptr<BulkInsert> delv_, fo_, co_;
    std::map<Key, Daily> foDay_, coDay_;
};

}  // namespace tamvex
