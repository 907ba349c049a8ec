#include "core/shell/ScreenSettings.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QWidget>

#include "platform/db/Db.h"
#include "platform/db/Ddl.h"
#include "platform/db/Names.h"

namespace tamvex {

namespace screen_settings {

const QString kTable = QStringLiteral("FRMSETTING");
constexpr int kNameWidth = 50;
constexpr int kSettWidth = 4000;
const QChar kSeparator = QLatin1Char('$');

void checkWidth(const QString& column, const QString& value, int width)
{
    if (value.size() > width)
        throw DbError(QStringLiteral("The value for %1.%2 is longer than %3 characters").arg(kTable, column).arg(width));
}

}  // namespace screen_settings

void ensureScreenSettingsTable(Db& db, const QString& owner)
{
    using namespace screen_settings;
    ddl::ensureTable(db, owner, kTable,
                     QStringLiteral("FRM_NAME VARCHAR2(%1), APP_NAME VARCHAR2(%1), SETT VARCHAR2(%2)")
                         .arg(kNameWidth)
                         .arg(kSettWidth));
}

void saveScreenSetting(Db& db, const QString& owner, const QString& screenName, const QString& appName,
                       const QStringList& names)
{
    using namespace screen_settings;
    if (screenName.isEmpty() || appName.isEmpty())
        throw DbError(QStringLiteral("A screen setting needs the screen's and the application's name"));
    const QString sett = names.join(kSeparator);
    checkWidth(QStringLiteral("FRM_NAME"), screenName, kNameWidth);
    checkWidth(QStringLiteral("APP_NAME"), appName, kNameWidth);
    checkWidth(QStringLiteral("SETT"), sett, kSettWidth);
    ensureScreenSettingsTable(db, owner);
    const QString table = qualified(owner, kTable);
    const Binds key{{QStringLiteral("F"), screenName}, {QStringLiteral("A"), appName}};
    Binds all = key;
    all.push_back({QStringLiteral("S"), sett});  // empty text is stored as NULL

    Transaction tx(db);
    const qint64 rows =
        db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE FRM_NAME = :F AND APP_NAME = :A").arg(table), key)
            .toLongLong();
    if (rows == 0)
        db.exec(QStringLiteral("INSERT INTO %1 (FRM_NAME, APP_NAME, SETT) VALUES (:F, :A, :S)").arg(table), all);
    else
        db.exec(QStringLiteral("UPDATE %1 SET SETT = :S WHERE FRM_NAME = :F AND APP_NAME = :A").arg(table), all);
    tx.commit();
}

QStringList screenSetting(Db& db, const QString& owner, const QString& screenName, const QString& appName)
{
    using namespace screen_settings;
    ensureScreenSettingsTable(db, owner);
    QStringList names;
    Result rows = db.query(
        QStringLiteral("SELECT SETT FROM %1 WHERE FRM_NAME = :F AND APP_NAME = :A AND SETT IS NOT NULL")
            .arg(qualified(owner, kTable)),
        {{QStringLiteral("F"), screenName}, {QStringLiteral("A"), appName}});
    while (rows.next()) names += rows.row().text(0).split(kSeparator);
    return names;
}

QStringList tickedControls(const QWidget& screen)
{
    QStringList names;
    for (const QAbstractButton* b : screen.findChildren<QAbstractButton*>()) {
        if (b->objectName().isEmpty()) continue;
        const auto* box = qobject_cast<const QCheckBox*>(b);
        const bool counts = box ? box->checkState() == Qt::Checked
                                : qobject_cast<const QRadioButton*>(b) && b->isChecked();
        if (counts) names << b->objectName();
    }
    return names;
}

void tickControls(QWidget& screen, const QStringList& names)
{
    for (QAbstractButton* b : screen.findChildren<QAbstractButton*>()) {
        if (b->objectName().isEmpty() || !names.contains(b->objectName(), Qt::CaseSensitive)) continue;
        if (auto* box = qobject_cast<QCheckBox*>(b)) box->setCheckState(Qt::Checked);
        else if (auto* option = qobject_cast<QRadioButton*>(b)) option->setChecked(true);
    }
}

void SaveSetting(QWidget& screen, Db& db, const QString& owner, const QString& appName)
{
    saveScreenSetting(db, owner, screen.objectName(), appName, tickedControls(screen));
}

void ApplySetting(QWidget& screen, Db& db, const QString& owner, const QString& appName)
{
    tickControls(screen, screenSetting(db, owner, screen.objectName(), appName));
}

}  // namespace tamvex
