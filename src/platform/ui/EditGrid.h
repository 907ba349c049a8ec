// An editable grid: row 0 holds the column headings, column 0 the row numbers, cells
// from row 1 and column 1 on. Columns may be check boxes (text "1" ticked, "0" clear),
// drop-down lists (the user picks one of the column's items), locked or hidden; rows may
// be coloured. Mouse-button releases, keys, check-box clicks
// and edits are signalled; leaving a cell can be refused by the leaveCell callback.
// A key that runs a command (a button's F9 or Alt key, a menu's key) first ends the edit in
// progress, as leaving the cell would: the typed text goes into the cell and a cell changed
// since it became active is checked by leaveCell; a refusal there leaves the command unrun
// (Esc only takes the text). The focus leaving the grid for another control of its window
// ends the edit the same way.
// The cells live in the grid's own model, each column's texts held once each, so a grid of
// millions of rows stays small.
#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <vector>

class QTableView;

namespace tamvex {

class EditGridModel;
class EditGridView;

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
    int columnWidth(int col) const;
    void resizeColumnToContents(int col);
    void setHeaderHeight(int pixels);
    // Every cell of the column drawn so (none set: the view's default).
    void setColumnAlignment(int col, Qt::Alignment alignment);
    Qt::Alignment cellAlignment(int row, int col) const;

    // What row `row`'s heading shows in place of its number; empty gives the number back.
    void setRowHeading(int row, const QString& text);
    QString rowHeading(int row) const;

    // Fills rows from `firstRow` on with the texts (columns 1 onwards, a missing one empty),
    // growing the grid as needed, drawn once at the end; no cellEdited signals.
    void setRowTexts(int firstRow, const std::vector<QStringList>& rows);
    // The same for `count` rows whose texts come from `text(i, col)`, i counting the filled
    // rows from 0 and col the grid's column; nothing of the rows is held but the cells.
    void setRowTexts(int firstRow, int count, const std::function<QString(int i, int col)>& text);

    void setRowBackground(int row, const QColor& color);  // every cell of the row
    QColor cellBackground(int row, int col) const;        // invalid when none

    // The active cell (row 0 / col 0 when there is none).
    int activeRow() const;
    int activeCol() const;
    // Moves the active cell; false when leaveCell refused the move.
    bool setActiveCell(int row, int col);
    // Opens the cell's editor when the user may edit it.
    void editCell(int row, int col);

    // Asked before the active cell moves; returning false keeps it where it is. When the
    // grid's edit ends without a move (a command's key, the focus going elsewhere), newRow
    // and newCol are 0.
    std::function<bool(int row, int col, int newRow, int newCol)> leaveCell;

    // Ends the edit in progress: the open editor's text into its cell, then, with `check`,
    // leaveCell for the active cell when the user changed it since it became active. False
    // when leaveCell refused.
    bool finishEdit(bool check = true);

    // Has the user changed a cell since the program last filled the grid (setRowTexts from
    // row 1, or cut it to its heading row) or marked its edits saved?
    bool hasUnsavedEdits() const { return userEdits_ && !choicesOnly_; }
    void markSaved() { userEdits_ = false; }
    // The cells are choices for a run (dates, ticks), not data the screen saves: its edits
    // never count as unsaved.
    void setChoicesOnly(bool on) { choicesOnly_ = on; }

    QTableView* view() const;

signals:
    void mouseUp(Qt::MouseButton button, int row, int col);
    void rightButtonUp(int row, int col);
    void keyPressed(int key, Qt::KeyboardModifiers modifiers);
    void checkBoxClicked(int row, int col, bool checked);  // by the user
    void cellEdited(int row, int col);                     // text changed by the user
    // The active cell moved (not when leaveCell refused); 0 / 0 for none.
    void currentCellChanged(int row, int col, int previousRow, int previousCol);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool isCell(int row, int col) const { return row >= 1 && col >= 1 && row < rows() && col < cols(); }
    template <typename Text>
    void fillRows(int firstRow, int count, const Text& text);

    friend class EditGridModel;
    friend class EditGridView;
    void focusMoved(QWidget* from, QWidget* to);

    EditGridModel* model_;
    EditGridView* view_;
    std::vector<QStringList> lists_;
    bool userEdits_ = false;
    bool choicesOnly_ = false;
    bool activeCellEdited_ = false;  // the user changed the active cell since it became active
    bool finishing_ = false;
};

}  // namespace tamvex
