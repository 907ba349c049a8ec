// The screen "Financial and Bank Book Export" (FIN_BANK): the weekly client ledger balance
// files in three layouts, the bank balance files, and the custodial participant master
// import (frame "CP MASTER").
#pragma once

#include <QWidget>
#include <optional>

#include "core/screen/ScreenTypes.h"
#include "weekly/fin_bank/FinBankRequest.h"
#include "weekly/shared/WeeklyScreenParts.h"

namespace tamvex {

class FIN_BANK : public QWidget {
    Q_OBJECT
public:
    explicit FIN_BANK(Session& session, QWidget* parent = nullptr);
    ~FIN_BANK() override;

    // The boxes as "Show" reads them; false (after "Invalid Date") when a date box is wrong.
    bool readRequest(finbank::FinBankRequest& request);
    const finbank::FinBankParameters& parameters() const { return parameters_; }
    // The boxes of the last "Show" that filled the grid.
    const std::optional<finbank::FinBankRequest>& shown() const { return shown_; }

public slots:
    void Command2_Click();  // Show
    void Command6_Click();  // Export
    void Command4_Click();  // Exit(Esc)
    void Command1_Click();  // browse for the CP master file
    void Command3_Click();  // Import
    void Text1_LostFocus();
    void Text2_LostFocus();
    void Combo1_LostFocus();

private:
    void buildControls();
    void Form_Load();
    // Show of the boxes read; false when nothing was shown.
    bool showFile(const finbank::FinBankRequest& request);
    // The file's days checked (and built when the user agrees); false (the user was told) when
    // days are missing. The days built are added to `built`.
    bool haveFileDays(const finbank::FinBankRequest& request, int* built = nullptr);

    Session& session_;

    weekly::FocusOuts focusOuts_;
    finbank::FinBankParameters parameters_;
    std::optional<finbank::FinBankRequest> shown_;

    QLineEdit* Text1 = nullptr;
    QLineEdit* Text2 = nullptr;
    QLineEdit* Text3 = nullptr;
    QLineEdit* Text4 = nullptr;
    QLineEdit* Text5 = nullptr;
    QLineEdit* Text6 = nullptr;
    QLabel* Label2 = nullptr;
    QComboBox* Combo1 = nullptr;
    QComboBox* Combo2 = nullptr;
    QRadioButton* Option1 = nullptr;
    QRadioButton* Option2 = nullptr;
    QRadioButton* Option4 = nullptr;
    QRadioButton* Option5 = nullptr;
    QCheckBox* Check1 = nullptr;
    QCheckBox* Check2 = nullptr;
    QCheckBox* Check3 = nullptr;
    QCheckBox* Check4 = nullptr;
    QCheckBox* Check5 = nullptr;
    QCheckBox* Check6 = nullptr;
    QCheckBox* Check7 = nullptr;
    QGroupBox* Frame1 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* Command4 = nullptr;
    QPushButton* Command6 = nullptr;
    ReportGrid* Grid1 = nullptr;
};

// The screen for the menu entry "finbank"; nullptr (after telling the user) when the user
// may not view it.
QWidget* openFinBankScreen(Session& session, QWidget* parent);
void registerFinBankScreen(MenuRegistry& registry);

}  // namespace tamvex
