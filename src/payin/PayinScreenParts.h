// What the pay-in screens lay out alike: a row of tick boxes.
#pragma once

#include <QBoxLayout>
#include <QCheckBox>
#include <initializer_list>

#include "platform/ui/InputHelpers.h"

namespace tamvex::payin {

// A tick box of the screen: the member it goes to, its caption and its object name.
struct CheckSlot {
    QCheckBox*& box;
    const char* caption;
    const char* name;
};
// The tick boxes at the end of `row`, in the order given.
inline void addChecks(QBoxLayout* row, std::initializer_list<CheckSlot> boxes)
{
    for (const CheckSlot& c : boxes) {
        c.box = named(new QCheckBox(QString::fromUtf8(c.caption)), c.name);
        row->addWidget(c.box);
    }
}

}  // namespace tamvex::payin
