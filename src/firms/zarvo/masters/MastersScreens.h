// "Percentage" (Per_zrv): the percentage and MTM flag of each F&O client, typed in the grid
// and saved; "Margin Position" (MARGIN_ZRV): the margin position register of a date.
#pragma once

#include <QWidget>
#include <initializer_list>
#include <optional>

#include "core/screen/ScreenTypes.h"

namespace tamvex {

// A master screen: its boxes with Show(F8), Save, Export and Exit(Esc) in the frame "Master"
// over the editable grid. Show lays out the grid, fills it and remembers the Text1 it shows.
class ZarvoMasterScreen : public QWidget {
    Q_OBJECT
public:
    virtual void GridHeader() = 0;
    virtual void SHOWDATA() = 0;

public slots:
    void Command1_Click();              // Show(F8)
    virtual void Command2_Click() = 0;  // Save
    virtual void Command3_Click() = 0;  // Export
    void Command5_Click();              // Exit(Esc)

protected:
    ZarvoMasterScreen(Session& session, QWidget* parent, const char* name, const QString& title);
    // The frame with the boxes and then the buttons, the grid under it; the buttons and Esc
    // connected.
    void layOut(std::initializer_list<QWidget*> boxes);
    // A Refusal when Text1 no longer says what the grid shows.
    void requireShownBox() const;

    Session& session_;
    QLineEdit* Text1 = nullptr;
    QPushButton *Command1 = nullptr, *Command2 = nullptr, *Command3 = nullptr, *Command5 = nullptr;
    EditGrid* Grid1 = nullptr;
    std::optional<QString> shown_;
};

class Per_zrv : public ZarvoMasterScreen {
    Q_OBJECT
public:
    explicit Per_zrv(Session& session, QWidget* parent = nullptr);

    void GridHeader() override;
    void SHOWDATA() override;

public slots:
    void Command2_Click() override;  // Save
    void Command3_Click() override;  // Export

private:
    QLineEdit* Text2 = nullptr;
};

class MARGIN_ZRV : public ZarvoMasterScreen {
    Q_OBJECT
public:
    explicit MARGIN_ZRV(Session& session, QWidget* parent = nullptr);

    void GridHeader() override;
    void SHOWDATA() override;

public slots:
    void Command2_Click() override;  // Save
    void Command3_Click() override;  // Export
};

QWidget* openPerZrv(Session& session, QWidget* parent);
QWidget* openMarginZrv(Session& session, QWidget* parent);

}  // namespace tamvex
