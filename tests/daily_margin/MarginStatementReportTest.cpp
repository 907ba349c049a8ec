#include <gtest/gtest.h>

#include "daily_margin/statements/MarginStatementReport.h"
#include "daily_margin/StatementFixture.h"
#include "platform/ui/ReportLayout.h"

namespace tamvex::test {
namespace {

class MarginStatementReportTest : public StatementDbTest {
protected:
    void fdr(const QString& head, const char* no, double amount, const QDate& entry, const QDate& mature, const char* type)
    {
        insert(QStringLiteral("SYSADM.FDR"), {"HEAD", "FDRNO", "BANK", "FDRAMT", "ENTRYDATE", "MATUREDATE", "ENTRY_TYPE", "TYPE"},
               {{head, QString::fromLatin1(no), QStringLiteral("HDFC"), amount, entry, mature, QStringLiteral("FDR"),
                 QString::fromLatin1(type)}});
    }
    // TYPE CLIENTCD EXCHANGE and the columns asked for, one line per row.
    QStringList rows(const QList<int>& cols)
    {
        QStringList out;
        Result rs = dmargin::marginStatementRows(s(), day);
        EXPECT_EQ(rs.columns().size(), 38);
        while (rs.next()) {
            const Row& r = rs.row();
            QStringList cells{r.text(0), r.text(3), r.text(22)};
            for (int c : cols) cells << (r.isNull(c) ? QStringLiteral("-") : r.text(c));
            out << cells.join(QLatin1Char(' '));
        }
        return out;
    }
};

// "A" rows sum a client's requirement and collateral under one label (NFO with FO); "B" rows
// are the client's securities; "C" rows the deposits running on the date, releases negative.
TEST_P(MarginStatementReportTest, ListsSegmentsSecuritiesAndRunningDeposits)
{
    party(QStringLiteral("A1"), QStringLiteral("Asha"));
    party(QStringLiteral("B1"), QStringLiteral("Bina"));
    deposit(QStringLiteral("A1"), QStringLiteral("NFO"), {1000.0, 50.0, 20.0, QVariant(), 1070.0, 700.0});
    deposit(QStringLiteral("A1"), QStringLiteral("MCX"), {200.0, 0.0, 0.0, 5.0, 205.0, 0.0});
    finalRow(day, ReportRow(QStringLiteral("A1"), QStringLiteral("FO"), {{10, 300.0}, {19, 200.25}, {15, 10.0}, {16, 5.0}, {18, 1.5}}));
    finalRow(day, ReportRow(QStringLiteral("B1"), QStringLiteral("CM"), {{10, 40.0}}));  // collateral alone
    detail("EN_STK_ZRV", QStringLiteral("A1"), {QStringLiteral("500209"), QStringLiteral("INFOSYS"), QStringLiteral("INE009A01021"),
                                                 1500.5, 20.0, 10.0, 12004.0});
    fdr(QStringLiteral("XA1"), "F1", 5000, day.addDays(-30), day, "CREATE");      // matures on the date: listed
    fdr(QStringLiteral("XA1  "), "F2", 800, day.addDays(-30), day.addDays(9), "RELEASE");
    fdr(QStringLiteral("XA1"), "F3", 900, day.addDays(-30), day.addDays(-1), "CREATE");  // matured the day before
    fdr(QStringLiteral("XB1"), "F4", 100, day.addDays(1), day.addDays(9), "CREATE");     // entered after the date

    // MARGIN MTMVALUE DEPOSITMARGIN MTMLOSS DELVMGN DEMVAL CASHCR MARG_PLG ANY_OTHER SCRIPCD STOCKVAL FDRNO AMT
    EXPECT_EQ(rows({5, 6, 7, 9, 10, 12, 13, 14, 37, 24, 30, 31, 34}),
              (QStringList{"A A1 FO 1000 50 700 20 0 200.25 300 15 1.5 - 0 - 0",
                           "A A1 MCX 200 0 0 0 5 0 0 0 0 - 0 - 0",
                           "B A1 F 0 0 0 0 0 0 0 0 0 500209 12004 - 0",
                           "C A1 F 0 0 0 0 0 0 0 0 0 - 0 F1 5000",
                           "C A1 F 0 0 0 0 0 0 0 0 0 - 0 F2 -800",
                           "A B1 CM 0 0 0 0 0 0 40 0 0 - 0 - 0"}));

    // The report lays the rows out under the client's heading.
    Result rs = dmargin::marginStatementRows(s(), day);
    const Report report = dmargin::marginStatementReport(rs, day);
    const ReportLayout layout(report);
    QStringList body;
    for (const ReportLine& l : layout.body()) body << l.text;
    EXPECT_TRUE(body.join(QLatin1Char('\n')).contains(QStringLiteral("Client : A1  Asha")));
    EXPECT_TRUE(body.join(QLatin1Char('\n')).contains(QStringLiteral("500209 INFOSYS")));
}

// The footer text is carried into every row as it stands, an apostrophe included; without a
// "Margin" row every row carries an empty one.
TEST_P(MarginStatementReportTest, CarriesTheFooterTextIntoEveryRow)
{
    party(QStringLiteral("A1"), QStringLiteral("Asha"));
    deposit(QStringLiteral("A1"), QStringLiteral("NSE"), {10.0, 0.0, 0.0, 0.0, 10.0, 0.0});
    detail("EN_STK_ZRV", QStringLiteral("A1"), {QStringLiteral("500209"), QStringLiteral("INFOSYS"), QVariant(), 1.0, 0.0, 1.0, 1.0});
    EXPECT_EQ(rows({21}), (QStringList{"A A1 CM -", "B A1 F -"}));
    insert(QStringLiteral("SYSADM.REPORTMSGFO"), {"REPORTTYPE", "REPORTFOOTER"},
           {{QStringLiteral("Other"), QStringLiteral("x")}, {QStringLiteral("Margin"), QStringLiteral("Client's copy; '--")}});
    EXPECT_EQ(rows({21}), (QStringList{"A A1 CM Client's copy; '--", "B A1 F Client's copy; '--"}));
    EXPECT_EQ(dmargin::marginStatementFooter(s()), QStringLiteral("Client's copy; '--"));
}

INSTANTIATE_TEST_SUITE_P(Engines, MarginStatementReportTest, ::testing::ValuesIn(enginesUnderTest()), engineParamName);

}  // namespace
}  // namespace tamvex::test
