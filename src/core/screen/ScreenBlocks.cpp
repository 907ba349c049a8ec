#include "core/screen/ScreenBlocks.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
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

void followFrom(const QLineEdit* from, QLineEdit* to)
{
    const QDate start = boxDate(from->text());
    if (!start.isValid()) return;
    const QDate end = boxDate(to->text());
    if (!end.isValid() || end < start) to->setText(from->text());
}

void toFollowsFrom(QLineEdit* from, QLineEdit* to)
{
    onLeave(from, [from, to] { followFrom(from, to); });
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

void addButtons(QBoxLayout* row, std::initializer_list<ButtonSlot> buttons)
{
    for (const ButtonSlot& b : buttons) {
        b.button = screenButton(QString::fromUtf8(b.caption), b.name);
        row->addWidget(b.button);
    }
    row->addStretch();
}

void addButtonsRight(QBoxLayout* row, std::initializer_list<ButtonSlot> buttons)
{
    row->addStretch();
    for (const ButtonSlot& b : buttons) {
        b.button = screenButton(QString::fromUtf8(b.caption), b.name);
        row->addWidget(b.button);
    }
}

void addButtonRow(QBoxLayout* top, std::initializer_list<ButtonSlot> buttons)
{
    auto* row = new QHBoxLayout;
    addButtonsRight(row, buttons);
    top->addLayout(row);
}

void addButtonLine(QBoxLayout* top, std::initializer_list<ButtonSlot> buttons)
{
    auto* row = new QHBoxLayout;
    for (const ButtonSlot& b : buttons) {
        b.button = screenButton(QString::fromUtf8(b.caption), b.name);
        row->addWidget(b.button);
    }
    top->addLayout(row);
}

void addChecks(QBoxLayout* row, std::initializer_list<CheckSlot> boxes)
{
    for (const CheckSlot& c : boxes) {
        c.box = named(new QCheckBox(QString::fromUtf8(c.caption)), c.name);
        row->addWidget(c.box);
    }
}

void addCaptioned(QGridLayout* grid, int row, int col, const char* caption, QWidget* field)
{
    grid->addWidget(new QLabel(QString::fromUtf8(caption)), row, col);
    grid->addWidget(field, row, col + 1);
}

ReportGrid* addReportRow(QBoxLayout* top, std::initializer_list<CaptionedBox> boxes, std::initializer_list<ButtonSlot> buttons)
{
    auto* g = new QGridLayout;
    int col = 0;
    for (const CaptionedBox& b : boxes) {
        addCaptioned(g, 0, col, b.caption, b.box);
        col += 2;
    }
    for (const ButtonSlot& b : buttons) {
        b.button = screenButton(QString::fromUtf8(b.caption), b.name);
        g->addWidget(b.button, 0, col++);
    }
    g->setColumnStretch(col, 1);
    top->addLayout(g);
    return addGrid(top);
}

ReportGrid* addGrid(QBoxLayout* top, const char* name)
{
    auto* grid = named(new ReportGrid, name);
    top->addWidget(grid, 1);
    return grid;
}

void screenWindow(QWidget* screen, const char* name, const QString& title)
{
    screen->setObjectName(QString::fromLatin1(name));
    screen->setWindowTitle(title);
    screen->setAttribute(Qt::WA_DeleteOnClose);
}

QVBoxLayout* windowWithRows(QWidget* screen, const char* name, const QString& title)
{
    screenWindow(screen, name, title);
    return new QVBoxLayout(screen);
}

void showRows(Result& rows, ReportGrid& grid)
{
    FillGridFromRecordset(rows, grid);
    grid.autoFitColumns(1, grid.cols() - 1);
    grid.refresh();
}

}  // namespace tamvex::kit
