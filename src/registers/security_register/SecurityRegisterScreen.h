// "Security Register": the register of securities for a period, shown in the grid under
// the firm's heading (Show), as a report (View, Dos Print) and saved as a workbook (a click
// on the picture). The work is in SecurityRegisterQuery, -Header, -Layout and -Report.
#pragma once

#include <QDialog>
#include <QString>
#include <optional>

#include "core/screen/ScreenTypes.h"
#include "registers/security_register/SecurityRegisterFiles.h"
#include "registers/security_register/SecurityRegisterLayout.h"
#include "registers/security_register/SecurityRegisterQuery.h"

namespace tamvex {

class Report;

extern const char* const kSecurityRegisterMenu;  // "SECREG"

class FrmSecurityReg : public QDialog {
    Q_OBJECT
public:
    explicit FrmSecurityReg(Session& session, QWidget* parent = nullptr);

    QLineEdit *Text1, *Text2, *Text3, *Text4, *Text5, *Text6, *Text7, *Text8, *Text9, *Text10, *Text11, *Text12;
    QPushButton *Command5, *Command2, *Command7;
    QRadioButton *Option1, *Option2, *Option3, *Option4, *Option5, *Option6, *Option7, *Option8, *Option9;
    QCheckBox *Check1, *Check2, *Check3, *Check4, *Check5, *Check6, *Check7, *Check8, *Check9, *Check10, *Check11;
    QPushButton *Command8, *Command1, *Command3, *Command6, *Command4;
    QPushButton* Picture1;  // the workbook picture
    ReportGrid* Grid1;
    QAction *m_chelp, *m_view, *m_print, *m_export, *m_exit;

    // The boxes as the query's options; a Refusal ("Invalid Date") when a period box holds no date.
    registers::SecurityRegisterOptions options() const;
    registers::RegisterGrouping grouping() const;
    bool dematNew() const { return dematNew_; }

public slots:
    void Form_Load();
    void Command8_Click();  // Show
    void Command1_Click();  // View(F11)
    void m_print_Click();   // Dos Print(F12)
    void Picture1_Click();  // save the grid as a workbook
    void Command3_Click();  // Export(F7): one register file per client
    void Command6_Click();  // Email: each client's register file mailed
    void Command5_Click();  // client lookup
    void Command2_Click();  // scrip lookup
    void Command7_Click();  // branch lookup
    void Command4_Click();  // Exit
    void showsettno_NEW();
    void Text3_LostFocus();

private:
    Report ShowSTTRep();
    QString choices() const;  // every control's state, to tell whether the grid still shows them
    registers::RegisterFileOptions fileOptions() const;
    void clientShown(const QString& code);  // the per-client runs show each client in the Client box

    Session& session_;
    bool dematNew_ = false;
    bool checking_ = false;
    std::optional<QString> shown_;  // choices() of the last Show
};

QWidget* openFrmSecurityReg(Session& session, QWidget* parent);

}  // namespace tamvex
