// TradeDetailReport.csv: Windows-1252, CRLF, the fixed header line; a field holding a comma or
// a quote is quoted (RFC 4180), so a name like "Shah, Anil" stays one field. Written from the
// database (each field followed by ",", dates 05-Jan-2024) or from the grid (fields joined by
// ",", dates as the grid shows them). A line break inside a value becomes a blank, so that
// every trade stays one line.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "registers/trade_detail/TradeDetailQuery.h"

namespace tamvex {
class Session;
}

namespace tamvex::registers {

inline constexpr const char* kTradeDetailCsvHeader =
    "TRADE_ORDERTIME,TRADE_TRADETIME,TRADE_DATE,TRADE_NO,ORDER_NO,CONTRACT_NOTE_NO,CODE,NAME,SCRIP_NAME,PURQTY,"
    "SALEQTY,TOTAL_QTY,TRN_MKTRATE,TRN_NETRATE,BROK,VALUE,SCRIPCODE,USERID,EXCH";

// <program folder>/TradeDetailReport.csv
QString tradeDetailCsvPath(Session& session);

// "05-Jan-2024" whatever the workstation's language; empty for no date.
QString tradeDetailCsvDate(const QDate& date);

// The file from the database's lines.
void writeTradeDetailCsvFromLines(const QString& path, const std::vector<TradeDetailLine>& lines);
// The file from the grid's rows, each the texts of its 19 cells.
void writeTradeDetailCsvFromGrid(const QString& path, const std::vector<QStringList>& rows);

}  // namespace tamvex::registers
