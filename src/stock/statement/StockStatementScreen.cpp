#include "stock/statement/StockStatementScreen.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/lookups/ScripLookup.h"
#include "core/rules/DateRoutines.h"
#include "core/screen/DateBoxes.h"
#include "core/screen/ReportOutput.h"
#include "core/screen/ScreenBlocks.h"
#include "core/screen/ScreenSupport.h"
#include "core/session/Session.h"
#include "platform/ui/InputHelpers.h"
#include "platform/ui/Report.h"
#include "platform/ui/Ui.h"
#include "stock/StockScreenParts.h"

namespace tamvex {

FrmStockStatement::FrmStockStatement(Session& session, QWidget* parent) : QWidget(parent, Qt::Window), session_(session)
{
    auto* top = kit::windowWithRows(this, "FrmStockStatement", QStringLiteral("Stock Statement"));
    auto* menuBar = new QMenuBar(this);
    top->setMenuBar(menuBar);
    QMenu* options = menuBar->addMenu(QStringLiteral("Options"));
    options->addAction(QStringLiteral("Scrip Help"), QKeySequence(Qt::Key_F4), this, &FrmStockStatement::Command5_Click);
    options->addAction(QStringLiteral("View"), QKeySequence(Qt::Key_F11), this, &FrmStockStatement::Command1_Click);
    options->addAction(QStringLiteral("Dos Print"), QKeySequence(Qt::Key_F12), this, &FrmStockStatement::Command2_Click);
    options->addAction(QStringLiteral("Export"), QKeySequence(Qt::Key_F7), this, &FrmStockStatement::Command3_Click);
    options->addAction(QStringLiteral("Exit"), this, &FrmStockStatement::Command4_Click);

    dt1 = kit::dateBox(session_, "dt1", true, 0);
    Text1 = named(new QLineEdit, "Text1");
    Command5 = screenButton(QStringLiteral("F4"), "Command5");
    auto* g = new QGridLayout;
    kit::addCaptioned(g, 0, 0, "As On Date", dt1);
    kit::addCaptioned(g, 1, 0, "Scrip Code", Text1);
    g->addWidget(Command5, 1, 2);
    top->addLayout(g);
    kit::addButtonLine(top, {{Command1, "View(F11)", "Command1"}, {Command2, "Dos Print(F12)", "Command2"},
                                   {Command3, "Export(F7)", "Command3"}, {Command4, "Exit(Esc)", "Command4"}});

    selectAllOnFocus(Text1);
    upperCaseInput(Text1);
    enterAsTab(Text1);
    connect(Command1, &QPushButton::clicked, this, &FrmStockStatement::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &FrmStockStatement::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &FrmStockStatement::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &FrmStockStatement::Command4_Click);
    connect(Command5, &QPushButton::clicked, this, &FrmStockStatement::Command5_Click);
    exitOnEscape(this, [this] { Command4_Click(); });
    kit::guarded(session_, [this] { Form_Load(); });
}

FrmStockStatement::~FrmStockStatement() = default;

void FrmStockStatement::Form_Load() { dt1->setText(kit::dateText(GetServerDate(session_))); }

stock::StockStatementOptions FrmStockStatement::MakeQry() const
{
    const QDate asOn = kit::readDate(session_, *dt1, QStringLiteral("As On Date"));
    return {kit::dateText(asOn), Text1->text().trimmed()};
}

bool FrmStockStatement::build()
{
    if (!kit::allowed(session_, kStockStatementMenu, kit::Access::View)) return false;
    return kit::guarded(session_, [this] {
        BusyCursor busy(session_.ui());
        report_ = std::make_unique<Report>(stock::stockStatementReport(session_, MakeQry()));
    });
}

bool FrmStockStatement::view()
{
    return build() && kit::guarded(session_, [this] { kit::viewReport(session_, *report_, QStringLiteral("Stock Statement "), this); });
}

void FrmStockStatement::Command1_Click() { view(); }

void FrmStockStatement::Command2_Click()
{
    if (view()) stock::printShownReport(session_, *report_);
}

void FrmStockStatement::Command3_Click()
{
    // Written straight away, without the report window.
    if (build()) stock::exportShownReport(session_, *report_);
}

void FrmStockStatement::Command4_Click() { close(); }

void FrmStockStatement::Command5_Click()
{
    kit::guarded(session_, [this] {
        frmscriphelp lookup(session_, this);
        lookup.exec();
        if (!lookup.s_code.isEmpty()) Text1->setText(lookup.s_code);
    });
}

QWidget* openStockStatement(Session& session, QWidget* parent)
{
    static QPointer<FrmStockStatement> open;
    return kit::openOnce(session, parent, kStockStatementMenu, open);
}

}  // namespace tamvex
