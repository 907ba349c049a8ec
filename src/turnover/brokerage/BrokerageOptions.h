// What a brokerage run of one settlement reads from the "Brokerage Calculation" screen.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

namespace tamvex::brokerage {

enum class BrokerageType { Normal, Delivery, SameDay };

// The trade books a run prices: the ordinary one, or the custodial clients' one.
inline constexpr const char* kTradeBook = "TRNMAST";
inline constexpr const char* kCustodialTradeBook = "TRNMAST_CUST";

struct SettlementOptions {
    QString settNo;                              // Combo1; an empty one selects no trade
    QDate slabDate;                              // DTP1: lock date and validity of own and group slabs
    QString tradeTable = QLatin1String(kTradeBook);
    BrokerageType type = BrokerageType::Normal;  // Combo2
    QString client;                              // Text3, selective client
    QString scrip;                               // Text4, selective scrip
    QStringList ignoredClients;                  // Text1, Text2, Text5 (empty ones left out)
};

// A run of the screen: one settlement, or every listed settlement of a station starting on a date.
struct BrokerageRunOptions {
    bool dateBasis = false;
    QDate date;           // Text8, date basis
    QString stationCode;  // Text7
    SettlementOptions settlement;
};

}  // namespace tamvex::brokerage
