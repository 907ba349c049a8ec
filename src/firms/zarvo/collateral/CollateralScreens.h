// "Pledge Imp" (ZRV_Pledge): the two collateral report imports, the pledge file load and the
// pledge detail of one date and segment with its Excel export.
#pragma once

#include <QWidget>
#include <optional>

#include "core/screen/ScreenTypes.h"

namespace tamvex {

class ZRV_Pledge : public QWidget {
    Q_OBJECT
public:
    explicit ZRV_Pledge(Session& session, QWidget* parent = nullptr);

public slots:
    void Command3_Click();  // F&O collateral report Import
    void Command6_Click();  // cash collateral report Import
    void Command1_Click();  // pledge file Import
    void Command9_Click();  // Show
    void Command8_Click();  // Export
    void Command2_Click();  // Exit(Esc)

private:
    struct Shown {
        QString date, exchange;
        bool operator==(const Shown&) const = default;
    };
    Shown boxes() const;

    Session& session_;
    QLineEdit *Text1 = nullptr, *Text2 = nullptr, *Text3 = nullptr, *Text4 = nullptr;
    QComboBox* Combo1 = nullptr;
    QPushButton *Command1 = nullptr, *Command2 = nullptr, *Command3 = nullptr, *Command4 = nullptr, *Command5 = nullptr,
                *Command6 = nullptr, *Command7 = nullptr, *Command8 = nullptr, *Command9 = nullptr;
    ReportGrid* Grid1 = nullptr;
    std::optional<Shown> shown_;
};

QWidget* openZrvPledge(Session& session, QWidget* parent);

}  // namespace tamvex
