// SQL ROUND of both engines, Decimal8 and the program's rounding of amounts round the same
// values the same way.
#include <gtest/gtest.h>

#include "platform/db/Db.h"
#include "platform/db/numbers/Decimal8.h"
#include "platform/db/numbers/NumberText.h"
#include "platform/db/numbers/Rounding.h"
#include "support/Engines.h"

using namespace tamvex;
using tamvex::test::DbTest;

namespace {

class Decimal8Sql : public DbTest {};

TEST_P(Decimal8Sql, SqlRoundAgreesWithDecimal8)
{
    const double values[] = {1.005,    2.675,     -1.005,          0.004999999,    1000.005,  1234.565,
                             -0.005,   0.125,     10.0050,         6004.998,       99999.99995, 123456.78915,
                             0.000049999, -2.5,   9999999999.9999, 1e-9,           0.1 + 0.2,  75 * 13.3334};
    for (const double v : values) {
        for (const int places : {0, 2, 4, 5}) {
            const QVariant sql = db().scalar("SELECT ROUND(:X, :P)", {{"X", v}, {"P", qint64(places)}});
            EXPECT_EQ(plainNumberText(sql.toDouble()), Decimal8::fromDouble(v, places).toText())
                << v << " to " << places;
            EXPECT_EQ(plainNumberText(sql.toDouble()), plainNumberText(roundHalfAway(v, places))) << v << " to " << places;
        }
    }
    // Whole quantities times 4-decimal rates: PostgreSQL multiplies exact decimals, SQLite
    // doubles read back at 15 digits.
    const struct {
        qint64 qty;
        double rate;
    } products[] = {{60, 100.0833}, {75, 13.3334}, {3, 0.335}, {7, 1.4355}, {100000, 12.34565}, {-40, 2.6750}};
    for (const auto& p : products) {
        const QVariant sql = db().scalar("SELECT ROUND(:Q * :R, 2)", {{"Q", p.qty}, {"R", p.rate}});
        const Decimal8 exact = Decimal8(p.qty) * Decimal8::fromDouble(p.rate);
        EXPECT_EQ(plainNumberText(sql.toDouble()), exact.rounded(2).toText()) << p.qty << " x " << p.rate;
    }
}

TAMVEX_ON_ENGINES(Decimal8Sql);

}  // namespace
