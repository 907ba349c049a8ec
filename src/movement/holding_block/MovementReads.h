// The reads the movement runs share: the scrips that may move with their rates, and the
// clients' free POA holdings of a day less the moves recorded for them that day.
#pragma once

#include <QDate>
#include <QHash>
#include <QString>
#include <vector>

#include "movement/holding_block/FoMarginMovement.h"
#include "platform/db/Db.h"
#include "platform/db/numbers/Decimal8.h"

namespace tamvex {
class Session;
}

namespace tamvex::movement {

struct MovableScrip {
    QString name, isin;
    Decimal8 rate, haircut;
};

// Pledgeable scrips whose MTF_MOVE_ALLOW is empty, "Y" or `allow`, with their rate and
// haircut at the settlements that start on the close-rate date ("NN" and "BR"): "F" for the
// F&O margin (haircut RATE_VAR_NEW), "M" for MTF (haircut RATE_VAR).
QHash<QString, MovableScrip> movableScrips(Session& session, const QDate& closeRateDate, const QString& allow);

// Counted value of `qty` shares as the database rounds it: exact, a half away from zero.
double countedValue(double qty, const MovableScrip& scrip);

// A holding that may move, with the rate and haircut its moved shares are valued at.
struct Held {
    MovementRow row;
    double rate = 0, haircut = 0;
};
// Largest counted value first; equal values by scrip and account.
void sortByValue(std::vector<Held>& held);
// The row of `qty` shares of a holding moved with `balance` still to cover before it.
MovementRow movedRow(const Held& h, double qty, double balance);

// CLIENT, SCRIP, DPID, CLIENTID, QTY of the CDSL holdings and the free NSDL holdings of the
// day less the day's recorded moves out of them, per client, scrip and account, in client
// order; only clients in `clients` (a sub-select using `binds`). `noInf`: CDSL rows of an
// ISIN beginning "INF" are left out.
Result poaHoldings(Session& session, const QDate& holdingDate, const QString& clients, Binds binds, bool noInf);

}  // namespace tamvex::movement
