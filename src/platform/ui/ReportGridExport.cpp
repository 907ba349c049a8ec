// ReportGrid's exports: an .xlsx workbook, a CSV file, an HTML page and a PDF file (through
// the report layer).
#include <QFontMetrics>
#include <QRegularExpression>
#include <QTableView>

#include "platform/io/Csv.h"
#include "platform/io/TextFile.h"
#include "platform/io/WorkbookWriter.h"
#include "platform/ui/DisplayFormat.h"
#include "platform/ui/Report.h"
#include "platform/ui/ReportGrid.h"
#include "platform/ui/ReportGridModel.h"
#include "platform/ui/ReportLayout.h"
#include "platform/ui/ReportOutput.h"
#include "platform/ui/ReportPages.h"

namespace tamvex {

namespace {

QString exportedText(const ReportGridModel& m, int row, int col, GridExport::Cells cells)
{
    return cells == GridExport::Cells::Stored ? m.text(row, col) : m.displayText(row, col);
}

constexpr int kMaxPdfColumnChars = 60;

// A column the screen did not mark numeric whose data cells are all plain decimals, one at
// least with a point ("-46581.59", "0.50", "12"), and none a code with leading zeros: its
// numbers go into a workbook as numbers, so the spreadsheet can add them.
// Its number format: "0.00" when every such cell has two decimals, else the general form.
std::optional<QString> amountColumn(const ReportGridModel& m, int col, int firstRow, int rows)
{
    static const QRegularExpression plain(QStringLiteral("^-?(0|[1-9][0-9]{0,14})(\\.[0-9]{1,10})?$"));
    bool point = false, paisa = true;
    for (int r = firstRow; r < rows; ++r) {
        const QString t = m.text(r, col).trimmed();
        if (t.isEmpty()) continue;
        if (!plain.match(t).hasMatch()) return std::nullopt;
        const qsizetype at = t.indexOf(QLatin1Char('.'));
        point = point || at >= 0;
        paisa = paisa && at >= 0 && t.size() - at == 3;
    }
    if (!point) return std::nullopt;
    return paisa ? QStringLiteral("0.00") : QString();
}

QString alignClass(Qt::Alignment a)
{
    if (a & Qt::AlignRight) return QStringLiteral(" class=\"r\"");
    if (a & Qt::AlignHCenter) return QStringLiteral(" class=\"c\"");
    return {};
}

}  // namespace

bool ReportGrid::hasDataRows() const
{
    for (int r = fixedRows(); r < rows(); ++r)
        for (int c = 1; c < cols(); ++c)
            if (!model_->textView(r, c).trimmed().isEmpty()) return true;
    return false;
}

QString ReportGrid::excelPath(const QString& path)
{
    return path.endsWith(QLatin1String(".xls"), Qt::CaseInsensitive) ? path + QLatin1Char('x') : path;
}

QString ReportGrid::exportToExcel(const QString& path, const GridExport& how) const
{
    if (!hasDataRows()) throw NoDataToExport();
    const QString target = excelPath(path);
    try {
        WorkbookWriter book(target);
        book.addSheet(how.sheet);
        const int firstRow = how.fixedRows ? 0 : fixedRows();
        const int firstCol = how.fixedCol ? 0 : 1;
        const double charWidth = std::max(1, view()->fontMetrics().averageCharWidth());
        for (int c = firstCol; c < cols(); ++c) {
            book.setColumnWidth(c - firstCol + 1, std::max(2.0, columnWidth(c) / charWidth));
            // Numbers keep the look the grid gives them.
            if (how.cells == GridExport::Cells::Shown && c > 0 && model_->column(c).numeric &&
                formatKind(columnFormat(c)) == FormatKind::Number)
                book.setColumnFormat(c - firstCol + 1, columnFormat(c));
        }
        std::vector<bool> amounts(size_t(cols()), false);
        for (int c = std::max(firstCol, 1); c < cols(); ++c) {
            if (model_->column(c).numeric) continue;
            const std::optional<QString> format = amountColumn(*model_, c, fixedRows(), rows());
            amounts[size_t(c)] = format.has_value();
            if (format && !format->isEmpty()) book.setColumnFormat(c - firstCol + 1, *format);
        }
        QVariantList values;
        for (int r = firstRow; r < rows(); ++r) {
            values.clear();
            bool bold = r < fixedRows();
            for (int c = firstCol; c < cols(); ++c) {
                const bool numeric = r >= fixedRows() && c > 0 && (model_->column(c).numeric || amounts[size_t(c)]);
                std::optional<double> number;
                if (numeric) number = parseNumber(model_->text(r, c));
                if (number) values.append(*number);
                else values.append(exportedText(*model_, r, c, how.cells));
                bold = bold || model_->style(r, c).bold;
            }
            book.writeRow(values, bold);
        }
        book.close();
    } catch (const WorkbookError& e) {
        throw GridExportError(QStringLiteral("%1: %2").arg(target, e.text()));
    }
    return target;
}

QString ReportGrid::exportToCsv(const QString& path, const GridExport& how) const
{
    if (!hasDataRows()) throw NoDataToExport();
    try {
        TextFile file(path, Encoding::Windows1252, LineEnd::CrLf);
        const int firstRow = how.fixedRows ? 0 : fixedRows();
        const int firstCol = how.fixedCol ? 0 : 1;
        const bool stored = how.cells == GridExport::Cells::Stored;
        QStringList fields;
        QString line;
        for (int r = firstRow; r < rows(); ++r) {
            const QList<QStringView> cells = model_->rowCells(r);
            if (stored && how.quoting == Csv::Quoting::Never) {
                // The texts joined as they are: no string of its own per cell.
                line.resize(0);
                for (int c = firstCol; c < cols(); ++c) {
                    if (c > firstCol) line += QLatin1Char(',');
                    line += cells[c];
                }
                file.writeLine(line);
                continue;
            }
            fields.clear();
            for (int c = firstCol; c < cols(); ++c) fields.append(stored ? cells[c].toString() : model_->displayText(r, c));
            file.writeLine(Csv::join(fields, how.quoting));
        }
        file.commit();
    } catch (const TextFileError& e) {
        throw GridExportError(QStringLiteral("%1: %2").arg(path, e.text()));
    }
    return path;
}

QString ReportGrid::exportToHtml(const QString& path, const GridExport& how) const
{
    if (!hasDataRows()) throw NoDataToExport();
    const int firstRow = how.fixedRows ? 0 : fixedRows();
    const int firstCol = how.fixedCol ? 0 : 1;
    auto text = [&](int r, int c) { return exportedText(*model_, r, c, how.cells).toHtmlEscaped(); };
    // The title: the first fixed row's first text.
    QString title;
    for (int c = firstCol; c < cols() && title.isEmpty() && how.fixedRows && fixedRows() > 1; ++c) title = text(0, c).trimmed();
    try {
        TextFile file(path, Encoding::Utf8, LineEnd::CrLf);
        file.writeLine(QStringLiteral("<!DOCTYPE html>"));
        file.writeLine(QStringLiteral("<html>"));
        file.writeLine(QStringLiteral("<head>"));
        file.writeLine(QStringLiteral("<meta charset=\"utf-8\">"));
        file.writeLine(QStringLiteral("<title>%1</title>").arg(title));
        file.writeLine(QStringLiteral("<style>"));
        file.writeLine(QStringLiteral("table { border-collapse: collapse; font-family: Arial, sans-serif; font-size: 10pt; }"));
        file.writeLine(QStringLiteral("th, td { border: 1px solid #999; padding: 2px 6px; white-space: nowrap; }"));
        file.writeLine(QStringLiteral("th { background: #eee; }"));
        file.writeLine(QStringLiteral(".r { text-align: right; } .c { text-align: center; }"));
        file.writeLine(QStringLiteral("</style>"));
        file.writeLine(QStringLiteral("</head>"));
        file.writeLine(QStringLiteral("<body>"));
        file.writeLine(QStringLiteral("<table>"));
        QString line;
        for (int r = firstRow; r < rows(); ++r) {
            const bool head = r < fixedRows();
            if (r == firstRow && head) file.writeLine(QStringLiteral("<thead>"));
            if (r == std::max(firstRow, fixedRows())) file.writeLine(QStringLiteral("<tbody>"));
            line = QStringLiteral("<tr>");
            for (int c = firstCol; c < cols(); ++c) {
                int rowSpan = 1, colSpan = 1;
                if (const Span* s = spanAt(r, c)) {
                    // A merged range is written once, at its first exported cell; a range
                    // across the heading rows and the data is cut in two there.
                    const int top = std::max({s->row, firstRow, head ? 0 : fixedRows()});
                    const int left = std::max(s->col, firstCol);
                    if (r != top || c != left) continue;
                    rowSpan = s->row + s->rows - top;
                    colSpan = s->col + s->cols - left;
                    if (head) rowSpan = std::min(rowSpan, fixedRows() - r);
                }
                const QString tag = head ? QStringLiteral("th") : QStringLiteral("td");
                QString attrs;
                if (colSpan > 1) attrs += QStringLiteral(" colspan=\"%1\"").arg(colSpan);
                if (rowSpan > 1) attrs += QStringLiteral(" rowspan=\"%1\"").arg(rowSpan);
                if (!head) attrs += alignClass(model_->column(c).alignment);
                QString cell = text(r, c);
                if (!head && !cell.isEmpty() && model_->style(r, c).bold) cell = QStringLiteral("<b>") + cell + QStringLiteral("</b>");
                line += QStringLiteral("<%1%2>%3</%1>").arg(tag, attrs, cell);
            }
            line += QStringLiteral("</tr>");
            file.writeLine(line);
            if (head && r + 1 == fixedRows()) file.writeLine(QStringLiteral("</thead>"));
        }
        if (rows() > std::max(firstRow, fixedRows())) file.writeLine(QStringLiteral("</tbody>"));
        file.writeLine(QStringLiteral("</table>"));
        file.writeLine(QStringLiteral("</body>"));
        file.writeLine(QStringLiteral("</html>"));
        file.commit();
    } catch (const TextFileError& e) {
        throw GridExportError(QStringLiteral("%1: %2").arg(path, e.text()));
    }
    return path;
}

QString ReportGrid::exportToPdf(const QString& path, const GridExport& how) const
{
    if (!hasDataRows()) throw NoDataToExport();
    const int firstCol = how.fixedCol ? 0 : 1;
    const int n = cols() - firstCol;
    auto text = [&](int r, int c) { return exportedText(*model_, r, c, how.cells); };

    Report report;
    const int fixed = fixedRows();
    if (how.fixedRows) {
        // A title row's text: its cells' texts, a merged range once.
        auto rowText = [&](int r) {
            QStringList parts;
            for (int c = firstCol; c < cols(); ++c) {
                if (const Span* s = spanAt(r, c); s && c > std::max(s->col, firstCol)) continue;
                const QString t = text(r, c).trimmed();
                if (!t.isEmpty()) parts << t;
            }
            return parts.join(QStringLiteral("  "));
        };
        for (int r = 0; r + 1 < fixed; ++r) {
            const QString t = rowText(r);
            if (report.title.isEmpty() && report.headerLines.isEmpty()) report.title = t;
            else report.headerLines << t;
        }
    }
    QStringList fields;
    for (int c = firstCol; c < cols(); ++c) {
        ReportColumn column;
        column.field = QStringLiteral("C%1").arg(c);
        if (how.fixedRows && fixed > 0) column.caption = text(fixed - 1, c).trimmed();
        const Qt::Alignment a = model_->column(c).alignment;
        column.alignment = a & Qt::AlignRight ? Qt::AlignRight : a & Qt::AlignHCenter ? Qt::AlignHCenter : Qt::AlignLeft;
        column.width = int(column.caption.size());
        column.key = c - firstCol < std::max(how.keyCols, 1) && c - firstCol < n - 1;
        report.columns.push_back(column);
        fields << column.field;
    }
    std::vector<QVariantList> data;
    for (int r = fixed; r < rows(); ++r) {
        QVariantList values;
        for (int c = firstCol; c < cols(); ++c) {
            const QString t = text(r, c);
            ReportColumn& column = report.columns[size_t(c - firstCol)];
            column.width = std::max(column.width, int(t.size()));
            values.append(t);
        }
        data.push_back(std::move(values));
    }
    for (ReportColumn& column : report.columns) column.width = std::clamp(column.width, 1, kMaxPdfColumnChars);
    report.setData(fields, std::move(data));
    report.grandTotal = false;
    report.columnBands = true;
    try {
        // Landscape when the columns do not fit across a portrait page.
        if (how.landscape || ReportPages(report).layout().bandCount() > 1) report.paper.landscape = true;
        exportReportPdf(report, path);
    } catch (const ReportError& e) {
        throw GridExportError(QStringLiteral("%1: %2").arg(path, e.text()));
    }
    return path;
}

}  // namespace tamvex
