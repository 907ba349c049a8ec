// The Fin Ledger screen opened from its menu: the code boxes, the date check, and View showing
// the statement in the report window.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "firms/FirmsScreens.h"
#include "firms/qze/ledger/FinLedgerScreen.h"
#include "platform/ui/Report.h"
#include "platform/ui/ReportViewer.h"
#include "platform/ui/ReportWindow.h"
#include "support/Controls.h"
#include "support/MenuScreens.h"
#include "support/Printers.h"

namespace tamvex::test::fin_screen_test {
namespace {

class FinLgrScreen : public MenuScreensTest<> {
protected:
    void registerScreens(MenuRegistry& registry) override { registerFirmsScreens(registry); }
    void loggedIn() override
    {
        db().exec("INSERT INTO SYSADM.PARAMETERS (FINDAY_INDISC) VALUES (15)");
        db().exec("INSERT INTO SYSADM.PARTYMST (PAR_CODE, PAR_NAME, FOLINKCODE) VALUES ('C1', 'ONE', 'C1FO'), ('C2', 'TWO', NULL)");
        db().exec("INSERT INTO SYSADM.PARTYTRN (PARTY_CD, WDATE, VALUE_DATE, NARR, SEGMENT, DEBIT, CREDIT) VALUES"
                  " ('C1', :A, :A, 'OPEN', 'NSE', 0, 100), ('C1', :D, :D, 'BILL', 'NSE', 30, 0), ('C1FO', :D, :D, 'MARGIN', 'NFO', 0, 9),"
                  " ('C2', :D, :D, 'BILL', 'BSE', 5, 0)",
                  {{"A", s().today().addDays(-40)}, {"D", s().today()}});
    }
};

TEST_P(FinLgrScreen, ViewsTheStatementInTheReportWindow)
{
    QWidget* w = openFromMenu("fin_l", "fin_lgr");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Fin Ledger");
    const QString today = s().today().toString("dd-MM-yyyy");
    EXPECT_EQ(control<QLineEdit>(*w, "Text1")->text(), today);
    EXPECT_EQ(control<QLineEdit>(*w, "Text2")->text(), today);
    auto* from = control<QLineEdit>(*w, "Text3");
    from->setText("C1");
    QMetaObject::invokeMethod(w, "Text3_LostFocus");
    EXPECT_EQ(control<QLineEdit>(*w, "Text4")->text(), "C1");

    QString caption;
    int pages = 0;
    size_t rows = 0;
    QTimer::singleShot(0, [&] {
        if (auto* m = qobject_cast<FrmMG13*>(QApplication::activeModalWidget())) {
            caption = m->windowTitle();
            pages = m->crv->pageCount();
            if (const Report* r = m->crv->reportSource()) rows = r->rows().size();
            m->close();
        }
    });
    control<QPushButton>(*w, "Command1")->click();
    EXPECT_EQ(caption, "Fin Report");
    EXPECT_GE(pages, 1);
    EXPECT_EQ(rows, 3u);  // C1's opening, its bill and its F&O link's entry

    // An empty from date is named; a range without entries says so.
    ui().clearShown();
    control<QLineEdit>(*w, "Text1")->setText("");
    control<QPushButton>(*w, "Command1")->click();
    EXPECT_EQ(ui().messageTexts(), QStringList{"From Date is Missing!"});
    control<QLineEdit>(*w, "Text1")->setText(today);
    from->setText("ZZ");
    control<QLineEdit>(*w, "Text4")->setText("ZZ");
    ui().clearShown();
    control<QPushButton>(*w, "Command1")->click();
    ASSERT_EQ(ui().messageTexts().size(), 1);
    EXPECT_TRUE(ui().messageTexts()[0].startsWith("No data found")) << ui().messageTexts()[0].toStdString();
}

TAMVEX_ON_ENGINES(FinLgrScreen);

}  // namespace
}  // namespace tamvex::test::fin_screen_test
