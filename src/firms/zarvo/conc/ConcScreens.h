// "Comc Imp/Post" (Conc_Imp): the MCX concentration-margin workbooks of a date imported, and
// the date's margins posted to the ledger with the previous run reversed.
#pragma once

#include <QWidget>

#include "core/screen/ScreenTypes.h"

namespace tamvex {

extern const char* const kConcImpMenu;  // "concimppost"

class Conc_Imp : public QWidget {
    Q_OBJECT
public:
    explicit Conc_Imp(Session& session, QWidget* parent = nullptr);

public slots:
    void Text1_LostFocus();
    void Text2_LostFocus();
    void Text6_LostFocus();
    void Command2_Click();  // the file picker
    void Command3_Click();  // Import(F9)
    void Command4_Click();  // Posting
    void Command5_Click();  // Exit(Esc)

private:
    bool checkDate(QLineEdit* box);

    Session& session_;
    QComboBox *Combo1 = nullptr, *Combo2 = nullptr, *Combo3 = nullptr;
    QLineEdit *Text1 = nullptr, *Text2 = nullptr, *Text3 = nullptr, *Text4 = nullptr, *Text5 = nullptr, *Text6 = nullptr;
    QCheckBox* Check1 = nullptr;
    QPushButton *Command2 = nullptr, *Command3 = nullptr, *Command4 = nullptr, *Command5 = nullptr;
};

QWidget* openConcImp(Session& session, QWidget* parent);

}  // namespace tamvex
