// The penalty letter screen "Penalty_Letter": a margin date range and one client or all;
// View shows the letters, Export writes one PDF per margin date and client, Dos Print
// writes the screen's letters and hands the file to the print command.
#pragma once

#include <QDialog>

#include "core/screen/ScreenTypes.h"

namespace tamvex {

namespace margin {
struct PenaltyLetterOptions;
}

class PENLTR1 : public QDialog {
    Q_OBJECT
public:
    explicit PENLTR1(Session& session, QWidget* parent = nullptr);
    ~PENLTR1() override;

public slots:
    void Command1_Click();  // View(F11)
    void Command2_Click();  // Dos Print(F12)
    void Command3_Click();  // Export(F7)
    void Command4_Click();  // Exit(Esc)
    void Command5_Click();  // F3: client help

private:
    void Form_Load();
    margin::PenaltyLetterOptions options() const;

    Session& session_;
    QLineEdit* Text1 = nullptr;
    QLineEdit* Text2 = nullptr;
    QLineEdit* Text3 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* Command4 = nullptr;
    QPushButton* Command5 = nullptr;
};

// Opens the screen (not modal) with the rights of the clientwise margin report.
QWidget* openPenltr1(Session& session, QWidget* parent);

}  // namespace tamvex
