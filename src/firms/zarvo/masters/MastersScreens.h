// "Percentage" (Per_zrv): the percentage and MTM flag of each F&O client, typed in the grid
// and saved; "Margin Position" (MARGIN_ZRV): the margin position register of a date.
#pragma once

#include <QWidget>
#include <optional>

class QLineEdit;
class QPushButton;

namespace tamvex {

class Session;
class EditGrid;

class Per_zrv : public QWidget {
    Q_OBJECT
public:
    explicit Per_zrv(Session& session, QWidget* parent = nullptr);

    void GridHeader();
    void SHOWDATA();

public slots:
    void Command1_Click();  // Show(F8)
    void Command2_Click();  // Save
    void Command3_Click();  // Export
    void Command5_Click();  // Exit(Esc)

private:
    Session& session_;
    QLineEdit *Text1 = nullptr, *Text2 = nullptr;
    QPushButton *Command1 = nullptr, *Command2 = nullptr, *Command3 = nullptr, *Command5 = nullptr;
    EditGrid* Grid1 = nullptr;
    std::optional<QString> shownCode_;
};

class MARGIN_ZRV : public QWidget {
    Q_OBJECT
public:
    explicit MARGIN_ZRV(Session& session, QWidget* parent = nullptr);

    void GridHeader();
    void SHOWDATA();

public slots:
    void Command1_Click();  // Show(F8)
    void Command2_Click();  // Save
    void Command3_Click();  // Export
    void Command5_Click();  // Exit(Esc)

private:
    Session& session_;
    QLineEdit* Text1 = nullptr;
    QPushButton *Command1 = nullptr, *Command2 = nullptr, *Command3 = nullptr, *Command5 = nullptr;
    EditGrid* Grid1 = nullptr;
    std::optional<QString> shownDate_;
};

QWidget* openPerZrv(Session& session, QWidget* parent);
QWidget* openMarginZrv(Session& session, QWidget* parent);

}  // namespace tamvex
