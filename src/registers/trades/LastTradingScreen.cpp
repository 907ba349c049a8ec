#include "registers/trades/LastTradingScreen.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/rules/DateRoutines.h"
#include "core/screen/ScreenBlocks.h"
#include "core/screen/ScreenSupport.h"
#include "core/session/Session.h"
#include "platform/ui/FileExport.h"
#include "platform/ui/GridFill.h"
#include "platform/ui/InputHelpers.h"
#include "platform/ui/ReportGrid.h"
#include "platform/ui/Ui.h"
#include "core/screen/DateBoxes.h"

namespace tamvex {

namespace {

QString described(const registers::LastTradingOptions& o)
{
    return QStringLiteral("%1 from %2 to %3").arg(o.segment, kit::dateText(o.from), kit::dateText(o.to));
}

}  // namespace

last_trdate::last_trdate(Session& session, QWidget* parent)
    : kit::ReportScreen(session, parent, "last_trdate", QStringLiteral("Last Trading Date"))
{
    setWindowFlag(Qt::Window);
    Text1 = dateBox("Text1", false);
    Text2 = dateBox("Text2");
    Text3 = named(new QLineEdit, "Text3");
    Text3->setMaxLength(10);
    upperCaseInput(Text3);
    enterAsTab(Text3);
    Combo1 = named(new QComboBox, "Combo1");
    Combo1->addItems({QStringLiteral("CAP"), QStringLiteral("FO"), QStringLiteral("COM"), QStringLiteral("CURR")});

    auto* top = new QVBoxLayout(this);
    auto* head = new QHBoxLayout;
    head->addWidget(named(new QLabel(QStringLiteral("Date Range")), "Label10"));
    head->addWidget(Text1);
    head->addWidget(Text2);
    head->addWidget(named(new QLabel(QStringLiteral("Segment")), "Label2"));
    head->addWidget(Combo1);
    head->addWidget(named(new QLabel(QStringLiteral("Code")), "Label1"));
    head->addWidget(Text3);
    kit::addButtons(head, {{Command1, "Show", "Command1"}, {Command2, "Export", "Command2"}, {Command5, "Exit(Esc)", "Command5"}});
    top->addLayout(head);
    Grid1 = kit::addGrid(top);

    kit::onLeave(Text1, [this] { Text1_LostFocus(); });
    connect(Command1, &QPushButton::clicked, this, &last_trdate::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &last_trdate::Command2_Click);
    connect(Command5, &QPushButton::clicked, this, &ReportScreen::Command4_Click);
    resize(1000, 640);
    // The financial year to date, so that Show lists something at once.
    if (session_.gFinYearFromDate.isValid()) Text1->setText(kit::dateText(session_.gFinYearFromDate));
    Text2->setText(kit::dateText(GetServerDate(session_)));
}

void last_trdate::Text1_LostFocus()
{
    ValidateDateTextBox(session_, *Text1);
    kit::followFrom(Text1, Text2);
}

registers::LastTradingOptions last_trdate::options() const
{
    registers::LastTradingOptions o;
    const kit::DateRange period = kit::readRange(session_, *Text1, *Text2, QStringLiteral("Date From"), QStringLiteral("Date To"));
    o.from = period.from;
    o.to = period.to;
    o.segment = Combo1->currentText();
    o.client = Text3->text().trimmed();
    return o;
}

void last_trdate::Command1_Click()
{
    kit::guarded(session_, [this] {
        const registers::LastTradingOptions o = options();
        BusyCursor busy(session_.ui());
        shown_.forget();
        const registers::LastTradingQuery q = registers::lastTradingQuery(session_, o);
        Result rs = session_.db().query(q.sql, q.binds);
        FillGridFromRecordset(rs, *Grid1);
        shown_.remember(o);
        if (!Grid1->hasDataRows()) {
            session_.ui().busy(false);
            tellNoDataFound(session_.ui(), described(o));
        }
    });
}

void last_trdate::Command2_Click()
{
    kit::guarded(session_, [this] {
        const registers::LastTradingOptions o = options();
        shown_.require(o, QStringLiteral("The grid does not show the dates, segment and code chosen. Press \"Show\" first."));
        kit::exportGridToProgramFolder(session_, *Grid1, registers::lastTradingFileName(o.segment), described(o));
    });
}

QWidget* openLastTrading(Session& session, QWidget* parent)
{
    return kit::openWhenAllowed<last_trdate>(session, parent, kLastTradingMenu);
}

}  // namespace tamvex
