#include "pledge/statement/StockPledgeScreen.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/lookups/ClientLookup.h"
#include "core/rules/DateRoutines.h"
#include "core/screen/PrintCommand.h"
#include "core/screen/ScreenBlocks.h"
#include "core/screen/ScreenSupport.h"
#include "core/session/ErrorMessage.h"
#include "core/session/Session.h"
#include "core/shell/MenuRegistry.h"
#include "platform/ui/FileExport.h"
#include "platform/ui/InputHelpers.h"
#include "platform/ui/Report.h"
#include "platform/ui/ReportViewer.h"
#include "platform/ui/ReportWindow.h"
#include "platform/ui/ScreenRun.h"
#include "platform/ui/Ui.h"
#include "pledge/statement/PledgeBalances.h"
#include "pledge/statement/PledgeFirms.h"
#include "pledge/statement/PledgeStatement.h"
#include "pledge/statement/PledgeStock.h"

namespace tamvex {

const char* const kStockPledgeKey = "plgrep";

namespace {

// The weekly funds-and-securities screen whose menu opens this one: its rights hold.
const char* const kStatementOpener = "finsec";

}  // namespace

Stk_Pledge::Stk_Pledge(Session& session, QWidget* parent) : QWidget(parent, Qt::Window), session_(session)
{
    setObjectName(QStringLiteral("Stk_Pledge"));
    setWindowTitle(QStringLiteral("Stock Pledge"));
    auto* top = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    auto box = [this](const char* name, int maxLength = 0) {
        auto* b = named(new QLineEdit(this), name);
        if (maxLength) b->setMaxLength(maxLength);
        return b;
    };
    Text1 = box("Text1", 10);
    Text3 = box("Text3", 10);
    Text2 = box("Text2");
    Text4 = box("Text4");
    Text5 = box("Text5");
    Text6 = box("Text6");
    Command5 = named(new QPushButton(QStringLiteral("F3"), this), "Command5");
    Command5->setToolTip(QStringLiteral("Client Help"));
    Check1 = named(new QCheckBox(QStringLiteral("Include L Trxtype for Plg Stock"), this), "Check1");
    Check2 = named(new QCheckBox(QStringLiteral("QXPL"), this), "Check2");
    Check3 = named(new QCheckBox(QStringLiteral("TVN"), this), "Check3");
    g->addWidget(new QLabel(QStringLiteral("As On Date"), this), 0, 0);
    g->addWidget(Text1, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Rate Date"), this), 0, 2);
    g->addWidget(Text3, 0, 3);
    g->addWidget(Check2, 0, 4);
    g->addWidget(new QLabel(QStringLiteral("Client"), this), 1, 0);
    g->addWidget(Text2, 1, 1);
    g->addWidget(Command5, 1, 2);
    g->addWidget(Check1, 1, 3);
    g->addWidget(Check3, 1, 4);
    g->addWidget(new QLabel(QStringLiteral("Detail of Pledgee"), this), 2, 0);
    g->addWidget(Text4, 2, 1);
    g->addWidget(new QLabel(QStringLiteral("Pledge Code"), this), 2, 2);
    g->addWidget(Text5, 2, 3);
    g->addWidget(new QLabel(QStringLiteral("Limit"), this), 2, 4);
    g->addWidget(Text6, 2, 5);
    top->addLayout(g);
    auto* buttons = new QHBoxLayout;
    kit::addButtons(
        buttons,
        {{Command1, "View(F11)", "Command1"}, {Command3, "Export(F7)", "Command3"}, {Command4, "Exit(Esc)", "Command4"}});
    top->addLayout(buttons);
    for (QLineEdit* b : {Text2, Text4, Text5}) {
        upperCaseInput(b);
        enterAsTab(b);
    }
    selectAllOnFocus(Text1);
    setTabOrder(Text1, Command1);
    setTabOrder(Command1, Command3);
    setTabOrder(Command3, Command4);
    setTabOrder(Command4, Text3);
    setTabOrder(Text3, Check3);
    setTabOrder(Check3, Check2);
    setTabOrder(Check2, Text2);
    setTabOrder(Text2, Command5);
    setTabOrder(Command5, Text4);
    setTabOrder(Text4, Text5);
    setTabOrder(Text5, Text6);
    setTabOrder(Text6, Check1);
    kit::onLeave(Text1, [this] { Text1_LostFocus(); });
    kit::onLeave(Text3, [this] { ValidateDateTextBox(session_, *Text3); });
    connect(Command1, &QPushButton::clicked, this, &Stk_Pledge::Command1_Click);
    connect(Command3, &QPushButton::clicked, this, &Stk_Pledge::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &Stk_Pledge::Command4_Click);
    connect(Command5, &QPushButton::clicked, this, &Stk_Pledge::Command5_Click);
    exitOnEscape(this, [this] { Command4_Click(); });
    resize(760, 150);
    kit::guarded(session_, [this] { Form_Load(); });
}

Stk_Pledge::~Stk_Pledge() = default;

void Stk_Pledge::Form_Load()
{
    Text1->setText(session_.today().toString(QStringLiteral("dd-MM-yyyy")));
    Text3->setText(kit::dateText(pledge::statementRateDate(session_, session_.today())));
    Check2->setChecked(pledge::qxplByDefault(session_));
    Check3->setChecked(pledge::tvnByDefault(session_));
    pledge::drCrPledgeTable(session_);
    pledge::securityPledgeTable(session_);
}

void Stk_Pledge::Text1_LostFocus()
{
    kit::guarded(session_, [this] {
        ValidateDateTextBox(session_, *Text1);
        const QDate d = kit::boxDate(Text1->text());
        if (d.isValid()) Text3->setText(kit::dateText(pledge::statementRateDate(session_, d)));
    });
}

pledge::StatementOptions Stk_Pledge::options() const
{
    pledge::StatementOptions o;
    o.asOnText = Text1->text();
    o.asOn = kit::requireDate(Text1->text());
    o.rateDate = kit::requireDate(Text3->text());
    o.clients = Text2->text();
    o.includeL = Check1->isChecked();
    o.qxpl = Check2->isChecked();
    o.tvn = Check3->isChecked();
    o.pledgeeDetail = Text4->text();
    o.pledgeCodes = Text5->text();
    o.limit = Text6->text();
    return o;
}

void Stk_Pledge::Command1_Click()
{
    if (!kit::allowed(session_, kStatementOpener, kit::Access::View)) return;
    ScreenRun run(this);
    kit::guarded(session_, [&] {
        const pledge::StatementOptions o = options();
        std::unique_ptr<Report> report;
        {
            BusyCursor busy(session_.ui());
            report = pledge::pledgeshowReport(session_, o);
        }
        if (report->rowCount() == 0) {
            tellNoDataFound(session_.ui(), QStringLiteral("the pledge statement of ") + o.asOnText);
            return;
        }
        report_ = std::move(report);
        report_->printerName = pledge::statementPrinter(session_);
        FrmMG13 window(session_.ui(), this);
        window.setPdfFolder(session_.programFolder());
        window.setDefaultPrinter(kit::installationPrinter(session_));
        window.setWindowTitle(QStringLiteral("Pledge Report"));
        window.crv->setReportSource(*report_);
        window.crv->viewReport();
        window.exec();
    });
}

void Stk_Pledge::Command3_Click()
{
    if (!kit::allowed(session_, kStatementOpener, kit::Access::View)) return;
    ScreenRun run(this);
    kit::guarded(session_, [&] {
        const pledge::StatementOptions o = options();
        QStringList files;
        {
            BusyCursor busy(session_.ui());
            files = pledge::exportStatements(session_, o, [&](const QString&) { run.step(); });
        }
        Text2->clear();
        if (files.isEmpty()) {
            tellNoDataToExport(session_.ui(), QStringLiteral("the pledge statement of ") + o.asOnText);
            return;
        }
        session_.ui().message(QStringLiteral("PLEDGE Report Exported") +
                                  QStringLiteral("\n%1 %2 in %3")
                                      .arg(files.size())
                                      .arg(files.size() == 1 ? QStringLiteral("file") : QStringLiteral("files"),
                                           pledge::statementFolder(session_, o.asOn)),
                              QStringLiteral("Information"), Icon::Information);
    });
}

void Stk_Pledge::Command4_Click() { close(); }

void Stk_Pledge::Command5_Click()
{
    kit::guarded(session_, [this] {
        clienthelp lookup(session_, this);
        lookup.exec();
        Text2->setText(lookup.CLIENT);
    });
}

void registerStockPledgeScreen(MenuRegistry& registry)
{
    registry.add(QString::fromLatin1(kStockPledgeKey), [](Session& session, QWidget* parent) -> QWidget* {
        return kit::openWhenAllowed<Stk_Pledge>(session, parent, kStatementOpener);
    });
}

}  // namespace tamvex
