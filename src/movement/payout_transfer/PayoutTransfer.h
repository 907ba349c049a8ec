// The open bene-to-client transfers ("BTOC" rows of DEMATLGR_POA without a batch number) of a
// holding date out of one of the firm's accounts: listed beside the clients' balances in that
// account, edited, added and dropped in one transaction. And "Cancel Demat Transfer", which
// removes what the stock movement screen booked for a holding date.
#pragma once

#include <QDate>
#include <QString>
#include <vector>

#include "movement/batch_creation/InstructionExport.h"
#include "movement/holding_block/HoldingBlock.h"

namespace tamvex {
class Session;
}

namespace tamvex::movement {

struct TransferListOptions {
    QDate holdingDate;
    Beneficiary source;  // the account the transfers leave
    QString client;      // empty: every client
    QString scrip;       // empty: every scrip
};

// One row of the transfer grid: a transfer, a balance, or both.
struct TransferLine {
    QString scrip, scripName, isin, client, clientName, clientDp, acNo;
    double benBal = 0;     // the client's balance of the scrip in the source account
    double trfQty = 0;     // the open transfer's quantity, 0 when none
    QString poaFlag;       // "N" when empty
    qint64 controlNo = 0;  // the open transfer's CONTROLNO, 0 when none
};

// The open transfers and the balances above 0 up to the holding date, joined on client and
// scrip (either side may be missing), rows whose scrip or client is not in the masters left
// out; by client and scrip.
std::vector<TransferLine> transferLines(Session& session, const TransferListOptions& options);

// A new transfer row ("BTOC", "CC", no batch number) of the holding date out of `source`, one
// control number each, in the caller's transaction. Returns the rows written.
struct NewTransfer {
    QString client, scrip, isin, clientDp, acNo;
    double qty = 0;
};
qint64 insertTransfers(Session& session, const QDate& holdingDate, const Beneficiary& source,
                       const std::vector<NewTransfer>& transfers);

// A row the user changed: with a control number, its transfer is updated (or deleted at 0);
// without one, a transfer is added when the quantity is above 0.
struct TransferEdit {
    qint64 controlNo = 0;
    QString scrip, isin, client, clientDp, acNo;
    double benBal = 0;
    double qty = 0;
};

struct TransferSaveResult {
    qint64 updated = 0, deleted = 0, inserted = 0;
    DuplicateCheck duplicates;  // found: nothing was saved
};

// One transaction, locked for the holding date's transfers: refuses (supv::Refusal) a
// negative quantity, one above the balance, and a transfer exported or removed since it was
// listed; then the duplicate check, which rolls everything back when it finds a repeat.
TransferSaveResult saveTransferEdits(Session& session, const TransferListOptions& options,
                                     const std::vector<TransferEdit>& edits);

struct CancelOptions {
    QDate holdingDate;  // the moves and fund moves of this date
    QDate execDate;     // the securities-ledger rows of this date booked by "Transfer"
    bool temp = false;  // those rows are in DEMATLGRTEMP
};

struct CancelResult {
    qint64 moves = 0, fundMoves = 0, ledgerRows = 0;
};

// Deletes every DEMATLGR_POA row of the holding date, every MTF_STOCK_VOUCHER row of it, and
// the "MTF-TRF" / "BN" rows of the execution date from the securities ledger, in one
// transaction under the three keys' locks.
CancelResult cancelDematTransfer(Session& session, const CancelOptions& options);

}  // namespace tamvex::movement
