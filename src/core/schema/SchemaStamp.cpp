#include "core/schema/SchemaStamp.h"

#include <QCryptographicHash>
#include <QDate>
#include <algorithm>

#include "core/schema/BackOfficeIndexes.h"
#include "core/schema/OwnTable.h"
#include "platform/db/Catalog.h"
#include "platform/db/Db.h"
#include "platform/db/Ddl.h"
#include "platform/db/Names.h"

namespace tamvex {

const OwnTable kSchemaStampTable{"TAMVEX_SCHEMA",
                                 "NAME VARCHAR2(100), VALUE VARCHAR2(200), CHANGED_AT DATE, CHANGED_BY VARCHAR2(30)",
                                 {{"TAMVEX_SCHEMA_IX1", "NAME"}},
                                 "tamvex-admin upgrade"};

namespace {

const QString kLayoutRow = QStringLiteral("LAYOUT");

QByteArray digest(const QString& text)
{
    return QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex();
}

QString indexText(const std::vector<OwnIndex>& indexes)
{
    QStringList parts;
    for (const OwnIndex& i : indexes)
        parts << QStringLiteral("%1(%2)%3%4").arg(QLatin1String(i.name), QLatin1String(i.columns),
                                                 i.skipEmptyFirst ? QStringLiteral("+") : QString(),
                                                 i.unique ? QStringLiteral("!") : QString());
    return parts.join(QLatin1Char(';'));
}

QString key(char kind, const char* name, const QString& definition)
{
    return QStringLiteral("%1 %2 %3").arg(QString(QLatin1Char(kind)), QLatin1String(name), QString::fromLatin1(digest(definition).left(16)));
}

}  // namespace

QString stampKey(const OwnTable& table)
{
    return key('T', table.name, QLatin1String(table.layout) + QLatin1Char('|') + indexText(table.indexes));
}

QString stampKey(const OwnColumns& columns)
{
    return key('C', columns.table, QLatin1String(columns.layout) + QLatin1Char('|') + indexText(columns.indexes));
}

QString programLayoutStamp()
{
    QStringList parts;
    for (const OwnTable* t : ownTables()) parts << stampKey(*t);
    for (const OwnColumns* c : ownColumns()) parts << stampKey(*c);
    for (const BackOfficeIndex& i : backOfficeIndexes(QStringLiteral("OWNER")))
        parts << QStringLiteral("I %1.%2 %3(%4)%5%6")
                     .arg(i.schema, i.table, i.name, i.columns.join(QLatin1Char(',')), i.unique ? QStringLiteral(" unique") : QString(),
                          i.skipEmptyFirst ? QStringLiteral(" set") : QString());
    parts.sort();
    parts.prepend(QStringLiteral("revision %1").arg(kSchemaRevision));
    return QString::fromLatin1(digest(parts.join(QLatin1Char('\n'))).left(32));
}

QString upgradeNeededText()
{
    return QStringLiteral("The data source needs tamvex-admin upgrade: it was set up by an older release of the program.");
}

SchemaStamp readSchemaStamp(Db& db, const QString& owner)
{
    SchemaStamp s;
    if (!Catalog(db).tableExists(owner, QLatin1String(kSchemaStampTable.name))) return s;
    Result r = db.query(QStringLiteral("SELECT NAME, VALUE, CHANGED_AT, CHANGED_BY FROM %1")
                            .arg(qualified(owner, QLatin1String(kSchemaStampTable.name))));
    while (r.next()) {
        const Row& row = r.row();
        const QString name = row.text(0);
        if (name == kLayoutRow) {
            s.upgraded = true;
            s.layout = row.text(1);
            s.changedAt = row.date(2).toString(Qt::ISODate);
            s.changedBy = row.text(3);
        } else {
            s.keys.insert(name);
        }
    }
    return s;
}

void writeSchemaStamp(Db& db, const QString& owner, const QString& by)
{
    ensureTable(db, owner, kSchemaStampTable);
    const QString table = qualified(owner, QLatin1String(kSchemaStampTable.name));
    QStringList keys;
    for (const OwnTable* t : ownTables()) keys << stampKey(*t);
    for (const OwnColumns* c : ownColumns()) keys << stampKey(*c);
    keys.removeDuplicates();
    const QDate today = QDate::currentDate();
    Transaction tx(db);
    ddl::truncate(db, owner, QLatin1String(kSchemaStampTable.name));  // two upgrades at once: one waits
    const QString insert = QStringLiteral("INSERT INTO %1 (NAME, VALUE, CHANGED_AT, CHANGED_BY) VALUES (:N, :V, :D, :B)").arg(table);
    for (const QString& k : keys) db.exec(insert, {{"N", k}, {"V", QString()}, {"D", today}, {"B", by.left(30)}});
    db.exec(insert, {{"N", kLayoutRow}, {"V", programLayoutStamp()}, {"D", today}, {"B", by.left(30)}});
    tx.commit();
}

}  // namespace tamvex
