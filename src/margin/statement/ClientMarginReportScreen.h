// The clientwise margin report screen "Clientwise Margin Report": the exchange, the day and
// the previous day with their rate settlements, one client or all, the layout and options;
// View shows the statement in the report window. Its menu opens the PCR calculation.
#pragma once

#include <QDialog>

#include "core/screen/ScreenTypes.h"
#include "margin/statement/StatementFiles.h"

namespace tamvex {

class MG02Frm : public QDialog {
    Q_OBJECT
public:
    explicit MG02Frm(Session& session, QWidget* parent = nullptr);
    ~MG02Frm() override;

    // The settlement boxes and the previous day from the date.
    void showsettno();
    // The statement options the boxes hold.
    margin::StatementOptions options() const;
    // The report that View shows; empty when nothing was built.
    const Report* lastReport() const { return report_.get(); }

public slots:
    void Combo1_Click();    // exchange chosen
    void Command1_Click();  // View(F11)
    void Command2_Click();  // Export(F7)
    void Command3_Click();  // Dos Print(F12)
    void Command6_Click();  // EMail
    void Command4_Click();  // Exit(Esc)
    void Command5_Click();  // client lookup
    void mnuCalculation_Click();
    void mnuPenalty_Click();  // "Margin Penalty Letter": the penalty letters, not modal

private:
    void Form_Load();
    // The PCR rows of the date exist; otherwise says so and opens the PCR calculation.
    bool pcrDataChecked(const QString& pcrTable);
    // The checks View, Export and EMail share; false when one refused.
    bool statementChecked(const margin::StatementOptions& o, bool checkBse);
    margin::StatementFileOptions fileOptions() const;

    Session& session_;
    std::unique_ptr<Report> report_;

    QComboBox* Combo1 = nullptr;
    QLineEdit* Text8 = nullptr;
    QRadioButton* Option[8] = {};  // Option1 .. Option7
    QLineEdit* DTP1 = nullptr;
    QLineEdit* Text1 = nullptr;
    QLineEdit* Text2 = nullptr;
    QLineEdit* Text3 = nullptr;
    QLineEdit* Text4 = nullptr;
    QLineEdit* Text5 = nullptr;
    QLineEdit* Text6 = nullptr;
    QLineEdit* Text7 = nullptr;
    QCheckBox* Check[7] = {};  // Check1 .. Check6
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* Command4 = nullptr;
    QPushButton* Command6 = nullptr;
    QPushButton* Command5 = nullptr;
};

extern const char* const kMg02FrmMenu;  // "clm"
QWidget* openMg02Frm(Session& session, QWidget* parent);

}  // namespace tamvex
