#include "platform/ui/WindowFit.h"

#include <QAbstractItemView>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLayout>
#include <QScreen>
#include <QStyle>
#include <QTableView>
#include <algorithm>

namespace tamvex {

namespace {

constexpr int kShownRows = 15;            // rows a grid shows at least
const QSize kFrameGuess(16, 40);          // a window manager's frame, before the window has one
const char* const kFitted = "tamvexFitted";

const QWidget* openedFrom(const QWidget* window)
{
    return window->parentWidget() ? window->parentWidget()->window() : nullptr;
}

QScreen* screenShowing(const QWidget* window)
{
    if (const QWidget* from = openedFrom(window); from && from->isVisible() && from->screen()) return from->screen();
    if (window->screen()) return window->screen();
    return QGuiApplication::primaryScreen();
}

// The size the window manager adds around a window: measured on a shown window where it can be.
QSize frameOf(const QWidget* window)
{
    for (const QWidget* w : {window, openedFrom(window)}) {
        if (!w || !w->isVisible()) continue;
        const QSize extra = w->frameGeometry().size() - w->size();
        if (extra.width() > 0 || extra.height() > 0) return extra;
    }
    return kFrameGuess;
}

bool insideAnotherView(const QWidget* w, const QWidget* window)
{
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
        if (qobject_cast<const QAbstractItemView*>(p)) return true;
    return false;
}

// The size a table needs to show every column and kShownRows rows.
QSize tableNeeds(const QTableView* t)
{
    const QHeaderView* across = t->horizontalHeader();
    const QHeaderView* down = t->verticalHeader();
    const int frame = 2 * t->frameWidth();
    const int scrollBar = t->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, t);
    int width = frame + across->length() + scrollBar;
    if (!down->isHidden()) width += down->sizeHint().width();
    // Rows hidden in the view are heading rows shown above it (the report grid's fixed rows).
    const int rows = kShownRows + down->hiddenSectionCount();
    int height = frame + rows * down->defaultSectionSize() + scrollBar;
    if (!across->isHidden()) height += across->sizeHint().height();
    return {width, height};
}

// Lays the hidden window out at its present size, the layouts of its child widgets too, so
// that each grid has the size it will show with.
void layOut(QWidget* window)
{
    QList<QWidget*> widgets{window};
    widgets += window->findChildren<QWidget*>();  // parents before their children
    for (QWidget* w : widgets)
        if (QLayout* l = w->layout()) {
            l->invalidate();
            l->activate();
        }
}

}  // namespace

void fitWindow(QWidget* window)
{
    const QRect area = screenShowing(window)->availableGeometry();
    const QSize frame = frameOf(window);
    const QSize most = (area.size() - frame).expandedTo(QSize(100, 100));

    QSize size = window->testAttribute(Qt::WA_Resized) ? window->size() : window->sizeHint();
    size = size.expandedTo(window->minimumSizeHint()).boundedTo(most);
    window->resize(size);
    // Grow until every grid shows its columns: a grid shares what the window gains with its
    // neighbours, so a few rounds.
    for (int round = 0; round < 4; ++round) {
        layOut(window);
        QSize grow(0, 0);
        for (const QTableView* t : window->findChildren<QTableView*>()) {
            if (!t->isVisibleTo(window) || insideAnotherView(t, window)) continue;
            grow = grow.expandedTo(tableNeeds(t) - t->size());
        }
        const QSize next = (size + grow).boundedTo(most);
        if (next == size) break;
        size = next;
        window->resize(size);
    }

    // Centred on the window it was opened from, inside the available area.
    const QWidget* from = openedFrom(window);
    QRect placed(QPoint(), window->size() + frame);
    placed.moveCenter(from && from->isVisible() ? from->frameGeometry().center() : area.center());
    placed.moveLeft(std::clamp(placed.left(), area.left(), std::max(area.left(), area.right() + 1 - placed.width())));
    placed.moveTop(std::clamp(placed.top(), area.top(), std::max(area.top(), area.bottom() + 1 - placed.height())));
    window->move(placed.topLeft());
}

void showWindow(QWidget* window)
{
    if (!window->property(kFitted).toBool()) {
        window->setProperty(kFitted, true);
        if (window->isWindow() && window->parentWidget()) ownedWindow(window);
        fitWindow(window);
    } else if (window->isMinimized()) {
        window->showNormal();
    }
    window->show();
    window->raise();
    window->activateWindow();
}

void ownedWindow(QWidget* window)
{
    // A window manager keeps a window above the one it belongs to only for a dialog-type window
    // (X11 names its owner for those alone); a plain window falls behind the main window.
    const Qt::WindowFlags flags = window->windowFlags();
    const Qt::WindowType type = Qt::WindowType(int(flags & Qt::WindowType_Mask));
    if (type != Qt::Widget && type != Qt::Window) return;
    window->setWindowFlags((flags & ~Qt::WindowType_Mask) | Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
}

void showNewWindow(QWidget* window)
{
    ownedWindow(window);
    window->setAttribute(Qt::WA_DeleteOnClose);
    showWindow(window);
}

}  // namespace tamvex
