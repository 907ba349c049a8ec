// Every screen of the program, opened from its menu entry after a login: it opens within
// the available screen, the keys its captions name answer, and Esc closes it (but one), and
// so does its "Exit" button.
#include <gtest/gtest.h>

#include <QAction>
#include <QHeaderView>
#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <iostream>

#include "app/ProgramScreens.h"
#include "core/LoginTestHelpers.h"
#include "core/shell/MainWindow.h"
#include "core/shell/MenuRegistry.h"
#include "core/shell/MenuTree.h"
#include "platform/ui/CaptionKeys.h"

using namespace tamvex;

namespace {

void settle()
{
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QWidget* newWindow(const QWidgetList& before)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && !before.contains(w)) return w;
    return nullptr;
}

// The screen's first shown, enabled button captioned "Exit" ("Exit(Esc)", "EXIT(ESC)", "&Exit(Esc)").
QPushButton* exitButton(QWidget* screen)
{
    for (QPushButton* b : screen->findChildren<QPushButton*>())
        if (QString(b->text()).remove(QLatin1Char('&')).startsWith(QLatin1String("Exit"), Qt::CaseInsensitive) &&
            b->isVisibleTo(screen) && b->isEnabled())
            return b;
    return nullptr;
}

}  // namespace

class ProgramScreens : public test::LoginDbTest {};

TEST_P(ProgramScreens, EveryScreenOpensWithinTheScreenAndClosesOnEscAndOnExit)
{
    MenuRegistry registry;
    registerProgramScreens(registry);
    Main main(s(), registry);
    logInAdministrator(main);
    ASSERT_EQ(s().gUserId, "ADMIN");
    // ctest gives the offscreen platform a workstation's screen (workstation_screen.json).
    const QRect area = main.screen()->availableGeometry();
    const bool workstation = area.width() >= 1600 && area.height() >= 1000;
    if (!workstation) std::cout << "The screen is smaller than a workstation's: where the screens open is not checked.\n";

    int screens = 0;
    for (const MenuEntry& entry : mainMenuTree()) {
        if (!entry.opensScreen() || !registry.has(entry.key())) continue;
        ++screens;
        for (const char* how : {"Esc", "Exit"}) {
            SCOPED_TRACE(entry.key().toStdString() + " " + how);
            QAction* action = main.menuControl(entry.key());
            ASSERT_TRUE(action && action->isEnabled());
            const QWidgetList before = QApplication::topLevelWidgets();
            action->trigger();
            settle();
            QPointer<QWidget> screen = newWindow(before);
            ASSERT_TRUE(screen) << ui().messageTexts().join(" | ").toStdString();
            if (workstation) {
                EXPECT_TRUE(area.contains(screen->frameGeometry()))
                    << screen->frameGeometry().width() << "x" << screen->frameGeometry().height();
                // Every column of its grids shows, unless they need more than the screen's width.
                for (const QTableView* t : screen->findChildren<QTableView*>()) {
                    if (!t->isVisible() || screen->frameGeometry().width() >= area.width() - 20) continue;
                    EXPECT_GE(t->viewport()->width(), t->horizontalHeader()->length()) << t->objectName().toStdString();
                }
            }

            // The keys its captions name were bound as it opened.
            EXPECT_EQ(bindCaptionKeys(screen), 0);

            if (how == std::string("Esc")) {
                QWidget* target = screen->focusWidget() ? screen->focusWidget() : screen.data();
                QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QApplication::sendEvent(target, &esc);
            } else {
                QPushButton* exit = exitButton(screen);
                ASSERT_TRUE(exit);
                exit->click();
            }
            settle();
            // "Voucher Detail"'s "Exit" is not its Esc: its long list stays on a stray Esc.
            const bool escCloses = how != std::string("Esc") || entry.key() != QLatin1String("vou_det");
            EXPECT_EQ(!screen || !screen->isVisible(), escCloses);
            if (screen) screen->close();
            settle();
            ui().clearShown();
        }
    }
    EXPECT_GE(screens, 12);
}

TAMVEX_ON_ENGINES(ProgramScreens);
