#include <QFile>

#include "../post/PayinPostFixture.h"
#include "payin/payin_reports/PayinReports.h"
#include "platform/ui/Report.h"
#include "support/Golden.h"

namespace tamvex::test {
namespace {

using payin_reports::PayinOrder;
using payin_reports::PayinReportOptions;

class PayinReportsTest : public PayinPostTest {
protected:
    void SetUp() override
    {
        PayinPostTest::SetUp();
        insertRow(db(), "SYSADM.DPMASTER", {{"DPCODE", "IN300100"}, {"DPNAME", "NSDL POOL DP"}});
        insertRow(db(), "SYSADM.SUBCLIENT", {{"CLIENTCD", "C4"}, {"ACCOUNT_TYPE", "Benf A/c"}});
        insertRow(db(), "SYSADM.SUBCLIENT", {{"CLIENTCD", "C2"}, {"ACCOUNT_TYPE", "BENF"}});  // case-sensitive: kept
        pay("C2", "X", 5, 5, 5, {{"TRFBAL", 5}, {"REFNO", "PAYIN"}});
        pay("C1", "X", 10, 10, 10, {{"TRFBAL", 10}, {"REFNO", "PAYIN"}});
        pay("C3", "Y", 7, 7, 7, {{"TRFBAL", 7}, {"REFNO", "PAYIN"}});  // no client master: kept, no name
        pay("C4", "X", 3, 3, 3, {{"TRFBAL", 3}, {"REFNO", "PAYIN"}});  // a beneficiary sub-client
        pay("C5", "X", 9, 9, 9, {{"TRFBAL", 0}, {"REFNO", "PAYIN"}});  // nothing to deliver
        pay("C1", "Y", 2, 2, 2, {{"TRFBAL", 2}, {"REFNO", "PAYIN"}, {"BENCODE", "NOMASTER"}});  // account unknown
    }
    QStringList reportRows(const Report& r)
    {
        QStringList out;
        for (const QVariantList& row : r.rows()) {
            QStringList cells;
            for (const QVariant& v : row) cells << (v.isNull() ? QStringLiteral("~") : v.toString());
            out << cells.join('|');
        }
        return out;
    }
};

TEST_P(PayinReportsTest, QueryChosenByTheOptions)
{
    struct Case {
        const char* name;
        PayinReportOptions options;
        QString fields;
        QStringList rows;
    };
    const PayinReportOptions base{.settNo = kPaySett, .execDate = kExec};
    auto with = [&](auto change) {
        PayinReportOptions o = base;
        change(o);
        return o;
    };
    const QString detailFields =
        "par_name,execdate,nsesettno,setttype,isincode,sh_name,dpid,dpname,cmbpid,qty,bencode,dpcode,dpaccountno,refno,clientcd,scripcd";
    const std::vector<Case> cases{
        {"detail by client", with([](auto& o) { o.consolidate = false; }), detailFields,
         {"C1 NAME|2024-04-01|2024001|NORMAL|INX000000001|XCO|IN300100|NSDL POOL DP|IN555555|10|CUSPA|IN300100|90000009|PAYIN|C1|X",
          "C2 NAME|2024-04-01|2024001|NORMAL|INX000000001|XCO|IN300100|NSDL POOL DP|IN555555|5|CUSPA|IN300100|90000009|PAYIN|C2|X",
          "~|2024-04-01|2024001|NORMAL|INY000000001|YCO|IN300100|NSDL POOL DP|IN555555|7|CUSPA|IN300100|90000009|PAYIN|C3|Y"}},
        {"detail of one client", with([](auto& o) { o.consolidate = false; o.client = "C2"; }), detailFields,
         {"C2 NAME|2024-04-01|2024001|NORMAL|INX000000001|XCO|IN300100|NSDL POOL DP|IN555555|5|CUSPA|IN300100|90000009|PAYIN|C2|X"}},
        {"consolidated NSDL", base,
         "par_name,execdate,nsesettno,setttype,isincode,sh_name,dpid,dpname,cmbpid,qty,bencode,dpcode,dpaccountno,refno,clientcd",
         {"CUSPA NAME|2024-04-01|2024001|NORMAL|INX000000001|XCO|IN300100|NSDL POOL DP|IN555555|15|CUSPA|IN300100|90000009|PAYIN|~",
          "CUSPA NAME|2024-04-01|2024001|NORMAL|INY000000001|YCO|IN300100|NSDL POOL DP|IN555555|7|CUSPA|IN300100|90000009|PAYIN|~"}},
        {"consolidated CDSL without its DP master", with([](auto& o) { o.cdsl = true; }), {}, {}},
        {"pre-payin keeps the sub-clients", with([](auto& o) { o.prePayin = true; o.prePayinRefNo = "PP7"; o.consolidate = false; }),
         "par_name,execdate,nsesettno,setttype,isincode,sh_name,cmbpid,qty,refno",
         {"CUSPA NAME|2024-04-01|2024001|NORMAL|INX000000001|XCO|IN555555|18|PP7",
          "CUSPA NAME|2024-04-01|2024001|NORMAL|INY000000001|YCO|IN555555|7|PP7"}},
    };
    for (const Case& c : cases) {
        const Report r = payin_reports::ShowSTTRep(s(), c.options);
        if (!c.fields.isEmpty()) {
            EXPECT_EQ(r.fields().join(',').toLower(), c.fields) << c.name;
        }
        QStringList rows = reportRows(r);
        for (QString& row : rows) row.replace("T00:00:00", "").replace(".0|", "|");
        EXPECT_EQ(rows, c.rows) << c.name;
    }
}

TEST_P(PayinReportsTest, TextExportAndBenHolding)
{
    const QString path = payin_reports::STTExport(s(), {.settNo = kPaySett, .execDate = kExec, .consolidate = false});
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    if (qEnvironmentVariableIsSet("PAYIN_DUMP")) QFile::copy(path, qEnvironmentVariable("PAYIN_DUMP"));
    QFile golden(goldenPath("payin", "payin_report.txt"));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), golden.readAll());

    EXPECT_FALSE(payin_reports::ShowBenHoldReport(s(), "").has_value());
    EXPECT_EQ(ui().messages.back(), (Shown{"Settlement No is Missing", "Validate", Icon::Information}));
    const auto held = payin_reports::ShowBenHoldReport(s(), kPaySett);
    ASSERT_TRUE(held.has_value());
    // Clients without a master and unknown scrips are left out; equal rows once.
    EXPECT_EQ(held->rows().size(), 3u);
    EXPECT_EQ(held->fields().size(), 11);
}

TAMVEX_ON_ENGINES(PayinReportsTest);

}  // namespace
}  // namespace tamvex::test
