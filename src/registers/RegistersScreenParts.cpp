#include "registers/RegistersScreenParts.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

#include "core/screen/HandlerGuard.h"
#include "core/screen/PrintCommand.h"
#include "core/screen/ReportOutput.h"
#include "core/session/Session.h"
#include "platform/ui/InputHelpers.h"
#include "platform/ui/Report.h"
#include "platform/ui/ReportGrid.h"
#include "platform/ui/Ui.h"

namespace tamvex::registers {

QGroupBox* exclusiveFrame(const QString& caption, std::initializer_list<QRadioButton*> options, Qt::Orientation lay)
{
    auto* box = new QGroupBox(caption);
    QBoxLayout* l = lay == Qt::Horizontal ? static_cast<QBoxLayout*>(new QHBoxLayout(box)) : new QVBoxLayout(box);
    auto* group = new QButtonGroup(box);
    for (QRadioButton* o : options) {
        l->addWidget(o);
        group->addButton(o);
    }
    return box;
}

void fillListingGrid(ReportGrid& grid, int count, int fitFrom, int fitTo, const std::function<QStringList(int)>& cells)
{
    grid.setAutoRedraw(false);
    grid.setRows(1);
    grid.setRows((count >= 10 ? count + 1 : 10) + 1);
    for (int i = 0; i < count; ++i) {
        const QStringList row = cells(i);
        for (int c = 0; c < row.size(); ++c) grid.setCellText(i + 1, c + 1, row[c]);
    }
    if (count > 0)
        grid.autoFitColumns(fitFrom, fitTo);
    grid.setAutoRedraw(true);
    grid.refresh();
}

void viewMadeReport(Session& session, QWidget* parent, const QString& caption, const std::function<Report()>& make)
{
    kit::guarded(session, [&] {
        Report report;
        {
            BusyCursor busy(session.ui());
            report = make();
        }
        kit::viewReport(session, report, caption, parent);
    });
}

void printWrittenFile(Session& session, const std::function<QString()>& write)
{
    kit::guarded(session, [&] {
        QString file;
        {
            BusyCursor busy(session.ui());
            file = write();
        }
        if (!file.isEmpty()) kit::printTextFile(session, file);
    });
}

void tellWrittenFile(Session& session, const std::function<QString()>& write)
{
    kit::guarded(session, [&] {
        QString file;
        {
            BusyCursor busy(session.ui());
            file = write();
        }
        if (!file.isEmpty()) kit::tellReportExported(session, file);
    });
}

}  // namespace tamvex::registers
