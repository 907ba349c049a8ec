// A day's trades, or the open positions at that day, of the F&O, currency and cash segments
// ("Excel Format"), and the day's counted F&O trades of one client ("Trade File").
#pragma once

#include <QDate>
#include <QString>

#include "platform/db/Db.h"

namespace tamvex {
class Session;
}

namespace tamvex::statements::trades {

extern const char* const kExcelFormatMenu;  // "excel_frmt"
extern const char* const kTradeFileMenu;    // "tr_exp"
extern const char* const kDefaultClientKey; // "Firms/TRADEFILE_DEFAULT_CLIENT"

enum class TradeList { FOTRADE, CDTRADE, CMTRADE, FOPOSITION, CDPOSITION, CMPOSITION };
QString listName(TradeList list);  // "FOTRADE" ...

struct TradeListOptions {
    TradeList list = TradeList::FOTRADE;
    QDate date;       // Text1
    QDate closeDate;  // Text4: the closing prices of the F&O and currency positions
    QString client;   // Text2, empty for all
    bool summary = false;  // Check1: the _SUMM books
};

struct Query {
    QString sql;
    Binds binds;
};

Query tradeListQuery(Session& session, const TradeListOptions& o);
// "FOPOSITION_05042024.CSV"
QString tradeListFileName(TradeList list, const QString& dateText);
// The latest F&O closing-price date not after the day; invalid when there is none.
QDate closingPriceDate(Session& session, const QDate& day);

// The counted F&O trades of a day, of one client or of all.
Query tradeFileQuery(Session& session, const QDate& day, const QString& client);
// The latest day up to today with a counted F&O trade (and, withCash, a cash trade); the
// screens' default date. Invalid when there is none.
QDate lastTradeDay(Session& session, bool withCash);
// "TRADE_05-04-2024.csv": the date box's text as it stands.
QString tradeFileName(const QString& dateText);

}  // namespace tamvex::statements::trades
