// "Pledge Entry" (Pledge_Entry): books pledges of the holdings of a beneficiary account to a
// pledgee account, fills in the document numbers of the pledge-account rows of a day, and
// books releases of open pledges. Its menu opens the two annexures and the pledge valuation.
// The work is in PledgeEntry and PledgePairs.
#pragma once

#include <QWidget>
#include <optional>

#include "core/screen/ScreenTypes.h"
#include "pledge/entry/PledgeEntry.h"

namespace tamvex {

extern const char* const kPledgeEntryMenu;  // "pl_ent"

class Pledge_Entry : public QWidget {
    Q_OBJECT
public:
    explicit Pledge_Entry(Session& session, QWidget* parent = nullptr);

    QLineEdit *Text1, *Text4, *Text5, *Text8, *Text9, *Text2, *Text6, *Text3, *Text7;
    QComboBox *Combo1, *Combo2;
    QCheckBox* Check1;
    QTabWidget* SSTab1;
    EditGrid *Grid1, *GRID2, *GRID3;
    QPushButton *Command1, *Command2, *Command3;  // Show, Save, Exit
    QAction *mnuPledgeStock, *mnuUnpledgeStock, *mnuPledgeValuation;

public slots:
    void Form_Load();
    void SHOWDATA();
    void showHoldings();  // Show on the pledge tab: the boxes checked, then SHOWDATA
    void SaveData();
    void showpledg();
    void DOCUPDATE();
    void PLDG_UNREALSE();
    void SAVE_UNPLDG();
    void Command1_Click();  // Show(F8)
    void Command2_Click();  // Save
    void Command3_Click();  // Exit(Esc)
    void Check1_Click();
    void Combo1_LostFocus();
    void Combo2_LostFocus();
    void Text1_LostFocus();
    void Grid1_LeaveTransferCell(int row);
    void mnuPledgeStock_Click();
    void mnuUnpledgeStock_Click();
    void mnuPledgeValuation_Click();

private:
    void buildControls();
    void openModal(QWidget* screen);
    QString holdingKey() const;                   // the From Bene code and date the pledge grid shows
    pledge::PairAccounts pairAccounts();          // the header fields as the accounts of a posting
    pledge::ReleaseFilter releaseFilter() const;  // the header fields as the open pledges' filter

    Session& session_;
    std::optional<QString> shownHoldings_;
    std::optional<pledge::ReleaseFilter> shownRelease_;
};

QWidget* openPledgeEntry(Session& session, QWidget* parent);

}  // namespace tamvex
