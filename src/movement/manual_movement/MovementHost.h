// What the tabs added to the stock movement screen read from its boxes above the tabs (by
// their control names): the dates, the beneficiary accounts and the check boxes. A box the
// screen does not carry reads as empty or clear.
#pragma once

#include <QString>
#include <QWidget>

#include "core/screen/ScreenTypes.h"
#include "movement/holding_block/HoldingBlock.h"

namespace tamvex::movement {

struct HostBoxes {
    QString holding, closeRate, exec;  // "Holding Date", "Close Rate Date", "Execution Date"
    Beneficiary source, target;        // "Source Ben", "Target Ben"
    bool poaInclude = false;           // "Include POA Holding"
    bool temp = false;                 // "Temp"
};
HostBoxes hostBoxes(const QWidget& host);

// "Client Code" with its lookup button and name box: typed in upper case; leaving it looks
// the client up ("Invalid Client Code" and the code emptied when there is none).
class ClientCodeBox : public QWidget {
    Q_OBJECT
public:
    explicit ClientCodeBox(Session& session, QWidget* parent = nullptr);
    QString code() const;
    QLineEdit* TxtClientCode = nullptr;
    QLineEdit* TxtClientName = nullptr;

public slots:
    void TxtClientCode_LostFocus();
    void Command6_Click();

private:
    Session& session_;
    QPushButton* Command6 = nullptr;
};

}  // namespace tamvex::movement
