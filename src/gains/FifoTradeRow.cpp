#include "gains/FifoTradeRow.h"

namespace tamvex::gains {

FifoRow fifoTradeRow(const Row& row)
{
    FifoRow f;
    f.client = row.text(0);
    f.scrip = row.text(1);
    f.symbol = row.text(2);
    f.date = row.date(3);
    f.qty = row.i64(4);
    f.rate = Decimal8::fromDouble(row.num(5));
    return f;
}

}  // namespace tamvex::gains
