#include "firms/qze/ledger/FinLedgerScreen.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/lookups/ClientLookup.h"
#include "core/rules/DateRoutines.h"
#include "core/screen/DateBoxes.h"
#include "core/screen/PrintCommand.h"
#include "core/screen/ScreenBlocks.h"
#include "core/screen/ScreenSupport.h"
#include "core/session/Session.h"
#include "firms/qze/QzeScreenParts.h"
#include "firms/qze/ledger/FinLedger.h"
#include "platform/ui/FileExport.h"
#include "platform/ui/InputHelpers.h"
#include "platform/ui/Report.h"
#include "platform/ui/ReportViewer.h"
#include "platform/ui/ReportWindow.h"
#include "platform/ui/Ui.h"

namespace tamvex {

fin_lgr::fin_lgr(Session& session, QWidget* parent) : QWidget(parent, Qt::Window), session_(session)
{
    auto* top = kit::windowWithRows(this, "fin_lgr", QStringLiteral("Fin Ledger"));
    Text1 = named(new QLineEdit, "Text1");
    Text2 = named(new QLineEdit, "Text2");
    Text3 = named(new QLineEdit, "Text3");
    Text4 = named(new QLineEdit, "Text4");
    for (QLineEdit* b : {Text1, Text2, Text3, Text4}) enterAsTab(b);
    for (QLineEdit* b : {Text1, Text2, Text3}) selectAllOnFocus(b);
    upperCaseInput(Text3);
    upperCaseInput(Text4);
    Command6 = screenButton(QStringLiteral("F3"), "Command6");
    auto* dates = new QHBoxLayout;
    dates->addWidget(named(new QLabel(QStringLiteral("Date")), "Label1"));
    dates->addWidget(Text1);
    dates->addWidget(Text2);
    auto* codes = new QHBoxLayout;
    codes->addWidget(named(new QLabel(QStringLiteral("Code")), "Label7"));
    codes->addWidget(Text3);
    codes->addWidget(Text4);
    codes->addWidget(Command6);
    auto* buttons = new QHBoxLayout;
    qze::addButtonsAlong(buttons, {{Command1, "View", "Command1"}, {Command2, "Exit", "Command2"}});
    top->addLayout(dates);
    top->addLayout(codes);
    top->addLayout(buttons);
    connect(Command6, &QPushButton::clicked, this, &fin_lgr::Command6_Click);
    connect(Command1, &QPushButton::clicked, this, &fin_lgr::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &fin_lgr::Command2_Click);
    kit::onLeave(Text1, [this] { ValidateDateTextBox(session_, *Text1); });
    kit::onLeave(Text2, [this] { ValidateDateTextBox(session_, *Text2); });
    kit::onLeave(Text3, [this] { Text3_LostFocus(); });
    exitOnEscape(this, [this] { Command2_Click(); });
    kit::guarded(session_, [this] {
        const QString today = kit::dateText(GetServerDate(session_));
        Text1->setText(today);
        Text2->setText(today);
    });
}

fin_lgr::~fin_lgr() = default;

void fin_lgr::Text3_LostFocus() { Text4->setText(Text3->text()); }

void fin_lgr::Command6_Click()
{
    kit::guarded(session_, [this] {
        clienthelp lookup(session_, this);
        lookup.exec();
        Text3->setText(lookup.CLIENT);
        Text4->setText(lookup.CLIENT);
    });
}

void fin_lgr::ShowfinBook()
{
    qze::ledger::FinLedgerOptions o;
    // An empty To Date lists to the ledger's end.
    o.from = kit::readDate(session_, *Text1, QStringLiteral("From Date"));
    o.to = kit::readOptionalDate(session_, *Text2, QStringLiteral("To Date"));
    kit::requireOrder(o.from, o.to);
    o.fromCode = Text3->text().trimmed();
    o.toCode = Text4->text().trimmed();
    report_ = qze::ledger::ShowfinBook(session_, o);
}

void fin_lgr::Command1_Click()
{
    kit::guarded(session_, [this] {
        {
            BusyCursor busy(session_.ui());
            ShowfinBook();
        }
        if (report_->rowCount() == 0)
            return tellNoDataFound(session_.ui(), QStringLiteral("the financial ledger of ") + Text1->text() + QStringLiteral(" to ") +
                                                      Text2->text());
        FrmMG13 window(session_.ui(), this);
        window.setPdfFolder(session_.programFolder());
        window.setDefaultPrinter(kit::installationPrinter(session_));
        window.setWindowTitle(QStringLiteral("Fin Report"));
        window.crv->setReportSource(*report_);
        window.crv->viewReport();
        window.exec();
    });
}

void fin_lgr::Command2_Click() { close(); }

QWidget* qze::ledger::openFinLgr(Session& session, QWidget* parent)
{
    return kit::openNew<fin_lgr>(session, parent, kFinLedgerMenu);
}

}  // namespace tamvex
