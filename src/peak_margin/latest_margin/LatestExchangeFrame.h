// "Exch File Import" of the "Latest Margin" screen: a folder of the day's exchange and clearing
// margin files into LATEST_MARGIN (the margin file folder import's latest-margin run), the
// proprietary rows given the "PRO CODE" (PARA.PRO_CLIENT when the screen opens).
#pragma once

#include <QGroupBox>
#include <QString>

#include "core/screen/ScreenTypes.h"

namespace tamvex::peak {

class LatestExchangeFrame : public QGroupBox {
    Q_OBJECT
public:
    LatestExchangeFrame(Session& session, QString menuKey, QWidget* screen);

public slots:
    void Text4_LostFocus();
    void Dir1_Change();
    void Command6_Click();  // Import
    void Command3_Click();  // Exit: closes the screen

private:
    Session& session_;
    QString menuKey_;
    QWidget* screen_;
    QLineEdit *Text4 = nullptr, *Text9 = nullptr, *Text5 = nullptr, *Dir1 = nullptr;
    QPushButton *Drive1 = nullptr, *Command6 = nullptr, *Command3 = nullptr;
    QListWidget* file1 = nullptr;
    QLabel* Label5 = nullptr;
    class FolderBoxes* folder_ = nullptr;
};

// Adds the frame to every "Latest Margin" window.
void addLatestExchangeFrame();

}  // namespace tamvex::peak
