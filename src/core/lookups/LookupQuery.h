// The query behind a lookup list, read a page at a time: a search over a large master
// reads only the rows the list shows, in a fixed order, and reads on as the list scrolls.
#pragma once

#include <QString>
#include <QStringList>
#include <cstddef>
#include <vector>

#include "platform/db/Db.h"

namespace tamvex {

struct LookupQuery {
    QString select;   // SELECT ... FROM ... WHERE ..., without ORDER BY
    QString orderBy;  // the list's order; ends in a unique key so that pages do not overlap
    Binds binds;
};

using LookupRows = std::vector<QStringList>;

// A "Search On" item and the column compared with the search text followed by "%".
struct SearchAttribute {
    const char* item;
    const char* column;
};

// The attribute named `item`, or nullptr.
template <std::size_t N>
const SearchAttribute* findSearchAttribute(const SearchAttribute (&list)[N], const QString& item)
{
    for (const SearchAttribute& a : list)
        if (item == QLatin1String(a.item)) return &a;
    return nullptr;
}

// The items, in list order.
template <std::size_t N>
QStringList searchItems(const SearchAttribute (&list)[N])
{
    QStringList items;
    for (const SearchAttribute& a : list) items.append(QString::fromLatin1(a.item));
    return items;
}

// Rows read per page.
constexpr int kLookupPage = 500;

// The rows the query matches.
qint64 countLookupRows(Db& db, const LookupQuery& query);

// Up to `limit` rows from `offset` on, each as the texts of its columns (NULL as empty text).
LookupRows readLookupRows(Db& db, const LookupQuery& query, qint64 offset, int limit);

}  // namespace tamvex
