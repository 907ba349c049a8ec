// The stock movement screen's tab "Payout Off Mkt. Trf.": the open bene-to-client transfers of
// the holding date out of the screen's Source Ben beside the clients' balances there (Grid4),
// edited and saved; the bulk import of a transfer file ("Bulk Off Mkt Trf Import") and
// "Cancel Demat Transfer", which removes what the screen booked for the holding date.
#pragma once

#include <QWidget>
#include <optional>
#include <vector>

#include "core/screen/ScreenTypes.h"
#include "movement/manual_movement/MovementHost.h"
#include "movement/payout_transfer/PayoutTransfer.h"

namespace tamvex::movement {

class PayoutTransferTab : public QWidget {
    Q_OBJECT
public:
    // `host`: the stock movement screen whose boxes the tab reads.
    PayoutTransferTab(Session& session, QWidget* host);

public slots:
    void Command11_Click();  // Show
    void Command10_Click();  // Save
    void Command8_Click();   // Bulk Off Mkt Trf Import
    void Command13_Click();  // Cancel Demat Transfer
    void Grid4_RowEdited(int row, int col);
    void Text3_LostFocus();

private:
    struct Boxes {
        QString holding, client, scrip;
        Beneficiary source;
        bool operator==(const Boxes& o) const
        {
            return holding == o.holding && client == o.client && scrip == o.scrip && source.dpCode == o.source.dpCode &&
                   source.dpAccount == o.source.dpAccount && source.clientCode == o.source.clientCode;
        }
    };
    Boxes boxes() const;
    TransferListOptions listOptions(const Boxes& b) const;
    void showLines(const TransferListOptions& o);

    Session& session_;
    QWidget& host_;
    ClientCodeBox* client_ = nullptr;
    QLineEdit *Text3 = nullptr, *Text1 = nullptr;
    QPushButton *Command11 = nullptr, *Command10 = nullptr, *Command8 = nullptr, *Command13 = nullptr;
    EditGrid* Grid4 = nullptr;
    std::optional<Boxes> shown_;
    std::vector<TransferLine> lines_;
};

}  // namespace tamvex::movement
