// The first-in first-out pairing of SYSADM.LONGTERM in both date directions: matched
// parcels on the purchase's row, the rests of partly filled rows, the "D" marks, the restart
// that would never end, the client box.
#include "gains/older/ClientFifo.h"
#include "gains/older/LongTermFixture.h"

namespace tamvex::test {
namespace {

using gains::SaleDate;
using ClientFifoTest = LongTermTest;

TEST_P(ClientFifoTest, PairsInBothDateDirectionsWithPartialFills)
{
    const struct {
        const char* what;
        SaleDate saleDate;
        std::vector<LtRow> rows;
        QStringList expected;
        qint64 pairs;
    } cases[] = {
        {"on or after, a smaller sale: a parcel of 40 and the purchase's rest of 60 open", SaleDate::OnOrAfter,
         {{"C1", "S1", 1, 100, 10}, {"C1", "S1", 5, -40, 12}},
         {"C1 S1 DL M 40@10 d1 / 40@12 d5 4", "C1 S1 DL M -40@12 d5 / _@_ d1 _", "C1 S1 DL _ 60@10 d1 / _@_ _ _"},
         1},
        {"on or after, a larger sale: the sale's rest of 60 open", SaleDate::OnOrAfter,
         {{"C1", "S1", 1, 40, 10}, {"C1", "S1", 5, -100, 12}},
         {"C1 S1 DL M 40@10 d1 / 40@12 d5 4", "C1 S1 DL M -40@12 d5 / _@_ d1 _", "C1 S1 DL _ -60@12 d5 / _@_ _ _"},
         1},
        {"equal quantities: both marked, no row added", SaleDate::OnOrAfter,
         {{"C1", "S1", 1, 50, 10}, {"C1", "S1", 3, -50, 12}},
         {"C1 S1 DL M 50@10 d1 / 50@12 d3 2", "C1 S1 DL M -50@12 d3 / _@_ d1 _"},
         1},
        {"purchases of 30 on days 1 and 2, a sale of 50 on day 5: parcels of 30 and 20, a rest of 10 on day 2",
         SaleDate::OnOrAfter,
         {{"C1", "S1", 1, 30, 10}, {"C1", "S1", 2, 30, 11}, {"C1", "S1", 5, -50, 12}},
         {"C1 S1 DL M 30@10 d1 / 30@12 d5 4", "C1 S1 DL M 20@11 d2 / 20@12 d5 3", "C1 S1 DL _ 10@11 d2 / _@_ _ _",
          "C1 S1 DL M -30@12 d5 / _@_ d1 _", "C1 S1 DL M -20@12 d5 / _@_ d2 _"},
         2},
        {"a purchase of 100 and sales of 10 on days 2 to 9: eight parcels, a rest of 20", SaleDate::OnOrAfter,
         {{"C1", "S1", 1, 100, 10}, {"C1", "S1", 2, -10, 12}, {"C1", "S1", 3, -10, 12}, {"C1", "S1", 4, -10, 12},
          {"C1", "S1", 5, -10, 12}, {"C1", "S1", 6, -10, 12}, {"C1", "S1", 7, -10, 12}, {"C1", "S1", 8, -10, 12},
          {"C1", "S1", 9, -10, 12}},
         {"C1 S1 DL M 10@10 d1 / 10@12 d2 1", "C1 S1 DL M 10@10 d1 / 10@12 d3 2", "C1 S1 DL M 10@10 d1 / 10@12 d4 3",
          "C1 S1 DL M 10@10 d1 / 10@12 d5 4", "C1 S1 DL M 10@10 d1 / 10@12 d6 5", "C1 S1 DL M 10@10 d1 / 10@12 d7 6",
          "C1 S1 DL M 10@10 d1 / 10@12 d8 7", "C1 S1 DL M 10@10 d1 / 10@12 d9 8", "C1 S1 DL _ 20@10 d1 / _@_ _ _",
          "C1 S1 DL M -10@12 d2 / _@_ d1 _", "C1 S1 DL M -10@12 d3 / _@_ d1 _", "C1 S1 DL M -10@12 d4 / _@_ d1 _",
          "C1 S1 DL M -10@12 d5 / _@_ d1 _", "C1 S1 DL M -10@12 d6 / _@_ d1 _", "C1 S1 DL M -10@12 d7 / _@_ d1 _",
          "C1 S1 DL M -10@12 d8 / _@_ d1 _", "C1 S1 DL M -10@12 d9 / _@_ d1 _"},
         8},
        {"on or after, a sale before the purchase stays open (the restart that would never end ends)",
         SaleDate::OnOrAfter,
         {{"C1", "S1", 5, 50, 10}, {"C1", "S1", 1, -50, 12}},
         {"C1 S1 DL _ 50@10 d5 / _@_ _ _", "C1 S1 DL _ -50@12 d1 / _@_ _ _"},
         0},
        {"on or before, the same rows pair with DAYS -4", SaleDate::OnOrBefore,
         {{"C1", "S1", 5, 50, 10}, {"C1", "S1", 1, -50, 12}},
         {"C1 S1 DL M 50@10 d5 / 50@12 d1 -4", "C1 S1 DL M -50@12 d1 / _@_ d5 _"},
         1},
        {"on or before, partial fills from the earliest sale: 30 and 50 of a purchase of 100, a rest of 20; a later"
         " sale is left",
         SaleDate::OnOrBefore,
         {{"C1", "S1", 5, 100, 10}, {"C1", "S1", 1, -30, 11}, {"C1", "S1", 3, -50, 12}, {"C1", "S1", 7, -5, 13}},
         {"C1 S1 DL M 30@10 d5 / 30@11 d1 -4", "C1 S1 DL M 50@10 d5 / 50@12 d3 -2", "C1 S1 DL _ 20@10 d5 / _@_ _ _",
          "C1 S1 DL M -30@11 d1 / _@_ d5 _", "C1 S1 DL M -50@12 d3 / _@_ d5 _", "C1 S1 DL _ -5@13 d7 / _@_ _ _"},
         2},
        {"on or before, a larger earlier sale: its rest is taken by the next purchase", SaleDate::OnOrBefore,
         {{"C1", "S1", 4, 20, 10}, {"C1", "S1", 6, 30, 11}, {"C1", "S1", 2, -45, 12}},
         {"C1 S1 DL M 20@10 d4 / 20@12 d2 -2", "C1 S1 DL M 25@11 d6 / 25@12 d2 -4", "C1 S1 DL _ 5@11 d6 / _@_ _ _",
          "C1 S1 DL M -20@12 d2 / _@_ d4 _", "C1 S1 DL M -25@12 d2 / _@_ d6 _"},
         2},
        {"same day: paired by both, DAYS 0", SaleDate::OnOrBefore,
         {{"C1", "S1", 3, 10, 10}, {"C1", "S1", 3, -10, 12}},
         {"C1 S1 DL M 10@10 d3 / 10@12 d3 0", "C1 S1 DL M -10@12 d3 / _@_ d3 _"},
         1},
        {"other scrips, clients and brokerage types are not paired; matched purchases stay", SaleDate::OnOrAfter,
         {{"C1", "S1", 1, 10, 10}, {"C1", "S2", 2, -10, 12}, {"C2", "S1", 2, -10, 12}, {"C1", "S1", 2, -10, 12, "NN"},
          {"C1", "S1", 2, -10, 12, nullptr}, {"C1", "S1", 1, 7, 10, "DL", "M"}},
         {"C1 S1 DL _ 10@10 d1 / _@_ _ _", "C1 S2 DL _ -10@12 d2 / _@_ _ _", "C2 S1 DL _ -10@12 d2 / _@_ _ _",
          "C1 S1 NN _ -10@12 d2 / _@_ _ _", "C1 S1 _ _ -10@12 d2 / _@_ _ _", "C1 S1 DL M 7@10 d1 / _@_ _ _"},
         0},
    };
    gains::ensureLongTermTables(db());
    for (const auto& c : cases) {
        db().exec("DELETE FROM SYSADM.LONGTERM");
        put(c.rows);
        const gains::ClientFifoRun run = gains::runClientFifo(s(), {}, c.saleDate);
        EXPECT_TRUE(run.done && run.ran) << c.what;
        EXPECT_EQ(run.pairs, c.pairs) << c.what;
        EXPECT_EQ(rows().join("\n").toStdString(), sorted(c.expected).join("\n").toStdString()) << c.what;
    }
}

TEST_P(ClientFifoTest, OnOrBeforeAfterOnOrAfterPairsWhatWasLeftOpen)
{
    put({{"C1", "S1", 1, -20, 9}, {"C1", "S1", 3, 50, 10}, {"C1", "S1", 6, -30, 12}});
    gains::runClientFifo(s(), {}, SaleDate::OnOrAfter);
    gains::runClientFifo(s(), {}, SaleDate::OnOrBefore);
    EXPECT_EQ(rows(), sorted({"C1 S1 DL M 30@10 d3 / 30@12 d6 3", "C1 S1 DL M 20@10 d3 / 20@9 d1 -2",
                              "C1 S1 DL M -30@12 d6 / _@_ d3 _", "C1 S1 DL M -20@9 d1 / _@_ d3 _"}));
}

TEST_P(ClientFifoTest, ClientBoxInAnyCaseAndTheDMarksOfTheWholeTableCleared)
{
    // A "D" of another client (left by an earlier program) is cleared too; its rows stay unpaired.
    put({{"C1", "S1", 1, 10, 10}, {"C1", "S1", 2, -10, 12}, {"C2", "S1", 1, 10, 10, "DL", "D"},
         {"C2", "S1", 2, -10, 12}, {"C3", "S1", 1, 10, 10, "NN", "D"}});
    const gains::ClientFifoRun run = gains::runClientFifo(s(), QStringLiteral("c1"), SaleDate::OnOrAfter);
    EXPECT_EQ(run.pairs, 1);
    EXPECT_EQ(rows(), sorted({"C1 S1 DL M 10@10 d1 / 10@12 d2 1", "C1 S1 DL M -10@12 d2 / _@_ d1 _",
                              "C2 S1 DL _ 10@10 d1 / _@_ _ _", "C2 S1 DL _ -10@12 d2 / _@_ _ _",
                              "C3 S1 NN _ 10@10 d1 / _@_ _ _"}));
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.LONGTERM WHERE TRANS_FLAG = 'D'").toLongLong(), 0);

    // A first selection without purchases changes nothing, not even a "D".
    db().exec("UPDATE SYSADM.LONGTERM SET TRANS_FLAG = 'D' WHERE TRN_CLIENTCD = 'C3'");
    const gains::ClientFifoRun none = gains::runClientFifo(s(), QStringLiteral("C9"), SaleDate::OnOrAfter);
    EXPECT_FALSE(none.ran);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.LONGTERM WHERE TRANS_FLAG = 'D'").toLongLong(), 1);
}

TEST_P(ClientFifoTest, AFailedRunLeavesThePreviousRows)
{
    put({{"C1", "S1", 1, 10, 10}, {"C1", "S1", 2, -10, 12}});
    const QStringList before = rows();
    // The write-back fails once the rows are deleted: the table refuses a matched flag.
    db().exec(engine() == Engine::Postgres
                  ? "ALTER TABLE SYSADM.LONGTERM ADD CONSTRAINT LONGTERM_NO_M CHECK (TRANS_FLAG IS NULL OR TRANS_FLAG <> 'M')"
                  : "CREATE TRIGGER SYSADM.LONGTERM_NO_M BEFORE INSERT ON LONGTERM WHEN NEW.TRANS_FLAG = 'M'"
                    " BEGIN SELECT RAISE(ABORT, 'no M'); END");
    EXPECT_THROW(gains::runClientFifo(s(), {}, SaleDate::OnOrAfter), DbError);
    EXPECT_EQ(rows(), before);
}

TAMVEX_ON_ENGINES(ClientFifoTest);

}  // namespace
}  // namespace tamvex::test
