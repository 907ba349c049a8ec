// "Adhoc Imp/Post" (Adhoc_Imp): a commodity exchange's ad-hoc charge file of a date staged
// ("Import(F9)") and posted or cancelled ("Posting").
#pragma once

#include <QWidget>

#include "core/screen/ScreenTypes.h"

namespace tamvex {

class Adhoc_Imp : public QWidget {
    Q_OBJECT
public:
    explicit Adhoc_Imp(Session& session, QWidget* parent = nullptr);

public slots:
    void Command2_Click();  // the file dialog
    void Command3_Click();  // Import(F9)
    void Command4_Click();  // Posting
    void Command5_Click();  // Exit(Esc)
    void POST();

private:
    Session& session_;
    QLineEdit *Text3 = nullptr, *Text5 = nullptr, *Text4 = nullptr;
    QComboBox* Combo3 = nullptr;
    QCheckBox* Check1 = nullptr;
    QPushButton *Command2 = nullptr, *Command3 = nullptr, *Command4 = nullptr, *Command5 = nullptr;
};

QWidget* openAdhocImp(Session& session, QWidget* parent);

}  // namespace tamvex
