// What the lookup dialogs share: the read-only list bound to a query result, and the
// opening of a dialog (result members emptied and the first query run before the window
// shows, every opening afresh).
#pragma once

#include <QDialog>
#include <QStringList>
#include <QTableView>
#include <exception>
#include <functional>

#include "core/lookups/LookupQuery.h"

namespace tamvex {

class Session;
class LookupModel;

// The list of a lookup dialog: a title row and a narrow column 0 that hold no data; the
// result's columns fill columns 1, 2, ...; one row per result row. Rows beyond the first
// page are read as the list scrolls.
class LookupGrid : public QTableView {
    Q_OBJECT
public:
    explicit LookupGrid(QWidget* parent = nullptr);

    // Reads further rows: (rows read so far, how many) -> rows.
    using Fetch = std::function<LookupRows(qint64 offset, int limit)>;

    // Binds the list to a result: the titles of columns 1.., its first rows, and how to read
    // on (nothing more when `more` is empty or the first rows are fewer than a page).
    // The first data row, column 1, becomes current.
    void bind(const QStringList& titles, LookupRows first, Fetch more = {});
    // A list without data, keeping the columns.
    void clearRows();

    int dataRows() const;  // rows read so far
    int cols() const;      // counting column 0
    QString text(int row, int col) const;  // data row from 0, column from 1; empty outside
    QString title(int col) const;
    void setTitle(int col, const QString& title);
    void setWidthTwips(int col, int twips);  // 0 hides the column
    void setTitleHeightTwips(int twips);

    // The current data row (-1 when none) and column (1 when no cell is current).
    int currentDataRow() const;
    int currentCol() const;
    void setCurrentCell(int row, int col);

    // Reports a failed read of further rows (the list keeps what it has).
    std::function<void(const std::exception&)> onError;

signals:
    // A click in the list (after the clicked row became current) or on the title row
    // (after the first row became current).
    void cellClicked();
    // Enter in the list.
    void enterPressed();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void titleClicked(int section);
    LookupModel* model_;
};

// A lookup dialog: opening (exec, open or show) first runs Form_Load, which empties the
// result members, puts the controls to their opening state and runs the first query. A
// failure of Form_Load reaches the caller and the window does not open.
class LookupDialog : public QDialog {
    Q_OBJECT
public:
    int exec() override;
    void setVisible(bool visible) override;

protected:
    LookupDialog(Session& session, QWidget* parent);

    virtual void Form_Load() = 0;
    // Where the window goes when it opens; the system's placement unless overridden.
    virtual void place() {}

    // Runs a search from an event; a failure is shown and the list left as it was.
    void guarded(const std::function<void()>& work);
    // The error handler for the list's further reads.
    std::function<void(const std::exception&)> errorHandler();

    int twipsX(int twips) const;
    int twipsY(int twips) const;
    // Dialog size from its inner area in twips.
    void resizeTwips(int width, int height);

    Session& session_;

private:
    bool loaded_ = false;
};

}  // namespace tamvex
