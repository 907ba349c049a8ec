// The securities movement statement file ("ROS_<client>_<ddmmyyyy>.csv", or "ROS.csv"
// without a client): the rows of the securities movement table per client and ISIN, each
// followed by a closing-balance row, in the old layout (23 columns) or the new one (21).
#pragma once

#include <QDate>
#include <QString>

#include "weekly/exports/HoldingParameters.h"

namespace tamvex {

class Session;

namespace exports {

struct MovementStatementOptions {
    QDate from, to;          // the period, both days included
    QString client;          // "Code": one client, named in the file name
    QString codes;           // "Multiple Code": only these clients (cut at commas)
    bool auctionPurpose = false;  // "Auction Purpose for ROS"
    bool newFormat = true;   // "New Format": 21 columns
    HoldingParameters accounts;  // the pool and early pay-in accounts of the screen's boxes
};

// The file's name for these options.
QString movementStatementFileName(const MovementStatementOptions& options);

// Reads the securities movement rows (weekly/shared/SecuritiesMovement.h) with their running
// and closing balances and writes the file into the folder (replacing it; UTF-16 with a
// byte-order mark, CR LF). Returns the path, or empty text when there is no movement
// (nothing is written then). A failure leaves an earlier file as it was.
QString writeMovementStatement(Session& session, const MovementStatementOptions& options, const QString& folder);

}  // namespace exports
}  // namespace tamvex
