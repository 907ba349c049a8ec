// "tr02 temp" (tr02_temp): every NCDEX trade file of a folder into NCDEX_TR02_TEMP.
#pragma once

#include <QWidget>

#include "core/screen/ScreenTypes.h"

namespace tamvex {

class tr02_temp : public QWidget {
    Q_OBJECT
public:
    explicit tr02_temp(Session& session, QWidget* parent = nullptr);

    void setFolder(const QString& folder);  // what the folder list's change does

public slots:
    void Dir1_Click();      // Data Folder: choose the folder
    void Command6_Click();  // Import
    void Command1_Click();  // Exit

private:
    void listFiles();

    Session& session_;
    QString folder_;
    QLineEdit* Text5 = nullptr;
    QListWidget* file1 = nullptr;
    QPushButton *Dir1 = nullptr, *Command6 = nullptr, *Command1 = nullptr;
};

extern const char* const kNcdexTradeMenu;  // "trtemp"
QWidget* openNcdexTradeImport(Session& session, QWidget* parent);

}  // namespace tamvex
