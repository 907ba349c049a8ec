#include "postings/PostingsScreenParts.h"

#include <QBoxLayout>
#include <QLineEdit>
#include <QPushButton>

#include "core/rules/DateRoutines.h"
#include "core/screen/ScreenSupport.h"
#include "platform/ui/InputHelpers.h"

namespace tamvex::postings_ui {

QLineEdit* entryBox(const char* name, int maxLength)
{
    auto* box = named(new QLineEdit, name);
    box->setMaxLength(maxLength);
    enterAsTab(box);
    return box;
}

void checkDateOnLeave(Session& session, QLineEdit* box)
{
    kit::onLeave(box, [&session, box] { kit::guarded(session, [&session, box] { ValidateDateTextBox(session, *box); }); });
}

std::vector<QPushButton*> addRightButtons(QBoxLayout* top, std::initializer_list<kit::ButtonSpec> buttons)
{
    auto* row = new QHBoxLayout;
    row->addStretch();
    std::vector<QPushButton*> made;
    for (const kit::ButtonSpec& b : buttons) {
        made.push_back(screenButton(QString::fromUtf8(b.caption), b.name));
        row->addWidget(made.back());
    }
    top->addLayout(row);
    return made;
}

}  // namespace tamvex::postings_ui
