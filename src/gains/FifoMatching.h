// The FIFO matching of funded trades: per client and scrip, purchases are paired with later
// sales first in, first out, in memory over the rows the load query read.
#pragma once

#include <QDate>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

#include "platform/db/numbers/Decimal8.h"

namespace tamvex::gains {

// One row of the FIFO work table (LONGTERMTEMP_M), as loaded and as matched.
struct FifoRow {
    QString client;      // TRN_CLIENTCD
    QString scrip;       // TRN_SCRIP
    QString symbol;      // TRN_SYMBOL
    QString settNo;      // TRN_SETTNO
    QString slNo;        // TRN_SLNO
    QString brokType;    // BROKTYPE: "DL" delivery, "NN" jobbing
    QString transFlag;   // TRANS_FLAG: "M" matched, "D" stock, empty
    QDate date;          // TRN_DATE
    QDate sdate;         // TRN_SDATE
    qint64 qty = 0;      // TRN_QTY: above 0 a purchase, below 0 a sale
    Decimal8 rate;       // TRN_MKTRATE
    qint64 balQty = 0;   // TRN_BALQTY
    Decimal8 badlaRate;  // BADLA_RATE
    std::optional<qint64> days;  // DAYS
};

// Matches the "DL" rows of every client and scrip, purchases in the order date, serial
// (as text), rate, each against the sales not dated before it:
//   a sale smaller than what is left of the purchase becomes a matched parcel ("M", the
//   sale's date and rate, the purchase's date in sdate and rate in badlaRate);
//   a larger sale keeps its unmatched part and the purchase's row becomes the parcel;
//   an equal sale becomes the parcel and the purchase's row goes.
// Then purchases left ("D") become stock rows (qty in balQty, rate in badlaRate, date in
// sdate; qty, rate 0, no date) and unmatched sales (empty flag) turn positive. Rows that
// arrive flagged keep their flag; "NN" rows and rows of quantity 0 stay as loaded. The
// rows come back in the order given, less the purchases matched exactly.
std::vector<FifoRow> matchFifo(std::vector<FifoRow> rows);

// A funded jobbing ("NN") trade.
struct JobbingTrade {
    QString client;
    QString scrip;
    QString transFlag;
    QDate date;
    qint64 qty = 0;  // above 0 a purchase, below 0 a sale
    Decimal8 rate;
};

// One "NN" row per client, scrip, date and flag (in the order first met): qty the quantity
// sold and rate its average, balQty the quantity bought and badlaRate its average, each
// average sum(q x r) / sum(q) rounded to 4 decimals half away from zero, 0 for a side
// without trades; date and sdate the day, settNo "NN", slNo "1", no symbol.
std::vector<FifoRow> jobbingRows(const std::vector<JobbingTrade>& trades);

// The two settlement numbers that date a purchase of an A, I, Q or C delivery settlement:
// the first two characters mapped ("NA", "NI", "NQ", "NC" -> "NN", "NG"; "BA" -> "BR",
// "BG"; any other -> "MN", "MN"), then characters 3 to 6.
std::pair<QString, QString> settlementCandidates(const QString& delvSettNo);

// The mapping of settlementCandidates, for the load query that dates those purchases.
struct SettlementPrefix {
    const char* head;
    const char* first;
    const char* second;
};
inline constexpr SettlementPrefix kSettlementPrefixes[] = {
    {"NA", "NN", "NG"}, {"NI", "NN", "NG"}, {"NQ", "NN", "NG"}, {"NC", "NN", "NG"}, {"BA", "BR", "BG"}};
inline constexpr const char* kOtherSettlementPrefix = "MN";

}  // namespace tamvex::gains
