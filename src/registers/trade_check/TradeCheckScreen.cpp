#include "registers/trade_check/TradeCheckScreen.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/rules/DateRoutines.h"
#include "core/screen/DateBoxes.h"
#include "core/screen/LeaveCheck.h"
#include "core/screen/ScreenBlocks.h"
#include "core/screen/ScreenSupport.h"
#include "core/session/Session.h"
#include "platform/ui/FileExport.h"
#include "platform/ui/InputHelpers.h"
#include "platform/ui/ReportGrid.h"
#include "platform/ui/Ui.h"
#include "registers/RegistersScreenParts.h"

namespace tamvex::registers {

Trade_Chck::Trade_Chck(Session& session, QWidget* parent) : QWidget(parent, Qt::Window), session_(session)
{
    auto* top = kit::windowWithRows(this, "Trade_Chck", QStringLiteral("Trade Check List"));
    auto* row = new QHBoxLayout;
    auto* frame = named(new QGroupBox(QStringLiteral("Select")), "Frame1");
    auto* fl = new QHBoxLayout(frame);
    Option1 = named(new QRadioButton(QStringLiteral("FO")), "Option1");
    Option2 = named(new QRadioButton(QStringLiteral("Curr")), "Option2");
    Option1->setChecked(true);
    fl->addWidget(Option1);
    fl->addWidget(Option2);
    row->addWidget(frame);
    Text1 = named(new QLineEdit, "Text1");
    Text2 = named(new QLineEdit, "Text2");
    for (QLineEdit* box : {Text1, Text2}) {
        box->setMaxLength(10);
        selectAllOnFocus(box);
    }
    row->addWidget(new QLabel(QStringLiteral("Date")));
    row->addWidget(Text1);
    row->addWidget(Text2);
    kit::addButtons(row, {{Command1, "Show", "Command1"}, {Command2, "Export", "Command2"}, {Command5, "Exit(Esc)", "Command5"}});
    top->addLayout(row);
    Grid1 = kit::addGrid(top);

    connect(Command1, &QPushButton::clicked, this, &Trade_Chck::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Trade_Chck::Command2_Click);
    connect(Command5, &QPushButton::clicked, this, &Trade_Chck::Command5_Click);
    kit::onLeave(Text1, [this] { dateLostFocus(Text1); });
    kit::onLeave(Text2, [this] { dateLostFocus(Text2); });
    exitOnEscape(this, [this] { Command5_Click(); });
    resize(1200, 600);
    // The last day with F&O trades, up to today.
    kit::guarded(session_, [this] {
        const QString day = kit::dateText(tradeCheckLastDay(session_, GetServerDate(session_)));
        Text1->setText(day);
        Text2->setText(day);
    });
}

TradeCheckOptions Trade_Chck::options() const
{
    TradeCheckOptions o;
    o.segment = Option2->isChecked() ? TradeCheckSegment::Curr : TradeCheckSegment::FO;
    const kit::DateRange period = kit::readRange(session_, *Text1, *Text2, QStringLiteral("Date From"), QStringLiteral("Date To"));
    o.dateFrom = kit::dateText(period.from);
    o.dateTo = kit::dateText(period.to);
    return o;
}

void Trade_Chck::dateLostFocus(QLineEdit* box)
{
    kit::LeaveCheck check(checking_);
    if (!check) return;
    if (kit::leaveDateBox(session_, *box, nullptr, QStringLiteral("Invalid Date")) && box == Text1) kit::followFrom(Text1, Text2);
}

void Trade_Chck::Command1_Click()
{
    kit::guarded(session_, [this] {
        const TradeCheckOptions o = options();
        BusyCursor busy(session_.ui());
        Result rs = tradeCheckList(session_, o);
        kit::showRows(rs, *Grid1);
        shown_.remember(o);
        if (!Grid1->hasDataRows()) tellNoDataFound(session_.ui(), QStringLiteral("the trade check list"));
    });
}

void Trade_Chck::Command2_Click()
{
    kit::guarded(session_, [this] {
        const TradeCheckOptions o = options();
        shown_.require(o);
        kit::exportGridToProgramFolder(session_, *Grid1, tradeCheckExportName(o), QStringLiteral("the trade check list"));
    });
}

void Trade_Chck::Command5_Click() { close(); }

QWidget* openTradeCheckList(Session& session, QWidget* parent)
{
    static QPointer<Trade_Chck> open;
    return kit::openOnce(session, parent, kTradeCheckMenu, open);
}

}  // namespace tamvex::registers
