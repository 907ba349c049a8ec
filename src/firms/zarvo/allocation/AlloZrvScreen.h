// "ALLOCATION" (ALLO_ZRV, menu "Deposit and Allocation"): ledger balances per segment beside
// the clearing corporation's cash allocation, trading-member or custodial-participant view.
#pragma once

#include <QWidget>
#include <optional>

#include "core/screen/ScreenTypes.h"
#include "firms/zarvo/allocation/Allocation.h"

namespace tamvex {

class ALLO_ZRV : public QWidget {
    Q_OBJECT
public:
    explicit ALLO_ZRV(Session& session, QWidget* parent = nullptr);

public slots:
    void Form_Load();
    void Command1_Click();  // Show
    void Command4_Click();  // Export
    void Command5_Click();  // Exit

private:
    zarvo::allocation::AllocationOptions options() const;
    Session& session_;
    QLineEdit *Text1 = nullptr, *Text2 = nullptr, *Text3 = nullptr;
    QCheckBox* Check1 = nullptr;
    QPushButton *Command1 = nullptr, *Command4 = nullptr, *Command5 = nullptr;
    ReportGrid* Grid1 = nullptr;
    struct Shown {
        QString date, rate, rplg;
        bool cp = false;
        bool operator==(const Shown&) const = default;
    };
    std::optional<Shown> shown_;
    Shown boxes() const;
};

namespace zarvo::allocation {
extern const char* const kAlloZrvMenu;  // "dep_allo"
QWidget* openAlloZrv(Session& session, QWidget* parent);
}  // namespace zarvo::allocation

}  // namespace tamvex
