// The grid layouts of the weekly balance and of the ISIN-wise detail, one per exchange's
// upload file: columns, heading rows and their texts, and the formats of the numeric
// columns. No client rows.
#pragma once

#include <QString>

#include "weekly/funds_securities/sheets/GridSheet.h"

namespace tamvex::fundsec {

enum class BalanceLayout { Nse, BseMcx, CommodityMcx, Ncdex, Icex };

// The layout of the balance for the database mode ("COM" or other) and the exchange:
// commodity mode, or NCDEX, ICEX, NMCE or MCXCOM in either mode, take the NCDEX, ICEX or
// commodity MCX layout; otherwise NSE, or BSE and MCX.
BalanceLayout balanceLayoutOf(const QString& dbMode, const QString& exchange);

// The balance grid as the layout draws it (GRIDSHOW): NSE 3 heading rows, BSE and MCX one
// heading row and a row with the date hint, commodity MCX two heading rows, NCDEX and ICEX
// one. `includeNcom` ("Include NCOM/BCOM") adds the commodity columns to NSE, BSE and MCX.
GridSheet balanceLayout(const QString& dbMode, const QString& exchange, bool includeNcom);

// The ISIN-wise detail grid (its heading row or rows) for the mode and the exchange.
GridSheet isinLayout(const QString& dbMode, const QString& exchange);

// "End of day", a blank, a no-break space, "Fund Balances": the group heading of the
// commodity layouts and of the MCX workbook.
QString endOfDayFundBalances();

}  // namespace tamvex::fundsec
