#include "registers/turnover/TurnoverOneLakhScreen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/import/ImportScreenParts.h"
#include "core/lookups/MasterLookups.h"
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

const char* const kTurnoverMenu = "itax";

namespace {

QString turnoverKey() { return QString::fromLatin1(kTurnoverMenu); }

QString gridAmount(double v) { return amountText(v); }

}  // namespace

TurnOver_1LFrm::TurnOver_1LFrm(Session& session, QWidget* parent) : QDialog(parent), session_(session)
{
    setObjectName(QStringLiteral("TurnOver_1LFrm"));
    setWindowTitle(QStringLiteral("Turnover Report(Over 1 Lakh)"));
    auto* top = new QVBoxLayout(this);
    auto* bar = named(new QMenuBar(this), "MenuBar");
    QMenu* opts = bar->addMenu(QStringLiteral("&Options"));
    QAction* mView = opts->addAction(QStringLiteral("View"), QKeySequence(Qt::Key_F11));
    QAction* mPrint = opts->addAction(QStringLiteral("Dos Print"), QKeySequence(Qt::Key_F12));
    QAction* mExport = opts->addAction(QStringLiteral("Export"), QKeySequence(Qt::Key_F7));
    QAction* mExit = opts->addAction(QStringLiteral("Exit"));
    top->setMenuBar(bar);

    auto* g = new QGridLayout;
    Text1 = named(new QLineEdit, "Text1");
    Text2 = named(new QLineEdit, "Text2");
    Text3 = named(new QLineEdit, "Text3");
    Combo1 = named(new QComboBox, "Combo1");
    Combo2 = named(new QComboBox, "Combo2");
    Combo2->setEditable(true);
    Check1 = named(new QCheckBox(QStringLiteral("Exclude")), "Check1");
    Check2 = named(new QCheckBox(QStringLiteral("Consolidated")), "Check2");
    kit::addCaptioned(g, 0, 0, "Date From", Text1);
    kit::addCaptioned(g, 0, 2, "Date To", Text2);
    kit::addCaptioned(g, 1, 0, "Exchange", Combo1);
    kit::addCaptioned(g, 1, 2, "Branch", Combo2);
    g->addWidget(Check1, 1, 4);
    g->addWidget(Check2, 1, 5);
    g->addWidget(Text3, 1, 6);
    Text3->setVisible(false);
    top->addLayout(g);
    Text2->setMaxLength(10);
    for (QLineEdit* d : {Text1, Text2}) {
        selectAllOnFocus(d);
        upperCaseInput(d);
        enterAsTab(d);
        kit::onLeave(d, [this, d] { ValidateDateTextBox(session_, *d); });
    }
    upperCaseInput(Combo1);
    enterAsTab(Combo1);

    Grid1 = kit::addGrid(top);

    kit::addButtonRow(top, {{Command5, "Show(F8)", "Command5"}, {Command1, "View(F11)", "Command1"}, {Command2, "Dos Print(F12)", "Command2"}, {Command3, "Export(F7)", "Command3"}, {Command4, "Exit(Esc)", "Command4"}});
    connect(Combo1, qOverload<int>(&QComboBox::activated), this, [this] { Combo1_Click(); });
    connect(Command5, &QPushButton::clicked, this, &TurnOver_1LFrm::Command5_Click);
    connect(Command1, &QPushButton::clicked, this, &TurnOver_1LFrm::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &TurnOver_1LFrm::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &TurnOver_1LFrm::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &TurnOver_1LFrm::Command4_Click);
    connect(mView, &QAction::triggered, this, &TurnOver_1LFrm::Command1_Click);
    connect(mPrint, &QAction::triggered, this, &TurnOver_1LFrm::Command2_Click);
    connect(mExport, &QAction::triggered, this, &TurnOver_1LFrm::Command3_Click);
    connect(mExit, &QAction::triggered, this, &TurnOver_1LFrm::Command4_Click);
    exitOnEscape(this, [this] { Command4_Click(); });
    resize(1100, 560);
    kit::guarded(session_, [this] { Form_Load(); });
}

void TurnOver_1LFrm::gridHeadings()
{
    Grid1->setAutoRedraw(false);
    Grid1->setCols(12);
    Grid1->setRows(1);
    Grid1->setFixedRows(1);
    Grid1->setRows(10);
    const char* heads[] = {"Trade Date", "Code",           "Name",   "Address", "Pin Code",   "Selling Turnover",
                           "Buying Turnover", "Total Turnover", "PAN No", "Ref No",  "Father Name"};
    for (int c = 1; c <= 11; ++c) Grid1->setCellText(0, c, QString::fromLatin1(heads[c - 1]));
    for (int c = 6; c <= 8; ++c) {
        Grid1->setColumnAlignment(c, Qt::AlignRight);
        Grid1->setColumnNumeric(c, true);
    }
    Grid1->setColumnWidth(0, 12);
    Grid1->refresh();
}

void TurnOver_1LFrm::Form_Load()
{
    Text1->setText(kit::dateText(session_.gFinYearFromDate));
    Text2->setText(kit::dateText(session_.gFinYearToDate));
    gridHeadings();
    Combo1->clear();
    FillStationCombo(session_, *Combo1, true);
    Combo1_Click();
    Combo2->clear();
    Result rs = session_.con1->query(
        QStringLiteral("SELECT CODE FROM %1 WHERE CODE IS NOT NULL").arg(session_.table(QStringLiteral("BRANCHMST"))));
    while (rs.next()) Combo2->addItem(rs.row().text(0));
    Combo2->setCurrentIndex(-1);
    Combo2->setEditText(QString());
}

void TurnOver_1LFrm::Combo1_Click()
{
    kit::guarded(session_, [this] {
        const QString name = Combo1->currentText();
        Text3->setText(name.compare(QLatin1String("All"), Qt::CaseInsensitive) == 0 ? QString() : GetStationCode(session_, name));
    });
}

registers::TurnoverOptions TurnOver_1LFrm::options() const
{
    registers::TurnoverOptions o;
    const kit::DateRange period = kit::readRange(session_, *Text1, *Text2, QStringLiteral("Date From"), QStringLiteral("Date To"));
    o.from = period.from;
    o.to = period.to;
    o.allExchanges = Combo1->currentText().toUpper() == QLatin1String("ALL");
    o.stationCode = Text3->text();
    o.branch = Combo2->currentText();
    o.excludeBranch = Check1->isChecked();
    o.consolidated = Check2->isChecked();
    return o;
}

void TurnOver_1LFrm::Command5_Click()
{
    if (!kit::allowedToImport(session_, turnoverKey(), Right::View)) return;
    kit::guarded(session_, [this] {
        BusyCursor busy(session_.ui());
        const std::vector<registers::TurnoverRow> rows = registers::turnoverRows(session_, options());
        gridHeadings();
        Grid1->setAutoRedraw(false);
        const QLocale c = QLocale::c();
        int row = 1;
        for (const registers::TurnoverRow& t : rows) {
            if (row == Grid1->rows() - 1) Grid1->setRows(Grid1->rows() + 1);
            const QString cells[] = {t.tradeDate.isValid() ? c.toString(t.tradeDate, QStringLiteral("dd-MMM-yyyy")) : QString(),
                                     t.code, t.name, t.address, t.pincode, gridAmount(t.sale), gridAmount(t.purchase),
                                     gridAmount(t.sale + t.purchase), t.pan, t.billNo, t.fatherName};
            for (int col = 1; col <= 11; ++col) Grid1->setCellText(row, col, cells[col - 1]);
            ++row;
        }
        for (int col = 1; col <= 11; ++col) Grid1->autoFit(col);
        Grid1->refresh();
        if (rows.empty()) tellNoDataFound(session_.ui(), QStringLiteral("the turnover above 1 lakh"));
    });
}

void TurnOver_1LFrm::Command1_Click()
{
    if (!kit::allowedToImport(session_, turnoverKey(), Right::View)) return;
    registers::viewMadeReport(session_, this, QStringLiteral("TurnOver Report(Above 1 Lac)"), [this] {
        const registers::TurnoverOptions o = options();
        return registers::turnoverReport(session_, o, registers::turnoverRows(session_, o));
    });
}

void TurnOver_1LFrm::Command2_Click()
{
    if (!kit::allowedToImport(session_, turnoverKey(), Right::View)) return;
    kit::HeldButtons held{Command2, Command3};
    registers::printWrittenFile(session_, [this] { return registers::exportTurnover(session_, options()); });
}

void TurnOver_1LFrm::Command3_Click()
{
    if (!kit::allowedToImport(session_, turnoverKey(), Right::View)) return;
    kit::HeldButtons held{Command3, Command2};
    registers::tellWrittenFile(session_, [this] { return registers::exportTurnover(session_, options()); });
}

void TurnOver_1LFrm::Command4_Click() { close(); }

QWidget* openTurnOver1LFrm(Session& session, QWidget* parent)
{
    if (!kit::allowedToImport(session, turnoverKey(), Right::View)) return nullptr;
    return new TurnOver_1LFrm(session, parent);
}

}  // namespace tamvex
