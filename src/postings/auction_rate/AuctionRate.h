// Auction rates of a settlement's securities pay-in shortfall, and the provision they post.
//
// Show values each client's shortfall per scrip from the settlement's DEMATLGR rows (type "C"
// rows of CLIENTCD, type "B" rows of CLIENTTO) at the closing rate of the rate settlement,
// else the clearing rate of the clearing-rate settlement. Save keeps the grid's rates in
// AUC_RATE as the settlement's rates: after a Show of one client, that client's rows alone.
//
// The provision run posts per client of AUC_RATE a pair on the provision date D: the client
// debited and the control account credited with the sum of the absolute amounts, bill number
// "AUCPROV/<client>-<ddmm>". The reversal copies every provision pair of D with debit and
// credit swapped onto the reversal date R ("AUCPROVREV/<party>-<ddmm>" on each leg). Each run
// replaces the earlier run of its prefix, settlement and date; every pair draws a CONTROLNO.
#pragma once

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

namespace tamvex {
class Session;
}

namespace tamvex::auction_rate {

inline constexpr const char* kAuctionRateMenu = "auc_post";
// The firm's default auction control account, the Control Code box's first text.
inline constexpr const char* kControlAcKey = "Firms/AuctionControlAc";

// What the settlement calendar gives a settlement: its pay-in date and the next "NG" and "BG"
// settlements after its period start; a part it has none of is empty.
struct SettlementDates {
    std::optional<QString> payInDate;  // dd-mm-yyyy
    std::optional<QString> rateSettNo;
    std::optional<QString> clgSettNo;
};
SettlementDates settlementLookup(Session& session, const QString& settNo);

struct ShowOptions {
    QString settNo;      // SettNo
    QString code;        // Code: one client, or empty for all
    QString rateSettNo;  // Rate Settno: closing rates
    QString clgSettNo;   // beside it: clearing rates
    bool includeAll = false;
    bool operator==(const ShowOptions&) const = default;
};

struct ShortfallLine {
    QString code, name, scrip, scripName;
    double payin = 0;   // negative for a shortfall
    double payout = 0;  // with Include All
    std::optional<double> rate;
};

// `SHOWDATA`: the lines by scrip; none while SettNo is empty.
std::vector<ShortfallLine> showShortfall(Session& session, const ShowOptions& options);

// One grid row as its cells read (row i of SaveOptions::rows is grid row i + 1); a row without
// a code is skipped.
struct RateRow {
    QString code, scrip, qty, clRate, proRate, finalRate;
};

struct SaveOptions {
    QString settNo;  // the settlement the grid shows
    QString code;    // the client the grid is limited to, or empty for the whole settlement
    std::vector<RateRow> rows;
};

// Replaces all the settlement's rates by the rows (with a code, that client's rows only), in
// one transaction under the settlement's lock; returns the rows stored. No row clears the
// settlement's rates. Refuses (DbError, nothing
// changed) an empty settlement and a value wider than its column, and (kit::Refusal, nothing
// changed) a Qty or rate cell that is not empty and not a number, naming its row and cell.
qint64 saveRates(Session& session, const SaveOptions& options);
// The clients other than `code` with saved rates in the settlement: what a Save of that
// client's Show removes (every client with saved rates when `code` is empty).
qint64 otherClientsWithRates(Session& session, const QString& settNo, const QString& code);

struct PostOptions {
    QString settNo;     // S
    QString date;       // D, dd-mm-yyyy
    QString controlAc;  // K
    QString revDate;    // R, dd-mm-yyyy
};

// "ControlCode is Missing", "Settno is Missing" or "Invalid Date" (the provision run), or
// nullopt when it may run.
std::optional<QString> postRefusal(Session& session, const PostOptions& options);
// "Settno is Missing", "Invalid Date" or "Invalid Rev Post Date" (the reversal run).
std::optional<QString> reversalRefusal(Session& session, const PostOptions& options);

// The number of the bill numbers: D's day and month as a number (05-03-2024 -> "503").
QString billDayMonth(const QDate& date);

// `POST`: replaces the provision run of S on D; returns the pairs written. A refused run
// throws (nothing changed); `deleted` tells whether the earlier run's delete had completed
// when an error came.
qint64 postProvision(Session& session, const PostOptions& options, bool* deleted = nullptr);
// Replaces the reversal run of S on R with the reversal of every provision pair of S on D.
qint64 postReversal(Session& session, const PostOptions& options, bool* deleted = nullptr);

}  // namespace tamvex::auction_rate
