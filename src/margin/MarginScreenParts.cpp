#include "margin/MarginScreenParts.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace tamvex::margin {

QHBoxLayout* buttonRow(std::initializer_list<QPushButton*> buttons)
{
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (QPushButton* b : buttons) {
        b->setAutoDefault(false);
        row->addWidget(b);
    }
    return row;
}

}  // namespace tamvex::margin
