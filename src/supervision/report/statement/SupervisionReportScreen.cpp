#include "supervision/report/statement/SupervisionReportScreen.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "core/rules/DateRoutines.h"
#include "core/screen/DateBoxes.h"
#include "core/screen/DayRange.h"
#include "core/screen/ScreenBlocks.h"
#include "core/screen/ScreenSupport.h"
#include "core/session/Session.h"
#include "core/session/SessionLoaders.h"
#include "platform/ui/DisplayFormat.h"
#include "platform/ui/FileExport.h"
#include "platform/ui/InputHelpers.h"
#include "platform/ui/ReportGrid.h"
#include "platform/ui/ScreenRun.h"
#include "platform/ui/Ui.h"
#include "platform/ui/WindowFit.h"
#include "supervision/report/drilldown/GroupDetail.h"
#include "supervision/report/lists/EnhSupRecord.h"
#include "supervision/report/masters/AcHeadDetail.h"
#include "supervision/report/masters/EnhSuper.h"
#include "supervision/report/statement/Statement.h"

namespace tamvex {

namespace trial_screen {

const QString kValidate = QStringLiteral("Validate");
const QString kMessage = QStringLiteral("Message");

QString boxText(const QDate& d) { return d.isValid() ? kit::dateText(d) : QString(); }

// The columns' widths, each widened where its texts need more (`fitted` columns only; a
// width of 0 hides the column).
void setWidths(ReportGrid& g, const std::vector<int>& widths, std::initializer_list<int> fitted)
{
    for (int c = 0; c < int(widths.size()); ++c) g.setColumnWidth(c, widths[size_t(c)]);
    for (int c : fitted) {
        g.autoFit(c);
        g.setColumnWidth(c, std::max(widths[size_t(c)], g.columnWidth(c)));
    }
}

}  // namespace trial_screen

FRmTrialNet::FRmTrialNet(Session& session, QWidget* parent)
    : kit::ReportScreen(session, parent, "FRmTrialNet", QStringLiteral("Vevevedd SuperVision Report"))
{
    auto* top = new QVBoxLayout(this);
    auto* menuBar = named(new QMenuBar(this), "MenuBar");
    enhso = menuBar->addAction(QStringLiteral("Vevevedd Supervision Record"));
    enhso->setObjectName(QStringLiteral("enhso"));
    bnkgrp = menuBar->addAction(QStringLiteral("Bank Grouping"));
    bnkgrp->setObjectName(QStringLiteral("bnkgrp"));
    top->setMenuBar(menuBar);

    Text1 = dateBox("Text1", false);
    Text3 = dateBox("Text3");
    Text4 = dateBox("Text4");
    Text7 = dateBox("Text7");
    Text5 = dateBox("Text5");
    Text6 = dateBox("Text6");
    Text2 = named(new QLineEdit, "Text2");
    upperCaseInput(Text2);
    enterAsTab(Text2);
    Combo2 = named(new QComboBox, "Combo2");
    Combo2->addItems({QStringLiteral("NSE"), QStringLiteral("BSE"), QStringLiteral("MCX"), QStringLiteral("NCDEX")});
    Combo6 = named(new QComboBox, "Combo6");
    Combo6->addItems({QStringLiteral("MG13"), QStringLiteral("RS13")});
    Combo1 = named(new QComboBox, "Combo1");
    Combo1->addItems({QStringLiteral("MG13"), QStringLiteral("MG18"), QStringLiteral("BOTH")});

    auto* boxes = new QGridLayout;
    boxes->addWidget(new QLabel(QStringLiteral("As On Date")), 0, 0);
    boxes->addWidget(Text1, 0, 1);
    boxes->addWidget(new QLabel(QStringLiteral("Margin Date")), 0, 2);
    boxes->addWidget(Text3, 0, 3);
    boxes->addWidget(new QLabel(QStringLiteral("Curr Margin Date")), 0, 4);
    boxes->addWidget(Text4, 0, 5);
    boxes->addWidget(new QLabel(QStringLiteral("COM Margin Date")), 0, 6);
    boxes->addWidget(Text7, 0, 7);
    boxes->addWidget(new QLabel(QStringLiteral("Date Range")), 1, 0);
    boxes->addWidget(Text5, 1, 1);
    boxes->addWidget(Text6, 1, 3);
    boxes->addWidget(new QLabel(QStringLiteral("PRO Client")), 1, 4);
    boxes->addWidget(Text2, 1, 5, 1, 3);
    boxes->addWidget(new QLabel(QStringLiteral("Exchange")), 2, 0);
    boxes->addWidget(Combo2, 2, 1);
    boxes->addWidget(Combo6, 2, 3);
    boxes->addWidget(Combo1, 2, 5);
    boxes->setColumnStretch(8, 1);
    top->addLayout(boxes);

    auto* checks = new QHBoxLayout;
    Check1 = named(new QCheckBox(QStringLiteral("Kavro")), "Check1");
    Check2 = named(new QCheckBox(QStringLiteral("TVN")), "Check2");
    Check3 = named(new QCheckBox(QStringLiteral("New Format 01-06-2020")), "Check3");
    Check7 = named(new QCheckBox(QStringLiteral("New Format 10-01-2022")), "Check7");
    Check8 = named(new QCheckBox(QStringLiteral("Stock Rplg Exch Wise")), "Check8");
    Check19 = named(new QCheckBox(QStringLiteral("Include TM Code")), "Check19");
    Frame3 = named(new QGroupBox(QStringLiteral("Mandatory")), "Frame3");
    auto* mandatory = new QHBoxLayout(Frame3);
    Check5 = named(new QCheckBox(QStringLiteral("EmailNo ")), "Check5");
    Check4 = named(new QCheckBox(QStringLiteral("Mobileno")), "Check4");
    Check6 = named(new QCheckBox(QStringLiteral("PanNo")), "Check6");
    for (QCheckBox* c : {Check5, Check4, Check6}) mandatory->addWidget(c);
    for (QWidget* w : std::initializer_list<QWidget*>{Check1, Check2, Check3, Check7, Check8, Check19, Frame3})
        checks->addWidget(w);
    checks->addStretch();
    Check1->hide();
    Check2->hide();
    top->addLayout(checks);

    auto* buttons = new QHBoxLayout;
    kit::addButtons(buttons, {{Command5, "Calc Data", "Command5"},
                              {Command1, "Save Calc Data", "Command1"},
                              {Command2, "Show Save Data", "Command2"},
                              {Command3, "Calc && Save Data", "Command3"},
                              {cmdStop, "Stop", "cmdStop"},
                              {Command6, "Export For Upload", "Command6"},
                              {Command8, "E&xport ", "Command8"},
                              {Command4, "Exit(Esc)", "Command4"}});
    cmdStop->setEnabled(false);
    // The progress goes after the buttons, before the row's stretch.
    lblProgress = named(new QLabel, "lblProgress");
    buttons->insertWidget(buttons->count() - 1, lblProgress);
    top->addLayout(buttons);

    auto* grids = new QHBoxLayout;
    Grid1 = named(new ReportGrid, "Grid1");
    Grid3 = named(new ReportGrid, "Grid3");
    grids->addWidget(Grid1, 3);
    grids->addWidget(Grid3, 5);
    top->addLayout(grids, 1);

    setTabOrder(Text1, Text3);
    setTabOrder(Text3, Text4);
    setTabOrder(Text4, Text7);
    setTabOrder(Text7, Text5);
    setTabOrder(Text5, Text6);
    setTabOrder(Text6, Text2);

    kit::onLeave(Text1, [this] { Text1_LostFocus(); });
    connect(Command5, &QPushButton::clicked, this, &FRmTrialNet::Command5_Click);
    connect(Command1, &QPushButton::clicked, this, &FRmTrialNet::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &FRmTrialNet::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &FRmTrialNet::Command3_Click);
    connect(cmdStop, &QPushButton::clicked, this, &FRmTrialNet::stopRange);
    connect(Command6, &QPushButton::clicked, this, &FRmTrialNet::Command6_Click);
    connect(Command8, &QPushButton::clicked, this, &FRmTrialNet::Command8_Click);
    connect(Command4, &QPushButton::clicked, this, &FRmTrialNet::Command4_Click);
    connect(enhso, &QAction::triggered, this, &FRmTrialNet::enhso_Click);
    connect(bnkgrp, &QAction::triggered, this, &FRmTrialNet::bnkgrp_Click);
    connect(Grid3->view(), &QTableView::doubleClicked, this, [this](const QModelIndex& i) { Grid3_Pick(i.row()); });

    resize(1280, 760);
    kit::guarded(session_, [this] { Form_Load(); });
    Text1->setFocus();
}

FRmTrialNet::~FRmTrialNet() = default;

Group_detail* FRmTrialNet::groupDetail() const { return detail_; }

void FRmTrialNet::Form_Load()
{
    using trial_screen::boxText;
    // The option columns first: the financial year's read takes INCL_CLOSED with it.
    supv::prepareSupervisionTables(session_);
    LoadFinancialYear(session_);
    LoadSeparateDatabases(session_);
    const bool commodity = session_.gDbMode == QLatin1String("COM");
    Combo2->setCurrentText(commodity ? QStringLiteral("MCX") : QStringLiteral("NSE"));
    layOutTrialGrid(QStringLiteral("Trial Balance"), 90);
    Grid3->setCols(5);
    Grid3->setFixedRows(0);
    Grid3->setRows(supv::kStatementRows);
    trial_screen::setWidths(*Grid3, {10, 20, 60, 498, 90}, {});
    const QDate today = GetServerDate(session_);
    Text1->setText(kit::dateText(today));
    const QDate margin = supv::latestMarginDate(session_, today);
    Text3->setText(boxText(margin));
    Text4->setText(boxText(supv::latestCurrMarginDate(session_, today, margin)));
    settings_ = supv::loadSupervisionSettings(session_);
    if (settings_.loaded) {
        Text2->setText(settings_.proClient);
        for (auto [combo, text] : {std::pair{Combo6, settings_.marginFileType}, std::pair{Combo1, settings_.marginType}})
            if (combo->findText(text) >= 0) combo->setCurrentText(text);
    }
    if (session_.companyLike(QStringLiteral("KAVRO"))) {
        Check1->setChecked(true);
        Check1->show();
    } else if (session_.companyLike(QStringLiteral("NUVEX"))) {
        Check1->show();
    }
    if (session_.companyLike(QStringLiteral("TORV"))) {
        Check2->setChecked(true);
        Check2->show();
    }
}

void FRmTrialNet::layOutTrialGrid(const QString& title, int amountWidth)
{
    ReportGrid& g = *Grid1;
    g.setAutoRedraw(false);
    g.setCols(6);
    g.setRows(5);
    g.setFixedRows(5);
    for (int r = 0; r < 5; ++r)
        for (int c = 1; c < 6; ++c) g.setCellText(r, c, QString());
    g.setCellText(0, 1, session_.gCompanyName);
    g.setCellText(2, 1, title);
    for (int r = 0; r < 4; ++r) g.merge(r, 1, r, 5);
    const char* headings[] = {"Group", "A/C Code", "Account Head Name", "Amount (Rs)"};
    for (int c = 1; c <= 4; ++c) g.setCellText(4, c, QLatin1String(headings[c - 1]));
    g.setBold(0, 1, 4, 4);
    g.setColumnFormat(4, QStringLiteral("0.00"));
    g.setColumnNumeric(4, true);
    g.setColumnAlignment(4, Qt::AlignRight | Qt::AlignVCenter);
    trial_screen::setWidths(g, {10, 105, 50, 0, amountWidth, 10}, {});
    g.setAutoRedraw(true);
    g.refresh();
}

void FRmTrialNet::fillTrialGrid(const std::vector<supv::TrialRow>& lines)
{
    ReportGrid& g = *Grid1;
    g.setAutoRedraw(false);
    g.setRows(supv::kFirstLineRow);
    for (const supv::TrialRow& l : lines)
        g.addItem(QStringList{l.gr, l.code, l.name, amountText(l.amt), QString::number(l.ord)}.join(QLatin1Char('\t')),
                  false);
    // One empty row follows the last line.
    g.setRows(g.rows() + 1);
    trial_screen::setWidths(g, {10, 105, 50, 0, g.columnWidth(4), 10}, {1, 2, 4});
    g.setAutoRedraw(true);
    g.refresh();
}

std::vector<supv::TrialRow> FRmTrialNet::gridLines() const
{
    std::vector<supv::TrialRow> out;
    for (int r = supv::kFirstLineRow; r < Grid1->rows(); ++r) {
        supv::TrialRow l;
        l.gr = Grid1->cellText(r, 1);
        l.code = Grid1->cellText(r, 2);
        l.name = Grid1->cellText(r, 3);
        l.amt = Grid1->cellText(r, 4).toDouble();
        l.ord = Grid1->cellText(r, 5).toLongLong();
        out.push_back(l);
    }
    return out;
}

supv::CalcRequest FRmTrialNet::request() const
{
    supv::CalcRequest r;
    r.asOnDate = kit::readDate(session_, *Text1, QStringLiteral("As On Date"));
    r.marginDate = kit::readOptionalDate(session_, *Text3, QStringLiteral("Margin Date"));
    r.currMarginDate = kit::readOptionalDate(session_, *Text4, QStringLiteral("Curr Margin Date"));
    r.comMarginDate = kit::readOptionalDate(session_, *Text7, QStringLiteral("COM Margin Date"));
    r.proClient = Text2->text();
    r.marginType = Combo1->currentText();
    r.marginFileType = Combo6->currentText();
    r.kavro = Check1->isChecked();
    r.tvn = Check2->isChecked();
    r.newFormat20200601 = Check3->isChecked();
    r.newFormat20220110 = Check7->isChecked();
    r.stockRplgExchWise = Check8->isChecked();
    r.mobile = Check4->isChecked();
    r.email = Check5->isChecked();
    r.pan = Check6->isChecked();
    r.includeTmCode = Check19->isChecked();
    r.beforeJune2020 = beforeJune2020_;
    r.settings = settings_;
    return r;
}

void FRmTrialNet::applyMarginDates(const QDate& asOn)
{
    const supv::MarginDates d = supv::marginDatesFor(session_, asOn);
    Text3->setText(trial_screen::boxText(d.margin));
    Text4->setText(trial_screen::boxText(d.curr));
    Text7->setText(trial_screen::boxText(d.com));
    beforeJune2020_ = d.beforeJune2020;
}

void FRmTrialNet::Text1_LostFocus()
{
    ValidateDateTextBox(session_, *Text1);
    const QDate asOn = kit::boxDate(Text1->text());
    if (asOn.isValid()) kit::guarded(session_, [&] { applyMarginDates(asOn); });
}

bool FRmTrialNet::calcDay(const supv::CalcRequest& request)
{
    const std::vector<supv::TrialRow> lines = supv::calcData(session_, request);
    layOutTrialGrid(QStringLiteral("Trial Balance As On ") + Text1->text(), 100);
    fillTrialGrid(lines);
    linesDate_ = request.asOnDate;
    return supv::anyAmount(lines);
}

void FRmTrialNet::Command5_Click()
{
    if (!kit::allowed(session_, kSupervisionReportMenu, kit::Access::Add)) return;
    kit::guarded(session_, [this] {
        const supv::CalcRequest r = request();
        if (supv::kavroDateLocked(session_, r.asOnDate)) {
            session_.ui().message(QStringLiteral("Data is Locked for this date! Contact ADMIN to Release Lock "),
                                  trial_screen::kValidate, Icon::Critical);
            return;
        }
        bool found = false;
        {
            BusyCursor busy(session_.ui());
            found = calcDay(r);
        }
        if (!found) return tellNoDataFound(session_.ui(), kit::dateText(r.asOnDate) + QStringLiteral(": every amount is 0"));
        session_.ui().message(QStringLiteral("Successfully Calc"));
    });
}

void FRmTrialNet::Command1_Click()
{
    if (!kit::allowed(session_, kSupervisionReportMenu, kit::Access::Add)) return;
    kit::guarded(session_, [this] {
        const QDate date = kit::readDate(session_, *Text1, QStringLiteral("As On Date"));
        if (linesDate_ != date)
            throw kit::Refusal(linesDate_.isValid()
                                      ? QStringLiteral("The grid holds the lines of %1. Calculate or show the lines of %2 before saving.")
                                            .arg(kit::dateText(linesDate_), kit::dateText(date))
                                      : QStringLiteral("Calculate or show the lines of %1 before saving.").arg(kit::dateText(date)));
        if (supv::kavroDateLocked(session_, date)) {
            session_.ui().message(QStringLiteral("Data is Locked for this date! Contact ADMIN to Release Lock "),
                                  trial_screen::kValidate, Icon::Critical);
            return;
        }
        const qint64 changed = supv::saveTrialLines(session_, date, gridLines());
        if (changed == 0)
            session_.ui().message(QStringLiteral("No lines to save for %1.").arg(kit::dateText(date)), trial_screen::kValidate);
        else
            session_.ui().message(QStringLiteral("Successfully Updated"), trial_screen::kMessage);
    });
}

void FRmTrialNet::showdata_Grid3(const QDate& date) { fillStatementGrid(date, supv::buildStatement(session_, date)); }

void FRmTrialNet::fillStatementGrid(const QDate& date, const supv::StatementItems& items)
{
    const std::vector<QStringList> cells = supv::statementCells(items, Text1->text());
    ReportGrid& g = *Grid3;
    g.setAutoRedraw(false);
    g.setCols(5);
    g.setRows(supv::kStatementRows);
    g.setFixedRows(2);
    for (int r = 0; r < supv::kStatementRows; ++r)
        for (int c = 0; c < 5; ++c) g.setCellText(r, c, cells[size_t(r)][c]);
    g.merge(0, 1, 0, 3);
    g.merge(supv::kScenarioHeadRow, 1, supv::kScenarioHeadRow, 4);
    g.setBold(0, 1, 0, 4);
    g.setBold(supv::kScenarioHeadRow, 1, supv::kScenarioHeadRow, 4);
    g.setColumnAlignment(supv::kValueCol, Qt::AlignRight | Qt::AlignVCenter);
    trial_screen::setWidths(g, {10, 20, 60, 498, 90}, {1, 2, 4});
    g.setAutoRedraw(true);
    g.refresh();
    shown_.date = date;
    shown_.values.clear();
    for (int r = supv::kFirstItemRow; r <= supv::kLastItemRow; ++r) shown_.values << cells[size_t(r)][supv::kValueCol];
}

void FRmTrialNet::Command2_Click()
{
    if (!kit::allowed(session_, kSupervisionReportMenu, kit::Access::View)) return;
    kit::guarded(session_, [this] {
        const QDate date = kit::readDate(session_, *Text1, QStringLiteral("As On Date"));
        BusyCursor busy(session_.ui());
        const std::vector<supv::TrialRow> saved = supv::savedTrialLines(session_, date);
        fillTrialGrid(saved);
        linesDate_ = date;
        showdata_Grid3(date);
        if (saved.empty()) tellNoDataFound(session_.ui(), kit::dateText(date) + QStringLiteral(": no trial lines are saved"));
    });
}

void FRmTrialNet::Command3_Click()
{
    if (!kit::allowed(session_, kSupervisionReportMenu, kit::Access::Add)) return;
    QList<QWidget*> controls{Command5, Command1, Command2, Command3, Command6, Command8, Command4};
    // A close (x, Esc) while the range runs stops it after the day in progress, like "Stop";
    // the screen closes once the run has ended.
    ScreenRun run(this);
    kit::guarded(session_, [&] {
        const auto [first, last] = kit::readRange(session_, *Text5, *Text6, QStringLiteral("From Date"), QStringLiteral("To Date"));
        for (QWidget* w : controls) w->setEnabled(false);
        cmdStop->setEnabled(true);
        BusyCursor busy(session_.ui());
        // Progress shows on the screen, so that "Stop" can still be pressed between days.
        const qint64 days = std::max<qint64>(0, first.daysTo(last) + 1);
        qint64 step = 0;
        QDate stoppedAfter;
        bool found = false;
        // Each day is saved before the next: a run cut short says which days it kept.
        kit::runDays(session_, first, last, QStringLiteral("Calc & Save Data"), QStringLiteral("Date Range"), [&](const QDate& d) {
            lblProgress->setText(QStringLiteral("%1 (%2 of %3)").arg(kit::dateText(d)).arg(++step).arg(days));
            Text1->setText(kit::dateText(d));
            Text1_LostFocus();
            const supv::SavedDay saved = supv::calcAndSaveDay(session_, request(), d);
            found = supv::anyAmount(saved.lines) || found;
            layOutTrialGrid(QStringLiteral("Trial Balance As On ") + Text1->text(), 100);
            fillTrialGrid(supv::savedTrialLines(session_, d));
            linesDate_ = d;
            fillStatementGrid(d, saved.statement);
            if (run.processEvents() && d < last) {
                stoppedAfter = d;
                return false;
            }
            return true;
        });
        session_.ui().busy(false);
        if (stoppedAfter.isValid()) {
            session_.ui().message(QStringLiteral("Stopped after %1.").arg(kit::dateText(stoppedAfter)), trial_screen::kMessage);
            return;
        }
        if (found)
            session_.ui().message(QStringLiteral("Updated Successfully"), trial_screen::kMessage);
        else
            tellNoDataFound(session_.ui(), kit::dateText(first) + QStringLiteral(" to ") + kit::dateText(last) +
                                               QStringLiteral(": every amount is 0"));
        Text1->setText(Text6->text());
    });
    lblProgress->clear();
    for (QWidget* w : controls) w->setEnabled(true);
    cmdStop->setEnabled(false);
}

void FRmTrialNet::stopRange() { ScreenRun::requestStop(this); }

void FRmTrialNet::Command6_Click()
{
    if (!kit::allowed(session_, kSupervisionReportMenu, kit::Access::View)) return;
    kit::guarded(session_, [this] {
        const QDate date = kit::readDate(session_, *Text1, QStringLiteral("As On Date"));
        const QString path = supv::exportForUpload(session_, Combo2->currentText(), date, shown_);
        if (!path.isEmpty())
            session_.ui().message(QStringLiteral("Supervision File Successfully Exported : ") + path, trial_screen::kMessage);
    });
}

void FRmTrialNet::Command8_Click()
{
    kit::guarded(session_, [this] {
        if (const QDate date = kit::readDate(session_, *Text1, QStringLiteral("As On Date")); linesDate_.isValid() && linesDate_ != date)
            throw kit::Refusal(QStringLiteral("The grid holds the lines of %1, not of the As On Date. Calculate or show them first.")
                                    .arg(kit::dateText(linesDate_)));
        kit::exportGridToProgramFolder(session_, *Grid1, QStringLiteral("TrialDetail.xls"),
                                          QStringLiteral("the trial lines of ") + Text1->text());
    });
}


void FRmTrialNet::enhso_Click()
{
    kit::guarded(session_, [this] {
        if (QWidget* w = openEnhSupRecord(session_, this)) showNewWindow(w);
    });
}

void FRmTrialNet::bnkgrp_Click()
{
    kit::guarded(session_, [this] {
        if (QWidget* w = openAcHeadDetail(session_, this)) showNewWindow(w);
    });
}

void FRmTrialNet::Grid3_Pick(int row)
{
    kit::guarded(session_, [this, row] {
        if (row < 0 || row >= Grid3->rows() || Grid3->cellText(row, supv::kValueCol).isEmpty()) return;
        const supv::DrillTarget target = supv::drillTargetForRow(row);
        if (!target.kind && !target.collateral) return;
        supv::DrillInputs in;
        in.asOnDate = kit::boxDate(Text1->text());
        in.marginDate = kit::boxDate(Text3->text());
        in.currMarginDate = kit::boxDate(Text4->text());
        in.comMarginDate = kit::boxDate(Text7->text());
        in.proClient = Text2->text();
        in.marginFileType = Combo6->currentText();
        in.marginType = Combo1->currentText();
        in.curLink = session_.gCurrLink;
        in.curUser = session_.gCurrDbUser;
        in.foLink = session_.gFoLink;
        in.nseLink = session_.gNseLink;
        in.clientPostingDate = settings_.clientPostingDate;
        in.enhNewFormat = Check3->isChecked();
        if (!in.asOnDate.isValid()) throw kit::Refusal(QStringLiteral("Invalid Date"));

        // Both lists are built before either window shows: a failure opens neither.
        Group_detail* detail = nullptr;
        if (target.kind) {
            detail = detail_ ? detail_.data() : new Group_detail(session_, this);
            detail_ = detail;
            detail->SHOWDATA(in, *target.kind, target.detail);
        }
        Enh_Super* collateral = nullptr;
        if (target.collateral && kit::allowed(session_, kCollateralMenu, kit::Access::View)) {
            collateral = new Enh_Super(session_, this);
            collateral->setAttribute(Qt::WA_DeleteOnClose);
            collateral->setDate(Text1->text());
            try {
                collateral->SHOWDATA();
            } catch (...) {
                delete collateral;
                throw;
            }
        }
        if (detail) showWindow(detail);
        if (collateral) {
            collateral->setWindowModality(Qt::ApplicationModal);
            showWindow(collateral);
        }
    });
}

QWidget* openSupervisionReport(Session& session, QWidget* parent)
{
    return kit::openWhenAllowed<FRmTrialNet>(session, parent, kSupervisionReportMenu);
}

}  // namespace tamvex
