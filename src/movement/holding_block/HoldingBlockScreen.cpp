#include "movement/holding_block/HoldingBlockScreen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "core/rules/DateRoutines.h"
#include "core/screen/DateBoxes.h"
#include "core/screen/ScreenBlocks.h"
#include "core/screen/ScreenSupport.h"
#include "core/session/Session.h"
#include "movement/batch_creation/DuplicateList.h"
#include "movement/holding_block/MovementSave.h"
#include "movement/manual_movement/ManualMovementTab.h"
#include "movement/movement_log/MovementLogScreen.h"
#include "movement/payout_transfer/PayoutTransferTab.h"
#include "platform/io/SafeFileName.h"
#include "platform/ui/FileExport.h"
#include "platform/ui/InputHelpers.h"
#include "platform/ui/ReportGrid.h"
#include "platform/ui/Ui.h"

namespace tamvex::movement {

namespace {

QString boxText(const QDate& d) { return d.isValid() ? kit::dateText(d) : QString(); }

void refuse(Session& session, const QString& text) { session.ui().message(text, QStringLiteral("Validate"), Icon::Information); }

}  // namespace

FrmHoldingBlock::FrmHoldingBlock(Session& session, QWidget* parent) : QWidget(parent, Qt::Window), session_(session)
{
    setObjectName(QStringLiteral("FrmHoldingBlock"));
    setWindowTitle(QStringLiteral("Holding Block"));
    setAttribute(Qt::WA_DeleteOnClose);

    const auto dateBox = [this](const char* name) { return kit::dateBox(session_, name, false, 0); };
    TxtHoldingDate = dateBox("TxtHoldingDate");
    TxtCloseRateDate = dateBox("TxtCloseRateDate");
    TxtMTFDate = dateBox("TxtMTFDate");
    TxtFOMarginDate = dateBox("TxtFOMarginDate");
    txtExecDate = dateBox("txtExecDate");
    CmbExchange = named(new QComboBox, "CmbExchange");
    CmbExchange->addItems({QStringLiteral("NSE"), QStringLiteral("BSE")});
    CmbTrxnType = named(new QComboBox, "CmbTrxnType");
    CmbTrxnType->addItems({QString::fromLatin1(kFoMarginMovement), QString::fromLatin1(kMtfMovement),
                           QString::fromLatin1(kMtfReverseMovement), QString::fromLatin1(kManualMovement)});
    CmbSourceBen = named(new QComboBox, "CmbSourceBen");
    CmbTargetBen = named(new QComboBox, "CmbTargetBen");
    for (QComboBox* c : {CmbSourceBen, CmbTargetBen}) {
        c->setMinimumContentsLength(32);
        c->setFont(QFont(QStringLiteral("Monospace")));
    }
    ChkPOAInclude = named(new QCheckBox(QStringLiteral("Include POA Holding")), "ChkPOAInclude");
    ChkCollateral = named(new QCheckBox(QStringLiteral("Use Collateral Account  For Stock")), "ChkCollateral");
    Check3 = named(new QCheckBox(QStringLiteral("Include CM")), "Check3");
    Check4 = named(new QCheckBox(QStringLiteral("Less Than 5 lacs")), "Check4");
    Command2 = screenButton(QStringLiteral("Show"), "Command2");
    Command3 = screenButton(QStringLiteral("Save"), "Command3");
    Command4 = screenButton(QStringLiteral("Exit"), "Command4");
    Grid1 = named(new ReportGrid, "Grid1");
    SSTab1 = named(new QTabWidget, "SSTab1");
    SSTab1->addTab(Grid1, QStringLiteral("Movement"));
    {
        auto* tab = new QWidget;
        auto* grid = new QGridLayout;
        CmbExportType = named(new QComboBox, "CmbExportType");
        CmbExportType->addItems(exportTypes());
        CmbBatchType = named(new QComboBox, "CmbBatchType");
        CmbBatchType->setEditable(true);
        CmbBatchType->addItems(batchTypes());
        CmbPOAID = named(new QComboBox, "CmbPOAID");
        TxtSlipNo = named(new QLineEdit, "TxtSlipNo");
        txtcdsluserid = named(new QLineEdit, "txtcdsluserid");
        txtcdsluserid->setMaxLength(6);
        ChkSpeedE = named(new QCheckBox(QStringLiteral("Speed-E")), "ChkSpeedE");
        ChkEasi = named(new QCheckBox(QStringLiteral("Easiest")), "ChkEasi");
        Command1 = screenButton(QStringLiteral("Show"), "Command1");
        Command5 = screenButton(QStringLiteral("Export"), "Command5");
        LblPOAID = new QLabel(QStringLiteral("POA ID"));
        grid->addWidget(new QLabel(QStringLiteral("Export Type")), 0, 0);
        grid->addWidget(CmbExportType, 0, 1);
        grid->addWidget(new QLabel(QStringLiteral("Batch Type")), 0, 2);
        grid->addWidget(CmbBatchType, 0, 3);
        grid->addWidget(LblPOAID, 0, 4);
        grid->addWidget(CmbPOAID, 0, 5);
        grid->addWidget(new QLabel(QStringLiteral("Slip No")), 1, 0);
        grid->addWidget(TxtSlipNo, 1, 1);
        grid->addWidget(new QLabel(QStringLiteral("CDSL User")), 1, 2);
        grid->addWidget(txtcdsluserid, 1, 3);
        grid->addWidget(ChkSpeedE, 1, 4);
        grid->addWidget(ChkEasi, 1, 5);
        grid->addWidget(Command1, 2, 0);
        grid->addWidget(Command5, 2, 1);
        Grid2 = named(new ReportGrid, "Grid2");
        auto* v = new QVBoxLayout(tab);
        v->addLayout(grid);
        v->addWidget(Grid2, 1);
        SSTab1->addTab(tab, QStringLiteral("Batch Creation"));
        manual_ = new ManualMovementTab(session_, this);
        SSTab1->addTab(manual_, QStringLiteral("Manual Movement"));
        SSTab1->addTab(new PayoutTransferTab(session_, this), QStringLiteral("Payout Off Mkt. Trf."));
        connect(CmbExportType, &QComboBox::activated, this, &FrmHoldingBlock::CmbExportType_Click);
        connect(Command1, &QPushButton::clicked, this, &FrmHoldingBlock::Command1_Click);
        connect(Command5, &QPushButton::clicked, this, &FrmHoldingBlock::Command5_Click);
    }

    auto* top = new QVBoxLayout(this);
    auto* boxes = new QGridLayout;
    const auto at = [&](int row, int col, const QString& caption, QWidget* w) {
        boxes->addWidget(new QLabel(caption), row, col);
        boxes->addWidget(w, row, col + 1);
    };
    at(0, 0, QStringLiteral("Holding Date"), TxtHoldingDate);
    at(0, 2, QStringLiteral("Close Rate Date"), TxtCloseRateDate);
    at(0, 4, QStringLiteral("MTF Date"), TxtMTFDate);
    at(1, 0, QStringLiteral("Posting Date"), TxtFOMarginDate);
    at(1, 2, QStringLiteral("Execution Date"), txtExecDate);
    at(1, 4, QStringLiteral("Exchange"), CmbExchange);
    at(2, 0, QStringLiteral("Transaction Type"), CmbTrxnType);
    at(2, 2, QStringLiteral("Source Ben"), CmbSourceBen);
    at(2, 4, QStringLiteral("Target Ben"), CmbTargetBen);
    top->addLayout(boxes);
    auto* checks = new QHBoxLayout;
    for (QCheckBox* c : {ChkPOAInclude, ChkCollateral, Check3, Check4}) checks->addWidget(c);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {Command2, Command3, Command4}) buttons->addWidget(b);
    addFundControls(checks, buttons);
    checks->addStretch();
    top->addLayout(checks);
    buttons->addStretch();
    top->addLayout(buttons);
    top->addWidget(SSTab1, 1);
    auto* menus = new QMenuBar;
    menus->addAction(QStringLiteral("LOG REPORT"), this, [this] { openMovementLog(session_, this); })
        ->setObjectName(QStringLiteral("Log_Rep"));
    top->setMenuBar(menus);

    connect(Command2, &QPushButton::clicked, this, &FrmHoldingBlock::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &FrmHoldingBlock::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &FrmHoldingBlock::Command4_Click);
    connect(ChkCollateral, &QCheckBox::clicked, this, &FrmHoldingBlock::ChkCollateral_Click);
    connect(CmbTrxnType, &QComboBox::currentIndexChanged, this, &FrmHoldingBlock::CmbTrxnType_Click);
    connect(CmbSourceBen, &QComboBox::activated, this, &FrmHoldingBlock::CmbSourceBen_Click);
    connect(CmbTargetBen, &QComboBox::activated, this, &FrmHoldingBlock::CmbTargetBen_Click);
    kit::onLeave(TxtHoldingDate, [this] { TxtHoldingDate_LostFocus(); });
    for (QLineEdit* box : {TxtCloseRateDate, TxtFOMarginDate, txtExecDate})
        kit::onLeave(box, [this, box] { ValidateDateTextBox(session_, *box); });
    exitOnEscape(this, [this] { Command4_Click(); });
    kit::guarded(session_, [this] { Form_Load(); });
}

void FrmHoldingBlock::Form_Load()
{
    CmbExchange->setCurrentText(QStringLiteral("NSE"));
    CmbTrxnType->setCurrentText(QString::fromLatin1(kFoMarginMovement));
    if (session_.companyLike(QStringLiteral("VANDU"))) ChkPOAInclude->setChecked(true);
    const std::vector<Beneficiary> bens = beneficiaries(session_);
    for (QComboBox* c : {CmbTargetBen, CmbSourceBen}) {
        for (const Beneficiary& b : bens) c->addItem(beneficiaryItem(b), QStringList{b.dpCode, b.dpAccount, b.clientCode});
        c->setCurrentIndex(-1);
    }
    initgrid();
    Grid2->setCols(7);
    Grid2->setRows(1);
    Grid2->setFixedRows(1);
    const QStringList transferHeadings{QStringLiteral("SRCDP"),     QStringLiteral("SRCCLIENT"), QStringLiteral("TARDP"),
                                       QStringLiteral("TARCLIENT"), QStringLiteral("ISINCODE"),  QStringLiteral("QTY")};
    for (int c = 0; c < 6; ++c) Grid2->setCellText(0, c + 1, transferHeadings[c]);
    CmbExportType->setCurrentIndex(0);
    CmbBatchType->setCurrentIndex(0);
    txtcdsluserid->setText(cdslUser(session_));
    const QDate today = GetServerDate(session_);
    txtExecDate->setText(boxText(today));
    TxtHoldingDate->setText(boxText(today));
    derivedFrom_ = TxtHoldingDate->text();
    TxtFOMarginDate->setText(boxText(latestShortReportDate(session_)));
    TxtCloseRateDate->setText(boxText(closeRateDate(session_, today)));
    ensureMovementTable(session_);
    TxtMTFDate->setText(boxText(latestMtfDate(session_)));
    ChkCollateral_Click();
    if (session_.companyLike(QStringLiteral("PELKO"))) {
        ChkCollateral->setChecked(true);
        ChkCollateral_Click();
    }
    CmbExportType_Click();
}

void FrmHoldingBlock::CmbExportType_Click()
{
    const QString type = CmbExportType->currentText();
    const bool byPoa = type != QLatin1String("BTOB") && type != QLatin1String("BTOC");
    LblPOAID->setVisible(byPoa);
    CmbPOAID->setVisible(byPoa);
    const QDate holding = kit::boxDate(TxtHoldingDate->text());
    if (!byPoa || !holding.isValid() || type != QLatin1String("POA")) return;
    kit::guarded(session_, [&] {
        CmbPOAID->clear();
        CmbPOAID->addItems(poaIds(session_, holding));
        if (CmbPOAID->count() > 0) CmbPOAID->setCurrentIndex(0);
    });
}

ExportChoice FrmHoldingBlock::exportChoice() const
{
    ExportChoice c;
    c.holdingDate = kit::boxDate(TxtHoldingDate->text());
    c.execDate = kit::boxDate(txtExecDate->text());
    c.exportType = CmbExportType->currentText();
    c.batchType = CmbBatchType->currentText();
    c.poaId = CmbPOAID->currentText();
    c.sourceDpAccount = source_.dpAccount;
    c.slipText = TxtSlipNo->text();
    c.speedE = ChkSpeedE->isChecked();
    c.easiest = ChkEasi->isChecked();
    c.cdslUser = txtcdsluserid->text();
    return c;
}

void FrmHoldingBlock::Command1_Click()
{
    kit::guarded(session_, [this] {
        kit::readDate(session_, *TxtHoldingDate, QStringLiteral("Holding Date"));
        BusyCursor busy(session_.ui());
        Grid2->setRows(1);
        Grid2->setAutoRedraw(false);
        for (const TransferRow& r : selectTransfers(session_, exportChoice()))
            Grid2->addItem(QStringList{r.srcDp, r.srcClient, r.tarDp, r.tarClient, r.isin, plainNumber(r.qty)}
                               .join(QLatin1Char('\t')),
                           false);
        Grid2->autoFitColumns(1, 6);
        Grid2->setAutoRedraw(true);
        Grid2->refresh();
    });
}

void FrmHoldingBlock::Command5_Click()
{
    if (TxtSlipNo->text().isEmpty()) {
        session_.ui().message(QStringLiteral("Slip No is Required."), QString(), Icon::Information);
        TxtSlipNo->setFocus();
        return;
    }
    if (txtExecDate->text().isEmpty()) {
        session_.ui().message(QStringLiteral("Execution Date is Required."), QString(), Icon::Information);
        txtExecDate->setFocus();
        return;
    }
    kit::guarded(session_, [this] {
        if (!kit::allowed(session_, kStockMovementMenu, kit::Access::Add)) return;
        const ExportChoice c = exportChoice();
        kit::readDate(session_, *TxtHoldingDate, QStringLiteral("Holding Date"));
        kit::readDate(session_, *txtExecDate, QStringLiteral("Execution Date"));
        if (tellDuplicates(session_, checkDuplicateTransfers(session_)) && c.exportType == QLatin1String("BTOC")) return;
        ExportResult r;
        {
            BusyCursor busy(session_.ui());
            r = exportTransfers(session_, c);
        }
        if (!r.batchNo) return tellNoDataFound(session_.ui(), QStringLiteral("the instruction file"));
        CurrentBatchNo = QString::number(r.batchNo);
        session_.ui().message(QStringLiteral("File ") + QDir::toNativeSeparators(r.path) + QStringLiteral(" Exported Successfully."),
                              QString(), Icon::Information);
    });
}

void FrmHoldingBlock::initgrid()
{
    ReportGrid& g = *Grid1;
    g.setCols(18);
    g.setRows(1);
    g.setFixedRows(1);
    const char* headings[] = {"Client Code", "Client Name", "Scrip Code", "Scrip Name", "DPID",     "ClientID",  "ISIN Code",
                              "Balance",     "Holding",     "Value",      "Trf. Qty",   "Ben. Code", "Coll. Code"};
    for (int c = 1; c < 18; ++c) g.setCellText(0, c, c <= 13 ? QString::fromLatin1(headings[c - 1]) : QString());
    for (int c : {2, 4}) g.setColumnWidth(c, 120);
    for (int c : {5, 6}) g.setColumnWidth(c, 50);
    g.setColumnWidth(7, 70);
    for (int c : {9, 10}) g.setColumnWidth(c, 60);
    for (int c = 8; c <= 11; ++c) {
        g.setColumnAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        g.setColumnNumeric(c, true);
    }
    for (int c : {8, 10}) g.setColumnFormat(c, QStringLiteral("0.00"));
    for (int c = 14; c <= 17; ++c) g.setColumnWidth(c, 0);  // filled and headed by a run
    g.refresh();
}

// Any text but the three movement runs is the manual movement.
bool FrmHoldingBlock::manualType() const
{
    const QString type = CmbTrxnType->currentText();
    return type != QLatin1String(kFoMarginMovement) && type != QLatin1String(kMtfMovement) &&
           type != QLatin1String(kMtfReverseMovement);
}

void FrmHoldingBlock::CmbTrxnType_Click() { SSTab1->setCurrentIndex(manualType() ? 2 : 0); }

void FrmHoldingBlock::ChkCollateral_Click()
{
    holdingCodeColumn_ = ChkCollateral->isChecked() ? QStringLiteral("collcode") : QStringLiteral("par_code");
}

namespace {

Beneficiary chosenBeneficiary(const QComboBox& list)
{
    const QStringList parts = list.currentData().toStringList();
    return parts.size() == 3 ? Beneficiary{parts[0], parts[1], parts[2]} : Beneficiary{};
}

}  // namespace

void FrmHoldingBlock::CmbSourceBen_Click() { source_ = chosenBeneficiary(*CmbSourceBen); }

void FrmHoldingBlock::CmbTargetBen_Click() { target_ = chosenBeneficiary(*CmbTargetBen); }

void FrmHoldingBlock::TxtHoldingDate_LostFocus()
{
    ValidateDateTextBox(session_, *TxtHoldingDate);
    const QDate holding = kit::boxDate(TxtHoldingDate->text());
    // No date in the box: nothing to derive the next working day and posting date from. A box
    // left as it was keeps the dates shown (the focus starts in it).
    if (!holding.isValid() || TxtHoldingDate->text() == derivedFrom_) return;
    kit::guarded(session_, [&] {
        nextWorkingDay_ = NextWorkingDay(session_, holding);
        TxtFOMarginDate->setText(GetNgSettlementPayinDate(session_, TxtHoldingDate->text()));
        derivedFrom_ = TxtHoldingDate->text();
    });
}

FrmHoldingBlock::Boxes FrmHoldingBlock::boxes() const
{
    Boxes b;
    b.type = CmbTrxnType->currentText();
    b.holding = TxtHoldingDate->text();
    b.closeRate = TxtCloseRateDate->text();
    b.posting = TxtFOMarginDate->text();
    b.poa = ChkPOAInclude->isChecked();
    b.includeCm = Check3->isChecked();
    b.largeOnly = Check4->isChecked();
    const bool reverse = b.type == QLatin1String(kMtfReverseMovement);
    if (b.type == QLatin1String(kMtfMovement) || reverse) {
        b.exchange = CmbExchange->currentText();
        b.targetCode = target_.clientCode;
        b.collateral = ChkCollateral->isChecked();
    }
    if (reverse) {
        b.sourceCode = source_.clientCode;
        b.release = Check1->isChecked();
        b.temp = Check2->isChecked();
    }
    return b;
}

void FrmHoldingBlock::Command2_Click()
{
    const QString type = CmbTrxnType->currentText();
    if (type == QLatin1String(kFoMarginMovement)) FoMarginHoldingBlock();
    else if (type == QLatin1String(kMtfMovement)) MtfHoldingBlock();
    else if (type == QLatin1String(kMtfReverseMovement)) Check1->isChecked() ? MtfReleaseHoldingBlock() : MtfReverseHoldingBlock();
    else manual_->ManualHoldingBlock();
}

void FrmHoldingBlock::fillGrid(const std::vector<MovementRow>& rows, bool mtf)
{
    Grid1->setRows(1);
    Grid1->setAutoRedraw(false);
    for (const MovementRow& r : rows)
        Grid1->addItem((mtf ? mtfMovementCells(r) : movementCells(r)).join(QLatin1Char('\t')), false);
    const QStringList headings = mtf ? QStringList{QStringLiteral("Ben. Code"), QStringLiteral("Coll. Code"),
                                                   QStringLiteral("STOCKVAL_FULL"), QStringLiteral("STOCKVAL_VAR"),
                                                   QStringLiteral("SHORTAGE")}
                                     : QStringList{QStringLiteral("STOCKVAL_FULL"), QStringLiteral("STOCKVAL_VAR"),
                                                   QStringLiteral("FO_SHORT")};
    for (int i = 0; i < headings.size(); ++i) Grid1->setCellText(0, 12 + i, headings[i]);
    // The POA marker of the MTF runs; columns a run leaves empty are not shown.
    const int last = mtf ? 17 : 14;
    for (int c = 12 + int(headings.size()); c <= 17; ++c) Grid1->setCellText(0, c, c == 17 && mtf ? QStringLiteral("POA") : QString());
    // The stock values and the shortfall read in rupees and paise; the row keeps the exact value.
    const int firstAmount = mtf ? 14 : 12;
    for (int c = 12; c <= 17; ++c) {
        const bool amount = c >= firstAmount && c < firstAmount + 3;
        Grid1->setColumnFormat(c, amount ? QStringLiteral("0.00") : QString());
        Grid1->setColumnNumeric(c, amount);
        Grid1->setColumnAlignment(c, amount ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter);
    }
    Grid1->autoFitColumns(1, last);
    for (int c = last + 1; c <= 17; ++c) Grid1->setColumnWidth(c, 0);
    // What the stored headings of the values stand for.
    Grid1->setToolTip(QStringLiteral("STOCKVAL_FULL: the shares to move at their rate; STOCKVAL_VAR: that value after the haircut;"
                                     " %1: the client's shortfall")
                          .arg(mtf ? QStringLiteral("SHORTAGE") : QStringLiteral("FO_SHORT")));
    Grid1->setAutoRedraw(true);
    Grid1->refresh();
}

void FrmHoldingBlock::MtfHoldingBlock()
{
    kit::guarded(session_, [this] {
        MtfOptions o;
        o.holdingDate = kit::readDate(session_, *TxtHoldingDate, QStringLiteral("Holding Date"));
        o.closeRateDate = kit::readOptionalDate(session_, *TxtCloseRateDate, QStringLiteral("Close Rate Date"));
        o.exchange = CmbExchange->currentText();
        o.poaInclude = ChkPOAInclude->isChecked();
        o.useCollateral = ChkCollateral->isChecked();
        o.targetCode = target_.clientCode;
        const Boxes asked = boxes();
        shown_.reset();
        Grid1->setRows(1);
        MtfMovementResult run;
        {
            BusyCursor busy(session_.ui());
            run = mtfMovement(session_, o);
            if (!run.posted) fillGrid(run.rows, true);
        }
        if (run.posted)
            return session_.ui().message(QStringLiteral("MTF Voucher Posted this process can not started."), QString(),
                                         Icon::Information);
        const bool empty = run.rows.empty() && run.funds.empty();
        shown_ = Shown{asked, std::move(run.rows), false, {}};
        if (empty) tellNoDataFound(session_.ui(), QString::fromLatin1(kMtfMovement));
    });
}

void FrmHoldingBlock::FoMarginHoldingBlock()
{
    kit::guarded(session_, [this] {
        FoMarginOptions o;
        o.holdingDate = kit::readDate(session_, *TxtHoldingDate, QStringLiteral("Holding Date"));
        if (!ChkPOAInclude->isChecked()) {
            session_.ui().message(QStringLiteral("Please Select Include POA Holding."), QStringLiteral("Message"), Icon::Information);
            return;
        }
        o.reportDate = kit::readOptionalDate(session_, *TxtFOMarginDate, QStringLiteral("Posting Date"));
        o.closeRateDate = kit::readOptionalDate(session_, *TxtCloseRateDate, QStringLiteral("Close Rate Date"));
        o.includeCm = Check3->isChecked();
        o.largeOnly = Check4->isChecked();
        if (!hasShortReport(session_, o.reportDate))
            throw kit::Refusal(QStringLiteral("The risk system's shortfall report (SHORT_RPT_CLIENT) has no rows for the"
                                               " Posting Date \"%1\".")
                                    .arg(TxtFOMarginDate->text()));
        const Boxes asked = boxes();
        shown_.reset();
        std::vector<MovementRow> rows;
        {
            BusyCursor busy(session_.ui());
            rows = foMarginMovement(session_, o);
            fillGrid(rows, false);
        }
        shown_ = Shown{asked, std::move(rows), false, {}};
        if (shown_->rows.empty()) tellNoDataFound(session_.ui(), QString::fromLatin1(kFoMarginMovement));
    });
}

void FrmHoldingBlock::Command3_Click()
{
    if (manualType()) return manual_->Save();
    kit::guarded(session_, [this] {
        SaveOptions o;
        o.holdingDate = kit::readDate(session_, *TxtHoldingDate, QStringLiteral("Holding Date"));
        o.execDate = kit::readDate(session_, *txtExecDate, QStringLiteral("Execution Date"));
        const bool reverse = CmbTrxnType->currentText() == QLatin1String(kMtfReverseMovement);
        const bool mtf = reverse || CmbTrxnType->currentText() == QLatin1String(kMtfMovement);
        if (!shown_ || (shown_->rows.empty() && !mtf)) return refuse(session_, QStringLiteral("No moves to save: press \"Show\" first."));
        if (shown_->boxes != boxes())
            return refuse(session_, QStringLiteral("The boxes have changed since \"Show\": press \"Show\" again before saving."));
        if (shown_->saved)
            return refuse(session_, QStringLiteral("These moves are saved already: press \"Show\" for the holdings still free."));
        const bool fromSource = std::any_of(shown_->rows.begin(), shown_->rows.end(),
                                            [](const MovementRow& r) { return r.marker == QLatin1String("N"); });
        const bool toTarget = !mtf || std::any_of(shown_->rows.begin(), shown_->rows.end(),
                                                  [](const MovementRow& r) { return r.marker != QLatin1String("N"); });
        if (toTarget && !target_.chosen()) return refuse(session_, QStringLiteral("Please Select Target Ben."));
        if (fromSource && !source_.chosen()) return refuse(session_, QStringLiteral("Please Select Source Ben."));
        if (!kit::allowed(session_, kStockMovementMenu, kit::Access::Add)) return;
        o.exchange = CmbExchange->currentText();
        o.target = target_;
        o.source = source_;
        o.poaInclude = ChkPOAInclude->isChecked();
        const QString type = CmbTrxnType->currentText();
        BusyCursor busy(session_.ui());
        // The grid as shown, kept beside the moves it records.
        const QString kept = Grid1->exportToExcel(
            safeFilePath(session_.programFolder(), movementWorkbookName(type, QDateTime(session_.today(), QTime::currentTime()))),
            GridExport{});
        const SaveResult r = mtf ? saveMtfMoves(session_, o, type, reverse, shown_->rows, shown_->released)
                                 : saveFoMarginMoves(session_, o, shown_->rows);
        shown_->saved = true;
        session_.ui().message(QStringLiteral("Entry Saved Successfully.\n%1 move%2 saved; the grid is kept in %3")
                                      .arg(r.moves)
                                      .arg(r.moves == 1 ? "" : "s")
                                      .arg(QDir::toNativeSeparators(kept)) +
                                  poaNotStampedNote(r.unreachable),
                              QStringLiteral("Message"), Icon::Information);
    });
}

void FrmHoldingBlock::Command4_Click() { close(); }

QWidget* openHoldingBlock(Session& session, QWidget* parent)
{
    static QPointer<FrmHoldingBlock> open;
    return kit::openOnce(session, parent, kStockMovementMenu, open);
}

}  // namespace tamvex::movement
