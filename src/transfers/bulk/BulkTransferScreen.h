// "Bulk Transfer": what one of the firm's beneficiary accounts holds per client and scrip up
// to a date, valued at a rate date; the marked quantities booked to another firm account, to
// the F&O ledger, to a client's MTF account or out to the clients; and the bulk imports.
#pragma once

#include <QWidget>

#include "core/screen/ScreenTypes.h"
#include "transfers/bulk/BulkHoldings.h"

namespace tamvex {

namespace transfers::bulk {

class FrmBulkTrf : public QWidget {
    Q_OBJECT
public:
    FrmBulkTrf(Session& session, QWidget* parent = nullptr);

    void Command3_Click();   // Show(F8)
    void Command2_Click();   // Save(F9)
    void Command4_Click();   // Select All
    void Command10_Click();  // Bulk Off Mkt Trf Import
    void Command9_Click();   // Export
    void Command1_Click();   // bulk transfer file import (hidden)
    void cmdFileFormat_Click();
    void Check1_Click();
    void Check3_Click();
    void Check4_Click();
    void cmbFromBenDetail_Click();
    void cmbToBenDetail_Click();
    void CmbSourceBen_Click();
    void CmbTargetBen_Click();
    void Text3_LostFocus();
    void Text4_LostFocus();
    void Text7_LostFocus();
    void Text11_LostFocus();

    // The screen's current giving and receiving accounts (the last pick in From Ben / Source
    // Ben, To Ben / Target Ben).
    const BenAccount& source() const { return source_; }
    const BenAccount& target() const { return target_; }

private:
    void buildControls();
    void Form_Load();
    void trfFlag(int row);
    bool leaveTrfQty(int row, int col);
    BenAccount entry(const QComboBox* box) const;

    Session& session_;
    BenAccount source_, target_;
    BenAccount fromBen_, toBen_;  // the From Ben and To Ben picks (Text2 / txtBenfCode)
    QString shownSource_;         // From Ben of the grid's rows
    QLineEdit *Text1 = nullptr, *Text2 = nullptr, *Text3 = nullptr, *Text4 = nullptr, *Text5 = nullptr, *Text6 = nullptr,
              *Text7 = nullptr, *Text8 = nullptr, *Text9 = nullptr, *Text10 = nullptr, *Text11 = nullptr, *Text15 = nullptr,
              *Text19 = nullptr, *txtTrfdate = nullptr, *txtBenfCode = nullptr, *txtFileName = nullptr,
              *txtexecdate = nullptr, *TxtHoldingDate = nullptr, *TxtSlipNo = nullptr, *txtcdsluserid = nullptr;
    QComboBox *Combo1 = nullptr, *cmbFromBenDetail = nullptr, *cmbToBenDetail = nullptr, *CmbSourceBen = nullptr,
              *CmbTargetBen = nullptr, *CmbBatchType = nullptr, *CmbExportType = nullptr, *cmbreason = nullptr;
    QCheckBox *Check1 = nullptr, *Check2 = nullptr, *Check3 = nullptr, *Check4 = nullptr, *Check5 = nullptr, *Check6 = nullptr,
              *ChkSpeedE = nullptr, *ChkEasi = nullptr;
    QLabel *Label5 = nullptr, *lblRefNo = nullptr, *lblToBen = nullptr, *lblMtf = nullptr, *lblFileName = nullptr;
    QPushButton *Command1 = nullptr, *Command2 = nullptr, *Command3 = nullptr, *Command4 = nullptr, *Command5 = nullptr,
                *Command6 = nullptr, *Command7 = nullptr, *Command8 = nullptr, *Command9 = nullptr, *Command10 = nullptr,
                *cmdFileFormat = nullptr;
    EditGrid* grid1 = nullptr;
};

}  // namespace transfers::bulk

QWidget* openFrmBulkTrf(Session& session, QWidget* parent);

}  // namespace tamvex
