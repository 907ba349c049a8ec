// "Allocation Report File Import" (AllocationReportFile, menu "Allocation Reporting Files"),
// shown modally: the exchange and report chosen, the files a report expects, the import of a
// date's files from a folder (AllocationImport), the record counts of the date and their CSV.
// Rights go by "m_allocfileimp": View to open, Add to import.
#pragma once

#include <QWidget>

#include "core/screen/ScreenTypes.h"

namespace tamvex::peak {
class FolderBoxes;
}

namespace tamvex::allocation {

inline constexpr const char* kAllocationFileMenu = "m_allocfileimp";

class AllocationReportFile : public QWidget {
    Q_OBJECT
public:
    explicit AllocationReportFile(Session& session, QWidget* parent = nullptr);

public slots:
    void Combo2_Click();
    void Combo1_Click();
    void Text4_LostFocus();
    void Dir1_Change();
    void Command6_Click();  // Import
    void Command1_Click();  // Show File Records
    void Command2_Click();  // XL
    void Command3_Click();  // Exit

private:
    void Form_Load();
    Session& session_;
    QComboBox *Combo2 = nullptr, *Combo1 = nullptr;
    QLineEdit *Text3 = nullptr, *Text4 = nullptr, *Text5 = nullptr, *Dir1 = nullptr, *Text1 = nullptr;
    QPlainTextEdit* Text2 = nullptr;
    QPushButton *Drive1 = nullptr, *Command6 = nullptr, *Command3 = nullptr, *Command2 = nullptr, *Command1 = nullptr;
    QListWidget* file1 = nullptr;
    QLabel* Label5 = nullptr;
    peak::FolderBoxes* folder_ = nullptr;
    ReportGrid* Grid1 = nullptr;
};

QWidget* openAllocationReportFile(Session& session, QWidget* parent);

}  // namespace tamvex::allocation
