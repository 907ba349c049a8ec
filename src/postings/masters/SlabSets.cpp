#include "postings/masters/SlabSets.h"

#include "core/rules/DateRoutines.h"
#include "core/rules/ReplaceRows.h"
#include "core/screen/ScreenSupport.h"
#include "core/session/Session.h"
#include "platform/db/Db.h"

namespace tamvex::masters {

namespace {

const QString kFormat = QStringLiteral("dd-MM-yyyy");

Binds setBinds(const SetTable& table, const QString& code, const SetRange& r)
{
    Binds b{{QStringLiteral("F"), r.from}, {QStringLiteral("T"), r.to}};
    if (table.byCode) b.push_back({QStringLiteral("C"), code});
    return b;
}

}  // namespace

QString rangeLabel(const SetRange& range) { return range.from.toString(kFormat) + QLatin1Char('-') + range.to.toString(kFormat); }

std::optional<SetRange> labelRange(const QString& label)
{
    if (label.size() != 21 || label[10] != QLatin1Char('-')) return std::nullopt;
    const SetRange r{QDate::fromString(label.left(10), kFormat), QDate::fromString(label.mid(11), kFormat)};
    if (!r.from.isValid() || !r.to.isValid()) return std::nullopt;
    return r;
}

QString setWhere(const SetTable& table)
{
    return QStringLiteral("%1DATEFR = :F AND DATETO = :T").arg(table.byCode ? QStringLiteral("CODE = :C AND ") : QString());
}

QStringList rangeLabels(Session& session, const SetTable& table, const QString& code)
{
    QStringList labels;
    const QString where = table.byCode ? QStringLiteral(" WHERE CODE = :C") : QString();
    const Binds binds = table.byCode ? Binds{{QStringLiteral("C"), code}} : Binds{};
    for (const Row& r : session.db().rows(QStringLiteral("SELECT DISTINCT DATEFR, DATETO FROM %1%2 ORDER BY DATEFR, DATETO")
                                              .arg(session.table(QString::fromLatin1(table.table)), where),
                                          binds))
        if (r.date(0).isValid() && r.date(1).isValid()) labels << rangeLabel({r.date(0), r.date(1)});
    if (labels.isEmpty()) labels << QString::fromLatin1(table.emptyLabel);
    return labels;
}

std::optional<NewSet> newSlab(Session& session, const SetTable& table, const QString& code, const QString& label)
{
    const QString where = table.byCode ? QStringLiteral(" WHERE CODE = :C") : QString();
    const Binds binds = table.byCode ? Binds{{QStringLiteral("C"), code}} : Binds{};
    const auto r = session.db().first(
        QStringLiteral("SELECT MAX(DATETO) FROM %1%2").arg(session.table(QString::fromLatin1(table.table)), where), binds);
    const QDate latest = r ? r->date(0) : QDate();
    if (!latest.isValid() || label.mid(11, 10) != latest.toString(kFormat)) return std::nullopt;
    return NewSet{GetServerDate(session).toString(kFormat), QString::fromLatin1(table.newEnd)};
}

SaveTarget checkSave(const QString& label, const QString& newStart, const QString& newEnd)
{
    if (label.trimmed().isEmpty()) throw kit::Refusal(QStringLiteral("Date Range is Missing!"));
    const auto shown = labelRange(label.trimmed());
    if (!shown) throw kit::Refusal(QStringLiteral("Invalid Date"));
    SaveTarget t{*shown, std::nullopt};
    if (newStart.trimmed().isEmpty() && newEnd.trimmed().isEmpty()) return t;
    // New-range mode needs both dates (a start typed after Refresh has no end).
    const SetRange fresh{QDate::fromString(newStart.trimmed(), kFormat), QDate::fromString(newEnd.trimmed(), kFormat)};
    if (!fresh.from.isValid() || !fresh.to.isValid()) throw kit::Refusal(QStringLiteral("Invalid Date"));
    if (shown->from.daysTo(fresh.from) <= 0) throw kit::Refusal(QStringLiteral("Invalid Date Entered!"));
    t.fresh = fresh;
    return t;
}

void lockSet(RowReplace& replace, Session& session, const SetTable& table, const QString& code, const SetRange& shown)
{
    replace.lock(session.table(QString::fromLatin1(table.table)), code + QLatin1Char('|') + rangeLabel(shown));
}

void closeSet(Session& session, const SetTable& table, const QString& code, const SaveTarget& target)
{
    Binds b = setBinds(table, code, target.shown);
    b.push_back({QStringLiteral("E"), target.fresh->from.addDays(-1)});
    const qint64 closed = session.db().exec(
        QStringLiteral("UPDATE %1 SET DATETO = :E WHERE %2").arg(session.table(QString::fromLatin1(table.table)), setWhere(table)), b);
    if (closed == 0)
        throw kit::Refusal(QStringLiteral("The set %1 is no longer there (saved meanwhile?). Nothing was saved.").arg(rangeLabel(target.shown)));
}

}  // namespace tamvex::masters
