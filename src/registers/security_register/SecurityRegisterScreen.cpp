#include "registers/security_register/SecurityRegisterScreen.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/lookups/BranchLookup.h"
#include "core/lookups/ClientLookup.h"
#include "core/lookups/MasterLookups.h"
#include "core/lookups/ScripLookup.h"
#include "core/screen/DateBoxes.h"
#include "core/screen/LeaveCheck.h"
#include "core/screen/ReportOutput.h"
#include "core/screen/ScreenBlocks.h"
#include "core/screen/ScreenSupport.h"
#include "core/session/Session.h"
#include "core/valuation/RateDate.h"
#include "platform/ui/FileExport.h"
#include "platform/ui/InputHelpers.h"
#include "platform/ui/Report.h"
#include "platform/ui/ReportGrid.h"
#include "platform/ui/Ui.h"
#include "registers/RegistersScreenParts.h"
#include "registers/security_register/SecurityRegisterExport.h"
#include "registers/security_register/SecurityRegisterHeader.h"
#include "registers/security_register/SecurityRegisterMail.h"
#include "registers/security_register/SecurityRegisterReport.h"

namespace tamvex {

const char* const kSecurityRegisterMenu = "SECREG";

namespace {

constexpr double kReportPitch = 15;  // characters per inch of the text pages

QRadioButton* radio(const char* caption, const char* name) { return named(new QRadioButton(QString::fromUtf8(caption)), name); }
QCheckBox* check(const char* caption, const char* name) { return named(new QCheckBox(QString::fromUtf8(caption)), name); }

QGroupBox* frame(const char* title, std::initializer_list<QRadioButton*> options)
{
    return registers::exclusiveFrame(QString::fromLatin1(title), options, Qt::Horizontal);
}

}  // namespace

FrmSecurityReg::FrmSecurityReg(Session& session, QWidget* parent) : QDialog(parent), session_(session)
{
    setObjectName(QStringLiteral("FrmSecurityReg"));
    setWindowTitle(QStringLiteral("Security Register"));
    auto* top = new QVBoxLayout(this);

    auto* bar = new QMenuBar(this);
    QMenu* menu = bar->addMenu(QStringLiteral("&Options"));
    menu->setObjectName(QStringLiteral("m_option"));
    const auto item = [menu](const char* caption, const char* name, QKeySequence key = {}) {
        QAction* a = menu->addAction(QString::fromLatin1(caption));
        a->setObjectName(QString::fromLatin1(name));
        a->setShortcut(key);
        return a;
    };
    m_chelp = item("Client Help", "m_chelp");
    m_view = item("View", "m_view", QKeySequence(Qt::Key_F11));
    m_print = item("Dos Print", "m_print", QKeySequence(Qt::Key_F12));
    m_export = item("Export", "m_export", QKeySequence(Qt::Key_F7));
    m_exit = item("Exit", "m_exit");
    top->setMenuBar(bar);

    const auto box = [](const char* name) { return named(new QLineEdit, name); };
    Text1 = box("Text1");
    Text2 = box("Text2");
    Text3 = box("Text3");
    Text4 = box("Text4");
    Text5 = box("Text5");
    Text6 = box("Text6");
    Text7 = box("Text7");
    Text8 = box("Text8");
    Text9 = box("Text9");
    Text10 = box("Text10");
    Text11 = box("Text11");
    Text12 = box("Text12");
    Text4->setReadOnly(true);
    Text6->setReadOnly(true);
    Text2->setMaxLength(10);
    Text9->setPlaceholderText(QStringLiteral("(Scrips : A,B,C......)"));
    Command5 = screenButton(QStringLiteral("F3"), "Command5");
    Command2 = screenButton(QStringLiteral("F4"), "Command2");
    Command7 = screenButton(QString(), "Command7");
    Command7->setToolTip(QStringLiteral("Branch Help"));
    Command7->setFixedWidth(24);

    auto* g = new QGridLayout;
    const auto label = [](const char* text) { return new QLabel(QString::fromLatin1(text)); };
    kit::addCaptioned(g, 0, 0, "Date From", Text1);
    kit::addCaptioned(g, 0, 2, "To", Text2);
    g->addWidget(Text10, 0, 4);
    g->addWidget(Text11, 0, 5);
    kit::addCaptioned(g, 1, 0, "Client", Text3);
    g->addWidget(Command5, 1, 2);
    g->addWidget(Text4, 1, 3, 1, 3);
    kit::addCaptioned(g, 2, 0, "Scrip Code", Text7);
    g->addWidget(Command2, 2, 2);
    g->addWidget(Text6, 2, 3, 1, 3);
    kit::addCaptioned(g, 3, 0, "Ignore Client", Text8);
    g->addWidget(label("Multi Scripcd"), 3, 2);
    g->addWidget(Text9, 3, 3, 1, 3);
    kit::addCaptioned(g, 4, 0, "Branch", Text12);
    g->addWidget(Command7, 4, 2);
    g->addWidget(label("Export Path"), 4, 3);
    g->addWidget(Text5, 4, 4, 1, 2);

    Option1 = radio("Capital", "Option1");
    Option2 = radio("F&&O", "Option2");
    Option4 = radio("Client-Scrip", "Option4");
    Option3 = radio("Scrip-Client", "Option3");
    Option8 = radio("Posting Date", "Option8");
    Option9 = radio("Trade Date", "Option9");
    Option5 = radio("Nse", "Option5");
    Option6 = radio("Both", "Option6");
    Option7 = radio("Bse", "Option7");
    for (QRadioButton* o : {Option1, Option4, Option8, Option6}) o->setChecked(true);
    auto* frames = new QHBoxLayout;
    frames->addWidget(frame("Selection", {Option1, Option2}));
    frames->addWidget(frame("Report", {Option4, Option3}));
    frames->addWidget(frame("Date Select", {Option8, Option9}));
    frames->addWidget(frame("Client Traded in Exch", {Option5, Option6, Option7}));
    frames->addStretch();

    Check2 = check("Diff Narration", "Check2");
    Check3 = check("PDF Format", "Check3");
    Check4 = check("NewDematSystem", "Check4");
    Check5 = check("Include Disable A/c", "Check5");
    Check6 = check("Active Client Only", "Check6");
    Check7 = check("Ignore Opening", "Check7");
    Check8 = check("Export File Name Convert", "Check8");
    Check9 = check("Dateto Code Only", "Check9");
    Check10 = check("Include Valuation", "Check10");
    Check11 = check("DEMATLGR_FO", "Check11");
    Check1 = check("Make Client Folders", "Check1");
    auto* checks = new QGridLayout;
    int n = 0;
    for (QCheckBox* c : {Check2, Check4, Check5, Check6, Check7, Check9, Check10, Check11, Check3, Check8, Check1}) {
        checks->addWidget(c, n / 6, n % 6);
        ++n;
    }

    top->addLayout(g);
    top->addLayout(frames);
    top->addLayout(checks);
    Grid1 = kit::addGrid(top);

    Picture1 = screenButton(QStringLiteral("Excel"), "Picture1");
    Picture1->setToolTip(QStringLiteral("Save the register as SecurityReg.xlsx in the program folder"));
    Picture1->setFlat(true);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Picture1);
    kit::addButtonsRight(buttons, {{Command8, "Show", "Command8"}, {Command1, "View(F11)", "Command1"}, {Command3, "Export(F7)", "Command3"},
                                   {Command6, "Email", "Command6"}, {Command4, "Exit(Esc)", "Command4"}});
    top->addLayout(buttons);

    // Date boxes: the whole text selected, Enter moving on, checked when left; the To box
    // then looks up the settlements that value the register.
    kit::normalizeOnLeave(session_, Text1);
    selectAllOnFocus(Text2);
    enterAsTab(Text2);
    kit::onLeave(Text2, [this] {
        kit::LeaveCheck c(checking_);
        if (!c) return;
        if (kit::leaveDateBox(session_, *Text2, nullptr, QStringLiteral("Invalid Date")))
            kit::guarded(session_, [this] { showsettno_NEW(); });
        else if (!Text2->text().isEmpty())
            SelectAllText(Text2);
    });
    selectAllOnFocus(Text3);
    for (QLineEdit* t : {Text1, Text2, Text3, Text8}) upperCaseInput(t);
    for (QLineEdit* t : {Text3, Text8}) enterAsTab(t);
    kit::onLeave(Text3, [this] { Text3_LostFocus(); });

    connect(Command8, &QPushButton::clicked, this, &FrmSecurityReg::Command8_Click);
    connect(Command1, &QPushButton::clicked, this, &FrmSecurityReg::Command1_Click);
    connect(Command4, &QPushButton::clicked, this, &FrmSecurityReg::Command4_Click);
    connect(Picture1, &QPushButton::clicked, this, &FrmSecurityReg::Picture1_Click);
    connect(Command5, &QPushButton::clicked, this, &FrmSecurityReg::Command5_Click);
    connect(Command2, &QPushButton::clicked, this, &FrmSecurityReg::Command2_Click);
    connect(Command7, &QPushButton::clicked, this, &FrmSecurityReg::Command7_Click);
    connect(m_chelp, &QAction::triggered, this, &FrmSecurityReg::Command5_Click);
    connect(m_view, &QAction::triggered, this, &FrmSecurityReg::Command1_Click);
    connect(m_print, &QAction::triggered, this, &FrmSecurityReg::m_print_Click);
    connect(m_exit, &QAction::triggered, this, &FrmSecurityReg::Command4_Click);
    connect(Command3, &QPushButton::clicked, this, &FrmSecurityReg::Command3_Click);
    connect(m_export, &QAction::triggered, this, &FrmSecurityReg::Command3_Click);
    connect(Command6, &QPushButton::clicked, this, &FrmSecurityReg::Command6_Click);
    exitOnEscape(this, [this] { Command4_Click(); });
    resize(1180, 760);
    kit::guarded(session_, [this] { Form_Load(); });
}

void FrmSecurityReg::Form_Load()
{
    Text1->setText(kit::dateText(session_.gFinYearFromDate));
    Text2->setText(kit::dateText(session_.gFinYearToDate));
    Text5->setText(GetFoldersSetting(session_));
    dematNew_ = registers::dematNewSystem(session_);
    if (dematNew_) Check4->setChecked(true);
    if (session_.companyLike(QStringLiteral("JORLA"))) Check8->setChecked(true);
    showsettno_NEW();  // so a valuation before the To box is left finds its rates
    registers::GridHeader(*Grid1, session_, Text1->text(), Text2->text());
}

void FrmSecurityReg::showsettno_NEW()
{
    const QDate to = kit::boxDate(Text2->text());
    const QString calendar = session_.table(QStringLiteral("SETTFILE"));
    Text10->setText(to.isValid() ? settlementStartingOn(session_.db(), calendar, QStringLiteral("NG"), to) : QString());
    Text11->setText(to.isValid() ? settlementStartingOn(session_.db(), calendar, QStringLiteral("BG"), to) : QString());
}

void FrmSecurityReg::Text3_LostFocus()
{
    if (Text3->text().isEmpty()) return;
    kit::guarded(session_, [this] { Text4->setText(GetPartyName(session_, Text3->text())); });
}

registers::SecurityRegisterOptions FrmSecurityReg::options() const
{
    using namespace registers;
    SecurityRegisterOptions o;
    const kit::DateRange period = kit::readRange(session_, *Text1, *Text2, QStringLiteral("Date From"), QStringLiteral("To"));
    o.from = period.from;
    o.to = period.to;
    o.selection = Option2->isChecked() ? RegisterSelection::FnO : RegisterSelection::Capital;
    o.dates = Option9->isChecked() ? RegisterDates::Trade : RegisterDates::Posting;
    o.exchange = Option5->isChecked() ? RegisterExchange::Nse : Option7->isChecked() ? RegisterExchange::Bse : RegisterExchange::Both;
    o.diffNarration = Check2->isChecked();
    o.newDematSystem = Check4->isChecked();
    o.dematNew = dematNew_;
    o.includeDisabled = Check5->isChecked();
    o.activeOnly = Check6->isChecked();
    o.ignoreOpening = Check7->isChecked();
    o.toDateOnly = Check9->isChecked();
    o.valuation = Check10->isChecked();
    o.foLedger = Check11->isChecked();
    o.clients = registerCodes(Text3->text());
    o.scrip = Text7->text();
    o.ignoreClients = registerCodes(Text8->text());
    o.scrips = registerCodes(Text9->text());
    o.branch = Text12->text();
    o.nseSettlement = Text10->text();
    o.bseSettlement = Text11->text();
    return o;
}

registers::RegisterGrouping FrmSecurityReg::grouping() const
{
    return Option3->isChecked() ? registers::RegisterGrouping::ScripClient : registers::RegisterGrouping::ClientScrip;
}

QString FrmSecurityReg::choices() const
{
    QStringList out;
    for (QLineEdit* t : {Text1, Text2, Text3, Text7, Text8, Text9, Text10, Text11, Text12}) out << t->text();
    for (QRadioButton* o : {Option1, Option3, Option5, Option7, Option9}) out << QString::number(o->isChecked());
    for (QCheckBox* c : {Check2, Check4, Check5, Check6, Check7, Check9, Check11}) out << QString::number(c->isChecked());
    return out.join(QLatin1Char('\x1f'));
}

void FrmSecurityReg::Command8_Click()
{
    if (!kit::allowed(session_, kSecurityRegisterMenu, Right::View)) return;
    kit::guarded(session_, [this] {
        shown_.reset();
        const registers::SecurityRegisterOptions o = options();
        BusyCursor busy(session_.ui());
        const std::vector<registers::SecurityRegisterRow> rows = registers::securityRegisterRows(session_, o);
        Grid1->setAutoRedraw(false);
        registers::GridHeader(*Grid1, session_, Text1->text(), Text2->text());
        registers::fillRegisterGrid(*Grid1, registers::registerLines(rows, grouping()));
        Grid1->setAutoRedraw(true);
        shown_ = choices();
    });
}

Report FrmSecurityReg::ShowSTTRep()
{
    BusyCursor busy(session_.ui());
    return registers::securityRegisterReport(session_, registers::securityRegisterRows(session_, options()), grouping(),
                                             Text1->text(), Text2->text());
}

void FrmSecurityReg::Command1_Click()
{
    if (!kit::allowed(session_, kSecurityRegisterMenu, Right::View)) return;
    kit::guarded(session_, [this] {
        const Report report = ShowSTTRep();
        kit::viewReport(session_, report, QStringLiteral("Security Register Report"), this);
    });
}

void FrmSecurityReg::m_print_Click()
{
    if (!kit::allowed(session_, kSecurityRegisterMenu, Right::View)) return;
    kit::guarded(session_, [this] { kit::dosPrintReport(session_, ShowSTTRep(), kReportPitch); });
}

registers::RegisterFileOptions FrmSecurityReg::fileOptions() const
{
    return {.exportPath = Text5->text(), .pdf = Check3->isChecked(), .convertName = Check8->isChecked(),
            .clientFolders = Check1->isChecked(), .grouping = grouping()};
}

void FrmSecurityReg::clientShown(const QString& code)
{
    Text3->setText(code);
    Text3->repaint();
}

void FrmSecurityReg::Command3_Click()
{
    if (!kit::allowed(session_, kSecurityRegisterMenu, Right::View)) return;
    // The Client box shows each client as it is written and gets back what was typed when the
    // run ends: a run that stops resumes when Export is pressed again, and a finished run can be
    // repeated for the same clients.
    const QString typed = Text3->text();
    kit::guarded(session_, [this] {
        if (!registers::exportSecurityRegister(session_, options(), fileOptions(), [this](const QString& c) { clientShown(c); }))
            Text5->setFocus();
    });
    Text3->setText(typed);
}

void FrmSecurityReg::Command6_Click()
{
    if (!kit::allowed(session_, kSecurityRegisterMenu, Right::View)) return;
    const QString typed = Text3->text();
    kit::guarded(session_, [this] {
        if (!registers::mailSecurityRegister(session_, options(), fileOptions(), [this](const QString& c) { clientShown(c); }) &&
            !QFileInfo(Text5->text()).isDir())
            Text5->setFocus();
    });
    Text3->setText(typed);
}

void FrmSecurityReg::Picture1_Click()
{
    if (!kit::allowed(session_, kSecurityRegisterMenu, Right::View)) return;
    kit::guarded(session_, [this] {
        if (!shown_) throw kit::Refusal(QStringLiteral("Press \"Show\" first."));
        if (*shown_ != choices())
            throw kit::Refusal(QStringLiteral("The grid does not show the choices made. Press \"Show\" first."));
        const QString path = QDir(session_.programFolder()).filePath(QStringLiteral("SecurityReg.xls"));
        const auto written = exportGridFile(session_.ui(), *Grid1, path, GridFile::Excel, GridExport{},
                                            QStringLiteral("Security Register"));
        if (written)
            session_.ui().message(QStringLiteral("File Export to ") + QDir::toNativeSeparators(*written), QStringLiteral("Message"),
                                  Icon::Information);
    });
}

void FrmSecurityReg::Command5_Click()
{
    kit::guarded(session_, [this] {
        clienthelp lookup(session_, this);
        lookup.exec();
        Text3->setText(lookup.CLIENT);
        Text4->setText(lookup.v_name);
    });
}

void FrmSecurityReg::Command2_Click()
{
    kit::guarded(session_, [this] {
        frmscriphelp lookup(session_, this);
        lookup.exec();
        Text7->setText(lookup.s_code);
        Text6->setText(lookup.V_ShName);
    });
}

void FrmSecurityReg::Command7_Click()
{
    kit::guarded(session_, [this] {
        branchhelp lookup(session_, this);
        lookup.exec();
        Text12->setText(lookup.BRANCH);
    });
}

void FrmSecurityReg::Command4_Click() { close(); }

QWidget* openFrmSecurityReg(Session& session, QWidget* parent)
{
    if (!kit::allowed(session, kSecurityRegisterMenu, Right::View)) return nullptr;
    return new FrmSecurityReg(session, parent);
}

}  // namespace tamvex
