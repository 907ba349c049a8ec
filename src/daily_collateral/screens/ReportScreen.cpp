#include "daily_collateral/screens/ReportScreen.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QRegularExpression>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "core/import/ImportSamples.h"
#include "core/rules/DateRoutines.h"
#include "core/rules/DayCoverage.h"
#include "core/schema/OwnTable.h"
#include "core/screen/DateBoxes.h"
#include "core/screen/Refusal.h"
#include "core/screen/ScreenBlocks.h"
#include "core/session/ErrorMessage.h"
#include "core/session/Session.h"
#include "core/shell/MenuRegistry.h"
#include "daily_collateral/DailyCollateralScreenParts.h"
#include "daily_collateral/chain/Calc.h"
#include "daily_collateral/chain/ChainSteps.h"
#include "daily_collateral/margin_detail/MarginDetailScreen.h"
#include "daily_collateral/masters/FundEntryScreen.h"
#include "daily_collateral/screens/CollateralImports.h"
#include "daily_collateral/screens/ReportCaptions.h"
#include "daily_collateral/screens/ReportDateEntry.h"
#include "daily_collateral/screens/ReportDisplay.h"
#include "daily_collateral/screens/ReportStartup.h"
#include "daily_collateral/screens/ShortageViews.h"
#include "daily_collateral/screens/UploadExport.h"
#include "daily_collateral/tables/ReportTables.h"
#include "platform/db/Catalog.h"
#include "platform/db/Db.h"
#include "platform/ui/DisplayFormat.h"
#include "platform/io/SafeFileName.h"
#include "platform/ui/FileExport.h"
#include "platform/ui/GridFill.h"
#include "platform/ui/InputHelpers.h"
#include "platform/ui/ReportGrid.h"
#include "platform/ui/ReportGridModel.h"
#include "platform/ui/ScreenRun.h"
#include "platform/ui/Ui.h"
#include "platform/ui/WindowFit.h"

namespace tamvex::daily {

namespace {

const QString kScreenValidate = QStringLiteral("Validate");
const QString kScreenMessage = QStringLiteral("Message");
// Rows measured when the columns are fitted after a fill (with the captions).
constexpr int kFitSampleRows = 200;

template <class F>
void screenGuarded(Session& session, F&& f)
{
    try {
        f();
    } catch (const kit::Refusal& r) {
        session.ui().message(r.text(), kScreenValidate, Icon::Information);
    } catch (const std::exception& e) {
        ShowErrorMessage(session, e);
    }
}

void refuseRight(Session& session, const char* what)
{
    session.ui().message(QStringLiteral("You have no right to %1 in this screen!").arg(QString::fromLatin1(what)),
                         kScreenValidate, Icon::Information);
}

// A file import's frame: "File Name", the path, browse, Import and the line counter.
struct ImportFrameNames {
    const char *frame, *label, *path, *browse, *import, *counter;
};
QGroupBox* importFrame(const QString& caption, const ImportFrameNames& n, QLineEdit*& path, QPushButton*& browse,
                       QPushButton*& import, QLineEdit*& counter)
{
    auto* frame = named(new QGroupBox(caption), n.frame);
    auto* g = new QGridLayout(frame);
    path = named(new QLineEdit, n.path);
    browse = screenButton(QStringLiteral("..."), n.browse);
    import = screenButton(QStringLiteral("Import"), n.import);
    counter = named(new QLineEdit, n.counter);
    g->addWidget(named(new QLabel(QStringLiteral("File Name")), n.label), 0, 0);
    g->addWidget(path, 0, 1);
    g->addWidget(browse, 0, 2);
    g->addWidget(import, 1, 0);
    g->addWidget(counter, 1, 1);
    return frame;
}

// The 65-field screen's views, in the order Show tests their boxes.
enum ScreenView { kViewShortage, kViewVariable, kViewVariableDateWise };

}  // namespace

DailyReportScreen::DailyReportScreen(Session& session, ReportScreen screen, QWidget* parent)
    : QWidget(parent), session_(session), screen_(screen)
{
    buildControls();
    screenGuarded(session_, [this] { Form_Load(); });
}

DailyReportScreen::~DailyReportScreen() = default;

QString DailyReportScreen::menuKey() const
{
    return QString::fromLatin1(screen_ == ReportScreen::Daily51 ? kDailyReportMenu : kDailyReport65Menu);
}

void DailyReportScreen::buildControls()
{
    const bool old = screen_ == ReportScreen::Daily51;
    const bool main = screen_ == ReportScreen::Daily65;
    const bool reportNew = screen_ == ReportScreen::ReportNew;
    setObjectName(old ? QStringLiteral("Report_daily") : main ? QStringLiteral("Report_daily_N") : QStringLiteral("Report_daily_2024"));
    setWindowTitle(reportNew ? QStringLiteral("Report New") : QStringLiteral("Report"));

    auto* top = new QVBoxLayout(this);
    menu_ = named(new QMenuBar(this), "MenuBar");
    det_cal = named(menu_->addAction(QStringLiteral("Detail Calculation")), "det_cal");
    mst = named(menu_->addAction(QStringLiteral("Master")), "mst");
    connect(det_cal, &QAction::triggered, this, [this] { openMarginDetail(session_, menuKey(), parentWidget()); });
    connect(mst, &QAction::triggered, this, [this] { openFundEntrySave(session_, menuKey(), parentWidget()); });
    if (main) {
        CC01_SEG = named(menu_->addAction(QStringLiteral("CC01")), "CC01_SEG");
        connect(CC01_SEG, &QAction::triggered, this, &DailyReportScreen::CC01_SEG_Click);
    }
    top->setMenuBar(menu_);

    auto* boxes = new QGridLayout;
    Text1 = named(new QLineEdit, "Text1");
    Text2 = named(new QLineEdit, "Text2");
    Text8 = named(new QLineEdit(this), "Text8");
    Text8->setVisible(false);
    Text4 = named(new QLineEdit, "Text4");
    Combo1 = named(new QComboBox, "Combo1");
    Combo1->setEditable(true);
    Combo1->addItems({QStringLiteral("NCL"), QStringLiteral("ICCL")});
    Combo5 = named(new QComboBox, "Combo5");
    Combo4 = named(new QComboBox, "Combo4");
    for (QComboBox* c : {Combo1, Combo5, Combo4}) {
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
    }
    kit::addCaptioned(boxes, 0, 0, "Date", Text1);
    boxes->addWidget(Text2, 0, 2);
    kit::addCaptioned(boxes, 0, 3, "Segment", Text4);
    kit::addCaptioned(boxes, 0, 5, "Exch", Combo1);
    boxes->addWidget(new QLabel(old ? QStringLiteral("NSE SettNo") : QStringLiteral("NSE Date")), 1, 0);
    boxes->addWidget(Combo5, 1, 1);
    boxes->addWidget(new QLabel(old ? QStringLiteral("BSE SettNo") : QStringLiteral("BSE Date")), 1, 3);
    boxes->addWidget(Combo4, 1, 4);
    top->addLayout(boxes);

    auto* checks = new QHBoxLayout;
    const auto check = [&](QCheckBox*& box, const char* name, const char* caption, bool present) {
        if (!present) return;
        box = named(new QCheckBox(QString::fromLatin1(caption)), name);
        checks->addWidget(box);
    };
    check(Check1, "Check1", "New", !reportNew);
    check(Check2, "Check2", "Shortage Client", !reportNew);
    check(Check3, "Check3", "Peak Shortage Client ", !reportNew);
    check(Check4, "Check4", "Variable Networth", main);
    check(Check5, "Check5", "Variable Networth DateWise", main);
    check(Check6, "Check6", "COM", main);
    check(Check7, "Check7", "CC01", main);
    check(Check8, "Check8", "01SEP2023", main);
    kit::addButtonsRight(checks, {{Command2, "Calc", "Command2"},
                                  {Command5, "Show", "Command5"},
                                  {Command6, "Export", "Command6"},
                                  {Command4, "Exit(Esc)", "Command4"}});
    top->addLayout(checks);

    Grid1 = kit::addGrid(top);
    Grid1->setFixedRows(1);

    auto* frames = new QHBoxLayout;
    QGroupBox* approved = importFrame(
        QStringLiteral("Ap(SEGMENT(FO/CM/CD/MCX/NCDEX),ISIN,OPMQTY,MWPERMITQTY,FLAG(CASH/NON-CASH),APPROVED,FROMDATE,TODATE)"),
        {"Frame1", "Label4", "Text3", "Command1", "Command3", "Text5"}, Text3, Command1, Command3, Text5);
    Command9 = screenButton(QStringLiteral("Update Blank Scrip"), "Command9");
    static_cast<QGridLayout*>(approved->layout())->addWidget(Command9, 1, 2);
    QGroupBox* mtm = importFrame(QStringLiteral("OPTMTM FILE FOR FO"), {"Frame2", "Label5", "Text7", "Command8", "Command7", "Text6"},
                                 Text7, Command8, Command7, Text6);
    frames->addWidget(approved, 3);
    frames->addWidget(mtm, 2);
    top->addLayout(frames);

    for (QLineEdit* e : {Text1, Text2, Text4, Text3, Text7}) {
        enterAsTab(e);
        selectAllOnFocus(e);
    }
    for (QComboBox* c : {Combo1, Combo5, Combo4}) enterAsTab(c->lineEdit());
    Text1->installEventFilter(this);
    Text2->installEventFilter(this);
    Combo1->lineEdit()->installEventFilter(this);
    Combo1->installEventFilter(this);

    connect(Command2, &QPushButton::clicked, this, &DailyReportScreen::Command2_Click);
    connect(Command4, &QPushButton::clicked, this, &DailyReportScreen::Command4_Click);
    connect(Command5, &QPushButton::clicked, this, &DailyReportScreen::Command5_Click);
    connect(Command6, &QPushButton::clicked, this, &DailyReportScreen::Command6_Click);
    connect(Command1, &QPushButton::clicked, this, &DailyReportScreen::Command1_Click);
    connect(Command3, &QPushButton::clicked, this, &DailyReportScreen::Command3_Click);
    connect(Command9, &QPushButton::clicked, this, &DailyReportScreen::Command9_Click);
    connect(Command8, &QPushButton::clicked, this, &DailyReportScreen::Command8_Click);
    connect(Command7, &QPushButton::clicked, this, &DailyReportScreen::Command7_Click);
    if (Check4) connect(Check4, &QCheckBox::clicked, this, &DailyReportScreen::Check4_Click);
    exitOnEscape(this, [this] { Command4_Click(); });

    resize(1100, 700);
}

bool DailyReportScreen::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        if (watched == Text1) Text1_LostFocus();
        else if (watched == Text2) Text2_LostFocus();
        else if (watched == Combo1 || watched == Combo1->lineEdit()) {
            // Moving between the list and its edit box is no focus loss of the list.
            QWidget* now = QApplication::focusWidget();
            if (now != Combo1 && now != Combo1->lineEdit()) Combo1_LostFocus();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void DailyReportScreen::Form_Load()
{
    const ReportScreenValues v = startReportScreen(session_, screen_, session_.mayEdit(menuKey()));
    mTmPan = v.tmPan;
    mProClient = v.proClient;
    mBalanceTable = v.balanceTable;
    Combo1->clear();
    Combo1->addItems(v.exchItems);
    Combo1->setEditText(v.exchText);
    GridHeader();
    Grid1->setRows(2);
    // The report of the last trading day, its boxes filled as leaving the Date fills them.
    if (const std::optional<QDate> day = LastTradeDate(session_)) {
        Text1->setText(dateBoxText(*day));
        Text1_LostFocus();
    }
}

void DailyReportScreen::GridHeader()
{
    const QStringList captions = reportCaptions(screen_, Text4->text(), Combo1->currentText(), ticked(Check6));
    Grid1->setCols(reportGridColumns(screen_));
    for (int c = 0; c < captions.size(); ++c) Grid1->setCellText(0, c + 1, captions[c]);
}

bool DailyReportScreen::ticked(const QCheckBox* box) const { return box && box->checkState() == Qt::Checked; }

QDate DailyReportScreen::boxDate(const QLineEdit* box) const
{
    return kit::boxDate(box->text());
}

void DailyReportScreen::Text1_LostFocus()
{
    screenGuarded(session_, [this] {
        ValidateDateTextBox(session_, *Text1);
        const QDate date = boxDate(Text1);
        if (!date.isValid()) return;
        kit::followFrom(Text1, Text2);
        Text8->setText(dateBoxText(date.addMonths(-12)));
        const RateBoxes boxes = lookUpRateBoxes(session_, screen_, date);
        if (!boxes.lookedUp) return;
        if (boxes.settDate.isValid()) mSettDate = boxes.settDate;
        Combo5->setEditText(boxes.nse);
        Combo4->setEditText(boxes.bse);
    });
}

void DailyReportScreen::Text2_LostFocus()
{
    screenGuarded(session_, [this] { ValidateDateTextBox(session_, *Text2); });
}

void DailyReportScreen::Combo1_LostFocus() { GridHeader(); }

void DailyReportScreen::Check4_Click() { Command2->setEnabled(!ticked(Check4)); }

void DailyReportScreen::Command4_Click() { close(); }

void DailyReportScreen::Command2_Click()
{
    screenGuarded(session_, [this] {
        if (!session_.mayAdd(menuKey())) return refuseRight(session_, "calculate");
        const kit::DateRange period = reportPeriod();
        const CalcInputs in = calcInputs(period.from, period.to);
        if (!calc(in)) return;
        if (countReportRows(session_, showRequest()) == 0)
            return tellNoDataFound(session_.ui(), in.reportDate.toString(QStringLiteral("dd-MM-yyyy")) +
                                                      QStringLiteral(": Calc stored no client rows"));
        session_.ui().message(QStringLiteral("Done "), kScreenMessage, Icon::Information);
    });
}

CalcInputs DailyReportScreen::calcInputs(const QDate& from, const QDate& to) const
{
    CalcInputs in;
    in.screen = screen_;
    in.reportDate = from;
    in.toDate = to;
    in.segments = Text4->text();
    in.newBox = ticked(Check1);
    in.cc01 = ticked(Check7);
    in.rules01Sep2023 = ticked(Check8);
    in.nseRate = Combo5->currentText();
    in.bseRate = Combo4->currentText();
    in.tmPan = mTmPan;
    in.proClient = mProClient;
    in.balanceTable = mBalanceTable;
    return in;
}

bool DailyReportScreen::calc(const CalcInputs& in, bool ofTheBoxes)
{
    ChainSteps steps = chainSteps ? chainSteps() : installedChainSteps();
    CalcDone done;
    if (!runCalc(session_, in, steps, &done)) return false;
    if (!ofTheBoxes) return true;
    mValuePctExpr = done.valuePct;
    if (done.settDate.isValid()) mSettDate = done.settDate;
    if (done.rateDate.isValid()) mRateDate = done.rateDate;
    return true;
}

kit::DateRange DailyReportScreen::reportPeriod() const
{
    return kit::readRange(session_, *Text1, *Text2, QStringLiteral("Date"), QStringLiteral("To Date"));
}

void DailyReportScreen::requireReportDays()
{
    reportPeriod();
    // Each listing checks the table it reads.
    const ReportListing listing = listingFor(session_, screen_);
    const DayFile kind = listing == ReportListing::Final                             ? DayFile::DailyCollateral
                         : listing == ReportListing::ClearingMember && ticked(Check1) ? DayFile::DailyAllocated
                                                                                       : DayFile::DailyAssembled;
    const QDate from = boxDate(Text1);
    if (!from.isValid()) return;
    const QDate boxTo = boxDate(Text2);
    const QDate to = boxTo.isValid() && boxTo > from ? boxTo : from;
    BuildDay build;
    if (session_.mayAdd(menuKey()))
        build = [this, from, kind](const QDate& day) {
            CalcInputs in = calcInputs(day, day);
            // A later day of the period is valued as its own Date would be.
            if (day != from)
                if (const RateBoxes boxes = lookUpRateBoxes(session_, screen_, day); boxes.lookedUp) {
                    in.nseRate = boxes.nse;
                    in.bseRate = boxes.bse;
                }
            // A Calc that cannot run has said why: the days still missing are named after it.
            if (!calc(in, day == from))
                throw kit::Refusal(missingDaysText(kind, missingDays(session_, kind, day, day)));
        };
    requireDays(session_, kind, from, to, build);
}

ShowRequest DailyReportScreen::showRequest() const
{
    ShowRequest request;
    request.screen = screen_;
    request.date = boxDate(Text1);
    request.segments = Text4->text();
    request.newBox = ticked(Check1);
    request.tmPan = mTmPan;
    return request;
}

DailyReportScreen::Shown DailyReportScreen::boxesNow() const
{
    return {Text1->text(), Text2->text(), Text4->text(), ticked(Check2), ticked(Check3), ticked(Check4), ticked(Check5)};
}

void DailyReportScreen::fitColumns()
{
    // Captions and the first rows decide: the rows below hold the same kinds of values. A
    // column of numbers with decimals holds amounts: shown to the paisa (the upload file
    // writes the cells' own texts). They stay at the left, under captions of a sentence.
    static const QRegularExpression number(QStringLiteral("^-?[0-9]+(\\.[0-9]+)?$"));
    ReportGridModel* model = Grid1->model();
    const QFontMetrics metrics(Grid1->view()->font());
    const int rows = std::min(Grid1->rows(), kFitSampleRows + 1);
    for (int c = 1; c < Grid1->cols(); ++c) {
        bool numbers = true, point = false;
        for (int r = Grid1->fixedRows(); r < rows && numbers; ++r) {
            const QString t = model->textView(r, c).toString();
            if (t.isEmpty()) continue;
            numbers = number.match(t).hasMatch();
            point = point || t.contains(QLatin1Char('.'));
        }
        const bool amounts = numbers && point;
        Grid1->setColumnFormat(c, amounts ? QStringLiteral("0.00") : QString());
        int width = 0;
        for (int r = 0; r < rows; ++r) width = std::max(width, metrics.horizontalAdvance(Grid1->displayText(r, c)));
        Grid1->setColumnWidth(c, width + 12);
    }
}

void DailyReportScreen::showView(int view)
{
    SideView side = SideView::Shortage;
    if (view == kViewShortage) side = ticked(Check2) ? SideView::Shortage : SideView::PeakShortage;
    else side = view == kViewVariable ? SideView::VariableNetworth : SideView::VariableNetworthDateWise;
    const QString margins = sideViewMarginTable(side);
    if (!margins.isEmpty() && !Catalog(session_.db()).tableExists(session_.USER, margins)) {
        session_.ui().message(QStringLiteral("No data in %1. Run \"Calc\" first.").arg(margins), kScreenValidate,
                              Icon::Information);
        return;
    }
    const ViewQuery q = sideViewQuery(session_, side, boxDate(Text1), boxDate(Text2));
    FillGridFromRecordset(session_.db(), q.sql, q.binds, *Grid1);
    fitColumns();
    Grid1->refresh();
    shown_ = boxesNow();
}

void DailyReportScreen::SHORTAGE_REP() { screenGuarded(session_, [this] { showView(kViewShortage); }); }
void DailyReportScreen::VARIABLE_REP() { screenGuarded(session_, [this] { showView(kViewVariable); }); }
void DailyReportScreen::VARIABLE_REP_DT() { screenGuarded(session_, [this] { showView(kViewVariableDateWise); }); }

void DailyReportScreen::Command5_Click()
{
    ScreenRun run(this);
    bool complete = false;
    screenGuarded(session_, [this, &complete] {
        requireReportDays();
        complete = true;
    });
    if (!complete) {
        // Nothing of a period with missing days stays on the grid for Export.
        shown_.reset();
        Grid1->setRows(1);
        Grid1->refresh();
        return;
    }
    if (ticked(Check2) || ticked(Check3)) return SHORTAGE_REP();
    if (ticked(Check4)) return VARIABLE_REP();
    if (ticked(Check5)) return VARIABLE_REP_DT();
    screenGuarded(session_, [this] {
        shown_.reset();
        if (screen_ != ReportScreen::ReportNew) GridHeader();
        Grid1->setRows(1);
        const ShowRequest request = showRequest();
        BusyCursor busy(session_.ui());
        // Rows go in undrawn; the grid is drawn once.
        const qint64 rows = listReportRows(session_, request, [this](const QString& row) { Grid1->addItem(row, false); });
        fitColumns();
        Grid1->refresh();
        shown_ = boxesNow();
        if (rows == 0 && request.date.isValid() &&
            (listingFor(session_, screen_) != ReportListing::Final || requireRows(session_, kEnDailyReportFinal, "WDATE", request.date)))
            tellNoDataFound(session_.ui(), Text1->text());
    });
}

void DailyReportScreen::Command6_Click()
{
    ScreenRun run(this);
    screenGuarded(session_, [this] {
        reportPeriod();
        if (!shown_) {
            session_.ui().message(QStringLiteral("Nothing is shown yet: press Show before Export."), kScreenValidate,
                                  Icon::Information);
            return;
        }
        if (!(*shown_ == boxesNow())) {
            session_.ui().message(QStringLiteral("The boxes have changed since the last Show: press Show again before Export."),
                                  kScreenValidate, Icon::Information);
            return;
        }
        requireReportDays();
        UploadNameInputs name;
        name.screen = screen_;
        name.variableNetworth = ticked(Check4);
        name.ilvar = isIlvar(session_);
        name.tmPan = mTmPan;
        name.toDate = Text2->text();
        name.segments = Text4->text();
        const QString path = safeFilePath(session_.programFolder(), uploadFileName(name));
        // The 51- and 65-field screens write the same name: an existing file is replaced only
        // when the user agrees.
        const std::optional<QString> written = exportGridFile(session_.ui(), *Grid1, path, GridFile::Csv, GridExport::upload(),
                                                              shown_->text1 + (shown_->text2.isEmpty() || shown_->text2 == shown_->text1
                                                                                   ? QString()
                                                                                   : QStringLiteral(" to ") + shown_->text2));
        if (written)
            session_.ui().message(QStringLiteral("File Successfully Exported : ") + *written, kScreenMessage, Icon::Information);
    });
}

void DailyReportScreen::Command1_Click() { browseImportFile(session_, Text3); }

void DailyReportScreen::Command8_Click() { browseImportFile(session_, Text7); }

void DailyReportScreen::Command3_Click()
{
    ScreenRun run(this);
    screenGuarded(session_, [this, &run] {
        if (!session_.mayAdd(menuKey())) return refuseRight(session_, "import");
        const ImportOutcome o = importApprovedSecurities(session_, Text3->text(), [this, &run](qint64 n) {
            Text5->setText(QString::number(n));
            run.step(QEventLoop::ExcludeUserInputEvents);
        });
        if (o.refused == ImportOutcome::Refused::File) Text3->setFocus();
    });
}

void DailyReportScreen::Command9_Click()
{
    screenGuarded(session_, [this] {
        if (!session_.mayEdit(menuKey())) return refuseRight(session_, "update");
        updateBlankScrip(session_);
    });
}

void DailyReportScreen::Command7_Click()
{
    ScreenRun run(this);
    screenGuarded(session_, [this, &run] {
        if (!session_.mayAdd(menuKey())) return refuseRight(session_, "import");
        kit::readOptionalDate(session_, *Text1, QStringLiteral("Date"));
        const ImportOutcome o = importOptionMtm(session_, Text7->text(), Text1->text(), [this, &run](qint64 n) {
            Text6->setText(QString::number(n));
            run.step(QEventLoop::ExcludeUserInputEvents);
        });
        if (o.refused == ImportOutcome::Refused::File) Text7->setFocus();
        if (o.refused == ImportOutcome::Refused::Date) Text1->setFocus();
    });
}

void DailyReportScreen::CC01_SEG_Click()
{
    if (reportNew_) {
        showWindow(reportNew_);
        return;
    }
    QWidget* w = openReportNew(session_, parentWidget());
    if (!w) return;
    reportNew_ = w;
    showNewWindow(w);
}

namespace {

QWidget* openDailyScreen(Session& session, QWidget* parent, ReportScreen screen, const char* menu)
{
    if (!session.mayView(QString::fromLatin1(menu))) {
        refuseRight(session, "view the report");
        return nullptr;
    }
    return new DailyReportScreen(session, screen, parent);
}

}  // namespace

QWidget* openReportDaily(Session& session, QWidget* parent)
{
    return openDailyScreen(session, parent, ReportScreen::Daily51, kDailyReportMenu);
}

QWidget* openReportDailyN(Session& session, QWidget* parent)
{
    return openDailyScreen(session, parent, ReportScreen::Daily65, kDailyReport65Menu);
}

QWidget* openReportNew(Session& session, QWidget* parent)
{
    return openDailyScreen(session, parent, ReportScreen::ReportNew, kDailyReport65Menu);
}

}  // namespace tamvex::daily
