// "FundEntrySave": the broker's masters, opened by "Master" of the daily collateral report
// screens (one window, under the opener's rights key). The work is in BrokerMasters.
#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>
#include <map>

#include "core/screen/ScreenTypes.h"

namespace tamvex::daily {

class CashEntryPanel;

class FundEntryScreen : public QWidget {
    Q_OBJECT
public:
    // `menuKey`: the rights key of the report screen that opens it.
    FundEntryScreen(Session& session, QString menuKey, QWidget* parent = nullptr);

    // The amount box of a CASH_ALLOCATE column.
    QLineEdit* amountBox(const QString& column) const;

public slots:
    void Command2_Click();   // Save (cash)
    void Command3_Click();   // Exit
    void Command4_Click();   // Copy
    void Command5_Click();   // Show (cash)
    void Command1_Click();   // Save (repledge)
    void Command6_Click();   // Show (repledge)
    void Command7_Click();   // Save (Self CC)
    void Command8_Click();   // Show (Self CC)
    void Command9_Click();   // Save (Allocation Seq)
    void Command10_Click();  // Show (Allocation Seq)
    void Command11_Click();  // Refesh All
    void Command12_Click();  // Save (PRO)
    void TxtDt_LostFocus();
    void Text6_LostFocus();
    void Grid1_Pick(int row);
    void Grid2_Pick(int row);
    void Grid3_Pick(int row);
    void Grid4_Pick(int row);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void Form_Load();
    bool setdateformat(QLineEdit* box);
    void REFREPLAC();
    void REFSELFCC();
    void REFALLOSEQ();
    void ShowRepledgeGrid();
    void ShowSelfCcGrid();
    void ShowAllocSeqGrid();
    void ShowProBgGrid();
    bool mayWrite();
    QString today() const;

    Session& session_;
    QString menuKey_;
    CashEntryPanel* cash_ = nullptr;  // the "Cash Allocate" and "Copy Data" frames and Grid1
    std::map<QString, QLineEdit*> repledge_;

    QComboBox *CmbSegment = nullptr, *CmbFlag = nullptr, *CmbAllSeqSeg = nullptr, *CmbSeq = nullptr, *Combo2 = nullptr;
    QLineEdit *TxtSegPan = nullptr, *Txtpro = nullptr, *Txtcmid = nullptr, *TxtMID = nullptr;
    QLineEdit *Text6 = nullptr, *Text5 = nullptr, *Text4 = nullptr;
    ReportGrid *Grid2 = nullptr, *Grid3 = nullptr, *Grid4 = nullptr, *Grid5 = nullptr;
};

// The window, opened once: a second "Master" brings the same window forward. nullptr when
// the user lacks the view right on `menuKey`.
QWidget* openFundEntrySave(Session& session, const QString& menuKey, QWidget* parent);

}  // namespace tamvex::daily
