// The MTF movement: for each client short of MTF funds at an exchange, the pledgeable POA
// holdings that cover the shortfall with 5 % to spare (clients with an open MTF position), or
// every holding kept for the client in the target account (clients without one); the rest is
// recorded as a fund move in MTF_STOCK_VOUCHER. Lists the holdings; "Save" records them.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

#include "movement/holding_block/FoMarginMovement.h"

namespace tamvex {
class Session;
}

namespace tamvex::movement {

inline constexpr const char* kMtfMovement = "MTF Movement";

struct MtfOptions {
    QDate holdingDate;      // holdings, open positions, the day's moves and the fund rows
    QDate closeRateDate;    // the NN and BR settlements starting that day give the rates
    QString exchange;       // "NSE" reads the NSE figures, any other text the BSE ones
    bool poaInclude = false;     // clients with an open position get POA rows
    bool useCollateral = false;  // account rows carry the client's COLLCODE, else its code
    QString targetCode;     // back-office code of the target account (account rows)
};

// One fund move written to MTF_STOCK_VOUCHER.
struct MtfFundMove {
    QString client;
    double amount = 0;    // signed
    double shortfall = 0; // MTF_NET_SHORT
};

struct MtfMovementResult {
    bool posted = false;  // the day's movement fund rows of the exchange are posted: nothing done
    std::vector<MovementRow> rows;   // client by client (by code)
    std::vector<MtfFundMove> funds;  // as written
};

// The amount to cover for an MTF shortfall: the shortfall and 5 % of it (half to the even paisa).
double mtfTarget(double shortfall);

// Lists the moves and replaces the day's unposted movement fund rows of the exchange, in one
// transaction locked per date and exchange. Reads each table once.
MtfMovementResult mtfMovement(Session& session, const MtfOptions& options);

// The texts of columns 1 to 17, numbers in plain decimal form.
QStringList mtfMovementCells(const MovementRow& row);

}  // namespace tamvex::movement
