#include "turnover/combined/TurnoverScreen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/lookups/BranchLookup.h"
#include "core/lookups/ClientLookup.h"
#include "core/lookups/MasterLookups.h"
#include "core/lookups/RmLookup.h"
#include "core/screen/DateBoxes.h"
#include "core/screen/GridExport.h"
#include "core/screen/ScreenBlocks.h"
#include "core/session/Session.h"
#include "platform/ui/InputHelpers.h"
#include "platform/ui/ReportGrid.h"
#include "platform/ui/Ui.h"
#include "turnover/combined/TurnoverFrame.h"
#include "turnover/combined/TurnoverGrid.h"

namespace tamvex {

using namespace turnover;

namespace {

QComboBox* list(const char* name, const QStringList& items)
{
    auto* c = named(new QComboBox, name);
    c->addItems(items);
    return c;
}

QLineEdit* codeBox(const char* name)
{
    auto* box = named(new QLineEdit, name);
    upperCaseInput(box);
    enterAsTab(box);
    return box;
}

}  // namespace

FrmTurnoverBrokCombined::FrmTurnoverBrokCombined(Session& session, QWidget* parent)
    : ReportScreen(session, parent, "FrmTurnoverBrokCombined", QStringLiteral("Turnover Brokerage Report Combined"))
{
    setWindowFlag(Qt::Window);
    txtFromDate = dateBox("txtFromDate");
    txtToDate = dateBox("txtToDate");
    CmdReportType = list("CmdReportType", turnoverReportTypes());
    CmbTurnoverType = list("CmbTurnoverType", {"P", "S+P"});
    CmbSegmentType = list("CmbSegmentType", turnoverSegments(true));
    CmbFormat = list("CmbFormat", {"XLS", "CSV", "HTML", "PDF"});
    ChkAllExchange = named(new QCheckBox(QStringLiteral("All Exchange")), "ChkAllExchange");
    Check2 = named(new QCheckBox(QStringLiteral("COMBINE")), "Check2");
    Check2->setChecked(true);
    Frame1 = named(new QGroupBox, "Frame1");
    Option1 = named(new QRadioButton(QStringLiteral("Vertical")), "Option1");
    Option2 = named(new QRadioButton(QStringLiteral("Horizontal")), "Option2");
    Option1->setChecked(true);
    auto* frame = new QHBoxLayout(Frame1);
    frame->addWidget(Option1);
    frame->addWidget(Option2);
    Check16 = named(new QCheckBox(QStringLiteral("Summary Table")), "Check16");
    Check1 = named(new QCheckBox(QStringLiteral("Without TM")), "Check1");
    Text2 = codeBox("Text2");
    Text2->setText(QStringLiteral("NV,BC......."));
    Text3 = codeBox("Text3");
    Text3->setMaxLength(10);
    selectAllOnFocus(Text3);
    Text6 = codeBox("Text6");
    selectAllOnFocus(Text6);
    Text1 = codeBox("Text1");
    Command5 = button(QStringLiteral("..."), "Command5");
    Command8 = button(QStringLiteral("..."), "Command8");
    Command8->setToolTip(QStringLiteral("Branch Help"));
    Command4 = button(QStringLiteral("..."), "Command4");
    Command4->setToolTip(QStringLiteral("Branch Help"));
    Command1 = button(QStringLiteral("View"), "Command1");
    Command2 = button(QStringLiteral("Export"), "Command2");
    Command3 = button(QStringLiteral("Exit"), "Command3");

    auto* top = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    auto label = [](const char* text) { return new QLabel(QString::fromLatin1(text)); };
    kit::addCaptioned(g, 0, 0, "Trade Date From", txtFromDate);
    kit::addCaptioned(g, 0, 2, "To", txtToDate);
    kit::addCaptioned(g, 0, 4, "Report Type", CmdReportType);
    kit::addCaptioned(g, 0, 6, "Turnover On", CmbTurnoverType);
    kit::addCaptioned(g, 0, 8, "Segment Type", CmbSegmentType);
    g->addWidget(ChkAllExchange, 0, 10);
    g->addWidget(Check2, 0, 11);
    g->addWidget(Frame1, 0, 12, 2, 1);
    // A code box with its lookup button beside it.
    const auto withHelp = [](QLineEdit* box, QPushButton* help) {
        auto* l = new QHBoxLayout;
        l->addWidget(box);
        l->addWidget(help);
        return l;
    };
    g->addWidget(label("Client"), 1, 0);
    g->addLayout(withHelp(Text3, Command5), 1, 1);
    g->addWidget(label("Branch"), 1, 2);
    g->addLayout(withHelp(Text6, Command8), 1, 3);
    g->addWidget(label("RM Code"), 1, 4);
    g->addLayout(withHelp(Text1, Command4), 1, 5);
    kit::addCaptioned(g, 1, 6, "Ignore Settletype", Text2);
    g->addWidget(Check16, 1, 8);
    g->addWidget(Check1, 1, 9);
    g->setColumnStretch(13, 1);
    top->addLayout(g);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(CmbFormat);
    addButtons(buttons, {Command1, Command2, Command3});
    top->addLayout(buttons);
    Grid1 = kit::addGrid(top);

    connect(Check2, &QCheckBox::clicked, this, &FrmTurnoverBrokCombined::Check2_Click);
    connect(Command1, &QPushButton::clicked, this, &FrmTurnoverBrokCombined::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &FrmTurnoverBrokCombined::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &FrmTurnoverBrokCombined::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &FrmTurnoverBrokCombined::Command4_Click);
    connect(Command5, &QPushButton::clicked, this, &FrmTurnoverBrokCombined::Command5_Click);
    connect(Command8, &QPushButton::clicked, this, &FrmTurnoverBrokCombined::Command8_Click);
    kit::onLeave(Text3, [this] { Text3_LostFocus(); });
    resize(1590, 900);  // the frame's 24 columns need the whole width of a workstation's screen
    kit::guarded(session_, [this] { Form_Load(); });
}

void FrmTurnoverBrokCombined::Form_Load()
{
    INIT_DB();
    CmbTurnoverType->setCurrentText(QStringLiteral("S+P"));
    CmbFormat->setCurrentText(QStringLiteral("XLS"));
    txtFromDate->setText(kit::dateText(session_.gFinYearFromDate));
    txtToDate->setText(kit::dateText(session_.gFinYearToDate));
    CmdReportType->setCurrentText(QStringLiteral("Branch Wise"));
    CmbSegmentType->setCurrentText(QStringLiteral("All"));
    ChkAllExchange->setChecked(false);
    setHeader();
}

void FrmTurnoverBrokCombined::INIT_DB() { databases_ = loadTurnoverDatabases(session_); }

void FrmTurnoverBrokCombined::setHeader() { turnover::setHeader(*Grid1, turnoverTitles(options())); }

turnover::TurnoverOptions FrmTurnoverBrokCombined::options() const
{
    TurnoverOptions o;
    o.fromText = txtFromDate->text().trimmed();
    o.toText = txtToDate->text().trimmed();
    o.from = kit::boxDate(o.fromText);
    o.to = kit::boxDate(o.toText);
    o.reportType = CmdReportType->currentText();
    o.turnoverOn = CmbTurnoverType->currentText();
    o.segment = CmbSegmentType->currentText();
    o.allExchange = ChkAllExchange->isChecked();
    o.combine = Check2->isChecked();
    o.horizontal = !Option1->isChecked() && Option2->isChecked();
    o.summaryTable = Check16->isChecked();
    o.withoutTm = Check1->isChecked();
    o.ignoreSettTypes = Text2->text();
    o.client = Text3->text().trimmed();
    o.branch = Text6->text().trimmed();
    o.rmCode = Text1->text().trimmed();
    o.databases = databases_;
    o.companyName = session_.gCompanyName;
    return o;
}

void FrmTurnoverBrokCombined::readPeriod()
{
    kit::readRange(session_, *txtFromDate, *txtToDate, QStringLiteral("Trade Date From"), QStringLiteral("To"));
}

void FrmTurnoverBrokCombined::Check2_Click()
{
    CmbSegmentType->clear();
    CmbSegmentType->addItems(turnoverSegments(Check2->isChecked()));
    CmbSegmentType->setCurrentText(QStringLiteral("All"));
}

void FrmTurnoverBrokCombined::Command1_Click()
{
    if (!kit::allowed(session_, kCombineReportMenu, Right::View)) return;
    kit::guarded(session_, [this] {
        if (txtFromDate->text().trimmed().isEmpty() || txtToDate->text().trimmed().isEmpty()) {
            session_.ui().message(QStringLiteral("From and to date is required."));
            return;
        }
        readPeriod();
        const TurnoverOptions o = options();
        const TurnoverReportBuilder build = turnoverReportBuilder(o);
        if (!build) throw kit::Refusal(QStringLiteral("This report is not available yet."));
        BusyCursor busy(session_.ui());
        const TurnoverRowSet rows = build(session_, o);
        if (rows.empty()) {
            session_.ui().busy(false);
            session_.ui().message(QStringLiteral("No data found."));
            return;
        }
        fillTurnoverGrid(*Grid1, turnoverTitles(o), rows, turnoverLabelColumns(o.reportType));
        shownLabels_ = 0;
        while (shownLabels_ < int(rows.kinds.size()) && rows.kinds[size_t(shownLabels_)] != TurnoverColumn::Number)
            ++shownLabels_;
        shown_ = o;
    });
}

void FrmTurnoverBrokCombined::Command2_Click()
{
    if (!kit::allowed(session_, kCombineReportMenu, Right::View)) return;
    kit::guarded(session_, [this] {
        readPeriod();
        if (shown_ && !(options() == *shown_))
            throw kit::Refusal(QStringLiteral("The grid does not show the dates, exchange and options chosen now."
                                               " Press \"View\" first."));
        std::optional<QString> wrote;
        {
            BusyCursor busy(session_.ui());
            wrote = exportTurnoverGrid(session_, *Grid1, CmbFormat->currentText(), std::max(shownLabels_, 1));
        }
        if (wrote) kit::tellFileExported(session_, {*wrote});
    });
}

void FrmTurnoverBrokCombined::Command3_Click() { close(); }

void FrmTurnoverBrokCombined::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        Command3_Click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void FrmTurnoverBrokCombined::Command4_Click()
{
    kit::guarded(session_, [this] {
        rmhelp lookup(session_, this);
        lookup.exec();
        if (!lookup.RMCODE.isEmpty()) Text1->setText(lookup.RMCODE);
    });
}

void FrmTurnoverBrokCombined::Command5_Click()
{
    kit::guarded(session_, [this] {
        clienthelp lookup(session_, this);
        lookup.exec();
        Text3->setText(lookup.CLIENT);
    });
}

void FrmTurnoverBrokCombined::Command8_Click()
{
    kit::guarded(session_, [this] {
        branchhelp lookup(session_, this);
        lookup.exec();
        Text6->setText(lookup.BRANCH);
    });
}

void FrmTurnoverBrokCombined::Text3_LostFocus()
{
    kit::guarded(session_, [this] {
        const QString code = Text3->text().trimmed();
        if (code.isEmpty() || PartyExists(session_, code)) return;
        session_.ui().message(QStringLiteral("Invalid Client!"), QStringLiteral("Validate"), Icon::Information);
        Text3->setFocus();
    });
}

QWidget* openTurnoverBrokCombined(Session& session, QWidget* parent)
{
    return kit::openWhenAllowed<FrmTurnoverBrokCombined>(session, parent, kCombineReportMenu);
}

}  // namespace tamvex
