// The opening-stock batch over another schema's trade book: the stock still held becomes
// opening purchases, station accounts left out, passes of clients, the refusals of the
// setting, a failed run.
#include "core/SessionFixture.h"
#include "gains/older/OpeningStock.h"
#include "platform/db/Ddl.h"
#include "support/TableRows.h"

namespace tamvex::test {
namespace {

using gains::OpeningStockOptions;

QDate bookDay(int n) { return QDate(2024, 4, 1).addDays(n - 1); }

struct BookRow {
    const char* client;
    int day;
    double qty;
    double mkt;
    const char* brok = "DL";
    const char* scrip = "S1";
};

class OpeningStockTest : public SessionDbTest {
protected:
    void SetUp() override
    {
        SessionDbTest::SetUp();
        db().ensureOwner("OLDBOOK");
        ddl::createTable(db(), "OLDBOOK", "STNMAST", "STN_CODE VARCHAR2(1), ACCODE VARCHAR2(20)");
        db().exec("INSERT INTO OLDBOOK.STNMAST (STN_CODE, ACCODE) VALUES ('N', 'STN1')");
        db().exec("INSERT INTO OLDBOOK.STNMAST (STN_CODE) VALUES ('B')");  // a station without an account
        s().settings().setValue(gains::kOpeningStockSchemaSetting, QStringLiteral("OLDBOOK"));
        // An opening row of an earlier run.
        db().exec("INSERT INTO SYSADM.TRNMAST_OPN (TRN_CLIENTCD, TRN_SCRIP, TRN_QTY, TRN_SETTNO) VALUES ('OLD', 'S0', 1, 'NNOPEN')");
    }
    void book(const std::vector<BookRow>& rows, bool withSerial = true)
    {
        ddl::createTable(db(), "OLDBOOK", "TRNMAST",
                         QStringLiteral("TRN_CLIENTCD VARCHAR2(20), TRN_SCRIP VARCHAR2(20), TRN_SYMBOL VARCHAR2(30),"
                                        " TRN_DATE DATE, TRN_QTY NUMBER(15,3), TRN_MKTRATE NUMBER(15,4),"
                                        " TRN_NETRATE NUMBER(15,4), TRN_BROKTYPE VARCHAR2(5), TRANS_FLAG VARCHAR2(1),"
                                        " TRN_SETTNO VARCHAR2(15)") +
                             (withSerial ? QStringLiteral(", TRN_SLNO NUMBER(10)") : QString()));
        for (const BookRow& r : rows)
            db().exec("INSERT INTO OLDBOOK.TRNMAST (TRN_CLIENTCD, TRN_SCRIP, TRN_DATE, TRN_QTY, TRN_MKTRATE, TRN_NETRATE,"
                      " TRN_BROKTYPE) VALUES (:C, :S, :D, :Q, :M, :N, :B)",
                      {{"C", r.client},
                       {"S", r.scrip},
                       {"D", bookDay(r.day)},
                       {"Q", r.qty},
                       {"M", r.mkt},
                       {"N", r.mkt + 0.5},
                       {"B", r.brok ? QVariant(r.brok) : QVariant()}});
    }
    static OpeningStockOptions period()
    {
        OpeningStockOptions o;
        o.from = bookDay(1);
        o.to = bookDay(30);
        return o;
    }
    QStringList opening()
    {
        return tableRows(db(), "SELECT TRN_CLIENTCD, TRN_SCRIP, TRN_DATE, TRN_QTY, TRN_MKTRATE, TRN_NETRATE, TRN_BALQTY,"
                               " TRN_SETTNO, TRN_DELVSETTNO, TRN_TRNTYPE, TRN_BROKTYPE, APFLAG FROM SYSADM.TRNMAST_OPN"
                               " ORDER BY TRN_CLIENTCD, TRN_DATE, TRN_QTY");
    }
};

TEST_P(OpeningStockTest, StockStillHeldBecomesOpeningPurchasesInPassesOfClients)
{
    book({{"C1", 1, 100, 10}, {"C1", 5, -30, 12},               // 70 held at 10
          {"C2", 2, 10, 5}, {"C2", 3, -10, 6},                  // sold out: no row, still done
          {"STN1", 1, 50, 10},                                  // a station's own account
          {"C3", 1, 5, 7}, {"C3", 2, 5, 8}, {"C3", 2, 9, 8, "NN"}, {"C3", 3, 1, 9, nullptr},
          {"C4", 31, 5, 7}});                                   // after the period
    const QStringList expected = {
        "C1|S1|2024-04-01|70|10|10|0|NNOPEN|NNOPEN|N|DL|A", "C3|S1|2024-04-01|5|7|7|0|NNOPEN|NNOPEN|N|DL|A",
        "C3|S1|2024-04-02|5|8|8|0|NNOPEN|NNOPEN|N|DL|A", "C3|S1|2024-04-03|1|9|9|0|NNOPEN|NNOPEN|N|DL|A"};
    const struct {
        int passClients;
        int passes;  // the last finds no client
    } cases[] = {{5000, 2}, {2, 3}, {1, 5}};
    for (const auto& c : cases) {
        OpeningStockOptions o = period();
        o.passClients = c.passClients;
        const gains::OpeningStockResult r = gains::runOpeningStock(s(), o);
        EXPECT_TRUE(r.done);
        EXPECT_EQ(r.clients, 4) << c.passClients;
        EXPECT_EQ(r.passes, c.passes) << c.passClients;
        EXPECT_EQ(r.rows, 4) << c.passClients;
        EXPECT_EQ(opening(), expected) << c.passClients;
        // Every opening row has a serial of its own.
        EXPECT_EQ(db().scalar("SELECT COUNT(DISTINCT TRN_SLNO) FROM SYSADM.TRNMAST_OPN").toLongLong(), 4);
    }

    OpeningStockOptions net = period();
    net.rate = gains::FifoRate::Net;
    gains::runOpeningStock(s(), net);
    EXPECT_EQ(opening().first(), QStringLiteral("C1|S1|2024-04-01|70|10.5|10.5|0|NNOPEN|NNOPEN|N|DL|A"));
}

TEST_P(OpeningStockTest, ABookWithoutClientsRunsNoPassAndLeavesNoOpeningRow)
{
    book({{"STN1", 1, 50, 10}});
    const gains::OpeningStockResult r = gains::runOpeningStock(s(), period());
    EXPECT_TRUE(r.done);
    EXPECT_EQ(r.passes, 0);
    EXPECT_TRUE(opening().isEmpty());
}

TEST_P(OpeningStockTest, RefusedWithoutTheSchemaAndAFailedRunLeavesThePreviousRows)
{
    const QStringList before = opening();
    const struct {
        const char* setting;
        const char* said;
    } refusals[] = {
        {"", "The schema of the other database is not set (Firms/OpeningStockSchema)!"},
        {"NOBOOK", "The schema NOBOOK of the setting Firms/OpeningStockSchema is not in this data source!"},
        {"OLD BOOK; DROP", "The schema OLD BOOK; DROP of the setting Firms/OpeningStockSchema is not in this data source!"},
    };
    for (const auto& c : refusals) {
        ui().clearShown();
        s().settings().setValue(gains::kOpeningStockSchemaSetting, QString::fromLatin1(c.setting));
        EXPECT_FALSE(gains::runOpeningStock(s(), period()).done) << c.setting;
        ASSERT_EQ(ui().messages.size(), 1u) << c.setting;
        EXPECT_EQ(ui().messages[0], (Shown{c.said, "Validate", Icon::Information}));
        EXPECT_EQ(opening(), before) << c.setting;
    }

    // A book the matching cannot read (no serial column), after TRNMAST_OPN was emptied.
    s().settings().setValue(gains::kOpeningStockSchemaSetting, QStringLiteral("OLDBOOK"));
    book({{"C1", 1, 100, 10}}, false);
    EXPECT_THROW(gains::runOpeningStock(s(), period()), DbError);
    EXPECT_EQ(opening(), before);
}

TAMVEX_ON_ENGINES(OpeningStockTest);

}  // namespace
}  // namespace tamvex::test
