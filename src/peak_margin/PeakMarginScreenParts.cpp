#include "peak_margin/PeakMarginScreenParts.h"

#include <QBoxLayout>
#include <QPushButton>

#include "platform/ui/InputHelpers.h"

namespace tamvex::peak {

void addButtonsRight(QBoxLayout* row, std::initializer_list<RowButton> buttons)
{
    row->addStretch();
    for (const RowButton& b : buttons) {
        b.into = screenButton(QString::fromUtf8(b.caption), b.name);
        row->addWidget(b.into);
    }
}

}  // namespace tamvex::peak
