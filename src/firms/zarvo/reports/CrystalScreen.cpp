#include "firms/zarvo/reports/CrystalScreen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/import/ImportScreenParts.h"
#include "core/rules/DateRoutines.h"
#include "core/screen/DateBoxes.h"
#include "core/screen/ScreenBlocks.h"
#include "core/session/Session.h"
#include "firms/zarvo/ZarvoScreenParts.h"
#include "firms/zarvo/reports/Crystallization.h"
#include "firms/zarvo/reports/McxDetail.h"
#include "platform/ui/DisplayFormat.h"
#include "platform/ui/FileExport.h"
#include "platform/ui/InputHelpers.h"
#include "platform/ui/ReportGrid.h"
#include "platform/ui/Ui.h"

namespace tamvex {

const char* const kCrystalMenu = "week_cryst";

namespace zarvo::reports::crystal_screen {
namespace {

QString menuKey() { return QString::fromLatin1(kCrystalMenu); }

void fill(ReportGrid& grid, const std::vector<CrystalRow>& rows)
{
    grid.setAutoRedraw(false);
    grid.setRows(1);
    grid.setCols(8);
    const char* headings[] = {"CODE", "NAME", "EXCH", "TRDATE", "POSTDATE", "MTM", "FINBAL"};
    for (int c = 1; c <= 7; ++c) grid.setCellText(0, c, QLatin1String(headings[c - 1]));
    for (int c : {4, 5}) grid.setColumnFormat(c, QStringLiteral("dd-MM-yyyy"));
    for (int c : {6, 7}) {
        grid.setColumnFormat(c, QStringLiteral("0.00"));
        grid.setColumnNumeric(c, true);  // workbook cells as numbers
        grid.setColumnAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    }
    grid.setRows(int(rows.size()) + 1);
    int r = 1;
    for (const CrystalRow& row : rows) {
        grid.setCellText(r, 1, row.code);
        grid.setCellText(r, 2, row.name);
        grid.setCellText(r, 3, row.exch);
        grid.setCellText(r, 4, kit::dateText(row.trDate));
        grid.setCellText(r, 5, kit::dateText(row.postDate));
        grid.setCellText(r, 6, amountText(row.mtm));
        grid.setCellText(r, 7, row.finBal ? amountText(*row.finBal) : QString());
        ++r;
    }
    grid.autoFitColumns(1, 7);
    grid.setAutoRedraw(true);
    grid.refresh();
}

}  // namespace
}  // namespace zarvo::reports::crystal_screen

Crystal_weekly::Crystal_weekly(Session& session, QWidget* parent) : QWidget(parent, Qt::Window), session_(session)
{
    kit::screenWindow(this, "Crystal_weekly", QStringLiteral("Crystall Weekly"));
    Text1 = kit::dateBox(session_, "Text1", false, 0);
    Text2 = kit::dateBox(session_, "Text2", false, 0);
    // The last week up to today, so a first Show has rows.
    Text1->setText(session.today().addDays(-6).toString(QStringLiteral("dd-MM-yyyy")));
    Text2->setText(session.today().toString(QStringLiteral("dd-MM-yyyy")));
    Combo1 = named(new QComboBox, "Combo1");
    Combo1->setEditable(true);
    Combo1->addItems({QStringLiteral("ALL"), QStringLiteral("CM"), QStringLiteral("FO"), QStringLiteral("CURR"), QStringLiteral("COM")});
    Check1 = named(new QCheckBox(QStringLiteral("Include Margin Account")), "Check1");

    auto* frame = named(new QGroupBox(QStringLiteral("FILE")), "Frame1");
    Text6 = named(new QLineEdit, "Text6");
    Text5 = named(new QLineEdit, "Text5");
    Text5->setVisible(false);
    Command1 = screenButton(QStringLiteral("..."), "Command1");
    Command3 = screenButton(QStringLiteral("Import"), "Command3");
    auto* f = new QHBoxLayout(frame);
    f->addWidget(new QLabel(QStringLiteral("File Name")));
    f->addWidget(Text6, 1);
    f->addWidget(Command1);
    f->addWidget(Command3);
    f->addWidget(Text5);

    auto* g = new QGridLayout;
    kit::addCaptioned(g, 0, 0, "Date", Text1);
    g->addWidget(Text2, 0, 2);
    kit::addCaptioned(g, 0, 3, "Exchange", Combo1);
    g->addWidget(Check1, 0, 5);
    zarvo::addGridButtons(g, 0, 6, {{Command2, "Show", "Command2"},
                                    {Command6, "Export", "Command6"},
                                    {Command4, "Exit(Esc)", "Command4"}});
    g->setColumnStretch(9, 1);
    auto* top = new QVBoxLayout(this);
    top->addLayout(g);
    top->addWidget(frame);
    Grid1 = kit::addGrid(top);
    resize(1100, 640);

    connect(Command1, &QPushButton::clicked, this, &Crystal_weekly::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Crystal_weekly::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &Crystal_weekly::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &Crystal_weekly::Command4_Click);
    connect(Command6, &QPushButton::clicked, this, &Crystal_weekly::Command6_Click);
    kit::onLeave(Text1, [this] { Text1_LostFocus(); });
    kit::onLeave(Text2, [this] { Text2_LostFocus(); });
    exitOnEscape(this, [this] { Command4_Click(); });
}

void Crystal_weekly::Text1_LostFocus() { ValidateDateTextBox(session_, *Text1); }
void Crystal_weekly::Text2_LostFocus() { ValidateDateTextBox(session_, *Text2); }

void Crystal_weekly::SHOWDATA()
{
    const kit::DateRange period = kit::readRange(session_, *Text1, *Text2, QStringLiteral("From Date"), QStringLiteral("To Date"));
    zarvo::reports::CrystalOptions o;
    o.from = period.from;
    o.to = period.to;
    o.segment = Combo1->currentText().trimmed().toUpper();
    o.includeMarginAccount = Check1->isChecked();
    session_.ui().busy(true);
    const std::vector<zarvo::reports::CrystalRow> rows = zarvo::reports::crystallization(session_, o);
    session_.ui().busy(false);
    zarvo::reports::crystal_screen::fill(*Grid1, rows);
    shown_ = true;
    shownTo_ = Text2->text();
    if (rows.empty())
        tellNoDataFound(session_.ui(), QStringLiteral("the weekly crystallization of %1 to %2").arg(Text1->text(), Text2->text()));
}

void Crystal_weekly::Command2_Click()
{
    if (!kit::allowedToImport(session_, zarvo::reports::crystal_screen::menuKey(), Right::View)) return;
    kit::HeldButtons held{Command2, Command6, Command3};
    kit::guarded(session_, [this] {
        try {
            SHOWDATA();
        } catch (...) {
            session_.ui().busy(false);
            throw;
        }
    });
}

void Crystal_weekly::Command6_Click()
{
    kit::guarded(session_, [this] {
        kit::readRange(session_, *Text1, *Text2, QStringLiteral("From Date"), QStringLiteral("To Date"));
        const QString what = QStringLiteral("the weekly crystallization (press Show first)");
        if (!shown_ || Grid1->rows() <= 1) return tellNoDataToExport(session_.ui(), what);
        if (shownTo_ != Text2->text())
            return session_.ui().message(QStringLiteral("The grid shows the report to %1: press Show again first.").arg(shownTo_),
                                         QStringLiteral("Validate"), Icon::Information);
        const QString name = QStringLiteral("WEEKLY_CRYSTAL_") + QString(shownTo_).remove(QLatin1Char('-')) + QStringLiteral(".xlsx");
        kit::exportGridToProgramFolder(session_, *Grid1, name, what);
    });
}

void Crystal_weekly::Command4_Click() { close(); }

void Crystal_weekly::Command1_Click() { kit::pickImportFile(session_, Text6); }

void Crystal_weekly::Command3_Click()
{
    if (!kit::allowedToImport(session_, zarvo::reports::crystal_screen::menuKey(), Right::Add)) return;
    kit::HeldButtons held{Command2, Command6, Command3};
    kit::guarded(session_, [this] {
        const QDate date = kit::readOptionalDate(session_, *Text1, QStringLiteral("From Date"));
        const zarvo::reports::McxDetailOutcome out = zarvo::reports::importMcxDetail(session_, date, Text6->text());
        session_.ui().message(out.message, out.title, Icon::Information);
    });
}

QWidget* openCrystalWeekly(Session& session, QWidget* parent)
{
    return kit::openNew<Crystal_weekly>(session, parent, zarvo::reports::crystal_screen::menuKey());
}

}  // namespace tamvex
