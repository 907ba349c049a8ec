// Order-wise and trade-wise minimum brokerage of a settlement's unposted institutional trades
// (TRN_CENTRE "I", POST100 empty, nothing delivered), for clients whose slab line is marked
// FLAG_ORDER or FLAG_TRADE:
//   OB_Brok        one per-unit rate per client, order and brokerage type: the slab minimum
//                  spread over the order's net quantity, or the slab percentage of the
//                  order's average rate when that is smaller;
//   OB_Brok_KAVRO  the same per client and order;
//   TRADE_Brok     the slab minimum as a flat brokerage per trade.
// Each fills a work table of its own (per connection) from TRNMAST and updates the trade
// table of the run, in one transaction. Brokerage is stored positive; the order-wise rates
// move the net rate against the client.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

namespace tamvex {
class Session;
}

namespace tamvex::brokerage {

struct MinimumBrokerageOptions {
    QString settNo;           // the settlement; its first two characters pick the slab lines
    QDate slabDate;           // slab lines valid on this day
    QString selectiveClient;  // only this client when set
    QString tradeTable = QStringLiteral("TRNMAST");  // the table updated: TRNMAST or TRNMAST_CUST
};

struct MinimumBrokerageResult {
    QString slabStationCode;   // the SLB_STN the slab lines were taken for
    qint64 workRows = 0;       // rows of the work table
    qint64 tradesUpdated = 0;
    // Clients for whom two slab lines priced one order (one client and brokerage type for
    // TRADE_Brok) differently: nothing was updated.
    QStringList conflictingClients;
};

// The slab settlement-type code of a settlement for OB_Brok ("NP" is "NZ" for the firms
// Xantor and Vandu) and for the other two operations.
QString orderSlabStationCode(const QString& settNo, const QString& companyName);
QString shortSlabStationCode(const QString& settNo);

MinimumBrokerageResult OB_Brok(Session& session, const MinimumBrokerageOptions& options);
MinimumBrokerageResult OB_Brok_KAVRO(Session& session, const MinimumBrokerageOptions& options);
MinimumBrokerageResult TRADE_Brok(Session& session, const MinimumBrokerageOptions& options);

}  // namespace tamvex::brokerage
