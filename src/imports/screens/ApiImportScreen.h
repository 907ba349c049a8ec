// The screen "Import API": an outside system's holding or financial file for a date.
#pragma once

#include <QDialog>

#include "core/screen/ScreenTypes.h"

namespace tamvex {

class Imp_API : public QDialog {
    Q_OBJECT
public:
    explicit Imp_API(Session& session, QWidget* parent = nullptr);
    ~Imp_API() override;

    void HOLD();  // the holding file into API_HOLD
    void FIN();   // the financial file into API_FIN

public slots:
    void Command5_Click();  // file dialog
    void Command6_Click();  // Import
    void Command1_Click();  // Exit

private:
    void Form_Load();

    Session& session_;
    QLineEdit* Text1 = nullptr;
    QLineEdit* Text3 = nullptr;
    QRadioButton* Option4 = nullptr;
    QRadioButton* Option5 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command5 = nullptr;
    QPushButton* Command6 = nullptr;
};

extern const char* const kImpApiMenu;
QWidget* openImpApi(Session& session, QWidget* parent);

}  // namespace tamvex
