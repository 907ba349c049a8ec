// Rows kept packed until a bulk insert takes them: for a run that reads many rows on the
// connection its COPY needs, or works its rows out before writing them. Per value a kind byte,
// then a text's UTF-8 bytes with their length, a number's 8 bytes, or the index of another value
// (a date) among those kept; in chunks of about a megabyte, so that growing never copies what is
// kept. A row costs its bytes and a few more, where a list of QVariants costs some 80 a value.
#pragma once

#include <QByteArray>
#include <vector>

#include "platform/db/Db.h"

namespace tamvex {

class PackedRows {
public:
    // One row of `count` fields; their bytes are copied. A Value field keeps its QVariant.
    void add(const BulkField* fields, int count);
    // A result row as add(const QVariantList&) would write it: NULL and an empty text as NULL.
    void add(const Row& row);
    qint64 rows() const { return rows_; }
    // Every row into `in`, in the order added (the caller finishes the insert).
    void writeTo(BulkInsert& in) const;

private:
    void begin(int count);
    void put(BulkField::Kind kind, const void* data, qsizetype size);
    void putValue(const QVariant& v);

    std::vector<QByteArray> chunks_;
    QByteArray row_;
    std::vector<QVariant> others_;
    qint64 rows_ = 0;
};

}  // namespace tamvex
