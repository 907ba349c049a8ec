#include "core/screen/DateBoxes.h"

#include <QLineEdit>

#include "core/rules/DateRoutines.h"
#include "core/screen/LeaveCheck.h"
#include "core/screen/LeaveWatch.h"
#include "core/screen/Refusal.h"
#include "core/session/Session.h"
#include "platform/ui/InputHelpers.h"
#include "platform/ui/Ui.h"

namespace tamvex::kit {

QDate boxDate(const QString& text)
{
    if (text.size() != 10) return {};
    return QDate::fromString(text, QStringLiteral("dd-MM-yyyy"));
}

QDate requireDate(const QString& text)
{
    const QDate d = boxDate(text);
    if (!d.isValid()) throw Refusal(QStringLiteral("Invalid Date"));
    return d;
}

QDate requireDate(const QString& text, const QString& caption)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) throw Refusal(caption + QStringLiteral(" is Missing!"));
    const QDate d = boxDate(t);
    if (!d.isValid()) throw Refusal(QStringLiteral("%1: \"%2\" is not a dd-mm-yyyy date").arg(caption, t));
    return d;
}

QString dateText(const QDate& date) { return date.toString(QStringLiteral("dd-MM-yyyy")); }

QDate typedDate(Session& session, const QString& text)
{
    QString t = text;
    return !t.isEmpty() && NormalizeDateText(session, t) ? ToServerDate(session, t) : QDate();
}

bool leaveDateBox(Session& session, QLineEdit& box, QLineEdit* copyTo, const QString& invalidText)
{
    QString text = box.text();
    if (text.isEmpty()) return false;
    if (NormalizeDateText(session, text)) {
        box.setText(session.gNormalizedDate);
        if (copyTo) copyTo->setText(session.gNormalizedDate);
        return true;
    }
    session.ui().message(invalidText, QStringLiteral("Validate"), Icon::Information);
    box.setFocus();
    return false;
}

void normalizeOnLeave(Session& session, QLineEdit* box)
{
    selectAllOnFocus(box);
    enterAsTab(box);
    onLeave(box, [&session, box] {
        // Every box of the program's one window thread shares the guard: one check at a time.
        static bool checking = false;
        LeaveCheck check(checking);
        if (!check) return;
        if (!leaveDateBox(session, *box, nullptr, QStringLiteral("Invalid Date")) && !box->text().isEmpty())
            SelectAllText(box);
    });
}

QDate optionalDate(const QString& text)
{
    if (text.trimmed().isEmpty()) return {};
    return requireDate(text.trimmed());
}

}  // namespace tamvex::kit
