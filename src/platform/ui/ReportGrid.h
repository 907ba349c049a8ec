// A read-only report grid: rows and columns of text, the first rows fixed (headings),
// column 0 the fixed left column. Per column a display format, an alignment and a
// numeric mask; merged and bold ranges; rows appended from tab-joined text without
// redrawing, drawn once by refresh(); export to an .xlsx workbook, a CSV file, an HTML
// page or a PDF file.
#pragma once

#include <QColor>
#include <QString>
#include <QWidget>
#include <memory>
#include <stdexcept>
#include <unordered_map>
#include <vector>

#include "platform/io/Csv.h"

class QTableView;

namespace tamvex {

// What a grid export writes.
//
//   grid.exportToCsv(path, GridExport::upload());
//   grid.exportToExcel(path, {.fixedRows = false, .cells = GridExport::Cells::Stored});
struct GridExport {
    enum class Cells {
        Shown,   // as the grid shows them, in the columns' display formats ("1,234.50")
        Stored,  // the texts as written into the cells, unformatted ("1234.5")
    };
    bool fixedRows = true;  // the fixed (heading) rows
    bool fixedCol = false;  // column 0
    Cells cells = Cells::Shown;
    Csv::Quoting quoting = Csv::Quoting::AsNeeded;  // CSV only
    QString sheet = QStringLiteral("Sheet1");        // Excel only: the sheet's name
    int keyCols = 1;         // PDF only: the leading columns repeated in every column band
    bool landscape = false;  // PDF only: landscape even when the columns fit a portrait page

    // Upload files: the heading rows and the cells' texts as written, without column 0,
    // and no quoting added to a CSV line (the texts carry what the layout asks for).
    static GridExport upload() { return {.cells = Cells::Stored, .quoting = Csv::Quoting::Never}; }
};

class ReportGridModel;
class GridRowSource;
class GridTableView;

class ReportGrid : public QWidget {
    Q_OBJECT
public:
    explicit ReportGrid(QWidget* parent = nullptr);
    ~ReportGrid() override;

    // Shape. rows() counts the fixed rows; cols() counts the fixed column 0.
    int rows() const;
    void setRows(int n);
    int cols() const;
    void setCols(int n);
    int fixedRows() const;
    void setFixedRows(int n);

    // Cells. cellText is what was written; displayText is what the grid shows.
    QString cellText(int row, int col) const;
    void setCellText(int row, int col, const QString& text);
    QString displayText(int row, int col) const;

    // Columns.
    void setColumnFormat(int col, const QString& format);
    QString columnFormat(int col) const;
    void setColumnAlignment(int col, Qt::Alignment alignment);
    Qt::Alignment columnAlignment(int col) const;
    void setColumnNumeric(int col, bool numeric);  // the numeric mask
    bool columnNumeric(int col) const;
    void autoFit(int col);                         // width fitted to the content
    void autoFit(const std::vector<int>& cols);    // the same for each, the rows read once
    void autoFitColumns(int first, int last);      // the same for first..last, the rows read once
    // The width asked for; a shown column (width above 0) is drawn at least as wide as the
    // texts of its heading rows (up to a limit that a sentence passes), except headings
    // merged across columns.
    void setColumnWidth(int col, int pixels);
    int columnWidth(int col) const;

    // Ranges (inclusive). While the grid does not redraw, merges are drawn by refresh().
    void merge(int row1, int col1, int row2, int col2);
    bool isMerged(int row, int col) const;
    void setBold(int row1, int col1, int row2, int col2, bool bold = true);
    bool isBold(int row, int col) const;
    void setCellBackground(int row, int col, const QColor& color);
    // A range's text colour; an invalid colour gives back the grid's own.
    void setTextColor(int row1, int col1, int row2, int col2, const QColor& color);
    QColor textColor(int row, int col) const;  // invalid: the grid's own
    // A range's own alignment, in place of its column's.
    void setAlignment(int row1, int col1, int row2, int col2, Qt::Alignment alignment);
    Qt::Alignment cellAlignment(int row, int col) const;  // empty: the column's

    // Appends a row: the tab-separated fields go to columns 1 onwards; fields beyond
    // the last column are dropped. Without `redraw` the row is drawn by the next refresh().
    void addItem(const QString& tabbed, bool redraw = true);

    // Shows the rows of `source` (a report that keeps its rows compactly) in place of the
    // grid's, which are dropped with their merges; the columns become the source's. Reading,
    // merging and exporting work as on the grid's own rows; writing a cell copies them in.
    void setRowSource(std::shared_ptr<const GridRowSource> source);

    // While false, changes are kept and drawn by the next refresh().
    void setAutoRedraw(bool on);
    bool autoRedraw() const;
    void refresh();

    // True when a row below the fixed rows holds text in a column from 1 on: what an
    // export needs to write a file.
    bool hasDataRows() const;

    // Excel export: writes an .xlsx workbook; a name ending ".xls" is written as ".xlsx"
    // with the same base name (excelPath). Cells of numeric columns that hold a number are
    // written as numbers (shown in the column's number format when the cells are exported
    // as shown), the others as text. Returns the path written; throws GridExportError, and
    // NoDataToExport without writing anything when the grid has no data rows. Screens
    // export through exportGridFile (FileExport.h), which tells the user.
    QString exportToExcel(const QString& path, const GridExport& how) const;
    static QString excelPath(const QString& path);
    // CSV export, Windows-1252 with CRLF; the name is kept. Numbers always with ".".
    QString exportToCsv(const QString& path, const GridExport& how) const;
    // HTML export: one self-contained UTF-8 page with the grid as a table, the fixed rows
    // as its heading rows, merged ranges spanning their cells, bold cells bold and the
    // columns' alignment. Throws as exportToExcel.
    QString exportToHtml(const QString& path, const GridExport& how = {}) const;
    // PDF export through the report layer: the fixed rows but the last become the title
    // and heading lines, the last fixed row the column captions. A grid too wide for an A4
    // page goes landscape, and columns that still do not fit continue in bands on the
    // following pages with the first `how.keyCols` columns repeated. Throws as exportToExcel.
    QString exportToPdf(const QString& path, const GridExport& how = {}) const;

    // The same, with the cells as the grid shows them.
    QString exportToExcel(const QString& path, bool withFixedRows = true, bool withFixedCol = false) const
    {
        return exportToExcel(path, GridExport{.fixedRows = withFixedRows, .fixedCol = withFixedCol});
    }
    QString exportToCsv(const QString& path, bool withFixedRows = true, bool withFixedCol = false) const
    {
        return exportToCsv(path, GridExport{.fixedRows = withFixedRows, .fixedCol = withFixedCol});
    }

    QTableView* view() const;  // the scrolling rows
    ReportGridModel* model() const { return model_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Span {
        int row, col, rows, cols;
    };
    void applySpans();
    void applyWidths();
    int headingWidth(int col) const;
    void applyFixedRows();  // hides the fixed rows in the scrolling view, shows them above
    void placeHead();
    const Span* spanAt(int row, int col) const;
    void indexSpans() const;

    ReportGridModel* model_;
    GridTableView* view_;
    QTableView* head_;  // the fixed rows
    std::vector<Span> spans_;
    // The spans over each row that has any (their places in spans_, in order), kept while
    // merges are added and made again after spans go: a lookup reads one row's spans.
    mutable std::unordered_map<int, std::vector<int>> spanRows_;
    mutable bool spanRowsValid_ = false;
    std::vector<int> widths_;
    int hiddenRows_ = 0;
    bool spansPending_ = false;
};

class GridExportError : public std::runtime_error {
public:
    explicit GridExportError(const QString& text) : std::runtime_error(text.toStdString()), text_(text) {}
    QString text() const { return text_; }

private:
    QString text_;
};

// An export of a grid that has no data rows.
class NoDataToExport : public GridExportError {
public:
    NoDataToExport() : GridExportError(QStringLiteral("The grid has no data rows to export")) {}
};

}  // namespace tamvex
