// The margin file import screen "Margin File Import": one NSE, BSE or MCX client margin file
// of a trade date into its margin table.
#pragma once

#include <QDialog>

#include "core/screen/ScreenTypes.h"

namespace tamvex {

class MG02Imp : public QDialog {
    Q_OBJECT
public:
    explicit MG02Imp(Session& session, QWidget* parent = nullptr);
    ~MG02Imp() override;

    // The default path of the trade date into the File Name box.
    void SetImpPath();
    void NseMarginImp();
    void BseMarginImp();
    void MCXMarginImp();

public slots:
    void Command1_Click();  // Import(F9)
    void Command2_Click();  // Exit(Esc)
    void Command3_Click();  // file dialog

private:
    void Form_Load();
    void run(int exchange);

    Session& session_;
    QRadioButton* Option1 = nullptr;
    QRadioButton* Option2 = nullptr;
    QRadioButton* Option3 = nullptr;
    QLineEdit* Text1 = nullptr;
    QLineEdit* Text2 = nullptr;
    QLineEdit* Text3 = nullptr;
    QComboBox* Combo1 = nullptr;
    QCheckBox* Check1 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;
};

extern const char* const kMg02ImpMenu;  // "mg02im"
// The screen for the menu (nullptr after telling a user without the View right).
QWidget* openMg02Imp(Session& session, QWidget* parent);

}  // namespace tamvex
