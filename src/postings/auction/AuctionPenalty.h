// The auction penalty of a settlement's trading-member clients ("TM" and "TMCC" branches) on
// their buy trades, and its posting with GST.
//
// Show works the penalty out per client and trade date into this connection's PLEDGE_TXN:
// 0.05 % of the buy value in "NC", "NI" and "NV" settlements (scrips of the scrip master
// only), else 1 % where the delivery settlement begins with "M" and 0.1 % otherwise, summed
// per client and date and rounded once to the paisa. "CNSE" and the firm's own trading-member
// code (setting "Firms/TradingMemberCode") are never charged.
//
// Posting turns what this screen's last Show left into a GST invoice per row: the charge
// (0.01 when it is 0.00) credited to the control account and debited to the client, with
// CGST+SGST (client state = dealing state, not a union territory), CGST+UTT (a union
// territory) or IGST, each tax credited to "<TAX>-<dealing state>" and debited to the client,
// rounded half to even. The invoice numbers come from the GST invoice register (the type,
// the dealing state, the month and the serial of the financial year and state): a reposted
// bill keeps its number. The run (type, posting date, settlement; one client with the Code
// box) is replaced as a whole, in one transaction.
#pragma once

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

namespace tamvex {
class Session;
}

namespace tamvex::auction {

inline constexpr const char* kAuctionPenaltyMenu = "AC_TM";
inline constexpr const char* kTradingMemberCodeKey = "Firms/TradingMemberCode";
// Every posted row carries this segment, and a repost deletes by it.
inline constexpr const char* kSegment = "NSE";

// What a Show computed from: the boxes as they stood.
struct PenaltyInputs {
    QString settNo;         // "Settno"
    QString startDateText;  // the settlement's start date, dd-mm-yyyy (its ddmmyy goes into BILLNO)
    QString exchange = QString::fromLatin1(kSegment);  // "Exchange": the grid's first column
    bool operator==(const PenaltyInputs&) const = default;
};

struct PenaltyLine {
    QString exchange;
    QString client;
    double charge = 0;
};

// `show_Pnl`: refills this connection's PLEDGE_TXN and returns its rows by client and date.
// Refuses ("Validate", nullopt) while the firm's trading-member code is not set.
std::optional<std::vector<PenaltyLine>> showPenalty(Session& session, const PenaltyInputs& inputs);

// "AUCT1" for "NC", "AUCT2" for "NI", "AUCT3" for "NV", else "AUCT".
QString penaltyType(const QString& settNo);

struct PenaltyPostOptions {
    PenaltyInputs inputs;           // the boxes now
    std::optional<PenaltyInputs> shown;  // what the grid shows (the last Show), none before one
    QString postDateText;           // "Posting Date"
    QString code;                   // "Code": one client's part of the run; empty for all
    QString controlAc = QStringLiteral("GSTPDL");  // "Control A/C"
    bool deletePosting = false;     // "Delete Posting"
};

enum class PenaltyPostOutcome {
    Posted,   // "Posted Successfully"
    Deleted,  // "Deleted Successfully"
    Refused,  // a "Validate" message said why; nothing changed
    Nothing,  // the work table (or the client of the Code box) has no charge: nothing changed
};

// The Posting button. Database errors (a client without a dealing state among them, named)
// reach the caller with nothing changed.
PenaltyPostOutcome postPenalty(Session& session, const PenaltyPostOptions& options, qint64* rows = nullptr);

}  // namespace tamvex::auction
