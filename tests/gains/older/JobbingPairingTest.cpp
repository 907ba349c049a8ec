// The jobbing pairing of SYSADM.LONGTERM: same-day pairs, the rests of split rows, the
// delivery typing of purchases without a same-day sale, the limit of further scans.
#include "gains/older/JobbingPairing.h"
#include "gains/older/LongTermFixture.h"

namespace tamvex::test {
namespace {

using JobbingPairingTest = LongTermTest;

TEST_P(JobbingPairingTest, SameDayPairsAndDeliveryTyping)
{
    const struct {
        const char* what;
        std::vector<LtRow> rows;
        QStringList expected;
        qint64 pairs;
    } cases[] = {
        {"a smaller sale: the purchase's rest becomes a row of its own, finds no sale and is delivery",
         {{"C1", "S1", 1, 100, 10, nullptr}, {"C1", "S1", 1, -40, 12, nullptr}},
         {"C1 S1 NN _ 40@10 d1 / 40@12 d1 _", "C1 S1 NN _ -40@12 d1 / _@_ d1 _", "C1 S1 DL _ 60@10 d1 / _@_ _ _"},
         1},
        {"a larger sale: the sale's rest keeps an empty type",
         {{"C1", "S1", 1, 40, 10, nullptr}, {"C1", "S1", 1, -100, 12, nullptr}},
         {"C1 S1 NN _ 40@10 d1 / 40@12 d1 _", "C1 S1 NN _ -40@12 d1 / _@_ d1 _", "C1 S1 _ _ -60@12 d1 / _@_ _ _"},
         1},
        {"equal quantities",
         {{"C1", "S1", 1, 25, 10, nullptr}, {"C1", "S1", 1, -25, 11, nullptr}},
         {"C1 S1 NN _ 25@10 d1 / 25@11 d1 _", "C1 S1 NN _ -25@11 d1 / _@_ d1 _"},
         1},
        {"two purchases of 30 and a sale of 50 on one day: pairs of 30 and 20, the rest of 10 delivery",
         {{"C1", "S1", 1, 30, 10, nullptr}, {"C1", "S1", 1, 30, 10, nullptr}, {"C1", "S1", 1, -50, 12, nullptr}},
         {"C1 S1 NN _ 30@10 d1 / 30@12 d1 _", "C1 S1 NN _ -30@12 d1 / _@_ d1 _", "C1 S1 NN _ 20@10 d1 / 20@12 d1 _",
          "C1 S1 NN _ -20@12 d1 / _@_ d1 _", "C1 S1 DL _ 10@10 d1 / _@_ _ _"},
         2},
        {"a sale of another day, scrip or client is no pair; typed rows are never touched",
         {{"C1", "S1", 1, 10, 10, nullptr},
          {"C1", "S1", 2, -10, 12, nullptr},
          {"C1", "S2", 1, -10, 12, nullptr},
          {"C2", "S1", 1, -10, 12, nullptr},
          {"C1", "S1", 1, -10, 12, "DL"},
          {"C1", "S1", 1, -10, 12, "NN"},
          {"C1", "S1", 1, 5, 10, "NN"}},
         {"C1 S1 DL _ 10@10 d1 / _@_ _ _", "C1 S1 _ _ -10@12 d2 / _@_ _ _", "C1 S2 _ _ -10@12 d1 / _@_ _ _",
          "C2 S1 _ _ -10@12 d1 / _@_ _ _", "C1 S1 DL _ -10@12 d1 / _@_ _ _", "C1 S1 NN _ -10@12 d1 / _@_ _ _",
          "C1 S1 NN _ 5@10 d1 / _@_ _ _"},
         0},
        {"a purchase of 100 and nine sales of 10 on one day: the first visit and five further scans make six"
         " pairs; the rest of 40 keeps an empty type and three sales stay",
         {{"C1", "S1", 1, 100, 10, nullptr}, {"C1", "S1", 1, -10, 12, nullptr}, {"C1", "S1", 1, -10, 12, nullptr},
          {"C1", "S1", 1, -10, 12, nullptr}, {"C1", "S1", 1, -10, 12, nullptr}, {"C1", "S1", 1, -10, 12, nullptr},
          {"C1", "S1", 1, -10, 12, nullptr}, {"C1", "S1", 1, -10, 12, nullptr}, {"C1", "S1", 1, -10, 12, nullptr},
          {"C1", "S1", 1, -10, 12, nullptr}},
         QStringList{"C1 S1 _ _ 40@10 d1 / _@_ _ _"} +
             QStringList(6, "C1 S1 NN _ 10@10 d1 / 10@12 d1 _") + QStringList(6, "C1 S1 NN _ -10@12 d1 / _@_ d1 _") +
             QStringList(3, "C1 S1 _ _ -10@12 d1 / _@_ _ _"),
         6},
        {"a split purchase that is not the last is visited again at once, without a further scan",
         {{"C1", "S1", 1, 100, 10, nullptr}, {"C1", "S1", 1, -10, 12, nullptr}, {"C1", "S1", 1, -10, 12, nullptr},
          {"C1", "S1", 1, -10, 12, nullptr}, {"C1", "S1", 1, -10, 12, nullptr}, {"C1", "S1", 1, -10, 12, nullptr},
          {"C1", "S1", 1, -10, 12, nullptr}, {"C1", "S1", 1, -10, 12, nullptr}, {"C1", "S9", 1, 1, 10, nullptr}},
         QStringList{"C1 S1 DL _ 30@10 d1 / _@_ _ _", "C1 S9 DL _ 1@10 d1 / _@_ _ _"} +
             QStringList(7, "C1 S1 NN _ 10@10 d1 / 10@12 d1 _") + QStringList(7, "C1 S1 NN _ -10@12 d1 / _@_ d1 _"),
         7},
    };
    gains::ensureLongTermTables(db());
    for (const auto& c : cases) {
        db().exec("DELETE FROM SYSADM.LONGTERM");
        put(c.rows);
        const gains::JobbingRun run = gains::runJobbing(s(), {});
        EXPECT_TRUE(run.done && run.ran) << c.what;
        EXPECT_EQ(run.pairs, c.pairs) << c.what;
        EXPECT_EQ(rows().join("\n").toStdString(), sorted(c.expected).join("\n").toStdString()) << c.what;
    }
}

TEST_P(JobbingPairingTest, ClientBoxRestrictsTheRunAndTheLastPurchaseIsShown)
{
    put({{"C1", "S1", 1, 10, 10, nullptr},
         {"C1", "S1", 1, -10, 12, nullptr},
         {"C1", "S2", 3, 5, 10, nullptr},
         {"C2", "S1", 1, 10, 10, nullptr},
         {"C2", "S1", 1, -10, 12, nullptr}});
    const gains::JobbingRun run = gains::runJobbing(s(), QStringLiteral("c1"));
    EXPECT_EQ(run.client, QStringLiteral("C1"));
    EXPECT_EQ(run.scrip, QStringLiteral("S2"));
    EXPECT_EQ(rows(), sorted({"C1 S1 NN _ 10@10 d1 / 10@12 d1 _", "C1 S1 NN _ -10@12 d1 / _@_ d1 _",
                              "C1 S2 DL _ 5@10 d3 / _@_ _ _", "C2 S1 _ _ 10@10 d1 / _@_ _ _", "C2 S1 _ _ -10@12 d1 / _@_ _ _"}));

    // Nothing of an empty type left for the client: nothing is changed.
    const QStringList before = rows();
    const gains::JobbingRun again = gains::runJobbing(s(), QStringLiteral("C1"));
    EXPECT_FALSE(again.ran);
    EXPECT_EQ(rows(), before);
}

TEST_P(JobbingPairingTest, AClosedConnectionIsToldAndTouchesNothing)
{
    s().con1->close();
    const gains::JobbingRun run = gains::runJobbing(s(), {});
    EXPECT_FALSE(run.done);
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0], (Shown{"connection error", "error", Icon::Critical}));
}

TEST_P(JobbingPairingTest, AFailedRunLeavesThePreviousRows)
{
    put({{"C1", "S1", 1, 10, 10, nullptr}, {"C1", "S1", 1, -10, 12, nullptr}});
    const QStringList before = rows();
    // The write-back fails once the rows are deleted: the table refuses a jobbing type.
    db().exec(engine() == Engine::Postgres
                  ? "ALTER TABLE SYSADM.LONGTERM ADD CONSTRAINT LONGTERM_NO_NN CHECK (BROKTYPE IS NULL OR BROKTYPE <> 'NN')"
                  : "CREATE TRIGGER SYSADM.LONGTERM_NO_NN BEFORE INSERT ON LONGTERM WHEN NEW.BROKTYPE = 'NN'"
                    " BEGIN SELECT RAISE(ABORT, 'no NN'); END");
    EXPECT_THROW(gains::runJobbing(s(), {}), DbError);
    EXPECT_EQ(rows(), before);
}

TAMVEX_ON_ENGINES(JobbingPairingTest);

}  // namespace
}  // namespace tamvex::test
