#include "firms/qze/reco/RecoScreens.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/lookups/ClientLookup.h"
#include "core/rules/DateRoutines.h"
#include "core/screen/DateBoxes.h"
#include "core/screen/ScreenBlocks.h"
#include "core/screen/ScreenSupport.h"
#include "core/session/Session.h"
#include "firms/qze/QzeScreenParts.h"
#include "platform/ui/InputHelpers.h"
#include "platform/ui/ReportGrid.h"
#include "platform/ui/Ui.h"

namespace tamvex::qze::reco {

// ---- branch_reco1 ----

branch_reco1::branch_reco1(Session& session, QWidget* parent) : QWidget(parent, Qt::Window), session_(session)
{
    auto* top = kit::windowWithRows(this, "branch_reco1", QStringLiteral("Branch Reco Report"));
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Date")));
    Text1 = qze::dateBox(session_, "Text1", true);
    Text1->setText(kit::dateText(session_.today()));
    row->addWidget(Text1);
    row->addWidget(new QLabel(QStringLiteral("Client Range")));
    Text2 = kit::codeBox("Text2");
    Text3 = kit::codeBox("Text3");
    row->addWidget(Text2);
    row->addWidget(Text3);
    qze::addButtons(this, row,
                    {{"F3", "Command1", Command1, &branch_reco1::Command1_Click},
                     {"Show", "Command5", Command5, &branch_reco1::Command5_Click},
                     {"Export", "Command6", Command6, &branch_reco1::Command6_Click},
                     {"Exit", "Command2", Command2, &branch_reco1::Command2_Click}});
    Grid1 = qze::addGridUnder(this, top, row, &branch_reco1::Command2_Click, {1200, 600});
}

RecoOptions branch_reco1::options() const
{
    return {kit::dateText(kit::readDate(session_, *Text1, QStringLiteral("Date"))), Text2->text().trimmed(), Text3->text().trimmed()};
}

void branch_reco1::SHOWDATA()
{
    const RecoOptions o = options();
    Result rs = branchReco(session_, o);
    qze::showRows(session_, rs, *Grid1, QStringLiteral("the branch reconciliation"));
    shown_.remember(o);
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
    qze::runBusy(session_, [this] { SHOWDATA(); });
}

void branch_reco1::Command6_Click()
{
    kit::guarded(session_, [this] {
        qze::exportGrid(session_, *Grid1, shown_.showing(options()), QStringLiteral("BRANCH_RECO.xls"),
                        QStringLiteral("the branch reconciliation"));
    });
}

void branch_reco1::Command2_Click() { close(); }

// ---- Branch_reco2 ----

Branch_reco2::Branch_reco2(Session& session, QWidget* parent) : QWidget(parent, Qt::Window), session_(session)
{
    auto* top = kit::windowWithRows(this, "Branch_reco2", QStringLiteral("Branch Reco2"));
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Date")));
    Text1 = qze::dateBox(session_, "Text1", true);
    Text1->setText(kit::dateText(session_.today()));
    row->addWidget(Text1);
    row->addWidget(new QLabel(QStringLiteral("Branch")));
    Text2 = kit::codeBox("Text2");
    row->addWidget(Text2);
    qze::addButtons(this, row,
                    {{"Show", "Command5", Command5, &Branch_reco2::Command5_Click},
                     {"Export", "Command6", Command6, &Branch_reco2::Command6_Click},
                     {"Exit", "Command2", Command2, &Branch_reco2::Command2_Click}});
    Grid1 = qze::addGridUnder(this, top, row, &Branch_reco2::Command2_Click, {1400, 600});
}

SegmentOptions Branch_reco2::options() const
{
    return {kit::dateText(kit::readDate(session_, *Text1, QStringLiteral("Date"))), Text2->text().trimmed()};
}

void Branch_reco2::SHOWDATA()
{
    const SegmentOptions o = options();
    Result rs = branchSegments(session_, o);
    qze::showRows(session_, rs, *Grid1, QStringLiteral("the branch"));
    shown_.remember(o);
}

void Branch_reco2::Command5_Click()
{
    qze::runBusy(session_, [this] { SHOWDATA(); });
}

void Branch_reco2::Command6_Click()
{
    kit::guarded(session_, [this] {
        qze::exportGrid(session_, *Grid1, shown_.showing(options()), QStringLiteral("BRANCH_RECO.xls"), QStringLiteral("the branch"));
    });
}

void Branch_reco2::Command2_Click() { close(); }

// ---- Interest_QZC ----

Interest_QZC::Interest_QZC(Session& session, QWidget* parent) : QWidget(parent, Qt::Window), session_(session)
{
    auto* top = kit::windowWithRows(this, "Interest_QZC", QStringLiteral("Interest Report"));
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Date ")));
    Text1 = qze::dateBox(session_, "Text1", false);
    Text3 = qze::dateBox(session_, "Text3", true);
    Text1->setText(kit::dateText(session_.today()));
    Text3->setText(Text1->text());
    row->addWidget(Text1);
    row->addWidget(Text3);
    Check1 = named(new QCheckBox(QStringLiteral("BranchWise")), "Check1");
    row->addWidget(Check1);
    qze::addButtons(this, row,
                    {{"Show", "Command2", Command2, &Interest_QZC::Command2_Click},
                     {"E&xport ", "Command6", Command6, &Interest_QZC::Command6_Click},
                     {"Exit(Esc)", "Command4", Command4, &Interest_QZC::Command4_Click}});
    kit::onLeave(Text1, [this] {
        ValidateDateTextBox(session_, *Text1);
        kit::followFrom(Text1, Text3);
    });
    Grid1 = qze::addGridUnder(this, top, row, &Interest_QZC::Command4_Click, {800, 600});
}

InterestOptions Interest_QZC::options() const
{
    const kit::DateRange period = kit::readRange(session_, *Text1, *Text3, QStringLiteral("From Date"), QStringLiteral("To Date"));
    return {kit::dateText(period.from), kit::dateText(period.to), Check1->isChecked()};
}

void Interest_QZC::showdata_p()
{
    const InterestOptions o = options();
    Result rs = interestBase(session_, o);
    qze::showRows(session_, rs, *Grid1, QStringLiteral("the interest base"));
    shown_.remember(o);
}

void Interest_QZC::Command2_Click()
{
    qze::runBusy(session_, [this] { showdata_p(); });
}

void Interest_QZC::Command6_Click()
{
    kit::guarded(session_, [this] {
        const InterestOptions o = options();
        qze::exportGrid(session_, *Grid1, shown_.showing(o), interestFileName(o.from), QStringLiteral("the interest base"));
    });
}

void Interest_QZC::Command4_Click() { close(); }

QWidget* openBranchReco(Session& session, QWidget* parent)
{
    static QPointer<branch_reco1> open;
    return kit::openOnce(session, parent, kBranchRecoMenu, open);
}

QWidget* openBranchReco2(Session& session, QWidget* parent)
{
    static QPointer<Branch_reco2> open;
    QWidget* w = kit::openOnce(session, parent, kBranchReco2Menu, open);
    if (w) w->showMaximized();
    return w;
}

QWidget* openInterestReport(Session& session, QWidget* parent)
{
    static QPointer<Interest_QZC> open;
    return kit::openOnce(session, parent, kInterestMenu, open);
}

}  // namespace tamvex::qze::reco
