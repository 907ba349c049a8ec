#include "core/screen/ScreenBlocks.h"

#include <QBoxLayout>
#include <QLineEdit>
#include <QPushButton>

#include "core/rules/DateRoutines.h"
#include "core/screen/DateBoxes.h"
#include "core/screen/LeaveWatch.h"
#include "platform/ui/GridFill.h"
#include "platform/ui/InputHelpers.h"
#include "platform/ui/ReportGrid.h"

namespace tamvex::kit {

QLineEdit* dateBox(Session& session, const char* name, bool check, int width)
{
    auto* box = named(new QLineEdit, name);
    box->setMaxLength(10);
    if (width > 0) box->setMaximumWidth(width);
    selectAllOnFocus(box);
    enterAsTab(box);
    if (check) onLeave(box, [&session, box] { ValidateDateTextBox(session, *box); });
    return box;
}

QLineEdit* codeBox(const char* name, int maxLength, int width)
{
    auto* box = named(new QLineEdit, name);
    box->setMaxLength(maxLength);
    if (width > 0) box->setMaximumWidth(width);
    upperCaseInput(box);
    return box;
}

void toFollowsFrom(QLineEdit* from, QLineEdit* to)
{
    onLeave(from, [from, to] {
        if (boxDate(from->text()).isValid()) to->setText(from->text());
    });
}

std::vector<QPushButton*> addButtons(QBoxLayout* row, std::initializer_list<ButtonSpec> buttons)
{
    std::vector<QPushButton*> made;
    for (const ButtonSpec& b : buttons) {
        made.push_back(screenButton(QString::fromUtf8(b.caption), b.name));
        row->addWidget(made.back());
    }
    row->addStretch();
    return made;
}

ReportGrid* addGrid(QBoxLayout* top, const char* name)
{
    auto* grid = named(new ReportGrid, name);
    top->addWidget(grid, 1);
    return grid;
}

void showRows(Result& rows, ReportGrid& grid)
{
    FillGridFromRecordset(rows, grid);
    for (int c = 1; c < grid.cols(); ++c) grid.autoFit(c);
    grid.refresh();
}

}  // namespace tamvex::kit
