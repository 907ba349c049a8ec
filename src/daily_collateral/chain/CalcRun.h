// One Calc run of the daily collateral report: what the screen hands over, the fixed choices
// made from it (builder, valuation percentage, balance table) and the values that the steps
// of the run pass on to each other. Every step of the chain receives the run.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

namespace tamvex {
class Session;
struct RunName;
}

namespace tamvex::daily {

class ChainSteps;

// The three report screens.
enum class ReportScreen {
    Daily51,    // Report_daily: the 51-field layout
    Daily65,    // Report_daily_N: the 65-field layout
    ReportNew,  // Report_daily_2024: "Report New"
};

// The run that Calc dispatches to.
enum class Builder {
    Fin,        // capital market
    Fin01Sep,   // capital market under the 01 September 2023 rules (65 fields)
    Com,        // commodity database
    Com01Sep,   // commodity database under the 01 September 2023 rules (65 fields)
    Zarvo,      // clearing member
    ZarvoNew,   // clearing member, "New" ticked
    Snapshot,   // Report New: balances and securities of its own
};

// The per-date client balance table the run reads.
enum class BalanceTable { Drcrcode, DrcrcodeReal };

// The valuation percentage of a security (its value after the haircut), from its
// closing-rate row R and its clearing-rate row C. Fixed choices; never text from outside.
enum class ValuePct {
    Ordinary,       // RATE_VAR of R, else of C, else 0
    EnVarNew,       // RATE_VAR_NEW of R (RATE_VAR_NOELM where that is 0 or empty), else C's RATE_VAR_NOELM
    NoElm,          // RATE_VAR_NOELM of R, else of C (the firms Ulv and Dexo)
    ClearingMember, // clearing-member run of the 65-field screen
    ClearingMember51,  // clearing-member run of the 51-field screen
};

QString builderName(Builder b);  // "showdata_fin" ...
QString tableName(BalanceTable t);  // "DRCRCODE" / "DRCRCODE_REAL"
// The SQL expression of the choice over the row aliases (each passes Ident).
QString valuePctSql(ValuePct choice, const QString& rateAlias = QStringLiteral("R"),
                    const QString& clgAlias = QStringLiteral("C"));

// What the screen's boxes held when Calc was pressed.
struct CalcInputs {
    ReportScreen screen = ReportScreen::Daily65;
    QDate reportDate;    // Text1
    QDate toDate;        // Text2
    QString segments;    // Text4, as typed
    bool newBox = false;         // Check1 "New"
    bool cc01 = false;           // Check7 "CC01"
    bool rules01Sep2023 = false; // Check8 "01SEP2023"
    // Combo5 and Combo4: rate dates (dd-mm-yyyy) on the 65-field screen, settlement
    // numbers on the 51-field screen; read only by the segment allocation.
    QString nseRate;
    QString bseRate;
    QString tmPan;      // mTmPan: the trading member's PAN
    QString proClient;  // mProClient: the firm's own account codes, comma-separated
    BalanceTable balanceTable = BalanceTable::DrcrcodeReal;
};

class CalcRun {
public:
    CalcRun(Session& session, CalcInputs inputs, ChainSteps& steps);

    Session& session;
    const CalcInputs in;
    ChainSteps& steps;

    Builder builder = Builder::Fin;
    ValuePct valuePct = ValuePct::Ordinary;  // mValuePctExpr; a clearing-member run sets its own

    // Set by the collectors for the steps after them.
    QDate settDate;  // mSettDate: start of the NSE settlement current on the report date
    QDate rateDate;  // mRateDate: the date of the rates that value securities

    QDate reportDate() const { return in.reportDate; }  // D
    QDate toDate() const { return in.toDate; }          // E
    // Text8: the report date less twelve months (29 February gives 28 February).
    QDate lookBackDate() const { return in.reportDate.addMonths(-12); }
    // The 51-field layout writes A10 to A51 only.
    bool fields65() const { return in.screen != ReportScreen::Daily51; }

    // The firm's own account codes: PRO_CLIENT split at the commas, each entry exactly as
    // stored (blanks kept); empty entries name no code.
    QStringList proCodes() const;
    // The Segment box split at the commas, each entry as typed; empty when the box is empty.
    QStringList segmentCodes() const;

    QString balanceTable() const { return tableName(in.balanceTable); }
    QString valuePctExpr(const QString& rateAlias = QStringLiteral("R"),
                         const QString& clgAlias = QStringLiteral("C")) const
    {
        return valuePctSql(valuePct, rateAlias, clgAlias);
    }
};

// The run as the waits and timeouts of its replaces name it: "Calc" for its dates.
RunName calcRunName(const CalcRun& run);

// Text split at commas with empty entries dropped; entries keep their blanks.
QStringList commaList(const QString& text);

}  // namespace tamvex::daily
