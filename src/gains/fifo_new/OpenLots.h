// The open lots of the capital-market trade book at a date: for every client's holding of a
// scrip (its trades up to the date net to more than 0), the purchases up to the date newest
// first, as far as they cover the held quantity; the last lot listed may be open in part.
#pragma once

#include <QDate>
#include <QString>
#include <vector>

namespace tamvex {
class Session;
}

namespace tamvex::gains {

inline constexpr const char* kFifoNewMenu = "fifo_new";

struct OpenLotsOptions {
    QDate date;  // "Date": the trades up to and including it; invalid: none
};

struct OpenLot {
    QString client;
    QString scrip;
    double held = 0;       // the holding's net quantity at the date
    QDate tradeDate;       // the purchase
    double bought = 0;     // the purchase's quantity
    double open = 0;       // the part of it still held
};

// One statement over SYSADM.TRNMAST, by client, scrip and newest purchase first (same-day
// purchases by serial number, the later first). An invalid date gives no lots.
std::vector<OpenLot> openLots(Session& session, const OpenLotsOptions& options);

}  // namespace tamvex::gains
