// "Holding Block" (FrmHoldingBlock, menu "Stock Movement"): dates, exchange, beneficiary
// accounts and a transaction type; "Show" lists the holdings to move in the grid of the tab
// "Movement", "Save" records them. The work is in FoMarginMovement and MovementSave.
//
// This build carries the F&O margin, the MTF movement and the MTF reverse movement (with fund
// release when "Posting" is ticked), "Transfer", "Vou Post" and the tab "Movement New"
// (MtfReverse, MtfFundMoves, BnTransfer). The transaction type "Manual Movement" shows the
// tab "Manual Movement", whose holdings "Show" lists and "Save" records (ManualMovementTab).
#pragma once

#include <QWidget>
#include <optional>
#include <vector>

#include "core/screen/ScreenTypes.h"
#include "movement/batch_creation/InstructionExport.h"
#include "movement/holding_block/FoMarginMovement.h"
#include "movement/holding_block/HoldingBlock.h"
#include "movement/holding_block/MtfMovement.h"
#include "movement/holding_block/MtfReverse.h"

namespace tamvex::movement {

class ManualMovementTab;

class FrmHoldingBlock : public QWidget {
    Q_OBJECT
public:
    explicit FrmHoldingBlock(Session& session, QWidget* parent = nullptr);

    // Sets up the movement grid's headings, widths and formats.
    void initgrid();
    // The code column under which the MTF runs find a client's holdings.
    QString holdingCodeColumn() const { return holdingCodeColumn_; }
    Beneficiary sourceBen() const { return source_; }
    Beneficiary targetBen() const { return target_; }
    QString nextWorkingDay() const { return nextWorkingDay_; }

public slots:
    void Command2_Click();  // Show
    void Command3_Click();  // Save
    void Command4_Click();  // Exit
    void ChkCollateral_Click();
    void CmbTrxnType_Click();
    void CmbSourceBen_Click();
    void CmbTargetBen_Click();
    void TxtHoldingDate_LostFocus();
    void CmbExportType_Click();
    void Command1_Click();  // Show (Batch Creation)
    void Command5_Click();  // Export
    void Command7_Click();  // Transfer
    void Command9_Click();  // Vou Post
    void Command14_Click(); // Show (Movement New)

private:
    void Form_Load();
    bool manualType() const;
    void FoMarginHoldingBlock();
    void MtfHoldingBlock();
    void MtfReverseHoldingBlock();
    void MtfReleaseHoldingBlock();
    // The reverse movement's boxes, buttons and the tab "Movement New", laid into the screen's rows.
    void addFundControls(QBoxLayout* checks, QBoxLayout* buttons);
    ReverseOptions reverseOptions() const;
    // Asks whether to go on when the MTF report of the MTF date and exchange is missing.
    bool mtfReportOrGoOn();
    // Fills Grid1 with the listed rows, the headings of the run's own columns after them.
    void fillGrid(const std::vector<MovementRow>& rows, bool mtf);
    // What the last "Show" was run for, as the boxes said.
    struct Boxes {
        QString type, holding, closeRate, posting;
        bool poa = false, includeCm = false, largeOnly = false;
        // MTF runs only: they also read these.
        QString exchange, targetCode;
        bool collateral = false;
        // The reverse movement also reads these.
        QString sourceCode;
        bool release = false, temp = false;
        bool operator==(const Boxes&) const = default;
    };
    Boxes boxes() const;
    ExportChoice exportChoice() const;

    Session& session_;
    QLineEdit *TxtHoldingDate = nullptr, *TxtCloseRateDate = nullptr, *TxtMTFDate = nullptr, *TxtFOMarginDate = nullptr,
              *txtExecDate = nullptr;
    QComboBox *CmbExchange = nullptr, *CmbTrxnType = nullptr, *CmbSourceBen = nullptr, *CmbTargetBen = nullptr;
    QCheckBox *ChkPOAInclude = nullptr, *ChkCollateral = nullptr, *Check3 = nullptr, *Check4 = nullptr;
    QCheckBox *Check1 = nullptr, *Check2 = nullptr;  // "Posting", "Temp"
    QPushButton *Command2 = nullptr, *Command3 = nullptr, *Command4 = nullptr;
    QPushButton *Command7 = nullptr, *Command9 = nullptr;  // "Transfer", "Vou Post"
    // Movement New.
    QLineEdit* Text2 = nullptr;
    QPushButton* Command14 = nullptr;
    ReportGrid* Grid6 = nullptr;
    QTabWidget* SSTab1 = nullptr;
    ReportGrid* Grid1 = nullptr;
    ManualMovementTab* manual_ = nullptr;
    // Batch Creation.
    QComboBox *CmbExportType = nullptr, *CmbBatchType = nullptr, *CmbPOAID = nullptr;
    QLineEdit *TxtSlipNo = nullptr, *txtcdsluserid = nullptr;
    QCheckBox *ChkSpeedE = nullptr, *ChkEasi = nullptr;
    QPushButton *Command1 = nullptr, *Command5 = nullptr;
    QWidget* LblPOAID = nullptr;
    ReportGrid* Grid2 = nullptr;
    QString CurrentBatchNo;

    QString holdingCodeColumn_ = QStringLiteral("par_code");
    Beneficiary source_, target_;
    QString nextWorkingDay_;
    QString derivedFrom_;  // the holding date whose posting date the box shows
    struct Shown {
        Boxes boxes;
        std::vector<MovementRow> rows;
        bool saved = false;
        std::vector<ReleaseLine> released;  // the fund release's vouchers
    };
    std::optional<Shown> shown_;
};

QWidget* openHoldingBlock(Session& session, QWidget* parent);

}  // namespace tamvex::movement
