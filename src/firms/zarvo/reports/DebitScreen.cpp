#include "firms/zarvo/reports/DebitScreen.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/import/ImportScreenParts.h"
#include "core/rules/DateRoutines.h"
#include "core/screen/DateBoxes.h"
#include "core/screen/ScreenBlocks.h"
#include "core/session/Session.h"
#include "firms/zarvo/ZarvoScreenParts.h"
#include "firms/zarvo/reports/ClientNotices.h"
#include "platform/ui/DisplayFormat.h"
#include "platform/ui/FileExport.h"
#include "platform/ui/InputHelpers.h"
#include "platform/ui/ReportGrid.h"
#include "platform/ui/Ui.h"

namespace tamvex {

const char* const kDebitMenu = "debit_mail";

namespace zarvo::reports::debit_screen {
namespace {
QString menuKey() { return QString::fromLatin1(kDebitMenu); }
}  // namespace
}  // namespace zarvo::reports::debit_screen

Debit_Zrv::Debit_Zrv(Session& session, QWidget* parent) : QWidget(parent, Qt::Window), session_(session)
{
    kit::screenWindow(this, "Debit_Zrv", QStringLiteral("Debit Balance"));
    Text1 = named(new QLineEdit, "Text1");
    Text1->setMaxLength(10);
    Text1->setText(session.today().toString(QStringLiteral("dd-MM-yyyy")));
    Text2 = named(new QLineEdit, "Text2");
    Text3 = named(new QLineEdit, "Text3");
    upperCaseInput(Text2);
    upperCaseInput(Text3);
    Text6 = named(new QLineEdit(QStringLiteral("500")), "Text6");
    Command1 = screenButton(QStringLiteral("Show"), "Command1");
    Command3 = screenButton(QStringLiteral("Email"), "Command3");
    Command5 = screenButton(QStringLiteral("&Exit(Esc)"), "Command5");

    auto* ban = named(new QGroupBox(QStringLiteral("SEC BAN")), "Frame1");
    Text10 = named(new QLineEdit, "Text10");
    Text10->setMaxLength(10);
    Text4 = named(new QLineEdit(QStringLiteral("1000")), "Text4");
    Text5 = named(new QLineEdit, "Text5");
    Command9 = screenButton(QStringLiteral("..."), "Command9");
    Command10 = screenButton(QStringLiteral("Import"), "Command10");
    Check1 = named(new QCheckBox(QStringLiteral("Refersh Code")), "Check1");
    Command2 = screenButton(QStringLiteral("Email"), "Command2");
    auto* b = new QGridLayout(ban);
    kit::addCaptioned(b, 0, 0, "Date", Text10);
    b->addWidget(Text4, 0, 2);
    b->addWidget(new QLabel(QStringLiteral("File Name")), 1, 0);
    b->addWidget(Text5, 1, 1, 1, 2);
    b->addWidget(Command9, 1, 3);
    b->addWidget(Command10, 2, 1);
    b->addWidget(Check1, 2, 2);
    b->addWidget(Command2, 2, 3);

    auto* g = new QGridLayout;
    kit::addCaptioned(g, 0, 0, "Date", Text1);
    kit::addCaptioned(g, 1, 0, "Code", Text2);
    g->addWidget(Text6, 1, 2);
    kit::addCaptioned(g, 2, 0, "Ignore Code", Text3);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Command1);
    buttons->addWidget(Command3);
    buttons->addWidget(Command5);
    g->addLayout(buttons, 3, 1, 1, 2);
    auto* head = new QHBoxLayout;
    head->addLayout(g, 1);
    head->addWidget(ban, 1);
    auto* top = new QVBoxLayout(this);
    top->addLayout(head);
    Grid1 = kit::addGrid(top);
    resize(1000, 620);

    connect(Command1, &QPushButton::clicked, this, &Debit_Zrv::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Debit_Zrv::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &Debit_Zrv::Command3_Click);
    connect(Command5, &QPushButton::clicked, this, &Debit_Zrv::Command5_Click);
    connect(Command9, &QPushButton::clicked, this, &Debit_Zrv::Command9_Click);
    connect(Command10, &QPushButton::clicked, this, &Debit_Zrv::Command10_Click);
    kit::onLeave(Text1, [this] { Text1_LostFocus(); });
    kit::onLeave(Text10, [this] { Text10_LostFocus(); });
    exitOnEscape(this, [this] { Command5_Click(); });
    kit::guarded(session_, [this] { ensureTable(session_, zarvo::reports::kCodeExp); });
}

void Debit_Zrv::Text1_LostFocus() { ValidateDateTextBox(session_, *Text1); }
void Debit_Zrv::Text10_LostFocus() { ValidateDateTextBox(session_, *Text10); }

void Debit_Zrv::Command1_Click()
{
    if (!kit::allowedToImport(session_, zarvo::reports::debit_screen::menuKey(), Right::View)) return;
    kit::HeldButtons held{Command1, Command3};
    kit::guarded(session_, [this] {
        const QDate asOn = kit::readDate(session_, *Text1, QStringLiteral("Date"));
        const std::vector<zarvo::reports::DebitRow> rows =
            zarvo::reports::debitBalances(session_, asOn, {Text2->text(), Text3->text()}, leadingNumber(Text6->text()), false);
        Grid1->setAutoRedraw(false);
        Grid1->setRows(1);
        Grid1->setCols(4);
        Grid1->setCellText(0, 1, QStringLiteral("CODE"));
        Grid1->setCellText(0, 2, QStringLiteral("NAME"));
        Grid1->setCellText(0, 3, QStringLiteral("BAL"));
        Grid1->setColumnFormat(3, QStringLiteral("0.00"));
        Grid1->setColumnAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
        Grid1->setRows(int(rows.size()) + 1);
        for (int r = 0; r < int(rows.size()); ++r) {
            Grid1->setCellText(r + 1, 1, rows[size_t(r)].code);
            Grid1->setCellText(r + 1, 2, rows[size_t(r)].name);
            Grid1->setCellText(r + 1, 3, rows[size_t(r)].balanceText);
        }
        Grid1->autoFitColumns(1, 3);
        Grid1->setAutoRedraw(true);
        Grid1->refresh();
        if (rows.empty()) tellNoDataFound(session_.ui(), QStringLiteral("debit balances on ") + Text1->text());
    });
}

void Debit_Zrv::Command3_Click()
{
    if (!kit::allowedToImport(session_, zarvo::reports::debit_screen::menuKey(), Right::Add)) return;
    kit::HeldButtons held{Command1, Command3, Command2};
    kit::guarded(session_, [this] {
        kit::readOptionalDate(session_, *Text1, QStringLiteral("Date"));
        zarvo::tellOutcome(session_, zarvo::reports::mailDebitNotices(session_, Text1->text(), {Text2->text(), Text3->text()}));
    });
}

void Debit_Zrv::Command5_Click() { close(); }

void Debit_Zrv::Command9_Click() { kit::pickImportFile(session_, Text5); }

void Debit_Zrv::Command10_Click()
{
    if (!kit::allowedToImport(session_, zarvo::reports::debit_screen::menuKey(), Right::Add)) return;
    kit::HeldButtons held{Command10, Command2};
    kit::guarded(session_, [this] {
        const QDate date = kit::readOptionalDate(session_, *Text10, QStringLiteral("Date"));
        const zarvo::reports::Outcome out = zarvo::reports::importSecBan(session_, date, Text5->text());
        zarvo::tellOutcome(session_, out);
        if (out.title == QLatin1String("Validate") && out.message.startsWith(QLatin1String("File Name"))) Text5->setFocus();
    });
}

void Debit_Zrv::Command2_Click()
{
    if (!kit::allowedToImport(session_, zarvo::reports::debit_screen::menuKey(), Right::Add)) return;
    kit::HeldButtons held{Command1, Command3, Command10, Command2};
    kit::guarded(session_, [this] {
        kit::readOptionalDate(session_, *Text10, QStringLiteral("Date"));
        zarvo::tellOutcome(session_, zarvo::reports::mailBanNotices(session_, Text10->text(), {Text2->text(), Text3->text()},
                                                                                  leadingNumber(Text4->text()), Check1->isChecked()));
    });
}

QWidget* openDebitZrv(Session& session, QWidget* parent)
{
    return kit::openNew<Debit_Zrv>(session, parent, zarvo::reports::debit_screen::menuKey());
}

}  // namespace tamvex
