// The GST register: which ledger entries it lists, its NET, the currency ledger behind the
// currency link, and the screen's Show and Export.
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

#include "gst/reports/GstRegister.h"
#include "gst/reports/GstRegisterScreen.h"
#include "gst/reports/GstReportsFixture.h"
#include "platform/ui/ReportGrid.h"
#include "support/Controls.h"

using namespace tamvex;
using namespace tamvex::test;

namespace {

class GstRegister : public GstReportsTest {
protected:
    void SetUp() override
    {
        GstReportsTest::SetUp();
        insertRow(db(), "CURR.CUPARTYMST", {{"PAR_CODE", "C1"}, {"PAR_NAME", "ONE"}});
        s().gCurrLink = "CURR";
        s().con3 = source().connect();
    }
    // An "OTH" credit of 100 with its taxes, changed by `change`.
    void entry(const QString& table, const QString& inv, std::map<QString, QVariant> change = {})
    {
        std::map<QString, QVariant> row{{"PARTY_CD", "C1"},        {"WDATE", d(10)},       {"BILLNO", "OTH0001"},
                                        {"CREDIT", 100.0},         {"GST_TAXABLE_AMT", 100.0}, {"P_CGST", 9.0},
                                        {"P_SGST", 9.0},           {"P_IGST", 0.0},        {"P_UTT", 0.0},
                                        {"GSTREG_NO", "27GSTIN"},  {"INVNO", inv},         {"CLIENT_STATECD", "27"},
                                        {"DEALING_STATECD", "24"}};
        for (auto& [k, v] : change) row[k] = v;
        insertRow(db(), table, row);
    }
    QStringList listed(const QDate& from, const QDate& to)
    {
        QStringList out;
        Result r = gst::gstRegister(s(), {from, to});
        while (r.next()) out << r.row().text("INVNO") + "=" + (r.row().isNull("NET") ? "~" : r.row().text("NET"));
        return out;
    }
};

}  // namespace

TEST_P(GstRegister, ListsCreditedOtherChargeEntriesWithBothStatesAndAKnownParty)
{
    entry("CURR.PARTYTRN", "OK");
    entry("CURR.PARTYTRN", "NOIGST", {{"P_IGST", QVariant()}, {"P_UTT", QVariant()}, {"WDATE", d(11)}});
    entry("CURR.PARTYTRN", "NOCGST", {{"P_CGST", QVariant()}, {"WDATE", d(12)}});
    const std::pair<const char*, std::map<QString, QVariant>> left[] = {
        {"NOCLSTATE", {{"CLIENT_STATECD", QVariant()}}},
        {"BADSTATE", {{"DEALING_STATECD", "99"}}},
        {"NOPARTY", {{"PARTY_CD", "C9"}}},
        {"DEBIT", {{"CREDIT", 0.0}, {"DEBIT", 100.0}}},
        {"NOCREDIT", {{"CREDIT", QVariant()}}},
        {"NOTAXABLE", {{"GST_TAXABLE_AMT", 0.0}}},
        {"EMPTYTAXABLE", {{"GST_TAXABLE_AMT", QVariant()}}},
        {"OTHINSIDE", {{"BILLNO", "XOTH01"}}},
        {"LATER", {{"WDATE", d(21)}}},
    };
    for (const auto& [inv, change] : left) entry("CURR.PARTYTRN", inv, change);

    EXPECT_EQ(listed(d(1), d(20)), (QStringList{"OK=118", "NOIGST=118", "NOCGST=~"}));
    EXPECT_TRUE(listed(QDate(), d(20)).isEmpty());  // a date box left empty

    Result r = gst::gstRegister(s(), {d(10), d(10)});
    EXPECT_EQ(r.columns(), (QStringList{"WDATE", "CODE", "NAME", "CLIENT_STATE", "GSTNNO", "INVNO", "AMT", "SUPPLY_STATE", "CSGT",
                                        "SGST", "IGST", "UGST", "NET"}));
    ASSERT_TRUE(r.next());
    EXPECT_EQ(r.row().text("NAME"), "ONE");
    EXPECT_EQ(r.row().text("CLIENT_STATE"), "MAHARASHTRA");
    EXPECT_EQ(r.row().text("SUPPLY_STATE"), "GUJARAT");
    EXPECT_EQ(r.row().text("GSTNNO"), "27GSTIN");
}

TEST_P(GstRegister, ReadsTheCurrencyLedgerOnlyOverTheCurrencyConnection)
{
    entry("SYSADM.PARTYTRN", "MAIN");
    entry("CURR.PARTYTRN", "CURRENCY");
    EXPECT_EQ(listed(d(1), d(20)), QStringList{"CURRENCY=118"});
    s().con3.reset();
    gst::GST_REG screen(s());
    control<QLineEdit>(screen, "Text1")->setText("01-06-2024");
    control<QLineEdit>(screen, "Text2")->setText("30-06-2024");
    control<QPushButton>(screen, "Command5")->click();
    EXPECT_EQ(ui().messageTexts(), QStringList{"Currency database is not configured"});
}

TEST_P(GstRegister, ScreenShowsTheRegisterAndExportsWhatItShowed)
{
    entry("CURR.PARTYTRN", "OK");
    gst::GST_REG screen(s());
    auto* from = control<QLineEdit>(screen, "Text1");
    auto* to = control<QLineEdit>(screen, "Text2");
    EXPECT_TRUE(from->text().isEmpty());
    control<QPushButton>(screen, "Command6")->click();  // the empty boxes are named first
    EXPECT_EQ(ui().messageTexts().last(), "From Date is Missing!");

    from->setText("01-06-2024");
    to->setText("30-06-2024");
    control<QPushButton>(screen, "Command5")->click();
    const ReportGrid& grid = *control<ReportGrid>(screen, "Grid1");
    ASSERT_EQ(grid.rows(), 2);
    EXPECT_EQ(grid.cellText(0, 9), "CSGT");
    EXPECT_EQ(grid.displayText(1, 1), "10-06-2024");
    EXPECT_EQ(grid.displayText(1, 13), "118.00");

    to->setText("29-06-2024");
    control<QPushButton>(screen, "Command6")->click();
    EXPECT_EQ(ui().messageTexts().last(), "Press Show for these dates before exporting the register");
    to->setText("30-06-2024");
    ui().clearShown();
    control<QPushButton>(screen, "Command6")->click();
    const QString path = s().programFolder() + "/GSTRegister.xlsx";
    EXPECT_EQ(ui().messageTexts(), QStringList{"File Successfully Exported : " + path});
    EXPECT_TRUE(QFileInfo::exists(path));

    // A range without entries shows nothing and exports nothing.
    from->setText("01-05-2024");
    to->setText("31-05-2024");
    control<QPushButton>(screen, "Command5")->click();
    ui().clearShown();
    control<QPushButton>(screen, "Command6")->click();
    EXPECT_EQ(ui().messageTexts(), QStringList{"No data to export for the GST register"});
}

TAMVEX_ON_ENGINES(GstRegister);
