// "PL": the derivatives profit and loss per client and contract (futures and options, or
// currency derivatives) at the closing prices of a date, with each client's billed charges and
// net amount, and the trade confirmation listing of a period ("CONF"). Both are written into a
// PlSheet, the plain cells of a report grid, which the screen's grid shows as they are.
#pragma once

#include <QColor>
#include <QDateTime>
#include <QString>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "gains/SheetRange.h"
#include "platform/db/Db.h"
#include "platform/db/numbers/Decimal8.h"

namespace tamvex {
class Session;
}

namespace tamvex::gains {

// The boxes of the screen that a report reads.
struct PlOptions {
    QString exchange = QStringLiteral("NFO");  // Combo1
    bool confirmation = false;                 // Option2 ("CONF"); otherwise "PL"
    QString from, to;                          // Text1, Text2: "dd-mm-yyyy"
    QString closeDate;                         // Text4: the closing prices' date
    QString clientFrom, clientTo;              // Text3, Text5; Text3 empty: every client
    bool operator==(const PlOptions&) const = default;
};

// A run that cannot start (title "Validate").
class PlValidate : public std::runtime_error {
public:
    explicit PlValidate(const QString& text) : std::runtime_error(text.toStdString()), text_(text) {}
    QString text() const { return text_; }

private:
    QString text_;
};

// ---- the sheet ----

struct PlCell {
    QString text;
    bool bold = false;
    QColor color;                  // text colour; invalid: the grid's
    Qt::Alignment alignment = {};  // none: the column's
};

using PlRange = SheetRange;

// The cells of a report grid as the reports write them: rows appended from tab-separated
// text into columns 1 on, the last row removed, ranges of a row made bold, blue, merged or
// centred. A report of a large firm runs to millions of rows, so a row is kept as one UTF-8
// text (its cells tab-joined from column 0) in shared blocks, and its looks as bit masks
// with one text colour per row, in chunks of rows: 28 bytes a row besides its text.
struct PlSheet {
    static constexpr int kMaxCols = 32;

    int cols = 0;  // at most kMaxCols
    int fixedRows = 1;
    std::vector<PlRange> merges;
    std::vector<int> autoFitCols;
    int listed = 0;  // the query rows written

    int rowCount() const { return rows_; }
    int last() const { return rowCount() - 1; }
    void setRows(int n);
    void addItem(const QString& tabbed);
    void addCells(const QStringList& cells);  // addItem of the cells joined by tabs (a tab in a cell: a space)
    void removeLast() { setRows(rowCount() - 1); }
    QString text(int row, int col) const;
    void setText(int row, int col, const QString& text);
    QString rowText(int row) const;  // the cells tab-joined from column 0, empty ones at the end left out
    PlCell cell(int row, int col) const;
    bool isBold(int row, int col) const { return bit(at(row).bold, col); }
    QColor colorAt(int row, int col) const;  // invalid: the grid's
    Qt::Alignment alignmentAt(int row, int col) const
    {
        return bit(at(row).centred, col) ? Qt::AlignCenter : Qt::Alignment();
    }
    void bold(int row, int col1, int col2);
    void color(int row1, int row2, int col1, int col2, const QColor& c);
    void mergeCentred(int row, int col1, int col2);

private:
    // A row: where its text is, and its bold, coloured and centred cells.
    struct RowAt {
        quint32 block = 0, begin = 0, size = 0;
        quint32 bold = 0, colored = 0, centred = 0;
        quint8 color = 0;  // into colors_
    };
    static constexpr int kChunkBits = 14;  // rows per chunk: 2^14
    static bool bit(quint32 mask, int col) { return col >= 0 && col < kMaxCols && (mask >> col & 1u); }
    quint32 mask(int col1, int col2) const;
    std::string_view bytes(int row) const;
    void place(RowAt& where, std::string_view text);  // a row text into the blocks
    void append(std::string_view row);
    const RowAt& at(int row) const { return chunks_[size_t(row >> kChunkBits)][size_t(row & ((1 << kChunkBits) - 1))]; }
    RowAt& at(int row) { return chunks_[size_t(row >> kChunkBits)][size_t(row & ((1 << kChunkBits) - 1))]; }

    std::vector<std::string> blocks_;
    std::vector<std::vector<RowAt>> chunks_;  // never reallocated: a chunk is reserved whole
    int rows_ = 0;
    std::vector<QColor> colors_{QColor()};
};

inline const QColor kPlBlue{0x00, 0x00, 0xFF};

// ---- the screen's helpers ----

// The captions of the TAX1, TAX2 and TAX3 total rows from the owner's TAX_DETAIL: TAX1 and
// TAX3 of exchange NSE ("TAX1"/"TAX3" without a row or narration), TAX2 of exchange FO
// ("Tax2" without a row, "TAX2" for a null narration).
struct TaxCaptions {
    QString tax1 = QStringLiteral("TAX1"), tax2 = QStringLiteral("Tax2"), tax3 = QStringLiteral("TAX3");
};
TaxCaptions loadTaxCaptions(Session& session);

// The latest price date of the owner's FODAILYPRICE on or before the date ("dd-mm-yyyy") as
// "dd-mm-yyyy"; empty when there is none (or the text is no date).
QString closingPriceDate(Session& session, const QString& date);

// The exchange's second and third characters are "FO": the futures and options report.
bool isFoExchange(const QString& exchange);

// The brought-forward date: the earliest margin date (FOMARGIN, or the currency database's
// CUMARGIN) of the period, else the From date.
QDate bfDate(Session& session, const PlOptions& options, bool currency);

struct PlQuery {
    QString sql;
    Binds binds;
};

// The profit and loss queries: one row per client and contract, ordered by client and symbol.
// SHOWDATA_CURR throws PlValidate when no currency database is configured.
PlQuery SHOWDATA(Session& session, const PlOptions& options);
PlQuery SHOWDATA_CURR(Session& session, const PlOptions& options);
// The confirmation listing's query: per client, day, contract and side; "FO" the F&O book,
// any other exchange the fixed currency schema CURR.
PlQuery CONF(Session& session, const PlOptions& options);

// The running totals of one client's block of the profit and loss grid.
struct ClientTotals {
    Decimal8 BF_QTY, BF_VALUE, PURQTY, PUR_VALUE, SALEQTY, SALE_VALUE, NET_QTY, NET_VALUE, BILL_VALUE, MTM_NOTIONAL;
    Decimal8 BROK, TOTALSTT, STAMP, NSETAX, TAX1, TAX2, TAX3, CGST, SGST, IGST, UTT, GST;
    // BILL_VALUE less every charge, rounded to 2 decimals.
    Decimal8 netAmount() const;
};

// The grids with their title row only (what an error leaves).
PlSheet plTitleSheet(const PlOptions& options, const QDateTime& printed);
PlSheet confTitleSheet(const PlOptions& options, const QDateTime& printed);

// "Show": the profit and loss grid or, with `confirmation`, the confirmation listing.
// Throws DbError and PlValidate (also for the profit and loss without a closing price date).
PlSheet showProfitLoss(Session& session, const PlOptions& options, const TaxCaptions& captions, const QDateTime& printed);
PlSheet ShowConfirmation(Session& session, const PlOptions& options, const QDateTime& printed);
PlSheet showReport(Session& session, const PlOptions& options, const TaxCaptions& captions, const QDateTime& printed);

// The export file: "PLDetail" ("CONFDetail" for the confirmation listing) and the From date
// without dashes, ".xlsx", in the program folder.
QString plExportPath(Session& session, const QString& from, bool confirmation = false);

// Dates and times in the workstation's short formats (the titles and the listing's trade days).
QString shortDate(const QDate& d);
QString shortTime(const QTime& t);

}  // namespace tamvex::gains
