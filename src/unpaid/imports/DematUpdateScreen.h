// "IMP" (Demat_Update), opened from the unpaid securities screen's menu "Demat Import", not
// modal: "Import(F9)" reads a client delivery file and posts it to the firm's beneficiary
// account; the frame "NET SELL QTY" imports the net sell quantities. The work is in
// DeliveryImport and NetSellImport.
#pragma once

#include <QWidget>

#include "core/screen/ScreenTypes.h"

namespace tamvex {

namespace unpaid {

class Demat_Update : public QWidget {
    Q_OBJECT
public:
    explicit Demat_Update(Session& session, QWidget* parent = nullptr);

    QLineEdit *Text1, *Text3, *Text8, *Text11, *Text9;  // Settno, File Name, Execution Date, Ben Code, Slip No
    QLineEdit *Text10, *Text4, *Text2, *Text12;         // frame: Date, Settno, File Name, Records
    QGroupBox* Frame1;                                  // "NET SELL QTY"
    QPushButton *Command1, *Command2, *Command4, *Command9, *Command10, *Command11;

    // The delivery import alone; false when it stopped.
    bool NseMarginImp();

public slots:
    void Command1_Click();   // Import(F9)
    void Command10_Click();  // Import (net sell)

private:
    Session& session_;
};

// Opens the screen, or brings it back to the front; needs the unpaid securities screen's view right.
QWidget* openDematUpdate(Session& session, QWidget* parent);

}  // namespace unpaid
}  // namespace tamvex
