// The stock movement screen's tab "Manual Movement": one client's holdings in the manual grid
// Grid3, picked by hand ("Flag" or "Trf. Qty"), recorded as moves into the screen's Target Ben.
// The screen's "Show" and "Save" run ManualHoldingBlock and Save while "Transaction Type"
// reads "Manual Movement"; the dates, accounts and boxes are the screen's own.
#pragma once

#include <QWidget>
#include <initializer_list>
#include <optional>
#include <vector>

#include "movement/manual_movement/ManualMovement.h"
#include "movement/manual_movement/MovementHost.h"

namespace tamvex {
class Session;
class EditGrid;
}  // namespace tamvex

namespace tamvex::movement {

// Right-aligns the data cells of the columns (numbers).
void rightAlign(EditGrid& grid, std::initializer_list<int> cols);

class ManualMovementTab : public QWidget {
    Q_OBJECT
public:
    // `host`: the stock movement screen whose boxes the tab reads.
    ManualMovementTab(Session& session, QWidget* host);

public slots:
    void ManualHoldingBlock();  // "Show"
    void Save();                // "Save"
    void Grid3_CheckBoxClicked(int row, int col);
    void Grid3_CellEdited(int row, int col);

private:
    struct Boxes {
        HostBoxes host;
        QString client;
    };
    Boxes boxes() const;
    // The typed quantity of a row, read as a person reads it.
    double trfQty(int row) const;

    Session& session_;
    QWidget& host_;
    ClientCodeBox* client_ = nullptr;
    EditGrid* Grid3 = nullptr;
    struct Shown {
        Boxes boxes;
        bool saved = false;
    };
    std::optional<Shown> shown_;
};

}  // namespace tamvex::movement
