#include "margin/letters/PenaltyLetterScreen.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/import/ImportFrame.h"
#include "core/import/ImportScreenParts.h"
#include "core/lookups/ClientLookup.h"
#include "core/lookups/MasterLookups.h"
#include "core/rules/DateRoutines.h"
#include "core/screen/PrintCommand.h"
#include "core/screen/ScreenBlocks.h"
#include "core/session/Session.h"
#include "margin/MarginMessages.h"
#include "margin/letters/PenaltyLetters.h"
#include "margin/statement/ClientMarginReportScreen.h"
#include "platform/ui/InputHelpers.h"
#include "platform/ui/ReportViewer.h"
#include "platform/ui/ReportWindow.h"
#include "platform/ui/Ui.h"

namespace tamvex {

namespace {

QString menuKey() { return QString::fromLatin1(kMg02FrmMenu); }


}  // namespace

PENLTR1::PENLTR1(Session& session, QWidget* parent) : QDialog(parent), session_(session)
{
    setObjectName(QStringLiteral("PENLTR1"));
    setWindowTitle(QStringLiteral("Penalty_Letter"));
    auto* top = new QVBoxLayout(this);
    auto* bar = named(new QMenuBar(this), "MenuBar");
    QMenu* opts = bar->addMenu(QStringLiteral("&Options"));
    const std::pair<const char*, Qt::Key> items[] = {
        {"Client Help", Qt::Key_F3}, {"View", Qt::Key_F11}, {"Dos Print", Qt::Key_F12}, {"Export", Qt::Key_F7}, {"Exit", Qt::Key_unknown}};
    QAction* actions[5];
    for (int i = 0; i < 5; ++i) {
        actions[i] = opts->addAction(QString::fromLatin1(items[i].first));
        if (items[i].second != Qt::Key_unknown) actions[i]->setShortcut(QKeySequence(items[i].second));
    }
    top->setMenuBar(bar);
    auto* g = new QGridLayout;
    Text1 = named(new QLineEdit, "Text1");
    Text2 = named(new QLineEdit, "Text2");
    Text3 = named(new QLineEdit, "Text3");
    Command5 = named(new QPushButton(QStringLiteral("F3")), "Command5");
    kit::addCaptioned(g, 0, 0, "Date", Text1);
    kit::addCaptioned(g, 0, 2, "Date", Text2);
    kit::addCaptioned(g, 1, 0, "Client", Text3);
    g->addWidget(Command5, 1, 2);
    top->addLayout(g);
    for (QLineEdit* d : {Text1, Text2}) {
        d->setMaxLength(10);
        selectAllOnFocus(d);
        kit::onLeave(d, [this, d] { ValidateDateTextBox(session_, *d); });
    }
    upperCaseInput(Text3);
    kit::addButtonRow(top, {{Command1, "View(F11)", "Command1"}, {Command2, "Dos Print(F12)", "Command2"},
                               {Command3, "Export(F7)", "Command3"}, {Command4, "Exit(Esc)", "Command4"}});
    void (PENLTR1::*handlers[])() = {&PENLTR1::Command5_Click, &PENLTR1::Command1_Click, &PENLTR1::Command2_Click,
                                  &PENLTR1::Command3_Click, &PENLTR1::Command4_Click};
    QPushButton* buttons[] = {Command5, Command1, Command2, Command3, Command4};
    for (int i = 0; i < 5; ++i) {
        connect(buttons[i], &QPushButton::clicked, this, handlers[i]);
        connect(actions[i], &QAction::triggered, this, handlers[i]);
    }
    exitOnEscape(this, [this] { Command4_Click(); });
    resize(460, 160);
    kit::guarded(session_, [this] { Form_Load(); });
}

PENLTR1::~PENLTR1() = default;

void PENLTR1::Form_Load()
{
    Text1->setText(session_.gFinYearFromDate.toString(QStringLiteral("dd-MM-yyyy")));
    Text2->setText(session_.gFinYearToDate.toString(QStringLiteral("dd-MM-yyyy")));
    ensureTable(session_, margin::kPenaltyLtr1);
}

margin::PenaltyLetterOptions PENLTR1::options() const
{
    margin::PenaltyLetterOptions o;
    const QDate from = kit::typedDate(session_, Text1->text()), to = kit::typedDate(session_, Text2->text());
    if (from.isValid() && to.isValid()) {
        o.from = from;
        o.to = to;
    }
    o.client = Text3->text().trimmed();
    return o;
}

void PENLTR1::Command1_Click()
{
    if (!kit::allowedToImport(session_, menuKey(), Right::View)) return;
    kit::guarded(session_, [this] {
        const margin::PenaltyLetterOptions o = options();
        if (!o.client.isEmpty() && !PartyExists(session_, o.client)) {
            margin::validateMessage(session_, QStringLiteral("Invalid Client Code!"));
            Text3->setFocus();
            return;
        }
        const Report report = margin::penaltyLetters(session_, o);
        FrmMG13 window(session_.ui(), this);
        window.setPdfFolder(session_.programFolder());
        window.setDefaultPrinter(kit::installationPrinter(session_));
        window.setWindowTitle(QStringLiteral("Penality Letter"));
        window.crv->setReportSource(report);
        window.crv->viewReport();
        window.exec();
    });
}

void PENLTR1::Command2_Click()
{
    if (!kit::allowedToImport(session_, menuKey(), Right::View)) return;
    kit::HeldButtons held{Command2, Command3};
    kit::guarded(session_, [this] {
        const QDate fileDate = kit::typedDate(session_, Text1->text());
        if (!fileDate.isValid()) {
            margin::validateMessage(session_, kit::dateMissingText());
            Text1->setFocus();
            return;
        }
        BusyCursor busy(session_.ui());
        const QString file = margin::exportPenaltyLetters(session_, options(), fileDate);
        kit::printReportFile(session_, file, margin::penaltyLetters(session_, options()));
    });
}

void PENLTR1::Command3_Click()
{
    if (!kit::allowedToImport(session_, menuKey(), Right::View)) return;
    kit::HeldButtons held{Command3, Command2};
    kit::guarded(session_, [this] {
        {
            BusyCursor busy(session_.ui());
            margin::exportEachPenaltyLetter(session_, options());
        }
        session_.ui().message(QStringLiteral("Penality Report Exported"), QStringLiteral("Information"), Icon::Information);
    });
}

void PENLTR1::Command4_Click() { close(); }

void PENLTR1::Command5_Click()
{
    kit::guarded(session_, [this] {
        clienthelp lookup(session_, this);
        lookup.exec();
        Text3->setText(lookup.CLIENT);
    });
}

QWidget* openPenltr1(Session& session, QWidget* parent)
{
    return kit::openWhenAllowed<PENLTR1>(session, parent, kMg02FrmMenu);
}

}  // namespace tamvex
