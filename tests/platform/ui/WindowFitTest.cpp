// Where windows open and how large: within the available screen, wide enough for their
// grids' columns, centred on the window they were opened from; message boxes wide enough
// for their titles.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>
#include <memory>

#include "platform/ui/QtUi.h"
#include "platform/ui/WindowFit.h"

using namespace tamvex;

namespace {

QRect available() { return QGuiApplication::primaryScreen()->availableGeometry(); }

// A window with a caption line over a grid of `cols` columns of 90 pixels.
std::unique_ptr<QWidget> gridWindow(int cols, QWidget* parent = nullptr)
{
    auto w = std::make_unique<QWidget>(parent, Qt::Window);
    auto* layout = new QVBoxLayout(w.get());
    layout->addWidget(new QLabel(QStringLiteral("Date Range")));
    auto* table = new QTableView;
    auto* model = new QStandardItemModel(3, cols, table);
    table->setModel(model);
    table->horizontalHeader()->setDefaultSectionSize(90);
    layout->addWidget(table);
    return w;
}

int columnsWidth(const QTableView* t) { return t->horizontalHeader()->length(); }

}  // namespace

TEST(WindowFit, OpensWithEveryColumnShownWithinTheScreen)
{
    const QRect area = available();
    // Few columns: the window grows until each shows (a window never resized opens at its hint).
    auto narrow = gridWindow(area.width() / 90 / 2);
    showWindow(narrow.get());
    QApplication::processEvents();
    const auto* table = narrow->findChild<QTableView*>();
    EXPECT_GE(table->viewport()->width(), columnsWidth(table));
    EXPECT_TRUE(area.contains(narrow->frameGeometry())) << narrow->frameGeometry().width();

    // More columns than the screen holds, and a window asked larger than the screen: both
    // are held within the available area.
    auto wide = gridWindow(40);
    showWindow(wide.get());
    auto big = gridWindow(2);
    big->resize(area.width() * 3, area.height() * 3);
    showWindow(big.get());
    QApplication::processEvents();
    for (QWidget* w : {wide.get(), big.get()}) {
        EXPECT_TRUE(area.contains(w->frameGeometry())) << w->frameGeometry().width() << "x" << w->frameGeometry().height();
        EXPECT_GT(w->width(), area.width() / 2);
    }
}

TEST(WindowFit, CentredOnTheWindowItWasOpenedFromAndLeftAsTheUserLeftIt)
{
    const QRect area = available();
    QWidget main;
    main.setGeometry(area.left() + 40, area.top() + 30, area.width() / 2, area.height() / 2);
    main.show();
    auto screen = gridWindow(2, &main);
    screen->resize(200, 150);
    showWindow(screen.get());
    QApplication::processEvents();
    // Within a window manager's frame of the centre (a frame not yet drawn is guessed).
    EXPECT_LE((screen->frameGeometry().center() - main.frameGeometry().center()).manhattanLength(), 40);
    EXPECT_GE(screen->width(), 200);

    // Shown again (its menu entry chosen again): where and as large as the user left it.
    screen->setGeometry(area.left() + 5, area.top() + 5, 300, 260);
    screen->hide();
    showWindow(screen.get());
    QApplication::processEvents();
    EXPECT_EQ(screen->size(), QSize(300, 260));
    EXPECT_TRUE(screen->isVisible());
}

TEST(WindowFit, MessageBoxesAreWideEnoughForTheirTitle)
{
    QMessageBox box(QMessageBox::Information, QStringLiteral("Supervision Upload Files Validate"), QStringLiteral("Done"),
                    QMessageBox::Ok);
    const int plain = box.sizeHint().width();
    fitTitle(box);
    box.show();
    QApplication::processEvents();
    QFont bold = box.font();
    bold.setBold(true);
    EXPECT_GT(box.width(), plain);
    EXPECT_GE(box.width(), QFontMetrics(bold).horizontalAdvance(box.windowTitle()) + 100);
}
