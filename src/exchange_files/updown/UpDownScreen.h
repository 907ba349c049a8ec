// "Up/Down Steam" (Up_Down): the day's pay-in obligations against the clients' balances, or
// the day's charges per segment; the grid saved as UPDOWN_<date>.csv.
#pragma once

#include <QWidget>
#include <optional>

#include "core/screen/ScreenTypes.h"
#include "exchange_files/updown/UpDown.h"

namespace tamvex::updown {

extern const char* const kUpDownMenu;  // "up_st"

class Up_Down : public QWidget {
    Q_OBJECT
public:
    explicit Up_Down(Session& session, QWidget* parent = nullptr);

    void SHOWDATA();
    void SHOW_EXP();

public slots:
    void Text1_LostFocus();
    void Text3_LostFocus();
    void Command5_Click();  // Show
    void Command6_Click();  // Export
    void Command2_Click();  // Exit

private:
    UpDownOptions options() const;
    void show(const std::optional<UpDownSheet>& sheet, const UpDownOptions& o);

    Session& session_;
    QStringList excluded_;
    QString ownTradingMember_;
    std::optional<UpDownOptions> shownOptions_;
    std::optional<UpDownSheet> shown_;
    QLineEdit *Text1 = nullptr, *Text3 = nullptr;
    QCheckBox* Check1 = nullptr;
    QPushButton *Command5 = nullptr, *Command6 = nullptr, *Command2 = nullptr;
    ReportGrid* Grid1 = nullptr;
};

QWidget* openUpDown(Session& session, QWidget* parent);

}  // namespace tamvex::updown
