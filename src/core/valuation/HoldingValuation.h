// The value of a security held as collateral, written once for every statement that values
// holdings: quantity x price x percentage / 100, the price being the scrip's closing rate
// (RATEFILE.CLOS) of the rate date, else its clearing rate (CLGRATE.CLG_RATE), else 0. The
// percentage is the share of the market value that counts, from the rate rows (RATE_VAR ...).
#pragma once

#include <QDate>
#include <QString>
#include <map>

#include "platform/db/Db.h"

namespace tamvex::valuation {

// The rate rows of one rate date joined to a statement, as the tables hold them.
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

// Which rate rows value a holding: those of a rate date (RATEFILE.RDATE, CLGRATE.CDATE), or
// those of a settlement pair (RATEFILE.RATE_SETTNO the closing-rate settlement, "NN" or "NG";
// CLGRATE.CLG_SETTNO the clearing-rate one, "BR" or "BG"). An invalid date or an empty
// settlement matches no row, so its scrips are valued at 0.
struct RateKey {
    static RateKey onDate(const QDate& date);
    // Closing rates of one date, clearing rates of another.
    static RateKey onDates(const QDate& closing, const QDate& clearing);
    static RateKey ofSettlements(const QString& closing, const QString& clearing);
    // The settlements of `closingKind` ("NN", "NG") and of `clearingKind` ("BR", "BG") that
    // start on the close-rate date in `calendar` (a qualified SETTFILE); of several of one
    // kind the greatest number, none when no such settlement starts that day.
    static RateKey settlementsStartingOn(Db& db, const QString& calendar, const QDate& date, const QString& closingKind,
                                         const QString& clearingKind);

    bool bySettlements = false;
    QDate date;
    bool ownClearingDate = false;  // clearing rates of clearingDate, not of date
    QDate clearingDate;
    QString closing;
    QString clearing;
};

// Where the haircut percentage comes from: the first non-empty of the columns listed, R being
// the scrip's RATEFILE row and C its CLGRATE row.
enum class Haircut {
    RateVar,     // R.RATE_VAR, C.RATE_VAR
    NoElm,       // R.RATE_VAR_NOELM, C.RATE_VAR_NOELM
    VarNew,      // R.RATE_VAR_NEW, C.RATE_VAR
    EnVarNew,    // R.RATE_VAR_NEW where neither empty nor 0, else R.RATE_VAR_NOELM; C.RATE_VAR_NOELM
    NoElmChain,  // R.RATE_VAR_NOELM, R.RATE_VAR, C.RATE_VAR_NOELM, C.RATE_VAR
    PositiveVarNew,  // R.RATE_VAR_NEW where above 0, else R.RATE_VAR_NOELM; C.RATE_VAR
    // K = R.RATE_VAR_NEW where not 0, else R.RATE_VAR_NOELM where not 0, else R.RATE_VAR;
    // K where not 0, else C.RATE_VAR_NOELM (an empty value counts as 0 at each test).
    NonZeroNoElm,
};

// At most one RATEFILE row and one CLGRATE row per scrip for the key, joined to a statement.
// Of several rows of one scrip the one with the highest rate is taken (then the highest
// haircut columns), so a scrip entered twice is neither counted twice nor valued differently
// by the two engines.
struct ScripRates {
    QString rateFile;                      // qualified RATEFILE (local or linked)
    QString clgRate;                       // qualified CLGRATE
    RateKey key;
    QString r = QStringLiteral("R");       // alias of the scrip's RATEFILE row
    QString c = QStringLiteral("C");       // alias of the scrip's CLGRATE row
    QString bind = QStringLiteral("RDATE");  // the key's bind: <bind> for a date (<bind>_CLG for a clearing date of its own); <bind>_CLOS, <bind>_CLG
    // Optional: a subquery of the scrip codes valued (it may name an earlier CTE); the rate
    // tables are then read for those scrips only, through their scrip-and-date index.
    QString scrips = QString();
};

// Adds the key's values under the bind names the joins read.
void addRateBinds(const ScripRates& rates, Binds& binds);
// " LEFT JOIN (one RATEFILE row per scrip) R ON R.RATE_CODE = <scrip> LEFT JOIN (one CLGRATE row
// per scrip) C ON C.CLG_SCRIPCD = <scrip>": a scrip without rates keeps its row. R carries
// CLOS, RATE_VAR, RATE_VAR_NEW, RATE_VAR_NOELM; C carries CLG_RATE, RATE_VAR, RATE_VAR_NOELM.
QString rateJoins(const ScripRates& rates, const QString& scrip);
// PostgreSQL only: the same joins, each scrip's row picked by DISTINCT ON rather than by a window
// function, so that its parallel workers can join them (it keeps a window function's rows out of
// the workers).
QString rateJoinsDistinctOn(const ScripRates& rates, const QString& scrip);
// The same rows as two CTEs named by the aliases, "R AS (...), C AS (...)", for a statement
// that joins them itself: LEFT JOIN R ON R.RATE_CODE = <scrip> LEFT JOIN C ON C.CLG_SCRIPCD = <scrip>.
QString rateCtes(const ScripRates& rates);
// The price, 0 when the scrip has neither rate; or empty then.
QString price(const ScripRates& rates);
QString priceOrNull(const ScripRates& rates);
// The haircut percentage, 0 when every column named is empty; or empty then.
QString haircut(const ScripRates& rates, Haircut source);
QString haircutOrNull(const ScripRates& rates, Haircut source);

// The price of every scrip that has a rate on the date (the closing rate, else the clearing
// rate, one row per scrip as above), read once: a screen that values many holdings looks its
// scrips up here rather than joining the rate rows to each holding. Empty for an invalid date.
std::map<QString, double> scripPricesOn(Db& db, const QString& rateFile, const QString& clgRate, const QDate& date);

// A price and the day of its rate.
struct DatedPrice {
    double price = 0;
    QDate date;
};
// The price of each of `scrips` on `date` as scripPricesOn gives it; a scrip without a rate above
// 0 that day takes its latest rate above 0 of an earlier day (the later of its last closing and
// last clearing rate, closing first on the same day), with that day. A scrip with no rate on or
// before the date is left out. Empty for an invalid date.
std::map<QString, DatedPrice> scripPricesOnOrBefore(Db& db, const QString& rateFile, const QString& clgRate, const QDate& date,
                                                    const QStringList& scrips);

}  // namespace tamvex::valuation
