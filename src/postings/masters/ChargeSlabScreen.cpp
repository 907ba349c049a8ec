#include "postings/masters/ChargeSlabScreen.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "core/lookups/FranchiseLookup.h"
#include "core/screen/ScreenBlocks.h"
#include "core/screen/ScreenSupport.h"
#include "core/session/Session.h"
#include "platform/ui/EditGrid.h"
#include "platform/ui/InputHelpers.h"
#include "platform/ui/Ui.h"
#include "postings/masters/ChargeSlabs.h"
#include "postings/masters/SlabSetBoxes.h"

namespace tamvex::masters {

namespace {

constexpr int kCols = 12;

}  // namespace

Pledge_TxnMst::Pledge_TxnMst(Session& session, QWidget* parent) : QWidget(parent, Qt::Window), session_(session)
{
    kit::screenWindow(this, "Pledge_TxnMst", QStringLiteral("Pledge/TXN Master"));

    const auto box = [](const char* name) { return named(new QLineEdit, name); };
    Text1 = box("Text1");
    Text3 = box("Text3");
    Text3->setReadOnly(true);
    Text9 = slabDateBox("Text9");
    Text8 = slabDateBox("Text8");
    Combo5 = rangeListBox([this] { Combo5_GotFocus(); });
    FP = named(new EditGrid, "FP");
    FP->setCols(kCols + 1);
    const char* headings[] = {"Ref Code", "Mkt Type", "Incentive", "Inc %", "Inc % Delv", "Min Jobbing",
                              "Min Delivery", "Fut Lot", "Opt Lot", "STP", "", "Upper Cap"};
    for (int c = 1; c <= kCols; ++c) {
        FP->setCellText(0, c, QString::fromLatin1(headings[c - 1]));
        // Wide enough for its heading ("Min Delivery" is not cut).
        FP->setColumnWidthChars(c, std::max(c == 3 ? 14 : 11, int(qstrlen(headings[c - 1])) + 2));
    }
    FP->setColumnWidth(11, 0);
    FP->setColumnHidden(11, true);
    Command1 = screenButton(QStringLiteral("Branch Help"), "Command1");
    Command2 = screenButton(QStringLiteral("Save/Update"), "Command2");
    Command3 = screenButton(QStringLiteral("Delete"), "Command3");
    Command4 = screenButton(QStringLiteral("Refresh"), "Command4");
    Command5 = screenButton(QStringLiteral("Exit"), "Command5");
    Command7 = screenButton(QStringLiteral("New Slab"), "Command7");
    for (QPushButton* b : {Command1, Command2, Command3, Command4, Command5, Command7}) b->setToolTip(b->text());

    auto* g = new QGridLayout;
    kit::addCaptioned(g, 0, 0, "Code", Text1);
    g->addWidget(Command1, 0, 2);
    g->addWidget(new QLabel(QStringLiteral("Branch Name")), 0, 3);
    g->addWidget(Text3, 0, 4, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Date Range")), 1, 0);
    g->addWidget(Combo5, 1, 1, 1, 2);
    g->addWidget(Command7, 1, 3);
    g->addWidget(Text9, 1, 4);
    g->addWidget(Text8, 1, 5);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {Command2, Command3, Command4, Command5}) buttons->addWidget(b);
    buttons->addStretch(1);
    auto* top = new QVBoxLayout(this);
    top->addLayout(g);
    top->addWidget(FP, 1);
    top->addLayout(buttons);

    upperCaseInput(Text1);
    enterAsTab(Text1);
    kit::onLeave(Text1, [this] { Text1_LostFocus(); });
    kit::onLeave(Combo5, [this] { Combo5_LostFocus(); });
    connect(Combo5, &QComboBox::activated, this, [this] { Combo5_LostFocus(); });
    FP->leaveCell = [this](int row, int col, int, int) {
        if (row == FP->rows() - 1 && col == 1 && !FP->cellText(row, 1).trimmed().isEmpty()) blankRows(FP->rows());
        return true;
    };
    upperCaseCells(FP);
    connect(FP, &EditGrid::keyPressed, this, [this](int key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_F1 && FP->activeRow() > 0 && FP->activeCol() > 0) FP->editCell(FP->activeRow(), FP->activeCol());
    });
    connect(Command1, &QPushButton::clicked, this, &Pledge_TxnMst::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Pledge_TxnMst::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &Pledge_TxnMst::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &Pledge_TxnMst::Command4_Click);
    connect(Command5, &QPushButton::clicked, this, &Pledge_TxnMst::Command5_Click);
    connect(Command7, &QPushButton::clicked, this, &Pledge_TxnMst::Command7_Click);
    exitOnEscape(this, [this] { Command5_Click(); });
    resize(1180, 520);
    kit::guarded(session_, [this] { Form_Load(); });
}

void Pledge_TxnMst::Form_Load()
{
    prepareChargeSlabs(session_);
    REF();
}

QString Pledge_TxnMst::code() const { return Text1->text().trimmed(); }

QString Pledge_TxnMst::rowMark(int row) const
{
    return FP->rowHeading(row) == QLatin1String("X") ? QStringLiteral("X") : QString();
}

void Pledge_TxnMst::setRowMark(int row, const QString& mark)
{
    FP->setRowHeading(row, mark);
}

// Grows the grid to `rows` (counting the heading) with blank rows, each with "BROKER PART".
void Pledge_TxnMst::blankRows(int rows)
{
    const int from = FP->rows();
    FP->setRows(rows + 1);
    for (int r = from; r < FP->rows(); ++r) {
        setRowMark(r, {});
        FP->setCellText(r, 3, QString::fromLatin1(kBrokerPart));
    }
}

void Pledge_TxnMst::REF()
{
    for (QLineEdit* b : {Text1, Text3, Text9, Text8}) b->clear();
    Combo5->clear();
    Text9->setEnabled(false);
    stored_.clear();
    FP->setRows(1);
    blankRows(2);
}

void Pledge_TxnMst::rangeList()
{
    const QStringList labels = rangeLabels(session_, kChargeSlabSets, code());
    Combo5->clear();
    Combo5->addItems(labels);
    Combo5->setCurrentIndex(int(labels.size()) - 1);
    SHOWSLABDATA(code());
}

void Pledge_TxnMst::SHOWSLABDATA(const QString& code)
{
    kit::guarded(session_, [this, code] {
        stored_.clear();
        FP->setRows(1);
        const auto range = labelRange(Combo5->currentText());
        std::vector<LocatedRow> rows;
        if (range) rows = loadChargeSlabs(session_, code, *range);
        std::vector<QStringList> cells;
        for (const LocatedRow& r : rows) {
            cells.push_back(chargeSlabCells(r));
            stored_.emplace(locatorText(r), r);
        }
        FP->setRowTexts(1, cells);
        for (int r = 1; r < FP->rows(); ++r) setRowMark(r, {});
        blankRows(rows.empty() ? 2 : int(rows.size()) + 1);
    });
}

void Pledge_TxnMst::Text1_LostFocus()
{
    if (code().isEmpty()) return;
    kit::guarded(session_, [this] {
        Text3->setText(franchiseName(session_, Text1->text()));
        rangeList();
    });
}

void Pledge_TxnMst::Combo5_GotFocus()
{
    kit::guarded(session_, [this] { rangeList(); });
}

void Pledge_TxnMst::Combo5_LostFocus() { SHOWSLABDATA(code()); }

void Pledge_TxnMst::Command1_Click()
{
    kit::guarded(session_, [this] {
        franhelp lookup(session_, this);
        lookup.exec();
        if (lookup.v_brcode.isEmpty()) return;
        Text1->setText(lookup.v_brcode);
        Text3->setText(lookup.v_name);
        rangeList();
    });
}

void Pledge_TxnMst::Command2_Click() { SaveData(code()); }

void Pledge_TxnMst::SaveData(const QString& code)
{
    kit::guarded(session_, [this, code] {
        if (!kit::allowed(session_, kChargeSlabMenu, kit::Access::Edit)) return;
        ChargeSlabSave s;
        s.code = code;
        s.label = Combo5->currentText();
        s.newStart = Text9->text();
        s.newEnd = Text8->text();
        s.stored = stored_;
        for (int r = 1; r < FP->rows(); ++r) {
            ChargeSlabLine line;
            line.deleteMark = rowMark(r) == QLatin1String("X");
            for (int c = 1; c <= kCols; ++c) line.cells << FP->cellText(r, c);
            s.lines.push_back(std::move(line));
        }
        const int saved = saveChargeSlabs(session_, s);
        session_.ui().message(QStringLiteral("Successfully Saved\n%1 slab line%2 written").arg(saved).arg(saved == 1 ? "" : "s"),
                              QStringLiteral("Message"), Icon::Information);
        REF();
    });
}

void Pledge_TxnMst::Command3_Click()
{
    const int row = FP->activeRow();
    if (row < 1) return;
    setRowMark(row, rowMark(row).isEmpty() ? QStringLiteral("X") : QString());
}

void Pledge_TxnMst::Command4_Click() { REF(); }

void Pledge_TxnMst::Command5_Click() { close(); }

void Pledge_TxnMst::Command7_Click()
{
    newSlabBoxes(session_, kChargeSlabSets, code(), Combo5->currentText(), *Text9, *Text8);
}

QWidget* openPledgeTxnMst(Session& session, QWidget* parent)
{
    static QPointer<Pledge_TxnMst> open;
    return kit::openOnce(session, parent, kChargeSlabMenu, open);
}

}  // namespace tamvex::masters
