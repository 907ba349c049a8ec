#include "core/rules/DateRoutines.h"

#include <QLineEdit>
#include <QSet>

#include "core/session/Session.h"
#include "platform/db/Db.h"
#include "platform/ui/DisplayFormat.h"
#include "platform/ui/Ui.h"

namespace tamvex {

namespace {

const QString kDateFormat = QStringLiteral("dd-MM-yyyy");

bool allDigits(const QString& s)
{
    if (s.isEmpty()) return false;
    for (QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

// Day, month and year of a "d-m-y" text, each part of digits; invalid when it is none.
QDate parseDate(const QString& text, bool windowShortYears)
{
    const QStringList parts = text.split(QLatin1Char('-'));
    if (parts.size() != 3) return {};
    for (const QString& p : parts)
        if (!allDigits(p)) return {};
    if (parts[0].size() > 2 || parts[1].size() > 2 || parts[2].size() > 4) return {};
    int year = parts[2].toInt();
    if (parts[2].size() <= 2) {
        if (!windowShortYears) return {};
        year += year < 30 ? 2000 : 1900;
    }
    if (year < 1) return {};
    return QDate(year, parts[1].toInt(), parts[0].toInt());
}

void invalidDate(Session& session) { session.ui().message(QStringLiteral("Invalid Date")); }

// Days a working-day search looks at per query.
constexpr int kHolidayWindow = 31;

QString stepWorkingDay(Session& session, const QDate& date, int direction)
{
    Db& db = session.db();
    const QString sql = QStringLiteral("SELECT HDATE FROM %1 WHERE HDATE >= :A AND HDATE <= :B")
                            .arg(session.table(QStringLiteral("HOLIDAY")));
    QDate day = date;
    for (;;) {
        // The holidays of the next window of days in the search direction.
        const QDate near = day.addDays(direction);
        const QDate far = day.addDays(direction * kHolidayWindow);
        QSet<QDate> holidays;
        for (const Row& r : db.rows(sql, {{QStringLiteral("A"), direction > 0 ? near : far},
                                          {QStringLiteral("B"), direction > 0 ? far : near}}))
            holidays.insert(r.date(0));
        for (int n = 0; n < kHolidayWindow; ++n) {
            day = day.addDays(direction);
            const int dow = day.dayOfWeek();
            if (dow == Qt::Saturday || dow == Qt::Sunday || holidays.contains(day)) continue;
            return day.toString(kDateFormat);
        }
    }
}

}  // namespace

QString RewriteDateText(const QString& text)
{
    if (text.isEmpty() || (text.size() >= 3 && text[2] == QLatin1Char('-'))) return text;
    return text.left(2) + QLatin1Char('-') + text.mid(2, 2) + QLatin1Char('-') +
           (text.size() == 6 ? QStringLiteral("20") : QString()) + text.mid(4);
}

bool IsDateText(const QString& text) { return parseDate(text, true).isValid(); }

bool ValidateDateText(Session& session, QString& text)
{
    text = RewriteDateText(text);
    if (text.isEmpty()) return true;
    // One message for one bad date, whichever check it fails.
    const bool ok = text.size() == 10 && IsDateText(text);
    if (!ok) invalidDate(session);
    return ok;
}

void ValidateDateTextBox(Session& session, QLineEdit& box)
{
    QString text = box.text();
    const bool ok = ValidateDateText(session, text);
    box.setText(text);
    if (!ok) {
        box.setSelection(0, int(text.size()));
        box.setFocus();
    }
}

bool NormalizeDateText(Session& session, QString& text)
{
    text = RewriteDateText(text);
    if (!text.isEmpty() && !IsDateText(text)) return false;
    const QStringList parts = text.split(QLatin1Char('-'));
    if (parts.size() < 3 || parts[2].size() < 4) return false;
    session.gNormalizedDate = text;
    return true;
}

QDate ToServerDate(Session&, const QString& text)
{
    const QDate d = parseDate(text.trimmed(), false);
    // In the user's words: a box shows it as it stands.
    if (!d.isValid()) throw DbError(QStringLiteral("The date \"%1\" is not a dd-mm-yyyy date").arg(text.trimmed()));
    return d;
}

QDate GetServerDate(Session& session) { return session.today(); }

QString PreviousWorkingDay(Session& session, const QDate& date, int) { return stepWorkingDay(session, date, -1); }

QString NextWorkingDay(Session& session, const QDate& date, int) { return stepWorkingDay(session, date, +1); }

QString GetNgSettlementPayinDate(Session& session, const QString& dateText)
{
    const QDate from = ToServerDate(session, dateText);
    const auto row = session.db().first(
        QStringLiteral("SELECT PAYINDATE FROM %1 WHERE PERIODFROM = :F AND SETTNO LIKE 'NG%' ORDER BY SETTNO LIMIT 1")
            .arg(session.table(QStringLiteral("SETTFILE"))),
        {{QStringLiteral("F"), from}});
    if (!row || row->isNull(0)) return {};
    return row->date(0).toString(kDateFormat);
}

std::optional<QDate> LastTradeDate(Session& session)
{
    const QVariant last = session.db().scalar(
        QStringLiteral("SELECT MAX(TRN_DATE) FROM %1 WHERE TRN_DATE <= :D").arg(session.table(QStringLiteral("TRNMAST"))),
        {{QStringLiteral("D"), GetServerDate(session)}});
    const std::optional<QDate> day = last.isNull() ? std::nullopt : dateOf(last);
    return day && day->isValid() ? day : std::nullopt;
}

QDate LastTradingDay(Session& session) { return LastTradeDate(session).value_or(GetServerDate(session)); }

bool IsDateLocked(Session& session, const QDate& date, const QString& settNo, const QString& userId)
{
    const bool byPayout = settNo.startsWith(QLatin1String("NA"));
    const QString sql =
        QStringLiteral("SELECT (SELECT MAX(LOCKDATENEW) FROM %1) AS LOCKDATE,"
                       " (SELECT MIN(UNLOCKDAYS) FROM %2 WHERE UPPER(USERID) = :U) AS DAYS%3")
            .arg(session.table(QStringLiteral("PARA")), session.table(QStringLiteral("USERFILE")),
                 byPayout ? QStringLiteral(", (SELECT MAX(PAYOUTDATE) FROM %1 WHERE SETTNO = :S) AS PAYOUT")
                                .arg(session.table(QStringLiteral("SETTFILE")))
                          : QString());
    Binds binds{{QStringLiteral("U"), userId.toUpper()}};
    if (byPayout) binds.push_back({QStringLiteral("S"), settNo});
    const auto row = session.db().first(sql, binds);
    const QDate lockDate = row ? row->date(0) : QDate();
    if (!lockDate.isValid()) return false;
    const QDate userLock = lockDate.addDays(-row->i64(1));
    const QDate checked = byPayout ? row->date(2) : date;
    if (!checked.isValid()) return false;
    return checked <= userLock;
}

}  // namespace tamvex
