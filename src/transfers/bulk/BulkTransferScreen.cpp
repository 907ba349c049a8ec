#include "transfers/bulk/BulkTransferScreen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>
#include <vector>

#include "core/lookups/ClientLookup.h"
#include "core/lookups/MasterLookups.h"
#include "core/lookups/ScripLookup.h"
#include "core/rules/DateRoutines.h"
#include "core/screen/DateBoxes.h"
#include "core/screen/ScreenBlocks.h"
#include "core/screen/ScreenSupport.h"
#include "core/session/ErrorMessage.h"
#include "core/session/Session.h"
#include "movement/batch_creation/InstructionExport.h"
#include "platform/db/Db.h"
#include "platform/ui/DisplayFormat.h"
#include "platform/ui/EditGrid.h"
#include "platform/ui/InputHelpers.h"
#include "platform/ui/Ui.h"
#include "transfers/TransfersScreenParts.h"
#include "transfers/bulk/BulkFileImport.h"
#include "transfers/bulk/BulkOffMarketImport.h"
#include "transfers/bulk/BulkPosting.h"
#include "transfers/export/BulkTransferExport.h"

namespace tamvex::transfers::bulk {

namespace {

const char* const kHeadings[] = {"Client Code", "Client Name", "Scrip Code", "Scrip Name", "ISIN", "Qty.", "Trf Qty", "Trf Flag"};
const int kWidths[] = {12, 26, 10, 26, 15, 12, 12, 8};
constexpr int kQty = 6, kTrfQty = 7, kTrfFlag = 8;

QDate typedDate(const QLineEdit* box) { return kit::boxDate(box->text().trimmed()); }

// The name of the party whose code `code` holds, in `name`. False for an empty code, and
// after telling the user for an unknown one (the focus going to `back`) or an error.
bool showPartyName(Session& session, const QLineEdit* code, QLineEdit* name, QLineEdit* back)
{
    name->clear();
    const QString party = code->text().trimmed();
    if (party.isEmpty()) return false;
    try {
        if (!PartyExists(session, party)) {
            session.ui().message(QStringLiteral("Invalid Client Code!"), QStringLiteral("Validate"), Icon::Information);
            back->setFocus();
            return false;
        }
        name->setText(GetPartyName(session, party));
    } catch (const std::exception& e) {
        ShowErrorMessage(session, e);
        return false;
    }
    return true;
}

}  // namespace

FrmBulkTrf::FrmBulkTrf(Session& session, QWidget* parent) : QWidget(parent, Qt::Window), session_(session)
{
    setAttribute(Qt::WA_DeleteOnClose);
    buildControls();
    try {
        Form_Load();
    } catch (const std::exception& e) {
        ShowErrorMessage(session_, e);
    }
}

void FrmBulkTrf::buildControls()
{
    setObjectName(QStringLiteral("FrmBulkTrf"));
    setWindowTitle(QStringLiteral("Bulk Transfer"));
    auto* top = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    const auto label = [&](const QString& caption, int row, int col) {
        auto* l = new QLabel(caption);
        g->addWidget(l, row, col);
        return l;
    };
    const auto box = [&](const char* name, const char* caption, int row, int col) {
        auto* b = named(new QLineEdit, name);
        label(QString::fromLatin1(caption), row, col);
        g->addWidget(b, row, col + 1);
        return b;
    };
    const auto list = [&](const char* name, const char* caption, int row, int col) {
        auto* c = named(new QComboBox, name);
        c->setMinimumContentsLength(32);
        label(QString::fromLatin1(caption), row, col);
        g->addWidget(c, row, col + 1);
        return c;
    };
    // A "..." lookup button and the boxes it fills, side by side in one cell; the first box takes
    // the room.
    const auto lookup = [&](QPushButton* button, std::initializer_list<QLineEdit*> boxes, int row, int col, int span) {
        auto* line = new QHBoxLayout;
        line->addWidget(button);
        for (QLineEdit* b : boxes) line->addWidget(b, b == *boxes.begin() ? 1 : 0);
        g->addLayout(line, row, col, 1, span);
    };
    // Row 1.
    Combo1 = named(new QComboBox, "Combo1");
    Combo1->setEditable(true);
    Combo1->addItems({QStringLiteral("NSE"), QStringLiteral("BSE")});
    label(QStringLiteral("Exchange"), 0, 0);
    g->addWidget(Combo1, 0, 1);
    Text1 = box("Text1", "Sett No", 0, 2);
    cmbFromBenDetail = list("cmbFromBenDetail", "From Ben", 0, 4);
    Text19 = box("Text19", "Rate Date", 0, 6);
    // Row 2.
    Check1 = named(new QCheckBox(QStringLiteral("Ben To Client")), "Check1");
    g->addWidget(Check1, 1, 0);
    lblRefNo = label(QStringLiteral("Ref. No."), 1, 2);
    Text9 = named(new QLineEdit, "Text9");
    Text9->setMaxLength(8);
    g->addWidget(Text9, 1, 3);
    cmbToBenDetail = named(new QComboBox, "cmbToBenDetail");
    cmbToBenDetail->setMinimumContentsLength(32);
    lblToBen = label(QStringLiteral("To Ben"), 1, 4);
    g->addWidget(cmbToBenDetail, 1, 5);
    Text15 = box("Text15", "Total Value", 1, 6);
    Text15->setEnabled(false);
    // Row 3.
    Text3 = box("Text3", "Date", 2, 0);
    Label5 = named(new QLabel(QStringLiteral("Scrip")), "Label5");
    g->addWidget(Label5, 2, 2);
    Text4 = named(new QLineEdit, "Text4");
    g->addWidget(Text4, 2, 3);
    Command6 = screenButton(QStringLiteral("..."), "Command6");
    Text5 = named(new QLineEdit, "Text5");
    Text6 = named(new QLineEdit, "Text6");
    lookup(Command6, {Text5, Text6}, 2, 4, 4);
    // Row 4.
    Text7 = box("Text7", "Client Code (Recv. From)", 3, 0);
    Command5 = screenButton(QStringLiteral("..."), "Command5");
    Text8 = named(new QLineEdit, "Text8");
    lookup(Command5, {Text8}, 3, 2, 2);
    txtTrfdate = box("txtTrfdate", "Trf Date", 3, 4);
    Check2 = named(new QCheckBox(QStringLiteral("MTF Transfer")), "Check2");
    Check4 = named(new QCheckBox(QStringLiteral("F&&O")), "Check4");
    Check5 = named(new QCheckBox(QStringLiteral("Batch")), "Check5");
    auto* checks = new QHBoxLayout;
    for (QCheckBox* c : {Check2, Check4, Check5}) checks->addWidget(c);
    g->addLayout(checks, 3, 6, 1, 2);
    // Row 5.
    lblMtf = label(QStringLiteral("MTF To CLNT Code"), 4, 0);
    Text11 = named(new QLineEdit, "Text11");
    g->addWidget(Text11, 4, 1);
    Command8 = screenButton(QStringLiteral("..."), "Command8");
    Text10 = named(new QLineEdit, "Text10");
    lookup(Command8, {Text10}, 4, 2, 2);
    Check3 = named(new QCheckBox(QStringLiteral("MTF To Client Transfer")), "Check3");
    Check6 = named(new QCheckBox(QStringLiteral("Upto 4 Decimal")), "Check6");
    g->addWidget(Check3, 4, 4, 1, 2);
    g->addWidget(Check6, 4, 6);
    // The source and target accounts of the imports and the depository files, and the export.
    CmbSourceBen = list("CmbSourceBen", "Source Ben", 5, 0);
    CmbTargetBen = list("CmbTargetBen", "Target Ben", 5, 4);
    CmbBatchType = named(new QComboBox, "CmbBatchType");
    CmbBatchType->addItems(movement::batchTypes());
    CmbExportType = named(new QComboBox, "CmbExportType");
    CmbExportType->addItems(bulkExportTypes());
    label(QStringLiteral("Batch Type"), 6, 0);
    auto* types = new QHBoxLayout;
    types->addWidget(CmbBatchType, 1);
    types->addWidget(new QLabel(QStringLiteral("Export Type")));
    types->addWidget(CmbExportType, 1);
    g->addLayout(types, 6, 1);
    TxtHoldingDate = box("TxtHoldingDate", "Hold Date", 6, 2);
    txtexecdate = box("txtexecdate", "Exec Date", 6, 4);
    TxtSlipNo = box("TxtSlipNo", "Slip No", 6, 6);
    cmbreason = named(new QComboBox, "cmbreason");
    cmbreason->setEditable(true);
    cmbreason->addItems(bulkExportReasons());
    label(QStringLiteral("Reason "), 7, 0);
    g->addWidget(cmbreason, 7, 1, 1, 3);
    txtcdsluserid = box("txtcdsluserid", "CDSL USERID", 7, 4);
    txtcdsluserid->setText(QStringLiteral("ADMIN"));
    ChkSpeedE = named(new QCheckBox(QStringLiteral("Speed-E")), "ChkSpeedE");
    ChkEasi = named(new QCheckBox(QStringLiteral("Easiest")), "ChkEasi");
    Command9 = screenButton(QStringLiteral("Export"), "Command9");
    auto* exportRow = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{ChkSpeedE, ChkEasi, Command9}) exportRow->addWidget(w);
    g->addLayout(exportRow, 7, 6, 1, 2);
    // Never shown: the client codes of the From Ben and To Ben picks.
    Text2 = named(new QLineEdit, "Text2");
    txtBenfCode = named(new QLineEdit, "txtBenfCode");
    // The bulk transfer file import's controls are created hidden.
    lblFileName = new QLabel(QStringLiteral("File Name"));
    txtFileName = named(new QLineEdit, "txtFileName");
    for (QWidget* w : std::initializer_list<QWidget*>{Text2, txtBenfCode, lblFileName, txtFileName}) {
        w->setVisible(false);
        g->addWidget(w, 8, 0);
    }
    for (QLineEdit* b : {Text5, Text6, Text8, Text10}) b->setReadOnly(true);
    for (QLineEdit* b : {Text4, Text7, Text11}) upperCaseInput(b);
    top->addLayout(g);

    auto* buttons = new QHBoxLayout;
    kit::addButtons(buttons, {{Command3, "Show(F8)", "Command3"},
                              {Command2, "Save(F9)", "Command2"},
                              {cmdFileFormat, "File Format", "cmdFileFormat"},
                              {Command1, "Import", "Command1"},
                              {Command10, "Bulk Off Mkt Trf Import", "Command10"},
                              {Command4, "Select All", "Command4"},
                              {Command7, "Exit(Esc)", "Command7"}});
    cmdFileFormat->setVisible(false);
    Command1->setVisible(false);
    top->addLayout(buttons);

    grid1 = named(new EditGrid, "grid1");
    grid1->setCols(int(std::size(kHeadings)) + 1);
    for (int c = 1; c <= int(std::size(kHeadings)); ++c) {
        grid1->setCellText(0, c, QString::fromLatin1(kHeadings[c - 1]));
        grid1->setColumnWidthChars(c, kWidths[c - 1]);
        grid1->setColumnLocked(c, c != kTrfQty && c != kTrfFlag);
    }
    grid1->setColumnCheckBox(kTrfFlag, true);
    grid1->setRows(1);
    grid1->leaveCell = [this](int row, int col, int, int) { return leaveTrfQty(row, col); };
    top->addWidget(grid1, 1);

    connect(Command3, &QPushButton::clicked, this, &FrmBulkTrf::Command3_Click);
    connect(Command2, &QPushButton::clicked, this, &FrmBulkTrf::Command2_Click);
    connect(Command4, &QPushButton::clicked, this, &FrmBulkTrf::Command4_Click);
    connect(Command10, &QPushButton::clicked, this, &FrmBulkTrf::Command10_Click);
    connect(Command9, &QPushButton::clicked, this, &FrmBulkTrf::Command9_Click);
    connect(Command1, &QPushButton::clicked, this, &FrmBulkTrf::Command1_Click);
    connect(cmdFileFormat, &QPushButton::clicked, this, &FrmBulkTrf::cmdFileFormat_Click);
    connect(Command7, &QPushButton::clicked, this, &QWidget::close);
    connect(Check1, &QCheckBox::clicked, this, &FrmBulkTrf::Check1_Click);
    connect(Check3, &QCheckBox::clicked, this, &FrmBulkTrf::Check3_Click);
    connect(Check4, &QCheckBox::clicked, this, &FrmBulkTrf::Check4_Click);
    connect(cmbFromBenDetail, &QComboBox::activated, this, &FrmBulkTrf::cmbFromBenDetail_Click);
    connect(cmbToBenDetail, &QComboBox::activated, this, &FrmBulkTrf::cmbToBenDetail_Click);
    connect(CmbSourceBen, &QComboBox::activated, this, &FrmBulkTrf::CmbSourceBen_Click);
    connect(CmbTargetBen, &QComboBox::activated, this, &FrmBulkTrf::CmbTargetBen_Click);
    connect(Text3, &QLineEdit::editingFinished, this, &FrmBulkTrf::Text3_LostFocus);
    connect(Text4, &QLineEdit::editingFinished, this, &FrmBulkTrf::Text4_LostFocus);
    connect(Text7, &QLineEdit::editingFinished, this, &FrmBulkTrf::Text7_LostFocus);
    connect(Text11, &QLineEdit::editingFinished, this, &FrmBulkTrf::Text11_LostFocus);
    for (QLineEdit* b : {Text19, txtTrfdate, txtexecdate, TxtHoldingDate})
        connect(b, &QLineEdit::editingFinished, this, [this, b] { ValidateDateTextBox(session_, *b); });
    connect(grid1, &EditGrid::checkBoxClicked, this, [this](int row, int col, bool) {
        if (col == kTrfFlag) trfFlag(row);
    });
    const auto lookupClient = [this](QLineEdit* box, void (FrmBulkTrf::*check)()) {
        try {
            clienthelp lookup(session_, this);
            lookup.exec();
            box->setText(lookup.CLIENT);
            (this->*check)();
        } catch (const std::exception& e) {
            ShowErrorMessage(session_, e);
        }
    };
    const auto lookupScrip = [this] {
        try {
            frmscriphelp lookup(session_, this);
            lookup.exec();
            Text4->setText(lookup.s_code);
            Text4_LostFocus();
        } catch (const std::exception& e) {
            ShowErrorMessage(session_, e);
        }
    };
    connect(Command5, &QPushButton::clicked, this, [=, this] { lookupClient(Text7, &FrmBulkTrf::Text7_LostFocus); });
    connect(Command8, &QPushButton::clicked, this, [=, this] { lookupClient(Text11, &FrmBulkTrf::Text11_LostFocus); });
    connect(Command6, &QPushButton::clicked, this, lookupScrip);
    connect(new QShortcut(QKeySequence(Qt::Key_F3), this), &QShortcut::activated, this,
            [=, this] { lookupClient(Text7, &FrmBulkTrf::Text7_LostFocus); });
    connect(new QShortcut(QKeySequence(Qt::Key_F4), this), &QShortcut::activated, this, lookupScrip);
    connect(new QShortcut(QKeySequence(Qt::Key_F8), this), &QShortcut::activated, this, &FrmBulkTrf::Command3_Click);
    connect(new QShortcut(QKeySequence(Qt::Key_F9), this), &QShortcut::activated, this, &FrmBulkTrf::Command2_Click);
    exitOnEscape(this, [this] { close(); });
    for (QWidget* w : findChildren<QLineEdit*>()) enterAsTab(w);
    Check1_Click();
    Check3_Click();
    resize(1500, 760);
}

void FrmBulkTrf::Form_Load()
{
    const QString today = kit::dateText(session_.today());
    Text1->setText(QStringLiteral("OFBTOB"));
    Text3->setText(today);
    Text19->setText(today);
    txtTrfdate->setText(today);
    txtexecdate->setText(today);
    TxtHoldingDate->setText(today);
    for (const BenAccount& a : movement::beneficiaries(session_)) {
        const QString text = movement::beneficiaryItem(a);
        const QStringList data{a.dpCode, a.dpAccount, a.clientCode};
        for (QComboBox* c : {cmbFromBenDetail, cmbToBenDetail, CmbSourceBen, CmbTargetBen}) c->addItem(text, data);
    }
    for (QComboBox* c : {cmbFromBenDetail, cmbToBenDetail, CmbSourceBen, CmbTargetBen}) c->setCurrentIndex(-1);
}

BenAccount FrmBulkTrf::entry(const QComboBox* box) const
{
    const QStringList d = box->currentData().toStringList();
    if (d.size() != 3) return {};
    return {d[0], d[1], d[2]};
}

void FrmBulkTrf::cmbFromBenDetail_Click()
{
    const BenAccount a = entry(cmbFromBenDetail);
    if (a.clientCode.isEmpty()) return;
    fromBen_ = source_ = a;
    Text2->setText(a.clientCode);
}

void FrmBulkTrf::cmbToBenDetail_Click()
{
    const BenAccount a = entry(cmbToBenDetail);
    if (a.clientCode.isEmpty()) return;
    toBen_ = target_ = a;
    txtBenfCode->setText(a.clientCode);
}

void FrmBulkTrf::CmbSourceBen_Click() { source_ = entry(CmbSourceBen); }

void FrmBulkTrf::CmbTargetBen_Click() { target_ = entry(CmbTargetBen); }

void FrmBulkTrf::Check1_Click()
{
    // The To Ben stays visible: the rows to the clients name its account too.
    lblRefNo->setVisible(Check1->isChecked());
    Text9->setVisible(Check1->isChecked());
}

void FrmBulkTrf::Check3_Click()
{
    const bool on = Check3->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{lblMtf, Text11, Command8, Text10}) w->setVisible(on);
    if (!on) {
        Text11->clear();
        Text10->clear();
        return;
    }
    if (Text7->text().isEmpty() || !Text11->text().isEmpty()) return;
    try {
        const auto [code, name] = mtfAccount(session_, Text7->text().trimmed());
        Text11->setText(code);
        Text10->setText(name);
    } catch (const std::exception& e) {
        ShowErrorMessage(session_, e);
    }
}

void FrmBulkTrf::Check4_Click()
{
    try {
        Label5->setText(foExchange(session_, txtBenfCode->text().trimmed()));
    } catch (const std::exception& e) {
        ShowErrorMessage(session_, e);
    }
}

void FrmBulkTrf::Text3_LostFocus()
{
    ValidateDateTextBox(session_, *Text3);
    Text19->setText(Text3->text());
}

void FrmBulkTrf::Text4_LostFocus()
{
    Text5->clear();
    Text6->clear();
    const QString code = Text4->text().trimmed();
    if (code.isEmpty()) return;
    try {
        if (!ScripExists(session_, code)) {
            session_.ui().message(QStringLiteral("Invalid Scrip Code!"), QStringLiteral("Validate"), Icon::Information);
            Text4->setFocus();
            return;
        }
        const auto row = session_.db().first(
            QStringLiteral("SELECT SH_NAME, ISINCODE FROM %1 WHERE SH_CODE = :C").arg(session_.table(QStringLiteral("SHAREMST"))),
            {{QStringLiteral("C"), code}});
        if (row) {
            Text5->setText(row->text(0));
            Text6->setText(row->text(1));
        }
    } catch (const std::exception& e) {
        ShowErrorMessage(session_, e);
        return;
    }
    Command3_Click();
}

void FrmBulkTrf::Text7_LostFocus()
{
    if (showPartyName(session_, Text7, Text8, Text1)) Command3_Click();
}

void FrmBulkTrf::Text11_LostFocus() { showPartyName(session_, Text11, Text10, Text11); }

void FrmBulkTrf::Command3_Click()
{
    if (Text2->text().trimmed().isEmpty()) {
        // The client code is the From Ben pick's.
        session_.ui().message(QStringLiteral("Client Code is mandatory.\nChoose the From Ben account."));
        cmbFromBenDetail->setFocus();
        return;
    }
    if (Text3->text().trimmed().isEmpty()) {
        session_.ui().message(QStringLiteral("Date is mandatory."));
        Text3->setFocus();
        return;
    }
    QDate date, rateDate;
    if (!kit::guarded(session_, [&] {
            date = kit::readDate(session_, *Text3, QStringLiteral("Date"));
            rateDate = kit::readOptionalDate(session_, *Text19, QStringLiteral("Rate Date"));
        }))
        return;
    try {
        ShowOptions o;
        o.source = Text2->text().trimmed();
        o.date = date;
        o.rateDate = rateDate;
        o.scrip = Text4->text().trimmed();
        o.client = Text7->text().trimmed();
        session_.ui().busy(true);
        const ShowResult shown = bulkHoldings(session_, o);
        session_.ui().busy(false);
        const int decimals = Check6->isChecked() ? 4 : 0;
        // The cells are written straight from the holdings: no copy of every row's texts.
        grid1->setRows(1);
        grid1->setRowTexts(1, int(shown.rows.size()), [&](int i, int col) {
            const BulkHolding& h = shown.rows[size_t(i)];
            switch (col) {
            case 1: return h.client;
            case 2: return h.clientName;
            case 3: return h.scrip;
            case 4: return h.scripName;
            case 5: return h.isin;
            case kQty: {
                // A fraction is never hidden: Save reads the cell.
                const int d = decimals == 0 && h.qty != std::floor(h.qty) ? 3 : decimals;
                return QString::number(h.qty, 'f', d);
            }
            default: return QStringLiteral("0");
            }
        });
        grid1->setRows(int(shown.rows.size()) + 1);
        Command4->setText(QStringLiteral("Select All"));  // every row comes unticked
        Text15->setText(QString::number(shown.totalValue, 'f', 2));
        Text15->setToolTip(valuationNote(shown, o.rateDate));
        shownSource_ = o.source;
        if (!shown.belowZero.empty())
            session_.ui().message(belowZeroText(shown.belowZero, o.source), QStringLiteral("Validate"), Icon::Warning);
        else if (shown.rows.empty())
            session_.ui().message(QStringLiteral("No holdings found."), QStringLiteral("Validate"), Icon::Information);
    } catch (const std::exception& e) {
        session_.ui().busy(false);
        ShowErrorMessage(session_, e);
    }
}

void FrmBulkTrf::trfFlag(int row)
{
    grid1->setCellText(row, kTrfQty, grid1->isChecked(row, kTrfFlag) ? grid1->cellText(row, kQty) : QStringLiteral("0"));
}

bool FrmBulkTrf::leaveTrfQty(int row, int col)
{
    if (col != kTrfQty || row < 1) return true;
    const double qty = grid1->cellText(row, kTrfQty).trimmed().toDouble();
    const double shown = grid1->cellText(row, kQty).toDouble();
    if (qty <= shown && qty >= 0) return true;
    grid1->setCellText(row, kTrfQty, QStringLiteral("0"));
    return false;
}

void FrmBulkTrf::Command4_Click()
{
    const bool tick = Command4->text() == QLatin1String("Select All");
    Command4->setText(tick ? QStringLiteral("UnSelect All") : QStringLiteral("Select All"));
    for (int r = 1; r < grid1->rows(); ++r) {
        grid1->setChecked(r, kTrfFlag, tick);
        trfFlag(r);
    }
}

void FrmBulkTrf::Command2_Click()
{
    if (!mayDo(session_, kBulkTransferMenu, Right::Add, "save")) return;
    if (!kit::guarded(session_, [this] { kit::readOptionalDate(session_, *txtTrfdate, QStringLiteral("Trf Date")); })) return;
    PostOptions o;
    o.exchange = Combo1->currentText();
    o.settNo = Text1->text();
    o.trfDate = typedDate(txtTrfdate);
    o.from = Text2->text().trimmed().isEmpty() ? BenAccount{} : fromBen_;
    o.to = txtBenfCode->text().trimmed().isEmpty() ? BenAccount{} : toBen_;
    o.benToClient = Check1->isChecked();
    o.refNo = Text9->text();
    o.mtfTransfer = Check2->isChecked();
    o.batch = Check5->isChecked();
    o.fo = Check4->isChecked();
    o.foExchange = Label5->text();
    o.mtfToClient = Check3->isChecked();
    o.mtfClient = Text11->text();
    if (!txtTrfdate->text().trimmed().isEmpty() && !o.trfDate.isValid()) {
        session_.ui().message(QStringLiteral("Invalid Date"));
        txtTrfdate->setFocus();
        return;
    }
    const PostCheck check = checkPostOptions(o);
    if (!check.ok()) {
        session_.ui().message(check.message, check.title);
        if (auto* w = findChild<QWidget*>(check.focus); w && !check.focus.isEmpty()) w->setFocus();
        return;
    }
    if (grid1->rows() > 1 && shownSource_ != o.from.clientCode) {
        session_.ui().message(QStringLiteral("From Ben has changed since Show: press Show(F8) again."), QStringLiteral("Validate"),
                              Icon::Information);
        return;
    }
    std::vector<PostLine> lines;
    for (int r = 1; r < grid1->rows(); ++r)
        lines.push_back({grid1->cellText(r, 1), grid1->cellText(r, 3), grid1->cellText(r, 5), grid1->cellText(r, kQty).toDouble(),
                         grid1->cellText(r, kTrfQty).trimmed().toDouble()});
    try {
        const PostResult res = postBulkTransfer(session_, o, lines);
        if (!res.short_.isEmpty()) {
            QStringList shownLines = res.short_.mid(0, kListed);
            if (res.short_.size() > kListed) shownLines << QStringLiteral("... %1 in all").arg(res.short_.size());
            session_.ui().message(QStringLiteral("Nothing was saved. The From Ben account no longer holds enough:\n") +
                                      shownLines.join(QLatin1Char('\n')),
                                  QStringLiteral("Validate"), Icon::Information);
            return;
        }
        if (res.pairs == 0) {
            session_.ui().message(QStringLiteral("No row has a Trf. Qty above 0: nothing was saved."), QStringLiteral("Validate"),
                                  Icon::Information);
            return;
        }
        session_.ui().message(QStringLiteral("Data Successfully Updated\n%1 transfer%2 saved").arg(res.pairs).arg(res.pairs == 1 ? "" : "s"),
                              QStringLiteral("Message"), Icon::Information);
    } catch (const std::exception& e) {
        ShowErrorMessage(session_, e);
        return;
    }
    Command3_Click();
}

void FrmBulkTrf::Command10_Click()
{
    if (!mayDo(session_, kBulkTransferMenu, Right::Add, "import")) return;
    OffMarketOptions o;
    o.date = typedDate(Text3);
    o.settNo = Text1->text().trimmed();
    o.source = source_;
    o.target = target_;
    if (o.date.isValid()) {
        o.path = session_.ui().openFile(QStringLiteral("Bulk Off Mkt Trf Import"), session_.programFolder(),
                                        QStringLiteral("Text files (*.csv *.txt);;All files (*)"));
        if (o.path.isEmpty()) return;
    }
    try {
        session_.ui().busy(true);
        const OffMarketResult r = importBulkOffMarket(session_, o);
        session_.ui().busy(false);
        switch (r.end) {
        case OffMarketResult::End::Cancelled: return;
        case OffMarketResult::End::Refused:
            session_.ui().message(r.message, r.title, r.title == QLatin1String("Validate") ? Icon::Warning : Icon::Information);
            if (!o.date.isValid()) Text3->setFocus();
            return;
        case OffMarketResult::End::Aborted: session_.ui().message(r.message); return;
        case OffMarketResult::End::Done: break;
        }
        if (!r.exceptionFile.isEmpty())
            session_.ui().message(QStringLiteral("File Export to ") + QDir::toNativeSeparators(r.exceptionFile), QStringLiteral("Message"),
                                  Icon::Information);
        session_.ui().message(QStringLiteral("Import Done: %1 %2 read, %3 %4 posted")
                                  .arg(r.load.loaded)
                                  .arg(r.load.loaded == 1 ? QStringLiteral("line") : QStringLiteral("lines"))
                                  .arg(r.pairs)
                                  .arg(r.pairs == 1 ? QStringLiteral("pair") : QStringLiteral("pairs")),
                              QStringLiteral("Alert"), Icon::Information);
    } catch (const std::exception& e) {
        session_.ui().busy(false);
        ShowErrorMessage(session_, e);
    }
}

void FrmBulkTrf::Command9_Click()
{
    if (!mayDo(session_, kBulkTransferMenu, Right::Add, "export")) return;
    if (TxtSlipNo->text().isEmpty()) {
        session_.ui().message(QStringLiteral("Slip No is Required."));
        TxtSlipNo->setFocus();
        return;
    }
    if (cmbreason->currentText().isEmpty()) {
        session_.ui().message(QStringLiteral("Reason is Blank.."));
        return;
    }
    BulkExportChoice c;
    c.batchType = CmbBatchType->currentText();
    c.exportType = CmbExportType->currentText();
    c.sourceAcNo = source_.dpAccount;
    if (!kit::guarded(session_, [&] {
            c.holdingDate = kit::readDate(session_, *TxtHoldingDate, QStringLiteral("Hold Date"));
            c.nsdlExecDate = kit::readDate(session_, *Text3, QStringLiteral("Date"));
            c.cdslExecDate = kit::readDate(session_, *txtexecdate, QStringLiteral("Exec Date"));
        }))
        return;
    c.slipText = TxtSlipNo->text();
    c.reason = cmbreason->currentText();
    c.speedE = ChkSpeedE->isChecked();
    c.easiest = ChkEasi->isChecked();
    c.cdslUser = txtcdsluserid->text();
    if (source_.dpAccount.isEmpty()) {
        session_.ui().message(QStringLiteral("Choose the Source Ben account."), QStringLiteral("Validate"), Icon::Information);
        return;
    }
    c.exportAgain = [this, &c](const QList<qint64>& earlier) {
        QStringList numbers;
        for (qint64 n : earlier) numbers << QString::number(n);
        return session_.ui().question(QStringLiteral("%1 of %2 from %3 was exported before (batch %4). Export again?")
                                          .arg(c.batchType, kit::dateText(c.holdingDate), c.sourceAcNo,
                                               numbers.join(QStringLiteral(", "))),
                                      QStringLiteral("Confirm")) == Answer::Yes;
    };
    kit::guarded(session_, [&] {
        const BulkExportResult r = exportBulkTransfers(session_, c);
        if (r.declined) return;
        if (r.batchNo == 0) {
            session_.ui().message(QStringLiteral("No %1 transfers of %2 from %3 to export: no file was written.")
                                      .arg(c.batchType, kit::dateText(c.holdingDate), c.sourceAcNo),
                                  QStringLiteral("Validate"), Icon::Information);
            return;
        }
        session_.ui().message(QStringLiteral("File ") + QDir::toNativeSeparators(r.path) + QStringLiteral(" Exported Successfully."));
    });
}

void FrmBulkTrf::Command1_Click()
{
    if (!mayDo(session_, kBulkTransferMenu, Right::Add, "import")) return;
    txtFileName->setText(
        session_.ui().openFile(QStringLiteral("Bulk Transfer File"), session_.programFolder(), QStringLiteral("All files (*)")));
    try {
        session_.ui().busy(true);
        const FileImportResult r = importBulkTransferFile(session_, txtFileName->text(), Check2->isChecked());
        session_.ui().busy(false);
        if (!r.ok) {
            session_.ui().message(r.error, QStringLiteral("Validate"), Icon::Information);
            return;
        }
        QString imported = QString::number(r.records) + QStringLiteral(" Record  Imported Successfully");
        if (!r.zeroLines.isEmpty()) {
            QStringList shown;
            for (const qint64 line : r.zeroLines.mid(0, kListed)) shown << QString::number(line);
            imported += QStringLiteral(" (%1 of quantity 0 not posted: line %2%3)")
                            .arg(r.zeroLines.size())
                            .arg(shown.join(QStringLiteral(", ")), r.zeroLines.size() > kListed ? QStringLiteral(", ...") : QString());
        }
        session_.ui().message(imported);
        session_.ui().message(QString::number(r.ledgerRows) + QStringLiteral("Record Added in Demat Ledger"));
    } catch (const std::exception& e) {
        session_.ui().busy(false);
        ShowErrorMessage(session_, e);
    }
}

void FrmBulkTrf::cmdFileFormat_Click() { session_.ui().message(bulkFileFormatText()); }

}  // namespace tamvex::transfers::bulk

namespace tamvex {

QWidget* openFrmBulkTrf(Session& session, QWidget* parent)
{
    return transfers::openWhenMayView<transfers::bulk::FrmBulkTrf>(session, parent, transfers::bulk::kBulkTransferMenu);
}

}  // namespace tamvex
