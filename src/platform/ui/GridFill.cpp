#include "platform/ui/GridFill.h"

#include <vector>

#include "platform/ui/DisplayFormat.h"
#include "platform/ui/ReportGrid.h"

namespace tamvex {

namespace {

enum class ColumnKind { Unknown, Date, Number, Text };

ColumnKind kindOf(const QVariant& v)
{
    if (dateOf(v)) return ColumnKind::Date;
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Int:
    case QMetaType::UInt:
        return ColumnKind::Number;
    default:
        return ColumnKind::Text;
    }
}

QString cellText(const Row& row, int i)
{
    const QVariant& v = row.value(i);
    if (v.isNull()) return {};
    if (const auto d = dateOf(v)) return d->toString(QStringLiteral("dd-MM-yyyy"));
    return row.text(i);
}

void formatColumn(ReportGrid& grid, int col, ColumnKind kind, const QString& numberFormat)
{
    switch (kind) {
    case ColumnKind::Date:
        grid.setColumnFormat(col, QStringLiteral("dd-MM-yyyy"));
        break;
    case ColumnKind::Number:
        grid.setColumnFormat(col, numberFormat);
        grid.setColumnAlignment(col, Qt::AlignRight | Qt::AlignVCenter);
        grid.setColumnNumeric(col, true);
        break;
    case ColumnKind::Unknown:
    case ColumnKind::Text:
        grid.setColumnAlignment(col, Qt::AlignLeft | Qt::AlignVCenter);
        break;
    }
}

void resetColumns(ReportGrid& grid, int from)
{
    for (int c = from; c < grid.cols(); ++c) {
        grid.setColumnFormat(c, QString());
        grid.setColumnAlignment(c, Qt::AlignLeft | Qt::AlignVCenter);
        grid.setColumnNumeric(c, false);
    }
}

// Appends every row of rs, then formats the columns by the kinds of their values and
// fits them (the header is fitted by the caller before).
void fillRows(Result& rs, ReportGrid& grid, int n, const QString& numberFormat = QStringLiteral("0.00"))
{
    grid.autoFitColumns(1, n);
    std::vector<ColumnKind> kinds(size_t(n), ColumnKind::Unknown);
    QString line;
    while (rs.next()) {
        const Row& row = rs.row();
        line.clear();
        for (int i = 0; i < n; ++i) {
            if (i) line += QLatin1Char('\t');
            const QVariant& v = row.value(i);
            if (v.isNull()) continue;
            const ColumnKind k = kindOf(v);
            ColumnKind& seen = kinds[size_t(i)];
            if (seen == ColumnKind::Unknown) seen = k;
            else if (seen != k) seen = ColumnKind::Text;
            QString t = cellText(row, i);
            t.replace(QLatin1Char('\t'), QLatin1Char(' '));
            line += t;
        }
        grid.addItem(line, false);
    }
    for (int c = 1; c <= n; ++c) formatColumn(grid, c, kinds[size_t(c - 1)], numberFormat);
    grid.autoFitColumns(1, n);
    grid.refresh();
}

}  // namespace

void FillGridFromRecordset(Result& rs, ReportGrid& grid) { FillGridFromRecordset(rs, grid, QStringLiteral("0.00")); }

void FillGridFromRecordset(Result& rs, ReportGrid& grid, const QString& numberFormat)
{
    const QStringList fields = rs.columns();
    const int n = int(fields.size());
    const bool redraw = grid.autoRedraw();
    grid.setAutoRedraw(false);
    grid.setRows(1);
    grid.setCols(1);
    grid.setFixedRows(1);
    grid.setCols(n + 1);
    resetColumns(grid, 1);
    for (int i = 0; i < n; ++i) grid.setCellText(0, i + 1, fields[i]);
    fillRows(rs, grid, n, numberFormat);
    grid.setAutoRedraw(redraw);
}

void FillGridFromRecordsetWithTitle(Result& rs, ReportGrid& grid, const QString& title, const QString& gCompanyName)
{
    FillGridFromRecordsetUnderLines(rs, grid, {gCompanyName, title, QString()});
}

void FillGridFromRecordsetUnderLines(Result& rs, ReportGrid& grid, const QStringList& lines)
{
    const QStringList fields = rs.columns();
    const int n = int(fields.size());
    const int heading = int(lines.size());
    const bool redraw = grid.autoRedraw();
    grid.setAutoRedraw(false);
    grid.setRows(1);
    grid.setCols(1);
    grid.setRows(heading + 1);
    grid.setFixedRows(heading + 1);
    grid.setCols(n + 1);
    resetColumns(grid, 1);
    if (n > 0)
        for (int r = 0; r < heading; ++r) {
            grid.merge(r, 1, r, n);
            grid.setCellText(r, 1, lines[r]);
        }
    for (int i = 0; i < n; ++i) grid.setCellText(heading, i + 1, fields[i]);
    fillRows(rs, grid, n);
    grid.setAutoRedraw(redraw);
}

void FillGridFromRecordset(Db& db, const QString& sql, const Binds& binds, ReportGrid& grid)
{
    Result rs = db.query(sql, binds);
    FillGridFromRecordset(rs, grid);
}

}  // namespace tamvex
