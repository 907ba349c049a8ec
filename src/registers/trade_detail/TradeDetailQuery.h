// The trade-by-trade listing of the trade details screen: the capital-market trades of a
// settlement or of a date range, with the currency trades of the same dates when combined.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

namespace tamvex {
class Session;
}

namespace tamvex::registers {

struct TradeDetailOptions {
    bool settlementWise = true;  // "Sett. Wise"; false: "Date Range"
    QString settNo;              // the settlement of the settlement-wise listing
    QString dateFrom, dateTo;    // dd-mm-yyyy, both inclusive
    QString exchange;            // its first letter picks the date-range exchange (without combine)
    bool combine = false;        // "For Combine": the currency trades too (date range only)
};

inline constexpr int kTradeDetailColumns = 19;
// Column 3, the trade date (a QDate in a line).
inline constexpr int kTradeDetailDateColumn = 2;

// The grid's header texts, in column order.
const QStringList& tradeDetailHeaders();

// One listed trade: the 19 values in column order as plain text (NULL as empty text, numbers
// in plain decimal form); the trade date, column 3, is kept as a date and its text is empty.
struct TradeDetailLine {
    QStringList values;
    QDate tradeDate;
};

// The listing, ordered by party code, scrip name and trade time. An unreadable date of a
// date-range listing lists nothing. Refuses (kit::Refusal) a combined listing when no
// separate currency database is configured.
std::vector<TradeDetailLine> tradeDetailLines(Session& session, const TradeDetailOptions& options);

// Every settlement number of SETTFILE, in the database's order.
QStringList tradeDetailSettlements(Session& session);
// The "NN" settlement of the latest period begun by today that has trades in its period;
// empty when none.
QString tradeDetailDefaultSettlement(Session& session);
// PERIODFROM and PERIODTO of the settlement (either may be invalid); nullopt when unknown.
std::optional<std::pair<QDate, QDate>> tradeDetailSettlementPeriod(Session& session, const QString& settNo);

}  // namespace tamvex::registers
