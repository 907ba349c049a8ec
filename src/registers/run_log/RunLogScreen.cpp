#include "registers/run_log/RunLogScreen.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/rules/DateRoutines.h"
#include "core/screen/DateBoxes.h"
#include "core/screen/ScreenBlocks.h"
#include "core/screen/ScreenSupport.h"
#include "core/session/Session.h"
#include "platform/ui/FileExport.h"
#include "platform/ui/GridFill.h"
#include "platform/ui/InputHelpers.h"
#include "platform/ui/ReportGrid.h"
#include "platform/ui/Ui.h"

namespace tamvex::registers {

namespace {

const char* const kHeadings[] = {"Started", "Ended", "User", "Workstation", "Screen", "Run", "Key", "Rows", "Outcome"};

QString described(const RunLogOptions& o)
{
    const QString period = QStringLiteral("the runs from %1 to %2").arg(kit::dateText(o.from), kit::dateText(o.to));
    return o.user.isEmpty() ? period : period + QStringLiteral(" of ") + o.user;
}

// The runs under their headings; rows written as whole numbers.
void fill(Session& session, ReportGrid& grid, const RunLogOptions& o)
{
    std::optional<Result> rs = queryRunLog(session, o);
    if (!rs) {  // no run logged yet: the list is empty
        grid.setRows(1);
        return;
    }
    FillGridFromRecordset(*rs, grid, QStringLiteral("0"));
    for (int c = 0; c < int(std::size(kHeadings)); ++c) grid.setCellText(0, c + 1, QString::fromLatin1(kHeadings[c]));
}

}  // namespace

Run_Log::Run_Log(Session& session, QWidget* parent) : kit::ReportScreen(session, parent, "Run_Log", QStringLiteral("Run Log"))
{
    setWindowFlag(Qt::Window);
    Text1 = dateBox("Text1");
    Text2 = dateBox("Text2");
    Text3 = named(new QLineEdit, "Text3");
    Text3->setMaxLength(20);
    upperCaseInput(Text3);
    enterAsTab(Text3);

    auto* top = new QVBoxLayout(this);
    auto* head = new QHBoxLayout;
    head->addWidget(named(new QLabel(QStringLiteral("From")), "Label1"));
    head->addWidget(Text1);
    head->addWidget(named(new QLabel(QStringLiteral("To")), "Label2"));
    head->addWidget(Text2);
    head->addWidget(named(new QLabel(QStringLiteral("User")), "Label3"));
    head->addWidget(Text3);
    kit::addButtons(head, {{Command1, "Show", "Command1"}, {Command2, "Export", "Command2"}, {Command3, "Exit(Esc)", "Command3"}});
    top->addLayout(head);
    Grid1 = kit::addGrid(top);

    kit::toFollowsFrom(Text1, Text2);
    connect(Command1, &QPushButton::clicked, this, &Run_Log::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Run_Log::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &ReportScreen::Command4_Click);
    resize(1200, 640);
    // From the last trading day to today: the day's runs and those since.
    kit::guarded(session_, [this] {
        const QDate today = GetServerDate(session_);
        const QDate last = LastTradingDay(session_);
        Text1->setText(kit::dateText(last.isValid() && last <= today ? last : today));
        Text2->setText(kit::dateText(today));
    });
}

RunLogOptions Run_Log::options() const
{
    RunLogOptions o;
    const kit::DateRange period = kit::readRange(session_, *Text1, *Text2, QStringLiteral("From"), QStringLiteral("To"));
    o.from = period.from;
    o.to = period.to;
    o.user = Text3->text().trimmed().toUpper();
    return o;
}

void Run_Log::Command1_Click()
{
    kit::guarded(session_, [this] {
        const RunLogOptions o = options();
        BusyCursor busy(session_.ui());
        shown_.forget();
        fill(session_, *Grid1, o);
        shown_.remember(o);
        if (!Grid1->hasDataRows()) {
            session_.ui().busy(false);
            tellNoDataFound(session_.ui(), described(o));
        }
    });
}

void Run_Log::Command2_Click()
{
    kit::guarded(session_, [this] {
        const RunLogOptions o = options();
        shown_.require(o);
        kit::exportGridToProgramFolder(session_, *Grid1, QString::fromLatin1(kRunLogFile), described(o));
    });
}

QWidget* openRunLog(Session& session, QWidget* parent)
{
    static QPointer<Run_Log> open;
    return kit::openOnce(session, parent, kRunLogMenu, open);
}

}  // namespace tamvex::registers
