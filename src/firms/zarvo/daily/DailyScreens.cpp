#include "firms/zarvo/daily/DailyScreens.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/import/ImportScreenParts.h"
#include "core/lookups/ClientList.h"
#include "core/rules/DateRoutines.h"
#include "core/screen/DateBoxes.h"
#include "core/screen/ScreenBlocks.h"
#include "core/session/Session.h"
#include "firms/zarvo/ZarvoScreenParts.h"
#include "firms/zarvo/charges/TmDeposit.h"
#include "firms/zarvo/daily/NavExport.h"
#include "platform/db/Db.h"
#include "platform/ui/GridFill.h"
#include "platform/ui/InputHelpers.h"
#include "platform/ui/ReportGrid.h"
#include "platform/ui/ScreenRun.h"
#include "platform/ui/Ui.h"

namespace tamvex {

namespace zarvo::daily::screens {
namespace {

QDate boxDate(Session& session, const QLineEdit* box)
{
    QString text = box->text();
    if (!NormalizeDateText(session, text))
        return {};
    return QDate::fromString(text, QStringLiteral("dd-MM-yyyy"));
}

QLineEdit* dateBox(const char* name)
{
    auto* b = named(new QLineEdit, name);
    b->setMaxLength(10);
    enterAsTab(b);
    return b;
}

}  // namespace
}  // namespace zarvo::daily::screens

namespace zs = zarvo::daily::screens;

// ---- Daily Activity ----

Daily_Activity::Daily_Activity(Session& session, QWidget* parent) : QWidget(parent, Qt::Window), session_(session)
{
    kit::screenWindow(this, "Daily_Activity", QStringLiteral("Daily Activity"));
    Combo1 = named(new QComboBox, "Combo1");
    Combo1->addItems({QStringLiteral("ALL"), QStringLiteral("MCX"), QStringLiteral("NCDEX")});
    Combo5 = named(new QComboBox, "Combo5");
    Combo4 = named(new QComboBox, "Combo4");
    for (QComboBox* c : {Combo5, Combo4}) {
        c->setEditable(true);
        c->setMinimumContentsLength(10);
    }
    Text1 = kit::dateBox(session_, "Text1", false, 0);
    Text2 = kit::dateBox(session_, "Text2", false, 0);
    Text3 = named(new QLineEdit, "Text3");
    Text4 = named(new QLineEdit, "Text4");
    for (QLineEdit* b : {Text3, Text4}) {
        upperCaseInput(b);
        enterAsTab(b);
        b->setMaxLength(20);
    }
    selectAllOnFocus(Text3);
    Command6 = screenButton(QStringLiteral("F3"), "Command6");

    auto* g = new QGridLayout;
    zarvo::addCaptionedRow(g, 0, 0, {{"Exchange", Combo1}, {"NSE SettNo", Combo5}, {"BSE SettNo", Combo4}});
    kit::addCaptioned(g, 1, 0, "Date", Text1);
    g->addWidget(Text2, 1, 3);
    kit::addCaptioned(g, 2, 0, "Code", Text3);
    g->addWidget(Command6, 2, 2);
    g->addWidget(Text4, 2, 3);
    auto* buttons = new QHBoxLayout;
    kit::addButtons(buttons, {{Command1, "Export", "Command1"}, {Command3, "E-Mail", "Command3"}, {Command2, "Exit", "Command2"}});
    auto* top = new QVBoxLayout(this);
    top->addLayout(g);
    top->addLayout(buttons);
    top->addStretch();

    const QString today = GetServerDate(session_).toString(QStringLiteral("dd-MM-yyyy"));
    Text1->setText(today);
    Text2->setText(today);
    state_ = zarvo::daily::loadStatementState(session_);
    Combo1->setCurrentText(QStringLiteral("ALL"));

    kit::onLeave(Text1, [this] { Text1_LostFocus(); });
    kit::onLeave(Text2, [this] { Text2_LostFocus(); });
    kit::onLeave(Text3, [this] { Text3_LostFocus(); });
    connect(Command6, &QPushButton::clicked, this, &Daily_Activity::Command6_Click);
    connect(Command1, &QPushButton::clicked, this, &Daily_Activity::Command1_Click);
    connect(Command3, &QPushButton::clicked, this, &Daily_Activity::Command3_Click);
    connect(Command2, &QPushButton::clicked, this, &Daily_Activity::Command2_Click);
    exitOnEscape(this, [this] { Command2_Click(); });
    resize(720, 220);
}

void Daily_Activity::Text1_LostFocus()
{
    ValidateDateTextBox(session_, *Text1);
    kit::followFrom(Text1, Text2);
    const QDate from = zs::boxDate(session_, Text1);
    if (!from.isValid() || state_.nseLink.isEmpty())
        return;
    kit::guarded(session_, [&] {
        zarvo::daily::settleFor(session_, state_, from);
        Combo5->setCurrentText(state_.nseSettNo);
        Combo4->setCurrentText(state_.bseSettNo);
    });
}

void Daily_Activity::Text2_LostFocus()
{
    ValidateDateTextBox(session_, *Text2);
}

void Daily_Activity::Text3_LostFocus()
{
    Text4->setText(Text3->text());
}

void Daily_Activity::Command6_Click()
{
    kit::guarded(session_, [this] {
        clienthelp_C lookup(session_, this);
        lookup.exec();
        Text3->setText(lookup.v_client);
        Text4->setText(lookup.v_client);
    });
}

zarvo::daily::StatementRange Daily_Activity::range() const
{
    const kit::DateRange period = kit::readRange(session_, *Text1, *Text2, QStringLiteral("From Date"), QStringLiteral("To Date"));
    return {period.from, period.to, Text3->text().trimmed(), Text4->text().trimmed(), Combo1->currentText()};
}

zarvo::daily::StatementState Daily_Activity::runState() const
{
    // The settlement boxes may have been typed over.
    zarvo::daily::StatementState s = state_;
    s.nseSettNo = Combo5->currentText().trimmed();
    s.bseSettNo = Combo4->currentText().trimmed();
    return s;
}

void Daily_Activity::Command1_Click()
{
    ScreenRun run(this);
    kit::guarded(session_, [&] {
        const zarvo::daily::StatementRange r = range();
        session_.ui().busy(true);
        const int files = zarvo::daily::exportStatements(session_, runState(), r, [&] { run.step(); });
        session_.ui().busy(false);
        session_.ui().message(files > 0 ? QStringLiteral("Successfully Generated\n%1 statement%2 in %3")
                                              .arg(files)
                                              .arg(files == 1 ? "" : "s")
                                              .arg(QDir::toNativeSeparators(session_.programFolder()))
                                        : QStringLiteral("No commodity trades in the range: no statement was written."),
                              QStringLiteral("Message"));
    });
    session_.ui().busy(false);
}

void Daily_Activity::Command3_Click()
{
    ScreenRun run(this);
    kit::guarded(session_, [&] {
        const zarvo::daily::StatementRange r = range();
        zarvo::daily::mailStatements(session_, runState(), r);
        const auto rows = zarvo::daily::selectStatements(session_, r, true);
        if (!rows.empty()) {
            Text3->setText(rows.back().client);
            Text4->setText(rows.back().client);
        }
    });
}

void Daily_Activity::Command2_Click()
{
    close();
}

QWidget* openDailyActivity(Session& session, QWidget* parent)
{
    static QPointer<Daily_Activity> open;
    return zarvo::openOnceLoaded(session, parent, "dl_act", open);
}

// ---- Nav Export ----

Nav_exp::Nav_exp(Session& session, QWidget* parent) : QWidget(parent, Qt::Window), session_(session)
{
    kit::screenWindow(this, "Nav_exp", QStringLiteral("Nav Export"));
    Text1 = kit::dateBox(session_, "Text1", true, 0);
    Text3 = zs::dateBox("Text3");
    Text2 = named(new QLineEdit, "Text2");
    Text2->setMaxLength(20);
    upperCaseInput(Text2);
    enterAsTab(Text2);
    selectAllOnFocus(Text2);
    Combo1 = named(new QComboBox, "Combo1");
    Combo1->setEditable(true);
    Combo1->setCurrentText(QStringLiteral("ALL"));
    Check1 = named(new QCheckBox(QStringLiteral("Ignore Trades")), "Check1");
    auto* exportFrame = named(new QGroupBox(QStringLiteral("Export Report")), "Frame1");
    auto* g = new QGridLayout(exportFrame);
    kit::addCaptioned(g, 0, 0, "Date", Text1);
    g->addWidget(Text3, 0, 2);
    kit::addCaptioned(g, 1, 0, "Client", Text2);
    kit::addCaptioned(g, 2, 0, "Segment", Combo1);
    g->addWidget(Check1, 2, 2);
    auto* eb = new QHBoxLayout;
    kit::addButtons(eb, {{Command3, "Export", "Command3"}, {Command4, "Exit", "Command4"}});
    g->addLayout(eb, 3, 0, 1, 3);

    Text4 = zs::dateBox("Text4");
    Text6 = named(new QLineEdit, "Text6");
    Text5 = named(new QLineEdit, "Text5");
    Text5->setReadOnly(true);
    Text5->setMaximumWidth(80);
    Command1 = screenButton(QStringLiteral("..."), "Command1");
    Command2 = screenButton(QStringLiteral("Import"), "Command2");
    Grid1 = named(new ReportGrid, "Grid1");
    auto* depositFrame = named(new QGroupBox(QStringLiteral("TM Deposit")), "Frame2");
    auto* d = new QGridLayout(depositFrame);
    kit::addCaptioned(d, 0, 0, "Date", Text4);
    d->addWidget(new QLabel(QStringLiteral("File Name")), 1, 0);
    d->addWidget(Text6, 1, 1, 1, 2);
    d->addWidget(Command1, 1, 3);
    d->addWidget(Command2, 2, 1);
    d->addWidget(Text5, 2, 2);
    d->addWidget(Grid1, 3, 0, 1, 4);
    d->setRowStretch(3, 1);

    auto* top = new QVBoxLayout(this);
    top->addWidget(exportFrame);
    top->addWidget(depositFrame, 1);

    const QString today = session_.today().toString(QStringLiteral("dd-MM-yyyy"));
    Text1->setText(today);
    Text3->setText(today);
    Text4->setText(today);
    kit::onLeave(Text3, [this] { ValidateDateTextBox(session_, *Text3); });
    kit::onLeave(Text4, [this] { Text4_LostFocus(); });
    connect(Command3, &QPushButton::clicked, this, &Nav_exp::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &Nav_exp::Command4_Click);
    connect(Command1, &QPushButton::clicked, this, &Nav_exp::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Nav_exp::Command2_Click);
    exitOnEscape(this, [this] { Command4_Click(); });
    resize(820, 600);
}

void Nav_exp::Command3_Click()
{
    ScreenRun run(this);
    kit::guarded(session_, [&] {
        // An empty Date is named by the export itself.
        if (!Text1->text().trimmed().isEmpty())
            kit::readRange(session_, *Text1, *Text3, QStringLiteral("From Date"), QStringLiteral("To Date"));
        session_.ui().busy(true);
        const zarvo::daily::NavRun r = zarvo::daily::exportNav(
            session_, {Text1->text(), Text3->text(), Text2->text(), Check1->isChecked()}, [&] { run.step(); });
        session_.ui().busy(false);
        if (!r.lastDay.isEmpty())
            Text1->setText(r.lastDay);
    });
    session_.ui().busy(false);
}

void Nav_exp::Command4_Click()
{
    close();
}

void Nav_exp::Command1_Click()
{
    kit::pickImportFile(session_, Text6);
}

void Nav_exp::Command2_Click()
{
    ScreenRun run(this);
    kit::guarded(session_, [&] {
        kit::readOptionalDate(session_, *Text4, QStringLiteral("Date"));
        Text5->setText(QStringLiteral("1"));
        zarvo::charges::importTmDeposit(session_, {Text4->text(), Text6->text()}, [&](int n) {
            Text5->setText(QString::number(n));
            run.processEvents();
        });
    });
}

void Nav_exp::Text4_LostFocus()
{
    ValidateDateTextBox(session_, *Text4);
    SHOWDATA();
}

void Nav_exp::SHOWDATA()
{
    kit::guarded(session_, [this] {
        const QDate d = zs::boxDate(session_, Text4);
        if (!d.isValid())
            return;
        ensureTable(session_, zarvo::charges::kEnTmDeposit);
        FillGridFromRecordset(session_.db(), zarvo::charges::tmDepositQuery(session_), {{"D", d}}, *Grid1);
    });
}

QWidget* openNavExport(Session& session, QWidget* parent)
{
    static QPointer<Nav_exp> open;
    return kit::openOnce(session, parent, "navexport", open);
}

}  // namespace tamvex
