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

namespace {

QString missingText(const QString& caption) { return caption.trimmed() + QStringLiteral(" is Missing!"); }

QString notADateText(const QString& caption, const QString& text)
{
    return QStringLiteral("%1: \"%2\" is not a dd-mm-yyyy date").arg(caption.trimmed(), text);
}

[[noreturn]] void refuseAt(QLineEdit& box, const QString& text)
{
    box.setFocus();
    box.selectAll();
    throw Refusal(text);
}

}  // namespace

QDate requireDate(const QString& text, const QString& caption)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) throw Refusal(missingText(caption));
    const QDate d = boxDate(t);
    if (!d.isValid()) throw Refusal(notADateText(caption, t));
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

QDate readOptionalDate(Session& session, QLineEdit& box, const QString& caption)
{
    QString text = box.text().trimmed();
    if (text.isEmpty()) return {};
    const QString typed = text;
    const QDate d = NormalizeDateText(session, text) ? boxDate(text) : QDate();
    if (!d.isValid()) refuseAt(box, notADateText(caption, typed));
    if (box.text() != text) box.setText(text);
    return d;
}

QDate readDate(Session& session, QLineEdit& box, const QString& caption)
{
    const QDate d = readOptionalDate(session, box, caption);
    if (!d.isValid()) refuseAt(box, missingText(caption));
    return d;
}

DateRange readRange(Session& session, QLineEdit& from, QLineEdit& to, const QString& fromCaption,
                    const QString& toCaption)
{
    DateRange range{readDate(session, from, fromCaption), readDate(session, to, toCaption)};
    if (range.to < range.from) refuseAt(to, QString::fromLatin1(kToBeforeFrom));
    return range;
}

void requireOrder(const QDate& from, const QDate& to)
{
    if (from.isValid() && to.isValid() && to < from) throw Refusal(QString::fromLatin1(kToBeforeFrom));
}

QString readRequired(QLineEdit& box, const QString& caption)
{
    const QString text = box.text().trimmed();
    if (text.isEmpty()) refuseAt(box, missingText(caption));
    return text;
}

}  // namespace tamvex::kit
