#include "platform/ui/Report.h"

namespace tamvex {

void Report::setData(Result& rs)
{
    fields_ = rs.columns();
    rows_.clear();
    while (rs.next()) {
        const Row& r = rs.row();
        QVariantList values;
        values.reserve(r.size());
        for (int i = 0; i < r.size(); ++i) values.append(r.value(i));
        rows_.push_back(std::move(values));
    }
}

void Report::setData(const std::vector<Row>& rows)
{
    fields_ = rows.empty() ? QStringList() : rows.front().columns();
    rows_.clear();
    rows_.reserve(rows.size());
    for (const Row& r : rows) {
        QVariantList values;
        values.reserve(r.size());
        for (int i = 0; i < r.size(); ++i) values.append(r.value(i));
        rows_.push_back(std::move(values));
    }
}

void Report::setData(QStringList fields, std::vector<QVariantList> rows)
{
    fields_ = std::move(fields);
    rows_ = std::move(rows);
}

int Report::fieldIndex(const QString& name) const
{
    for (int i = 0; i < fields_.size(); ++i)
        if (fields_[i].compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

}  // namespace tamvex
