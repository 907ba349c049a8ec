// ReportGrid's exports: an .xlsx workbook and a CSV file.
#include <QFontMetrics>
#include <QTableView>

#include "platform/io/Csv.h"
#include "platform/io/TextFile.h"
#include "platform/io/WorkbookWriter.h"
#include "platform/ui/DisplayFormat.h"
#include "platform/ui/ReportGrid.h"
#include "platform/ui/ReportGridModel.h"

namespace tamvex {

namespace {

QString exportedText(const ReportGridModel& m, int row, int col, GridExport::Cells cells)
{
    return cells == GridExport::Cells::Stored ? m.text(row, col) : m.displayText(row, col);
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
        book.addSheet(QStringLiteral("Sheet1"));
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
        QVariantList values;
        for (int r = firstRow; r < rows(); ++r) {
            values.clear();
            bool bold = r < fixedRows();
            for (int c = firstCol; c < cols(); ++c) {
                const bool numeric = r >= fixedRows() && c > 0 && model_->column(c).numeric;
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

}  // namespace tamvex
