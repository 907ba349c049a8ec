// "Vou Posting" (Vou_Post): imports the day's payout request file, lists today's requests
// beside the client's balances with the payable amount (Grid1, and Grid3 for the export),
// stores the chosen bank account, deletes unposted requests, exports "Payout_Report.xlsx" and
// posts the ticked requests as unposted bank-payment vouchers.
#pragma once

#include <QWidget>
#include <optional>

#include "core/screen/ScreenTypes.h"

namespace tamvex {

class Vou_Post : public QWidget {
    Q_OBJECT
public:
    explicit Vou_Post(Session& session, QWidget* parent = nullptr);

    void SHOWDATA();
    void GRIDDATA();
    void SaveData();

public slots:
    void Command2_Click();  // picks the file
    void Command3_Click();  // Import(F9)
    void Command1_Click();  // Show(F8)
    void Command7_Click();  // Save
    void Command6_Click();  // Delete
    void Command8_Click();  // Export
    void Command4_Click();  // Posting
    void Command5_Click();  // Exit(Esc)
    void Check1_Click();
    void Text2_LostFocus();
    void Text6_LostFocus();

private:
    void GETDATA(int row);
    void chequeNumbers();
    bool chequeBoxReads();  // false, after telling, when "Chq No" holds text but no number
    void bankCodes();

    Session& session_;
    QLineEdit *Text4 = nullptr, *Text3 = nullptr, *Text5 = nullptr, *Text1 = nullptr, *Text2 = nullptr, *Text6 = nullptr;
    QPushButton *Command1 = nullptr, *Command2 = nullptr, *Command3 = nullptr, *Command4 = nullptr, *Command5 = nullptr,
                *Command6 = nullptr, *Command7 = nullptr, *Command8 = nullptr;
    QCheckBox* Check1 = nullptr;
    EditGrid* Grid1 = nullptr;
    ReportGrid* Grid3 = nullptr;
    std::optional<QString> shownCode_;  // the "Code" of the last listing
};

extern const char* const kPayoutVoucherMenu;  // "payvou"
QWidget* openVouPost(Session& session, QWidget* parent);

}  // namespace tamvex
