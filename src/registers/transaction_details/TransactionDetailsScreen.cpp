#include "registers/transaction_details/TransactionDetailsScreen.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/lookups/MasterLookups.h"
#include "core/rules/DateRoutines.h"
#include "core/screen/DateBoxes.h"
#include "core/screen/LeaveCheck.h"
#include "core/screen/OptionsMenu.h"
#include "core/screen/ScreenBlocks.h"
#include "core/screen/ScreenSupport.h"
#include "core/session/Session.h"
#include "platform/io/SafeFileName.h"
#include "platform/ui/DisplayFormat.h"
#include "platform/ui/FileExport.h"
#include "platform/ui/InputHelpers.h"
#include "platform/ui/ReportGrid.h"
#include "platform/ui/Ui.h"
#include "registers/RegistersScreenParts.h"
#include "registers/trade_detail/TradeDetailScreen.h"

namespace tamvex::registers {

TrxnReg1::TrxnReg1(Session& session, QWidget* parent) : QWidget(parent, Qt::Window), session_(session)
{
    auto* top = kit::windowWithRows(this, "TrxnReg1", QStringLiteral("Transaction Details"));
    auto* bar = named(new QMenuBar(this), "MenuBar");
    const kit::OptionsMenu optionsMenu = kit::addOptionsMenu(*bar);
    QAction* mTrade = bar->addAction(QStringLiteral("Transaction Detail (New)"));
    mTrade->setObjectName(QStringLiteral("m_tradedetail"));
    top->setMenuBar(bar);

    auto* g = new QGridLayout;
    Combo1 = named(new QComboBox, "Combo1");
    Combo1->setEditable(true);
    Combo1->addItems({QStringLiteral("NSE"), QStringLiteral("BSE"), QStringLiteral("FO")});
    Text1 = named(new QLineEdit, "Text1");
    Text3 = named(new QLineEdit, "Text3");
    Text2 = named(new QLineEdit, "Text2");
    Text4 = named(new QLineEdit, "Text4");
    Text5 = named(new QLineEdit, "Text5");
    upperCaseInput(Text4);
    enterAsTab(Text4);
    for (QLineEdit* box : {Text1, Text3}) selectAllOnFocus(box);
    kit::addCaptioned(g, 0, 0, "Exchange", Combo1);
    kit::addCaptioned(g, 0, 2, "From Date", Text1);
    kit::addCaptioned(g, 0, 4, "To Date", Text3);
    kit::addCaptioned(g, 1, 0, "Value >=", Text2);
    kit::addCaptioned(g, 1, 2, "Ignore Code", Text4);
    kit::addCaptioned(g, 1, 4, "User Id", Text5);
    auto* frame = named(new QGroupBox(QStringLiteral("Transactions")), "Frame1");
    auto* fl = new QHBoxLayout(frame);
    Option1 = named(new QRadioButton(QStringLiteral("Buy")), "Option1");
    Option2 = named(new QRadioButton(QStringLiteral("Sale")), "Option2");
    Option3 = named(new QRadioButton(QStringLiteral("All")), "Option3");
    for (QRadioButton* o : {Option1, Option2, Option3}) fl->addWidget(o);
    g->addWidget(frame, 0, 6, 2, 1);
    top->addLayout(g);

    Grid1 = named(new ReportGrid(this), "Grid1");
    Grid1->setCols(11);
    Grid1->setFixedRows(1);
    const char* const headers[] = {"SNo",    "Client Code", "Client Name", "Trade Date", "Address",
                                   "PinCode", "Amount",     "Scrip Name",  "Pan No",     "Qty"};
    for (int c = 1; c <= 10; ++c) Grid1->setCellText(0, c, QLatin1String(headers[c - 1]));
    Grid1->setColumnWidth(0, 20);
    Grid1->setColumnWidth(1, 40);
    Grid1->setColumnWidth(3, 200);
    Grid1->setColumnWidth(5, 300);
    for (int c : {7, 10}) {
        Grid1->setColumnNumeric(c, true);
        Grid1->setColumnAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    }
    Grid1->setColumnFormat(7, QStringLiteral("0.00"));
    Grid1->setColumnFormat(10, QStringLiteral("0"));
    top->addWidget(Grid1, 1);

    kit::addButtonRow(top, {{Command1, "Show(F8)", "Command1"}, {Command3, "Export(F7)", "Command3"}, {Command2, "Exit(Esc)", "Command2"}});

    connect(Command1, &QPushButton::clicked, this, &TrxnReg1::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &TrxnReg1::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &TrxnReg1::Command3_Click);
    connect(optionsMenu.show, &QAction::triggered, this, &TrxnReg1::Command1_Click);
    connect(optionsMenu.exit, &QAction::triggered, this, &TrxnReg1::Command2_Click);
    connect(mTrade, &QAction::triggered, this, &TrxnReg1::m_tradedetail_Click);
    connect(Combo1, &QComboBox::activated, this, &TrxnReg1::Combo1_Click);
    kit::onLeave(Text1, [this] { dateLostFocus(Text1); });
    kit::onLeave(Text3, [this] { dateLostFocus(Text3); });
    kit::onLeave(Text4, [this] { Text4_LostFocus(); });
    exitOnEscape(this, [this] { Command2_Click(); });
    resize(1200, 600);
    kit::guarded(session_, [this] { Form_Load(); });
}

void TrxnReg1::Form_Load()
{
    Combo1->setCurrentText(QStringLiteral("NSE"));
    const QString today = kit::dateText(GetServerDate(session_));
    Text1->setText(today);
    Text3->setText(today);
    Text2->setText(QStringLiteral("100000.00"));
    Option1->setChecked(true);
    fillGrid({});
}

TransactionDetailOptions TrxnReg1::options() const
{
    TransactionDetailOptions o;
    o.exchange = Combo1->currentText();
    const kit::DateRange period = kit::readRange(session_, *Text1, *Text3, QStringLiteral("From Date"), QStringLiteral("To Date"));
    o.dateFrom = kit::dateText(period.from);
    o.dateTo = kit::dateText(period.to);
    o.value = Text2->text();
    o.ignoreCode = Text4->text();
    o.userId = Text5->text();
    o.side = Option2->isChecked() ? TradeSide::Sale : Option3->isChecked() ? TradeSide::All : TradeSide::Buy;
    return o;
}

void TrxnReg1::Combo1_Click()
{
    kit::guarded(session_, [this] {
        if (const auto code = transactionIgnoreCode(session_, Combo1->currentText())) Text4->setText(*code);
    });
}

void TrxnReg1::dateLostFocus(QLineEdit* box)
{
    kit::LeaveCheck check(checking_);
    if (!check) return;
    if (kit::leaveDateBox(session_, *box, nullptr, QStringLiteral("Invalid Date!")) && box == Text1) kit::followFrom(Text1, Text3);
}

void TrxnReg1::Text4_LostFocus()
{
    kit::LeaveCheck check(checking_);
    if (!check || !isVisible()) return;
    kit::guarded(session_, [this] {
        if (Text4->text().isEmpty() || PartyExists(session_, Text4->text())) return;
        session_.ui().message(QStringLiteral("Invalid Client Code!"), QStringLiteral("Validate"), Icon::Information);
        Text4->setFocus();
    });
}

void TrxnReg1::fillGrid(const std::vector<TransactionDetailLine>& lines)
{
    fillListingGrid(*Grid1, int(lines.size()), 2, 10, [&lines](int i) {
        const TransactionDetailLine& l = lines[size_t(i)];
        return QStringList{QString::number(i + 1), l.clientCode, l.clientName, transactionDateText(l.tradeDate),
                           l.address, l.pinCode, amountText(l.amount), l.scripName, l.pan,
                           QString::number(l.quantity, 'f', 0)};
    });
}

void TrxnReg1::Command1_Click()
{
    kit::guarded(session_, [this] {
        if (Text1->text().isEmpty()) {
            session_.ui().message(QStringLiteral("Trade Date is Missing!"), QStringLiteral("Validate"), Icon::Information);
            Text1->setFocus();
            return;
        }
        if (Text2->text().isEmpty()) {
            session_.ui().message(QStringLiteral("Trade Value is Missing!"), QStringLiteral("Validate"), Icon::Information);
            Text2->setFocus();
            return;
        }
        const TransactionDetailOptions o = options();
        if (!transactionExchangeListed(o.exchange)) {
            Grid1->refresh();
            return;
        }
        BusyCursor busy(session_.ui());
        const auto lines = transactionDetailLines(session_, o);
        fillGrid(lines);
        shown_.remember(o);
        if (lines.empty()) tellNoDataFound(session_.ui(), QStringLiteral("the transaction details"));
    });
}

void TrxnReg1::Command3_Click()
{
    kit::guarded(session_, [this] {
        const TransactionDetailOptions o = options();
        shown_.require(o);
        GridExport how;
        how.sheet = QStringLiteral("1");
        const auto path = exportGridFile(session_.ui(), *Grid1,
                                         safeFilePath(session_.programFolder(), transactionExportName(o)),
                                         GridFile::Excel, how, QStringLiteral("the transaction details"));
        if (path)
            session_.ui().message(QStringLiteral("File ") + *path + QStringLiteral(" Exported Successfully"),
                                  QStringLiteral("Message"), Icon::Information);
    });
}

void TrxnReg1::m_tradedetail_Click()
{
    kit::guarded(session_, [this] { showTradeDetail(session_, this); });
}

void TrxnReg1::Command2_Click() { close(); }

QWidget* openTransactionDetails(Session& session, QWidget* parent)
{
    static QPointer<TrxnReg1> open;
    return kit::openOnce(session, parent, kTransactionDetailsMenu, open);
}

}  // namespace tamvex::registers
