// The MTF statement: collateral and funded lines with their haircuts (the firm Klat's
// variant too), the rate each line takes, the VaR margin row a line needs, the three
// balances, one client or all, and the two layouts and the PDF file.
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <optional>

#include "core/SessionFixture.h"
#include "core/session/Settings.h"
#include "gains/mtf_statement/MtfRows.h"
#include "gains/mtf_statement/MtfStatement.h"
#include "platform/ui/Report.h"
#include "platform/ui/ReportLayout.h"
#include "platform/ui/ReportPages.h"
#include "support/PdfPages.h"

namespace tamvex::test {
namespace {

using namespace gains;

class MtfStatementTest : public SessionDbTest {
protected:
    std::vector<QVariantList> rows(const char* client = "", const QDate& d = mtf::day())
    {
        MtfStatementOptions o;
        o.date = d;
        o.client = QString::fromLatin1(client);
        return mtfStatementRows(s(), o);
    }
    // The line of a client, flag and scrip name.
    static const QVariantList* line(const std::vector<QVariantList>& all, const char* client, int flag, const char* scripName)
    {
        for (const QVariantList& l : all)
            if (l[MTF_CLIENTCD].toString() == client && l[MTF_FLAG].toInt() == flag && l[MTF_SCRIP].toString() == scripName)
                return &l;
        return nullptr;
    }
    // Client C1 (collateral account C1COLL, funding account C1MTF) with 100 shares of S1 as
    // collateral and 100 funded for 20000.
    void w6(const char* dlTrade, const QVariant& rateVarNew = 40.0)
    {
        mtf::client(db(), "C1", "Client One", "C1COLL", "C1MTF");
        mtf::scrip(db(), "S1", "Scrip One", "INE000A01011");
        mtf::demat(db(), "C1COLL", "S1", 150, 0, mtf::day(-20));
        mtf::demat(db(), "C1COLL", "S1", 0, 50, mtf::day(-3));
        mtf::demat(db(), "C1COLL", "S1", 999, 0, mtf::day(1));          // after the date
        mtf::demat(db(), "C1COLL", "S1", 500, 0, mtf::day(-3), "B");    // not collateral
        mtf::funded(db(), "C1", "S1", 60, 12000);
        mtf::funded(db(), "C1", "S1", 40, 8000);
        mtf::funded(db(), "C1", "S1", 70, 14000, mtf::day(-1));          // another date
        mtf::varMargin(db(), "INE000A01011", 12.50, 3.50, dlTrade);
        mtf::closing(db(), "S1", 250.55, rateVarNew);
        mtf::clearing(db(), "S1", 240.00);
    }
};

struct W6Case {
    const char* name;
    const char* dlTrade;
    const char* company;
    double collVar, collValue, fundVar, fundValue2;
};

TEST_P(MtfStatementTest, WorkedExampleOfHaircutsAndFunding)
{
    const W6Case cases[] = {
        {"delivery trade", "Y", "ALPHA BROKING", 23, 19292.35, 23, 19292.35},
        {"no delivery flag", nullptr, "ALPHA BROKING", 30, 17538.50, 30, 17538.50},
        {"other flag", "N", "ALPHA BROKING", 30, 17538.50, 30, 17538.50},
        {"Klat", "Y", "KLAT SECURITIES", 60, 10022.00, 23, 5762.65},
        {"lower-case klat is another firm", "Y", "klat securities", 23, 19292.35, 23, 19292.35},
    };
    for (const W6Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* t : {"PARTYMST", "SHAREMST", "DEMATLGR", "MTF_DETAIL", "VARMARG", "RATEFILE", "CLGRATE"})
            db().exec(QStringLiteral("DELETE FROM SYSADM.%1").arg(QLatin1String(t)));
        w6(c.dlTrade);
        s().gCompanyName = QString::fromLatin1(c.company);
        const auto all = rows();
        ASSERT_EQ(all.size(), 2u);
        const QVariantList& coll = all[0];
        const QVariantList& fund = all[1];
        EXPECT_EQ(coll[MTF_FLAG].toInt(), 1);
        EXPECT_EQ(coll[MTF_WDATE].toString(), "14-Jun-2024");
        EXPECT_EQ(coll[MTF_PAR_NAME].toString(), "Client One");
        EXPECT_EQ(coll[MTF_ISIN].toString(), "INE000A01011");
        EXPECT_DOUBLE_EQ(coll[MTF_STOCK].toDouble(), 100);
        EXPECT_DOUBLE_EQ(coll[MTF_MKTRATE].toDouble(), 250.55);
        EXPECT_NEAR(coll[MTF_VAR].toDouble(), c.collVar, 1e-9);
        EXPECT_NEAR(coll[MTF_MARGIN_VALUE].toDouble(), c.collValue, 1e-9);
        for (int col : {MTF_MARGIN_VALUE2, MTF_COST, MTF_MTFPER, MTF_FUND_VALUE, MTF_MTM})
            EXPECT_EQ(coll[col].toDouble(), 0) << col;

        EXPECT_EQ(fund[MTF_FLAG].toInt(), 2);
        EXPECT_DOUBLE_EQ(fund[MTF_STOCK].toDouble(), 100);
        EXPECT_NEAR(fund[MTF_VAR].toDouble(), c.fundVar, 1e-9);
        EXPECT_NEAR(fund[MTF_MTFPER].toDouble(), c.fundVar, 1e-9);
        EXPECT_EQ(fund[MTF_MARGIN_VALUE].toDouble(), 0);
        EXPECT_NEAR(fund[MTF_MARGIN_VALUE2].toDouble(), c.fundValue2, 1e-9);
        EXPECT_NEAR(fund[MTF_FUND_VALUE].toDouble(), 20000, 1e-9);
        EXPECT_NEAR(fund[MTF_COST].toDouble(), 10400, 1e-9);  // (12000 x 60 + 8000 x 40) / 100
        EXPECT_NEAR(fund[MTF_MTM].toDouble(), 5055.00, 1e-9);
    }
}

TEST_P(MtfStatementTest, ClearingRateOnlyWhereTheClosingRateIsMissing)
{
    mtf::client(db(), "C1", "Client One", "C1COLL", "C1MTF");
    mtf::scrip(db(), "S1", "Both", "IN1");
    mtf::scrip(db(), "S2", "Clearing", "IN2");
    mtf::scrip(db(), "S3", "None", "IN3");
    for (const char* s : {"S1", "S2", "S3"}) {
        mtf::demat(db(), "C1COLL", s, 10, 0, mtf::day(-5));
        mtf::funded(db(), "C1", s, 10, 1000);
    }
    for (const char* isin : {"IN1", "IN2", "IN3"}) mtf::varMargin(db(), isin, 10, 2, "Y");
    mtf::closing(db(), "S1", 120.50, 25.0);
    mtf::clearing(db(), "S1", 119.00);
    mtf::clearing(db(), "S2", 98.25);
    mtf::closing(db(), "S2", 500.00, 25.0, mtf::day(-1));  // another date
    mtf::closing(db(), "S3", 77.00, 25.0, mtf::day(-1));
    const auto all = rows();
    ASSERT_EQ(all.size(), 6u);
    struct Expect {
        const char* scrip;
        double rate;
    };
    for (const Expect& e : {Expect{"Both", 120.50}, Expect{"Clearing", 98.25}, Expect{"None", 0}}) {
        SCOPED_TRACE(e.scrip);
        const QVariantList* c = line(all, "C1", 1, e.scrip);
        const QVariantList* f = line(all, "C1", 2, e.scrip);
        ASSERT_TRUE(c && f);
        EXPECT_DOUBLE_EQ((*c)[MTF_MKTRATE].toDouble(), e.rate);
        EXPECT_DOUBLE_EQ((*f)[MTF_MKTRATE].toDouble(), e.rate);
        EXPECT_NEAR((*c)[MTF_MARGIN_VALUE].toDouble(), 10 * e.rate * 0.84, 1e-6);
        EXPECT_NEAR((*f)[MTF_MTM].toDouble(), 10 * e.rate - 1000, 1e-6);  // no rate: minus the funded value
    }

    // Klat takes the closing-rate row's haircut: without that row the collateral line has none.
    s().gCompanyName = QStringLiteral("KLAT");
    const auto klat = rows();
    const QVariantList* noRow = line(klat, "C1", 1, "Clearing");
    ASSERT_TRUE(noRow);
    EXPECT_TRUE((*noRow)[MTF_VAR].isNull());
    EXPECT_TRUE((*noRow)[MTF_MARGIN_VALUE].isNull());
    EXPECT_NEAR((*line(klat, "C1", 1, "Both"))[MTF_MARGIN_VALUE].toDouble(), 301.25, 1e-9);  // 10 x 25% x 120.50
}

TEST_P(MtfStatementTest, AScripNeedsOneVarMarginRowOfTheDateOnStationN)
{
    mtf::client(db(), "C1", "Client One", "C1COLL", "C1MTF");
    const char* scrips[][3] = {{"S1", "Kept", "IN1"}, {"S2", "Bse only", "IN2"}, {"S3", "Other day", "IN3"},
                               {"S4", "No margin", "IN4"}, {"S5", "Twice", "IN5"}};
    for (const auto& sc : scrips) {
        mtf::scrip(db(), sc[0], sc[1], sc[2]);
        mtf::demat(db(), "C1COLL", sc[0], 10, 0, mtf::day(-5));
        mtf::funded(db(), "C1", sc[0], 5, 500);
        mtf::closing(db(), sc[0], 100);
    }
    mtf::varMargin(db(), "IN1", 10, 2, "Y");
    mtf::varMargin(db(), "IN2", 10, 2, "Y", mtf::day(), "B");
    mtf::varMargin(db(), "IN3", 10, 2, "Y", mtf::day(-1));
    mtf::varMargin(db(), "IN5", 10, 2, "Y");
    mtf::varMargin(db(), "IN5", 10, 2, "Y");  // the same row twice
    const auto all = rows();
    QStringList seen;
    for (const QVariantList& l : all) seen << QStringLiteral("%1:%2:%3").arg(l[MTF_FLAG].toString(), l[MTF_SCRIP].toString(), l[MTF_STOCK].toString());
    EXPECT_EQ(seen, (QStringList{"1:Kept:10", "1:Twice:10", "2:Kept:5", "2:Twice:5"}));
}

TEST_P(MtfStatementTest, BalancesOfTheFundingAndCollateralAccounts)
{
    mtf::client(db(), "C1", "Client One", "C1COLL", "C1MTF");
    mtf::client(db(), "C2", "No accounts", nullptr, nullptr);
    mtf::client(db(), "C3", "Balances only", "C3COLL", "C3MTF");
    mtf::scrip(db(), "S1", "Scrip One", "IN1");
    mtf::varMargin(db(), "IN1", 10, 2, "Y");
    mtf::closing(db(), "S1", 100);
    mtf::demat(db(), "C1COLL", "S1", 10, 0, mtf::day(-5));
    mtf::funded(db(), "C1", "S1", 5, 400);
    mtf::funded(db(), "C2", "S1", 7, 600);
    mtf::demat(db(), "C2", "S1", 10, 0, mtf::day(-5));  // the client's own code is no collateral account
    mtf::ledger(db(), "C1MTF", mtf::day(-1), 1000, 0);
    mtf::ledger(db(), "C1MTF", mtf::day(), 0, 300);   // the date itself is in the opening fund
    mtf::ledger(db(), "C1MTF", mtf::day(1), 50, 0);   // pending from the next day
    mtf::ledger(db(), "C1MTF", mtf::day(5), 0, 20);
    mtf::ledger(db(), "C1COLL", mtf::day(-10), 500, 0);
    mtf::ledger(db(), "C1COLL", mtf::day(3), 25, 0);  // cash collateral has no date bound
    mtf::ledger(db(), "C3MTF", mtf::day(-1), 900, 0);
    mtf::ledger(db(), "C3COLL", mtf::day(-1), 900, 0);
    const auto all = rows();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0][MTF_CLIENTCD].toString(), "C1");
    EXPECT_EQ(all[1][MTF_CLIENTCD].toString(), "C1");
    for (int i : {0, 1}) {
        EXPECT_DOUBLE_EQ(all[i][MTF_OP_FUND].toDouble(), 700);
        EXPECT_DOUBLE_EQ(all[i][MTF_PEND_FUND].toDouble(), 30);
        EXPECT_DOUBLE_EQ(all[i][MTF_CASH_COLL].toDouble(), 525);
    }
    EXPECT_EQ(all[2][MTF_CLIENTCD].toString(), "C2");
    EXPECT_EQ(all[2][MTF_FLAG].toInt(), 2);
    for (int col : {MTF_OP_FUND, MTF_PEND_FUND, MTF_CASH_COLL}) EXPECT_EQ(all[2][col].toDouble(), 0) << col;
}

TEST_P(MtfStatementTest, OneClientOrAllAndNothingFound)
{
    mtf::client(db(), "C1", "Client One", "C1COLL", "C1MTF");
    mtf::client(db(), "C2", "Client Two", "C2COLL", "C2MTF");
    mtf::scrip(db(), "S1", "Scrip One", "IN1");
    mtf::varMargin(db(), "IN1", 10, 2, "Y");
    mtf::closing(db(), "S1", 100);
    mtf::demat(db(), "C2COLL", "S1", 10, 0, mtf::day(-5));
    mtf::funded(db(), "C2", "S1", 5, 400);
    mtf::funded(db(), "C1", "S1", 3, 300);
    mtf::ledger(db(), "C1MTF", mtf::day(-1), 100, 0);
    mtf::ledger(db(), "C2MTF", mtf::day(-1), 200, 0);

    const auto order = [](const std::vector<QVariantList>& all) {
        QStringList out;
        for (const QVariantList& l : all) out << l[MTF_CLIENTCD].toString() + QLatin1Char(':') + l[MTF_FLAG].toString();
        return out;
    };
    EXPECT_EQ(order(rows()), (QStringList{"C1:2", "C2:1", "C2:2"}));
    const auto two = rows("C2");
    EXPECT_EQ(order(two), (QStringList{"C2:1", "C2:2"}));
    EXPECT_DOUBLE_EQ(two[0][MTF_OP_FUND].toDouble(), 200);
    EXPECT_TRUE(rows("C9").empty());

    // A date without stock: nothing found, no file.
    MtfStatementOptions o;
    o.date = mtf::day(-30);
    EXPECT_TRUE(mtfStatementRows(s(), o).empty());
    const QString pdf = mtfStatementPdfPath(s());
    EXPECT_FALSE(exportMtfStatement(s(), o));
    EXPECT_FALSE(QFileInfo::exists(pdf));
}

TEST_P(MtfStatementTest, DetailedAndSummaryLayoutsAndThePdfFile)
{
    for (const char* c : {"C1", "C2"}) {
        const QByteArray coll = QByteArray(c) + "COLL", mgn = QByteArray(c) + "MTF";
        mtf::client(db(), c, c[1] == '1' ? "Client One" : "Client Two", coll.constData(), mgn.constData());
        mtf::demat(db(), coll.constData(), "S1", 10, 0, mtf::day(-5));
        mtf::funded(db(), c, "S1", 5, 400);
        mtf::ledger(db(), mgn.constData(), mtf::day(-1), 700, 0);
        mtf::ledger(db(), mgn.constData(), mtf::day(2), 30, 0);
        mtf::ledger(db(), coll.constData(), mtf::day(-1), 525, 0);
    }
    mtf::scrip(db(), "S1", "Scrip One", "IN1");
    mtf::varMargin(db(), "IN1", 10, 2, "Y");
    mtf::closing(db(), "S1", 100);
    s().settings().setValue("Printers/MTF Statement", "Office Laser");

    MtfStatementOptions o;
    o.date = mtf::day();
    const auto all = mtfStatementRows(s(), o);
    ASSERT_EQ(all.size(), 4u);
    const auto detailed = mtfStatementReport(s(), o, all);
    EXPECT_EQ(detailed->printerName, "Office Laser");
    EXPECT_TRUE(detailed->paper.landscape);
    EXPECT_EQ(detailed->paper.sizeMm, QSizeF(210, 297));
    QStringList texts;
    const ReportLayout detailedLines(*detailed);
    for (const ReportLine& l : detailedLines.body()) texts << l.text.trimmed();
    const QString body = texts.join('\n');
    EXPECT_TRUE(body.contains("Client : C1  Client One")) << body.toStdString();
    EXPECT_TRUE(body.contains("Client : C2  Client Two"));
    EXPECT_TRUE(body.contains("Opening Fund : 700.00    Pending Fund : 30.00    Cash Collateral : 525.00"));
    EXPECT_LT(body.indexOf("Collateral Stock"), body.indexOf("MTF Funded Stock"));
    EXPECT_TRUE(body.contains("Scrip One"));
    EXPECT_EQ(ReportPages(*detailed).pageCount(), 2);  // a page per client
    // Every amount column in one number format: rate and cost grouped like the values.
    for (const char* field : {"MKTRATE", "COST", "MARGIN_VALUE", "FUND_VALUE", "MARGIN_VALUE2", "MTM"}) {
        const auto c = std::find_if(detailed->columns.begin(), detailed->columns.end(),
                                    [&](const ReportColumn& col) { return col.field == field; });
        ASSERT_NE(c, detailed->columns.end()) << field;
        EXPECT_EQ(c->format, "#,##0.00") << field;
    }

    o.summary = true;
    const auto summary = mtfStatementReport(s(), o, all);
    ASSERT_EQ(summary->rows().size(), 2u);  // one line per client
    int details = 0;
    const ReportLayout summaryLines(*summary);
    for (const ReportLine& l : summaryLines.body()) details += l.kind == ReportLine::Kind::Detail;
    EXPECT_EQ(details, 2);
    const QVariantList& c1 = summary->rows()[0];
    EXPECT_EQ(c1[0].toString(), "C1");
    EXPECT_NEAR(c1[2].toDouble(), 840.00, 1e-9);  // 10 x (100 - 16)% x 100
    EXPECT_NEAR(c1[3].toDouble(), 400, 1e-9);
    EXPECT_NEAR(c1[5].toDouble(), 100, 1e-9);     // 5 x 100 - 400
    EXPECT_NEAR(c1[6].toDouble(), 700, 1e-9);
    EXPECT_EQ(ReportPages(*summary).pageCount(), 1);

    // The paper is a setting; the export writes MTF.pdf in the program folder.
    s().settings().setValue("Reports/MTF Statement Paper", "A3");
    s().settings().setValue("Reports/MTF Statement Landscape", "0");
    EXPECT_EQ(mtfStatementReport(s(), o, all)->paper.sizeMm, QSizeF(297, 420));
    EXPECT_FALSE(mtfStatementReport(s(), o, all)->paper.landscape);
    s().settings().setValue("Reports/MTF Statement Paper", "A4");
    s().settings().setValue("Reports/MTF Statement Landscape", "1");
    o.summary = false;
    ASSERT_TRUE(exportMtfStatement(s(), o));
    QFile f(mtfStatementPdfPath(s()));
    EXPECT_EQ(QFileInfo(f).fileName(), "MTF.pdf");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const auto pages = pdfPageSizes(f.readAll());
    ASSERT_EQ(pages.size(), 2u);
    for (const QSizeF& p : pages) EXPECT_GT(p.width(), p.height());  // landscape
}

TEST_P(MtfStatementTest, SettlementsInForceAtTheDate)
{
    const auto sett = [&](const char* no, const QDate& from) {
        insertRow(db(), "SYSADM.SETTFILE", {{"SETTNO", no}, {"PERIODFROM", from}});
    };
    sett("NN2024110", mtf::day(-7));
    sett("NN2024111", mtf::day(-1));
    sett("NN2024112", mtf::day(1));   // not started
    sett("NN2024113", mtf::day(-2));  // no rates
    sett("BR2024090", mtf::day(-3));
    insertRow(db(), "SYSADM.RATEFILE", {{"RATE_CODE", "S1"}, {"RATE_SETTNO", "NN2024110"}});
    insertRow(db(), "SYSADM.RATEFILE", {{"RATE_CODE", "S1"}, {"RATE_SETTNO", "NN2024111"}});
    insertRow(db(), "SYSADM.RATEFILE", {{"RATE_CODE", "S1"}, {"RATE_SETTNO", "NN2024112"}});
    insertRow(db(), "SYSADM.CLGRATE", {{"CLG_SCRIPCD", "S1"}, {"CLG_SETTNO", "BR2024090"}});
    const MtfSettlements at = mtfSettlementsAt(s(), mtf::day());
    EXPECT_EQ(at.nse, "NN2024111");
    EXPECT_EQ(at.bse, "BR2024090");
    EXPECT_TRUE(mtfSettlementsAt(s(), mtf::day(-30)).nse.isEmpty());
}

TAMVEX_ON_ENGINES(MtfStatementTest);

}  // namespace
}  // namespace tamvex::test
