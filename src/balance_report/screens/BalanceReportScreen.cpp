#include "balance_report/screens/BalanceReportScreen.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "balance_report/allocation/PledgeShortfall.h"
#include "balance_report/allocation/RatioAllocation.h"
#include "balance_report/files/AllocationFile.h"
#include "balance_report/files/BalanceViews.h"
#include "balance_report/files/RepledgeImport.h"
#include "balance_report/masters/BalanceMasterScreen.h"
#include "balance_report/screens/ScreenSupport.h"
#include "core/rules/DateRoutines.h"
#include "core/rules/DayCoverage.h"
#include "core/screen/DateBoxes.h"
#include "core/screen/ScreenBlocks.h"
#include "core/session/ErrorMessage.h"
#include "core/session/Session.h"
#include "platform/io/SafeFileName.h"
#include "platform/ui/FileExport.h"
#include "platform/ui/GridFill.h"
#include "platform/ui/InputHelpers.h"
#include "platform/ui/ReportGrid.h"
#include "platform/ui/ScreenRun.h"
#include "platform/ui/Ui.h"
#include "platform/ui/WindowFit.h"

namespace tamvex::balance {

namespace {


void refuseRight(Session& session, const char* what)
{
    session.ui().message(QStringLiteral("You have no right to %1 in this screen!").arg(QString::fromLatin1(what)), validateTitle(),
                         Icon::Information);
}

bool ticked(const QCheckBox* box) { return box->checkState() == Qt::Checked; }

}  // namespace

BalanceReportScreen::BalanceReportScreen(Session& session, QWidget* parent) : QWidget(parent), session_(session)
{
    buildControls();
    kit::guarded(session_, [this] { Form_Load(); });
}

BalanceReportScreen::~BalanceReportScreen() = default;

void BalanceReportScreen::buildControls()
{
    setObjectName(QStringLiteral("Bal_Report"));
    setWindowTitle(QStringLiteral("Bal Report"));
    auto* top = new QVBoxLayout(this);
    menu_ = named(new QMenuBar(this), "MenuBar");
    enbalmst = named(menu_->addAction(QStringLiteral("BAL Master")), "enbalmst");
    connect(enbalmst, &QAction::triggered, this, &BalanceReportScreen::enbalmst_Click);
    top->setMenuBar(menu_);

    auto* head = new QHBoxLayout;
    auto* boxes = new QGridLayout;
    Combo2 = named(new QComboBox, "Combo2");
    Text3 = named(new QLineEdit, "Text3");
    Check2 = named(new QCheckBox(QStringLiteral("VANDU")), "Check2");
    Check3 = named(new QCheckBox(QStringLiteral("FIN BAL")), "Check3");
    Text1 = named(new QLineEdit, "Text1");
    Text9 = named(new QLineEdit, "Text9");
    Check1 = named(new QCheckBox(QStringLiteral("Rplg<=FinBal")), "Check1");
    Text4 = named(new QLineEdit, "Text4");
    Text4->setReadOnly(true);
    Text2 = named(new QLineEdit, "Text2");
    kit::addCaptioned(boxes, 0, 0, "Exch", Combo2);
    kit::addCaptioned(boxes, 0, 2, "UCC Date", Text3);
    boxes->addWidget(Check2, 0, 4);
    boxes->addWidget(Check3, 0, 5);
    kit::addCaptioned(boxes, 1, 0, "Date", Text1);
    kit::addCaptioned(boxes, 1, 2, "MTM T1 Date", Text9);
    boxes->addWidget(Check1, 1, 4);
    boxes->addWidget(Text4, 1, 5);
    head->addLayout(boxes);

    Frame1 = named(new QGroupBox(QStringLiteral("Rplg File")), "Frame1");
    auto* f = new QGridLayout(Frame1);
    Combo1 = named(new QComboBox, "Combo1");
    Combo1->addItems({"NSE", "NFO", "NSE-SX", "MCX", "NCDEX", "ICEX", "NCOM", "BCOM", "BSE"});
    Combo3 = named(new QComboBox, "Combo3");
    Combo3->addItems({"CC01", "CC02", "WEB"});
    Text6 = named(new QLineEdit, "Text6");
    Command1 = named(new QPushButton(QStringLiteral("...")), "Command1");
    Command3 = named(new QPushButton(QStringLiteral("Import")), "Command3");
    Text5 = named(new QLineEdit, "Text5");
    Text5->setReadOnly(true);
    Text5->setMaximumWidth(90);
    Command1->setMaximumWidth(32);
    f->addWidget(Combo1, 0, 0);
    f->addWidget(Combo3, 0, 1);
    f->addWidget(Command3, 0, 2);
    f->addWidget(Text5, 0, 3);
    f->addWidget(named(new QLabel(QStringLiteral("File Name")), "Label4"), 1, 0);
    f->addWidget(Text6, 1, 1, 1, 3);
    f->addWidget(Command1, 1, 4);
    f->setColumnStretch(3, 1);
    head->addWidget(Frame1, 1);
    top->addLayout(head);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(new QLabel(QStringLiteral("Segment")));
    buttons->addWidget(Text2);
    kit::addButtons(buttons, {{Command5, "Calc", "Command5"},
                              {Command2, "Show Calc", "Command2"},
                              {Command6, "Export", "Command6"},
                              {Command7, "Show(Format)", "Command7"},
                              {Command8, "Exp(Format)", "Command8"},
                              {Command4, "Exit(Esc)", "Command4"}});
    top->addLayout(buttons);

    Grid1 = kit::addGrid(top);
    Grid1->setFixedRows(1);

    for (QLineEdit* e : {Text3, Text1, Text9, Text2, Text6}) {
        enterAsTab(e);
        selectAllOnFocus(e);
    }
    Text1->installEventFilter(this);
    connect(Command1, &QPushButton::clicked, this, &BalanceReportScreen::Command1_Click);
    connect(Command3, &QPushButton::clicked, this, &BalanceReportScreen::Command3_Click);
    connect(Command5, &QPushButton::clicked, this, &BalanceReportScreen::Command5_Click);
    connect(Command2, &QPushButton::clicked, this, &BalanceReportScreen::Command2_Click);
    connect(Command7, &QPushButton::clicked, this, &BalanceReportScreen::Command7_Click);
    connect(Command6, &QPushButton::clicked, this, &BalanceReportScreen::Command6_Click);
    connect(Command8, &QPushButton::clicked, this, &BalanceReportScreen::Command8_Click);
    connect(Command4, &QPushButton::clicked, this, &BalanceReportScreen::Command4_Click);
    exitOnEscape(this, [this] { Command4_Click(); });
    resize(1200, 700);
}

bool BalanceReportScreen::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Text1 && event->type() == QEvent::FocusOut) Text1_LostFocus();
    return QWidget::eventFilter(watched, event);
}

void BalanceReportScreen::Form_Load()
{
    state_ = startBalanceReport(session_);
    Combo2->clear();
    Combo2->addItems(state_.exchItems);
    Combo2->setCurrentText(state_.exchText);
    Combo3->setCurrentText(QStringLiteral("CC01"));
    Combo1->setCurrentText(QStringLiteral("NSE"));
    Check1->setChecked(state_.rplgWithinFinBal);
    // The last working day: the latest day whose balances and registrations are in.
    Text1->setText(PreviousWorkingDay(session_, GetServerDate(session_), 1));
    refreshDates();
}

bool BalanceReportScreen::refreshDates()
{
    const QDate date = kit::boxDate(Text1->text());
    if (!date.isValid()) return false;
    const DerivedDates d = deriveDates(session_, date);
    if (!d.mtmT1.isEmpty()) Text9->setText(d.mtmT1);
    if (!d.ucc.isEmpty()) Text3->setText(d.ucc);
    Text4->setText(d.fifthWorkingDay);
    datesFor_ = Text1->text();
    return true;
}

QDate BalanceReportScreen::reportDate()
{
    const QDate date = kit::readDate(session_, *Text1, QStringLiteral("Date"));
    // The derived boxes follow the date even when the focus went straight to the button.
    if (datesFor_ != Text1->text()) refreshDates();
    return date;
}

void BalanceReportScreen::Text1_LostFocus()
{
    kit::guarded(session_, [this] {
        ValidateDateTextBox(session_, *Text1);
        refreshDates();
    });
}

void BalanceReportScreen::Command1_Click()
{
    const QString path = session_.ui().openFile(QStringLiteral("Open File To Import"), {},
                                                QStringLiteral("Csv Files (*.csv)|*.csv|All Files (*.*)|*.*"));
    if (!path.isEmpty()) Text6->setText(path);
}

void BalanceReportScreen::Command3_Click()
{
    ScreenRun run(this);
    kit::guarded(session_, [this, &run] {
        if (!session_.mayAdd(QString::fromLatin1(kBalanceReportMenu))) return refuseRight(session_, "import");
        RplgImportOptions o;
        o.path = Text6->text();
        o.date = kit::readOptionalDate(session_, *Text1, QStringLiteral("Date"));
        o.segment = Combo1->currentText();
        o.fileType = Combo3->currentText();
        o.progress = [this, &run](qint64 n) {
            Text5->setText(QString::number(n));
            run.step(QEventLoop::ExcludeUserInputEvents);
        };
        const RplgImportResult r = importRepledgeFile(session_, o);
        if (r.refused == RplgImportResult::Refused::File) Text3->setFocus();
        if (r.refused == RplgImportResult::Refused::Date) Text1->setFocus();
    });
}

void BalanceReportScreen::Command5_Click()
{
    ScreenRun run(this);
    kit::guarded(session_, [this] {
        if (!session_.mayAdd(QString::fromLatin1(kBalanceReportMenu))) return refuseRight(session_, "calculate");
        const QDate date = reportDate();
        const QDate mtmT1 = ticked(Check1) ? kit::readOptionalDate(session_, *Text9, QStringLiteral("MTM T1 Date")) : QDate();
        const QDate ucc = ticked(Check1) ? QDate() : kit::readOptionalDate(session_, *Text3, QStringLiteral("UCC Date"));
        // Rows built over a day without its balances would stay, stale, once the balances are made.
        requireDays(session_, DayFile::FundsSecurities, date, date);
        BusyCursor busy(session_.ui());
        if (ticked(Check1)) {
            RatioInputs in;
            in.date = date;
            in.mtmT1 = mtmT1;
            in.proClient = state_.proClient;
            in.ledgerTable = state_.ledgerTable;
            in.memberId = state_.memberId;
            showdata_SUMV(session_, in);
        } else {
            ShortfallInputs in;
            in.date = date;
            in.ucc = ucc;
            in.finBal = ticked(Check3);
            in.memberId = state_.memberId;
            showdata_KAVRO(session_, in);
        }
        session_.ui().message(QStringLiteral("Calculated"), messageTitle(), Icon::Information);
    });
}

void BalanceReportScreen::fill(bool format)
{
    kit::guarded(session_, [this, format] {
        shown_.reset();
        const QDate date = reportDate();
        // The grid keeps nothing of an earlier view while the date lacks its balances.
        Grid1->setRows(1);
        requireDays(session_, DayFile::FundsSecurities, date, date);
        const ViewQuery q = format ? showFormatQuery(session_, date, Text2->text(), state_.commodity)
                                   : showCalcQuery(session_, date, Text2->text());
        Result rows = session_.db().query(q.sql, q.binds);
        kit::showRows(rows, *Grid1);
        shown_ = Shown{Text1->text(), Text2->text(), Combo2->currentText(), format};
        if (!Grid1->hasDataRows()) tellNoDataFound(session_.ui(), Text1->text());
    });
}

void BalanceReportScreen::Command2_Click() { fill(false); }

void BalanceReportScreen::Command7_Click() { fill(true); }

void BalanceReportScreen::Command6_Click()
{
    kit::guarded(session_, [this] {
        reportDate();
        const Shown now{Text1->text(), Text2->text(), Combo2->currentText(), shown_ ? shown_->format : false};
        if (!shown_ || !(*shown_ == now)) {
            session_.ui().message(QStringLiteral("Press Show Calc or Show(Format) for the date and boxes shown before Export."),
                                  validateTitle(), Icon::Information);
            return;
        }
        requireDays(session_, DayFile::FundsSecurities, kit::boxDate(Text1->text()), kit::boxDate(Text1->text()));
        const QString name = gridExportName(Combo2->currentText(), state_.memberId, kit::boxDate(Text1->text()));
        const QString path = safeFilePath(session_.programFolder(), name);
        const std::optional<QString> written =
            exportGridFile(session_.ui(), *Grid1, path, GridFile::Csv, GridExport::upload(), Text1->text());
        if (written) session_.ui().message(QStringLiteral("File Successfully Exported : ") + *written, messageTitle(), Icon::Information);
    });
}

void BalanceReportScreen::Command8_Click()
{
    kit::guarded(session_, [this] {
        AllocationFileInputs in;
        in.date = reportDate();
        in.previousBill = kit::readOptionalDate(session_, *Text9, QStringLiteral("MTM T1 Date"));
        in.exch = Combo2->currentText();
        in.segments = Text2->text();
        in.vandu = ticked(Check2);
        in.memberId = state_.memberId;
        in.commodity = state_.commodity;
        in.today = GetServerDate(session_);
        BusyCursor busy(session_.ui());
        if (const std::optional<QString> path = EXPFORMAT(session_, in, session_.programFolder()))
            session_.ui().message(QStringLiteral("Successfully ExPorted :") + *path, messageTitle(), Icon::Information);
    });
}

void BalanceReportScreen::Command4_Click() { close(); }

void BalanceReportScreen::enbalmst_Click()
{
    if (masters_) {
        showWindow(masters_);
        return;
    }
    QWidget* w = openBalanceMasters(session_, QString::fromLatin1(kBalanceReportMenu), parentWidget());
    if (!w) return;
    masters_ = w;
    showNewWindow(w);
}

QWidget* openBalanceReport(Session& session, QWidget* parent)
{
    if (!session.mayView(QString::fromLatin1(kBalanceReportMenu))) {
        refuseRight(session, "view the report");
        return nullptr;
    }
    return new BalanceReportScreen(session, parent);
}

}  // namespace tamvex::balance
