// The tax invoice screen opened from "GST REP" after a login: its lists, the date and
// client boxes, View in the report window and Export's files and messages; the two
// registers opened under their own keys.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

#include "core/LoginTestHelpers.h"
#include "gst/GstScreens.h"
#include "gst/invoices/TaxInvoiceScreen.h"
#include "platform/ui/Report.h"
#include "support/InsertRow.h"

using namespace tamvex;
using namespace tamvex::test;

namespace {

QWidget* openGstWindow(const char* name)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String(name) && w->isVisible()) return w;
    return nullptr;
}

}  // namespace

class TaxInvoiceScreen : public LoginDbTest {
protected:
    void SetUp() override
    {
        LoginDbTest::SetUp();
        insertRow(db(), "SYSADM.PARTYMST", {{"PAR_CODE", "C1"}, {"PAR_NAME", "ONE"}});
        insertRow(db(), "SYSADM.PREFIX_MST", {{"PREFIX", "DP"}, {"DES", "DP CHARGES"}});
        insertRow(db(), "SYSADM.GSTSTATEMST", {{"CODE", "27"}});
        insertRow(db(), "SYSADM.GSTSTATEMST", {{"CODE", "24"}});
        insertRow(db(), "SYSADM.PARTYTRN", {{"PARTY_CD", "C1"}, {"WDATE", QDate(2024, 6, 15)}, {"BILLNO", "OTH1"}, {"CBILLNO", "DP"},
                                            {"DEBIT", 11.8}, {"GST_TAXABLE_AMT", 10.0}, {"P_CGST", 0.9}, {"P_SGST", 0.9},
                                            {"GSTBILLNO", "NMH0624/1"}, {"DEALING_STATECD", "27"}});
        registerGstScreens(registry_);
        window_ = std::make_unique<Main>(s(), registry_);
        logInAdministrator(*window_);
        QApplication::processEvents();
    }
    void TearDown() override
    {
        window_.reset();
        LoginDbTest::TearDown();
    }
    MenuRegistry registry_;
    std::unique_ptr<Main> window_;
};

TEST_P(TaxInvoiceScreen, OpensFromTheMenuViewsAndExports)
{
    window_->menuControl("GSTREPORT")->trigger();
    QApplication::processEvents();
    auto* screen = qobject_cast<gst::GST_Report_VANDU*>(openGstWindow("GST_Report_VANDU"));
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->windowTitle(), "Report");
    auto* from = control<QLineEdit>(*screen, "Text1");
    auto* to = control<QLineEdit>(*screen, "Text4");
    auto* client = control<QLineEdit>(*screen, "Text2");
    auto* type = control<QComboBox>(*screen, "Combo4");
    // The administrator opens on every charge of the latest day with a charge invoice.
    EXPECT_EQ(from->text(), "15-06-2024");
    EXPECT_EQ(to->text(), "15-06-2024");
    EXPECT_EQ(type->count(), 7);  // five fixed types, ALL and the prefix
    EXPECT_EQ(type->currentText(), "ALL");
    EXPECT_EQ(control<QComboBox>(*screen, "Combo5")->count(), 2);

    // Leaving the boxes: the to-date and to-client take the from-values; an unknown client is refused.
    to->clear();
    from->setFocus();
    client->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(to->text(), "15-06-2024");
    client->setText("C9");
    from->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(ui().messageTexts(), QStringList{"Invalid Client Code!"});
    client->setText("C1");
    from->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(control<QLineEdit>(*screen, "Text3")->text(), "C1");

    type->setCurrentIndex(type->findText("DP"));
    QString modal;
    closeNextModal(&modal);
    control<QPushButton>(*screen, "Command1")->click();
    EXPECT_EQ(modal, "FrmMG13");
    ASSERT_TRUE(screen->currentReport());
    EXPECT_EQ(screen->currentReport()->rows().size(), 1u);

    ui().clearShown();
    control<QCheckBox>(*screen, "Check1")->setChecked(true);
    control<QPushButton>(*screen, "Command3")->click();
    EXPECT_EQ(ui().messageTexts(),
              QStringList{"GST Bills Successfully Exported\n1 file(s) written in " + QDir::toNativeSeparators(s().programFolder() + "/15062024")});
    EXPECT_EQ(screen->exportDate(), "15-06-2024");
    EXPECT_TRUE(QFileInfo::exists(s().programFolder() + "/15062024/27/NMH0624-1_DP_C1_15062024_FO.Pdf"));

    // Dos Print without a print batch: the file is written and the invoices go to the
    // installation's printer, named when it is not installed.
    ui().clearShown();
    s().settings().setValue("Programs/Printer", "No Such Printer 4711");
    ui().answer(Answer::No);
    control<QPushButton>(*screen, "Command2")->click();
    EXPECT_TRUE(QFileInfo::exists(s().programFolder() + "/15062024/DP_C1_15062024_FO.Pdf"));
    EXPECT_TRUE(ui().messageTexts().isEmpty()) << ui().messageTexts().join('|').toStdString();
    ASSERT_FALSE(ui().questions.empty());
    EXPECT_TRUE(ui().questions.back().text.startsWith("The printer \"No Such Printer 4711\" is not installed."));
    // A print batch named in the settings that is missing is named.
    ui().clearShown();
    s().settings().setValue("Programs/GstInvoicePrint", s().programFolder() + "/print.bat");
    control<QPushButton>(*screen, "Command2")->click();
    ASSERT_EQ(ui().messageTexts().size(), 1);
    EXPECT_TRUE(ui().messageTexts().first().contains("print.bat does not exist"));

    // Another day: nothing to view or to export, and both say so.
    ui().clearShown();
    from->setText("14-06-2024");
    to->setText("14-06-2024");
    control<QPushButton>(*screen, "Command1")->click();
    EXPECT_EQ(ui().messageTexts(), QStringList{"No invoice found for report type DP from 14-06-2024 to 14-06-2024, clients C1 to C1."});
    ui().clearShown();
    control<QPushButton>(*screen, "Command3")->click();
    EXPECT_EQ(ui().messageTexts(), QStringList{"No data to export for the tax invoices"});
    screen->close();
}

TEST_P(TaxInvoiceScreen, RegistersOpenFromTheirUtilitiesEntries)
{
    for (const auto& [key, name] : {std::pair{"gst_reg", "GST_REG"}, std::pair{"hsn_report", "HSN_REPORT"}}) {
        ASSERT_TRUE(window_->menuControl(key)->isEnabled()) << key;
        window_->menuControl(key)->trigger();
        QApplication::processEvents();
        QWidget* screen = openGstWindow(name);
        ASSERT_TRUE(screen) << key;
        screen->close();
    }
}

TAMVEX_ON_ENGINES(TaxInvoiceScreen);
