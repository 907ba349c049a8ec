// How many shares of which holdings cover an amount: the walk of the stock movement runs
// (F&O margin and MTF movement, MTF reverse movement and fund release).
#pragma once

#include <QtGlobal>
#include <cstddef>
#include <vector>

namespace tamvex {

struct CoverHolding {
    double value = 0;  // counted value of the whole holding, as the query rounded it
    qint64 qty = 0;    // shares available
};

struct CoverMove {
    std::size_t holding = 0;  // index into the holdings given
    double balance = 0;       // amount still to cover before this holding
    qint64 qty = 0;           // shares to move, above 0
};

struct CoverWalk {
    std::vector<CoverMove> moves;  // in walk order
    double left = 0;               // amount still to cover after the walk (0 or below: covered)
};

// Walks the holdings largest counted value first (equal values in the order given) while
// an amount above 0 is left. A holding worth less than what is left moves whole; otherwise
// its one-share value u (value / qty, half to the even paisa) gives n = OracleCeil(left / u)
// shares when it has that many (nothing left then), else it moves whole. A holding whose u
// rounds to 0.00 moves whole; holdings without a value above 0 or without a share are
// passed over. The amounts are added and taken off exactly, in decimal.
CoverWalk walkCover(const std::vector<CoverHolding>& holdings, double amount);

}  // namespace tamvex
