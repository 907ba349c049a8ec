#include "platform/db/RowLocator.h"

#include "platform/db/Names.h"

namespace tamvex {

RowChanged::RowChanged() : DbError(QStringLiteral("Voucher changed since it was loaded")) {}

RowLocator::RowLocator(Db& db, const QString& owner, const QString& table, const QStringList& columns)
    : db_(db), table_(qualified(owner, table)), columns_(columns)
{
    if (columns_.isEmpty()) throw DbError(QStringLiteral("No columns to load from %1").arg(table_));
    for (const QString& c : columns_) Ident(c);
}

std::vector<LocatedRow> RowLocator::load(const QString& where, const Binds& binds, const QString& orderBy) const
{
    const QString locator = db_.engine() == Engine::Sqlite ? QStringLiteral("rowid") : QStringLiteral("CAST(ctid AS TEXT)");
    QString sql = QStringLiteral("SELECT %1, %2 FROM %3").arg(locator, columns_.join(QStringLiteral(", ")), table_);
    if (!where.isEmpty()) sql += QStringLiteral(" WHERE ") + where;
    if (!orderBy.isEmpty()) sql += QStringLiteral(" ORDER BY ") + orderBy;

    std::vector<LocatedRow> out;
    auto shared = std::make_shared<const QStringList>(columns_);
    Result r = db_.query(sql, binds);
    while (r.next()) {
        const Row& full = r.row();
        std::vector<QVariant> values;
        values.reserve(size_t(columns_.size()));
        for (int i = 1; i < full.size(); ++i) values.push_back(full.value(i));
        out.push_back({full.value(0), Row(shared, std::move(values))});
    }
    return out;
}

// The row at its locator with every loaded value unchanged. An empty text reads as NULL,
// as it binds.
QString RowLocator::guard(const LocatedRow& row, Binds& binds) const
{
    QString sql = db_.engine() == Engine::Sqlite ? QStringLiteral("rowid = :LOC")
                                                 : QStringLiteral("ctid = CAST(:LOC AS TID)");
    binds.push_back({QStringLiteral("LOC"), row.locator});
    for (int i = 0; i < columns_.size(); ++i) {
        const QVariant& v = row.row.value(i);
        const QString& c = columns_[i];
        if (v.isNull() || !v.isValid()) {
            sql += QStringLiteral(" AND %1 IS NULL").arg(c);
        } else if (v.typeId() == QMetaType::QString && v.toString().isEmpty()) {
            sql += QStringLiteral(" AND COALESCE(LENGTH(%1), 0) = 0").arg(c);
        } else {
            const QString name = QStringLiteral("G%1").arg(i);
            sql += QStringLiteral(" AND %1 = :%2").arg(c, name);
            binds.push_back({name, v});
        }
    }
    return sql;
}

void RowLocator::update(const LocatedRow& row, const Binds& set) const
{
    if (set.empty()) return;
    Binds binds;
    QStringList assignments;
    for (size_t i = 0; i < set.size(); ++i) {
        const QString name = QStringLiteral("S%1").arg(i);
        assignments << QStringLiteral("%1 = :%2").arg(Ident(set[i].name), name);
        binds.push_back({name, set[i].value});
    }
    const QString where = guard(row, binds);
    const QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(table_, assignments.join(QStringLiteral(", ")), where);
    if (db_.exec(sql, binds) != 1) throw RowChanged();
}

void RowLocator::remove(const LocatedRow& row) const
{
    Binds binds;
    const QString where = guard(row, binds);
    if (db_.exec(QStringLiteral("DELETE FROM %1 WHERE %2").arg(table_, where), binds) != 1) throw RowChanged();
}

}  // namespace tamvex
