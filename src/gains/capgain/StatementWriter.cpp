#include "gains/capgain/StatementWriter.h"

#include <algorithm>

#include "platform/db/numbers/NumberText.h"

namespace tamvex::gains {

void StatementSheet::setRows(int n)
{
    rows.resize(size_t(std::max(n, 0)), std::vector<SheetCell>(size_t(cols)));
}

void StatementSheet::setCols(int n)
{
    cols = n;
    for (auto& r : rows) r.resize(size_t(n));
    widths.resize(size_t(n), 0);
    colAlignment.resize(size_t(n), Qt::Alignment());
}

bool StatementSheet::isMerged(int row, int col) const
{
    return std::any_of(merges.begin(), merges.end(), [&](const SheetRange& m) {
        return row >= m.row1 && row <= m.row2 && col >= m.col1 && col <= m.col2;
    });
}

Decimal8 readBack(const QString& text)
{
    const QString t = text.trimmed();
    int i = 0;
    QString number;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+'))) number += t[i++];
    bool digits = false, point = false;
    int decimals = 0;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c.isDigit()) {
            digits = true;
            if (point && ++decimals > Decimal8::kPlaces) continue;  // beyond 8 places: cut
            number += c;
        } else if (c == QLatin1Char('.') && !point) {
            point = true;
            number += c;
        } else {
            break;
        }
    }
    return digits ? Decimal8::fromText(number) : Decimal8();
}

QString fixedText(double v, int places) { return Decimal8::fromDouble(v).toText(places); }

QString fixedText(const Decimal8& v, int places) { return v.toText(places); }

QString plainText(double v) { return plainNumberText(v); }

void StatementWriter::step(int n)
{
    row_ += n;
    sheet_.setRows(sheet_.rowCount() + n);
}

void StatementWriter::addRow() { sheet_.setRows(sheet_.rowCount() + 1); }

void StatementWriter::text(int col, const QString& text) { sheet_.cell(row_, col).text = text; }

void StatementWriter::bold(int col1, int col2)
{
    for (int c = col1; c <= col2; ++c) sheet_.cell(row_, c).bold = true;
}

void StatementWriter::background(int col1, int col2, const QColor& colour)
{
    for (int c = col1; c <= col2; ++c) sheet_.cell(row_, c).background = colour;
}

void StatementWriter::merge(int col1, int col2) { sheet_.merges.push_back({row_, col1, row_, col2}); }

void StatementWriter::align(int col1, int col2, Qt::Alignment alignment)
{
    for (int c = col1; c <= col2; ++c) sheet_.cell(row_, c).alignment = alignment;
}

void ColumnTotals::addRow(const StatementWriter& w)
{
    for (size_t i = 0; i < cols_.size(); ++i) sums_[i] += w.read(cols_[i]);
}

void ColumnTotals::add(int col, const Decimal8& v)
{
    const auto it = std::find(cols_.begin(), cols_.end(), col);
    if (it != cols_.end()) sums_[size_t(it - cols_.begin())] += v;
}

Decimal8 ColumnTotals::total(int col) const
{
    const auto it = std::find(cols_.begin(), cols_.end(), col);
    return it == cols_.end() ? Decimal8() : sums_[size_t(it - cols_.begin())];
}

void ColumnTotals::write(StatementWriter& w) const
{
    for (size_t i = 0; i < cols_.size(); ++i) w.plain(cols_[i], sums_[i]);
}

void ColumnTotals::clear() { std::fill(sums_.begin(), sums_.end(), Decimal8()); }

}  // namespace tamvex::gains
