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

QString ReportGrid::exportToExcel(const QString& path, bool withFixedRows, bool withFixedCol) const
{
    QString target = path;
    if (target.endsWith(QLatin1String(".xls"), Qt::CaseInsensitive)) target += QLatin1Char('x');
    try {
        WorkbookWriter book(target);
        book.addSheet(QStringLiteral("Sheet1"));
        const int firstRow = withFixedRows ? 0 : fixedRows();
        const int firstCol = withFixedCol ? 0 : 1;
        const double charWidth = std::max(1, view()->fontMetrics().averageCharWidth());
        for (int c = firstCol; c < cols(); ++c)
            book.setColumnWidth(c - firstCol + 1, std::max(2.0, columnWidth(c) / charWidth));
        QVariantList values;
        for (int r = firstRow; r < rows(); ++r) {
            values.clear();
            bool bold = r < fixedRows();
            for (int c = firstCol; c < cols(); ++c) {
                const bool numeric = r >= fixedRows() && c > 0 && model_->column(c).numeric;
                std::optional<double> number;
                if (numeric) number = parseNumber(model_->text(r, c));
                if (number) values.append(*number);
                else values.append(model_->displayText(r, c));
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

QString ReportGrid::exportToCsv(const QString& path, bool withFixedRows, bool withFixedCol) const
{
    try {
        TextFile file(path, Encoding::Windows1252, LineEnd::CrLf);
        const int firstRow = withFixedRows ? 0 : fixedRows();
        const int firstCol = withFixedCol ? 0 : 1;
        QStringList fields;
        for (int r = firstRow; r < rows(); ++r) {
            fields.clear();
            for (int c = firstCol; c < cols(); ++c) fields.append(model_->displayText(r, c));
            file.writeLine(Csv::join(fields));
        }
        file.commit();
    } catch (const TextFileError& e) {
        throw GridExportError(QStringLiteral("%1: %2").arg(path, e.text()));
    }
    return path;
}

}  // namespace tamvex
