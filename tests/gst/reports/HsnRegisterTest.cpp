// The HSN voucher register: vouchers with their GST split by the in-state rule, bill groups of
// the three bill tables, and the screen's grid (headings, rates, totals) and export.
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "gst/reports/GstReportsFixture.h"
#include "gst/reports/HsnRegister.h"
#include "gst/reports/HsnRegisterScreen.h"
#include "platform/ui/ReportGrid.h"
#include "support/Controls.h"

using namespace tamvex;
using namespace tamvex::test;

namespace {

QString hsnAmount(const QVariant& v) { return v.isNull() ? "~" : QString::number(v.toDouble(), 'g', 10); }

class HsnRegister : public GstReportsTest {
protected:
    void voucher(const QString& inv, std::map<QString, QVariant> change = {})
    {
        std::map<QString, QVariant> row{{"WDATE", d(10)},      {"CLIENTCD", "C1"},         {"INVNO", inv},
                                        {"NETAMT", 118.0},     {"CONTRA_AMT", 100.0},      {"GST_AMT", 18.0},
                                        {"CLIENT_STATE", "27"}, {"DEALING_STATE", "27"},   {"PRD_TYPE", "SERVICES"},
                                        {"HSNCODE", "997152"}, {"VERIFY", "Y"},            {"REP_TYPE", "SALE"}};
        for (auto& [k, v] : change) row[k] = v;
        insertRow(db(), "SYSADM.HSN_VOUCHER", row);
    }
    // "INVNO:state/dl state:net,taxable,cgst,sgst,igst"
    QStringList listed(bool sale = true, const QDate& from = QDate(2024, 6, 1), const QDate& to = QDate(2024, 6, 30))
    {
        QStringList out;
        for (const gst::HsnRecord& r : gst::hsnRegister(s(), {from, to, sale}))
            out << QStringLiteral("%1:%2/%3:%4,%5,%6,%7,%8")
                       .arg(r.invNo, r.state, r.dlState, hsnAmount(r.netAmt), hsnAmount(r.contraAmt), hsnAmount(r.cgst), hsnAmount(r.sgst),
                            hsnAmount(r.igst));
        return out;
    }
};

}  // namespace

TEST_P(HsnRegister, VouchersSplitTheirGstByTheInStateRule)
{
    voucher("IN", {{"GST_AMT", 0.05}});
    voucher("INTER", {{"DEALING_STATE", "24"}});
    voucher("BOTHEMPTY", {{"CLIENT_STATE", QVariant()}, {"DEALING_STATE", QVariant()}});
    voucher("ONEEMPTY", {{"DEALING_STATE", QVariant()}});
    voucher("UNKNOWNSTATE", {{"CLIENT_STATE", "99"}, {"DEALING_STATE", "99"}});
    voucher("NOCLIENT", {{"CLIENTCD", "C9"}});
    voucher("UNVERIFIED", {{"VERIFY", "N"}});
    voucher("PURCHASE", {{"REP_TYPE", "PUR"}});
    voucher("LATER", {{"WDATE", QDate(2024, 7, 1)}});
    EXPECT_EQ(listed(), (QStringList{"BOTHEMPTY:/:118,100,9,9,0", "IN:MAHARASHTRA/MAHARASHTRA:118,100,0.025,0.025,0",
                                     "INTER:MAHARASHTRA/GUJARAT:118,100,0,0,18", "ONEEMPTY:MAHARASHTRA/:118,100,0,0,18",
                                     "UNKNOWNSTATE:/:118,100,9,9,0"}));
    EXPECT_EQ(listed(false), QStringList{"PURCHASE:MAHARASHTRA/MAHARASHTRA:118,100,9,9,0"});
    EXPECT_TRUE(listed(true, QDate(), QDate(2024, 6, 30)).isEmpty());
}

TEST_P(HsnRegister, BillGroupsOfTheThreeBillTablesUnderTheirInvoiceNumbers)
{
    // Two capital-market bills of one trade date and number add up; a group without charges goes.
    insertRow(db(), "SYSADM.DELV100", {{"CLIENTCD", "C1"}, {"TDATE", d(10)}, {"DELVDATE", d(11)}, {"BALANCE", 1000.0},
                                       {"TOTAL_CHRG", 10.0}, {"CGST", 0.9}, {"SGST", 0.9}, {"DEALING_STATECD", "27"},
                                       {"CLIENT_STATECD", "27"}, {"GSTBILLNO", "NMH0624/1"}});
    insertRow(db(), "SYSADM.DELV100", {{"CLIENTCD", "C1"}, {"TDATE", d(10)}, {"DELVDATE", d(12)}, {"BALANCE", 500.0},
                                       {"TOTAL_CHRG", 5.0}, {"CGST", 0.45}, {"SGST", QVariant()}, {"DEALING_STATECD", "27"},
                                       {"CLIENT_STATECD", "27"}, {"GSTBILLNO", "NMH0624/1"}});
    insertRow(db(), "SYSADM.DELV100", {{"CLIENTCD", "C2"}, {"TDATE", d(10)}, {"DELVDATE", d(11)}, {"BALANCE", 700.0},
                                       {"TOTAL_CHRG", 0.0}, {"GSTBILLNO", "NMH0624/2"}});
    insertRow(db(), "SYSADM.DELV100", {{"CLIENTCD", "C9"}, {"TDATE", d(10)}, {"DELVDATE", d(11)}, {"BALANCE", 700.0},
                                       {"TOTAL_CHRG", 7.0}, {"GSTBILLNO", "NMH0624/3"}});
    insertRow(db(), "SYSADM.FOBILL", {{"CLIENTID", "C2"}, {"BDATE", d(12)}, {"BILLDATE", d(12)}, {"NETAMT", 300.0},
                                      {"TOTAL_CHRG", 20.0}, {"IGST", 3.6}, {"DEALING_STATECD", "24"}, {"CLIENT_STATECD", "27"},
                                      {"GSTBILLNO", "NGJ0624/1"}});
    insertRow(db(), "CURR.CUBILL", {{"CLIENTID", "C1"}, {"BDATE", d(13)}, {"BILLDATE", d(13)}, {"NETAMT", 50.0},
                                    {"TOTAL_CHRG", 2.0}, {"IGST", 0.36}, {"GSTBILLNO", "CUR1"}});
    voucher("V1", {{"WDATE", d(12)}, {"REP_TYPE", "PUR"}});
    const QStringList withoutCurrency{"NMH0624/1:MAHARASHTRA/MAHARASHTRA:1500,15,1.35,0.9,0",
                                      "V1:MAHARASHTRA/MAHARASHTRA:118,100,9,9,0", "NGJ0624/1:MAHARASHTRA/GUJARAT:300,20,0,0,3.6"};
    EXPECT_EQ(listed(false), withoutCurrency);
    s().gCurrLink = "CURR";
    EXPECT_EQ(listed(false), withoutCurrency + QStringList{"CUR1:/:50,2,0,0,0.36"});
}

TEST_P(HsnRegister, ScreenLaysOutTheReturnColumnsTotalsAndExportsByTheChoiceShown)
{
    voucher("A1", {{"NETAMT", QVariant()}});
    voucher("A2", {{"DEALING_STATE", "24"}, {"NETAMT", 236.0}, {"CONTRA_AMT", 200.0}, {"GST_AMT", 36.0}});
    gst::HSN_REPORT screen(s());
    auto* from = control<QLineEdit>(screen, "Text1");
    EXPECT_EQ(from->text(), "15-06-2024");  // today
    const ReportGrid& grid = *control<ReportGrid>(screen, "Grid1");
    EXPECT_EQ(grid.cols(), 28);
    EXPECT_EQ(grid.fixedRows(), 2);
    EXPECT_EQ(grid.cellText(0, 6), "INVOICE");
    EXPECT_TRUE(grid.isMerged(0, 11));
    EXPECT_EQ(grid.cellText(1, 11), "TAXABLE VALUE");
    EXPECT_EQ(grid.cellText(0, 18), "SGST/UGST");
    EXPECT_EQ(grid.cellText(1, 25), "SHIPPING BILL/ BILL OF EXPORT NO.");
    EXPECT_TRUE(grid.isMerged(1, 1));

    // A range without vouchers: the headings, an empty row and totals of 0.
    control<QPushButton>(screen, "Command2")->click();
    EXPECT_EQ(ui().messageTexts(), QStringList{"No data found for the HSN voucher register"});
    ASSERT_EQ(grid.rows(), 4);
    EXPECT_EQ(grid.cellText(3, 1), "TOTAL :");
    EXPECT_EQ(grid.cellText(3, 8), "0");
    control<QPushButton>(screen, "Command6")->click();
    EXPECT_EQ(ui().messageTexts().last(), "No data to export for the HSN voucher register");

    from->setText("01-06-2024");
    control<QPushButton>(screen, "Command2")->click();
    ASSERT_EQ(grid.rows(), 6);
    EXPECT_EQ(grid.cellText(2, 6), "A1");
    EXPECT_EQ(grid.cellText(2, 7), "10-06-2024");
    EXPECT_EQ(grid.cellText(2, 8), "");  // empty amount: empty cell, 0 in the total
    EXPECT_EQ(grid.cellText(2, 14), "18%");
    EXPECT_EQ(grid.cellText(2, 15), "0");
    EXPECT_EQ(grid.cellText(2, 17), "9");
    EXPECT_EQ(grid.cellText(3, 15), "36");
    EXPECT_EQ(grid.cellText(3, 16), "9%");
    EXPECT_EQ(grid.cellText(4, 1), "");
    const QStringList totals{grid.cellText(5, 8), grid.cellText(5, 11), grid.cellText(5, 15), grid.cellText(5, 17),
                             grid.cellText(5, 19), grid.cellText(5, 14)};
    EXPECT_EQ(totals, (QStringList{"236", "300", "36", "9", "9", ""}));
    EXPECT_TRUE(grid.isBold(5, 21));
    EXPECT_FALSE(grid.isBold(4, 1));

    control<QRadioButton>(screen, "Option2")->setChecked(true);
    control<QPushButton>(screen, "Command6")->click();
    EXPECT_EQ(ui().messageTexts().last(), "Press Show for these dates and this choice before exporting the register");
    control<QRadioButton>(screen, "Option1")->setChecked(true);
    control<QPushButton>(screen, "Command6")->click();
    const QString path = s().programFolder() + "/SALE_VOUCHER_HSN.xlsx";
    EXPECT_EQ(ui().messageTexts().last(), "File Successfully Exported : " + path);
    EXPECT_TRUE(QFileInfo::exists(path));
}

TAMVEX_ON_ENGINES(HsnRegister);
