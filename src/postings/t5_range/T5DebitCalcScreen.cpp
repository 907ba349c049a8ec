#include "postings/t5_range/T5DebitCalcScreen.h"

#include <algorithm>

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/import/ImportScreenParts.h"
#include "core/rules/DateRoutines.h"
#include "core/screen/DateBoxes.h"
#include "core/screen/ScreenBlocks.h"
#include "core/screen/ShownChoices.h"
#include "core/session/Session.h"
#include "platform/ui/EditGrid.h"
#include "platform/ui/FileExport.h"
#include "platform/ui/GridFill.h"
#include "platform/ui/InputHelpers.h"
#include "platform/ui/ReportGrid.h"
#include "platform/ui/ScreenRun.h"
#include "platform/ui/Ui.h"
#include "postings/t5_range/T5Range.h"

namespace tamvex {

const char* const kT5DebitCalcMenu = "t5_debit_calc";

namespace {

const QString kDateFormat = QStringLiteral("dd-MM-yyyy");

QString t5MenuKey() { return QString::fromLatin1(kT5DebitCalcMenu); }

}  // namespace

T5_debitcalc::T5_debitcalc(Session& session, QWidget* parent) : QWidget(parent, Qt::Window), session_(session)
{
    kit::screenWindow(this, "T5_debitcalc", QStringLiteral("T5 Debit Calc"));
    Text1 = postings_ui::fieldBox("Text1", 10);
    Text2 = postings_ui::upperFieldBox("Text2");
    Text4 = postings_ui::upperFieldBox("Text4");
    Check1 = named(new QCheckBox(QStringLiteral("Clear Balance")), "Check1");
    Label10 = named(new QLabel, "Label10");
    FP = named(new EditGrid, "FP");
    FP->setCols(2);
    FP->setRows(t5range::kDates + 1);
    FP->setChoicesOnly(true);  // the run's dates
    FP->setColumnWidthChars(1, 12);

    auto* fields = new QGridLayout;
    fields->addWidget(named(new QLabel(QStringLiteral("Payin Date")), "Label3"), 0, 0);
    fields->addWidget(Text1, 0, 1);
    fields->addWidget(named(new QLabel(QStringLiteral("Client")), "Label4"), 1, 0);
    fields->addWidget(Text2, 1, 1);
    fields->addWidget(Check1, 1, 2);
    fields->addWidget(Label10, 1, 3);
    fields->addWidget(named(new QLabel(QStringLiteral("Ignore PRO ")), "Label7"), 2, 0);
    fields->addWidget(Text4, 2, 1, 1, 3);
    auto* buttons = new QHBoxLayout;
    kit::addButtons(
        buttons, {{Command2, "Calculation", "Command2"}, {Command1, "Export", "Command1"}, {Command5, "Exit(Esc)", "Command5"}});
    fields->addLayout(buttons, 3, 0, 1, 4);
    fields->setColumnStretch(3, 1);
    auto* upper = new QHBoxLayout;
    upper->addLayout(fields, 1);
    upper->addWidget(FP);
    auto* top = new QVBoxLayout(this);
    top->addLayout(upper);
    Grid1 = kit::addGrid(top);
    resize(1100, 650);

    connect(Command2, &QPushButton::clicked, this, &T5_debitcalc::Command2_Click);
    connect(Command1, &QPushButton::clicked, this, &T5_debitcalc::Command1_Click);
    connect(Command5, &QPushButton::clicked, this, &T5_debitcalc::Command5_Click);
    kit::onLeave(Text1, [this] { Text1_LostFocus(); });
    exitOnEscape(this, [this] { Command5_Click(); });

    // The session's day, with its pay-in dates, so that Calculation has dates at once.
    Text1->setText(session_.today().toString(kDateFormat));
    kit::guarded(session_, [this] {
        t5range::ensureT5RangeTables(session_);
        SETTNO_FP();
    });
    Text1->setFocus();
}

void T5_debitcalc::Text1_LostFocus()
{
    if (Text1->text().isEmpty()) return;
    QString text = Text1->text();
    if (!NormalizeDateText(session_, text)) {
        session_.ui().message(QStringLiteral("Invalid Date"), QStringLiteral("Validate"), Icon::Information);
        Text1->setFocus();
        return;
    }
    Text1->setText(text);
    kit::guarded(session_, [this] { SETTNO_FP(); });
}

void T5_debitcalc::SETTNO_FP()
{
    datesFor_ = Text1->text();
    const std::vector<QDate> dates = t5range::payinDates(session_, QDate::fromString(Text1->text(), kDateFormat));
    // Emptied first: a date left from an earlier list would be computed as one of this one's.
    for (int r = 1; r <= t5range::kDates; ++r)
        FP->setCellText(r, 1, r <= int(dates.size()) ? dates[r - 1].toString(kDateFormat) : QString());
}

void T5_debitcalc::readPayinDate()
{
    kit::readDate(session_, *Text1, QStringLiteral("Payin Date"));
    // A date typed since the list was made (a key pressed in the box) lists its own pay-in dates.
    if (datesFor_ != Text1->text()) SETTNO_FP();
}

T5_debitcalc::Boxes T5_debitcalc::boxes() const
{
    Boxes b{{}, Text2->text(), Text4->text(), Check1->isChecked()};
    for (int r = 1; r <= t5range::kDates; ++r) b.dates << FP->cellText(r, 1).trimmed();
    return b;
}

void T5_debitcalc::Command2_Click()
{
    if (!kit::allowedToImport(session_, t5MenuKey(), Right::Add)) return;
    ScreenRun run(this);
    kit::guarded(session_, [&] {
        readPayinDate();
        const Boxes b = boxes();
        t5range::CalcOptions o;
        for (const QString& text : b.dates) o.dates.push_back(QDate::fromString(text, kDateFormat));
        if (std::none_of(o.dates.begin(), o.dates.end(), [](const QDate& d) { return d.isValid(); }))
            return tellNoDataFound(session_.ui(), QStringLiteral("NG pay-in dates up to ") + Text1->text());
        o.client = b.client;
        o.excluded = b.excluded;
        o.clearBalance = b.clearBalance;
        o.caption = [this, &run](const QString& text) {
            Label10->setText(text);
            Label10->repaint();
            run.step(QEventLoop::ExcludeUserInputEvents);
        };
        Command1->setEnabled(false);
        Command2->setEnabled(false);
        struct Enable {
            QPushButton *a, *b;
            ~Enable()
            {
                a->setEnabled(true);
                b->setEnabled(true);
            }
        } enable{Command1, Command2};
        {
            BusyCursor busy(session_.ui());
            t5range::calculateT5Range(session_, o);
        }
        show_new();
        shown_ = b;
        if (Grid1->rows() <= 1) tellNoDataFound(session_.ui(), QStringLiteral("T5 debits of the listed pay-in dates"));
    });
}

void T5_debitcalc::show_new()
{
    std::vector<QDate> dates;
    for (int r = 1; r <= t5range::kDates; ++r) dates.push_back(QDate::fromString(FP->cellText(r, 1).trimmed(), kDateFormat));
    const t5range::Query q = t5range::ageingQuery(session_, dates, Text2->text());
    FillGridFromRecordset(session_.db(), q.sql, q.binds, *Grid1);
}

void T5_debitcalc::Command1_Click()
{
    kit::guarded(session_, [this] {
        readPayinDate();
        kit::requireShown(!shown_ || *shown_ == boxes(), kit::boxesChangedText(QStringLiteral("Calculation")));
        const QString what = QStringLiteral("the T5 ageing (press Calculation first)");
        if (!shown_ || Grid1->rows() <= 1) return tellNoDataToExport(session_.ui(), what);
        kit::exportGridToProgramFolder(session_, *Grid1, QStringLiteral("T5_CALCRecord.xlsx"), what);
    });
}

void T5_debitcalc::Command5_Click() { close(); }

QWidget* openT5DebitCalc(Session& session, QWidget* parent)
{
    static QPointer<T5_debitcalc> open;
    return kit::openOnce(session, parent, kT5DebitCalcMenu, open);
}

}  // namespace tamvex
