// Save of the bulk transfer screen: the marked quantities of the grid as pairs of
// securities-ledger rows, one control number per pair, the whole grid in one transaction.
//
// Modes: between two of the firm's beneficiary accounts (source "B" credit, target "B" debit),
// the target row in the F&O ledger, the target row naming the client's MTF account, or out to
// the clients (a "B" credit on the giving account, a "C" debit on the client).
#pragma once

#include <QDate>
#include <QString>
#include <vector>

#include "transfers/bulk/BulkHoldings.h"

namespace tamvex {

class Session;

namespace transfers::bulk {

struct PostLine {
    QString client;  // the grid's client
    QString scrip;
    QString isin;
    double shown = 0;  // Qty. as shown
    double qty = 0;    // Trf Qty
};

struct PostOptions {
    QString exchange = QStringLiteral("NSE");  // "NSE": no batch number, anything else "88888"
    QString settNo;
    QDate trfDate;
    BenAccount from;      // From Ben
    BenAccount to;        // To Ben
    bool benToClient = false;
    QString refNo;        // Ben To Client: the scroll number of both rows
    bool mtfTransfer = false;  // TRX_FLAG "MTF"
    bool batch = false;        // scroll "OFF", else "OFF-B"
    bool fo = false;           // the target row into the F&O ledger
    QString foExchange;        // its EXCHANGE
    bool mtfToClient = false;  // the target row names the MTF client
    QString mtfClient;
};

// A refusal before anything is written: the message as the screen shows it, and the field
// the focus goes to.
struct PostCheck {
    QString message;
    QString title;
    QString focus;  // object name; empty: none
    bool ok() const { return message.isEmpty(); }
};

// The checks of the boxes, in order; the first that fails.
PostCheck checkPostOptions(const PostOptions& o);

struct PostResult {
    qint64 pairs = 0;
    // Lines whose quantity is more than the giving account holds now (another save took it
    // since Show): nothing was written.
    QStringList short_;
};

// Posts every line whose quantity is above 0 and at most its shown Qty.; the others are passed
// over. Inside the transaction the giving account is locked and each line's quantity is checked
// against what the account holds now: any line short refuses the whole save. DbError on a
// database failure, with nothing written.
PostResult postBulkTransfer(Session& session, const PostOptions& o, const std::vector<PostLine>& lines);

}  // namespace transfers::bulk
}  // namespace tamvex
