// The FIFO flagging run over the back office's funded trades: what each source loads, the
// rows the work table and the owner's copy receive, the one-client variant, a failed run.
#include <optional>

#include "core/SessionFixture.h"
#include "core/schema/work_tables/WorkTables.h"
#include "gains/FifoRun.h"
#include "platform/db/Ddl.h"

namespace tamvex::test {
namespace {

using gains::FifoRate;
using gains::FifoRunOptions;

// Day n of April 2024; the run's period is days 1 to 30.
QDate aprilDay(int n) { return QDate(2024, 4, 1).addDays(n - 1); }

// A trade of TRNMAST_SUMM (or TRNMAST), client C1 and scrip S1 unless given.
struct Trade {
    int date;
    double qty;  // above 0 a purchase
    double mkt;
    const char* delv = "NN2401";    // TRN_DELVSETTNO; nullptr: none
    const char* brokType = "DL";
    const char* fund = "Y";
    const char* client = "C1";
    const char* scrip = "S1";
    int slNo = 1;
    std::optional<double> net = {};  // TRN_NETRATE; none: the market rate plus 1
};

// A funded position carried in (TRNMAST_MTF_OPN).
struct Carried {
    int date;
    double qty;
    double mkt;
    const char* client = "C1";
    const char* scrip = "S1";
};

struct Settlement {
    const char* settNo;
    int periodFrom;
};

// One row of the work table: "C1 S1 DL M 30@12 d5 / 30@10 d1 4 #2 NN" (flag "_" when empty,
// "-" for no date or days; then the serial and the settlement).
QString describe(const Row& r)
{
    const auto d = [&](const char* c) {
        return r.isNull(c) ? QStringLiteral("-") : QStringLiteral("d%1").arg(aprilDay(1).daysTo(r.date(c)) + 1);
    };
    const auto t = [&](const char* c) { return r.isNull(c) ? QStringLiteral("_") : r.text(c); };
    return QStringLiteral("%1 %2 %3 %4 %5@%6 %7 / %8@%9")
               .arg(t("TRN_CLIENTCD"), t("TRN_SCRIP"), t("BROKTYPE"), t("TRANS_FLAG"), t("TRN_QTY"), t("TRN_MKTRATE"),
                    d("TRN_DATE"), t("TRN_BALQTY"), t("BADLA_RATE")) +
           QStringLiteral(" %1 %2 #%3 %4").arg(d("TRN_SDATE"), r.isNull("DAYS") ? "-" : r.text("DAYS"), t("TRN_SLNO"), t("TRN_SETTNO"));
}

class FifoRunTest : public SessionDbTest {
protected:
    void give(const std::vector<Trade>& trades, const std::vector<Settlement>& settlements = {},
              const std::vector<Carried>& carried = {}, const char* table = "TRNMAST_SUMM")
    {
        for (const char* t : {"TRNMAST_SUMM", "TRNMAST", "SETTFILE", "TRNMAST_MTF_OPN"})
            db().exec(QStringLiteral("DELETE FROM SYSADM.%1").arg(QLatin1String(t)));
        for (const Trade& t : trades)
            db().exec(QStringLiteral("INSERT INTO SYSADM.%1 (TRN_CLIENTCD, TRN_SCRIP, TRN_SYMBOL, TRN_DATE, TRN_SETTNO,"
                                     " TRN_DELVSETTNO, TRN_QTY, TRN_MKTRATE, TRN_NETRATE, TRN_BROKTYPE, TRN_SLNO,"
                                     " FUND_FLAG) VALUES (:C, :S, :SYM, :D, :SETT, :DELV, :Q, :MKT, :NET, :BT, :SL, :F)")
                          .arg(QLatin1String(table)),
                      {{"C", t.client},
                       {"S", t.scrip},
                       {"SYM", QStringLiteral("SYM-") + t.scrip},
                       {"D", aprilDay(t.date)},
                       {"SETT", QStringLiteral("SETT%1").arg(t.slNo)},
                       {"DELV", t.delv ? QVariant(t.delv) : QVariant()},
                       {"Q", t.qty},
                       {"MKT", t.mkt},
                       {"NET", t.net ? *t.net : t.mkt + 1},
                       {"BT", t.brokType},
                       {"SL", t.slNo},
                       {"F", t.fund ? QVariant(t.fund) : QVariant()}});
        for (const Settlement& s : settlements)
            db().exec(QStringLiteral("INSERT INTO SYSADM.SETTFILE (SETTNO, PERIODFROM) VALUES (:S, :D)"),
                      {{"S", s.settNo}, {"D", aprilDay(s.periodFrom)}});
        for (const Carried& c : carried)
            db().exec(QStringLiteral("INSERT INTO SYSADM.TRNMAST_MTF_OPN (TRN_CLIENTCD, TRN_SCRIP, TRN_DATE, TRN_QTY,"
                                     " TRN_MKTRATE, TRN_BALQTY, BADLA_RATE, TRN_SETTNO, TRN_SLNO)"
                                     " VALUES (:C, :S, :D, :Q, :R, 0, 0, 'OPN', 9)"),
                      {{"C", c.client}, {"S", c.scrip}, {"D", aprilDay(c.date)}, {"Q", c.qty}, {"R", c.mkt}});
    }

    static FifoRunOptions period(FifoRate rate = FifoRate::Market)
    {
        FifoRunOptions o;
        o.from = aprilDay(1);
        o.to = aprilDay(30);
        o.rate = rate;
        return o;
    }

    static QStringList rowsOf(Db& db, const QString& table)
    {
        QStringList out;
        for (const Row& r : db.rows(QStringLiteral("SELECT * FROM %1 ORDER BY TRN_CLIENTCD, TRN_SCRIP, BROKTYPE,"
                                                   " TRN_SDATE NULLS LAST, TRN_DATE NULLS LAST, TRN_QTY")
                                        .arg(table)))
            out << describe(r);
        return out;
    }
    // This session's work table, and the owner's copy.
    QStringList workRows() { return rowsOf(s().db(), QStringLiteral("LONGTERMTEMP_M")); }
    QStringList copyRows() { return rowsOf(db(), QStringLiteral("SYSADM.LONGTERMTEMP_MTF")); }
};

TEST_P(FifoRunTest, EachSourceLoadsItsRowsAndTheyAreMatched)
{
    const struct {
        const char* what;
        std::vector<Trade> trades;
        std::vector<Settlement> settlements;
        std::vector<Carried> carried;
        FifoRate rate;
        QStringList expected;
    } cases[] = {
        {"delivery trades of an N settlement: B100 d1, S30 d5, S70 d9",
         {{1, 100, 10}, {5, -30, 12, "NN2401", "DL", "Y", "C1", "S1", 2}, {9, -70, 13, "NN2401", "DL", "Y", "C1", "S1", 3}},
         {},
         {},
         FifoRate::Market,
         {"C1 S1 DL M 30@12 d5 / 30@10 d1 4 #2 SETT2", "C1 S1 DL M 70@13 d9 / 70@10 d1 8 #3 SETT3"}},
        {"not funded, outside the period, without a delivery settlement, or of another brokerage type"
         " on an N settlement: nothing; a jobbing trade loads whatever its settlement",
         {{2, 10, 10, "NN2401", "DL", "N"},
          {2, 10, 10, "NN2401", "DL", nullptr},
          {0, 10, 10},
          {31, 10, 10},
          {2, 10, 10, nullptr},
          {2, 10, 10, "N"},
          {2, 10, 10, "NN2401", "XX"},
          {3, 5, 20, nullptr, "NN", "Y", "C1", "S2"}},
         {},
         {},
         FifoRate::Market,
         {"C1 S2 NN _ 0@0 d3 / 5@20 d3 - #1 NN"}},
        {"another settlement type: any brokerage type, a jobbing trade also in its day's jobbing row",
         {{3, 10, 100, "NT2401", "NN"}, {3, -10, 101, "NT2401", "NN", "Y", "C1", "S1", 2}},
         {},
         {},
         FifoRate::Market,
         {"C1 S1 DL M 10@101 d3 / 10@100 d3 0 #2 SETT2", "C1 S1 NN _ 10@101 d3 / 10@100 d3 - #1 NN"}},
        {"auction settlement: the sale at its date, the purchase at the first day of the first"
         " candidate settlement (once, though both exist)",
         {{12, 50, 10, "NA2401"}, {8, -20, 12, "NA2401", "DL", "Y", "C1", "S1", 2}},
         {{"NN2401", 5}, {"NG2401", 6}},
         {},
         FifoRate::Market,
         {"C1 S1 DL M 20@12 d8 / 20@10 d5 3 #2 SETT2", "C1 S1 DL D 0@0 - / 30@10 d5 - #1 SETT1"}},
        {"auction purchases of any brokerage type: BA to BR, the second candidate when the first is"
         " missing, others to MN; without a settlement nothing; a sale of another brokerage type nothing",
         {{10, 10, 10, "BA2402", "NN", "Y", "C1", "S1"},
          {10, 10, 10, "NI2403", "DL", "Y", "C1", "S2"},
          {10, 10, 10, "BC2404", "DL", "Y", "C1", "S3"},
          {10, 10, 10, "NQ2405", "DL", "Y", "C1", "S4"},
          {10, -10, 10, "NA2403", "NN", "Y", "C1", "S5", 2}},
         {{"BR2402", 4}, {"BG2402", 3}, {"NG2403", 6}, {"MN2404", 7}},
         {},
         FifoRate::Market,
         {"C1 S1 DL D 0@0 - / 10@10 d4 - #1 SETT1", "C1 S1 NN _ 0@0 d10 / 10@10 d10 - #1 NN",
          "C1 S2 DL D 0@0 - / 10@10 d6 - #1 SETT1", "C1 S3 DL D 0@0 - / 10@10 d7 - #1 SETT1",
          "C1 S5 NN _ 10@10 d10 / 0@0 d10 - #1 NN"}},
        {"carried-in positions up to the period's end however old, at their own rate on the net basis;"
         " another client's trades too",
         {{3, -10, 60, "NN2401", "DL", "Y", "C1", "S1", 2, 59.5}, {4, 5, 30, "NN2401", "DL", "Y", "C2", "S1"}},
         {},
         {{-400, 40, 50.5}, {31, 10, 70}, {29, 3, 40, "C2"}},
         FifoRate::Net,
         {"C1 S1 DL M 10@59.5 d3 / 10@50.5 d-400 403 #2 SETT2", "C1 S1 DL D 0@0 - / 30@50.5 d-400 - #9 OPN",
          "C2 S1 DL D 0@0 - / 5@31 d4 - #1 SETT1", "C2 S1 DL D 0@0 - / 3@40 d29 - #9 OPN"}},
        {"quantities whole and rates as stored; a quantity rounding to 0 stays as loaded",
         {{2, 10.6, 10.00005}, {4, -0.4, 12, "NN2401", "DL", "Y", "C1", "S1", 2}},
         {},
         {},
         FifoRate::Market,
         {"C1 S1 DL D 0@0 - / 11@10.00005 d2 - #1 SETT1", "C1 S1 DL _ 0@12 d4 / 0@0 - - #2 SETT2"}},
        {"jobbing averages of one day: B10@100, B20@101, B30@99.50, S40@102.25; B1@10.0001, B1@10",
         {{5, 10, 100, nullptr, "NN"},
          {5, 20, 101, nullptr, "NN", "Y", "C1", "S1", 2},
          {5, 30, 99.5, nullptr, "NN", "Y", "C1", "S1", 3},
          {5, -40, 102.25, nullptr, "NN", "Y", "C1", "S1", 4},
          {6, 1, 10.0001, nullptr, "NN", "Y", "C1", "S2"},
          {6, 1, 10, nullptr, "NN", "Y", "C1", "S2", 2}},
         {},
         {},
         FifoRate::Market,
         {"C1 S1 NN _ 40@102.25 d5 / 60@100.0833 d5 - #1 NN", "C1 S2 NN _ 0@0 d6 / 2@10.0001 d6 - #1 NN"}},
    };
    for (const auto& c : cases) {
        give(c.trades, c.settlements, c.carried);
        FifoRunOptions o = period(c.rate);
        o.client = QStringLiteral("C9");  // the client box restricts nothing
        const gains::FifoRunResult result = gains::runFifo(s(), o);
        EXPECT_EQ(workRows().join("\n").toStdString(), c.expected.join("\n").toStdString()) << c.what;
        EXPECT_EQ(copyRows(), workRows()) << c.what;
        EXPECT_EQ(result.rows, c.expected.size()) << c.what;
    }
}

// Rates of more than 4 decimals: the parcel's amounts come out to the paisa of the stored
// rates (200 x 10.123449 = 2024.69 and 200 x 12.345649 = 2469.13; at 10.1234 and 12.3456 they
// would be 2024.68 and 2469.12), on either rate basis.
TEST_P(FifoRunTest, RatesKeepTheirStoredDecimalsUntilTheAmountIsMade)
{
    for (const FifoRate rate : {FifoRate::Market, FifoRate::Net}) {
        give({{1, 200, 10.123449, "NN2401", "DL", "Y", "C1", "S1", 1, 10.123449},
              {5, -200, 12.345649, "NN2401", "DL", "Y", "C1", "S1", 2, 12.345649}});
        gains::runFifo(s(), period(rate));
        const std::vector<Row> rows = s().db().rows(
            "SELECT TRANS_FLAG, ROUND(TRN_BALQTY * BADLA_RATE, 2), ROUND(TRN_QTY * TRN_MKTRATE, 2) FROM LONGTERMTEMP_M");
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].text(0), "M");
        EXPECT_DOUBLE_EQ(rows[0].num(1), 2024.69);
        EXPECT_DOUBLE_EQ(rows[0].num(2), 2469.13);
    }
}

TEST_P(FifoRunTest, OneClientVariantReadsTheTradeBookForThatClientOnly)
{
    give({{1, 10, 10, "NN2401", "DL", "Y", "C1"},
          {2, -4, 11, "NN2401", "DL", "Y", "C1", "S1", 2},
          {1, 7, 10, "NN2401", "DL", "Y", "C2"}},
         {}, {{-10, 6, 9, "C1"}, {-10, 8, 9, "C2"}}, "TRNMAST");
    // The summary holds a trade the variant does not read.
    db().exec("INSERT INTO SYSADM.TRNMAST_SUMM (TRN_CLIENTCD, TRN_SCRIP, TRN_DATE, TRN_DELVSETTNO, TRN_QTY,"
              " TRN_MKTRATE, TRN_BROKTYPE, FUND_FLAG) VALUES ('C1', 'S9', :D, 'NN2401', 5, 1, 'DL', 'Y')",
              {{"D", aprilDay(3)}});
    db().exec("UPDATE SYSADM.TRNMAST SET FUND_FLAG = 'N' WHERE TRN_DATE = :D AND TRN_CLIENTCD = 'C1' AND TRN_QTY > 0",
              {{"D", aprilDay(1)}});
    db().exec("INSERT INTO SYSADM.TRNMAST (TRN_CLIENTCD, TRN_SCRIP, TRN_DATE, TRN_DELVSETTNO, TRN_QTY, TRN_MKTRATE,"
              " TRN_BROKTYPE, TRN_SLNO, FUND_FLAG) VALUES ('C1', 'S1', :D, 'NN2401', 3, 12, 'DL', 3, 'Y')",
              {{"D", aprilDay(1)}});

    FifoRunOptions o = period();
    o.oneClientFromTradeBook = true;
    o.client = QStringLiteral("C1");
    gains::runFifo(s(), o);
    // The unfunded purchase stays out; the sale meets the carried-in position first.
    const QStringList expected = {"C1 S1 DL M 4@11 d2 / 4@9 d-10 12 #2 SETT2", "C1 S1 DL D 0@0 - / 2@9 d-10 - #9 OPN",
                                  "C1 S1 DL D 0@0 - / 3@12 d1 - #3 _"};
    EXPECT_EQ(workRows(), expected);
    EXPECT_EQ(copyRows(), expected);
}

TEST_P(FifoRunTest, EachRunReplacesTheOwnersCopyWhileWorkRowsStayPrivate)
{
    give({{1, 10, 10}});
    gains::runFifo(s(), period());
    const QStringList first = {"C1 S1 DL D 0@0 - / 10@10 d1 - #1 SETT1"};
    EXPECT_EQ(copyRows(), first);

    // Another workstation's run: the copy holds its rows only; this session's work rows stay.
    give({{2, 20, 30, "NN2401", "DL", "Y", "C2"}});
    auto other = workstation();
    gains::runFifo(other->session, period());
    const QStringList second = {"C2 S1 DL D 0@0 - / 20@30 d2 - #1 SETT1"};
    EXPECT_EQ(copyRows(), second);
    EXPECT_EQ(workRows(), first);
    EXPECT_EQ(rowsOf(other->session.db(), QStringLiteral("LONGTERMTEMP_M")), second);

    // A period without funded trades empties both.
    give({});
    gains::runFifo(s(), period());
    EXPECT_TRUE(workRows().isEmpty());
    EXPECT_TRUE(copyRows().isEmpty());

    FifoRunOptions noDate;
    noDate.to = aprilDay(30);
    EXPECT_THROW(gains::runFifo(s(), noDate), std::invalid_argument);
}

TEST_P(FifoRunTest, AFailedRunLeavesBothTablesAsTheyWere)
{
    // An owner's copy that refuses the run's rows (a column the run does not fill) after the
    // run has emptied both tables.
    ddl::createTable(db(), "SYSADM", "LONGTERMTEMP_MTF",
                     QString::fromLatin1(kLongTermLayout) + QStringLiteral(", MARK VARCHAR2(5) NOT NULL"));
    db().exec("INSERT INTO SYSADM.LONGTERMTEMP_MTF (TRN_SCRIP, TRN_CLIENTCD, TRN_QTY, MARK) VALUES ('OLD', 'C0', 1, 'old')");
    ensureTempTable(s().db(), kLongTermTempM);
    s().db().exec("INSERT INTO LONGTERMTEMP_M (TRN_SCRIP, TRN_CLIENTCD, TRN_QTY) VALUES ('OLD', 'C0', 2)");

    give({{1, 10, 10}});
    EXPECT_THROW(gains::runFifo(s(), period()), DbError);
    EXPECT_EQ(copyRows(), QStringList{"C0 OLD _ _ 1@_ - / _@_ - - #_ _"});
    EXPECT_EQ(workRows(), QStringList{"C0 OLD _ _ 2@_ - / _@_ - - #_ _"});
}

TEST_P(FifoRunTest, CodesOfTwentyCharactersKeptWholeInAnOlderNarrowCopy)
{
    // The copy as an older installation made it, codes of 10 characters.
    db().exec("CREATE TABLE SYSADM.LONGTERMTEMP_MTF (TRN_SCRIP VARCHAR(10) NOT NULL, TRN_SYMBOL VARCHAR(10),"
              " TRN_DATE DATE, TRN_CLIENTCD VARCHAR(10) NOT NULL, TRN_QTY NUMERIC(10) NOT NULL, TRN_MKTRATE NUMERIC,"
              " TRN_BALQTY NUMERIC(10), BADLA_RATE NUMERIC, TRANS_FLAG VARCHAR(1), TRN_SDATE DATE,"
              " BROKTYPE VARCHAR(2), DAYS NUMERIC(5), TRN_SLNO VARCHAR(50), TRN_SETTNO VARCHAR(12))");
    const QString client = QStringLiteral("CLIENT-0123456789-20"), scrip = QStringLiteral("SCRIP-01234567890-20");
    give({{1, 10, 10, "NN2401", "DL", "Y", "CLIENT-0123456789-20", "SCRIP-01234567890-20", 1234567890}});
    db().exec("UPDATE SYSADM.TRNMAST_SUMM SET TRN_SETTNO = 'NN2024001234567', TRN_SYMBOL = :SYM",
              {{"SYM", QStringLiteral("SYMBOL-01234567890123456789XXX")}});
    gains::runFifo(s(), period());
    const QStringList expected = {QStringLiteral("%1 %2 DL D 0@0 - / 10@10 d1 - #1234567890 NN2024001234567").arg(client, scrip)};
    EXPECT_EQ(workRows(), expected);
    EXPECT_EQ(copyRows(), expected);
    EXPECT_EQ(db().scalar("SELECT TRN_SYMBOL FROM SYSADM.LONGTERMTEMP_MTF").toString(),
              QStringLiteral("SYMBOL-01234567890123456789XXX"));
}

TEST_P(FifoRunTest, FlagUpdRateFollowsTheBoxExceptForTwoFirms)
{
    const struct {
        const char* company;
        bool ticked;
        FifoRate expected;
    } cases[] = {
        {"ACME BROKING", true, FifoRate::Net},     {"ACME BROKING", false, FifoRate::Market},
        {"PELKO SECURITIES", true, FifoRate::Market}, {"VANDU CAPITAL", true, FifoRate::Market},
        {"Pelko Securities", true, FifoRate::Net},  // the prefix is case-sensitive
    };
    for (const auto& c : cases) {
        s().gCompanyName = QString::fromLatin1(c.company);
        EXPECT_EQ(gains::flagUpdRate(s(), c.ticked), c.expected) << c.company << " " << c.ticked;
    }
}

TAMVEX_ON_ENGINES(FifoRunTest);

}  // namespace
}  // namespace tamvex::test
