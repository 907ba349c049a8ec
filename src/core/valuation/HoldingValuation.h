// The value of a security held as collateral, written once for every statement that values
// holdings: quantity x price x percentage / 100, the price being the scrip's closing rate
// (RATEFILE.CLOS) of the rate date, else its clearing rate (CLGRATE.CLG_RATE), else 0. The
// percentage is the share of the market value that counts, from the rate rows (RATE_VAR ...).
#pragma once

#include <QString>

namespace tamvex::valuation {

// The rate rows of one rate date joined to a statement.
struct RateRows {
    QString rateFile;                          // qualified RATEFILE (local or linked)
    QString clgRate;                           // qualified CLGRATE
    QString date = QStringLiteral(":RDATE");   // the rate date's bind
    QString r = QStringLiteral("R");           // alias of the RATEFILE row
    QString c = QStringLiteral("C");           // alias of the CLGRATE row
};

// " LEFT JOIN <RATEFILE> R ON R.RATE_CODE = <scrip> AND R.RDATE = :RDATE LEFT JOIN <CLGRATE> C
// ON C.CLG_SCRIPCD = <scrip> AND C.CDATE = :RDATE": a scrip without rates keeps its row.
QString rateJoins(const RateRows& rows, const QString& scrip);
// The price, 0 when the scrip has neither rate.
QString price(const RateRows& rows);
// The price, empty when the scrip has neither rate.
QString priceOrNull(const RateRows& rows);
// quantity x price x percentage / 100 (never integer division).
QString holdingValue(const QString& quantity, const QString& price, const QString& percentage);

}  // namespace tamvex::valuation
