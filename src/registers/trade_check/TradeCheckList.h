// The trade check list: the F&O or NSE currency trades of a date range one by one, without
// the exchange accounts, the clients registered as trading members and the clients of
// trading-member branches.
#pragma once

#include <QDate>
#include <QString>

#include "platform/db/Db.h"

namespace tamvex {
class Session;
}

namespace tamvex::registers {

enum class TradeCheckSegment { FO, Curr };

struct TradeCheckOptions {
    TradeCheckSegment segment = TradeCheckSegment::FO;
    QString dateFrom, dateTo;  // dd-mm-yyyy, both inclusive; an empty or unreadable one lists nothing
    bool operator==(const TradeCheckOptions&) const = default;
};

// The listing's columns: ORDER_TIME, TRADE_TIME, TRADE_DATE, TRADENO, ORDERNO, CLIENTCODE,
// CLIENTNAME, SCRIPCODE, SCRIPNAME, QTY, MKTRATE, NETRATE, BROKERAGE, BUY_SELL. The F&O
// listing keeps a trade that both the old and the current trade table hold twice.
Result tradeCheckList(Session& session, const TradeCheckOptions& options);

// The last day on or before `day` with a confirmed F&O trade; `day` itself when none.
QDate tradeCheckLastDay(Session& session, const QDate& day);

// "Trade_Checklist_<from>-<to>.xls", the dates without their dashes.
QString tradeCheckExportName(const TradeCheckOptions& options);

}  // namespace tamvex::registers
