#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>

#include "daily_collateral/DailyFixture.h"
#include "daily_collateral/ScreenControls.h"
#include "daily_margin/history/MarginHistory.h"
#include "daily_margin/history/MarginHistoryScreen.h"
#include "platform/db/Db.h"
#include "platform/ui/ReportGrid.h"

namespace tamvex::test {
namespace {

class MarginHistoryTest : public DailyDbTest {
protected:
    void SetUp() override
    {
        DailyDbTest::SetUp();
        dmargin::ensureMarginHistoryColumns(s());
        const QVariant none;
        insert(QStringLiteral("SYSADM.FOMARGIN"), {"WDATE", "CLIENTCD", "EXCHANGE", "TOTALMGN", "PEAKMGN", "CASHCR", "MARG_PLG"},
               {{first, QStringLiteral("A1"), QStringLiteral("NFO"), 100.0, 50.0, 10.0, 5.0},
                {first, QStringLiteral("A1"), QStringLiteral("NSE"), 40.0, none, none, none},
                {first, QStringLiteral("A1"), none, 7.0, none, none, none},  // no exchange: cash market
                {last, QStringLiteral("A1"), QStringLiteral("NFO"), 200.0, none, none, none},
                {last, QStringLiteral("B1"), QStringLiteral("NSE"), 30.0, none, none, none},
                {d("2024-06-12"), QStringLiteral("B1"), QStringLiteral("NFO"), 999.0, none, none, none},  // before the range
                {first, none, QStringLiteral("NFO"), 555.0, none, none, none}});                          // no client
        insert(QStringLiteral("SYSADM.FOBILL"), {"BDATE", "CLIENTID", "BILLNO", "NETAMT", "STTAMT"},
               {{first, QStringLiteral("A1"), QStringLiteral("F001"), 30.0, 2.0},
                {last, QStringLiteral("D1"), QStringLiteral("F002"), 20.0, 1.0},
                {last, QStringLiteral("D1"), QStringLiteral("X003"), 500.0, 0.0}});  // not a derivatives bill
        // Open options up to the first day: A1's two contracts share a close of 3; C1's has no
        // close; E1's net to nothing; A1's trade after the first day does not count.
        insert(QStringLiteral("SYSADM.FODAILYPRICE"), {"WDATE", "EXCHANGE", "CONTNAME", "STRIKEPRICE", "OPTIONTYPE", "CLOSPRICE"},
               {{first, QStringLiteral("NFO"), QStringLiteral("OPTIDXNIFTY"), 130.0, QStringLiteral("CE"), 3.0},
                {first, QStringLiteral("NFO"), QStringLiteral("OPTIDXBANKNIFTY"), 400.0, QStringLiteral("PE"), 3.0}});
        insert(QStringLiteral("SYSADM.FOTRNMAST_SUMM"),
               {"CLIENTCODE", "TRADE_DATE", "INSTRUMENT_TYPE", "SECURITYNAME", "STRIKEPRICE", "OPTIONTYPE", "EXCHANGE", "TRN_QTY", "FMULTIPLIER"},
               {{QStringLiteral("A1"), d("2024-06-10"), QStringLiteral("OPTIDX"), QStringLiteral("OPTIDXNIFTY"), 130.0, QStringLiteral("CE"), QStringLiteral("NFO"), 10.0, 2.0},
                {QStringLiteral("A1"), first, QStringLiteral("OPTIDX"), QStringLiteral("OPTIDXBANKNIFTY"), 400.0, QStringLiteral("PE"), QStringLiteral("NFO"), -4.0, none},
                {QStringLiteral("A1"), last, QStringLiteral("OPTIDX"), QStringLiteral("OPTIDXNIFTY"), 130.0, QStringLiteral("CE"), QStringLiteral("NFO"), 50.0, 1.0},
                {QStringLiteral("C1"), d("2024-06-10"), QStringLiteral("OPTSTK"), QStringLiteral("OPTSTKABC"), 90.0, QStringLiteral("CE"), QStringLiteral("NFO"), 5.0, 1.0},
                {QStringLiteral("E1"), d("2024-06-10"), QStringLiteral("OPTIDX"), QStringLiteral("OPTIDXNIFTY"), 130.0, QStringLiteral("CE"), QStringLiteral("NFO"), 5.0, 1.0},
                {QStringLiteral("E1"), first, QStringLiteral("OPTIDX"), QStringLiteral("OPTIDXNIFTY"), 130.0, QStringLiteral("CE"), QStringLiteral("NFO"), -5.0, 1.0},
                {QStringLiteral("F1"), d("2024-06-10"), QStringLiteral("FUTIDX"), QStringLiteral("FUTIDXNIFTY"), 0.0, QStringLiteral("FF"), QStringLiteral("NFO"), 5.0, 1.0}});
    }
    const QDate first = d("2024-06-13"), last = d("2024-06-14");

    QStringList report(const QDate& from, const QDate& to, const QString& client = {})
    {
        const auto q = dmargin::marginHistory(from, to, client);
        QStringList out;
        {
            Result rs = db().query(q.sql, q.binds);
            EXPECT_EQ(rs.columns(), (QStringList{"WDATE", "CLIENTCD", "FIN_BAL", "PLEDGE_SHARE", "FO_MARGIN", "CM_MARGIN", "TOTALMGN",
                                                 "PEAK", "F_MTM", "SUM(OP_VAL)"}));
            while (rs.next()) {
            }
        }
        for (const Row& r : db().rows(q.sql, q.binds)) {
            QStringList cells{r.date(0).toString(QStringLiteral("dd")), r.text(1)};
            for (int i = 2; i < 10; ++i) cells << QString::number(r.num(i));
            out << cells.join(QLatin1Char(' '));
        }
        return out;
    }
};

// Per client and day: the margin figures (NFO in FO, any other or no exchange in CM), the
// derivatives bills' MTM, and the open options' value on the first day only.
TEST_P(MarginHistoryTest, ShowsTheFiguresPerClientAndDay)
{
    EXPECT_EQ(report(first, last), (QStringList{"13 A1 10 5 100 47 147 50 28 48", "14 A1 0 0 200 0 200 0 0 0",
                                                "14 B1 0 0 0 30 30 0 0 0", "13 C1 0 0 0 0 0 0 0 0",
                                                "14 D1 0 0 0 0 0 0 19 0"}));
    EXPECT_EQ(report(first, last, QStringLiteral("D1")), (QStringList{"14 D1 0 0 0 0 0 0 19 0"}));
    // An empty last day: only the first day's options; an empty first day: nothing.
    EXPECT_EQ(report(first, QDate()), (QStringList{"13 A1 0 0 0 0 0 0 0 48", "13 C1 0 0 0 0 0 0 0 0"}));
    EXPECT_TRUE(report(QDate(), last).isEmpty());
}

// The pivot: every day of the range for all clients, three figures per day, one line per client.
TEST_P(MarginHistoryTest, PivotsThreeFiguresPerDay)
{
    const auto p = dmargin::marginPivot(db(), first, last, QString());
    EXPECT_EQ(p.days, (std::vector<QDate>{first, last}));
    ASSERT_EQ(p.lines.size(), 2u);
    EXPECT_EQ(p.lines[0].client, QStringLiteral("A1"));
    EXPECT_EQ(p.lines[0].perDay, (std::vector<QStringList>{{"100.00", "47.00", "50.00"}, {"200.00", "0.00", "0.00"}}));
    EXPECT_EQ(p.lines[1].client, QStringLiteral("B1"));
    EXPECT_EQ(p.lines[1].perDay, (std::vector<QStringList>{{}, {"0.00", "30.00", "0.00"}}));
    const auto one = dmargin::marginPivot(db(), first, last, QStringLiteral("B1"));
    EXPECT_EQ(one.days.size(), 2u);
    ASSERT_EQ(one.lines.size(), 1u);
    EXPECT_TRUE(one.lines[0].perDay[0].isEmpty());
}

// The screen: leaving the first date box normalises it and copies it to the second; Show
// lists the rows; the pivot heads three columns per day; Export refuses boxes changed since.
TEST_P(MarginHistoryTest, ScreenCopiesTheFirstDateAndShows)
{
    auto* screen = qobject_cast<dmargin::MarginHistoryScreen*>(dmargin::openMarginHistory(s(), nullptr));
    ASSERT_TRUE(screen);
    auto* from = screen->findChild<QLineEdit*>(QStringLiteral("Text1"));
    auto* to = screen->findChild<QLineEdit*>(QStringLiteral("Text3"));
    // The boxes open on the latest day with margin rows.
    EXPECT_EQ(from->text(), QStringLiteral("14-06-2024"));
    EXPECT_EQ(to->text(), QStringLiteral("14-06-2024"));
    to->setText(QStringLiteral("31-05-2024"));
    from->setText(QStringLiteral("130624"));
    screen->Text1_LostFocus();
    EXPECT_EQ(from->text(), QStringLiteral("13-06-2024"));
    EXPECT_EQ(to->text(), QStringLiteral("13-06-2024"));  // an earlier To takes the From
    to->setText(QStringLiteral("14-06-2024"));
    screen->Text1_LostFocus();
    EXPECT_EQ(to->text(), QStringLiteral("14-06-2024"));  // a later To stays
    screen->Command2_Click();
    auto* grid = screen->findChild<ReportGrid*>(QStringLiteral("Grid1"));
    EXPECT_EQ(grid->rows(), 6);  // the header and five rows
    EXPECT_EQ(grid->cellText(0, 10), QStringLiteral("SUM(OP_VAL)"));
    screen->showdata_p();
    EXPECT_EQ(grid->cellText(0, 1), QStringLiteral("Code"));
    EXPECT_EQ(grid->cellText(1, 5), QStringLiteral(" FO TOTAL"));
    EXPECT_EQ(grid->cellText(2, 1), QStringLiteral("A1"));
    EXPECT_EQ(grid->cellText(3, 6), QStringLiteral("30.00"));  // B1's CM TOTAL on the second day
    to->setText(QStringLiteral("15-06-2024"));
    screen->Command6_Click();
    EXPECT_TRUE(messages().last().contains(QStringLiteral("press Show again")));
    // A range without rows says so.
    from->setText(QStringLiteral("01-01-2024"));
    to->setText(QStringLiteral("02-01-2024"));
    screen->Command2_Click();
    EXPECT_TRUE(messages().last().startsWith(QStringLiteral("No data found for margin rows from 01-01-2024 to 02-01-2024")))
        << messages().last().toStdString();
    delete screen;
}

INSTANTIATE_TEST_SUITE_P(Engines, MarginHistoryTest, ::testing::ValuesIn(enginesUnderTest()), engineParamName);

}  // namespace
}  // namespace tamvex::test
