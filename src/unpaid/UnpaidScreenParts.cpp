#include "unpaid/UnpaidScreenParts.h"

#include <QGridLayout>
#include <QLabel>

namespace tamvex::unpaid {

void addLabelled(QGridLayout* grid, const QString& caption, QWidget* control, int row, int col, int span)
{
    grid->addWidget(new QLabel(caption), row, col);
    grid->addWidget(control, row, col + 1, 1, span);
}

}  // namespace tamvex::unpaid
