#include "daily_collateral/masters/CashEntryPanel.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "core/rules/DateRoutines.h"
#include "core/screen/ScreenBlocks.h"
#include "core/screen/ScreenSupport.h"
#include "core/session/Session.h"
#include "daily_collateral/masters/BrokerMasters.h"
#include "platform/ui/GridFill.h"
#include "platform/ui/InputHelpers.h"
#include "platform/ui/ReportGrid.h"
#include "platform/ui/Ui.h"

namespace tamvex::daily {

namespace {

const QString kCashMessage = QStringLiteral("Message");

QString cashBoxName(const QString& column)
{
    // FO_FUNDED_BG -> TxtFoFundBg, FO_NONFUNDED_BG -> TxtFoNonFundBg, BANKBALANCE -> TxtBankBal
    if (column == QLatin1String("BANKBALANCE")) return QStringLiteral("TxtBankBal");
    const qsizetype cut = column.indexOf(QLatin1Char('_'));
    const QString seg = column.left(1) + column.mid(1, cut - 1).toLower();
    const QString kind = column.mid(cut + 1);
    const QString part = kind == QLatin1String("CASH") ? QStringLiteral("Cash")
                         : kind == QLatin1String("FD") ? QStringLiteral("Fd")
                         : kind == QLatin1String("FUNDED_BG") ? QStringLiteral("FundBg")
                                                               : QStringLiteral("NonFundBg");
    return QStringLiteral("Txt") + seg + part;
}

}  // namespace

CashEntryPanel::CashEntryPanel(Session& session, const OwnTable& table, std::function<bool()> mayWrite, QWidget* parent)
    : QWidget(parent), session_(session), table_(table), mayWrite_(std::move(mayWrite))
{
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(0, 0, 0, 0);
    auto* cash = named(new QGroupBox(QStringLiteral("Cash Allocate")), "FrameCash");
    auto* cg = new QGridLayout(cash);
    TxtDt = named(new QLineEdit, "TxtDt");
    TxtDt->setMaxLength(10);
    CmbExch = named(new QComboBox, "CmbExch");
    CmbExch->addItem(QStringLiteral("ALL"));
    kit::addCaptioned(cg, 0, 0, "Date", TxtDt);
    kit::addCaptioned(cg, 0, 2, "Exchange", CmbExch);
    QWidget* previous = CmbExch;
    setTabOrder(TxtDt, CmbExch);
    int row = 1;
    for (const QString& seg : cashSegments()) {
        int col = 0;
        for (const char* kind : {"_CASH", "_FD", "_FUNDED_BG", "_NONFUNDED_BG"}) {
            const QString column = seg + QLatin1String(kind);
            auto* box = new QLineEdit;
            box->setObjectName(cashBoxName(column));
            selectAllOnFocus(box);
            amounts_[column] = box;
            cg->addWidget(new QLabel(cashAmountLabel(column)), row, col++);
            cg->addWidget(box, row, col++);
            setTabOrder(previous, box);
            previous = box;
        }
        ++row;
    }
    auto* bank = named(new QLineEdit, "TxtBankBal");
    selectAllOnFocus(bank);
    amounts_[QStringLiteral("BANKBALANCE")] = bank;
    cg->addWidget(new QLabel(QStringLiteral("BANK BAL.")), row, 0);
    cg->addWidget(bank, row, 1);
    setTabOrder(previous, bank);
    auto* save = named(new QPushButton(QStringLiteral("Save")), "Command2");
    auto* exit = named(new QPushButton(QStringLiteral("Exit")), "Command3");
    cg->addWidget(save, row, 4);
    cg->addWidget(exit, row, 5);
    setTabOrder(bank, save);
    connect(save, &QPushButton::clicked, this, &CashEntryPanel::Save);
    connect(exit, &QPushButton::clicked, this, &CashEntryPanel::exitRequested);
    top->addWidget(cash);

    auto* copy = named(new QGroupBox(QStringLiteral("Copy Data")), "FrameCopy");
    auto* kg = new QHBoxLayout(copy);
    Text1 = named(new QLineEdit, "Text1");
    Text2 = named(new QLineEdit, "Text2");
    auto* copyButton = named(new QPushButton(QStringLiteral("Copy")), "Command4");
    kg->addWidget(new QLabel(QStringLiteral("Date")));
    kg->addWidget(Text1);
    kg->addWidget(new QLabel(QStringLiteral("Prev Date")));
    kg->addWidget(Text2);
    kg->addWidget(copyButton);
    auto* show = named(new QPushButton(QStringLiteral("Show")), "Command5");
    auto* refresh = named(new QPushButton(QStringLiteral("Refesh All")), "Command11");
    kg->addWidget(show);
    kg->addWidget(refresh);
    connect(copyButton, &QPushButton::clicked, this, &CashEntryPanel::Copy);
    connect(show, &QPushButton::clicked, this, [this] { kit::guarded(session_, [this] { Show(); }); });
    connect(refresh, &QPushButton::clicked, this, &CashEntryPanel::refreshRequested);
    top->addWidget(copy);
    Grid1 = kit::addGrid(top);
    connect(Grid1->view(), &QTableView::clicked, this, [this](const QModelIndex& m) { Grid1_Pick(m.row()); });
    for (QLineEdit* box : {TxtDt, Text1, Text2}) box->installEventFilter(this);
}

bool CashEntryPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        if (watched == TxtDt) TxtDt_LostFocus();
        else if (watched == Text1 || watched == Text2) setdateformat(static_cast<QLineEdit*>(watched));
    }
    return QWidget::eventFilter(watched, event);
}

QString CashEntryPanel::today() const { return session_.today().toString(QStringLiteral("dd-MM-yyyy")); }

void CashEntryPanel::load()
{
    CmbExch->setCurrentIndex(0);
    REF();
    TxtDt->setText(today());
    Show();
}

bool CashEntryPanel::setdateformat(QLineEdit* box)
{
    ValidateDateTextBox(session_, *box);
    const QString t = box->text();
    return t.isEmpty() || (t.size() == 10 && IsDateText(t));
}

void CashEntryPanel::REF()
{
    for (auto& [column, box] : amounts_) box->setText(QStringLiteral("0"));
}

void CashEntryPanel::Show() { FillGridFromRecordset(session_.db(), cashAllocGridSql(session_, table_), {}, *Grid1); }

void CashEntryPanel::LoadDate(const QString& dateText)
{
    const std::optional<CashRow> row = loadCashRow(session_, kit::boxDate(dateText), table_);
    if (!row) {
        REF();
        return;
    }
    TxtDt->setText(row->date.toString(QStringLiteral("dd-MM-yyyy")));
    // A NULL column shows an empty box: keeping the earlier date's figure would let the next
    // Save write it into this date.
    for (auto& [column, box] : amounts_) {
        const auto v = row->amounts.find(column);
        box->setText(v == row->amounts.end() ? QString() : QString::number(v->second, 'g', 15));
    }
}

void CashEntryPanel::TxtDt_LostFocus()
{
    if (!setdateformat(TxtDt)) return;
    kit::guarded(session_, [this] { LoadDate(TxtDt->text()); });
}

void CashEntryPanel::Save()
{
    if (!mayWrite_()) return;
    kit::guarded(session_, [this] {
        std::map<QString, QString> texts;
        for (auto& [column, box] : amounts_) texts[column] = box->text();
        const QDate date = kit::boxDate(TxtDt->text());
        if (!date.isValid()) throw kit::Refusal(QStringLiteral("Invalid Date"));
        saveCashRow(session_, date, CmbExch->currentText(), texts, table_);
        session_.ui().message(QStringLiteral("Cash Allocate Account Successfully Updated"), kCashMessage, Icon::Information);
        REF();
        TxtDt->setText(today());
        Show();
    });
}

void CashEntryPanel::Copy()
{
    if (Text1->text().isEmpty() || Text2->text().isEmpty()) return;
    if (!mayWrite_()) return;
    if (session_.ui().question(QStringLiteral("Are u sure to Copy Data"), {}, Buttons::YesNo, Icon::Question) != Answer::Yes) return;
    kit::guarded(session_, [this] {
        const QDate to = kit::boxDate(Text1->text()), from = kit::boxDate(Text2->text());
        if (!to.isValid() || !from.isValid()) throw kit::Refusal(QStringLiteral("Invalid Date"));
        copyCashRows(session_, to, from, table_);
        session_.ui().message(QStringLiteral("Successfully Copied"), kCashMessage, Icon::Information);
        Show();
    });
}

void CashEntryPanel::Grid1_Pick(int row)
{
    const QStringList& columns = cashAmountColumns();
    if (row < Grid1->fixedRows() || row >= Grid1->rows() || Grid1->cols() < 2 + int(columns.size())) return;
    TxtDt->setText(Grid1->displayText(row, 1));
    const int i = CmbExch->findText(Grid1->cellText(row, 2).trimmed());
    if (i >= 0) CmbExch->setCurrentIndex(i);
    int col = 3;
    for (const QString& c : columns) amounts_[c]->setText(Grid1->displayText(row, col++));
}

}  // namespace tamvex::daily
