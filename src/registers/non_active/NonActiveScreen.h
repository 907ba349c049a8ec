// "Non Active Client" (NonActive_Client, menu Non_active): the clients dormant for twelve
// months up to a date, from the capital-market or the commodity back office, in a grid
// exported as Inactive_Client.xlsx. The work is in NonActiveClients.
#pragma once

#include <QWidget>

#include "core/screen/ScreenTypes.h"
#include "core/screen/ShownChoices.h"
#include "registers/non_active/NonActiveClients.h"

namespace tamvex::registers {

inline constexpr const char* kNonActiveMenu = "Non_active";

class NonActive_Client : public QWidget {
    Q_OBJECT
public:
    explicit NonActive_Client(Session& session, QWidget* parent = nullptr);

    NonActiveOptions options() const;

public slots:
    void Command1_Click();  // Show (F8)
    void Command2_Click();  // Exit(Esc)
    void Picture1_Click();  // Export to Excel

private:
    void Form_Load();
    void Text1_LostFocus();

    Session& session_;
    QRadioButton *Option1 = nullptr, *Option2 = nullptr;
    QLineEdit *Text1 = nullptr, *Text4 = nullptr;
    QPushButton *Command1 = nullptr, *Command2 = nullptr;
    QToolButton* Picture1 = nullptr;
    ReportGrid* Grid1 = nullptr;
    kit::ShownChoices<NonActiveOptions> shown_;  // the choices of the rows the grid holds
};

QWidget* openNonActiveClients(Session& session, QWidget* parent);

}  // namespace tamvex::registers
