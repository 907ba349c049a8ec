#include "transfers/benetoclient/BeneficiaryToClientScreen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QVBoxLayout>
#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <optional>

#include "core/lookups/ClientList.h"
#include "core/lookups/ClientLookup.h"
#include "core/lookups/MasterLookups.h"
#include "core/lookups/ScripLookup.h"
#include "core/lookups/SubClientLookup.h"
#include "core/rules/DateRoutines.h"
#include "core/screen/DateBoxes.h"
#include "core/screen/HandlerGuard.h"
#include "core/screen/Refusal.h"
#include "core/session/Session.h"
#include "platform/db/Db.h"
#include "platform/ui/DisplayFormat.h"
#include "platform/ui/EditGrid.h"
#include "platform/ui/InputHelpers.h"
#include "platform/ui/Ui.h"
#include "transfers/TransfersScreenParts.h"
#include "transfers/benetoclient/TransferPosting.h"

namespace tamvex::transfers {

namespace {

// Columns of the two layouts: heading, width in characters (0 hidden).
using Column = std::pair<const char*, int>;
const Column kTransferColumns[] = {
    {"Client Cd", 10}, {"Client Name", 24}, {"Scrip Cd", 9}, {"Name", 20}, {"ISIN Code", 13}, {"Sett No", 8},
    {"Holding ", 11}, {"Bene. Hold.", 0}, {"Trf. Qty", 10}, {"Slip No", 10}, {"Value", 13}, {"Sell", 6},
    {"Clos Rate", 10}, {"Dpcode", 10}, {"Acno", 16}, {"Bene Code", 10}, {"Financial Bal.", 13}};
const Column kEditColumns[] = {
    {"Client Cd", 10}, {"Client Name", 24}, {"Scrip Cd", 9}, {"Name", 20}, {"ISIN Code", 13}, {"Sett No", 8},
    {"Holding w/o Trasnfer ", 20}, {"Bene. Hold.", 0}, {"Trf. Qty", 10}, {"Net Holding", 11}, {"Slip No", 10},
    {"Value", 13}, {"Clos Rate", 10}, {"Sell", 6}, {"Dpcode", 10}, {"Acno", 16}, {"Bene Code", 10}, {"Financial Bal.", 13}};
constexpr int kClient = 1, kScrip = 3, kIsin = 5, kHolding = 7, kCap = 8, kTrfQty = 9, kRate = 13;
// Columns that move between the layouts: transfer mode, edit mode.
constexpr int kDpCode = 14, kAcno = 15, kBene[] = {16, 17};
const QString kOption = QStringLiteral("Bene to Client Transfer");

QString qty3(double v) { return QString::number(v, 'f', 3); }
QString amount(double v) { return amountText(v); }

QString trimmed(const QLineEdit* box) { return box->text().trimmed(); }

// The client's DP id and client id in the two boxes; both empty for a client without them.
void showPartyDp(Session& session, const QString& code, QLineEdit* dpId, QLineEdit* clientId)
{
    const auto dp = partyDp(session, code);
    dpId->setText(dp ? dp->first : QString());
    clientId->setText(dp ? dp->second : QString());
}

// The grid rows with a Trf. Qty, each as `make(row, qty)` makes it.
template <class Line, class Make>
std::vector<Line> qtyLines(const EditGrid& grid, Make make)
{
    std::vector<Line> lines;
    for (int r = 1; r < grid.rows() - 1; ++r) {
        const double qty = grid.cellText(r, kTrfQty).toDouble();
        if (qty != 0) lines.push_back(make(r, qty));
    }
    return lines;
}

void tellNothingToSave(Ui& ui)
{
    ui.message(QStringLiteral("No row has a Trf. Qty; nothing was saved."), QStringLiteral("Validate"), Icon::Information);
}

// Runs a save under the busy pointer: the rows it wrote, or nullopt after telling why it failed.
std::optional<qint64> runSave(Session& session, const std::function<qint64()>& save)
{
    Ui& ui = session.ui();
    try {
        BusyCursor busy(ui);
        return save();
    } catch (const TransferRefused& e) {
        ui.message(e.text(), QStringLiteral("Validate"), Icon::Warning);
    } catch (const TransferSaveError& e) {
        ui.message(e.text, QStringLiteral("Error at Line No- %1").arg(e.step), Icon::Warning);
        logSaveError(session, kOption, e.statement.isEmpty() ? e.text : e.statement);
    }
    return std::nullopt;
}

}  // namespace

BeneToClntTrf_New::BeneToClntTrf_New(Session& session, QWidget* parent) : QWidget(parent, Qt::Window), session_(session)
{
    setAttribute(Qt::WA_DeleteOnClose);
    buildControls();
    kit::guarded(session_, [this] { loadLists(); });
}

void BeneToClntTrf_New::buildControls()
{
    setObjectName(QStringLiteral("BeneToClntTrf_New"));
    setWindowTitle(QStringLiteral("Beneficiary to Client Transfer"));
    auto* top = new QVBoxLayout(this);
    auto* menu = new QMenuBar(this);
    QMenu* options = menu->addMenu(QStringLiteral("&Options"));
    options->addAction(QStringLiteral("Show"), QKeySequence(Qt::Key_F8), this, &BeneToClntTrf_New::Command3_Click);
    options->addAction(QStringLiteral("Save"), QKeySequence(Qt::Key_F9), this, &BeneToClntTrf_New::Command7_Click);
    options->addAction(QStringLiteral("Exit"), this, &QWidget::close);
    top->setMenuBar(menu);

    auto* boxes = new QGridLayout;
    const auto label = [&](const char* caption, int row, int col) {
        boxes->addWidget(new QLabel(QString::fromLatin1(caption)), row, col);
    };
    const auto edit = [&](const char* name, int row, int col) {
        auto* b = named(new QLineEdit, name);
        boxes->addWidget(b, row, col);
        return b;
    };
    // A caption with its box in the next column.
    const auto labelled = [&](const char* caption, const char* name, int row, int col) {
        label(caption, row, col);
        return edit(name, row, col + 1);
    };
    const auto button = [&](const char* name, const char* caption, int row, int col) {
        auto* b = screenButton(QString::fromLatin1(caption), name);
        boxes->addWidget(b, row, col);
        return b;
    };
    Text1 = labelled("Client Code", "Text1", 0, 0);
    Command1 = button("Command1", "...", 0, 2);
    Text13 = edit("Text13", 0, 3);
    Text13->setReadOnly(true);
    Text2 = labelled("DP ID", "Text2", 1, 0);
    Text3 = labelled("Client ID", "Text3", 1, 2);
    Command4 = button("Command4", "...", 1, 4);
    Text6 = labelled("Benef. Code", "Text6", 2, 0);
    Command2 = button("Command2", "...", 2, 2);
    Text4 = labelled("DP ID", "Text4", 3, 0);
    Text5 = labelled("Client ID", "Text5", 3, 2);
    Text16 = labelled("Scrip Cd", "Text16", 4, 0);
    Command10 = button("Command10", "...", 4, 2);

    Text9 = labelled("Holding As On Date", "Text9", 0, 5);
    Text10 = labelled("Transfer Date", "Text10", 1, 5);
    Text11 = labelled("Adjust Selling Date", "Text11", 2, 5);
    Text19 = labelled("Rate Date", "Text19", 3, 5);
    Text12 = labelled("Financial Balance", "Text12", 4, 5);
    Text12->setReadOnly(true);
    Text14 = edit("Text14", 5, 6);

    auto* poa = new QHBoxLayout;
    Option3 = named(new QRadioButton(QStringLiteral("ALL")), "Option3");
    Option1 = named(new QRadioButton(QStringLiteral("POA")), "Option1");
    Option2 = named(new QRadioButton(QStringLiteral("NON POA")), "Option2");
    Option3->setChecked(true);
    for (QRadioButton* o : {Option3, Option1, Option2}) poa->addWidget(o);
    boxes->addLayout(poa, 0, 7, 1, 2);
    Check2 = named(new QCheckBox(QStringLiteral("Creditor")), "Check2");
    boxes->addWidget(Check2, 1, 7);
    label("Branch", 2, 7);
    Combo1 = named(new QComboBox, "Combo1");
    boxes->addWidget(Combo1, 2, 8);
    label("Group", 3, 7);
    Combo2 = named(new QComboBox, "Combo2");
    boxes->addWidget(Combo2, 3, 8);
    Text18 = labelled("Debit  Only <=", "Text18", 4, 7);
    Combo5 = named(new QComboBox, "Combo5");
    Combo5->addItems({QStringLiteral("Include"), QStringLiteral("Exclude")});
    boxes->addWidget(Combo5, 5, 7);
    Combo3 = named(new QComboBox, "Combo3");
    boxes->addWidget(Combo3, 5, 8);
    Command19 = button("Command19", "...", 5, 9);
    Command20 = button("Command20", "Clear", 5, 10);

    label("Trnsfer Reason", 0, 9);
    Combo4 = named(new QComboBox, "Combo4");
    Combo4->setEditable(true);
    Combo4->addItem(QString());
    Combo4->addItems(transferReasons());
    boxes->addWidget(Combo4, 0, 10);
    txtconsidration = edit("txtconsidration", 1, 10);
    txtconsidration->setVisible(false);
    lblPurpose = named(new QLabel(QStringLiteral("Reason/Purpose")), "lblPurpose");
    boxes->addWidget(lblPurpose, 2, 9);
    txtreason_purpose = edit("txtreason_purpose", 2, 10);
    lblPurpose->setVisible(false);
    txtreason_purpose->setVisible(false);
    Text17 = labelled("Reference No.", "Text17", 3, 9);
    Check4 = named(new QCheckBox(QStringLiteral("Edit ")), "Check4");
    boxes->addWidget(Check4, 4, 9);

    grid2 = named(new EditGrid, "grid2");
    grid2->setCols(3);
    grid2->setCellText(0, 1, QStringLiteral("Code"));
    grid2->setCellText(0, 2, QStringLiteral("Ref No"));
    grid2->setColumnLocked(1, true);
    grid2->setMaximumHeight(150);
    boxes->addWidget(grid2, 0, 11, 6, 1);
    top->addLayout(boxes);

    Grid1 = named(new EditGrid, "Grid1");
    top->addWidget(Grid1, 1);

    auto* totals = new QHBoxLayout;
    const auto total = [&](const char* name, const char* caption) {
        totals->addWidget(new QLabel(QString::fromLatin1(caption)));
        auto* b = named(new QLineEdit, name);
        b->setReadOnly(true);
        totals->addWidget(b);
        return b;
    };
    TxtTotalRecord = total("TxtTotalRecord", "Total Record");
    TxtAllocated = total("TxtAllocated", "Allocated Record");
    Text15 = total("Text15", "Total Value");
    Label22 = named(new QLabel, "Label22");
    totals->addWidget(Label22);
    totals->addStretch();
    Command3 = screenButton(QStringLiteral("Show(F8)"), "Command3");
    Command7 = screenButton(QStringLiteral("Save(F9)"), "Command7");
    Command18 = screenButton(QStringLiteral("AutoAllocate"), "Command18");
    Command15 = screenButton(QStringLiteral("Refresh"), "Command15");
    Command6 = screenButton(QStringLiteral("Exit(Esc)"), "Command6");
    for (QPushButton* b : {Command3, Command7, Command18, Command15, Command6}) totals->addWidget(b);
    top->addLayout(totals);

    connect(Command3, &QPushButton::clicked, this, &BeneToClntTrf_New::Command3_Click);
    connect(Command7, &QPushButton::clicked, this, &BeneToClntTrf_New::Command7_Click);
    connect(Command18, &QPushButton::clicked, this, &BeneToClntTrf_New::Command18_Click);
    connect(Command15, &QPushButton::clicked, this, &BeneToClntTrf_New::Command15_Click);
    connect(Command6, &QPushButton::clicked, this, &QWidget::close);
    connect(Command1, &QPushButton::clicked, this, &BeneToClntTrf_New::Command1_Click);
    connect(Command4, &QPushButton::clicked, this, &BeneToClntTrf_New::Command4_Click);
    connect(Command2, &QPushButton::clicked, this, &BeneToClntTrf_New::Command2_Click);
    connect(Command10, &QPushButton::clicked, this, &BeneToClntTrf_New::Command10_Click);
    connect(Command19, &QPushButton::clicked, this, &BeneToClntTrf_New::Command19_Click);
    connect(Command20, &QPushButton::clicked, this, &BeneToClntTrf_New::Command20_Click);
    connect(Combo4, &QComboBox::activated, this, &BeneToClntTrf_New::Combo4_Click);
    exitOnEscape(this, [this] { close(); });

    for (QLineEdit* b : {Text1, Text2, Text3, Text4, Text5, Text6, Text14, Text16}) {
        upperCaseInput(b);
        enterAsTab(b);
    }
    for (QLineEdit* b : {Text1, Text2, Text3, Text4, Text6, Text9, Text10, Text11}) selectAllOnFocus(b);
    connect(Text1, &QLineEdit::editingFinished, this, &BeneToClntTrf_New::Text1_LostFocus);
    connect(Text6, &QLineEdit::editingFinished, this, &BeneToClntTrf_New::Text6_LostFocus);
    connect(Text9, &QLineEdit::editingFinished, this, &BeneToClntTrf_New::Text9_LostFocus);
    for (QLineEdit* b : {Text10, Text11, Text14, Text19})
        connect(b, &QLineEdit::editingFinished, this, [this, b] { dateBoxOk(b); });

    Grid1->leaveCell = [this](int row, int col, int, int) { return Grid1_LeaveCell(row, col); };
    connect(Grid1, &EditGrid::mouseUp, this, [this](Qt::MouseButton button, int row, int col) {
        if (button == Qt::LeftButton) Grid1_Click(row, col);
    });
    GridHeader();
    Grid1->setRows(11);
    resize(1500, 760);
}

void BeneToClntTrf_New::loadLists()
{
    const QDate today = session_.today();
    Text9->setText(kit::dateText(today));
    Text14->setText(kit::dateText(today));
    if (!session_.companyLike(QStringLiteral("PIROV"))) Text11->setText(kit::dateText(today.addDays(1)));
    // Values at the last closing rates, so Show's values are not all 0.00.
    if (const QDate rates = latestClosingRateDate(session_, today); rates.isValid()) Text19->setText(kit::dateText(rates));
    Db& db = session_.db();
    Combo1->addItem(QString());
    for (Result r = db.query(QStringLiteral("SELECT CODE FROM %1 ORDER BY CODE").arg(session_.table(QStringLiteral("BRANCHMST")))); r.next();)
        Combo1->addItem(r.row().text(0));
    Combo2->addItem(QString());
    for (Result r = db.query(QStringLiteral("SELECT DISTINCT GROUPCLIENT FROM %1 WHERE GROUPCLIENT IS NOT NULL AND GROUPCLIENT <> ''"
                                            " ORDER BY GROUPCLIENT")
                                 .arg(session_.table(QStringLiteral("PARTYMST"))));
         r.next();)
        Combo2->addItem(r.row().text(0));
    std::vector<QStringList> accounts;
    for (Result r = db.query(QStringLiteral("SELECT DISTINCT CLIENTCD FROM %1 WHERE TRXTYPE = 'B' AND CLIENTCD IS NOT NULL AND CLIENTCD <> ''"
                                            " ORDER BY CLIENTCD")
                                 .arg(session_.table(QStringLiteral("DEMATLGR"))));
         r.next();)
        accounts.push_back({r.row().text(0), QString()});
    grid2->setRows(1);
    grid2->setRowTexts(1, accounts);
}

bool BeneToClntTrf_New::editLayout() const { return Grid1->cols() == int(std::size(kEditColumns)) + 1; }

int BeneToClntTrf_New::slipCol() const { return Check4->isChecked() ? 11 : 10; }

void BeneToClntTrf_New::GridHeader()
{
    const bool edit = Check4->isChecked();
    const auto* cols = edit ? std::begin(kEditColumns) : std::begin(kTransferColumns);
    const int n = edit ? int(std::size(kEditColumns)) : int(std::size(kTransferColumns));
    Grid1->setCols(n + 1);
    for (int c = 1; c <= n; ++c) {
        const auto& [heading, width] = cols[c - 1];
        Grid1->setCellText(0, c, QString::fromLatin1(heading));
        Grid1->setColumnHidden(c, width == 0);
        if (width > 0) Grid1->setColumnWidthChars(c, width);
        Grid1->setColumnLocked(c, c != kTrfQty && c != (edit ? 11 : 10));
    }
    Grid1->setHeaderHeight(21);
}

HoldingsOptions BeneToClntTrf_New::options() const
{
    HoldingsOptions o;
    o.client = trimmed(Text1).toUpper();
    o.beneficiary = trimmed(Text6).toUpper();
    o.scrip = trimmed(Text16).toUpper();
    o.branch = Combo1->currentText();
    o.group = Combo2->currentText();
    o.poa = Option1->isChecked() ? PoaFilter::Poa : Option2->isChecked() ? PoaFilter::NonPoa : PoaFilter::All;
    for (int i = 0; i < Combo3->count(); ++i) o.listed << Combo3->itemText(i);
    o.include = Combo5->currentText() == QLatin1String("Include");
    o.creditorOnly = Check2->isChecked();
    o.debitUpTo = parseNumber(trimmed(Text18)).value_or(0);
    o.rateDate = kit::boxDate(trimmed(Text19));
    o.dpId = trimmed(Text2);
    o.dpAccount = trimmed(Text3);
    return o;
}

void BeneToClntTrf_New::fillGrid(const std::vector<HoldingRow>& rows, bool edit)
{
    // Slip number per beneficiary account: the first "Ref No" typed for it.
    std::map<QString, QString> slips;
    for (int r = 1; r < grid2->rows(); ++r) slips.try_emplace(grid2->cellText(r, 1), grid2->cellText(r, 2).trimmed());
    std::vector<QStringList> texts;
    texts.reserve(rows.size());
    const QString cap = QStringLiteral("999999999");
    const QString ref = trimmed(Text17);
    // Quantities, rates and balances repeat from row to row: one text per distinct number.
    const auto shared = [](QString (*format)(double)) {
        return [format, seen = QHash<quint64, QString>()](double v) mutable {
            quint64 bits;
            std::memcpy(&bits, &v, sizeof bits);  // -0 keeps its own text
            auto it = seen.constFind(bits);
            if (it == seen.cend()) it = seen.insert(bits, format(v));
            return *it;
        };
    };
    auto qty = shared(qty3), rate = shared(amount), balanceText = shared(amount);
    for (const HoldingRow& h : rows) {
        const QString balance = h.hasBalance ? balanceText(h.balance) : QString();
        if (edit) {
            texts.push_back({h.client, h.clientName, h.scrip, h.scripName, h.isin, QString(), qty(h.holding + h.transferred), cap,
                             qty(h.transferred), qty(h.holding), ref, amount(h.value), rate(h.rate), QStringLiteral("0"), h.dpCode,
                             h.dpAccount, h.beneficiary, balance});
        } else {
            const auto slip = slips.find(h.beneficiary);
            texts.push_back({h.client, h.clientName, h.scrip, h.scripName, h.isin, QString(), qty(h.holding), cap, QString(),
                             slip == slips.end() ? QString() : slip->second, amount(h.value), QStringLiteral("0"), rate(h.rate),
                             h.dpCode, h.dpAccount, h.beneficiary, balance});
        }
    }
    Grid1->setRows(1);
    Grid1->setRowTexts(1, texts);
    Grid1->setRows(int(texts.size()) + 2);  // the last row stays blank
    TxtTotalRecord->setText(QString::number(rows.size()));
}

void BeneToClntTrf_New::Command3_Click()
{
    GridHeader();
    if (Check4->isChecked()) {
        showdata_edit();
        return;
    }
    kit::guarded(session_, [this] {
        // The values need a rate date; a typed limit must be a number, never read as 0.
        kit::readDate(session_, *Text19, QStringLiteral("Rate Date"));
        if (!trimmed(Text18).isEmpty() && !parseNumber(trimmed(Text18)))
            throw kit::Refusal(QStringLiteral("Debit  Only <= \"%1\" is not a number.").arg(trimmed(Text18)));
        std::vector<HoldingRow> rows;
        {
            BusyCursor busy(session_.ui());
            rows = transferHoldings(session_, options());
        }
        fillGrid(rows, false);
        shown_ = {true, false, {}};
        ShowFinBal();
        TotalValuation(QStringLiteral("ALL"));
        if (rows.empty()) session_.ui().message(QStringLiteral("No holdings found."), QStringLiteral("Validate"), Icon::Information);
    });
}

void BeneToClntTrf_New::showdata_edit()
{
    if (trimmed(Text10).isEmpty()) {
        session_.ui().message(QStringLiteral("Transfer Date is Missing"), QStringLiteral("Validate"), Icon::Information);
        return;
    }
    if (trimmed(Text17).isEmpty()) {
        session_.ui().message(QStringLiteral("Refno is Missing"), QStringLiteral("Validate"), Icon::Information);
        return;
    }
    kit::guarded(session_, [this] {
        const TransferKey key{kit::readDate(session_, *Text10, QStringLiteral("Transfer Date")), trimmed(Text17)};
        std::vector<HoldingRow> rows;
        {
            BusyCursor busy(session_.ui());
            rows = transferEditView(session_, options(), key);
        }
        fillGrid(rows, true);
        shown_ = {true, true, key};
    });
}

bool BeneToClntTrf_New::slipsComplete(const char* title)
{
    const int slip = slipCol();
    for (int r = 1; r < Grid1->rows() - 1; ++r) {
        // A quantity typed and saved without leaving its cell is checked here.
        if (Grid1->cellText(r, kTrfQty).toDouble() < 0) {
            session_.ui().message(QStringLiteral("Invalid Qty !"), QStringLiteral("Validate"), Icon::Warning);
            Grid1->setActiveCell(r, kTrfQty);
            return false;
        }
        if (Grid1->cellText(r, kTrfQty).toDouble() != 0 && Grid1->cellText(r, slip).trimmed().isEmpty()) {
            // Where the number goes: the row's cell, or the account's "Ref No" before Show.
            const QString where =
                Check4->isChecked()
                    ? QStringLiteral("Row %1 (%2, %3): type the slip number in its \"Slip No\" cell, or in \"Reference No.\" before Show(F8).")
                          .arg(r)
                          .arg(Grid1->cellText(r, kClient), Grid1->cellText(r, kScrip))
                    : QStringLiteral("Row %1 (%2, %3): type the slip number in its \"Slip No\" cell, or type it for beneficiary"
                                     " account %4 in the \"Ref No\" column of the account list (top right) before Show(F8).")
                          .arg(r)
                          .arg(Grid1->cellText(r, kClient), Grid1->cellText(r, kScrip), Grid1->cellText(r, kBene[0]));
            session_.ui().message(QStringLiteral("Slip No is Missing!\n") + where, QString::fromLatin1(title), Icon::Information);
            Grid1->setActiveCell(r, slip);
            return false;
        }
    }
    return true;
}

bool BeneToClntTrf_New::transferDateReady()
{
    TxtAllocated->setText(QStringLiteral("0"));
    return kit::guarded(session_, [this] { kit::readDate(session_, *Text10, QStringLiteral("Transfer Date")); });
}

void BeneToClntTrf_New::Command7_Click()
{
    if (Check4->isChecked()) {
        savedata_edit();
        return;
    }
    Ui& ui = session_.ui();
    if (!transferDateReady()) return;
    if (shown_.edit || editLayout()) {
        ui.message(QStringLiteral("The grid shows a transfer for editing; press Show(F8) to list the holdings first."),
                   QStringLiteral("Validate"), Icon::Information);
        return;
    }
    if (!slipsComplete("Message")) return;
    if (!mayDo(session_, kBeneToClientMenu, Right::Add, "save")) return;
    TransferPostOptions o;
    o.transferDate = ToServerDate(session_, trimmed(Text10));
    o.beneDpId = trimmed(Text4);
    o.beneClientId = trimmed(Text5);
    o.reason = Combo4->currentText();
    o.purpose = txtreason_purpose->text();
    o.consideration = txtconsidration->text();
    o.wait.timeoutText = QStringLiteral("Another workstation is saving transfers of these accounts; try again.");
    const int slip = slipCol();
    const auto lines = qtyLines<TransferLine>(*Grid1, [this, slip](int r, double qty) {
        return TransferLine{r, Grid1->cellText(r, kClient), Grid1->cellText(r, kScrip), Grid1->cellText(r, kIsin),
                            Grid1->cellText(r, slip).trimmed(), Grid1->cellText(r, kDpCode), Grid1->cellText(r, kAcno),
                            Grid1->cellText(r, kBene[0]), qty};
    });
    if (lines.empty()) return tellNothingToSave(ui);
    const auto posted = runSave(session_, [&] { return postTransfers(session_, o, lines); });
    if (!posted) return;
    grid2->markSaved();
    TxtAllocated->setText(QString::number(*posted));
    ui.message(QStringLiteral("Data Successfully Updated\n%1 transfer%2 saved").arg(*posted).arg(*posted == 1 ? "" : "s"),
               QStringLiteral("Message"), Icon::Information);
    Command3_Click();
    TxtAllocated->setText(QString::number(*posted));
}

void BeneToClntTrf_New::savedata_edit()
{
    Ui& ui = session_.ui();
    if (!transferDateReady()) return;
    // Save only what the grid shows: the transfer read by an edit-mode Show of these boxes.
    const QDate date = ToServerDate(session_, trimmed(Text10));
    if (!shown_.edit || shown_.key.date != date || shown_.key.reference != trimmed(Text17)) {
        ui.message(QStringLiteral("The grid does not show the transfer of this Transfer Date and Reference No.;"
                                  " press Show(F8) with \"Edit \" ticked first."),
                   QStringLiteral("Validate"), Icon::Information);
        return;
    }
    if (!slipsComplete("Message")) return;
    if (!mayDo(session_, kBeneToClientMenu, Right::Edit, "edit")) return;
    const auto lines = qtyLines<TransferEditLine>(*Grid1, [this](int r, double qty) {
        return TransferEditLine{r, Grid1->cellText(r, kClient), Grid1->cellText(r, kScrip), Grid1->cellText(r, kBene[1]),
                                Grid1->cellText(r, 11).trimmed(), qty};
    });
    if (lines.empty()) return tellNothingToSave(ui);
    const auto changed = runSave(session_, [&] { return saveTransferEdits(session_, shown_.key, lines); });
    if (!changed) return;
    grid2->markSaved();
    if (*changed == 0) {
        ui.message(QStringLiteral("No row of this transfer matched the grid; nothing was updated."), QStringLiteral("Validate"),
                   Icon::Information);
        return;
    }
    ui.message(QStringLiteral("Data Successfully Updated\n%1 transfer line%2 revised").arg(*changed).arg(*changed == 1 ? "" : "s"),
               QStringLiteral("Message"), Icon::Information);
    Command3_Click();
}

void BeneToClntTrf_New::Command18_Click()
{
    int allocated = 0;
    for (int r = 1; r < Grid1->rows(); ++r) {
        const double holding = Grid1->cellText(r, kHolding).toDouble();
        const double cap = Grid1->cellText(r, kCap).toDouble();
        if (holding < 0) break;
        if (holding == 0 && cap == 0) continue;
        Grid1->setCellText(r, kTrfQty, qty3(std::min(holding, cap)));
        ++allocated;
    }
    TxtAllocated->setText(QString::number(allocated));
}

void BeneToClntTrf_New::Command15_Click()
{
    Grid1->setRows(1);
    Grid1->setRows(11);
    shown_ = {};
}

void BeneToClntTrf_New::Grid1_Click(int row, int col)
{
    if (row < 1 || row >= Grid1->rows() - 1 || col > kClient) return;
    const double holding = Grid1->cellText(row, kHolding).toDouble();
    if (holding < 0) return;
    Grid1->setCellText(row, kTrfQty, qty3(std::min(holding, Grid1->cellText(row, kCap).toDouble())));
    TotalValuation(Grid1->cellText(row, kClient));
}

bool BeneToClntTrf_New::Grid1_LeaveCell(int row, int col)
{
    if (row < 1) return true;
    Ui& ui = session_.ui();
    if (col == kTrfQty) {
        const QString text = Grid1->cellText(row, col).trimmed();
        const double qty = text.toDouble();
        if (qty < 0) {
            Grid1->setCellText(row, col, QString());
            ui.message(QStringLiteral("Invalid Qty !"), QStringLiteral("Validate"), Icon::Warning);
            return false;
        }
        if (qty > std::min(Grid1->cellText(row, kHolding).toDouble(), Grid1->cellText(row, kCap).toDouble())) {
            Grid1->setCellText(row, col, QStringLiteral("0"));
            ui.message(QStringLiteral("Invalid Qty!"), QStringLiteral("Validate"), Icon::Warning);
            return false;
        }
        if (!text.isEmpty()) Grid1->setCellText(row, col, qty3(qty));
    } else if (col == slipCol()) {
        const QString slip = Grid1->cellText(row, col).trimmed();
        if (!slip.isEmpty())
            for (int r = row; r < Grid1->rows() - 1; ++r)
                if (Grid1->cellText(r, col).trimmed().isEmpty()) Grid1->setCellText(r, col, slip);
    }
    return true;
}

void BeneToClntTrf_New::TotalValuation(const QString& code)
{
    double total = 0;
    for (int r = 1; r < Grid1->rows(); ++r) {
        gGridCode = code == QLatin1String("ALL") ? code : Grid1->cellText(r, kClient);
        if (gGridCode == code) total += Grid1->cellText(r, kHolding).toDouble() * Grid1->cellText(r, kRate).toDouble();
    }
    Text15->setText(amount(total));
    Label22->setText(code);
}

void BeneToClntTrf_New::ShowFinBal()
{
    kit::guarded(session_, [&] {
        const QString client = trimmed(Text1);
        Text12->setText(amount(client.isEmpty() ? 0 : ledgerBalance(session_, client)));
    });
}

bool BeneToClntTrf_New::dateBoxOk(QLineEdit* box)
{
    ValidateDateTextBox(session_, *box);
    const QString t = box->text();
    return t.isEmpty() || (t.size() == 10 && IsDateText(t));
}

void BeneToClntTrf_New::Text1_LostFocus()
{
    const QString code = trimmed(Text1);
    if (code.isEmpty()) return;
    kit::guarded(session_, [&] {
        Ui& ui = session_.ui();
        if (!PartyExists(session_, code)) {
            ui.message(QStringLiteral("Invalid Client Code!"), QStringLiteral("Validate"), Icon::Information);
            Text1->setFocus();
            return;
        }
        Text13->setText(GetPartyName(session_, code));
        Command15_Click();
        showPartyDp(session_, code, Text2, Text3);
        if (const auto ben = partyDp(session_, trimmed(Text6)); ben && !trimmed(Text6).isEmpty()) {
            Text4->setText(ben->first);
            Text5->setText(ben->second);
        }
        if (trimmed(Text2).isEmpty() || trimmed(Text3).isEmpty()) {
            ui.message(QStringLiteral("Client Dp Id Or Client ID Not Defined"), QStringLiteral("Validate"), Icon::Warning);
            return;
        }
        ShowFinBal();
        Command15_Click();
    });
}

void BeneToClntTrf_New::Text6_LostFocus()
{
    const QString code = trimmed(Text6);
    if (code.isEmpty()) return;
    kit::guarded(session_, [&] {
        const auto dp = partyDp(session_, code);
        if (!dp) {
            session_.ui().message(QStringLiteral("Invalid Client Code!"), QStringLiteral("Validate"), Icon::Information);
            Text6->setFocus();
            return;
        }
        Text4->setText(dp->first);
        Text5->setText(dp->second);
    });
}

void BeneToClntTrf_New::Text9_LostFocus()
{
    dateBoxOk(Text9);
    Text19->setText(Text9->text());
}

void BeneToClntTrf_New::Command1_Click()
{
    kit::guarded(session_, [&] {
        clienthelp lookup(session_, this);
        lookup.exec();
        Text1->setText(lookup.CLIENT);
        Text13->setText(lookup.CLIENT.isEmpty() ? QString() : GetPartyName(session_, lookup.CLIENT));
        if (lookup.CLIENT.isEmpty()) return;
        showPartyDp(session_, lookup.CLIENT, Text2, Text3);
    });
}

void BeneToClntTrf_New::Command4_Click()
{
    if (trimmed(Text1).isEmpty()) {
        session_.ui().message(QStringLiteral("Client Code is Missing"), QStringLiteral("Validate"), Icon::Information);
        Text1->setFocus();
        return;
    }
    kit::guarded(session_, [&] {
        subclienthelp lookup(session_, this);
        lookup.CLIENT = trimmed(Text1);
        lookup.exec();
        Text2->setText(lookup.v_ISIN);
        Text3->setText(lookup.V_Code);
    });
}

void BeneToClntTrf_New::Command2_Click()
{
    kit::guarded(session_, [&] {
        clienthelp lookup(session_, this);
        lookup.exec();
        Text6->setText(lookup.CLIENT);
        if (lookup.CLIENT.isEmpty()) return;
        showPartyDp(session_, lookup.CLIENT, Text4, Text5);
    });
}

void BeneToClntTrf_New::Command10_Click()
{
    kit::guarded(session_, [&] {
        frmscriphelp lookup(session_, this);
        lookup.exec();
        Text16->setText(lookup.s_code);
    });
}

void BeneToClntTrf_New::Command19_Click()
{
    kit::guarded(session_, [&] {
        clienthelp_C lookup(session_, this);
        lookup.exec();
        const QString code = lookup.v_client.trimmed();
        // Up to 15 codes, each once.
        if (!code.isEmpty() && Combo3->findText(code) < 0 && Combo3->count() < 15) Combo3->addItem(code);
    });
}

void BeneToClntTrf_New::Command20_Click() { Combo3->clear(); }

void BeneToClntTrf_New::Combo4_Click()
{
    const QString code = Combo4->currentText().left(2);
    txtconsidration->setVisible(code == QLatin1String("01"));
    lblPurpose->setVisible(code == QLatin1String("99"));
    txtreason_purpose->setVisible(code == QLatin1String("99"));
}

}  // namespace tamvex::transfers

namespace tamvex {

QWidget* openBeneToClntTrf(Session& session, QWidget* parent)
{
    return transfers::openWhenMayView<transfers::BeneToClntTrf_New>(session, parent, kBeneToClientMenu);
}

}  // namespace tamvex
