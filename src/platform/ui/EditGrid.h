// An editable grid: row 0 holds the column headings, column 0 the row numbers, cells
// from row 1 and column 1 on. Columns may be check boxes (text "1" ticked, "0" clear),
// drop-down lists (the user picks one of the column's items), locked or hidden; rows may
// be coloured. Mouse-button releases, keys, check-box clicks
// and edits are signalled; leaving a cell can be refused by the leaveCell callback.
#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <vector>

class QTableWidget;
class QTableWidgetItem;

namespace tamvex {

class EditGridTable;

class EditGrid : public QWidget {
    Q_OBJECT
public:
    explicit EditGrid(QWidget* parent = nullptr);
    ~EditGrid() override;

    // Shape, counting heading row 0 and row-number column 0.
    int rows() const;
    void setRows(int n);
    int cols() const;
    void setCols(int n);

    QString cellText(int row, int col) const;
    void setCellText(int row, int col, const QString& text);
    bool isChecked(int row, int col) const;
    void setChecked(int row, int col, bool checked);

    void setColumnCheckBox(int col, bool on);
    bool isColumnCheckBox(int col) const;
    // The user edits the column's cells by picking one of the items (an empty item lets the
    // cell be cleared); no list (the default) lets the user type. The program may still
    // write any text.
    void setColumnList(int col, const QStringList& items);
    QStringList columnList(int col) const;
    void setColumnLocked(int col, bool locked);  // not editable by the user
    void setColumnHidden(int col, bool hidden);
    bool isColumnHidden(int col) const;
    void setColumnWidth(int col, int pixels);
    void setColumnWidthChars(int col, int chars);  // width of that many average characters
    void setHeaderHeight(int pixels);

    // Fills rows from `firstRow` on with the texts (columns 1 onwards), growing the grid
    // as needed, drawn once at the end; no cellEdited signals. Empty editable cells of new
    // rows get their item when first written or edited.
    void setRowTexts(int firstRow, const std::vector<QStringList>& rows);

    void setRowBackground(int row, const QColor& color);  // every cell of the row
    QColor cellBackground(int row, int col) const;

    // The active cell (row 0 / col 0 when there is none).
    int activeRow() const;
    int activeCol() const;
    // Moves the active cell; false when leaveCell refused the move.
    bool setActiveCell(int row, int col);

    // Asked before the active cell moves; returning false keeps it where it is.
    std::function<bool(int row, int col, int newRow, int newCol)> leaveCell;

    QTableWidget* table() const;

signals:
    void mouseUp(Qt::MouseButton button, int row, int col);
    void rightButtonUp(int row, int col);
    void keyPressed(int key, Qt::KeyboardModifiers modifiers);
    void checkBoxClicked(int row, int col, bool checked);  // by the user
    void cellEdited(int row, int col);                     // text changed by the user

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTableWidgetItem* item(int row, int col) const;
    QTableWidgetItem* ensureItem(int row, int col);
    void prepareItem(QTableWidgetItem* it, int col) const;
    void onItemChanged(QTableWidgetItem* it);

    friend class EditGridTable;
    EditGridTable* table_;
    std::vector<bool> checkCols_;
    std::vector<bool> lockedCols_;
    std::vector<QStringList> lists_;
    int quiet_ = 0;  // >0 while the grid itself changes items
};

}  // namespace tamvex
