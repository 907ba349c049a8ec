// "TXN/PLEDGE Charge" (TXN_PLEDGE_CHRG, menu "Auction Penalty Posting(TM)"): Show works out a
// settlement's auction penalty per trading-member client and date, Posting posts what the
// grid shows with GST (or, with "Delete Posting", removes the run). The work is in
// AuctionPenalty.
#pragma once

#include <QWidget>
#include <optional>

#include "core/screen/ScreenTypes.h"
#include "postings/auction/AuctionPenalty.h"

namespace tamvex::auction {

class TXN_PLEDGE_CHRG : public QWidget {
    Q_OBJECT
public:
    explicit TXN_PLEDGE_CHRG(Session& session, QWidget* parent = nullptr);
    void show_Pnl();
    void Text1_LostFocus();

public slots:
    void Command1_Click();  // Show
    void Command4_Click();  // Posting
    void Command5_Click();  // Exit

private:
    void Form_Load();
    PenaltyInputs inputs() const;
    Session& session_;
    QLineEdit *Text1 = nullptr, *Text2 = nullptr, *Text5 = nullptr, *Text3 = nullptr, *Text4 = nullptr,
              *Text6 = nullptr;
    QComboBox *Combo2 = nullptr, *Combo1 = nullptr;
    QCheckBox* Check2 = nullptr;
    ReportGrid* Grid1 = nullptr;
    QPushButton *Command1 = nullptr, *Command4 = nullptr, *Command5 = nullptr;
    std::optional<PenaltyInputs> shown_;  // what the grid shows
};

QWidget* openAuctionPenalty(Session& session, QWidget* parent);

}  // namespace tamvex::auction
