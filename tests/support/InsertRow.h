// One row inserted into a table from column names and values, every value bound.
#pragma once

#include <QStringList>
#include <map>

#include "platform/db/Db.h"

namespace tamvex::test {

inline void insertRow(Db& db, const QString& table, const std::map<QString, QVariant>& values)
{
    QStringList cols, marks;
    Binds binds;
    for (const auto& [k, v] : values) {
        cols << k;
        marks << QLatin1Char(':') + k;
        binds.push_back({k, v});
    }
    db.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
            binds);
}

}  // namespace tamvex::test
