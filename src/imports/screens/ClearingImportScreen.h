// The clearing import screen "MG01/MG05/VANDU Imp": one file of a chosen File Type for a
// date (collateral statements, client registrations, last trade dates, the repledge
// holding file with its "Update"), and the "Custom Import" frame of registration rows.
#pragma once

#include <QDialog>
#include <QString>
#include <functional>

#include "core/import/ImportFrame.h"
#include "core/screen/ScreenTypes.h"

namespace tamvex {

class Mg01 : public QDialog {
    Q_OBJECT
public:
    explicit Mg01(Session& session, QWidget* parent = nullptr);
    ~Mg01() override;

    // The File Type list, in order.
    static QStringList fileTypes();

    // The readers of the File Types; each takes the Date, the File Name and the Records box.
    void NseMarginImp();
    void FOImp();
    void VanduImp();
    void MG05Imp();
    void UCCCODE();
    void UCCCODE_BSE();
    void UCCCODE_MCX();
    void UCCCODE_NCDEX();
    void UCCCODE_EXCHNCDEX();
    void UCCCODE_ICEX();
    void UCCCODE_MSEICM();
    void UCCCODE_MSEICD();
    void MAX_TRDATE();
    void REPLEDGE_HOLD_NSDL();
    // The custom reader: the frame's File Name and Records.
    void UCCCODE_CUSTOM(const QString& segment, const QString& exchange);
    // Clears the edit row of the custom frame.
    void REF();

public slots:
    void Combo2_Click();    // File Type chosen
    void Command4_Click();  // file dialog of the import
    void Command1_Click();  // Import
    void Command2_Click();  // Exit(Esc)
    void Command3_Click();  // Update (repledge ledger step)
    void Command5_Click();  // Show
    void Command6_Click();  // file dialog of the custom frame
    void Command7_Click();  // Import of the custom frame
    void Command8_Click();  // Update of the edit row
    void Grid1_Pick(int row);

private:
    void Form_Load();
    void build();
    // Runs a reader with the import boxes; moves the focus as its outcome asks.
    void runReader(kit::ImportStatus (*reader)(Session&, const kit::ImportRequest&));
    void showList();

    Session& session_;
    QString repledgeAccount_;  // the installation's setting, read when the screen opens

    QLineEdit* Text1 = nullptr;
    QLineEdit* Text2 = nullptr;
    QLineEdit* Text3 = nullptr;
    QLineEdit* Text4 = nullptr;
    QLabel* Label3 = nullptr;
    QComboBox* Combo2 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* Command4 = nullptr;

    QLineEdit* Text5 = nullptr;
    QLineEdit* Text6 = nullptr;
    QLineEdit* Text7 = nullptr;
    QLineEdit* Text8 = nullptr;
    QLineEdit* Text9 = nullptr;
    QComboBox* Combo1 = nullptr;
    QComboBox* Combo3 = nullptr;
    QComboBox* Combo4 = nullptr;
    QComboBox* Combo5 = nullptr;
    QComboBox* Combo6 = nullptr;
    QPushButton* Command5 = nullptr;
    QPushButton* Command6 = nullptr;
    QPushButton* Command7 = nullptr;
    QPushButton* Command8 = nullptr;
    ReportGrid* Grid1 = nullptr;
};

// The menu key of the screen, and the screen for it (nullptr after telling a user without
// the View right).
extern const char* const kMg01Menu;
QWidget* openMg01(Session& session, QWidget* parent);

}  // namespace tamvex
