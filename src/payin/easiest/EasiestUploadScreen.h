// "Easiest OnMarket Upload" (PayinExp_Easy_CDSL): the CDSL on-market upload of an execution
// date's allocations, opened modally from the pay-in screen's "Easiest(CDSL)".
#pragma once

#include <QDialog>

#include "core/screen/ScreenTypes.h"
#include "payin/easiest/EasiestUpload.h"

namespace tamvex::payin_easiest {

class PayinExp_Easy_CDSL : public QDialog {
    Q_OBJECT
public:
    // `payinSettNo`: the pay-in screen's settlement, whose station names the proposed file.
    PayinExp_Easy_CDSL(Session& session, const QString& payinSettNo, QWidget* parent = nullptr);

    QLineEdit *Text2 = nullptr, *Text5 = nullptr, *Text3 = nullptr, *Text4 = nullptr;
    QComboBox *Combo1 = nullptr, *cmbreason = nullptr;
    QCheckBox *Check1 = nullptr, *Check2 = nullptr;
    QPushButton *Command1 = nullptr, *Command2 = nullptr, *Command3 = nullptr;

public slots:
    void SetDefaultUploadFile();
    void Check1_Click();
    void Command1_Click();  // file dialog
    void Command2_Click();  // Export(F7)
    void Command3_Click();  // Exit(Esc)

private:
    Session& session_;
    QString payinSettNo_;
    UploadProposal proposal_;
};

// "Easiest(CDSL)" of the pay-in screen: refuses an empty settlement ("Settlement No is
// Missing!"), else shows the screen modally with the settlement, its exchange number and type.
void openEasiestUpload(Session& session, QWidget* parent, const QString& settNo, const QString& orgSettNo);

}  // namespace tamvex::payin_easiest
