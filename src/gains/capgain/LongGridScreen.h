// "Long Grid" (Long_Grid): the capital gain statement of the last FIFO run on this connection,
// opened modally by "Grid Show" of the FIFO screen; rights go through the FIFO screen's key.
#pragma once

#include <QDialog>
#include <optional>

#include "core/screen/ScreenTypes.h"
#include "gains/capgain/LongGrid.h"

namespace tamvex {

extern const char* const kLongGridMenu;  // "LONG_MTF"

class Long_Grid : public QDialog {
    Q_OBJECT
public:
    explicit Long_Grid(Session& session, QWidget* parent = nullptr);

    void Form_Load();
    // The boxes as the statement reads them.
    gains::LongGridOptions options() const;
    void setInput(const gains::LongGridInput& input);

public slots:
    void Command5_Click();  // Show
    void Command8_Click();  // E&xport
    void Command4_Click();  // Exit(Esc)

private:
    Session& session_;
    QLineEdit *Text1 = nullptr, *Text2 = nullptr, *Text3 = nullptr, *Text4 = nullptr, *Text5 = nullptr;
    QComboBox *Combo1 = nullptr, *Combo2 = nullptr;
    QCheckBox* Check1 = nullptr;
    QPushButton *Command5 = nullptr, *Command8 = nullptr, *Command4 = nullptr;
    ReportGrid* Grid1 = nullptr;
    gains::LongGridInput input_;                   // the FIFO screen's period and rate basis
    std::optional<gains::LongGridOptions> shown_;  // what the grid shows
};

// Puts a sheet into a report grid, replacing what it held.
void showSheet(ReportGrid& grid, const gains::StatementSheet& sheet);

// "Grid Show": opens Long_Grid modally with the FIFO screen's client, period, rate basis and
// settlements (gains::gridShowInput); returns when it closes. Refused without the view right
// on LONG_MTF.
void openLongGrid(Session& session, QWidget* parent, const gains::LongGridInput& input);

}  // namespace tamvex
