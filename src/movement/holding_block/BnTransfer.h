// "Transfer" of the stock movement screen: books the holding date's "BN" moves (holdings going
// back out of the firm's MTF account) into the securities ledger, one pair of "MTF-TRF" rows
// per move sharing a control number: the quantity credited under the client, debited under
// the source account with the collateral code as CLIENTTO.
#pragma once

#include <QDate>
#include <QStringList>

namespace tamvex {
class Session;
}

namespace tamvex::movement {

struct BnTransferOptions {
    QDate holdingDate;  // DDATE of the moves
    bool temp = false;  // into DEMATLGRTEMP: a trial, which replaces the earlier trial's pairs
};

struct BnTransferResult {
    qint64 pairs = 0;
    QStringList missingParties;  // codes without a PARTYMST row: nothing was booked
};

// Books the moves not booked yet (each move is marked with its pair's CONTROLNO in
// POSTED_CONTROLNO), in one transaction locked per holding date. With "Temp" every move of
// the date goes to DEMATLGRTEMP and nothing is marked.
BnTransferResult transferBnMoves(Session& session, const BnTransferOptions& options);

}  // namespace tamvex::movement
