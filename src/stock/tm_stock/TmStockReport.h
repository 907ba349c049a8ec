// The views of the stock report screen over the valuation query: the trading-member clients
// in a normal or an exchange layout, or every other client; the boxes the As On date fills;
// the export file's name.
#pragma once

#include <QString>
#include <QStringList>

#include "stock/tm_stock/TmStockValuation.h"

namespace tamvex {
class Session;
}

namespace tamvex::stock {

// The screen's choices, as their lists show them.
struct TmStockView {
    TmStockInputs inputs;
    QString tmClient = QStringLiteral("TM");     // "TM", "CLIENT"
    QString rptType = QStringLiteral("Normal");  // "Normal", "Exchange"
    QString scripAprvd = QStringLiteral("Both");  // "Both", "Y", "N"
    QString exch = QStringLiteral("ALL");        // "ALL", "CM", "FO", "CDS"
    QString illiquid = QStringLiteral("N");      // "Both", "Y", "N"

    bool operator==(const TmStockView&) const = default;
};

// The chosen view: its columns over the valuation query, the branch rows it lists and the
// filters of the choices. Unordered. The last column of the "TM" "Normal" view is "Elg Value".
TmStockQuery tmStockViewQuery(const TmStockView& view);

// The headings View gives the view's grid, in its column order.
QStringList tmStockViewHeadings(const TmStockView& view);

// The boxes that the As On date fills, looked up in the owner's tables: the rate date (start
// of the latest "NG" settlement before it, else the date itself), the "NG" and "BG"
// settlements that start on the rate date, and the latest approved-list, illiquid-list and
// daily-limit dates on or before it. Everything empty for an empty date or one that is no date.
TmStockInputs tmStockDates(Session& session, const QString& asOn);

// The client margin shortage rows of the As On date (SYSADM.SHORT_RPT_CLIENT) by client code:
// WDATE, PARTY_CD, PAR_NAME, SURPLUS, LDG_BAL, SPAN, SPAN_BFO, MGN_NCUR, MGN_BCUR, MGN_MCUR, BG,
// FDR, IFSD, FDRTP, BGTP, ADLM, STK_VAR_CM, STK_VAR_POA, STK_VAR_FO, STK_VAR_CDS; with
// `shortOnly` the rows with a surplus below 0 and a requirement above 0. Nothing on the screen
// runs it.
TmStockQuery shortageListing(const QString& asOn, bool shortOnly);

// "STOCK_<TM/CLIENT>_<Rpt Type>_<Code>_<As On>.xls" (or ".csv").
QString tmStockFileName(const TmStockView& view, bool csv);

}  // namespace tamvex::stock
