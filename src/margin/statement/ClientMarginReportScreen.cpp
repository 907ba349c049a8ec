#include "margin/statement/ClientMarginReportScreen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

#include "core/import/ImportScreenParts.h"
#include "core/lookups/ClientLookup.h"
#include "core/lookups/MasterLookups.h"
#include "core/rules/DateRoutines.h"
#include "core/screen/DateBoxes.h"
#include "core/screen/PrintCommand.h"
#include "core/screen/ScreenBlocks.h"
#include "core/session/Session.h"
#include "core/session/SessionLoaders.h"
#include "margin/letters/PenaltyLetterScreen.h"
#include "margin/pcr/PcrCalculationScreen.h"
#include "margin/pcr/PcrTables.h"
#include "margin/statement/StatementFiles.h"
#include "platform/ui/InputHelpers.h"
#include "platform/ui/ReportViewer.h"
#include "platform/ui/ReportWindow.h"
#include "platform/ui/Ui.h"

namespace tamvex {

const char* const kMg02FrmMenu = "clm";

namespace {

QString menuKey() { return QString::fromLatin1(kMg02FrmMenu); }

QDate dateIn(const QLineEdit* box) { return kit::boxDate(box->text()); }

}  // namespace

MG02Frm::MG02Frm(Session& session, QWidget* parent) : QDialog(parent), session_(session)
{
    setObjectName(QStringLiteral("MG02Frm"));
    setWindowTitle(QStringLiteral("Clientwise Margin Report"));
    auto* top = new QVBoxLayout(this);
    auto* bar = named(new QMenuBar(this), "MenuBar");
    QMenu* opts = bar->addMenu(QStringLiteral("&Options"));
    QAction* mView = opts->addAction(QStringLiteral("View"));
    mView->setShortcut(QKeySequence(Qt::Key_F11));
    QAction* mPrint = opts->addAction(QStringLiteral("Dos Print"));
    mPrint->setShortcut(QKeySequence(Qt::Key_F12));
    QAction* mExport = opts->addAction(QStringLiteral("Export"));
    mExport->setShortcut(QKeySequence(Qt::Key_F7));
    QAction* mExit = opts->addAction(QStringLiteral("Exit"));
    QAction* mCalc = bar->addAction(QStringLiteral("Calculation"));
    mCalc->setObjectName(QStringLiteral("mnuCalculation"));
    QAction* mPenalty = bar->addAction(QStringLiteral("Margin Penalty Letter"));
    mPenalty->setObjectName(QStringLiteral("mnuPenalty"));
    top->setMenuBar(bar);

    auto* exRow = new QHBoxLayout;
    Combo1 = named(new QComboBox, "Combo1");
    Text8 = named(new QLineEdit, "Text8");
    Text8->setVisible(false);
    exRow->addWidget(new QLabel(QStringLiteral("Exchange")));
    exRow->addWidget(Combo1, 1);
    top->addLayout(exRow);

    auto* frames = new QHBoxLayout;
    auto* names = named(new QGroupBox(QStringLiteral("File Name Convention")), "Frame1");
    auto* nl = new QVBoxLayout(names);
    const char* captions[] = {"", "MGN_ddMMyyyy_Code_Exchange.txt", "MGN_Code_ddMMyyyy_Exchange.txt",
                              "RevMGN_Code_ddMMyyyy_Exchange.txt", "SPAN", "SPAN+MTM Value", "Init Margin", "Init Margin+MTM"};
    auto* fo = named(new QGroupBox(QStringLiteral("F&&O Margin")), "Frame2");
    auto* fl = new QVBoxLayout(fo);
    for (int i = 1; i <= 7; ++i) {
        Option[i] = named(new QRadioButton(QString::fromLatin1(captions[i])), QStringLiteral("Option%1").arg(i).toLatin1().constData());
        (i <= 3 ? nl : fl)->addWidget(Option[i]);
    }
    frames->addWidget(names);
    frames->addWidget(fo);
    top->addLayout(frames);

    auto* g = new QGridLayout;
    const auto box = [&](const char* name) {
        auto* b = named(new QLineEdit, name);
        upperCaseInput(b);
        enterAsTab(b);
        return b;
    };
    DTP1 = box("DTP1");
    Text2 = box("Text2");
    Text3 = box("Text3");
    Text4 = box("Text4");
    Text6 = box("Text6");
    Text5 = box("Text5");
    Text1 = box("Text1");
    Text7 = box("Text7");
    for (QLineEdit* d : {DTP1, Text4}) {
        d->setMaxLength(10);
        selectAllOnFocus(d);
    }
    kit::onLeave(DTP1, [this] {
        ValidateDateTextBox(session_, *DTP1);
        kit::guarded(session_, [this] { showsettno(); });
    });
    kit::onLeave(Text4, [this] { ValidateDateTextBox(session_, *Text4); });
    g->addWidget(new QLabel(QStringLiteral("Today")), 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Previous Day")), 0, 3);
    const char* rows[] = {"Date", "Nse Clos. Rate Settno", "Bse Clos. Rate Settno"};
    QLineEdit* left[] = {DTP1, Text2, Text3};
    QLineEdit* right[] = {Text4, Text6, Text5};
    for (int r = 0; r < 3; ++r) {
        g->addWidget(new QLabel(QString::fromLatin1(rows[r])), r + 1, 0);
        g->addWidget(left[r], r + 1, 1);
        g->addWidget(new QLabel(QString::fromLatin1(rows[r])), r + 1, 2);
        g->addWidget(right[r], r + 1, 3);
    }
    Command5 = named(new QPushButton, "Command5");
    Command5->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    auto* clientRow = new QHBoxLayout;
    clientRow->addWidget(Text1, 1);
    clientRow->addWidget(Command5);
    g->addWidget(new QLabel(QStringLiteral("Client")), 4, 0);
    g->addLayout(clientRow, 4, 1);
    kit::addCaptioned(g, 4, 2, "Export Path", Text7);
    const char* checks[] = {"", "Use Party Stock", "Make Client Folders", "MG2 Format", "Show Calculated Data",
                            "Export in PDF Format", "Holding Value Required"};
    const int at[][2] = {{0, 0}, {6, 0}, {5, 0}, {5, 2}, {6, 2}, {7, 0}, {7, 2}};
    for (int i = 1; i <= 6; ++i) {
        Check[i] = named(new QCheckBox(QString::fromLatin1(checks[i])), QStringLiteral("Check%1").arg(i).toLatin1().constData());
        g->addWidget(Check[i], at[i][0], at[i][1], 1, 2);
    }
    top->addLayout(g);

    kit::addButtonRow(top, {{Command1, "View(F11)", "Command1"}, {Command3, "Dos Print(F12)", "Command3"},
                               {Command6, "EMail", "Command6"}, {Command2, "Export(F7)", "Command2"},
                               {Command4, "Exit(Esc)", "Command4"}});
    Command5->setAutoDefault(false);
    connect(Combo1, &QComboBox::activated, this, [this](int) { Combo1_Click(); });
    connect(Command1, &QPushButton::clicked, this, &MG02Frm::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &MG02Frm::Command2_Click);
    connect(Command6, &QPushButton::clicked, this, &MG02Frm::Command6_Click);
    connect(mExport, &QAction::triggered, this, &MG02Frm::Command2_Click);
    connect(Command4, &QPushButton::clicked, this, &MG02Frm::Command4_Click);
    connect(Command5, &QPushButton::clicked, this, &MG02Frm::Command5_Click);
    connect(mView, &QAction::triggered, this, &MG02Frm::Command1_Click);
    connect(mExit, &QAction::triggered, this, &MG02Frm::Command4_Click);
    connect(mCalc, &QAction::triggered, this, &MG02Frm::mnuCalculation_Click);
    connect(Command3, &QPushButton::clicked, this, &MG02Frm::Command3_Click);
    connect(mPrint, &QAction::triggered, this, &MG02Frm::Command3_Click);
    connect(mPenalty, &QAction::triggered, this, &MG02Frm::mnuPenalty_Click);
    exitOnEscape(this, [this] { Command4_Click(); });
    setTabOrder(Command5, Text1);
    setTabOrder(Text1, DTP1);
    resize(820, 460);
    kit::guarded(session_, [this] { Form_Load(); });
}

MG02Frm::~MG02Frm() = default;

void MG02Frm::Form_Load()
{
    DTP1->setText(GetServerDate(session_).toString(QStringLiteral("dd-MM-yyyy")));
    showsettno();
    Text7->setText(GetFoldersSetting(session_));
    FillStationCombo(session_, *Combo1, false);
    Combo1_Click();
    Option[1]->setChecked(true);
    Option[4]->setChecked(true);
    Check[2]->setChecked(true);
    Check[6]->setChecked(true);
    Command5->setFocus();
}

void MG02Frm::showsettno()
{
    const QDate d = dateIn(DTP1);
    if (!d.isValid()) return;
    const margin::SettlementDefaults s = margin::settlementDefaults(session_, d);
    Text4->setText(s.previous.isValid() ? s.previous.toString(QStringLiteral("dd-MM-yyyy")) : QString());
    const std::pair<QLineEdit*, const std::optional<QString>*> boxes[] = {
        {Text2, &s.nseRate}, {Text3, &s.bseRate}, {Text6, &s.nsePreviousRate}, {Text5, &s.bsePreviousRate}};
    for (const auto& [b, v] : boxes)
        if (*v) b->setText(**v);
}

void MG02Frm::Combo1_Click()
{
    kit::guarded(session_, [this] {
        Text8->setText(GetStationCode(session_, Combo1->currentText()));
        Check[4]->setChecked(Text8->text() != QLatin1String("M"));
    });
}

margin::StatementOptions MG02Frm::options() const
{
    margin::StatementOptions o;
    o.exchangeCode = Text8->text();
    o.exchangeName = Combo1->currentText();
    o.today = kit::readDate(session_, *DTP1, QStringLiteral("Date"));
    o.previous = kit::readOptionalDate(session_, *Text4, QStringLiteral("Previous Date"));
    o.client = Text1->text().trimmed();
    o.fromPcr = Check[4]->isChecked();
    o.holdingRequired = Check[6]->isChecked();
    o.foMargin = Option[5]->isChecked()   ? margin::FoMargin::SpanMtm
                 : Option[6]->isChecked() ? margin::FoMargin::Init
                 : Option[7]->isChecked() ? margin::FoMargin::InitMtm
                                          : margin::FoMargin::Span;
    o.mg2Format = Check[3]->isChecked();
    o.nseRate = Text2->text().trimmed();
    o.bseRate = Text3->text().trimmed();
    o.nsePreviousRate = Text6->text().trimmed();
    o.bsePreviousRate = Text5->text().trimmed();
    o.usePartyStock = Check[1]->isChecked();
    o.foLink = o.exchangeCode == QLatin1String("N") ? session_.gFoLink : QString();
    return o;
}

bool MG02Frm::pcrDataChecked(const QString& pcrTable)
{
    if (margin::pcrRowsExist(session_, pcrTable, dateIn(DTP1))) return true;
    session_.ui().message(QStringLiteral("First Calculate Data for Margin Report"), QStringLiteral("Validate"), Icon::Information);
    mnuCalculation_Click();
    return false;
}

bool MG02Frm::statementChecked(const margin::StatementOptions& o, bool checkBse)
{
    if (o.client.isEmpty() && !o.fromPcr) {
        session_.ui().message(QStringLiteral("Client Code is Missing!"), QStringLiteral("Message"), Icon::Information);
        Text1->setFocus();
        return false;
    }
    if (o.exchangeCode == QLatin1String("N")) return pcrDataChecked(QString::fromLatin1(margin::kDorvaPcr.name));
    if (o.exchangeCode == QLatin1String("B") && checkBse) return pcrDataChecked(QString::fromLatin1(margin::kDorvaPcrBse.name));
    return o.exchangeCode == QLatin1String("B") || o.exchangeCode == QLatin1String("M");
}

margin::StatementFileOptions MG02Frm::fileOptions() const
{
    margin::StatementFileOptions f;
    f.exportPath = Text7->text().trimmed();
    f.convention = Option[2]->isChecked() ? 2 : Option[3]->isChecked() ? 3 : 1;
    f.pdf = Check[5]->isChecked();
    f.clientFolders = Check[2]->isChecked();
    return f;
}

void MG02Frm::Command1_Click()
{
    if (!kit::allowedToImport(session_, menuKey(), Right::View)) return;
    kit::guarded(session_, [this] { LoadSeparateDatabases(session_); });
    kit::guarded(session_, [this] {
        const margin::StatementOptions o = options();
        if (!statementChecked(o, false)) return;
        Result rows = margin::statementRows(session_, o);
        report_ = std::make_unique<Report>(margin::marginReport(o, rows));
        FrmMG13 window(session_.ui(), this);
        window.setPdfFolder(session_.programFolder());
        window.setDefaultPrinter(kit::installationPrinter(session_));
        window.setWindowTitle(QStringLiteral("Holding Valuation Report "));
        window.crv->setReportSource(*report_);
        window.crv->viewReport();
        window.exec();
    });
}

void MG02Frm::Command2_Click()
{
    if (!kit::allowedToImport(session_, menuKey(), Right::View)) return;
    kit::guarded(session_, [this] { LoadSeparateDatabases(session_); });
    kit::HeldButtons held{Command2, Command6};
    kit::guarded(session_, [this] {
        const margin::StatementOptions o = options();
        if (!statementChecked(o, true)) return;
        if (!margin::exportStatements(session_, o, fileOptions())) Text7->setFocus();
    });
}

void MG02Frm::Command3_Click()
{
    if (!kit::allowedToImport(session_, menuKey(), Right::View)) return;
    kit::guarded(session_, [this] { LoadSeparateDatabases(session_); });
    kit::HeldButtons held{Command3, Command2, Command6};
    kit::guarded(session_, [this] {
        const margin::StatementOptions o = options();
        if (!statementChecked(o, false)) return;
        BusyCursor busy(session_.ui());
        margin::printStatements(session_, o);
    });
}

void MG02Frm::Command6_Click()
{
    if (!kit::allowedToImport(session_, menuKey(), Right::View)) return;
    kit::guarded(session_, [this] { LoadSeparateDatabases(session_); });
    kit::HeldButtons held{Command6, Command2};
    kit::guarded(session_, [this] {
        const margin::StatementOptions o = options();
        if (!statementChecked(o, false)) return;
        margin::mailStatements(session_, o, fileOptions());
    });
}

void MG02Frm::Command4_Click() { close(); }

void MG02Frm::Command5_Click()
{
    kit::guarded(session_, [this] {
        clienthelp lookup(session_, this);
        lookup.exec();
        Text1->setText(lookup.CLIENT);
    });
}

void MG02Frm::mnuPenalty_Click()
{
    if (QWidget* w = openPenltr1(session_, this)) {
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->show();
    }
}

void MG02Frm::mnuCalculation_Click()
{
    showPcrType(session_, [this] { return Combo1->currentText(); }, this);
}

QWidget* openMg02Frm(Session& session, QWidget* parent)
{
    return kit::openWhenAllowed<MG02Frm>(session, parent, kMg02FrmMenu);
}

}  // namespace tamvex
