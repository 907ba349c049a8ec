// The base of the report screens: the session, "Exit(Esc)" on the Escape key, buttons that
// Enter does not press by itself, date boxes; and the list screen over a date range.
#pragma once

#include <QWidget>
#include <initializer_list>

#include "core/screen/ScreenSupport.h"
#include "core/screen/ScreenTypes.h"

namespace tamvex {

namespace kit {

class ReportScreen : public QWidget {
    Q_OBJECT
public:
    ReportScreen(Session& session, QWidget* parent, const char* name, const QString& caption);

public slots:
    // "Exit(Esc)": closes the screen.
    virtual void Command4_Click();

protected:
    void keyPressEvent(QKeyEvent* event) override;

    // A button that Enter does not press unless it has the focus.
    static QPushButton* button(const QString& caption, const char* name);
    // Adds the buttons to the row.
    static void addButtons(QBoxLayout* row, std::initializer_list<QPushButton*> buttons);
    // A dd-mm-yyyy box: at most 10 characters, all selected on focus, Enter moves on, and
    // checked with ValidateDateTextBox when left (unless `validate` is false).
    QLineEdit* dateBox(const char* name, bool validate = true);
    // A right-aligned row of "Save" (Command1) and "Exit(Esc)" (Command4) under `top`; Exit
    // is connected.
    void addSaveAndExit(QBoxLayout* top, QPushButton*& save, QPushButton*& exit);

    Session& session_;
};

// A list screen: "Date Range" with Text1 and Text2, the screen's options widget, "Show"
// (Command2), "E&xport " (Command6) and "Exit(Esc)" (Command4) in one row, the report grid
// Grid3 under them. Exit is connected; Text1 is left unchecked.
class RangeListScreen : public ReportScreen {
protected:
    RangeListScreen(Session& session, QWidget* parent, const char* name, const QString& caption, QWidget* options);

    QLineEdit* Text1 = nullptr;
    QLineEdit* Text2 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command6 = nullptr;
    QPushButton* Command4 = nullptr;
    ReportGrid* Grid3 = nullptr;
};

}  // namespace kit
}  // namespace tamvex
