// The rebuild of SYSADM.LONGTERM: source and rate by the two boxes, one client or all, the
// period's bounds, the opening rows, an older table without DAYS, a repeated and a failed run.
#include "gains/older/ClientFifo.h"
#include "gains/older/JobbingPairing.h"
#include "gains/older/LongTermFixture.h"
#include "gains/older/LongTermRebuild.h"
#include "platform/db/Catalog.h"
#include "platform/db/Ddl.h"

namespace tamvex::test {
namespace {

using gains::LongTermRebuildOptions;

// A trade of TRNMAST_SUMM or TRNMAST.
struct BookTrade {
    const char* table;
    const char* client;
    int day;
    double qty;
    double mkt;
    double net;
    const char* brok = "DL";
    double balQty = 0;
    const char* scrip = "S1";
};

class LongTermRebuildTest : public LongTermTest {
protected:
    void trades(const std::vector<BookTrade>& list)
    {
        for (const BookTrade& t : list)
            db().exec(QStringLiteral("INSERT INTO SYSADM.%1 (TRN_CLIENTCD, TRN_SCRIP, TRN_SYMBOL, TRN_DATE, TRN_QTY,"
                                     " TRN_MKTRATE, TRN_NETRATE, TRN_BROKTYPE, TRN_BALQTY) VALUES (:C, :S, 'SYM', :D, :Q,"
                                     " :M, :N, :B, :BAL)")
                          .arg(QLatin1String(t.table)),
                      {{"C", t.client},
                       {"S", t.scrip ? QVariant(t.scrip) : QVariant()},
                       {"D", ltDay(t.day)},
                       {"Q", t.qty},
                       {"M", t.mkt},
                       {"N", t.net},
                       {"B", t.brok},
                       {"BAL", t.balQty}});
    }
    // An opening row carrying every column.
    void opening(const char* client, int day, qint64 qty)
    {
        gains::ensureLongTermTables(db());
        db().exec("INSERT INTO SYSADM.LONGTERM_OP (TRN_SCRIP, TRN_SYMBOL, TRN_DATE, TRN_CLIENTCD, TRN_QTY, TRN_MKTRATE,"
                  " TRN_BALQTY, BADLA_RATE, TRANS_FLAG, TRN_SDATE, BROKTYPE, DAYS) VALUES ('S7', 'OPN', :D, :C, :Q, 50,"
                  " 5, 45, 'D', :SD, 'DL', 10)",
                  {{"D", ltDay(day)}, {"C", client}, {"Q", qty}, {"SD", ltDay(day + 10)}});
    }
    static LongTermRebuildOptions period(const QString& client = {}, int from = 2, int to = 10)
    {
        LongTermRebuildOptions o;
        o.from = ltDay(from);
        o.to = ltDay(to);
        o.client = client;
        return o;
    }
};

TEST_P(LongTermRebuildTest, SourceAndRateByTheTwoBoxes)
{
    trades({{"TRNMAST_SUMM", "C1", 2, 10, 100, 101, "DL", 3}, {"TRNMAST_SUMM", "C1", 3, -4, 110, 109.25, "NN"},
            {"TRNMAST", "C1", 2, 10.4, 100.5, 101.123456, "DL", 2}});
    db().exec("UPDATE SYSADM.TRNMAST SET BADLA_RATE = 99, TRANS_FLAG = 'M'");
    opening("C1", -100, 5);
    const QString open = QStringLiteral("C1 S7 DL D 5@50 d-100 / 5@45 d-90 10");
    const struct {
        bool summary;
        bool net;
        QStringList expected;
    } cases[] = {
        {true, false, {"C1 S1 DL _ 10@100 d2 / 3@_ _ _", "C1 S1 NN _ -4@110 d3 / 0@_ _ _", open}},
        {true, true, {"C1 S1 DL _ 10@101 d2 / 3@_ _ _", "C1 S1 NN _ -4@109.25 d3 / 0@_ _ _", open}},
        {false, false, {"C1 S1 DL M 10@100.5 d2 / 2@99 _ _", open}},
        {false, true, {"C1 S1 DL M 10@101.1235 d2 / 2@99 _ _", open}},
    };
    for (const auto& c : cases) {
        LongTermRebuildOptions o = period();
        o.summaryTable = c.summary;
        o.netRate = c.net;
        const gains::LongTermRebuildResult r = gains::rebuildLongTerm(s(), o);
        EXPECT_TRUE(r.done);
        EXPECT_EQ(r.opening, 1);
        EXPECT_EQ(rows(), sorted(c.expected)) << c.summary << c.net;
    }
}

TEST_P(LongTermRebuildTest, OneClientOrAllThePeriodsBoundsAndTheOpeningRows)
{
    trades({{"TRNMAST_SUMM", "C1", 1, 1, 10, 10},
            {"TRNMAST_SUMM", "C1", 2, 2, 10, 10},
            {"TRNMAST_SUMM", "C1", 10, 3, 10, 10},
            {"TRNMAST_SUMM", "C1", 11, 4, 10, 10},
            {"TRNMAST_SUMM", "C2", 5, 6, 20, 20}});
    opening("C1", 40, 7);
    opening("C2", -5, 8);
    // Earlier rows of both clients, whatever their dates and pairings.
    put({{"C1", "S1", -50, 9, 1, "DL", "M"}, {"C2", "S1", 60, 9, 1, "NN"}});

    const struct {
        const char* what;
        LongTermRebuildOptions options;
        QStringList expected;
    } cases[] = {
        {"one client (typed in lower case): its rows replaced, days 2 and 10 copied, 1 and 11 not; the other's kept",
         period("c1"),
         {"C1 S1 DL _ 2@10 d2 / 0@_ _ _", "C1 S1 DL _ 3@10 d10 / 0@_ _ _", "C1 S7 DL D 7@50 d40 / 5@45 d50 10",
          "C2 S1 NN _ 9@1 d60 / _@_ _ _"}},
        {"all clients: the whole table replaced",
         period(),
         {"C1 S1 DL _ 2@10 d2 / 0@_ _ _", "C1 S1 DL _ 3@10 d10 / 0@_ _ _", "C1 S7 DL D 7@50 d40 / 5@45 d50 10",
          "C2 S1 DL _ 6@20 d5 / 0@_ _ _", "C2 S7 DL D 8@50 d-5 / 5@45 d5 10"}},
        {"no period end: no trade, the client's rows still replaced by its opening rows",
         [] {
             LongTermRebuildOptions o = period("C2");
             o.to = QDate();
             return o;
         }(),
         {"C1 S1 DL _ 2@10 d2 / 0@_ _ _", "C1 S1 DL _ 3@10 d10 / 0@_ _ _", "C1 S7 DL D 7@50 d40 / 5@45 d50 10",
          "C2 S7 DL D 8@50 d-5 / 5@45 d5 10"}},
    };
    for (const auto& c : cases) {
        gains::rebuildLongTerm(s(), c.options);
        EXPECT_EQ(rows().join("\n").toStdString(), sorted(c.expected).join("\n").toStdString()) << c.what;
        // Twice gives the same rows.
        gains::rebuildLongTerm(s(), c.options);
        EXPECT_EQ(rows(), sorted(c.expected)) << c.what;
    }
}

TEST_P(LongTermRebuildTest, TablesMadeOrCompletedBeforeTheFirstCopy)
{
    trades({{"TRNMAST_SUMM", "C1", 2, 5, 10, 10}});
    // Neither table yet: both are made, and this call fills LONGTERM already.
    gains::rebuildLongTerm(s(), period());
    EXPECT_EQ(rows(), QStringList{"C1 S1 DL _ 5@10 d2 / 0@_ _ _"});

    // Tables of an older installation: no DAYS, narrow codes.
    db().exec("DROP TABLE SYSADM.LONGTERM");
    db().exec("DROP TABLE SYSADM.LONGTERM_OP");
    for (const char* t : {"LONGTERM", "LONGTERM_OP"})
        ddl::createTable(db(), "SYSADM", t,
                         "TRN_SCRIP VARCHAR2(6) NOT NULL, TRN_SYMBOL VARCHAR2(10), TRN_DATE DATE NOT NULL,"
                         " TRN_CLIENTCD VARCHAR2(10) NOT NULL, TRN_QTY NUMBER(10) NOT NULL, TRN_MKTRATE NUMBER(7,2),"
                         " TRN_BALQTY NUMBER(10), BADLA_RATE NUMBER(7,2), TRANS_FLAG VARCHAR2(1), TRN_SDATE DATE,"
                         " BROKTYPE VARCHAR2(2)");
    db().exec("INSERT INTO SYSADM.LONGTERM (TRN_SCRIP, TRN_DATE, TRN_CLIENTCD, TRN_QTY) VALUES ('OLD', :D, 'C1', 1)",
              {{"D", ltDay(1)}});
    db().exec("INSERT INTO SYSADM.LONGTERM_OP (TRN_SCRIP, TRN_SYMBOL, TRN_DATE, TRN_CLIENTCD, TRN_QTY, TRN_MKTRATE,"
              " TRN_BALQTY, BADLA_RATE, TRANS_FLAG, TRN_SDATE, BROKTYPE) VALUES ('S7', 'OPN', :D, 'C1', 4, 50, 5, 45, 'D',"
              " :SD, 'DL')",
              {{"D", ltDay(3)}, {"SD", ltDay(13)}});
    // Codes and rates wider than the older columns.
    db().exec("UPDATE SYSADM.TRNMAST_SUMM SET TRN_CLIENTCD = 'CLIENT-0123456789-X', TRN_MKTRATE = 12345.6789");
    gains::rebuildLongTerm(s(), period());
    for (const char* t : {"LONGTERM", "LONGTERM_OP"})
        EXPECT_TRUE(Catalog(db()).columnExists("SYSADM", t, "DAYS")) << t;
    EXPECT_EQ(rows(), sorted({"C1 S7 DL D 4@50 d3 / 5@45 d13 _", "CLIENT-0123456789-X S1 DL _ 5@12345.6789 d2 / 0@_ _ _"}));
}

TEST_P(LongTermRebuildTest, AFailedRunLeavesThePreviousRows)
{
    trades({{"TRNMAST_SUMM", "C1", 2, 5, 10, 10}});
    gains::rebuildLongTerm(s(), period());
    const QStringList before = rows();
    // A trade without a scrip, which LONGTERM refuses, after the client's rows were deleted.
    trades({{"TRNMAST_SUMM", "C1", 3, 5, 10, 10, "DL", 0, nullptr}});
    EXPECT_THROW(gains::rebuildLongTerm(s(), period("C1")), DbError);
    EXPECT_EQ(rows(), before);
}

TEST_P(LongTermRebuildTest, RunsOfTheSameRowsOnTwoWorkstationsDoNotInterleave)
{
    trades({{"TRNMAST_SUMM", "C1", 2, 5, 10, 10}, {"TRNMAST_SUMM", "C2", 2, 6, 10, 10}});
    gains::rebuildLongTerm(s(), period());
    const QStringList before = rows();
    db().exec("UPDATE SYSADM.TRNMAST_SUMM SET TRN_QTY = 9");
    auto other = workstation("1");
    {
        // This workstation is rebuilding C1.
        Transaction held(s().db());
        RowReplace(s(), {"the long-term rebuild", "C1"}).lock(QStringLiteral("SYSADM.LONGTERM"), QStringLiteral("C1"));
        EXPECT_THROW(gains::rebuildLongTerm(other->session, period("C1")), LockTimeout);
        EXPECT_THROW(gains::runJobbing(other->session, QStringLiteral("C1")), LockTimeout);
        // The FIFO pairing takes the whole table, whichever client it is run for.
        EXPECT_THROW(gains::runClientFifo(other->session, QStringLiteral("C2"), gains::SaleDate::OnOrAfter), LockTimeout);
    }
    EXPECT_EQ(rows(), before);
    gains::rebuildLongTerm(other->session, period("C1"));
    EXPECT_EQ(rows(), sorted({"C1 S1 DL _ 9@10 d2 / 0@_ _ _", "C2 S1 DL _ 6@10 d2 / 0@_ _ _"}));
}

TAMVEX_ON_ENGINES(LongTermRebuildTest);

}  // namespace
}  // namespace tamvex::test
