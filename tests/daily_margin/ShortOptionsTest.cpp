#include <gtest/gtest.h>

#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <memory>

#include "SecondWorkstation.h"
#include "daily_collateral/DailyFixture.h"
#include "daily_margin/short_options/ShortOptionsOutsideBand.h"
#include "daily_margin/short_options/ShortOptionsScreen.h"
#include "platform/ui/ReportGrid.h"
#include "platform/db/Db.h"

namespace tamvex::test {
namespace {

using dmargin::ShortOptionDates;

class ShortOptionsTest : public DailyDbTest {
protected:
    void SetUp() override
    {
        DailyDbTest::SetUp();
        ensureTable(db(), QStringLiteral("SYSADM"), dmargin::kMargCalc);
        // Futures of the day: NIFTY's nearest closes at 100 (a later one at 200), ABC's at 100.
        future(QStringLiteral("IDXNIFTY"), near, 100);
        future(QStringLiteral("IDXNIFTY"), d("2024-07-25"), 200);
        future(QStringLiteral("STKABC"), near, 100);
    }
    const QDate day = d("2024-06-14"), prev = d("2024-06-13"), near = d("2024-06-27");
    const ShortOptionDates dates{day, d("2025-03-14"), prev};

    static QString tag(const QDate& expiry) { return QLocale::c().toString(expiry, QStringLiteral("ddMMMyyyy")).toUpper(); }
    void future(const QString& kindAndSymbol, const QDate& expiry, double close)
    {
        insert(QStringLiteral("SYSADM.FODAILYPRICE"), {"WDATE", "EXCHANGE", "CONTNAME", "EXPIRYDATE", "CLOSPRICE"},
               {{day, QStringLiteral("NFO"), QStringLiteral("FUT") + kindAndSymbol + tag(expiry), expiry, close}});
    }
    void trade(const QString& client, const QString& symbol, const QDate& expiry, double strike, double qty, double price,
               const QDate& on = {})
    {
        const QString kind = symbol == QLatin1String("ABC") ? QStringLiteral("OPTSTK") : QStringLiteral("OPTIDX");
        insert(QStringLiteral("SYSADM.FOTRNMAST"),
               {"CLIENTCODE", "TRADE_DATE", "EXCHANGE", "INSTRUMENT_TYPE", "SYMBOL", "EXPIRYDATE", "STRIKEPRICE", "OPTIONTYPE",
                "SECURITYNAME", "TRN_QTY", "TRADEPRICE"},
               {{client, on.isValid() ? on : day, QStringLiteral("NFO"), kind, symbol, expiry, strike, QStringLiteral("CE"),
                 kind + symbol + tag(expiry), qty, price}});
    }
    void carried(const QString& client, const QString& symbol, const QDate& expiry, double strike, double qty, double value)
    {
        insert(QStringLiteral("SYSADM.MARG_CALC"), {"WDATE", "CODE", "SYM", "EXDT", "STP", "OPTY", "QTY", "VALUE"},
               {{prev, client, symbol, expiry, strike, QStringLiteral("CE"), qty, value}});
    }
    // "client symbol strike qty value" per stored row of the day.
    QStringList stored()
    {
        QStringList out;
        const auto l = dmargin::showShortOptions(day);
        for (const Row& r : db().rows(l.sql, l.binds)) {
            EXPECT_EQ(r.size(), 8);
            out << QStringLiteral("%1 %2 %3 %4 %5").arg(r.text(1), r.text(2)).arg(r.num(4)).arg(r.num(6)).arg(std::round(r.num(7) * 100) / 100);
        }
        return out;
    }
};

// The day's new short sales: outside the band only (a strike on a bound is inside), 20 % for
// NIFTY up to the limit date and 30 % after it, 40 % for other symbols; sales that close
// earlier longs are no short position; CNSE and symbols without a future are never listed.
TEST_P(ShortOptionsTest, ListsTheDaysShortSalesOutsideTheBand)
{
    const QDate farAway = d("2025-06-26"), onLimit = d("2025-03-14");
    trade(QStringLiteral("C1"), QStringLiteral("NIFTY"), near, 130, -10, 5);      // 80..120: outside
    trade(QStringLiteral("C2"), QStringLiteral("NIFTY"), near, 120, -10, 5);      // on the bound: inside
    trade(QStringLiteral("C3"), QStringLiteral("NIFTY"), farAway, 125, -10, 5);   // 70..130: inside
    trade(QStringLiteral("C4"), QStringLiteral("NIFTY"), onLimit, 125, -10, 5);   // on L: 20 %, outside
    trade(QStringLiteral("C5"), QStringLiteral("ABC"), near, 130, -10, 5);        // 60..140: inside
    trade(QStringLiteral("C5"), QStringLiteral("ABC"), near, 150, -10, 6);        // outside
    trade(QStringLiteral("CNSE"), QStringLiteral("NIFTY"), near, 130, -10, 5);
    trade(QStringLiteral("C6"), QStringLiteral("NIFTY"), near, 130, 100, 3, d("2024-06-10"));
    trade(QStringLiteral("C6"), QStringLiteral("NIFTY"), near, 130, -100, 5);     // closes the long
    trade(QStringLiteral("C7"), QStringLiteral("NIFTY"), near, 130, 100, 3, d("2024-06-10"));
    trade(QStringLiteral("C7"), QStringLiteral("NIFTY"), near, 130, -150, 5);     // short 50
    trade(QStringLiteral("C8"), QStringLiteral("XYZ"), near, 500, -10, 5);        // no future

    EXPECT_EQ(dmargin::calcShortOptions(s(), dates), 4);
    const QStringList expected{"C1 NIFTY 130 -10 50", "C4 NIFTY 125 -10 50", "C5 ABC 150 -10 60", "C7 NIFTY 130 -50 450"};
    EXPECT_EQ(stored(), expected);
    dmargin::calcShortOptions(s(), dates);  // a second Calc of the day gives the same rows
    EXPECT_EQ(stored(), expected);
}

// The previous working day's positions carried: bought back outside or inside the band, sold
// more outside it, expired, untouched, or of a symbol without a future on the day.
TEST_P(ShortOptionsTest, CarriesThePreviousWorkingDaysPositions)
{
    struct Case {
        const char* client;
        const char* symbol;
        double strike;
        QDate expiry;
        std::vector<std::pair<double, double>> trades;  // qty, price on the day
        const char* stored;                             // nullptr: not stored
    };
    const std::vector<Case> cases = {
        {"K1", "NIFTY", 130, near, {{30, 4}}, "K1 NIFTY 130 -70 700"},         // bought back 30 outside
        {"K2", "NIFTY", 130, near, {{100, 4}}, nullptr},                     // bought back in full
        {"K3", "NIFTY", 130, near, {{-50, 12}}, "K3 NIFTY 130 -150 1600"},     // sold 50 more outside
        {"K4", "NIFTY", 130, d("2024-06-13"), {}, nullptr},                  // expired
        {"K5", "NIFTY", 110, near, {}, "K5 NIFTY 110 -100 1000"},             // back inside, no trades
        {"K6", "NIFTY", 110, near, {{40, 2}, {-20, 9}}, "K6 NIFTY 110 -60 600"},  // inside: buys count, sales do not
        {"K7", "NIFTY", 110, near, {{100, 2}}, nullptr},                     // inside, bought back in full
        {"K8", "XYZ", 500, near, {{5, 2}}, "K8 XYZ 500 -100 1000"},           // no future: unchanged
    };
    QStringList expected;
    for (const Case& c : cases) {
        carried(QString::fromLatin1(c.client), QString::fromLatin1(c.symbol), c.expiry, c.strike, -100, 1000);
        for (const auto& [qty, price] : c.trades)
            trade(QString::fromLatin1(c.client), QString::fromLatin1(c.symbol), c.expiry, c.strike, qty, price);
        if (c.stored) expected << QString::fromLatin1(c.stored);
    }
    // A carried client's new sale of another contract, outside the nearest future's band but
    // inside its own future's, is a new short position: only carried contracts are netted
    // against their own future.
    carried(QStringLiteral("K9"), QStringLiteral("NIFTY"), near, 110, -100, 1000);
    trade(QStringLiteral("K9"), QStringLiteral("NIFTY"), d("2024-07-25"), 190, -10, 5);
    expected << QStringLiteral("K9 NIFTY 110 -100 1000") << QStringLiteral("K9 NIFTY 190 -10 50");
    dmargin::calcShortOptions(s(), dates);
    EXPECT_EQ(stored(), expected);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SYSADM.MARG_CALC WHERE WDATE = :P"), {{QStringLiteral("P"), prev}}),
              qint64(cases.size() + 1));  // the carried day is left as it was
}

// A run that fails keeps the day's stored rows.
TEST_P(ShortOptionsTest, AFailedCalcKeepsTheStoredDay)
{
    trade(QStringLiteral("C1"), QStringLiteral("NIFTY"), near, 130, -10, 5);
    dmargin::calcShortOptions(s(), dates);
    db().exec(QStringLiteral("DROP TABLE SYSADM.FODAILYPRICE"));
    EXPECT_THROW(dmargin::calcShortOptions(s(), dates), DbError);
    EXPECT_EQ(stored(), (QStringList{"C1 NIFTY 130 -10 50"}));
}

// Two workstations calculating the day at once: the second waits while the first holds the
// day's rows it has written, then replaces them; one set of rows stays.
TEST_P(ShortOptionsTest, TwoWorkstationsLeaveOneSetOfRows)
{
    trade(QStringLiteral("C1"), QStringLiteral("NIFTY"), near, 130, -10, 5);
    carried(QStringLiteral("K1"), QStringLiteral("NIFTY"), near, 130, -100, 1000);
    const QStringList expected{"C1 NIFTY 130 -10 50", "K1 NIFTY 130 -100 1000"};
    auto other = workstation();
    {
        Transaction tx(s().db());
        EXPECT_EQ(dmargin::calcShortOptions(s(), dates), 2);
        runWhileHeld(tx, *other, [&](Session& w) { dmargin::calcShortOptions(w, dates); });
    }
    EXPECT_EQ(stored(), expected);
}

// Leaving the date: the limit nine months on (the last day of a shorter month) and the
// previous working day over a weekend and a holiday.
TEST_P(ShortOptionsTest, DatesOfTheDay)
{
    insert(QStringLiteral("SYSADM.HOLIDAY"), {"HDATE"}, {{d("2024-05-31")}});
    const ShortOptionDates x = dmargin::shortOptionDates(s(), d("2024-06-03"));
    EXPECT_EQ(x.limit, d("2025-03-03"));
    EXPECT_EQ(x.prevWorkingDay, d("2024-05-30"));
    EXPECT_EQ(dmargin::shortOptionDates(s(), d("2024-05-31")).limit, d("2025-02-28"));
}

// The screen opens on the last day with an option trade; Calc says what it stored; Show lists
// the quantities as whole contracts.
TEST_P(ShortOptionsTest, ScreenOpensOnTheLastOptionTradeDayAndShowsWholeQuantities)
{
    trade(QStringLiteral("C1"), QStringLiteral("NIFTY"), near, 130, -10, 5);
    trade(QStringLiteral("C2"), QStringLiteral("NIFTY"), near, 130, -10, 5, s().today().addDays(3));  // after today
    std::unique_ptr<QWidget> w(dmargin::openShortOptions(s(), nullptr));
    ASSERT_TRUE(w);
    auto* date = w->findChild<QLineEdit*>(QStringLiteral("Text1"));
    EXPECT_EQ(date->text(), QStringLiteral("14-06-2024"));
    w->findChild<QPushButton*>(QStringLiteral("Command3"))->click();
    EXPECT_EQ(ui().messageTexts(), QStringList{QStringLiteral("Done\n1 short option position(s) of 14-06-2024 stored.")});
    w->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
    auto* grid = w->findChild<ReportGrid*>(QStringLiteral("Grid3"));
    ASSERT_EQ(grid->rows(), 2);
    EXPECT_EQ(grid->cellText(0, 7), QStringLiteral("QTY"));
    EXPECT_EQ(grid->displayText(1, 7), QStringLiteral("-10"));
    EXPECT_EQ(grid->displayText(1, 8), QStringLiteral("50.00"));
    // A day without a short sale outside the band says so.
    ui().clearShown();
    date->setText(QStringLiteral("13-06-2024"));
    w->findChild<QPushButton*>(QStringLiteral("Command3"))->click();
    EXPECT_EQ(ui().messageTexts(), QStringList{QStringLiteral("No short option position outside the band on 13-06-2024: nothing was stored.")});
}

INSTANTIATE_TEST_SUITE_P(Engines, ShortOptionsTest, ::testing::ValuesIn(enginesUnderTest()), engineParamName);

}  // namespace
}  // namespace tamvex::test
