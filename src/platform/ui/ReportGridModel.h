// The cells of a ReportGrid: rows kept as tab-joined text (a cell never holds a tab), so
// a grid of 200,000 rows stays small and appending a row costs one string; or read, when
// drawn or exported, from a GridRowSource that keeps them (a report of millions of rows).
//
// Row 0.. are the grid's rows (fixed rows first); column 0 is the fixed left column.
// Changes reach the view only at sync(): until then the model shows its last synced
// shape, so rows can be appended in bulk and drawn once.
#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QFont>
#include <QHash>
#include <QString>
#include <QStringView>
#include <array>
#include <limits>
#include <memory>
#include <vector>

namespace tamvex {

struct GridColumn {
    QString format;                                        // display format
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    bool numeric = false;                                  // the numeric mask
};

struct CellStyle {
    bool bold = false;
    QColor background;
    QColor foreground;
    Qt::Alignment alignment = {};  // none: the column's (fixed cells: centred)
};

// Rows a grid shows without holding them: a report that keeps its own rows compactly gives
// them to the grid as they are drawn or exported.
class GridRowSource {
public:
    virtual ~GridRowSource() = default;
    virtual int rowCount() const = 0;
    virtual int colCount() const = 0;
    // The row's cells tab-joined from column 0; fields missing at the end are empty.
    virtual QString rowText(int row) const = 0;
    virtual CellStyle style(int row, int col) const = 0;
};

class ReportGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ReportGridModel(QObject* parent = nullptr);

    // Shape.
    int gridRows() const { return source_ ? source_->rowCount() : int(rows_.size()); }
    int gridCols() const { return cols_; }
    void setGridRows(int n);
    void setGridCols(int n);
    int fixedRows() const { return fixedRows_; }
    void setFixedRows(int n) { fixedRows_ = n; }

    // Cells.
    QString text(int row, int col) const;
    QStringView textView(int row, int col) const;
    void setText(int row, int col, const QString& text);
    QString displayText(int row, int col) const;
    void appendTabbed(const QString& tabbed);  // fields go to columns 1 onwards
    // Every cell text of one row, columns 0..cols-1.
    QList<QStringView> rowCells(int row) const;

    // Shows the source's rows and columns in place of the model's own, which are dropped. A
    // view of a source row's text lasts until 255 other rows were read. Any change of a cell,
    // a style or the shape copies the source's rows in first; setGridRows(0) drops them.
    void setRowSource(std::shared_ptr<const GridRowSource> source);
    bool hasRowSource() const { return source_ != nullptr; }

    GridColumn& column(int col) { return columns_[size_t(col)]; }
    const GridColumn& column(int col) const { return columns_[size_t(col)]; }

    CellStyle style(int row, int col) const;
    void setBold(int row, int col, bool bold);
    void setBackground(int row, int col, const QColor& color);
    void setForeground(int row, int col, const QColor& color);
    void setAlignment(int row, int col, Qt::Alignment alignment);

    // Makes the view show the current content: one reset when the shape changed,
    // otherwise a repaint of every cell.
    void sync();
    bool structureChanged() const { return dirtyShape_; }

    // QAbstractTableModel
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // The font bold cells are drawn in: the view's font, made bold.
    void setBaseFont(const QFont& font);

    bool autoRedraw = true;

private:
    static quint64 key(int row, int col) { return (quint64(quint32(row)) << 32) | quint32(col); }
    void changed(int row, int col);
    const QString& sourceRow(int row) const;
    const CellStyle* styleAt(int row, int col, CellStyle& scratch) const;
    void takeSourceRows(int upTo = std::numeric_limits<int>::max());

    QFont bold_;
    std::vector<QString> rows_;
    std::vector<GridColumn> columns_;
    QHash<quint64, CellStyle> styles_;
    std::shared_ptr<const GridRowSource> source_;
    mutable std::array<std::pair<int, QString>, 256> sourceRows_;  // decoded rows, by row % 256
    int cols_ = 1;
    int fixedRows_ = 0;
    int shownRows_ = 0;
    int shownCols_ = 1;
    bool dirtyShape_ = false;
};

}  // namespace tamvex
