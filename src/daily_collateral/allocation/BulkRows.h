// Rows written in bulk into one table: the values of a row are put in column order, one
// value list is reused for every row.
#pragma once

#include <QStringList>
#include <QVariant>
#include <memory>

#include "platform/db/Db.h"

namespace tamvex::daily::allo {

class BulkRows {
public:
    BulkRows(Db& db, const QString& table, const QStringList& columns)
        : values_(columns.size()), bulk_(db.bulkInsert(table, columns))
    {
    }
    void put(const QVariant& v) { values_[next_++] = v; }
    // Writes the row put so far (every column put) and starts the next.
    void add()
    {
        bulk_->add(values_);
        next_ = 0;
    }
    qint64 finish() { return bulk_->finish(); }

private:
    QVariantList values_;
    int next_ = 0;
    std::unique_ptr<BulkInsert> bulk_;
};

}  // namespace tamvex::daily::allo
