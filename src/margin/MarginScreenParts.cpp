#include "margin/MarginScreenParts.h"

#include <QDate>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

#include "core/rules/DateRoutines.h"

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

QDate dateInBox(Session& session, const QLineEdit& box)
{
    QString t = box.text();
    return !t.isEmpty() && NormalizeDateText(session, t) ? ToServerDate(session, t) : QDate();
}

}  // namespace tamvex::margin
