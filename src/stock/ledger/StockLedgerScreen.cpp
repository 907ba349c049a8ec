#include "stock/ledger/StockLedgerScreen.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/lookups/ClientLookup.h"
#include "core/lookups/MasterLookups.h"
#include "core/lookups/ScripLookup.h"
#include "core/rules/DateRoutines.h"
#include "core/screen/DateBoxes.h"
#include "core/screen/LeaveCheck.h"
#include "core/screen/ReportOutput.h"
#include "core/screen/ScreenBlocks.h"
#include "core/screen/ScreenSupport.h"
#include "core/session/Session.h"
#include "platform/ui/InputHelpers.h"
#include "platform/ui/Report.h"
#include "platform/ui/ReportViewer.h"
#include "platform/ui/Ui.h"
#include "stock/StockScreenParts.h"

namespace tamvex {

FrmStockLgr::FrmStockLgr(Session& session, QWidget* parent) : QWidget(parent, Qt::Window), session_(session)
{
    auto* top = kit::windowWithRows(this, "FrmStockLgr", QStringLiteral("Stock Ledger"));
    auto* menuBar = new QMenuBar(this);
    top->setMenuBar(menuBar);
    QMenu* options = menuBar->addMenu(QStringLiteral("Options"));
    options->addAction(QStringLiteral("Show"), QKeySequence(Qt::Key_F8), this, &FrmStockLgr::Command1_Click);
    options->addAction(QStringLiteral("DOS Print"), QKeySequence(Qt::Key_F12), this, &FrmStockLgr::Command2_Click);
    options->addAction(QStringLiteral("Export"), QKeySequence(Qt::Key_F7), this, &FrmStockLgr::Command3_Click);
    options->addAction(QStringLiteral("Exit"), this, &FrmStockLgr::Command4_Click);

    Combo1 = named(new QComboBox, "Combo1");
    Combo1->setEditable(true);
    Combo1->setInsertPolicy(QComboBox::NoInsert);
    dt1 = kit::dateBox(session_, "dt1", true, 0);
    dt2 = kit::dateBox(session_, "dt2", true, 0);
    Text1 = named(new QLineEdit, "Text1");
    Text2 = named(new QLineEdit, "Text2");
    Text3 = named(new QLineEdit, "Text3");
    Text4 = named(new QLineEdit, "Text4");
    Option1 = named(new QRadioButton(QStringLiteral("With Bill Diff.")), "Option1");
    Option2 = named(new QRadioButton(QStringLiteral("Without Bill Diff")), "Option2");
    Option3 = named(new QRadioButton(QStringLiteral("Date Wise")), "Option3");
    Option5 = named(new QRadioButton(QStringLiteral("Code Wise")), "Option5");
    Option6 = named(new QRadioButton(QStringLiteral("Alphabetical")), "Option6");
    Command5 = screenButton(QStringLiteral("..."), "Command5");
    Command6 = screenButton(QStringLiteral("..."), "Command6");
    for (QPushButton* b : {Command5, Command6}) b->setFixedWidth(b->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 16);

    auto* bills = new QGroupBox;  // the two bill options are read by no run
    auto* bl = new QHBoxLayout(bills);
    bl->addWidget(Option1);
    bl->addWidget(Option2);
    auto* sorting = named(new QGroupBox(QStringLiteral("Shorting")), "Frame1");
    auto* sl = new QVBoxLayout(sorting);
    for (QRadioButton* o : {Option3, Option5, Option6}) sl->addWidget(o);
    Option3->setChecked(true);

    auto* g = new QGridLayout;
    kit::addCaptioned(g, 0, 0, "Settlement No.", Combo1);
    kit::addCaptioned(g, 0, 2, "From", dt1);
    kit::addCaptioned(g, 0, 4, "To", dt2);
    g->addWidget(bills, 0, 6);
    kit::addCaptioned(g, 1, 0, "Client Range", Text1);
    g->addWidget(Command5, 1, 2);
    g->addWidget(Text2, 1, 3);
    kit::addCaptioned(g, 2, 0, "Scrip Range", Text3);
    g->addWidget(Command6, 2, 2);
    g->addWidget(Text4, 2, 3);
    g->addWidget(sorting, 1, 5, 2, 2);
    top->addLayout(g);

    auto* buttons = new QHBoxLayout;
    kit::addButtons(buttons, {{Command1, "View", "Command1"}, {Command2, "Dos Print", "Command2"}, {Command3, "Export", "Command3"}, {Command4, "Exit", "Command4"}});
    top->addLayout(buttons);
    CReport = named(new ReportViewer, "CReport");
    CReport->setMinimumSize(900, 420);
    top->addWidget(CReport, 1);

    enterAsTab(Combo1);
    upperCaseInput(Combo1);
    for (QLineEdit* box : {Text1, Text2, Text3, Text4}) {
        selectAllOnFocus(box);
        enterAsTab(box);
        upperCaseInput(box);
    }
    connect(Combo1, &QComboBox::activated, this, &FrmStockLgr::Combo1_Click);
    kit::onLeave(Combo1, [this] { Combo1_Click(); });
    kit::onLeave(Text1, [this] { clientLeft(Text1, Text2); });
    kit::onLeave(Text2, [this] { clientLeft(Text2, nullptr); });
    kit::onLeave(Text3, [this] { scripLeft(Text3, Text4); });
    kit::onLeave(Text4, [this] { scripLeft(Text4, nullptr); });
    // Emptying one end of a range empties the other.
    const std::pair<QLineEdit*, QLineEdit*> pairs[] = {{Text1, Text2}, {Text2, Text1}, {Text3, Text4}, {Text4, Text3}};
    for (auto [box, other] : pairs)
        connect(box, &QLineEdit::textChanged, other, [other](const QString& t) {
            if (t.isEmpty()) other->clear();
        });

    connect(Command1, &QPushButton::clicked, this, &FrmStockLgr::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &FrmStockLgr::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &FrmStockLgr::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &FrmStockLgr::Command4_Click);
    connect(Command5, &QPushButton::clicked, this, &FrmStockLgr::Command5_Click);
    connect(Command6, &QPushButton::clicked, this, &FrmStockLgr::Command6_Click);
    exitOnEscape(this, [this] { Command4_Click(); });
    kit::guarded(session_, [this] { Form_Load(); });
}

void FrmStockLgr::Form_Load()
{
    Combo1->addItems(stock::settlementNumbers(session_));
    // The latest settlement with entries, with its own period in the date boxes.
    const QString latest = stock::latestLedgerSettlement(session_, GetServerDate(session_));
    if (!latest.isEmpty()) {
        Combo1->setCurrentText(latest);
        Combo1_Click();
    } else {
        if (Combo1->count() > 0) Combo1->setCurrentIndex(0);
        const QString today = kit::dateText(GetServerDate(session_));
        dt1->setText(today);
        dt2->setText(today);
    }
}

void FrmStockLgr::Combo1_Click()
{
    // Leaving the box unchanged keeps the dates the user typed.
    if (Combo1->currentText() == periodOf_) return;
    kit::guarded(session_, [this] {
        LoadSettlementInfo(session_, Combo1->currentText());
        dt1->setText(kit::dateText(session_.gSettPeriodFrom));
        dt2->setText(kit::dateText(session_.gSettPeriodTo));
        periodOf_ = Combo1->currentText();
    });
}

stock::StockLedgerOptions FrmStockLgr::MakeQry() const
{
    stock::StockLedgerOptions o;
    o.settNo = Combo1->currentText();
    const kit::DateRange period = kit::readRange(session_, *dt1, *dt2, QStringLiteral("From"), QStringLiteral("To"));
    o.fromText = kit::dateText(period.from);
    o.toText = kit::dateText(period.to);
    o.clientFrom = Text1->text();
    o.clientTo = Text2->text();
    o.scripFrom = Text3->text();
    o.scripTo = Text4->text();
    o.order = Option3->isChecked()   ? stock::StockLedgerOrder::DateWise
              : Option5->isChecked() ? stock::StockLedgerOrder::CodeWise
              : Option6->isChecked() ? stock::StockLedgerOrder::Alphabetical
                                     : stock::StockLedgerOrder::None;
    return o;
}

bool FrmStockLgr::view()
{
    if (!kit::allowed(session_, kStockLedgerMenu, kit::Access::View)) return false;
    return kit::guarded(session_, [this] {
        BusyCursor busy(session_.ui());
        CReport->setReportSource(stock::stockLedgerReport(session_, MakeQry()));
        CReport->viewReport();
    });
}

void FrmStockLgr::Command1_Click() { view(); }

void FrmStockLgr::Command2_Click()
{
    if (view()) stock::printShownReport(session_, *CReport->reportSource());
}

void FrmStockLgr::Command3_Click()
{
    if (view()) stock::exportShownReport(session_, *CReport->reportSource());
}

void FrmStockLgr::Command4_Click() { close(); }

void FrmStockLgr::Command5_Click()
{
    kit::guarded(session_, [this] {
        clienthelp lookup(session_, this);
        lookup.exec();
        Text1->setText(lookup.CLIENT);
        Text2->setText(Text1->text());
    });
}

void FrmStockLgr::Command6_Click()
{
    kit::guarded(session_, [this] {
        frmscriphelp lookup(session_, this);
        lookup.exec();
        if (lookup.s_code.isEmpty()) return;
        Text3->setText(lookup.s_code);
        Text4->setText(lookup.s_code);
    });
}

void FrmStockLgr::clientLeft(QLineEdit* box, QLineEdit* copyTo)
{
    kit::LeaveCheck check(checking_);
    if (!check) return;
    kit::guarded(session_, [this, box, copyTo] {
        if (box->text().isEmpty()) return;
        if (PartyExists(session_, box->text())) {
            if (copyTo) copyTo->setText(box->text());
            return;
        }
        session_.ui().message(QStringLiteral("Invalid Client!"), QStringLiteral("Validate"), Icon::Information);
        box->setFocus();
    });
}

void FrmStockLgr::scripLeft(QLineEdit* box, QLineEdit* copyTo)
{
    kit::LeaveCheck check(checking_);
    if (!check) return;
    kit::guarded(session_, [this, box, copyTo] {
        if (!LoadScripInfo(session_, box->text())) {
            box->setFocus();
            return;
        }
        if (copyTo) copyTo->setText(box->text());
    });
}

QWidget* openStockLedger(Session& session, QWidget* parent)
{
    static QPointer<FrmStockLgr> open;
    return kit::openOnce(session, parent, kStockLedgerMenu, open);
}

}  // namespace tamvex
