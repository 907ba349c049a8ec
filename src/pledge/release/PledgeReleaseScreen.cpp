#include "pledge/release/PledgeReleaseScreen.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/rules/DateRoutines.h"
#include "core/screen/DateBoxes.h"
#include "core/screen/ScreenBlocks.h"
#include "core/screen/ScreenSupport.h"
#include "core/screen/ShownChoices.h"
#include "core/session/Session.h"
#include "core/session/SessionLoaders.h"
#include "core/shell/MenuRegistry.h"
#include "platform/ui/FileExport.h"
#include "platform/ui/GridFill.h"
#include "platform/ui/InputHelpers.h"
#include "platform/ui/ReportGrid.h"
#include "platform/ui/Ui.h"
#include "pledge/release/PledgeRelease.h"
#include "pledge/statement/PledgeFirms.h"

namespace tamvex {

const char* const kPledgeReleaseMenu = "py_repl";

PLEDGE_RELEASE::PLEDGE_RELEASE(Session& session, QWidget* parent) : QWidget(parent, Qt::Window), session_(session)
{
    setObjectName(QStringLiteral("PLEDGE_RELEASE"));
    setWindowTitle(QStringLiteral("Payin Pledge Release"));
    auto* top = new QVBoxLayout(this);
    Text1 = named(new QLineEdit(this), "Text1");
    Text2 = named(new QLineEdit(this), "Text2");
    Text3 = named(new QLineEdit(this), "Text3");
    for (QLineEdit* b : {Text1, Text3}) b->setMaxLength(10);
    Grid1 = kit::addReportRow(top, {{"Date ", Text1}, {"SettNo", Text2}, {"Payout Date ", Text3}},
                                 {{Command2, "Show", "Command2"}, {Command6, "E&xport ", "Command6"}, {Command4, "Exit(Esc)", "Command4"}});
    // What the POA holdings leave out, as a line under the boxes (filled by Show).
    Label1 = named(new QLabel(this), "Label1");
    Label1->setWordWrap(true);
    Label1->hide();
    top->insertWidget(top->indexOf(Grid1), Label1);
    upperCaseInput(Text2);
    enterAsTab(Text2);
    kit::onLeave(Text1, [this] { ValidateDateTextBox(session_, *Text1); });
    kit::onLeave(Text3, [this] { ValidateDateTextBox(session_, *Text3); });
    connect(Command2, &QPushButton::clicked, this, &PLEDGE_RELEASE::Command2_Click);
    connect(Command6, &QPushButton::clicked, this, &PLEDGE_RELEASE::Command6_Click);
    connect(Command4, &QPushButton::clicked, this, &PLEDGE_RELEASE::Command4_Click);
    exitOnEscape(this, [this] { Command4_Click(); });
    resize(900, 560);
    kit::guarded(session_, [this] { LoadSeparateDatabases(session_); });
}

PLEDGE_RELEASE::~PLEDGE_RELEASE() = default;

PLEDGE_RELEASE::Shown PLEDGE_RELEASE::boxes() const { return {Text1->text(), Text2->text(), Text3->text()}; }

pledge::ReleaseOptions PLEDGE_RELEASE::readBoxes(bool kavro) const
{
    // The pay-in release needs the settlement; the unpledge report the start date D. An
    // empty holding date or payout date counts nothing of its kind.
    const QDate date = kavro ? kit::readDate(session_, *Text1, QStringLiteral("Date"))
                             : kit::readOptionalDate(session_, *Text1, QStringLiteral("Date"));
    const QDate payout = kit::readOptionalDate(session_, *Text3, QStringLiteral("Payout Date"));
    const QString settNo = kavro ? Text2->text() : kit::readRequired(*Text2, QStringLiteral("SettNo"));
    return {date, settNo, payout};
}

void PLEDGE_RELEASE::SHOWDATA()
{
    Result rows = pledge::payinReleaseRows(session_, readBoxes(false));
    FillGridFromRecordset(rows, *Grid1);
    shown_ = boxes();
}

void PLEDGE_RELEASE::share()
{
    Result rows = pledge::unpledgeQuantityRows(session_, readBoxes(true));
    FillGridFromRecordset(rows, *Grid1);
    shown_ = boxes();
}

void PLEDGE_RELEASE::Command2_Click()
{
    if (!kit::allowed(session_, kPledgeReleaseMenu, kit::Access::View)) return;
    kit::guarded(session_, [this] {
        BusyCursor busy(session_.ui());
        if (pledge::kavroFirm(session_))
            share();
        else
            SHOWDATA();
        const QStringList absent = pledge::absentPoaSources(session_);
        Label1->setText(absent.isEmpty() ? QString()
                                         : QStringLiteral("POA holdings are not counted from %1.").arg(absent.join(QStringLiteral(" and "))));
        Label1->setVisible(!absent.isEmpty());
        if (!Grid1->hasDataRows()) {
            const Shown b = boxes();
            tellNoDataFound(session_.ui(), QStringLiteral("the pay-in pledge release of date %1, settlement %2, payout date %3")
                                               .arg(b.date.trimmed(), b.settNo.trimmed(), b.payout.trimmed()));
        }
    });
}

void PLEDGE_RELEASE::Command6_Click()
{
    if (!kit::allowed(session_, kPledgeReleaseMenu, kit::Access::View)) return;
    kit::guarded(session_, [this] {
        readBoxes(pledge::kavroFirm(session_));
        kit::requireShown(!shown_ || *shown_ == boxes(),
                          QStringLiteral("The grid shows another date or settlement than the boxes: press Show again before Export."));
        kit::exportGridToProgramFolder(session_, *Grid1, QStringLiteral("Plg_Release.xls"), QStringLiteral("the pay-in pledge release"));
    });
}

void PLEDGE_RELEASE::Command4_Click() { close(); }

void registerPledgeReleaseScreen(MenuRegistry& registry)
{
    registry.add(QString::fromLatin1(kPledgeReleaseMenu), [](Session& session, QWidget* parent) -> QWidget* {
        return kit::openWhenAllowed<PLEDGE_RELEASE>(session, parent, kPledgeReleaseMenu);
    });
}

}  // namespace tamvex
