#include "gains/fifo_new/FifoNewScreen.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/screen/DateBoxes.h"
#include "core/screen/ScreenBlocks.h"
#include "core/screen/ScreenSupport.h"
#include "core/session/Session.h"
#include "gains/fifo_new/OpenLots.h"
#include "platform/ui/DisplayFormat.h"
#include "platform/ui/FileExport.h"
#include "platform/ui/InputHelpers.h"
#include "platform/ui/ReportGrid.h"
#include "platform/ui/Ui.h"

namespace tamvex::gains {

namespace {

const char* const kFifoNewCaptions[] = {"Client Code", "Scrip Code", "Holding Qty", "Trade Date", "Purchase Qty", "Open Qty"};
constexpr int kFifoNewCols = int(std::size(kFifoNewCaptions)) + 1;

}  // namespace

FIFO_New::FIFO_New(Session& session, QWidget* parent) : QWidget(parent, Qt::Window), session_(session)
{
    kit::screenWindow(this, "FIFO_New", QStringLiteral("FIFO"));
    auto* label = new QLabel(QStringLiteral("Date "));
    label->setObjectName(QStringLiteral("Label10"));
    Text1 = kit::dateBox(session_, "Text1", false, 0);
    Text3 = named(new QLineEdit, "Text3");
    Text3->setMaxLength(10);
    Text3->setEnabled(false);  // read by nothing

    auto* top = new QVBoxLayout(this);
    auto* line = new QHBoxLayout;
    line->addWidget(label);
    line->addWidget(Text1);
    line->addWidget(Text3);
    kit::addButtons(line, {{Command1, "Calc", "Command1"}, {Command2, "Show", "Command2"}, {Command6, "E&xport ", "Command6"},
                             {Command4, "Exit(Esc)", "Command4"}});
    // Show and Export have no action.
    Command2->setEnabled(false);
    Command6->setEnabled(false);
    top->addLayout(line);
    Grid1 = kit::addGrid(top);
    Grid1->setCols(kFifoNewCols);
    Grid1->setRows(1);
    Grid1->setFixedRows(1);
    for (int c = 1; c < kFifoNewCols; ++c) Grid1->setCellText(0, c, QString::fromLatin1(kFifoNewCaptions[c - 1]));
    for (int c : {3, 5, 6}) Grid1->setColumnAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    resize(890, 480);

    connect(Command1, &QPushButton::clicked, this, &FIFO_New::Command1_Click);
    connect(Command4, &QPushButton::clicked, this, &FIFO_New::Command4_Click);
    exitOnEscape(this, [this] { Command4_Click(); });
    Text1->setText(kit::dateText(session_.today()));
}

void FIFO_New::Command1_Click()
{
    kit::guarded(session_, [this] {
        OpenLotsOptions o;
        // An empty date holds no trade; any other text must be a date.
        o.date = kit::readOptionalDate(session_, *Text1, QStringLiteral("Date"));
        BusyCursor busy(session_.ui());
        const std::vector<OpenLot> lots = openLots(session_, o);
        Grid1->setAutoRedraw(false);
        Grid1->setRows(1);
        for (const OpenLot& lot : lots)
            Grid1->addItem(QStringList{lot.client, lot.scrip, plainNumberText(lot.held, 3), kit::dateText(lot.tradeDate),
                                       plainNumberText(lot.bought, 3), plainNumberText(lot.open, 3)}
                               .join(QLatin1Char('\t')),
                           false);
        Grid1->autoFitColumns(1, kFifoNewCols - 1);
        Grid1->setAutoRedraw(true);
        Grid1->refresh();
        if (lots.empty())
            tellNoDataFound(session_.ui(), o.date.isValid() ? QStringLiteral("the date ") + kit::dateText(o.date) : QStringLiteral("an empty date"));
    });
}

void FIFO_New::Command4_Click() { close(); }

QWidget* openFifoNew(Session& session, QWidget* parent)
{
    static QPointer<FIFO_New> open;
    return kit::openOnce(session, parent, kFifoNewMenu, open);
}

}  // namespace tamvex::gains
