#include "weekly/funds_securities/sheets/GridSheet.h"

#include <algorithm>

namespace tamvex::fundsec {

QString GridSheet::text(int row, int col) const
{
    if (row < 0 || row >= rowCount() || col < 0 || col >= rows[size_t(row)].size()) return {};
    return rows[size_t(row)][col];
}

void GridSheet::set(int row, int col, const QString& text)
{
    if (col < 0 || col >= cols || row < 0) return;
    if (row >= rowCount()) setRows(row + 1);
    rows[size_t(row)][col] = text;
}

void GridSheet::setCols(int n)
{
    cols = std::max(1, n);
    for (QStringList& r : rows) {
        while (r.size() > cols) r.removeLast();
        while (r.size() < cols) r.append(QString());
    }
}

void GridSheet::setRows(int n)
{
    rows.resize(size_t(std::max(0, n)));
    for (QStringList& r : rows)
        while (r.size() < cols) r.append(QString());
}

void GridSheet::clearRow(int row, int firstCol, int lastCol)
{
    for (int c = firstCol; c <= lastCol; ++c) set(row, c, QString());
}

void GridSheet::addRow(QStringList fields)
{
    fields.prepend(QString());
    fields.resize(cols);
    rows.push_back(std::move(fields));
}

}  // namespace tamvex::fundsec
