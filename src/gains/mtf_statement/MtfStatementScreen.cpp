#include "gains/mtf_statement/MtfStatementScreen.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/lookups/ClientLookup.h"
#include "core/rules/DateRoutines.h"
#include "core/screen/DateBoxes.h"
#include "core/screen/HandlerGuard.h"
#include "core/screen/PrintCommand.h"
#include "core/screen/ReportOutput.h"
#include "core/screen/ScreenBlocks.h"
#include "core/session/Session.h"
#include "core/shell/MenuRegistry.h"
#include "gains/mtf_statement/MtfStatement.h"
#include "platform/ui/FileExport.h"
#include "platform/ui/InputHelpers.h"
#include "platform/ui/Report.h"
#include "platform/ui/ReportOutput.h"
#include "platform/ui/ReportViewer.h"
#include "platform/ui/ReportWindow.h"
#include "platform/ui/ScreenRun.h"
#include "platform/ui/Ui.h"

namespace tamvex {

const char* const kMtfReportKey = "mtfrpt";

namespace {

// Calls the handler when the box loses the focus.
class LeaveWatcher : public QObject {
public:
    LeaveWatcher(QLineEdit* box, std::function<void()> handler) : QObject(box), handler_(std::move(handler))
    {
        box->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::FocusOut) handler_();
        return false;
    }

private:
    std::function<void()> handler_;
};

}  // namespace

MTFREPORT::MTFREPORT(Session& session, QWidget* parent) : QWidget(parent, Qt::Window), session_(session)
{
    auto* top = kit::windowWithRows(this, "MTFREPORT", QStringLiteral("MTF REPORT"));
    auto* g = new QGridLayout;
    Text1 = named(new QLineEdit(this), "Text1");
    Text1->setMaxLength(10);
    Text2 = named(new QLineEdit(this), "Text2");
    Text3 = named(new QLineEdit(this), "Text3");
    Text4 = named(new QLineEdit(this), "Text4");
    for (QLineEdit* b : {Text3, Text4}) {
        b->setReadOnly(true);
        b->setFocusPolicy(Qt::NoFocus);
    }
    Command1 = named(new QPushButton(QStringLiteral("F3"), this), "Command1");
    Command1->setShortcut(QKeySequence(Qt::Key_F3));
    Check1 = named(new QCheckBox(QStringLiteral("Summary"), this), "Check1");
    g->addWidget(new QLabel(QStringLiteral("Date"), this), 0, 0);
    g->addWidget(Text1, 0, 1);
    g->addWidget(Text3, 0, 2);
    g->addWidget(Text4, 0, 3);
    g->addWidget(new QLabel(QStringLiteral("Code"), this), 1, 0);
    g->addWidget(Text2, 1, 1);
    g->addWidget(Command1, 1, 2);
    g->addWidget(Check1, 1, 3);
    top->addLayout(g);
    auto* buttons = new QHBoxLayout;
    kit::addButtons(buttons, {{Command5, "View", "Command5"}, {Command6, "Export", "Command6"},
                                {Command4, "Exit(Esc)", "Command4"}});
    top->addLayout(buttons);
    upperCaseInput(Text2);
    for (QLineEdit* b : {Text1, Text2}) {
        selectAllOnFocus(b);
        enterAsTab(b);
    }
    setTabOrder(Text1, Text2);
    setTabOrder(Text2, Command1);
    setTabOrder(Command1, Check1);
    setTabOrder(Check1, Command5);
    setTabOrder(Command5, Command6);
    setTabOrder(Command6, Command4);
    new LeaveWatcher(Text1, [this] { Text1_LostFocus(); });
    connect(Command1, &QPushButton::clicked, this, &MTFREPORT::Command1_Click);
    connect(Command5, &QPushButton::clicked, this, &MTFREPORT::Command5_Click);
    connect(Command6, &QPushButton::clicked, this, &MTFREPORT::Command6_Click);
    connect(Command4, &QPushButton::clicked, this, &MTFREPORT::Command4_Click);
    exitOnEscape(this, [this] { Command4_Click(); });
    resize(520, 120);
    // The statement date starts at the session's today, with its settlements.
    Text1->setText(session_.today().toString(QStringLiteral("dd-MM-yyyy")));
    kit::guarded(session_, [this] {
        const gains::MtfSettlements s = gains::mtfSettlementsAt(session_, session_.today());
        Text3->setText(s.nse);
        Text4->setText(s.bse);
    });
}

MTFREPORT::~MTFREPORT() = default;

void MTFREPORT::Text1_LostFocus()
{
    kit::guarded(session_, [this] {
        ValidateDateTextBox(session_, *Text1);
        QString text = Text1->text();
        const QDate d = NormalizeDateText(session_, text) ? kit::boxDate(text) : QDate();
        const gains::MtfSettlements s = gains::mtfSettlementsAt(session_, d);
        Text3->setText(s.nse);
        Text4->setText(s.bse);
    });
}

std::optional<gains::MtfStatementOptions> MTFREPORT::options()
{
    gains::MtfStatementOptions o;
    o.date = kit::readDate(session_, *Text1, QStringLiteral("Date"));
    o.client = Text2->text().trimmed().toUpper();
    o.summary = Check1->isChecked();
    return o;
}

bool MTFREPORT::COL_SEC()
{
    const std::optional<gains::MtfStatementOptions> o = options();
    if (!o) return false;
    std::vector<QVariantList> rows;
    {
        BusyCursor busy(session_.ui());
        rows = gains::mtfStatementRows(session_, *o);
    }
    if (rows.empty()) {
        report_.reset();
        tellNoDataFound(session_.ui(), QStringLiteral("the MTF statement of ") + Text1->text());
        return false;
    }
    report_ = gains::mtfStatementReport(session_, *o, rows);
    return true;
}

void MTFREPORT::Command5_Click()
{
    if (!kit::allowed(session_, kMtfReportKey, kit::Access::View)) return;
    ScreenRun run(this);
    kit::guarded(session_, [this] {
        if (!COL_SEC()) return;
        FrmMG13 window(session_.ui(), this);
        window.setPdfFolder(session_.programFolder());
        window.setDefaultPrinter(kit::installationPrinter(session_));
        window.setWindowTitle(QStringLiteral("MTF Statement "));
        window.crv->setReportSource(*report_);
        window.crv->viewReport();
        window.exec();
    });
}

bool MTFREPORT::MTFExport(const QString&)
{
    if (!COL_SEC()) return false;
    exportReportPdf(*report_, gains::mtfStatementPdfPath(session_));
    return true;
}

void MTFREPORT::Command6_Click()
{
    if (!kit::allowed(session_, kMtfReportKey, kit::Access::View)) return;
    ScreenRun run(this);
    kit::guarded(session_, [this] {
        if (MTFExport()) kit::tellReportExported(session_, gains::mtfStatementPdfPath(session_));
    });
}

void MTFREPORT::Command4_Click() { close(); }

void MTFREPORT::Command1_Click()
{
    kit::guarded(session_, [this] {
        clienthelp lookup(session_, this);
        lookup.exec();
        Text2->setText(lookup.CLIENT);
    });
}

void registerMtfReportScreen(MenuRegistry& registry)
{
    registry.add(QString::fromLatin1(kMtfReportKey), [](Session& session, QWidget* parent) -> QWidget* {
        return kit::openWhenAllowed<MTFREPORT>(session, parent, kMtfReportKey);
    });
}

}  // namespace tamvex
