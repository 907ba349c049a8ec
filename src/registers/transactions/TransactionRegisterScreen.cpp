#include "registers/transactions/TransactionRegisterScreen.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "core/import/ImportScreenParts.h"
#include "core/lookups/ClientLookup.h"
#include "core/lookups/MasterLookups.h"
#include "core/lookups/ScripLookup.h"
#include "core/rules/DateRoutines.h"
#include "core/screen/DateBoxes.h"
#include "core/screen/ScreenBlocks.h"
#include "core/session/Session.h"
#include "platform/ui/InputHelpers.h"
#include "platform/ui/Report.h"
#include "platform/ui/Ui.h"
#include "registers/RegistersScreenParts.h"

namespace tamvex {

const char* const kTrxnRegMenu = "REG_TR";

namespace {

QString trxnRegKey() { return QString::fromLatin1(kTrxnRegMenu); }

}  // namespace

TrxnRegFrm::TrxnRegFrm(Session& session, QWidget* parent) : QDialog(parent), session_(session)
{
    setObjectName(QStringLiteral("TrxnRegFrm"));
    setWindowTitle(QStringLiteral("Register of Transactions"));
    auto* top = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    Combo1 = named(new QComboBox, "Combo1");
    Text5 = named(new QLineEdit, "Text5");
    Text2 = named(new QLineEdit, "Text2");
    Text3 = named(new QLineEdit, "Text3");
    Text4 = kit::codeBox("Text4", 20, 0);
    Text1 = named(new QLineEdit, "Text1");
    Command6 = screenButton(QStringLiteral("F3"), "Command6");
    Command5 = screenButton(QStringLiteral("F4"), "Command5");
    Command6->setToolTip(QStringLiteral("Contract Help"));
    Command5->setToolTip(QStringLiteral("Contract Help"));
    kit::addCaptioned(g, 0, 0, "Exchange", Combo1);
    g->addWidget(Text5, 0, 2);
    kit::addCaptioned(g, 1, 0, "Date", Text2);
    g->addWidget(Text3, 1, 2);
    kit::addCaptioned(g, 2, 0, "Client", Text4);
    g->addWidget(Command6, 2, 2);
    kit::addCaptioned(g, 3, 0, "Scrip", Text1);
    g->addWidget(Command5, 3, 2);
    top->addLayout(g);
    for (QLineEdit* d : {Text2, Text3}) {
        d->setMaxLength(10);
        selectAllOnFocus(d);
        kit::onLeave(d, [this, d] { ValidateDateTextBox(session_, *d); });
    }
    selectAllOnFocus(Text1);
    upperCaseInput(Text1);
    kit::addButtonRow(top, {{Command1, "View(F11)", "Command1"}, {Command2, "Dos Print(F12)", "Command2"}, {Command3, "Export(F12)", "Command3"}, {Command4, "Exit(Esc)", "Command4"}});
    connect(Combo1, qOverload<int>(&QComboBox::activated), this, [this] { Combo1_Click(); });
    connect(Command6, &QPushButton::clicked, this, &TrxnRegFrm::Command6_Click);
    connect(Command5, &QPushButton::clicked, this, &TrxnRegFrm::Command5_Click);
    connect(Command1, &QPushButton::clicked, this, &TrxnRegFrm::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &TrxnRegFrm::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &TrxnRegFrm::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &TrxnRegFrm::Command4_Click);
    // Both captions name F12: it prints, as on the other registers, and Export takes their F7.
    connect(new QShortcut(QKeySequence(Qt::Key_F12), this), &QShortcut::activated, Command2, &QPushButton::click);
    connect(new QShortcut(QKeySequence(Qt::Key_F7), this), &QShortcut::activated, Command3, &QPushButton::click);
    Command3->setToolTip(QStringLiteral("Export: F7 (F12 is Dos Print)"));
    exitOnEscape(this, [this] { Command4_Click(); });
    kit::guarded(session_, [this] { Form_Load(); });
}

void TrxnRegFrm::Form_Load()
{
    Combo1->clear();
    Result rs = session_.con1->query(QStringLiteral("SELECT STN_NAME FROM %1").arg(session_.table(QStringLiteral("STNMAST"))));
    while (rs.next()) Combo1->addItem(rs.row().text(0));
    Combo1->setCurrentIndex(-1);
    const QString today = kit::dateText(GetServerDate(session_));
    Text2->setText(today);
    Text3->setText(today);
}

void TrxnRegFrm::Combo1_Click()
{
    kit::guarded(session_, [this] { Text5->setText(GetStationCode(session_, Combo1->currentText())); });
}

registers::TransactionRegisterOptions TrxnRegFrm::options() const
{
    const kit::DateRange period = kit::readRange(session_, *Text2, *Text3, QStringLiteral("From Date"), QStringLiteral("To Date"));
    return {kit::dateText(period.from), kit::dateText(period.to), Text5->text(), Text4->text(), Text1->text()};
}

void TrxnRegFrm::Command6_Click()
{
    kit::guarded(session_, [this] {
        clienthelp lookup(session_, this);
        lookup.exec();
        Text4->setText(lookup.CLIENT);
    });
}

void TrxnRegFrm::Command5_Click()
{
    kit::guarded(session_, [this] {
        frmscriphelp lookup(session_, this);
        lookup.exec();
        Text1->setText(lookup.s_code);
    });
}

void TrxnRegFrm::Command1_Click()
{
    if (!kit::allowedToImport(session_, trxnRegKey(), Right::View)) return;
    registers::viewMadeReport(session_, this, QStringLiteral("Transaction Register"),
                              [this] { return registers::transactionRegister(session_, options()); });
}

void TrxnRegFrm::Command2_Click()
{
    if (!kit::allowedToImport(session_, trxnRegKey(), Right::View)) return;
    kit::HeldButtons held{Command2, Command3};
    registers::printWrittenFile(session_, [this] { return registers::exportTransactionRegister(session_, options()); });
}

void TrxnRegFrm::Command3_Click()
{
    if (!kit::allowedToImport(session_, trxnRegKey(), Right::View)) return;
    kit::HeldButtons held{Command3, Command2};
    registers::tellWrittenFile(session_, [this] { return registers::exportTransactionRegister(session_, options()); });
}

void TrxnRegFrm::Command4_Click() { close(); }

QWidget* openTrxnRegFrm(Session& session, QWidget* parent)
{
    if (!kit::allowedToImport(session, trxnRegKey(), Right::View)) return nullptr;
    return new TrxnRegFrm(session, parent);
}

}  // namespace tamvex
