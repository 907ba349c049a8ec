#include "firms/qze/reco/RecoScreens.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/lookups/ClientLookup.h"
#include "core/rules/DateRoutines.h"
#include "core/session/Session.h"
#include "platform/ui/FileExport.h"
#include "platform/ui/GridFill.h"
#include "platform/ui/InputHelpers.h"
#include "platform/ui/ReportGrid.h"
#include "platform/ui/Ui.h"
#include "platform/ui/WindowFit.h"
#include "core/screen/ScreenSupport.h"

namespace tamvex::qze::reco {

namespace {

void showResult(Result& rs, ReportGrid& grid)
{
    FillGridFromRecordset(rs, grid);
    for (int c = 1; c < grid.cols(); ++c) grid.autoFit(c);
    grid.refresh();
}

QLineEdit* dateBox(const char* name)
{
    auto* box = named(new QLineEdit, name);
    box->setMaxLength(10);
    box->setMaximumWidth(110);
    selectAllOnFocus(box);
    return box;
}

QLineEdit* codeBox(const char* name)
{
    auto* box = named(new QLineEdit, name);
    box->setMaxLength(10);
    box->setMaximumWidth(120);
    upperCaseInput(box);
    return box;
}

void refuseStale(bool same)
{
    if (!same) throw kit::Refusal(QStringLiteral("Press Show for these choices before exporting the grid"));
}

template <class Screen>
QWidget* openOnce(Session& session, QWidget* parent, const char* menu, QPointer<Screen>& open)
{
    if (open) {
        showWindow(open);
        return open;
    }
    if (!kit::allowed(session, menu, kit::Access::View)) return nullptr;
    open = new Screen(session, parent);
    showNewWindow(open);
    return open;
}

}  // namespace

// ---- branch_reco1 ----

branch_reco1::branch_reco1(Session& session, QWidget* parent) : QWidget(parent, Qt::Window), session_(session)
{
    setObjectName(QStringLiteral("branch_reco1"));
    setWindowTitle(QStringLiteral("Branch Reco Report"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* top = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Date")));
    Text1 = dateBox("Text1");
    Text1->setText(kit::dateText(session_.today()));
    row->addWidget(Text1);
    row->addWidget(new QLabel(QStringLiteral("Client Range")));
    Text2 = codeBox("Text2");
    Text3 = codeBox("Text3");
    row->addWidget(Text2);
    row->addWidget(Text3);
    Command1 = screenButton(QStringLiteral("F3"), "Command1");
    Command5 = screenButton(QStringLiteral("Show"), "Command5");
    Command6 = screenButton(QStringLiteral("Export"), "Command6");
    Command2 = screenButton(QStringLiteral("Exit"), "Command2");
    for (QPushButton* b : {Command1, Command5, Command6, Command2}) row->addWidget(b);
    row->addStretch();
    top->addLayout(row);
    Grid1 = named(new ReportGrid(this), "Grid1");
    top->addWidget(Grid1, 1);
    connect(Command1, &QPushButton::clicked, this, &branch_reco1::Command1_Click);
    connect(Command5, &QPushButton::clicked, this, &branch_reco1::Command5_Click);
    connect(Command6, &QPushButton::clicked, this, &branch_reco1::Command6_Click);
    connect(Command2, &QPushButton::clicked, this, &branch_reco1::Command2_Click);
    kit::onLeave(Text1, [this] { ValidateDateTextBox(session_, *Text1); });
    exitOnEscape(this, [this] { Command2_Click(); });
    resize(1200, 600);
}

RecoOptions branch_reco1::options() const { return {Text1->text().trimmed(), Text2->text().trimmed(), Text3->text().trimmed()}; }

void branch_reco1::SHOWDATA()
{
    const RecoOptions o = options();
    Result rs = branchReco(session_, o);
    showResult(rs, *Grid1);
    shown_ = o;
    if (!Grid1->hasDataRows()) tellNoDataFound(session_.ui(), QStringLiteral("the branch reconciliation"));
}

void branch_reco1::Command1_Click()
{
    kit::guarded(session_, [this] {
        clienthelp help(session_, this);
        help.exec();
        Text2->setText(help.CLIENT);
        Text3->setText(help.CLIENT);
    });
}

void branch_reco1::Command5_Click()
{
    kit::guarded(session_, [this] {
        BusyCursor busy(session_.ui());
        SHOWDATA();
    });
}

void branch_reco1::Command6_Click()
{
    kit::guarded(session_, [this] {
        const RecoOptions o = options();
        refuseStale(shown_ && shown_->date == o.date && shown_->fromCode == o.fromCode && shown_->toCode == o.toCode);
        kit::exportGridToProgramFolder(session_, *Grid1, QStringLiteral("BRANCH_RECO.xls"), QStringLiteral("the branch reconciliation"));
    });
}

void branch_reco1::Command2_Click() { close(); }

// ---- Branch_reco2 ----

Branch_reco2::Branch_reco2(Session& session, QWidget* parent) : QWidget(parent, Qt::Window), session_(session)
{
    setObjectName(QStringLiteral("Branch_reco2"));
    setWindowTitle(QStringLiteral("Branch Reco2"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* top = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Date")));
    Text1 = dateBox("Text1");
    Text1->setText(kit::dateText(session_.today()));
    row->addWidget(Text1);
    row->addWidget(new QLabel(QStringLiteral("Branch")));
    Text2 = codeBox("Text2");
    row->addWidget(Text2);
    Command5 = screenButton(QStringLiteral("Show"), "Command5");
    Command6 = screenButton(QStringLiteral("Export"), "Command6");
    Command2 = screenButton(QStringLiteral("Exit"), "Command2");
    for (QPushButton* b : {Command5, Command6, Command2}) row->addWidget(b);
    row->addStretch();
    top->addLayout(row);
    Grid1 = named(new ReportGrid(this), "Grid1");
    top->addWidget(Grid1, 1);
    connect(Command5, &QPushButton::clicked, this, &Branch_reco2::Command5_Click);
    connect(Command6, &QPushButton::clicked, this, &Branch_reco2::Command6_Click);
    connect(Command2, &QPushButton::clicked, this, &Branch_reco2::Command2_Click);
    kit::onLeave(Text1, [this] { ValidateDateTextBox(session_, *Text1); });
    exitOnEscape(this, [this] { Command2_Click(); });
    resize(1400, 600);
}

SegmentOptions Branch_reco2::options() const { return {Text1->text().trimmed(), Text2->text().trimmed()}; }

void Branch_reco2::SHOWDATA()
{
    const SegmentOptions o = options();
    Result rs = branchSegments(session_, o);
    showResult(rs, *Grid1);
    shown_ = o;
    if (!Grid1->hasDataRows()) tellNoDataFound(session_.ui(), QStringLiteral("the branch"));
}

void Branch_reco2::Command5_Click()
{
    kit::guarded(session_, [this] {
        BusyCursor busy(session_.ui());
        SHOWDATA();
    });
}

void Branch_reco2::Command6_Click()
{
    kit::guarded(session_, [this] {
        const SegmentOptions o = options();
        refuseStale(shown_ && shown_->date == o.date && shown_->branch == o.branch);
        kit::exportGridToProgramFolder(session_, *Grid1, QStringLiteral("BRANCH_RECO.xls"), QStringLiteral("the branch"));
    });
}

void Branch_reco2::Command2_Click() { close(); }

// ---- Interest_QZC ----

Interest_QZC::Interest_QZC(Session& session, QWidget* parent) : QWidget(parent, Qt::Window), session_(session)
{
    setObjectName(QStringLiteral("Interest_QZC"));
    setWindowTitle(QStringLiteral("Interest Report"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* top = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Date ")));
    Text1 = dateBox("Text1");
    Text3 = dateBox("Text3");
    Text1->setText(kit::dateText(session_.today()));
    Text3->setText(Text1->text());
    row->addWidget(Text1);
    row->addWidget(Text3);
    Check1 = named(new QCheckBox(QStringLiteral("BranchWise")), "Check1");
    row->addWidget(Check1);
    Command2 = screenButton(QStringLiteral("Show"), "Command2");
    Command6 = screenButton(QStringLiteral("E&xport "), "Command6");
    Command4 = screenButton(QStringLiteral("Exit(Esc)"), "Command4");
    for (QPushButton* b : {Command2, Command6, Command4}) row->addWidget(b);
    row->addStretch();
    top->addLayout(row);
    Grid1 = named(new ReportGrid(this), "Grid1");
    top->addWidget(Grid1, 1);
    connect(Command2, &QPushButton::clicked, this, &Interest_QZC::Command2_Click);
    connect(Command6, &QPushButton::clicked, this, &Interest_QZC::Command6_Click);
    connect(Command4, &QPushButton::clicked, this, &Interest_QZC::Command4_Click);
    kit::onLeave(Text1, [this] {
        ValidateDateTextBox(session_, *Text1);
        Text3->setText(Text1->text());
    });
    kit::onLeave(Text3, [this] { ValidateDateTextBox(session_, *Text3); });
    exitOnEscape(this, [this] { Command4_Click(); });
    resize(800, 600);
}

InterestOptions Interest_QZC::options() const { return {Text1->text().trimmed(), Text3->text().trimmed(), Check1->isChecked()}; }

void Interest_QZC::showdata_p()
{
    const InterestOptions o = options();
    Result rs = interestBase(session_, o);
    showResult(rs, *Grid1);
    shown_ = o;
    if (!Grid1->hasDataRows()) tellNoDataFound(session_.ui(), QStringLiteral("the interest base"));
}

void Interest_QZC::Command2_Click()
{
    kit::guarded(session_, [this] {
        BusyCursor busy(session_.ui());
        showdata_p();
    });
}

void Interest_QZC::Command6_Click()
{
    kit::guarded(session_, [this] {
        const InterestOptions o = options();
        refuseStale(shown_ && shown_->from == o.from && shown_->to == o.to && shown_->branchWise == o.branchWise);
        kit::exportGridToProgramFolder(session_, *Grid1, interestFileName(o.from), QStringLiteral("the interest base"));
    });
}

void Interest_QZC::Command4_Click() { close(); }

QWidget* openBranchReco(Session& session, QWidget* parent)
{
    static QPointer<branch_reco1> open;
    return openOnce(session, parent, kBranchRecoMenu, open);
}

QWidget* openBranchReco2(Session& session, QWidget* parent)
{
    static QPointer<Branch_reco2> open;
    QWidget* w = openOnce(session, parent, kBranchReco2Menu, open);
    if (w) w->showMaximized();
    return w;
}

QWidget* openInterestReport(Session& session, QWidget* parent)
{
    static QPointer<Interest_QZC> open;
    return openOnce(session, parent, kInterestMenu, open);
}

}  // namespace tamvex::qze::reco
