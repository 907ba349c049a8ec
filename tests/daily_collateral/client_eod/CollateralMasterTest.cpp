// The collateral master: CASH_ALLOCATE_COLL kept apart from the broker's CASH_ALLOCATE, the
// margin increment percentage of the owner's PARA, and the screen offscreen; on both engines.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "daily_collateral/DailyFixture.h"
#include "daily_collateral/ScreenControls.h"
#include "daily_collateral/client_eod/ClientEodTables.h"
#include "daily_collateral/client_eod/master/CollateralMaster.h"
#include "daily_collateral/client_eod/master/CollateralMasterScreen.h"
#include "daily_collateral/masters/BrokerMasters.h"
#include "daily_collateral/masters/CashEntryPanel.h"
#include "platform/db/Catalog.h"
#include "platform/ui/ReportGrid.h"
#include "platform/ui/Ui.h"

using namespace tamvex;
using namespace tamvex::daily;
using tamvex::test::DailyDbTest;
using tamvex::test::screenWidget;

class CollateralMaster : public DailyDbTest {
protected:
    void SetUp() override
    {
        DailyDbTest::SetUp();
        db().exec("INSERT INTO SYSADM.PARA (COMPANY) VALUES ('MERIDIAN STOCK BROKING')");
    }
    std::map<QString, QString> amounts(double base)
    {
        std::map<QString, QString> t;
        int i = 0;
        for (const QString& c : cashAmountColumns()) t[c] = QString::number(base + i++);
        return t;
    }
    std::unique_ptr<CollateralMasterScreen> open()
    {
        auto* w = qobject_cast<CollateralMasterScreen*>(openCollateralMaster(s(), "cl_eod", nullptr));
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        return std::unique_ptr<CollateralMasterScreen>(w);
    }
    QLineEdit* box(QWidget* w, const char* name) { return screenWidget<QLineEdit>(w, name); }
    void click(QWidget* w, const char* name) { screenWidget<QPushButton>(w, name)->click(); }
    QVariant percent() { return db().scalar("SELECT MARGIN_INCR_PER FROM SYSADM.PARA"); }
    const QDate day = d("2024-06-14");
    const QDate prev = d("2024-06-13");
};

TEST_P(CollateralMaster, OwnTableSaveAndCopyLeaveTheBrokersCashAlone)
{
    ensureCollateralMaster(s());
    ensureCollateralMaster(s());  // a second opening changes nothing
    ensureBrokerMasters(s());
    EXPECT_TRUE(Catalog(db()).columnExists("SYSADM", "PARA", "MARGIN_INCR_PER"));
    EXPECT_TRUE(Catalog(db()).columnExists("SYSADM", "CASH_ALLOCATE_COLL", "SLB_NONFUNDED_BG"));

    saveCashRow(s(), prev, "ALL", amounts(100), cashAllocateColl());
    saveCashRow(s(), day, "NSE", amounts(1), cashAllocateColl());
    EXPECT_EQ(count("SELECT COUNT(*) FROM SYSADM.CASH_ALLOCATE"), 0);
    // A later save of the date updates its one row and keeps EXCHANGE.
    saveCashRow(s(), day, "ALL", amounts(5), cashAllocateColl());
    EXPECT_EQ(count("SELECT COUNT(*) FROM SYSADM.CASH_ALLOCATE_COLL WHERE WDATE = :D", {{"D", day}}), 1);
    const std::optional<CashRow> row = loadCashRow(s(), day, cashAllocateColl());
    ASSERT_TRUE(row);
    EXPECT_EQ(row->exchange, "NSE");
    EXPECT_DOUBLE_EQ(row->amounts.at("FO_CASH"), 5);
    EXPECT_DOUBLE_EQ(row->amounts.at("SLB_NONFUNDED_BG"), 41);

    // Copy onto itself keeps the rows; onto a date with a row leaves the source's one row.
    EXPECT_EQ(copyCashRows(s(), day, day, cashAllocateColl()), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM SYSADM.CASH_ALLOCATE_COLL WHERE WDATE = :D", {{"D", day}}), 1);
    EXPECT_EQ(copyCashRows(s(), day, prev, cashAllocateColl()), 1);
    const std::optional<CashRow> copied = loadCashRow(s(), day, cashAllocateColl());
    ASSERT_TRUE(copied);
    EXPECT_EQ(copied->exchange, "ALL");
    EXPECT_DOUBLE_EQ(copied->amounts.at("FO_CASH"), 100);
    EXPECT_EQ(count("SELECT COUNT(*) FROM SYSADM.CASH_ALLOCATE_COLL"), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM SYSADM.CASH_ALLOCATE"), 0);
}

TEST_P(CollateralMaster, MarginIncrementTakesTheLeadingNumber)
{
    ensureCollateralMaster(s());
    EXPECT_FALSE(marginIncrementPercent(s()));
    const struct {
        const char* text;
        double stored;
    } cases[] = {{"2.5", 2.5}, {"12abc", 12}, {"  7", 7}, {"abc", 0}};
    for (const auto& c : cases) {
        EXPECT_TRUE(saveMarginIncrement(s(), c.text));
        EXPECT_DOUBLE_EQ(percent().toDouble(), c.stored) << c.text;
        ASSERT_TRUE(marginIncrementPercent(s())) << c.text;
        EXPECT_DOUBLE_EQ(*marginIncrementPercent(s()), c.stored) << c.text;
    }
    // An empty box changes nothing.
    EXPECT_FALSE(saveMarginIncrement(s(), ""));
    EXPECT_DOUBLE_EQ(percent().toDouble(), 0);
}

TEST_P(CollateralMaster, ScreenSavesLoadsPicksAndKeepsThePercentage)
{
    ensureCollateralMaster(s());
    db().exec("UPDATE SYSADM.PARA SET MARGIN_INCR_PER = 2.5");
    auto w = open();
    EXPECT_TRUE(ui().messages.empty()) << ui().messageTexts().join(" | ").toStdString();
    EXPECT_EQ(w->windowTitle(), "Colleteral Master");
    EXPECT_EQ(box(w.get(), "Text3")->text(), "2.5");
    EXPECT_EQ(box(w.get(), "TxtDt")->text(), "15-06-2024");
    EXPECT_EQ(box(w.get(), "TxtSlbNonFundBg")->text(), "0");
    auto* grid = screenWidget<ReportGrid>(w.get(), "Grid1");
    EXPECT_EQ(grid->cols(), 40);

    box(w.get(), "TxtDt")->setText("140624");
    w->cash().TxtDt_LostFocus();
    EXPECT_EQ(box(w.get(), "TxtDt")->text(), "14-06-2024");
    w->cash().amountBox("FO_CASH")->setText("1000");
    w->cash().amountBox("BANKBALANCE")->setText("250.75");
    click(w.get(), "Command2");
    EXPECT_EQ(messages(), QStringList{"Cash Allocate Account Successfully Updated"});
    EXPECT_EQ(box(w.get(), "TxtDt")->text(), "15-06-2024");
    EXPECT_EQ(w->cash().amountBox("FO_CASH")->text(), "0");
    EXPECT_DOUBLE_EQ(db().scalar("SELECT BANKBALANCE FROM SYSADM.CASH_ALLOCATE_COLL").toDouble(), 250.75);
    ASSERT_EQ(grid->rows(), 2);

    // Letters in a box: refused, nothing stored, the box keeps its text.
    ui().clearShown();
    box(w.get(), "TxtDt")->setText("14-06-2024");
    w->cash().TxtDt_LostFocus();
    EXPECT_EQ(w->cash().amountBox("FO_CASH")->text(), "1000");
    w->cash().amountBox("FO_CASH")->setText("1o00");
    click(w.get(), "Command2");
    EXPECT_EQ(w->cash().amountBox("FO_CASH")->text(), "1o00");
    EXPECT_DOUBLE_EQ(db().scalar("SELECT FO_CASH FROM SYSADM.CASH_ALLOCATE_COLL").toDouble(), 1000);

    // "Refesh All" resets the amounts only; a row pick fills the date and the amounts.
    click(w.get(), "Command11");
    EXPECT_EQ(w->cash().amountBox("FO_CASH")->text(), "0");
    EXPECT_EQ(box(w.get(), "TxtDt")->text(), "14-06-2024");
    box(w.get(), "TxtDt")->setText("15-06-2024");
    w->cash().Grid1_Pick(0);
    EXPECT_EQ(box(w.get(), "TxtDt")->text(), "15-06-2024");
    w->cash().Grid1_Pick(1);
    EXPECT_EQ(box(w.get(), "TxtDt")->text(), "14-06-2024");
    EXPECT_DOUBLE_EQ(w->cash().amountBox("BANKBALANCE")->text().toDouble(), 250.75);

    // The percentage: "12abc" stored as 12.
    ui().clearShown();
    box(w.get(), "Text3")->setText("12ABC");
    click(w.get(), "Command1");
    EXPECT_EQ(messages(), QStringList{"Successfully update"});
    EXPECT_DOUBLE_EQ(percent().toDouble(), 12);
    w->close();
}

TAMVEX_ON_ENGINES(CollateralMaster);
