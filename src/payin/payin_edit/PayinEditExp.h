// "Payin Edit/Export": a settlement's securities pay-in out of the firm's unpaid-securities
// (or another beneficiary) account: the settlement and its early pay-in dates, Show (the
// computation per receipt date, per preferred account or once) and the pay-in grid. The
// allocation, posting, files and reports are steps that their folders hook in
// (PayinEditHooks.h); the controls are public for them.
#pragma once

#include <QDate>
#include <QWidget>
#include <functional>

#include "core/screen/ScreenTypes.h"

class QHBoxLayout;

namespace tamvex {

inline constexpr char kPayinEditMenu[] = "mnpayineditexp";

namespace payin {

// Grid columns (Grid1), as SHOWDATA fills them.
enum PayinColumn {
    kColClient = 1, kColClientName, kColScrip, kColScripName, kColIsin, kColReceiptDate, kColSettBal, kColDematBal,
    kColBenBal, kColTrfBal, kColDemChrg, kColRate, kColValuation, kColObligation, kColBranch, kColSecDepo,
    kColHolding1, kColHolding2, kColBenCode
};

// The postings of Show's per-date pass: its one confirmation and what the dates posted.
struct PassPosting {
    bool confirmed = false;  // the pass's question answered Yes: the dates post without asking
    qint64 pairs = 0, cut = 0;
    int failed = 0;          // dates whose posting was refused or failed
};

// What the grid showed: the boxes the last SHOWDATA read.
struct PayinShown {
    QString settNo, client, benCode, ledgerTable;
    bool operator==(const PayinShown&) const = default;
};

class PayinEditExp : public QWidget {
    Q_OBJECT
public:
    explicit PayinEditExp(Session& session, QWidget* parent = nullptr);

    Session& session() { return session_; }

    // The boxes as the steps read them.
    QString settNo() const;       // "Sett No", trimmed
    QString benCode() const;      // "Ben Code", trimmed
    QDate execDate() const;       // "Exec. Date"; invalid when empty or not a date
    QString ledgerTable() const { return mLedgerTable; }
    QDate payinDate() const { return mPayinDate; }  // the receipt date of the per-date pass
    bool dematNew() const;        // gDematNew as the screen's load set it
    bool manualEntryAllowed() const { return manualEntry_; }  // PAYIN_MANUAL is not "N"
    const PayinShown& shown() const { return shown_; }
    PassPosting& passPosting() { return pass_; }
    // False, after a "Validate" message, when the settlement, client, Ben Code or ledger
    // boxes no longer say what the grid shows (or nothing was shown yet).
    bool boxesMatchGrid();

public slots:
    void Form_Load();
    void Combo1_Click();      // settlement picked: its dates and export path
    void Combo1_LostFocus();  // the same, then the early pay-in dates
    void List1_Click();
    void sEttno_ORD();        // the early pay-in dates (FP1)
    void Check14_Click();     // "Dematlgr_Cusa"
    void Check4_Click();      // "Pre Payin"
    void Command1_Click();    // client lookup (F3)
    void Command2_Click();    // Show(F8)
    void Text7_LostFocus();   // "Cusa Date"
    void SHOWDATA();
    void TotalValuation();
    // One run of the computation for the current receipt date (none outside the per-date
    // pass); false when it stopped (locked settlement, ISIN list not accepted, an error).
    bool CalcPayin();

public:
    // Controls (object names as the screen's).
    QComboBox* Combo1 = nullptr;  // "Sett No"
    QListWidget* List1 = nullptr; // today's settlements
    QLineEdit *Text1 = nullptr, *Text2 = nullptr, *Text3 = nullptr, *Text4 = nullptr, *Text7 = nullptr, *Text8 = nullptr,
              *Text9 = nullptr, *Text10 = nullptr, *Text11 = nullptr, *Text12 = nullptr, *Text13 = nullptr, *Text14 = nullptr,
              *Text15 = nullptr, *Text16 = nullptr, *Text17 = nullptr, *Text21 = nullptr, *Text22 = nullptr;
    QLabel *Label16 = nullptr;  // "Ben Code"
    QLabel *Label21 = nullptr;  // progress
    QCheckBox *Check1 = nullptr, *Check2 = nullptr, *Check3 = nullptr, *Check4 = nullptr, *Check5 = nullptr, *Check6 = nullptr,
              *Check8 = nullptr, *Check10 = nullptr, *Check11 = nullptr, *Check12 = nullptr, *Check14 = nullptr;
    QRadioButton *Option1 = nullptr, *Option2 = nullptr, *Option3 = nullptr, *Option4 = nullptr, *Option5 = nullptr,
                 *Option6 = nullptr, *Option7 = nullptr, *Option8 = nullptr;
    EditGrid *Grid1 = nullptr, *FP1 = nullptr;
    QPushButton *Command1 = nullptr, *Command2 = nullptr, *Command3 = nullptr, *Command4 = nullptr, *Command5 = nullptr,
                *Command6 = nullptr, *Command23 = nullptr;
    QAction *m_chelp = nullptr, *m_show = nullptr, *m_exit = nullptr, *m_delete = nullptr, *m_frmbenpayin = nullptr,
            *m_benhold = nullptr, *mnu_payin_sec_depo = nullptr;
    QHBoxLayout* exportButtons = nullptr;  // the files' and reports' buttons

private:
    void buildControls();
    // A step of the screen (a button or a step of Show's passes), guarded: its run is logged.
    void runStep(const std::function<void(PayinEditExp&)>& step);
    void showPasses();  // Show(F8)'s passes, inside the guard
    // True, after saying so, when the settlement's rows are posted and may not be refreshed.
    bool refreshRefused(const QString& sett);
    bool missingSettlement();

    Session& session_;
    QString mLedgerTable = QStringLiteral("DEMATLGR");
    QDate mPayinDate;
    bool dematNew_ = false;
    bool manualEntry_ = true;
    PayinShown shown_;
    bool hasShown_ = false;
    PassPosting pass_;
};

}  // namespace payin

QWidget* openPayinEditExp(Session& session, QWidget* parent);

}  // namespace tamvex
