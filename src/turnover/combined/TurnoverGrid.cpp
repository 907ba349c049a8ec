#include "turnover/combined/TurnoverGrid.h"

#include <QDir>

#include "core/screen/ScreenSupport.h"
#include "core/session/Session.h"
#include "platform/db/numbers/NumberText.h"
#include "platform/ui/DisplayFormat.h"
#include "platform/ui/FileExport.h"
#include "platform/ui/ReportGrid.h"
#include "platform/ui/ReportGridModel.h"

namespace tamvex::turnover {

namespace {

const char* const kFrameHeadings[] = {
    "Exchange",          "Date",              "Branch",            "Code",              "Name",
    "Jobb Turnover",     "Delv Turnover",     "Jobb Brok",         "Delv Brok",         "Fut Turnover",
    "Opt Turnover",      "Fut Brok",          "Opt Brok",          "Option Lot",        "Total Turnover",
    "Total Brokerage",   "Jobb Buy Turnover", "Jobb Sell Turnover", "Delv Buy Turnover", "Delv Sell Turnover",
    "FUT Buy Turnover",  "FUT Sell Turnover", "OPT Buy Turnover",  "OPT Sell Turnover"};

void putTitles(ReportGrid& grid, const QStringList& titles)
{
    const int last = grid.cols() - 1;
    // From the left, so that a title over many columns is in view.
    for (int r = 0; r < 3; ++r) {
        grid.merge(r, 1, r, last);
        grid.setCellText(r, 1, titles.value(r));
        grid.setAlignment(r, 1, r, last, Qt::AlignLeft | Qt::AlignVCenter);
    }
}

}  // namespace

void setHeader(ReportGrid& grid, const QStringList& titles)
{
    grid.setAutoRedraw(false);
    grid.setRows(1);
    grid.setRows(500);
    grid.setCols(25);
    grid.setFixedRows(4);
    for (int c = 0; c < 25; ++c) {
        grid.setColumnFormat(c, QString());
        grid.setColumnAlignment(c, Qt::AlignLeft | Qt::AlignVCenter);
        grid.setColumnNumeric(c, false);
    }
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 25; ++c) grid.setCellText(r, c, QString());
    putTitles(grid, titles);
    for (int c = 1; c <= 24; ++c) grid.setCellText(3, c, QString::fromLatin1(kFrameHeadings[c - 1]));
    grid.setColumnFormat(2, QStringLiteral("dd-MM-yyyy"));
    for (int c = 6; c <= 24; ++c) grid.setColumnAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    grid.setAutoRedraw(true);
}

void fillTurnoverGrid(ReportGrid& grid, const QStringList& titles, const TurnoverRowSet& rows, int labelColumns)
{
    const int n = int(rows.headings.size());
    grid.setAutoRedraw(false);
    grid.setRows(0);
    grid.setCols(n + 1);
    grid.setRows(4);
    grid.setFixedRows(4);
    for (int c = 0; c <= n; ++c) {
        const TurnoverColumn kind = c == 0 ? TurnoverColumn::Text : rows.kinds[size_t(c - 1)];
        grid.setColumnFormat(c, kind == TurnoverColumn::Number ? QStringLiteral("0.00")
                                : kind == TurnoverColumn::Date ? QStringLiteral("dd-MM-yyyy")
                                                               : QString());
        grid.setColumnAlignment(c, (kind == TurnoverColumn::Number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        grid.setColumnNumeric(c, kind == TurnoverColumn::Number);
    }
    putTitles(grid, titles);
    for (int c = 1; c <= n; ++c) grid.setCellText(3, c, rows.headings[c - 1]);
    // A row whose every figure is 0 shows nothing.
    const auto allZero = [&](const QString& line) {
        const QStringList cells = line.split(QLatin1Char('\t'));
        bool figures = false;
        for (int c = 0; c < n && c < cells.size(); ++c) {
            if (rows.kinds[size_t(c)] != TurnoverColumn::Number) continue;
            figures = true;
            if (const std::optional<double> v = parseNumber(cells[c]); v && *v != 0) return false;
            if (!cells[c].trimmed().isEmpty() && !parseNumber(cells[c])) return false;
        }
        return figures;
    };
    for (const QString& line : rows.lines)
        if (!allZero(line)) grid.addItem(line, false);
    grid.autoFitColumns(1, n);
    if (rows.netRow) ShowGridTotal(grid, labelColumns);
    grid.setAutoRedraw(true);
}

void ShowGridTotal(ReportGrid& grid, int labelColumns)
{
    const int cols = grid.cols();
    const int first = labelColumns + 1;
    std::vector<double> sums(size_t(std::max(cols, 0)), 0.0);
    const ReportGridModel& model = *grid.model();
    for (int r = 1; r < grid.rows(); ++r) {
        const QList<QStringView> cells = model.rowCells(r);
        for (int c = first; c < cols && c < int(cells.size()); ++c)
            if (!cells[c].isEmpty()) sums[size_t(c)] += leadingNumber(cells[c]);
    }
    QString line = QStringLiteral(" Net : ");
    for (int c = 2; c < cols; ++c) {
        line += QLatin1Char('\t');
        if (c >= first) line += plainNumberText(sums[size_t(c)]);
    }
    const bool redraw = grid.autoRedraw();
    grid.setAutoRedraw(false);
    grid.addItem(QString(), false);
    grid.addItem(line, false);
    grid.setBold(grid.rows() - 1, 1, grid.rows() - 1, cols - 1);
    grid.setAutoRedraw(redraw);
}

QString turnoverExportPath(Session& session, const QString& format)
{
    const QString path = QDir(session.programFolder()).filePath(QStringLiteral("TurnoverBrokCombined.") + format.toLower());
    return format == QLatin1String("XLS") ? ReportGrid::excelPath(path) : path;
}

std::optional<QString> exportTurnoverGrid(Session& session, const ReportGrid& grid, const QString& format,
                                          int labelColumns)
{
    GridFile kind = GridFile::Excel;
    if (format == QLatin1String("CSV")) kind = GridFile::Csv;
    else if (format == QLatin1String("HTML")) kind = GridFile::Html;
    else if (format == QLatin1String("PDF")) kind = GridFile::Pdf;
    else if (format != QLatin1String("XLS")) throw kit::Refusal(QStringLiteral("Choose the export format."));
    GridExport how;
    how.keyCols = labelColumns;
    how.landscape = true;
    return exportGridFile(session.ui(), grid, turnoverExportPath(session, format), kind, how,
                          QStringLiteral("the Combined Turnover Brokerage Report"));
}

}  // namespace tamvex::turnover
