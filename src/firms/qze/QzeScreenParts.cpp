#include "firms/qze/QzeScreenParts.h"

#include <QLineEdit>
#include <QVBoxLayout>

#include "core/rules/DateRoutines.h"
#include "core/screen/GridExport.h"
#include "core/screen/LeaveWatch.h"
#include "core/screen/ScreenBlocks.h"
#include "core/screen/ShownChoices.h"
#include "core/session/Session.h"
#include "platform/ui/FileExport.h"
#include "platform/ui/InputHelpers.h"
#include "platform/ui/ReportGrid.h"
#include "platform/ui/Ui.h"

namespace tamvex::qze {

void addButtonsAlong(QBoxLayout* row, std::initializer_list<kit::ButtonSlot> buttons)
{
    for (const kit::ButtonSlot& b : buttons) {
        b.button = screenButton(QString::fromUtf8(b.caption), b.name);
        row->addWidget(b.button);
    }
}

QLineEdit* dateBox(Session& session, const char* name, bool check, bool selectAll)
{
    auto* box = named(new QLineEdit, name);
    box->setMaxLength(10);
    box->setMaximumWidth(110);
    if (selectAll) selectAllOnFocus(box);
    if (check) kit::onLeave(box, [&session, box] { ValidateDateTextBox(session, *box); });
    return box;
}

void runBusy(Session& session, const std::function<void()>& work)
{
    kit::guarded(session, [&] {
        BusyCursor busy(session.ui());
        work();
    });
}

void showRows(Session& session, Result& rows, ReportGrid& grid, const QString& what)
{
    kit::showRows(rows, grid);
    if (!grid.hasDataRows()) tellNoDataFound(session.ui(), what);
}

void exportGrid(Session& session, const ReportGrid& grid, bool shows, const QString& fileName, const QString& what,
                const QString& refusal)
{
    kit::guarded(session, [&] {
        kit::requireShown(shows, refusal);
        kit::exportGridToProgramFolder(session, grid, fileName, what);
    });
}

void exportAsShown(Session& session, const ReportGrid& grid, bool anyShown, const std::function<bool()>& stillShown,
                   const QString& fileName, const QString& what)
{
    if (!anyShown) return tellNoDataToExport(session.ui(), what);
    if (!stillShown()) return session.ui().message(kit::boxesChangedText(), QStringLiteral("Validate"), Icon::Information);
    kit::exportGridToProgramFolder(session, grid, fileName, what);
}

}  // namespace tamvex::qze
