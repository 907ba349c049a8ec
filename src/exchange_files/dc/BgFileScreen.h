// "BG File" (BG_FILE): the NSE clearing (DC) files of a settlement imported into their
// tables and shown, and the "ASBA" frame that posts the DCFUNDSOBG pay-in and pay-out.
#pragma once

#include <QWidget>

#include "core/screen/ScreenTypes.h"

namespace tamvex {

namespace dc {
enum class DcFile;
}

class BG_FILE : public QWidget {
    Q_OBJECT
public:
    explicit BG_FILE(Session& session, QWidget* parent = nullptr);

public slots:
    void Option_Click();    // any file type chosen
    void Command1_Click();  // file picker
    void Command3_Click();  // Import
    void Command2_Click();  // Show
    void Command4_Click();  // Exit(Esc)
    void Command5_Click();  // Posting

private:
    void Form_Load();
    dc::DcFile chosen() const;
    QString chosenCaption() const;  // the chosen file type as its button names it

    Session& session_;
    QRadioButton *Option1 = nullptr, *Option2 = nullptr, *Option4 = nullptr, *Option5 = nullptr, *Option6 = nullptr,
                 *Option7 = nullptr;
    QComboBox* Combo3 = nullptr;
    QLineEdit *Text6 = nullptr, *Text2 = nullptr, *Text4 = nullptr, *Text5 = nullptr;
    QPushButton *Command1 = nullptr, *Command2 = nullptr, *Command3 = nullptr, *Command4 = nullptr, *Command5 = nullptr;
    QCheckBox* Check2 = nullptr;
    QGroupBox* Frame2 = nullptr;
    ReportGrid* Grid1 = nullptr;
};

extern const char* const kBgFilesMenu;  // "bg_files"
QWidget* openBgFile(Session& session, QWidget* parent);

}  // namespace tamvex
