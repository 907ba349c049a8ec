#include "core/schema/ProgramSettings.h"

#include "core/session/Session.h"
#include "platform/db/Db.h"
#include "platform/ui/Ui.h"

namespace tamvex {

const OwnTable kTamvexSetting{"TAMVEX_SETTING", "NAME VARCHAR2(50) NOT NULL UNIQUE, VALUE VARCHAR2(2000)"};

ProgramSettings ProgramSettings::load(Session& session)
{
    ensureTable(session, kTamvexSetting);
    ProgramSettings out;
    Result r = session.db().query(QStringLiteral("SELECT NAME, VALUE FROM %1").arg(session.table(QLatin1String(kTamvexSetting.name))));
    while (r.next()) out.values_[r.row().text(0)] = r.row().text(1);
    return out;
}

QString ProgramSettings::value(const ProgramSetting& setting) const
{
    const auto found = values_.find(QString::fromLatin1(setting.name));
    return found != values_.end() ? found->second : QString::fromLatin1(setting.defaultValue);
}

QStringList ProgramSettings::list(const ProgramSetting& setting) const
{
    QStringList out;
    for (const QString& part : value(setting).split(QLatin1Char(','))) {
        const QString code = part.trimmed();
        if (!code.isEmpty()) out << code;
    }
    return out;
}

QString ProgramSettings::placeholders(const ProgramSetting& setting, const QString& prefix, Binds& binds) const
{
    QStringList names;
    for (const QString& code : list(setting)) {
        const QString name = prefix + QString::number(names.size());
        names << QLatin1Char(':') + name;
        binds.push_back({name, code});
    }
    return names.join(QStringLiteral(", "));
}

QString ProgramSettings::inList(const ProgramSetting& setting, const QString& column, const QString& prefix,
                                Binds& binds) const
{
    const QString names = placeholders(setting, prefix, binds);
    return names.isEmpty() ? QStringLiteral("1 = 0") : QStringLiteral("%1 IN (%2)").arg(column, names);
}

QString ProgramSettings::notInList(const ProgramSetting& setting, const QString& column, const QString& prefix,
                                   Binds& binds) const
{
    const QString names = placeholders(setting, prefix, binds);
    return names.isEmpty() ? QStringLiteral("1 = 1") : QStringLiteral("%1 NOT IN (%2)").arg(column, names);
}

bool saveProgramSetting(Session& session, const ProgramSetting& setting, const QString& value)
{
    const QString name = QString::fromLatin1(setting.name);
    if (const auto column = overWide(kTamvexSetting, {{QStringLiteral("NAME"), name}, {QStringLiteral("VALUE"), value}})) {
        session.ui().message(QStringLiteral("%1 is too long for the setting %2 (at most %3 characters).")
                                 .arg(*column, name)
                                 .arg(textWidth(kTamvexSetting, *column)),
                             QStringLiteral("Validate"), Icon::Information);
        return false;
    }
    ensureTable(session, kTamvexSetting);
    Db& db = session.db();
    Transaction tx(db);
    db.exec(QStringLiteral("INSERT INTO %1 (NAME, VALUE) VALUES (:N, :V) ON CONFLICT (NAME) DO UPDATE SET VALUE = excluded.VALUE")
                .arg(session.table(QLatin1String(kTamvexSetting.name))),
            {{"N", name}, {"V", value}});
    tx.commit();
    return true;
}

bool saveProgramSetting(Session& session, const ProgramSetting& setting, const QStringList& list)
{
    return saveProgramSetting(session, setting, list.join(QLatin1Char(',')));
}

}  // namespace tamvex
