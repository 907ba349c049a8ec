// The margin posting screen "Margin(MG02)  Posting": the MG02 client margin posting of a
// margin date (its reverse margin date, posting date, control account and "Delete Only"),
// the frame "OFS Margin Posting" (OFS bids of a settlement) and the frame "ASM Margin Posting".
#pragma once

#include <QDialog>

#include "core/screen/ScreenTypes.h"

namespace tamvex {

class MG02POST : public QDialog {
    Q_OBJECT
public:
    explicit MG02POST(Session& session, QWidget* parent = nullptr);
    ~MG02POST() override;

public slots:
    void Text1_LostFocus();  // the reverse margin date and the posting date follow the margin date
    void Command1_Click();   // Proceed(F9)
    void Command2_Click();   // Exit(Esc)
    void Combo3_LostFocus(); // the OFS dates follow the settlement
    void Command3_Click();   // Proceed(F9) of the OFS frame
    void Text11_LostFocus(); // the release date follows the ASM margin date
    void Command4_Click();   // Proceed(F9) of the ASM frame
    void Command5_Click();   // the ASM file

private:
    void Form_Load();
    QGroupBox* ofsFrame();
    QGroupBox* asmFrame();

    Session& session_;
    QLineEdit* Text1 = nullptr;
    QLineEdit* Text2 = nullptr;
    QLineEdit* Text3 = nullptr;
    QLineEdit* Text4 = nullptr;
    QLineEdit* Text5 = nullptr;
    QCheckBox* Check1 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    // OFS Margin Posting
    QComboBox* Combo1 = nullptr;
    QComboBox* Combo3 = nullptr;
    QDateEdit* DTP1 = nullptr;
    QDateEdit* DTP2 = nullptr;
    QDateEdit* DTP3 = nullptr;
    QDateEdit* DTP4 = nullptr;
    QLineEdit* Text10 = nullptr;
    QLineEdit* Text6 = nullptr;
    QCheckBox* Check2 = nullptr;
    QPushButton* Command3 = nullptr;
    // ASM Margin Posting
    QComboBox* Combo2 = nullptr;
    QLineEdit* Text11 = nullptr;
    QLineEdit* Text12 = nullptr;
    QLineEdit* Text7 = nullptr;
    QLineEdit* Text8 = nullptr;
    QLineEdit* Text9 = nullptr;
    QCheckBox* Check3 = nullptr;
    QPushButton* Command4 = nullptr;
    QPushButton* Command5 = nullptr;
};

extern const char* const kMg02PostMenu;  // "mg02post"
QWidget* openMg02Post(Session& session, QWidget* parent);

}  // namespace tamvex
