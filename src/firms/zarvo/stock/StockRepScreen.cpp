#include "firms/zarvo/stock/StockRepScreen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/import/ImportScreenParts.h"
#include "core/rules/DateRoutines.h"
#include "core/screen/DateBoxes.h"
#include "core/screen/ScreenBlocks.h"
#include "core/session/Session.h"
#include "firms/zarvo/ZarvoScreenParts.h"
#include "firms/zarvo/stock/StockList.h"
#include "platform/ui/FileExport.h"
#include "platform/ui/InputHelpers.h"
#include "platform/ui/ReportGrid.h"
#include "platform/ui/Ui.h"

namespace tamvex {

const char* const zarvo::stock::kStockRepMenu = "st_rep";

STOCK_Rep::STOCK_Rep(Session& session, QWidget* parent) : QWidget(parent), session_(session)
{
    kit::screenWindow(this, "STOCK_Rep", QStringLiteral("Stock Report"));
    Text1 = named(new QLineEdit, "Text1");
    Text4 = named(new QLineEdit, "Text4");
    Text3 = named(new QLineEdit, "Text3");
    for (QLineEdit* b : {Text1, Text4, Text3}) b->setMaxLength(10);
    Text2 = named(new QLineEdit, "Text2");
    upperCaseInput(Text2);
    enterAsTab(Text2);
    Combo1 = named(new QComboBox, "Combo1");
    Combo1->addItems({QStringLiteral("ALL"), QStringLiteral("FO"), QStringLiteral("COM"), QStringLiteral("CURR")});
    Check1 = named(new QCheckBox(QStringLiteral("No ELM Var")), "Check1");
    Check2 = named(new QCheckBox(QStringLiteral("NSDL/CDSL Report")), "Check2");

    auto* top = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    kit::addCaptioned(g, 0, 0, "Date ", Text1);
    g->addWidget(Text4, 0, 2);
    kit::addCaptioned(g, 0, 3, "Rate Date ", Text3);
    kit::addCaptioned(g, 1, 0, "Client", Text2);
    kit::addCaptioned(g, 1, 3, "Exch", Combo1);
    g->addWidget(Check1, 0, 5);
    g->addWidget(Check2, 1, 5);
    g->setColumnStretch(6, 1);
    top->addLayout(g);
    auto* buttons = new QHBoxLayout;
    kit::addButtons(buttons, {{Command2, "Show", "Command2"}, {Command6, "E&xport ", "Command6"}, {Command4, "Exit(Esc)", "Command4"}});
    top->addLayout(buttons);
    Grid1 = kit::addGrid(top);
    resize(1200, 680);

    connect(Command2, &QPushButton::clicked, this, &STOCK_Rep::Command2_Click);
    connect(Command6, &QPushButton::clicked, this, &STOCK_Rep::Command6_Click);
    connect(Command4, &QPushButton::clicked, this, &STOCK_Rep::Command4_Click);
    kit::onLeave(Text1, [this] { Text1_LostFocus(); });
    kit::onLeave(Text4, [this] { ValidateDateTextBox(session_, *Text4); });
    kit::onLeave(Text3, [this] { ValidateDateTextBox(session_, *Text3); });
    exitOnEscape(this, [this] { Command4_Click(); });
    Form_Load();
    Text1->setFocus();
}

void STOCK_Rep::Form_Load()
{
    Combo1->setCurrentText(QStringLiteral("ALL"));
    // The last week up to today, so a first Show has rows.
    Text1->setText(session_.today().addDays(-6).toString(QStringLiteral("dd-MM-yyyy")));
    Text4->setText(session_.today().toString(QStringLiteral("dd-MM-yyyy")));
    kit::guarded(session_, [this] { ratedata(); });
}

void STOCK_Rep::ratedata()
{
    const QDate d = kit::boxDate(Text1->text().trimmed());
    const QDate r = zarvo::stock::stockRateDate(session_, d);
    Text3->setText(kit::dateText(r));
}

void STOCK_Rep::readPeriod()
{
    // The member holdings are of the first date alone.
    if (Check2->isChecked()) kit::readDate(session_, *Text1, QStringLiteral("From Date"));
    else kit::readRange(session_, *Text1, *Text4, QStringLiteral("From Date"), QStringLiteral("To Date"));
}

void STOCK_Rep::Text1_LostFocus()
{
    kit::guarded(session_, [this] {
        ValidateDateTextBox(session_, *Text1);
        kit::followFrom(Text1, Text4);
        ratedata();
    });
}

void STOCK_Rep::Command2_Click()
{
    zarvo::runWaiting(session_, [this] {
        shownFrom_.reset();
        readPeriod();
        if (Check2->isChecked()) {
            const zarvo::stock::Listing l =
                zarvo::stock::memberHoldings(session_, kit::boxDate(Text1->text().trimmed()));
            zarvo::showListing(session_.db(), l.sql, l.binds, *Grid1);
        } else {
            zarvo::stock::StockListOptions o;
            o.from = Text1->text().trimmed();
            o.to = Text4->text().trimmed();
            o.client = Text2->text();
            o.exchange = Combo1->currentText();
            o.noElmVar = Check1->isChecked();
            const zarvo::stock::StockListRun run = zarvo::stock::runStockList(session_, o);
            Text1->setText(o.from);
            Text3->setText(run.lastRateDate);
            zarvo::showListing(session_.db(), run.rows.sql, run.rows.binds, *Grid1);
        }
        shownFrom_ = Text1->text();
    });
}

void STOCK_Rep::Command6_Click()
{
    Ui& ui = session_.ui();
    const QString what = QStringLiteral("the stock report grid (press Show first)");
    if (!kit::guarded(session_, [this] { readPeriod(); })) return;
    if (!shownFrom_ || Grid1->rows() <= 1) return tellNoDataToExport(ui, what);
    if (*shownFrom_ != Text1->text())
        return ui.message(QStringLiteral("The Date has changed since \"Show\": press \"Show\" again before exporting."),
                          QStringLiteral("Validate"), Icon::Information);
    kit::guarded(session_, [&] {
        kit::exportGridToProgramFolder(session_, *Grid1, QStringLiteral("HOLDING_%1.xlsx").arg(QString(*shownFrom_).remove('-')), what);
    });
}

void STOCK_Rep::Command4_Click() { close(); }

QWidget* zarvo::stock::openStockRep(Session& session, QWidget* parent)
{
    static QPointer<STOCK_Rep> open;
    return kit::openOnce(session, parent, kStockRepMenu, open);
}

}  // namespace tamvex
