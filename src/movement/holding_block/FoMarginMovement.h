// The F&O margin movement: for each client that the risk system's shortfall report shows
// short of F&O margin, the pledgeable shares in the client's own demat accounts that cover
// the shortfall with 30 % to spare, largest counted value first. Only lists; "Save" records.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

namespace tamvex {
class Session;
}

namespace tamvex::movement {

struct FoMarginOptions {
    QDate reportDate;     // WDATE of the shortfall report ("Posting Date")
    QDate holdingDate;    // date of the holdings and of the moves already recorded
    QDate closeRateDate;  // the NN and BR settlements starting that day give the rates
    bool includeCm = false;  // the shortfall keeps the cash-market requirement
    bool largeOnly = false;  // only surpluses below -500,000
};

// One holding to move: the grid's columns 1 to 14 (the MTF runs' 1 to 17).
struct MovementRow {
    QString client, clientName, scrip, scripName, dpId, clientId, isin;
    double balance = 0;       // amount still to cover before this holding
    double holding = 0;       // shares available
    double value = 0;         // counted value of the whole holding, rounded by the database
    double trfQty = 0;        // shares to move
    double fullValue = 0;     // shares to move x rate
    double countedValue = 0;  // shares to move x rate x haircut % / 100, not rounded
    double shortfall = 0;     // the client's shortfall
    QString benCode, collCode;  // MTF account rows: the target account and the collateral code
    QString marker;             // MTF runs: "Y" a POA row, "N" an account row
};

// The amount to cover: the shortfall and `percent` % of it (half to the even paisa).
double coverTarget(double shortfall, int percent);
// The F&O margin's: 30 %.
inline double foMarginTarget(double shortfall) { return coverTarget(shortfall, 30); }

// The moves, client by client (by code), each client's holdings largest counted value first.
// Reads the tables once; writes nothing.
std::vector<MovementRow> foMarginMovement(Session& session, const FoMarginOptions& options);

// A number of the grid in plain decimal form.
QString plainNumber(double v);

// The texts of columns 1 to 14, numbers in plain decimal form.
QStringList movementCells(const MovementRow& row);

}  // namespace tamvex::movement
