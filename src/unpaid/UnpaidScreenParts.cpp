#include "unpaid/UnpaidScreenParts.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include "platform/ui/InputHelpers.h"

namespace tamvex::unpaid {

void makeBoxes(std::initializer_list<BoxSlot> boxes)
{
    for (const BoxSlot& b : boxes) b.box = named(new QLineEdit, b.name);
}

void addLabelled(QGridLayout* grid, const QString& caption, QWidget* control, int row, int col, int span)
{
    grid->addWidget(new QLabel(caption), row, col);
    grid->addWidget(control, row, col + 1, 1, span);
}

}  // namespace tamvex::unpaid
