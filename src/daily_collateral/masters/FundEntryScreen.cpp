#include "daily_collateral/masters/FundEntryScreen.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "core/rules/DateRoutines.h"
#include "core/screen/ScreenBlocks.h"
#include "core/screen/ScreenSupport.h"
#include "core/session/Session.h"
#include "daily_collateral/DailyCollateralScreenParts.h"
#include "daily_collateral/masters/BrokerMasters.h"
#include "daily_collateral/masters/CashEntryPanel.h"
#include "daily_collateral/tables/BrokerTables.h"
#include "platform/db/Db.h"
#include "platform/ui/GridFill.h"
#include "platform/ui/InputHelpers.h"
#include "platform/ui/ReportGrid.h"
#include "platform/ui/Ui.h"
#include "platform/ui/WindowFit.h"

namespace tamvex::daily {

namespace {

const QString kMessage = QStringLiteral("Message");
constexpr int kBoxLength = 10;

QString repledgeBoxName(const QString& column)
{
    const qsizetype cut = column.indexOf(QLatin1Char('_'));
    const QString seg = column.left(1) + column.mid(1, cut - 1).toLower();
    const QString dep = column.mid(cut + 1);
    return QStringLiteral("Txt") + seg + dep.left(1) + dep.mid(1).toLower();
}

QComboBox* list(const char* name, const QStringList& entries)
{
    auto* c = named(new QComboBox, name);
    c->addItems(entries);
    return c;
}

// A grid cell's text shown in a drop-down list: chosen when listed, else the list is left.
void pickInto(QComboBox* box, const QString& text)
{
    const int i = box->findText(text.trimmed());
    if (i >= 0) box->setCurrentIndex(i);
}

QString wholeNumber(const QString& text)
{
    bool ok = false;
    const double v = text.toDouble(&ok);
    return ok ? QString::number(qint64(v)) : text;
}

}  // namespace

FundEntryScreen::FundEntryScreen(Session& session, QString menuKey, QWidget* parent)
    : QWidget(parent, Qt::Window), session_(session), menuKey_(std::move(menuKey))
{
    buildControls();
    kit::guarded(session_, [this] { Form_Load(); });
}

void FundEntryScreen::buildControls()
{
    kit::screenWindow(this, "FrmFundEntrySave", QStringLiteral("FundEntrySave"));
    auto* top = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    top->addLayout(left, 3);
    top->addLayout(right, 2);

    cash_ = new CashEntryPanel(session_, kCashAllocate, [this] { return mayWrite(); });
    connect(cash_, &CashEntryPanel::exitRequested, this, &FundEntryScreen::Command3_Click);
    connect(cash_, &CashEntryPanel::refreshRequested, this, &FundEntryScreen::Command11_Click);
    left->addWidget(cash_, 1);

    // Repledge Account
    auto* rep = named(new QGroupBox(QStringLiteral("Repledge Account")), "FrameRepledge");
    auto* rg = new QGridLayout(rep);
    int i = 0;
    for (const QString& column : repledgeColumns()) {
        auto* box = new QLineEdit;
        box->setObjectName(repledgeBoxName(column));
        selectAllOnFocus(box);
        repledge_[column] = box;
        rg->addWidget(new QLabel(QString(column).replace(QLatin1Char('_'), QLatin1Char(' '))), i / 2, (i % 2) * 2);
        rg->addWidget(box, i / 2, (i % 2) * 2 + 1);
        ++i;
    }
    auto* save1 = named(new QPushButton(QStringLiteral("Save")), "Command1");
    auto* show2 = named(new QPushButton(QStringLiteral("Show")), "Command6");
    rg->addWidget(save1, 9, 1);
    rg->addWidget(show2, 9, 3);
    connect(save1, &QPushButton::clicked, this, &FundEntryScreen::Command1_Click);
    connect(show2, &QPushButton::clicked, this, &FundEntryScreen::Command6_Click);
    right->addWidget(rep);
    Grid2 = named(new ReportGrid, "Grid2");
    right->addWidget(Grid2, 1);

    // Self CC
    auto* self = named(new QGroupBox(QStringLiteral("Self CC")), "FrameSelfCc");
    auto* sg = new QGridLayout(self);
    CmbSegment = list("CmbSegment", collateralSegments());
    CmbFlag = list("CmbFlag", {QStringLiteral("N"), QStringLiteral("Y")});
    TxtSegPan = named(new QLineEdit, "TxtSegPan");
    Txtpro = named(new QLineEdit, "Txtpro");
    Txtcmid = named(new QLineEdit, "Txtcmid");
    TxtMID = named(new QLineEdit, "TxtMID");
    kit::addCaptioned(sg, 0, 0, "Segment", CmbSegment);
    sg->addWidget(CmbFlag, 0, 2);
    int r = 1;
    for (auto [label, box] : {std::pair{"Pan No.", TxtSegPan}, {"Pro Id", Txtpro}, {"CM ID", Txtcmid}, {"MEM ID", TxtMID}}) {
        box->setMaxLength(kBoxLength);
        upperCaseInput(box);
        sg->addWidget(new QLabel(QString::fromLatin1(label)), r, 0);
        sg->addWidget(box, r++, 1, 1, 2);
    }
    auto* save7 = named(new QPushButton(QStringLiteral("Save")), "Command7");
    auto* show8 = named(new QPushButton(QStringLiteral("Show")), "Command8");
    sg->addWidget(save7, r, 1);
    sg->addWidget(show8, r, 2);
    connect(save7, &QPushButton::clicked, this, &FundEntryScreen::Command7_Click);
    connect(show8, &QPushButton::clicked, this, &FundEntryScreen::Command8_Click);
    Grid3 = named(new ReportGrid, "Grid3");
    sg->addWidget(Grid3, 0, 3, r + 1, 1);
    sg->setColumnStretch(3, 1);
    right->addWidget(self, 1);

    // Allocation Seq and PRO
    auto* lower = new QHBoxLayout;
    auto* seq = named(new QGroupBox(QStringLiteral("Allocation Seq")), "FrameAllocSeq");
    auto* qg = new QGridLayout(seq);
    CmbAllSeqSeg = list("CmbAllSeqSeg", collateralSegments());
    QStringList places;
    for (int n = 1; n <= 9; ++n) places << QString::number(n);
    CmbSeq = list("CmbSeq", places);
    auto* save9 = named(new QPushButton(QStringLiteral("Save")), "Command9");
    auto* show10 = named(new QPushButton(QStringLiteral("Show")), "Command10");
    kit::addCaptioned(qg, 0, 0, "Segment", CmbAllSeqSeg);
    qg->addWidget(CmbSeq, 0, 2);
    qg->addWidget(save9, 1, 1);
    qg->addWidget(show10, 1, 2);
    Grid4 = named(new ReportGrid, "Grid4");
    qg->addWidget(Grid4, 2, 0, 1, 3);
    connect(save9, &QPushButton::clicked, this, &FundEntryScreen::Command9_Click);
    connect(show10, &QPushButton::clicked, this, &FundEntryScreen::Command10_Click);
    lower->addWidget(seq);

    auto* pro = named(new QGroupBox(QStringLiteral("PRO Funded/Non Funded BG")), "PRO");
    auto* pg = new QGridLayout(pro);
    Combo2 = list("Combo2", collateralSegments());
    Text6 = named(new QLineEdit, "Text6");
    Text5 = named(new QLineEdit, "Text5");
    Text4 = named(new QLineEdit, "Text4");
    int p = 0;
    pg->addWidget(new QLabel(QStringLiteral("Segment")), p, 0);
    pg->addWidget(Combo2, p++, 1);
    for (auto [label, box] : {std::pair{"Wdate", Text6}, {"Funded", Text5}, {"Non Funded", Text4}}) {
        box->setMaxLength(kBoxLength);
        pg->addWidget(new QLabel(QString::fromLatin1(label)), p, 0);
        pg->addWidget(box, p++, 1);
    }
    auto* save12 = named(new QPushButton(QStringLiteral("Save")), "Command12");
    pg->addWidget(save12, p++, 1);
    Grid5 = named(new ReportGrid, "Grid5");
    pg->addWidget(Grid5, p, 0, 1, 2);
    connect(save12, &QPushButton::clicked, this, &FundEntryScreen::Command12_Click);
    lower->addWidget(pro);
    right->addLayout(lower, 1);

    connect(Grid2->view(), &QTableView::clicked, this, [this](const QModelIndex& m) { Grid2_Pick(m.row()); });
    connect(Grid3->view(), &QTableView::clicked, this, [this](const QModelIndex& m) { Grid3_Pick(m.row()); });
    connect(Grid4->view(), &QTableView::clicked, this, [this](const QModelIndex& m) { Grid4_Pick(m.row()); });
    Text6->installEventFilter(this);
    exitOnEscape(this, [this] { Command3_Click(); });
}

bool FundEntryScreen::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        if (watched == Text6) Text6_LostFocus();
    }
    return QWidget::eventFilter(watched, event);
}

QString FundEntryScreen::today() const { return session_.today().toString(QStringLiteral("dd-MM-yyyy")); }

void FundEntryScreen::Form_Load()
{
    ensureBrokerMasters(session_);
    cash_->load();
    REFSELFCC();
    REFALLOSEQ();
    Combo2->setCurrentIndex(-1);
    Text6->setText(today());
    ShowRepledgeGrid();
    ShowSelfCcGrid();
    ShowAllocSeqGrid();
    ShowProBgGrid();
    cash_->dateBox()->setFocus();
}

bool FundEntryScreen::setdateformat(QLineEdit* box)
{
    ValidateDateTextBox(session_, *box);
    const QString t = box->text();
    return t.isEmpty() || (t.size() == 10 && IsDateText(t));
}

bool FundEntryScreen::mayWrite()
{
    if (session_.mayAdd(menuKey_) || session_.mayEdit(menuKey_)) return true;
    session_.ui().message(QStringLiteral("You have no right to save in this screen!"), QStringLiteral("Validate"));
    return false;
}

QLineEdit* FundEntryScreen::amountBox(const QString& column) const { return cash_->amountBox(column); }

void FundEntryScreen::REFREPLAC()
{
    for (auto& [column, box] : repledge_) box->clear();
}

void FundEntryScreen::REFSELFCC()
{
    CmbSegment->setCurrentIndex(0);
    CmbFlag->setCurrentIndex(0);
}

void FundEntryScreen::REFALLOSEQ()
{
    CmbAllSeqSeg->setCurrentIndex(0);
    CmbSeq->setCurrentIndex(0);
}

void FundEntryScreen::ShowRepledgeGrid() { FillGridFromRecordset(session_.db(), repledgeGridSql(session_), {}, *Grid2); }
void FundEntryScreen::ShowSelfCcGrid() { FillGridFromRecordset(session_.db(), selfCcGridSql(session_), {}, *Grid3); }
void FundEntryScreen::ShowAllocSeqGrid() { FillGridFromRecordset(session_.db(), allocSeqGridSql(session_), {}, *Grid4); }
void FundEntryScreen::ShowProBgGrid() { FillGridFromRecordset(session_.db(), proBgGridSql(session_), {}, *Grid5); }

void FundEntryScreen::TxtDt_LostFocus() { cash_->TxtDt_LostFocus(); }

void FundEntryScreen::Text6_LostFocus()
{
    setdateformat(Text6);
    kit::guarded(session_, [this] { ShowProBgGrid(); });
}

void FundEntryScreen::Command2_Click() { cash_->Save(); }

void FundEntryScreen::Command3_Click() { close(); }

void FundEntryScreen::Command4_Click() { cash_->Copy(); }

void FundEntryScreen::Command5_Click()
{
    kit::guarded(session_, [this] { cash_->Show(); });
}

void FundEntryScreen::Grid1_Pick(int row) { cash_->Grid1_Pick(row); }

void FundEntryScreen::Command1_Click()
{
    if (!mayWrite()) return;
    kit::guarded(session_, [this] {
        QStringList accounts;
        for (const QString& c : repledgeColumns()) accounts << repledge_[c]->text();
        saveRepledgeAccounts(session_, accounts);
        session_.ui().message(QStringLiteral("Repledge Account Successfully Updated"), kMessage, Icon::Information);
        REFREPLAC();
        ShowRepledgeGrid();
    });
}

void FundEntryScreen::Command6_Click()
{
    kit::guarded(session_, [this] { ShowRepledgeGrid(); });
}

void FundEntryScreen::Grid2_Pick(int row)
{
    if (row < Grid2->fixedRows() || row >= Grid2->rows() || Grid2->cols() <= int(repledgeColumns().size())) return;
    int col = 1;
    for (const QString& c : repledgeColumns()) repledge_[c]->setText(Grid2->cellText(row, col++));
}

void FundEntryScreen::Command7_Click()
{
    if (!mayWrite()) return;
    kit::guarded(session_, [this] {
        saveSelfCc(session_, {CmbSegment->currentText(), CmbFlag->currentText(), TxtSegPan->text(), Txtpro->text(),
                              Txtcmid->text(), TxtMID->text()});
        session_.ui().message(QStringLiteral("Self Account Successfully Updated"), kMessage, Icon::Information);
        REFSELFCC();
        ShowSelfCcGrid();
    });
}

void FundEntryScreen::Command8_Click()
{
    kit::guarded(session_, [this] { ShowSelfCcGrid(); });
}

void FundEntryScreen::Grid3_Pick(int row)
{
    if (row < Grid3->fixedRows() || row >= Grid3->rows() || Grid3->cols() < 7) return;
    pickInto(CmbSegment, Grid3->cellText(row, 1));
    pickInto(CmbFlag, Grid3->cellText(row, 2));
    TxtSegPan->setText(Grid3->cellText(row, 3));
    Txtpro->setText(Grid3->cellText(row, 4));
    Txtcmid->setText(Grid3->cellText(row, 5));
    TxtMID->setText(Grid3->cellText(row, 6));
}

void FundEntryScreen::Command9_Click()
{
    if (!mayWrite()) return;
    kit::guarded(session_, [this] {
        saveAllocationSeq(session_, CmbAllSeqSeg->currentText(), CmbSeq->currentText().toInt());
        session_.ui().message(QStringLiteral("Allocation Sequence Successfully Updated"), kMessage, Icon::Information);
        REFALLOSEQ();
        ShowAllocSeqGrid();
    });
}

void FundEntryScreen::Command10_Click()
{
    kit::guarded(session_, [this] { ShowAllocSeqGrid(); });
}

void FundEntryScreen::Grid4_Pick(int row)
{
    if (row < Grid4->fixedRows() || row >= Grid4->rows() || Grid4->cols() < 3) return;
    pickInto(CmbAllSeqSeg, Grid4->cellText(row, 1));
    pickInto(CmbSeq, wholeNumber(Grid4->cellText(row, 2)));
}

void FundEntryScreen::Command11_Click()
{
    cash_->REF();
    REFREPLAC();
    REFSELFCC();
    REFALLOSEQ();
}

void FundEntryScreen::Command12_Click()
{
    if (!mayWrite()) return;
    kit::guarded(session_, [this] {
        saveProBg(session_, kit::boxDate(Text6->text()), Combo2->currentText(), Text5->text(), Text4->text());
        session_.ui().message(QStringLiteral("PRO Account Successfully Updated"), kMessage, Icon::Information);
        ShowProBgGrid();
    });
}

QWidget* openFundEntrySave(Session& session, const QString& menuKey, QWidget* parent)
{
    static QPointer<FundEntryScreen> open;
    return openOnceUnder(session, menuKey, parent, open,
                         QStringLiteral("You have no right to view the masters in this screen!"));
}

}  // namespace tamvex::daily
