#include "margin/MarginScreenParts.h"

#include <QDate>
#include <QLineEdit>

#include "core/rules/DateRoutines.h"

namespace tamvex::margin {

QDate dateInBox(Session& session, const QLineEdit& box)
{
    QString t = box.text();
    return !t.isEmpty() && NormalizeDateText(session, t) ? ToServerDate(session, t) : QDate();
}

}  // namespace tamvex::margin
