#include "margin/branch/BranchMarginScreen.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/import/ImportScreenParts.h"
#include "core/rules/DateRoutines.h"
#include "core/screen/DateBoxes.h"
#include "core/screen/ScreenBlocks.h"
#include "core/screen/ScreenSupport.h"
#include "core/session/Session.h"
#include "core/session/SessionLoaders.h"
#include "margin/branch/BranchMarginReport.h"
#include "platform/ui/GridFill.h"
#include "platform/ui/InputHelpers.h"
#include "platform/ui/ReportGrid.h"

namespace tamvex {

const char* const kMarginRepMenu = "mgrep";

Margin_Rep::Margin_Rep(Session& session, QWidget* parent) : QWidget(parent, Qt::Window), session_(session)
{
    setObjectName(QStringLiteral("Margin_Rep"));
    setWindowTitle(QStringLiteral("margin_rep"));
    auto* top = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    Text1 = named(new QLineEdit, "Text1");
    Text2 = named(new QLineEdit, "Text2");
    Text3 = named(new QLineEdit, "Text3");
    Text4 = named(new QLineEdit, "Text4");
    Text5 = named(new QLineEdit, "Text5");
    for (QLineEdit* b : {Text1, Text2, Text5}) b->setMaxLength(10);
    selectAllOnFocus(Text1);
    Command5 = screenButton(QStringLiteral("Show"), "Command5");
    Command6 = screenButton(QStringLiteral("Export"), "Command6");
    Command2 = screenButton(QStringLiteral("Exit"), "Command2");
    kit::addCaptioned(g, 0, 0, "Margin Date", Text1);
    g->addWidget(Command5, 0, 2);
    g->addWidget(Command6, 0, 3);
    g->addWidget(Command2, 0, 4);
    g->addWidget(Text3, 0, 5);
    g->addWidget(Text4, 0, 6);
    kit::addCaptioned(g, 1, 0, "Branch", Text5);
    kit::addCaptioned(g, 1, 2, "Report Date", Text2);
    g->setColumnStretch(7, 1);
    top->addLayout(g);
    Grid1 = kit::addGrid(top);
    kit::onLeave(Text1, [this] { Text1_LostFocus(); });
    kit::onLeave(Text2, [this] { ValidateDateTextBox(session_, *Text2); });
    connect(Command5, &QPushButton::clicked, this, &Margin_Rep::Command5_Click);
    connect(Command6, &QPushButton::clicked, this, &Margin_Rep::Command6_Click);
    connect(Command2, &QPushButton::clicked, this, &Margin_Rep::Command2_Click);
    exitOnEscape(this, [this] { Command2_Click(); });
    setWindowState(Qt::WindowMaximized);
    kit::guarded(session_, [this] { Form_Load(); });
}

Margin_Rep::~Margin_Rep() = default;

void Margin_Rep::Form_Load()
{
    const QString today = GetServerDate(session_).toString(QStringLiteral("dd-MM-yyyy"));
    Text1->setText(today);
    Text2->setText(today);
}

void Margin_Rep::Text1_LostFocus()
{
    kit::guarded(session_, [this] {
        ValidateDateTextBox(session_, *Text1);
        QString t = Text1->text();
        if (t.isEmpty() || !NormalizeDateText(session_, t)) return;
        const margin::BranchSettlements s = margin::branchReportSettlements(session_, ToServerDate(session_, t));
        Text3->setText(s.rate);
        Text4->setText(s.clearing);
    });
}

void Margin_Rep::SHOWDATA()
{
    LoadSeparateDatabases(session_);
    margin::BranchMarginOptions o;
    o.marginDate = kit::readDate(session_, *Text1, QStringLiteral("Margin Date"));
    o.reportDate = kit::readDate(session_, *Text2, QStringLiteral("Report Date"));
    o.branch = Text5->text().trimmed();
    o.rateSettlement = Text3->text().trimmed();
    o.clearingSettlement = Text4->text().trimmed();
    Result rows = margin::branchMarginRows(session_, o);
    FillGridFromRecordset(rows, *Grid1);
}

void Margin_Rep::Command5_Click()
{
    if (!kit::allowedToImport(session_, QString::fromLatin1(kMarginRepMenu), Right::View)) return;
    kit::HeldButtons held{Command5, Command6};
    kit::guarded(session_, [this] {
        BusyCursor busy(session_.ui());
        SHOWDATA();
    });
}

void Margin_Rep::Command6_Click()
{
    if (!kit::allowedToImport(session_, QString::fromLatin1(kMarginRepMenu), Right::View)) return;
    kit::guarded(session_, [this] {
        kit::readDate(session_, *Text1, QStringLiteral("Margin Date"));
        kit::readDate(session_, *Text2, QStringLiteral("Report Date"));
        kit::exportGridToProgramFolder(session_, *Grid1, QStringLiteral("MG02_REPORT.xls"), QStringLiteral("the MG02 report"));
    });
}

void Margin_Rep::Command2_Click() { close(); }

QWidget* openMarginRep(Session& session, QWidget* parent)
{
    return kit::openWhenAllowed<Margin_Rep>(session, parent, kMarginRepMenu);
}

}  // namespace tamvex
