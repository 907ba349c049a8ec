// The MTF REPORT screen opened from its menu: the date is checked before a build, View
// shows the statement in the report window, Export writes MTF.pdf, Esc closes the screen.
#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>

#include "gains/GainsScreens.h"
#include "gains/mtf_statement/MtfRows.h"
#include "gains/mtf_statement/MtfStatement.h"
#include "gains/mtf_statement/MtfStatementScreen.h"
#include "platform/ui/Report.h"
#include "support/Controls.h"
#include "support/MenuScreens.h"

namespace tamvex::test {
namespace {

class MtfReportScreen : public MenuScreensTest<> {
protected:
    void registerScreens(MenuRegistry& registry) override { registerGainsScreens(registry); }
};

TEST_P(MtfReportScreen, ViewsAndExportsTheStatementOfTheDate)
{
    mtf::client(db(), "C1", "Client One", "C1COLL", "C1MTF");
    mtf::client(db(), "C2", "Client Two", "C2COLL", "C2MTF");
    mtf::scrip(db(), "S1", "Scrip One", "IN1");
    mtf::varMargin(db(), "IN1", 10, 2, "Y");
    mtf::closing(db(), "S1", 100);
    mtf::demat(db(), "C1COLL", "S1", 10, 0, mtf::day(-5));
    mtf::funded(db(), "C2", "S1", 5, 400);

    QWidget* w = openFromMenu("mtfrpt", "MTFREPORT");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "MTF REPORT");
    auto* screen = static_cast<MTFREPORT*>(w);
    auto* date = control<QLineEdit>(*w, "Text1");
    EXPECT_EQ(date->text(), s().today().toString("dd-MM-yyyy"));
    const QString pdf = gains::mtfStatementPdfPath(s());

    // A malformed date is refused before anything is built.
    ui().clearShown();
    date->setText("31-02-2024");
    control<QPushButton>(*w, "Command6")->click();
    EXPECT_EQ(ui().messageTexts(), QStringList{"Date: \"31-02-2024\" is not a dd-mm-yyyy date"});
    EXPECT_FALSE(QFileInfo::exists(pdf));

    // A date without stock: said so, no file.
    ui().clearShown();
    date->setText("01-01-2024");
    control<QPushButton>(*w, "Command6")->click();
    ASSERT_EQ(ui().messageTexts().size(), 1);
    EXPECT_TRUE(ui().messageTexts()[0].startsWith("No data found")) << ui().messageTexts()[0].toStdString();
    EXPECT_FALSE(QFileInfo::exists(pdf));

    ui().clearShown();
    date->setText("14062024");
    control<QPushButton>(*w, "Command6")->click();
    EXPECT_EQ(ui().messageTexts(), QStringList{"Report Exported Successfully : " + QDir::toNativeSeparators(pdf)});
    EXPECT_EQ(date->text(), "14-06-2024");
    EXPECT_TRUE(QFileInfo::exists(pdf));

    QString caption;
    QTimer::singleShot(0, [&] {
        std::function<void()> poll = [&] {
            if (QWidget* m = QApplication::activeModalWidget()) {
                caption = m->windowTitle();
                m->close();
            } else {
                QTimer::singleShot(10, poll);
            }
        };
        poll();
    });
    control<QCheckBox>(*w, "Check1")->setChecked(true);
    control<QPushButton>(*w, "Command5")->click();
    EXPECT_EQ(caption, "MTF Statement ");
    ASSERT_TRUE(screen->currentReport());
    EXPECT_EQ(screen->currentReport()->rows().size(), 2u);  // summary: one line per client

    // One client.
    control<QLineEdit>(*w, "Text2")->setText("C2");
    control<QCheckBox>(*w, "Check1")->setChecked(false);
    ASSERT_TRUE(screen->COL_SEC());
    EXPECT_EQ(screen->currentReport()->rows().size(), 1u);

    QPointer<QWidget> open = w;
    w->activateWindow();
    QApplication::processEvents();
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(w, &esc);
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(!open || !open->isVisible());
}

TAMVEX_ON_ENGINES(MtfReportScreen);

}  // namespace
}  // namespace tamvex::test
