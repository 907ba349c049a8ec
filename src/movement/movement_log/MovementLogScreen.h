// "Movement Log" (Movement_log): the movement log of one day, exchange and transaction type, in
// summary or in detail, and its export. Opened from the stock movement screen's "LOG REPORT".
#pragma once

#include <QWidget>
#include <optional>

#include "core/screen/ScreenTypes.h"
#include "movement/movement_log/MovementLog.h"

namespace tamvex::movement {

class FrmMovementLog : public QWidget {
    Q_OBJECT
public:
    explicit FrmMovementLog(Session& session, QWidget* parent = nullptr);

public slots:
    void Command5_Click();  // Show
    void Command8_Click();  // Export
    void Command4_Click();  // Exit
    void Text1_LostFocus();
    void Text2_LostFocus();

private:
    struct Boxes {
        QString from, to, exchange, type;
        bool detail = false;
        bool operator==(const Boxes&) const = default;
    };
    Boxes boxes() const;

    Session& session_;
    QLineEdit *Text1 = nullptr, *Text2 = nullptr;
    QComboBox *Combo1 = nullptr, *CmbTrxnType = nullptr;
    QRadioButton *Option1 = nullptr, *Option2 = nullptr;
    QPushButton *Command5 = nullptr, *Command8 = nullptr, *Command4 = nullptr;
    ReportGrid* Grid1 = nullptr;
    std::optional<Boxes> shown_;
};

// Opens the log (one window at a time); nullptr without the right to view the stock movement.
QWidget* openMovementLog(Session& session, QWidget* parent);

}  // namespace tamvex::movement
