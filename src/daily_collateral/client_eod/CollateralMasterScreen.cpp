#include "daily_collateral/client_eod/CollateralMasterScreen.h"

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
#include "core/session/Session.h"
#include "daily_collateral/client_eod/ClientEodTables.h"
#include "daily_collateral/client_eod/CollateralMaster.h"
#include "daily_collateral/masters/BrokerMasters.h"
#include "platform/ui/GridFill.h"
#include "platform/ui/InputHelpers.h"
#include "platform/ui/ReportGrid.h"
#include "platform/ui/Ui.h"
#include "platform/ui/WindowFit.h"
#include "supervision/report/ScreenSupport.h"

namespace tamvex::daily {

namespace {

const QString kMessage = QStringLiteral("Message");

template <class W>
W* named(W* widget, const QString& name)
{
    widget->setObjectName(name);
    return widget;
}

QDate dateOf(const QString& text) { return QDate::fromString(text, QStringLiteral("dd-MM-yyyy")); }

QString amountText(double v) { return QString::number(v, 'g', 15); }

}  // namespace

CollateralMasterScreen::CollateralMasterScreen(Session& session, QString menuKey, QWidget* parent)
    : QWidget(parent, Qt::Window), session_(session), menuKey_(std::move(menuKey))
{
    buildControls();
    supv::guarded(session_, [this] { Form_Load(); });
}

void CollateralMasterScreen::buildControls()
{
    setObjectName(QStringLiteral("COLLETERAL_MASTER"));
    setWindowTitle(QStringLiteral("Colleteral Master"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* top = new QVBoxLayout(this);

    auto* cash = named(new QGroupBox(QStringLiteral("Cash Allocate")), QStringLiteral("FrameCash"));
    auto* cg = new QGridLayout(cash);
    TxtDt = named(new QLineEdit, QStringLiteral("TxtDt"));
    TxtDt->setMaxLength(10);
    CmbExch = named(new QComboBox, QStringLiteral("CmbExch"));
    CmbExch->addItem(QStringLiteral("ALL"));
    CmbExch->setEditable(true);
    cg->addWidget(new QLabel(QStringLiteral("Date")), 0, 0);
    cg->addWidget(TxtDt, 0, 1);
    cg->addWidget(new QLabel(QStringLiteral("Exchange")), 0, 2);
    cg->addWidget(CmbExch, 0, 3);
    QWidget* previous = CmbExch;
    setTabOrder(TxtDt, CmbExch);
    // Four boxes a row (cash, FD, funded, non-funded) per segment, then the bank balance.
    const QStringList& columns = cashAmountColumns();
    for (const QString& column : columns) {
        auto* box = new QLineEdit;
        selectAllOnFocus(box);
        amounts_[column] = box;
    }
    int row = 1;
    for (const QString& seg : cashSegments()) {
        int col = 0;
        for (const char* kind : {"_CASH", "_FD", "_FUNDED_BG", "_NONFUNDED_BG"}) {
            const QString column = seg + QLatin1String(kind);
            QLineEdit* box = amounts_[column];
            box->setObjectName(QStringLiteral("Txt") + seg.left(1) + seg.mid(1).toLower() +
                               QString(QLatin1String(kind)).replace(QStringLiteral("_NONFUNDED_BG"), QStringLiteral("NonFundBg"))
                                   .replace(QStringLiteral("_FUNDED_BG"), QStringLiteral("FundBg"))
                                   .replace(QStringLiteral("_CASH"), QStringLiteral("Cash"))
                                   .replace(QStringLiteral("_FD"), QStringLiteral("Fd")));
            cg->addWidget(new QLabel(cashAmountLabel(column)), row, col++);
            cg->addWidget(box, row, col++);
            setTabOrder(previous, box);
            previous = box;
        }
        ++row;
    }
    QLineEdit* bank = amounts_[QStringLiteral("BANKBALANCE")];
    bank->setObjectName(QStringLiteral("TxtBankBal"));
    cg->addWidget(new QLabel(QStringLiteral("BANK BAL.")), row, 0);
    cg->addWidget(bank, row, 1);
    setTabOrder(previous, bank);
    auto* save = named(new QPushButton(QStringLiteral("Save")), QStringLiteral("Command2"));
    auto* exit = named(new QPushButton(QStringLiteral("Exit")), QStringLiteral("Command3"));
    cg->addWidget(save, row, 4);
    cg->addWidget(exit, row, 5);
    connect(save, &QPushButton::clicked, this, &CollateralMasterScreen::Command2_Click);
    connect(exit, &QPushButton::clicked, this, &CollateralMasterScreen::Command3_Click);
    top->addWidget(cash);

    auto* lower = new QHBoxLayout;
    auto* copy = named(new QGroupBox(QStringLiteral("Copy Data")), QStringLiteral("FrameCopy"));
    auto* kg = new QHBoxLayout(copy);
    Text1 = named(new QLineEdit, QStringLiteral("Text1"));
    Text2 = named(new QLineEdit, QStringLiteral("Text2"));
    auto* copyButton = named(new QPushButton(QStringLiteral("Copy")), QStringLiteral("Command4"));
    kg->addWidget(new QLabel(QStringLiteral("Date")));
    kg->addWidget(Text1);
    kg->addWidget(new QLabel(QStringLiteral("Prev Date")));
    kg->addWidget(Text2);
    kg->addWidget(copyButton);
    connect(copyButton, &QPushButton::clicked, this, &CollateralMasterScreen::Command4_Click);
    lower->addWidget(copy);
    auto* margin = named(new QGroupBox(QStringLiteral("Margin % Increment")), QStringLiteral("FrameMargin"));
    auto* mg = new QHBoxLayout(margin);
    Text3 = named(new QLineEdit, QStringLiteral("Text3"));
    upperCaseInput(Text3);
    auto* saveMargin = named(new QPushButton(QStringLiteral("Save")), QStringLiteral("Command1"));
    mg->addWidget(new QLabel(QStringLiteral("% Increase")));
    mg->addWidget(Text3);
    mg->addWidget(saveMargin);
    connect(saveMargin, &QPushButton::clicked, this, &CollateralMasterScreen::Command1_Click);
    lower->addWidget(margin);
    auto* show = named(new QPushButton(QStringLiteral("Show")), QStringLiteral("Command5"));
    auto* refresh = named(new QPushButton(QStringLiteral("Refesh All")), QStringLiteral("Command11"));
    lower->addWidget(show);
    lower->addWidget(refresh);
    connect(show, &QPushButton::clicked, this, &CollateralMasterScreen::Command5_Click);
    connect(refresh, &QPushButton::clicked, this, &CollateralMasterScreen::Command11_Click);
    top->addLayout(lower);

    Grid1 = named(new ReportGrid, QStringLiteral("Grid1"));
    top->addWidget(Grid1, 1);
    connect(Grid1->view(), &QTableView::clicked, this, [this](const QModelIndex& m) { Grid1_Pick(m.row()); });
    for (QLineEdit* box : {TxtDt, Text1, Text2}) box->installEventFilter(this);
    exitOnEscape(this, [this] { Command3_Click(); });
}

bool CollateralMasterScreen::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        if (watched == TxtDt) TxtDt_LostFocus();
        else if (watched == Text1 || watched == Text2) setdateformat(static_cast<QLineEdit*>(watched));
    }
    return QWidget::eventFilter(watched, event);
}

QString CollateralMasterScreen::today() const { return session_.today().toString(QStringLiteral("dd-MM-yyyy")); }

void CollateralMasterScreen::Form_Load()
{
    ensureCollateralMaster(session_);
    CmbExch->setCurrentIndex(0);
    REF();
    TxtDt->setText(today());
    ShowCollGrid();
    const std::optional<double> percent = marginIncrementPercent(session_);
    Text3->setText(percent ? amountText(*percent) : QString());
    TxtDt->setFocus();
}

bool CollateralMasterScreen::setdateformat(QLineEdit* box)
{
    ValidateDateTextBox(session_, *box);
    const QString t = box->text();
    return t.isEmpty() || (t.size() == 10 && IsDateText(t));
}

bool CollateralMasterScreen::mayWrite()
{
    if (session_.mayAdd(menuKey_) || session_.mayEdit(menuKey_)) return true;
    session_.ui().message(QStringLiteral("You have no right to save in this screen!"), QStringLiteral("Validate"));
    return false;
}

void CollateralMasterScreen::REF()
{
    for (auto& [column, box] : amounts_) box->setText(QStringLiteral("0"));
}

void CollateralMasterScreen::ShowCollGrid()
{
    FillGridFromRecordset(session_.db(), cashAllocGridSql(session_, cashAllocateColl()), {}, *Grid1);
}

void CollateralMasterScreen::LoadCollDate(const QString& dateText)
{
    const std::optional<CashRow> row =
        loadCashRow(session_, dateText.isEmpty() ? QDate() : dateOf(dateText), cashAllocateColl());
    if (!row) {
        REF();
        return;
    }
    TxtDt->setText(row->date.toString(QStringLiteral("dd-MM-yyyy")));
    // A NULL column shows an empty box, so the next Save cannot carry the earlier date's figure.
    for (auto& [column, box] : amounts_) {
        const auto v = row->amounts.find(column);
        box->setText(v == row->amounts.end() ? QString() : amountText(v->second));
    }
}

void CollateralMasterScreen::TxtDt_LostFocus()
{
    if (!setdateformat(TxtDt)) return;
    supv::guarded(session_, [this] { LoadCollDate(TxtDt->text()); });
}

void CollateralMasterScreen::Command2_Click()
{
    if (!mayWrite()) return;
    supv::guarded(session_, [this] {
        std::map<QString, QString> texts;
        for (auto& [column, box] : amounts_) texts[column] = box->text();
        const QDate date = dateOf(TxtDt->text());
        if (!date.isValid()) throw supv::Refusal(QStringLiteral("Invalid Date"));
        saveCashRow(session_, date, CmbExch->currentText(), texts, cashAllocateColl());
        session_.ui().message(QStringLiteral("Cash Allocate Account Successfully Updated"), kMessage, Icon::Information);
        REF();
        TxtDt->setText(today());
        ShowCollGrid();
    });
}

void CollateralMasterScreen::Command3_Click() { close(); }

void CollateralMasterScreen::Command4_Click()
{
    if (Text1->text().isEmpty() || Text2->text().isEmpty()) return;
    if (!mayWrite()) return;
    if (session_.ui().question(QStringLiteral("Are u sure to Copy Data"), {}, Buttons::YesNo, Icon::Question) != Answer::Yes) return;
    supv::guarded(session_, [this] {
        const QDate to = dateOf(Text1->text()), from = dateOf(Text2->text());
        if (!to.isValid() || !from.isValid()) throw supv::Refusal(QStringLiteral("Invalid Date"));
        copyCashRows(session_, to, from, cashAllocateColl());
        session_.ui().message(QStringLiteral("Successfully Copied"), kMessage, Icon::Information);
        ShowCollGrid();
    });
}

void CollateralMasterScreen::Command5_Click()
{
    supv::guarded(session_, [this] { ShowCollGrid(); });
}

void CollateralMasterScreen::Command11_Click() { REF(); }

void CollateralMasterScreen::Command1_Click()
{
    if (Text3->text().isEmpty() || !mayWrite()) return;
    supv::guarded(session_, [this] {
        saveMarginIncrement(session_, Text3->text());
        session_.ui().message(QStringLiteral("Successfully update"), kMessage, Icon::Information);
    });
}

void CollateralMasterScreen::Grid1_Pick(int row)
{
    const QStringList& columns = cashAmountColumns();
    if (row < Grid1->fixedRows() || row >= Grid1->rows() || Grid1->cols() < 2 + int(columns.size())) return;
    TxtDt->setText(Grid1->displayText(row, 1));
    CmbExch->setCurrentText(Grid1->cellText(row, 2));
    int col = 3;
    for (const QString& c : columns) amounts_[c]->setText(Grid1->displayText(row, col++));
}

QWidget* openCollateralMaster(Session& session, const QString& menuKey, QWidget* parent)
{
    static QPointer<CollateralMasterScreen> open;
    if (open) {
        showWindow(open);
        return open;
    }
    if (!session.mayView(menuKey)) {
        session.ui().message(QStringLiteral("You have no right to view the masters in this screen!"), QStringLiteral("Validate"),
                             Icon::Information);
        return nullptr;
    }
    open = new CollateralMasterScreen(session, menuKey, parent);
    showNewWindow(open);
    return open;
}

}  // namespace tamvex::daily
