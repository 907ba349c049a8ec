// What the statement screen loads when it opens: its tables, the PARA options it keeps
// for its own runs (the module globals are set on the session), and the margin dates
// that follow the As On Date.
#pragma once

#include <QDate>
#include <QString>

namespace tamvex {

class Session;

namespace supv {

// The screen option state, as read from the first PARA row (a Null takes its default).
// With no PARA row nothing is read and the texts stay empty.
struct SupervisionSettings {
    bool loaded = false;
    QString proClient;         // PRO_CLIENT: the "PRO Client" box
    QString secCodeCc;         // SECCODE_CC
    QString secCodeCm;         // SECCODE_CM
    QString securityVarElm;    // SECURITY_VARELM ('Y')
    QString secRefNo;          // SEC_REFNO ('N')
    QString bankPostingDate;   // BANK_POSTINGDATE ('Y')
    QString clientPostingDate; // CLIENT_POSTINGDATE ('Y')
    QString marginFileType = QStringLiteral("MG13");  // MARGIN_FILETYPE: Combo6
    QString marginType = QStringLiteral("MG13");      // MARGIN_TYPE: Combo1
    QString ignDisCode;        // IGN_DISCODE ('N')

    // "DRCRCODE" when CLIENT_POSTINGDATE is "Y", otherwise (no PARA row too) "DRCRCODE_REAL".
    QString clientBalanceTable() const;
};

// The screen's tables: TABLECREATE (with every PARA option column), SUPERVISION, and in
// capital-market mode the empty copies SLB_MG02 and FOMARGIN_MG17 when missing.
void prepareSupervisionTables(Session& session);

// Reads the options and sets gIgnCustCode, gBseInitElm, gMgnFin, gInclCom, gEnhMtmLoss,
// gProCalc, gInclDp, gInclClosed, gEnVarNew, gEnRplgFile ("N" when Null) and
// gBusiPostingDate ("Y" when Null); with no PARA row the globals stay as they are.
SupervisionSettings loadSupervisionSettings(Session& session);

// The latest WDATE of the owner's FOMARGIN on or before the day; invalid when none.
QDate latestMarginDate(Session& session, const QDate& asOn);
// With a currency link, the latest WDATE of the currency CUMARGIN on or before the day
// (invalid when none); without one, the margin date.
QDate latestCurrMarginDate(Session& session, const QDate& asOn, const QDate& marginDate);
// With a commodity link and INCL_COM "Y", the latest WDATE of the commodity FOMARGIN on or
// before the day (invalid when none); otherwise the margin date.
QDate latestComMarginDate(Session& session, const QDate& asOn, const QDate& marginDate);

// The three margin dates of an As On Date as its box's leave step sets them: an empty
// currency or commodity date takes the As On Date.
struct MarginDates {
    QDate margin;
    QDate curr;
    QDate com;
    bool beforeJune2020 = false;  // the As On Date lies before 01-06-2020
};
MarginDates marginDatesFor(Session& session, const QDate& asOn);

}  // namespace supv
}  // namespace tamvex
