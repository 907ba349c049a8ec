// "Auction Rate" (Auc_Rate): a settlement's pay-in shortfall valued at auction rates, the
// PRO and FINAL rates edited in the grid and saved, the provision posted and reversed.
#pragma once

#include <QWidget>
#include <functional>
#include <optional>

#include "core/screen/ScreenTypes.h"
#include "postings/auction_rate/AuctionRate.h"

namespace tamvex {

class Auc_Rate : public QWidget {
    Q_OBJECT
public:
    explicit Auc_Rate(Session& session, QWidget* parent = nullptr);

    void GridHeader();  // header texts, formats and locks of the current mode
    void SHOWDATA();    // the shortfall into the grid
    void POST();        // the provision run

public slots:
    void Command1_Click();  // &Show(F8)
    void Command2_Click();  // Save
    void Command4_Click();  // Posting
    void Command3_Click();  // Rev Posting
    void Command5_Click();  // &Exit(Esc)
    void Check1_Click();
    void Text5_LostFocus();
    void Text7_LostFocus();

private:
    auction_rate::ShowOptions boxes() const;
    auction_rate::PostOptions postBoxes() const;
    // Runs a posting with the buttons held: its error shown with "at Line No:" (and "1" once
    // it had deleted the earlier run), else "Posted Successfully".
    void runPosting(const std::function<qint64(bool*)>& post);

    Session& session_;
    QLineEdit *Text1 = nullptr, *Text2 = nullptr, *Text3 = nullptr, *Text4 = nullptr, *Text5 = nullptr,
              *Text6 = nullptr, *Text7 = nullptr;
    QCheckBox* Check1 = nullptr;
    QPushButton *Command1 = nullptr, *Command2 = nullptr, *Command3 = nullptr, *Command4 = nullptr,
                *Command5 = nullptr;
    EditGrid* Grid1 = nullptr;
    std::optional<auction_rate::ShowOptions> shown_;  // what the grid shows
};

QWidget* openAucRate(Session& session, QWidget* parent);

}  // namespace tamvex
