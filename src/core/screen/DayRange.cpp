#include "core/screen/DayRange.h"

#include "core/screen/DateBoxes.h"
#include "core/screen/Refusal.h"
#include "core/session/Session.h"
#include "platform/db/Db.h"
#include "platform/db/ReconnectWait.h"
#include "platform/ui/Ui.h"

namespace tamvex::kit {

namespace {

// "13-12-2026 was" / "13-12-2026 to 30-12-2026 were"
QString days(const QDate& from, const QDate& to)
{
    if (from == to) return dateText(from) + QStringLiteral(" was");
    return QStringLiteral("%1 to %2 were").arg(dateText(from), dateText(to));
}

}  // namespace

QString daysCutText(const QDate& first, const QDate& failed, const QDate& last, const QString& runCaption, const QString& fromBox)
{
    return QStringLiteral("%1 saved, %2 not. Press \"%3\" again with the %4 from %5.")
        .arg(days(first, failed.addDays(-1)), days(failed, last), runCaption, fromBox, dateText(failed));
}

QDate runDays(Session& session, const QDate& first, const QDate& last, const QString& runCaption, const QString& fromBox,
              const std::function<bool(const QDate&)>& day)
{
    QDate done;
    for (QDate d = first; d.isValid() && d <= last; d = d.addDays(1)) {
        try {
            const bool more = day(d);
            done = d;
            if (!more) break;
        } catch (const Refusal& e) {
            if (d == first) throw;
            throw Refusal(e.text() + QLatin1Char(' ') + daysCutText(first, d, last, runCaption, fromBox));
        } catch (const DbError& e) {
            if (d == first) throw;
            const QString cut = daysCutText(first, d, last, runCaption, fromBox);
            // The lost connection's own words would say that nothing was saved.
            if (isConnectionLostText(e.text()))
                throw DbError(QStringLiteral("%1 during the run of %2: %3").arg(QLatin1String(kConnectionLostPrefix), dateText(d), cut));
            session.ui().message(QStringLiteral("The run of %1 failed: %2").arg(dateText(d), cut), QStringLiteral("Message"), Icon::Information);
            throw;
        }
    }
    return done;
}

}  // namespace tamvex::kit
