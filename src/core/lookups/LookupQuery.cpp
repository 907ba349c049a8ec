#include "core/lookups/LookupQuery.h"

namespace tamvex {

qint64 countLookupRows(Db& db, const LookupQuery& query)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM (%1) Q").arg(query.select), query.binds).toLongLong();
}

LookupRows readLookupRows(Db& db, const LookupQuery& query, qint64 offset, int limit)
{
    Binds binds = query.binds;
    binds.push_back({QStringLiteral("PAGE_LIMIT"), qint64(limit)});
    binds.push_back({QStringLiteral("PAGE_OFFSET"), offset});
    QString sql = query.select;
    if (!query.orderBy.isEmpty()) sql += QStringLiteral(" ORDER BY ") + query.orderBy;
    sql += QStringLiteral(" LIMIT :PAGE_LIMIT OFFSET :PAGE_OFFSET");

    LookupRows rows;
    Result result = db.query(sql, binds);
    while (result.next()) {
        const Row& row = result.row();
        QStringList texts;
        texts.reserve(row.size());
        for (int i = 0; i < row.size(); ++i) texts.append(row.text(i));
        rows.push_back(std::move(texts));
    }
    return rows;
}

}  // namespace tamvex
