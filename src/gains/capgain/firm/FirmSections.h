// The sections of the firm capital gain statements (Pelko and Vandu layouts), each written
// into a statement sheet from the writer's current row and ending on its own last row.
#pragma once

#include <QDate>
#include <optional>
#include <vector>

#include "gains/capgain/LongGrid.h"
#include "gains/capgain/StatementBlocks.h"
#include "gains/capgain/StatementWriter.h"
#include "gains/capgain/firm/Grandfathering.h"

namespace tamvex::gains {

inline constexpr int kFirmLastCol = kStatementLastCol;

// A sold parcel (matched buys of one scrip, buy date and rate, sale date and rate) or a
// jobbing line of the statement's client, as the summary and the details read them.
struct FirmTrade {
    QString scrip, code;
    std::optional<QString> name;  // SHAREMST's, none for a scrip not in it
    bool jobbing = false;
    QDate buyDate, saleDate;
    OptDecimal buyQty, buyRate, saleQty, saleRate;
    OptDecimal marketRate;  // MARKET_31JAN2018's (0 for jobbing lines)

    std::optional<qint64> days() const;
    bool longTerm() const { return !jobbing && days() && *days() > 365; }
    OptDecimal purchaseValue() const;  // buyQty x buyRate
    OptDecimal saleValue() const;
};

// The sold parcels and the jobbing lines of `client` in the work table, in no fixed order.
std::vector<FirmTrade> firmTrades(Session& session, const QString& client);

// The trade listing of the Vandu layout: the rows of LongdtStr_New, grouped by client (by
// scrip name with "Date Wise"), from row 5; ends on its closing totals row.
void writeTradeListing(StatementWriter& w, const std::vector<Row>& rows, bool dateWise);

// "Capital Gain/Loss Summary": one row per scrip. `before`: rows added before the heading.
void writeSummarySection(StatementWriter& w, const std::vector<FirmTrade>& trades, int before);

// "Capital Gain/Loss Details": one row per sold parcel and jobbing line.
void writeDetailsSection(StatementWriter& w, const std::vector<FirmTrade>& trades);

// "Closing Stock": the open buys and sales of the client with their fair and closing rates;
// their days are counted to `today`.
void writeClosingStockSection(StatementWriter& w, Session& session, const LongGridOptions& options, const QDate& today);

// Shared row shapes.
QString firmDate(const QDate& d);
QString firmFixed(const OptDecimal& v, int places = 2);
OptDecimal optNum(const Row& r, const char* col);
std::optional<QString> optText(const Row& r, const char* col);

}  // namespace tamvex::gains
