// The pay-in work rows of a settlement (BENPAYIN): what each client still owes, the unpaid
// stock a beneficiary account holds for him and each scroll of it received since a date;
// the receipt dates of open unpaid stock; the exchange obligation per scrip.
//
// Every run that writes a settlement's rows takes the settlement's lock (lockPayinSettlement)
// inside its transaction, so two workstations never interleave their rows.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

namespace tamvex {

class Db;
class RowReplace;
class Session;

namespace payin {

// The securities ledger the screen works on.
QString ledgerTableName(bool cusaLedger);

// How a settlement type measures what a client owes.
enum class PayinFamily {
    NetBalance,  // net credit less debit of the settlement's rows, owed when below zero
    ScrollDate,  // unscrolled debits against scrolled credits, owed when above zero
    None,        // no obligation query: nothing is computed
};
PayinFamily payinFamily(const QString& settNo);

// Locks the settlement's BENPAYIN rows until the transaction ends (needs one open).
void lockPayinSettlement(RowReplace& replace, Session& session, const QString& settNo);

struct CalcPayinOptions {
    QString settNo;
    QString benCode;          // "Ben Code"; empty: each client's branch beneficiary account
    QDate payinDate;          // receipt date; invalid: a run without one takes every scroll
    bool cusaLedger = false;  // "Dematlgr_Cusa"
    bool includeAll = false;  // "Include All": also clients whose held stock is not above zero
    bool refresh = false;     // delete the settlement's rows first (confirmed by the caller)
    QString ignoreScrips;     // "Ignore Scrip": codes separated by commas, taken as typed
};

struct MissingIsin {
    QString code, name, isin, symbol, series;
};

struct CalcPayinResult {
    bool computed = false;      // false: the date (or the run without date) had rows already
    qint64 inserted = 0;
    qint64 refreshed = 0;       // rows deleted by the refresh
    qint64 ignored = 0;         // rows deleted for "Ignore Scrip"
    std::vector<MissingIsin> missingIsin;  // the settlement's scrips without ISIN
};

// One run of the computation for one receipt date (or none), in one transaction locked per
// settlement: the refresh, the rows of the date as one INSERT ... SELECT, the "Ignore Scrip"
// delete. Then lists the scrips of the settlement's rows that have no ISIN. A run without a
// receipt date counts as done when the settlement has rows without date of that beneficiary
// account ("Ben Code", or any when it is empty).
CalcPayinResult calcPayin(Session& session, const CalcPayinOptions& options);

// Deletes every BENPAYIN row of the settlement, locked; returns the rows deleted.
qint64 deletePayinRows(Session& session, const QString& settNo);

// The settlement's work rows posted to the demat ledger, and the refusal of a refresh while
// there are any: the pay-in files and the "&Delete" of the posting read them. calcPayin's
// refresh and deletePayinRows refuse so (kit::Refusal) and change nothing.
qint64 postedPayinRows(Session& session, const QString& settNo);
QString postedRefreshRefusal(const QString& settNo, qint64 posted);

// The receipt dates of open unpaid stock of the unpaid-securities account in the ledger:
// "U" rows of the account, from `from` (when valid) and before `before`, whose client, scrip
// and date still hold more than zero; ascending.
struct PayinDatesOptions {
    bool cusaLedger = false;
    QString account = QStringLiteral("CUSPA");
    QDate from;    // "Cusa Date"
    QDate before;  // "Adjust Date", else the pay-out date
};
std::vector<QDate> payinDates(Session& session, const PayinDatesOptions& options);

// Sets OBLI of the settlement's rows to the station's clearing account's net traded
// quantity of each scrip (TRNMAST_SUMM), empty where it has none. One statement.
qint64 updateObligations(Session& session, const QString& settNo);

// What a posting run that wrote pairs says of them: "2 pairs posted" and, when some rows were
// cut, "; 1 row cut to what its client still owes".
QString postedCountText(qint64 pairs, qint64 cut);

// The beneficiary accounts of the settlement's exchange in order of preference.
QStringList preferredBenCodes(Session& session, const QString& settNo);

}  // namespace payin
}  // namespace tamvex
