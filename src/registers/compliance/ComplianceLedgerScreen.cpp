#include "registers/compliance/ComplianceLedgerScreen.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "core/import/ImportScreenParts.h"
#include "core/rules/DateRoutines.h"
#include "core/screen/DateBoxes.h"
#include "core/screen/ScreenBlocks.h"
#include "core/session/Session.h"
#include "platform/ui/DisplayFormat.h"
#include "platform/ui/FileExport.h"
#include "platform/ui/InputHelpers.h"
#include "platform/ui/Report.h"
#include "platform/ui/ReportGrid.h"
#include "platform/ui/Ui.h"
#include "registers/RegistersScreenParts.h"

namespace tamvex {

const char* const kComplianceLedgerMenu = "M_COM";

namespace {

QString complianceKey() { return QString::fromLatin1(kComplianceLedgerMenu); }

QString cellAmount(const std::optional<double>& v) { return v ? amountText(*v) : QString(); }

const QColor kShortDay(248, 211, 194);

}  // namespace

Compliance_Ledger::Compliance_Ledger(Session& session, QWidget* parent) : QDialog(parent), session_(session)
{
    setObjectName(QStringLiteral("Compliance_Ledger"));
    setWindowTitle(QStringLiteral("Compliance Ledger"));
    auto* top = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    Text1 = named(new QLineEdit, "Text1");
    Text2 = named(new QLineEdit, "Text2");
    Text3 = named(new QLineEdit, "Text3");
    Check2 = named(new QCheckBox(QStringLiteral("Margin Only")), "Check2");
    Check1 = named(new QCheckBox(QStringLiteral("PDF Export")), "Check1");
    kit::addCaptioned(g, 0, 0, "Date From ", Text1);
    kit::addCaptioned(g, 0, 2, "To Date", Text2);
    kit::addCaptioned(g, 1, 0, "Client", Text3);
    g->addWidget(Check2, 1, 2);
    g->addWidget(Check1, 1, 3);
    top->addLayout(g);
    for (QLineEdit* d : {Text1, Text2}) {
        d->setMaxLength(10);
        kit::normalizeOnLeave(session_, d);
    }
    selectAllOnFocus(Text3);
    enterAsTab(Text3);
    for (QLineEdit* box : {Text1, Text2, Text3}) upperCaseInput(box);
    Grid1 = kit::addGrid(top);
    kit::addButtonRow(top, {{Command1, "Show(F8)", "Command1"}, {Command3, "View(F11)", "Command3"}, {Command4, "Dos Print(F12)", "Command4"}, {Command5, "Export(F7)", "Command5"}, {Command2, "Exit(Esc)", "Command2"}});
    connect(Command1, &QPushButton::clicked, this, &Compliance_Ledger::Command1_Click);
    connect(Command3, &QPushButton::clicked, this, &Compliance_Ledger::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &Compliance_Ledger::Command4_Click);
    connect(Command5, &QPushButton::clicked, this, &Compliance_Ledger::Command5_Click);
    connect(Command2, &QPushButton::clicked, this, &Compliance_Ledger::Command2_Click);
    auto* f8 = new QShortcut(QKeySequence(Qt::Key_F8), this);
    f8->setContext(Qt::WindowShortcut);
    connect(f8, &QShortcut::activated, this, &Compliance_Ledger::Command1_Click);
    exitOnEscape(this, [this] { Command2_Click(); });
    resize(1000, 540);
    kit::guarded(session_, [this] { Form_Load(); });
}

void Compliance_Ledger::gridLayout(int dataRows)
{
    Grid1->setAutoRedraw(false);
    Grid1->setCols(10);
    Grid1->setRows(1);
    Grid1->setFixedRows(1);
    Grid1->setRows(1 + dataRows);
    const char* heads[] = {"Code", "Name", "Date", "Holding Value", "Total Margin", "Financial Bal", "Security Value",
                           "Security Bal", "Short/Access"};
    for (int c = 1; c <= 9; ++c) Grid1->setCellText(0, c, QString::fromLatin1(heads[c - 1]));
    for (int c = 4; c <= 9; ++c) {
        Grid1->setColumnAlignment(c, Qt::AlignRight);
        Grid1->setColumnNumeric(c, true);
    }
    Grid1->setColumnWidth(0, 12);
    Grid1->setColumnWidth(2, 220);
    for (int c : {1, 3, 4, 5, 6, 7, 8, 9}) Grid1->setColumnWidth(c, 100);
}

void Compliance_Ledger::Form_Load()
{
    const QString today = kit::dateText(GetServerDate(session_));
    Text1->setText(today);
    Text2->setText(today);
    gridLayout(10);
    Grid1->refresh();
}

registers::ComplianceOptions Compliance_Ledger::options() const
{
    const kit::DateRange period = kit::readRange(session_, *Text1, *Text2, QStringLiteral("Date From"), QStringLiteral("To Date"));
    return {kit::dateText(period.from), kit::dateText(period.to), Text3->text(), Check2->isChecked(), Check1->isChecked()};
}

void Compliance_Ledger::Command1_Click()
{
    if (!kit::allowedToImport(session_, complianceKey(), Right::View)) return;
    kit::guarded(session_, [this] {
        BusyCursor busy(session_.ui());
        const std::vector<registers::ComplianceLine> lines = registers::complianceLines(session_, options());
        const int n = int(lines.size());
        gridLayout(n < 10 ? 10 : n + 1);
        int row = 1;
        for (const registers::ComplianceLine& l : lines) {
            const QString cells[] = {l.code, l.name, kit::dateText(l.date), cellAmount(l.holding),
                                     cellAmount(l.totalMargin), cellAmount(l.finBal), cellAmount(l.secValue), cellAmount(l.secBal), cellAmount(l.net)};
            for (int c = 1; c <= 9; ++c) {
                Grid1->setCellText(row, c, cells[c - 1]);
                if (l.isShort()) Grid1->setCellBackground(row, c, kShortDay);
            }
            ++row;
        }
        Grid1->refresh();
        if (lines.empty()) tellNoDataFound(session_.ui(), QStringLiteral("the compliance ledger"));
    });
}

void Compliance_Ledger::Command3_Click()
{
    if (!kit::allowedToImport(session_, complianceKey(), Right::View)) return;
    registers::viewMadeReport(session_, this, QStringLiteral("Compliance Ledger "),
                              [this] { return registers::complianceReport(session_, options()); });
}

void Compliance_Ledger::Command4_Click()
{
    if (!kit::allowedToImport(session_, complianceKey(), Right::View)) return;
    kit::HeldButtons held{Command4, Command5};
    Check1->setChecked(false);
    registers::printWrittenFile(session_, [this] { return registers::exportComplianceLedger(session_, options()); });
}

void Compliance_Ledger::Command5_Click()
{
    if (!kit::allowedToImport(session_, complianceKey(), Right::View)) return;
    kit::HeldButtons held{Command5, Command4};
    registers::tellWrittenFile(session_, [this] { return registers::exportComplianceLedger(session_, options()); });
}

void Compliance_Ledger::Command2_Click() { close(); }

QWidget* openComplianceLedger(Session& session, QWidget* parent)
{
    if (!kit::allowedToImport(session, complianceKey(), Right::View)) return nullptr;
    return new Compliance_Ledger(session, parent);
}

}  // namespace tamvex
