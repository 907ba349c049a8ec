// What the two older fills of the FIFO screen produce, as data: rows of report grids with
// their cell texts and colours, and the fourteen profit, stock, turnover and total-value
// figures. Amounts round to 2 decimals with a half going to the even digit.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

#include "platform/db/numbers/Decimal8.h"

namespace tamvex {
class Session;
}

namespace tamvex::gains {

// The background of a scrip subtotal's figures: RGB(255, 192, 192).
inline constexpr quint32 kOlderSubtotalColour = 0xFFC0C0;

struct OlderFillOptions {
    QString client;  // empty: every client; compared in upper case
};

struct FillRow {
    QStringList cells;      // columns 1 to n; an empty text for an empty cell
    bool subtotal = false;  // a scrip's subtotal row
    // Columns colourFrom to colourTo (inclusive) have `colour` as background; 0: none.
    int colourFrom = 0;
    int colourTo = 0;
    quint32 colour = 0;  // 0xRRGGBB
};

// The run's figures, each rounded to 2 (half to even).
struct OlderFigures {
    Decimal8 jobbing;        // "Jobbing Value : "
    Decimal8 longTerm;       // "Long Term P/L : "
    Decimal8 shortTerm;      // "Short Term P/L : "
    Decimal8 net;            // "NET Profit/Loss : "
    Decimal8 stock;          // "STOCK Valuation : "
    Decimal8 totalPurchase;  // "Total Value : "
    Decimal8 totalSale;      // "Total Value : " (second figure)
    Decimal8 ltTurnover;     // "LT Turnover : "
    Decimal8 ltBuy;          // "LT Buy Turn  : "
    Decimal8 ltSale;         // "LT Sale Turn : "
    Decimal8 stTurnover;     // "ST Turnover : "
    Decimal8 stBuy;          // "ST Buy Turn  : "
    Decimal8 stSale;         // "ST Sale Turn : "
    Decimal8 jbTurnover;     // "JB Turnover  : "

    // (label name, text) of each figure: Label17, Label6, Label13, Label22, Label14, Label24,
    // Label25, Label31, Label21, Label27, Label32, Label35, Label36, Label33.
    std::vector<std::pair<QString, QString>> labels() const;
};

// The figures a fill ends with.
struct OlderFiguresOfFill {
    OlderFigures figures;
    bool figuresWritten = false;  // false when nothing was read: the labels keep their texts
};

// A figure as "############.00": two decimals, no grouping, a leading minus for a loss and
// nothing before the point when the whole part is 0 (".00", "-.50", "1234.50").
QString olderFigureText(const Decimal8& v);

// The run totals both fills keep, and the figures made of them.
struct OlderRunTotals {
    Decimal8 jobbing, longTerm, shortTerm, stock;
    Decimal8 purchase, sale;  // of the parcel subtotal rows written
    Decimal8 ltBuy, ltSale, stBuy, stSale, jbTurnover;

    OlderFigures figures() const;
};

// A parcel's term: its profit goes to the jobbing, long-term or short-term column and totals,
// or to none.
enum class OlderTerm { None, Jobbing, Long, Short };

// A scrip's parcel totals, running on into the next scrip's until a subtotal row is written.
struct OlderScripParcels {
    Decimal8 qty, purchase, sale, jobbing, longTerm, shortTerm;

    // Adds a parcel to these totals and, by its term, its profit (sale - purchase) to the
    // run's and its values to the run's turnovers of that term.
    void add(OlderRunTotals& run, OlderTerm term, const Decimal8& qty, const Decimal8& purchase, const Decimal8& sale);
    // Closing the scrip: unless the purchase, sale and profit totals sum to 0 (and this is not
    // the last scrip of all), the 12 cells of the subtotal row, each total rounded to 2, and
    // the purchase and sale totals added to the run's; the totals start again from 0.
    std::optional<QStringList> close(OlderRunTotals& run, bool last);
};

// A scrip's stock (its rows no parcel took), until its subtotal row is written.
struct OlderScripStock {
    Decimal8 qty, value;

    // Adds a row's quantity and value to these and its value to the run's stock.
    void add(OlderRunTotals& run, const Decimal8& qty, const Decimal8& value);
};

// The three profit cells of a parcel row: the profit rounded to 2 under its term, the others empty.
QStringList olderProfitCells(OlderTerm term, const Decimal8& profit);

// Texts of the fills: a date as "dd-mm-yyyy" (empty for none), an amount as its plain number.
QString olderDateText(const QDate& d);
Decimal8 halfEven(const Decimal8& v, int places);
QString olderNumberText(const Decimal8& v);

}  // namespace tamvex::gains
