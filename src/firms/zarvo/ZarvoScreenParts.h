// What the Zarvo screens repeat around the kit: a box's date, captioned fields and buttons
// along a grid row, the ways a menu entry opens its screen, a run under the wait cursor, a grid
// filled from a listing or exported, and the messages after a run.
#pragma once

#include <QApplication>
#include <QDir>
#include <QGridLayout>
#include <QLineEdit>
#include <QPointer>
#include <QScopeGuard>
#include <QString>
#include <QWidget>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>

#include "core/screen/DateBoxes.h"
#include "core/screen/ScreenBlocks.h"
#include "core/screen/ScreenSupport.h"
#include "core/screen/ShownChoices.h"
#include "core/session/ErrorMessage.h"
#include "core/session/Session.h"
#include "platform/db/Db.h"
#include "platform/ui/FileExport.h"
#include "platform/ui/InputHelpers.h"
#include "platform/ui/ReportGrid.h"
#include "platform/ui/Ui.h"
#include "platform/ui/WindowFit.h"

namespace tamvex::zarvo {

// kit::openOnce for a screen whose construction reads the database: an error there is shown
// and no window opens.
template <class Screen>
QWidget* openOnceLoaded(Session& session, QWidget* parent, const char* menuKey, QPointer<Screen>& open)
{
    if (open) {
        showWindow(open);
        return open;
    }
    if (!kit::allowed(session, menuKey, kit::Access::View)) return nullptr;
    std::unique_ptr<Screen> made;
    kit::guarded(session, [&] { made = std::make_unique<Screen>(session, parent); });
    if (!made) return nullptr;
    open = made.release();
    showNewWindow(open);
    return open;
}

// The dd-mm-yyyy date in the box, or an invalid date.
inline QDate boxDate(const QLineEdit* box) { return kit::boxDate(box->text()); }

// A field after its caption.
struct Captioned {
    const char* caption;
    QWidget* field;
};
// Each field after its caption along `row` of `grid`, from column `col` on.
inline void addCaptionedRow(QGridLayout* grid, int row, int col, std::initializer_list<Captioned> fields)
{
    for (const Captioned& f : fields) {
        kit::addCaptioned(grid, row, col, f.caption, f.field);
        col += 2;
    }
}

// The buttons in the cells of `grid` from (row, col) on, in the order given; the column after
// the last.
inline int addGridButtons(QGridLayout* grid, int row, int col, std::initializer_list<kit::ButtonSlot> buttons)
{
    for (const kit::ButtonSlot& b : buttons) {
        b.button = screenButton(QString::fromUtf8(b.caption), b.name);
        grid->addWidget(b.button, row, col++);
    }
    return col;
}

// The rows of a listing in the grid, every column after the first fitted to its text.
inline void showListing(Db& db, const QString& sql, const Binds& binds, ReportGrid& grid)
{
    Result rows = db.query(sql, binds);
    kit::showRows(rows, grid);
}

// Runs `work` under the wait cursor, guarded (kit::guarded): a refusal or an error is shown
// after the cursor returns.
inline void runWaiting(Session& session, const std::function<void()>& work)
{
    kit::guarded(session, [&] {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
        work();
    });
}

// The message of a run's outcome ({message, title}), when it has one.
template <class Outcome>
void tellOutcome(Session& session, const Outcome& out)
{
    if (!out.message.isEmpty()) session.ui().message(out.message, out.title, Icon::Information);
}

// "File Successfully Exported : " and the file written.
inline void tellFileExported(Session& session, const QString& path)
{
    session.ui().message(QStringLiteral("File Successfully Exported : ") + QDir::toNativeSeparators(path), QStringLiteral("Message"),
                         Icon::Information);
}

}  // namespace tamvex::zarvo
