// The GST number update screen opened from the main menu: its opening state, the prefixes of
// "Other", "Update" with its message, and "Show".
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "core/LoginTestHelpers.h"
#include "gst/GstScreens.h"
#include "gst/numbering/GstInvoiceNumber.h"
#include "gst/numbering/GstNumberingFixture.h"
#include "platform/ui/ReportGrid.h"
#include "support/MenuScreens.h"

namespace tamvex::test::gsttest {

class GstUpdateScreen : public MenuScreensTest<> {
protected:
    void registerScreens(MenuRegistry& registry) override { registerGstScreens(registry); }
    QWidget* openFromMenu()
    {
        s().gDbMode = "CAP";
        return MenuScreensTest::openFromMenu("gstup", "GST_UPD");
    }
    void post(const QString& party, const QDate& day, const QString& bill, const QVariant& etax = {})
    {
        insertRow(db(), "SYSADM.PARTYTRN",
                  {{"PARTY_CD", party}, {"WDATE", day}, {"VALUE_DATE", day}, {"BILLNO", bill}, {"TRN_TYPE", "H"},
                   {"ETAX_CLIENT", etax}, {"GST_TAXABLE_AMT", 10.0}, {"DEALING_STATECD", "27"}, {"CONTROLNO", ++control_}});
    }
    qint64 control_ = 0;
};

TEST_P(GstUpdateScreen, OpensFromTheMenuNumbersAndShows)
{
    insertRow(db(), "SYSADM.PREFIX_MST", {{"PREFIX", "BRK"}});
    const QDate today = s().today();
    post("A", today, "OTH/BRK/1");
    post("CGST01", today, "OTH/BRK/1", "A");
    post("B", today.addDays(1), "OTH/BRK/2");  // after the range
    QWidget* w = openFromMenu();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), "GST NO Update");
    const QString todayText = today.toString("dd-MM-yyyy");
    EXPECT_EQ(control<QLineEdit>(*w, "Text1")->text(), todayText);
    EXPECT_EQ(control<QLineEdit>(*w, "Text2")->text(), todayText);
    EXPECT_TRUE(control<QRadioButton>(*w, "Option2")->isChecked());
    EXPECT_TRUE(control<QRadioButton>(*w, "Option5")->isHidden());  // capital-market mode
    EXPECT_FALSE(control<QCheckBox>(*w, "Check1")->isChecked());

    control<QRadioButton>(*w, "Option1")->click();
    auto* combo = control<QComboBox>(*w, "Combo1");
    ASSERT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->itemText(0), "OTH");
    EXPECT_EQ(combo->itemText(1), "BRK");
    combo->setCurrentIndex(1);
    ui().clearShown();
    control<QPushButton>(*w, "Command6")->click();
    ASSERT_EQ(ui().messages.size(), 1u);
    const QString number = gst::gstInvoiceNumber("BRK", "27", today, 1);
    EXPECT_EQ(ui().messages[0].text, "Numbered 1 bill (" + number + ").");
    EXPECT_EQ(ui().messages[0].title, "Message");
    EXPECT_EQ(tableRows(db(), "SELECT GSTBILLNO FROM SYSADM.PARTYTRN ORDER BY CONTROLNO"), (QStringList{number, number, "~"}));

    control<QPushButton>(*w, "Command2")->click();
    auto* grid = control<ReportGrid>(*w, "Grid1");
    ASSERT_EQ(grid->rows(), 3);
    EXPECT_EQ(grid->cellText(0, 13), "GSTNO");
    EXPECT_EQ(grid->cellText(1, 1), "N");
    EXPECT_EQ(grid->cellText(2, 9), "A");
    EXPECT_EQ(grid->cellText(2, 12), number);
    EXPECT_EQ(grid->cellText(2, 13), "1");
}

TAMVEX_ON_ENGINES(GstUpdateScreen);

}  // namespace tamvex::test::gsttest
