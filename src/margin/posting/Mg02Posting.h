// The MG02 margin posting: each client's total margin of a margin date (record "30" of
// MARGIN_MG02) debited to the client against the control account, the client legs of the
// reverse margin date reversed, and an earlier run of the margin date replaced. The rows
// are built first, the user confirms, then they are written in one short transaction.
#pragma once

#include <QDate>
#include <QString>
#include <functional>
#include <optional>

namespace tamvex {

class Session;

namespace margin {

struct Mg02PostingOptions {
    QString marginDateText;   // Margin Date, dd-mm-yyyy
    QString reverseDateText;  // Rev.Margin Date
    QString postingDateText;  // Posting Date
    QString controlAccount;   // Control A/c
    bool deleteOnly = false;
    std::function<void(const QString&)> shown = {};  // the Status box: each client as its rows are made
};

// Nothing: no client margin and no leg to reverse, said so, nothing changed.
enum class Mg02PostingOutcome { Posted, Deleted, Refused, Cancelled, Nothing };

// Asks "Blank Codes Exist. Do You Want to Continue?" when the margin date has rows without a
// client, and "Margin Posting Completed Successfully" before it writes (No writes nothing).
// For the firm Vandu (company name beginning "VAND") runs postMg02MarginsByBranch instead.
Mg02PostingOutcome postMg02Margins(Session& session, const Mg02PostingOptions& o);

// The posting by branch: each client of a "TM" branch debited the sum of its detail margins
// (record "10") of the margin date, and every earlier MG02 row of each party netted per
// CHQNO class and reversed; the audit columns filled. An earlier run of the margin date is
// replaced. Same checks, questions and messages as postMg02Margins.
Mg02PostingOutcome postMg02MarginsByBranch(Session& session, const Mg02PostingOptions& o);

// How both start: the four fields, then the control account (Refused, after a message naming
// what is wrong); the three dates; then the blank-codes question over the margin date's rows
// without a client (Cancelled when declined).
struct Mg02Start {
    std::optional<Mg02PostingOutcome> stop;  // the posting ends here, with this outcome
    QDate margin, reverse, posting;
};
Mg02Start startMg02Posting(Session& session, const Mg02PostingOptions& o);

// The latest margin date of MARGIN_MG02 before the date; invalid when none.
QDate previousMarginDate(Session& session, const QDate& date);

}  // namespace margin
}  // namespace tamvex
