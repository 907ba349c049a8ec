#include "statements/trades/TradeScreens.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/import/ImportScreenParts.h"
#include "core/lookups/ClientLookup.h"
#include "core/lookups/MasterLookups.h"
#include "core/rules/DateRoutines.h"
#include "core/screen/DateBoxes.h"
#include "core/screen/ScreenBlocks.h"
#include "core/screen/ShownChoices.h"
#include "core/session/Session.h"
#include "core/session/Settings.h"
#include "platform/io/SafeFileName.h"
#include "platform/ui/FileExport.h"
#include "platform/ui/GridFill.h"
#include "platform/ui/InputHelpers.h"
#include "platform/ui/ReportGrid.h"
#include "platform/ui/Ui.h"
#include "platform/ui/WindowFit.h"

namespace tamvex::statements::trades {

namespace {

// A grid's export, named from the boxes and refused once they differ from what Show used.
void exportShown(Session& s, ReportGrid& grid, const QString& shownKey, const QString& nowKey, const QString& fileName,
                 const QString& what)
{
    kit::requireShown(shownKey.isEmpty() || shownKey == nowKey, kit::boxesChangedText());
    if (shownKey.isEmpty() || grid.rows() <= 1) return tellNoDataToExport(s.ui(), what);
    const QString path = safeFilePath(s.programFolder(), fileName);
    GridExport how;
    how.cells = GridExport::Cells::Stored;
    if (const std::optional<QString> wrote = exportGridFile(s.ui(), grid, path, GridFile::Csv, how, what))
        s.ui().message(QStringLiteral("File Successfully Exported : ") + *wrote, QStringLiteral("Message"), Icon::Information);
}

}  // namespace

Exl_Frmt::Exl_Frmt(Session& session, QWidget* parent) : QWidget(parent, Qt::Window), session_(session)
{
    kit::screenWindow(this, "Exl_Frmt", QStringLiteral("Excel Format"));
    Text1 = named(new QLineEdit, "Text1");
    Text4 = named(new QLineEdit, "Text4");
    Text2 = named(new QLineEdit, "Text2");
    for (QLineEdit* b : {Text1, Text4, Text2}) {
        b->setMaxLength(10);
        enterAsTab(b);
    }
    upperCaseInput(Text2);
    Check1 = named(new QCheckBox(QStringLiteral("Summary")), "Check1");
    auto* frame = new QGroupBox(QStringLiteral("Select"));
    auto* fl = new QHBoxLayout(frame);
    const char* captions[] = {"FO Trade", "CD Trade", "CM Trade", "FO Position", "CD Position", "CM Position"};
    const char* names[] = {"Option1", "Option2", "Option3", "Option4", "Option5", "Option6"};
    for (int i = 0; i < 6; ++i) {
        Option[i] = named(new QRadioButton(QString::fromLatin1(captions[i])), names[i]);
        fl->addWidget(Option[i]);
    }
    Option[0]->setChecked(true);
    auto* top = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Date")));
    row->addWidget(Text1);
    row->addWidget(new QLabel(QStringLiteral("Clos. Price Date")));
    row->addWidget(Text4);
    row->addWidget(new QLabel(QStringLiteral("Client")));
    row->addWidget(Text2);
    row->addWidget(Check1);
    row->addStretch();
    top->addLayout(row);
    top->addWidget(frame);
    auto* buttons = new QHBoxLayout;
    kit::addButtons(buttons,
                    {{Command2, "Show", "Command2"}, {Command6, "E&xport ", "Command6"}, {Command4, "Exit(Esc)", "Command4"}});
    top->addLayout(buttons);
    Grid1 = kit::addGrid(top);
    resize(1400, 650);
    connect(Command2, &QPushButton::clicked, this, &Exl_Frmt::Command2_Click);
    connect(Command6, &QPushButton::clicked, this, &Exl_Frmt::Command6_Click);
    connect(Command4, &QPushButton::clicked, this, &Exl_Frmt::Command4_Click);
    kit::onLeave(Text1, [this] { Text1_LostFocus(); });
    kit::onLeave(Text4, [this] { ValidateDateTextBox(session_, *Text4); });
    exitOnEscape(this, [this] { Command4_Click(); });
    // The last trading day and its closing prices.
    kit::guarded(session_, [this] {
        const QDate last = lastTradeDay(session_, true);
        if (!last.isValid()) return;
        Text1->setText(last.toString(QStringLiteral("dd-MM-yyyy")));
        const QDate prices = closingPriceDate(session_, last);
        Text4->setText(prices.isValid() ? prices.toString(QStringLiteral("dd-MM-yyyy")) : QString());
    });
    Text1->setFocus();
}

TradeList Exl_Frmt::selected() const
{
    for (int i = 0; i < 6; ++i)
        if (Option[i]->isChecked()) return TradeList(i);
    return TradeList::FOTRADE;
}

void Exl_Frmt::Text1_LostFocus()
{
    ValidateDateTextBox(session_, *Text1);
    Text4->setText(Text1->text());
    kit::guarded(session_, [this] {
        const QDate day = kit::typedDate(session_, Text1->text());
        if (!day.isValid()) return;
        const QDate prices = closingPriceDate(session_, day);
        Text4->setText(prices.isValid() ? prices.toString(QStringLiteral("dd-MM-yyyy")) : QString());
    });
}

void Exl_Frmt::Command2_Click()
{
    kit::guarded(session_, [this] {
        TradeListOptions o;
        o.list = selected();
        o.date = kit::readDate(session_, *Text1, QStringLiteral("Date"));
        o.closeDate = kit::readOptionalDate(session_, *Text4, QStringLiteral("Clos. Price Date"));
        o.client = Text2->text().trimmed();
        o.summary = Check1->isChecked();
        const Query q = tradeListQuery(session_, o);
        {
            BusyCursor busy(session_.ui());
            FillGridFromRecordset(session_.db(), q.sql, q.binds, *Grid1);
        }
        Grid1->setProperty("shown", listName(o.list) + QLatin1Char('|') + Text1->text() + QLatin1Char('|') + Text4->text() +
                                        QLatin1Char('|') + o.client + QLatin1Char('|') + QString::number(o.summary));
        if (Grid1->rows() <= 1) tellNoDataFound(session_.ui(), listName(o.list) + QStringLiteral(" of ") + Text1->text());
    });
}

void Exl_Frmt::Command6_Click()
{
    kit::guarded(session_, [this] {
        kit::readDate(session_, *Text1, QStringLiteral("Date"));
        kit::readOptionalDate(session_, *Text4, QStringLiteral("Clos. Price Date"));
        const TradeList list = selected();
        const QString now = listName(list) + QLatin1Char('|') + Text1->text() + QLatin1Char('|') + Text4->text() + QLatin1Char('|') +
                            Text2->text().trimmed() + QLatin1Char('|') + QString::number(Check1->isChecked());
        exportShown(session_, *Grid1, Grid1->property("shown").toString(), now, tradeListFileName(list, Text1->text()),
                    listName(list) + QStringLiteral(" (press Show first)"));
    });
}

void Exl_Frmt::Command4_Click() { close(); }

TRADE_VANDU::TRADE_VANDU(Session& session, QWidget* parent) : QWidget(parent, Qt::Window), session_(session)
{
    kit::screenWindow(this, "TRADE_VANDU", QStringLiteral("Trade File"));
    Text1 = kit::dateBox(session_, "Text1", true, 0);
    Text2 = kit::codeBox("Text2", 10, 0);
    selectAllOnFocus(Text2);
    enterAsTab(Text2);
    Command1 = screenButton(QStringLiteral("..."), "Command1");
    auto* top = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Date")));
    row->addWidget(Text1);
    row->addWidget(new QLabel(QStringLiteral("Code")));
    row->addWidget(Text2);
    row->addWidget(Command1);
    kit::addButtons(row, {{Command5, "Show", "Command5"}, {Command6, "Export", "Command6"}, {Command2, "Exit", "Command2"}});
    top->addLayout(row);
    Grid1 = kit::addGrid(top);
    resize(1400, 650);
    Text2->setText(session_.settings().value(QString::fromLatin1(kDefaultClientKey)).trimmed().toUpper());
    connect(Command1, &QPushButton::clicked, this, &TRADE_VANDU::Command1_Click);
    connect(Command5, &QPushButton::clicked, this, &TRADE_VANDU::SHOWDATA);
    connect(Command6, &QPushButton::clicked, this, &TRADE_VANDU::Command6_Click);
    connect(Command2, &QPushButton::clicked, this, &TRADE_VANDU::Command2_Click);
    kit::onLeave(Text2, [this] { Text2_LostFocus(); });
    exitOnEscape(this, [this] { Command2_Click(); });
    kit::guarded(session_, [this] {
        const QDate last = lastTradeDay(session_, false);
        if (last.isValid()) Text1->setText(last.toString(QStringLiteral("dd-MM-yyyy")));
    });
    Text1->setFocus();
}

void TRADE_VANDU::Text2_LostFocus()
{
    kit::guarded(session_, [this] {
        if (Text2->text().isEmpty() || PartyExists(session_, Text2->text())) return;
        session_.ui().message(QStringLiteral("Invalid Client Code!"), QStringLiteral("Validate"), Icon::Information);
        Text2->setFocus();
    });
}

void TRADE_VANDU::Command1_Click()
{
    kit::guarded(session_, [this] {
        clienthelp lookup(session_, this);
        lookup.exec();
        Text2->setText(lookup.CLIENT);
    });
}

void TRADE_VANDU::SHOWDATA()
{
    kit::guarded(session_, [this] {
        const QDate day = kit::readDate(session_, *Text1, QStringLiteral("Date"));
        const Query q = tradeFileQuery(session_, day, Text2->text().trimmed());
        {
            BusyCursor busy(session_.ui());
            FillGridFromRecordset(session_.db(), q.sql, q.binds, *Grid1);
        }
        Grid1->setProperty("shown", Text1->text() + QLatin1Char('|') + Text2->text().trimmed());
        if (Grid1->rows() <= 1) tellNoDataFound(session_.ui(), QStringLiteral("Counted F&O trades of ") + Text1->text());
    });
}

void TRADE_VANDU::Command6_Click()
{
    kit::guarded(session_, [this] {
        kit::readDate(session_, *Text1, QStringLiteral("Date"));
        exportShown(session_, *Grid1, Grid1->property("shown").toString(), Text1->text() + QLatin1Char('|') + Text2->text().trimmed(),
                    tradeFileName(Text1->text()), QStringLiteral("the trade list (press Show first)"));
    });
}

void TRADE_VANDU::Command2_Click() { close(); }

QWidget* openExlFrmt(Session& session, QWidget* parent)
{
    static QPointer<Exl_Frmt> open;
    return kit::openOnce(session, parent, kExcelFormatMenu, open);
}

QWidget* openTradeVandu(Session& session, QWidget* parent)
{
    static QPointer<TRADE_VANDU> open;
    if (open) {
        showWindow(open);
        return open;
    }
    if (!kit::allowedToImport(session, QString::fromLatin1(kTradeFileMenu), Right::View)) return nullptr;
    open = new TRADE_VANDU(session, parent);
    showNewWindow(open);
    open->showMaximized();
    return open;
}

}  // namespace tamvex::statements::trades
