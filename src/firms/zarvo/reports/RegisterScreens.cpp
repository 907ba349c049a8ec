#include "firms/zarvo/reports/RegisterScreens.h"

#include <QGridLayout>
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
#include "firms/zarvo/reports/MfSebi.h"
#include "firms/zarvo/reports/VoucherRegister.h"
#include "platform/ui/FileExport.h"
#include "platform/ui/GridFill.h"
#include "platform/ui/InputHelpers.h"
#include "platform/ui/ReportGrid.h"
#include "platform/ui/Ui.h"

namespace tamvex {

const char* const kSebiMfMenu = "MF_sEBI";
const char* const kVouZrvMenu = "vou_det";

namespace zarvo::reports::register_screens {
namespace {

// Exports what the grid shows; refused when the boxes no longer say what it shows.
void exportShown(Session& s, const ReportGrid& grid, bool shown, bool same, const QString& name, const QString& what)
{
    if (!shown || grid.rows() <= 1) return tellNoDataToExport(s.ui(), what);
    if (!same)
        return s.ui().message(QStringLiteral("The grid shows another period: press Show again first."), QStringLiteral("Validate"),
                              Icon::Information);
    kit::exportGridToProgramFolder(s, grid, name, what);
}

}  // namespace
}  // namespace zarvo::reports::register_screens

namespace zarvo_register_ui = zarvo::reports::register_screens;

Sebi_MF::Sebi_MF(Session& session, QWidget* parent) : QWidget(parent, Qt::Window), session_(session)
{
    kit::screenWindow(this, "Sebi_MF", QStringLiteral("Sebi MF"));
    Text1 = kit::dateBox(session_, "Text1", false, 0);
    Text3 = kit::dateBox(session_, "Text3", false, 0);
    // The last week up to today, so a first Show has rows.
    Text1->setText(session.today().addDays(-6).toString(QStringLiteral("dd-MM-yyyy")));
    Text3->setText(session.today().toString(QStringLiteral("dd-MM-yyyy")));
    Text2 = named(new QLineEdit, "Text2");
    upperCaseInput(Text2);
    enterAsTab(Text2);
    auto* g = new QGridLayout;
    kit::addCaptioned(g, 0, 0, "Date ", Text1);
    g->addWidget(Text3, 0, 2);
    kit::addCaptioned(g, 0, 3, "Client", Text2);
    const int end = zarvo::addGridButtons(
        g, 0, 5, {{Command2, "Show", "Command2"}, {Command6, "E&xport ", "Command6"}, {Command4, "Exit(Esc)", "Command4"}});
    g->setColumnStretch(end, 1);
    auto* top = new QVBoxLayout(this);
    top->addLayout(g);
    Grid1 = kit::addGrid(top);
    resize(1560, 640);
    connect(Command2, &QPushButton::clicked, this, &Sebi_MF::Command2_Click);
    connect(Command4, &QPushButton::clicked, this, &Sebi_MF::Command4_Click);
    connect(Command6, &QPushButton::clicked, this, &Sebi_MF::Command6_Click);
    kit::onLeave(Text1, [this] { Text1_LostFocus(); });
    kit::onLeave(Text3, [this] { Text3_LostFocus(); });
    exitOnEscape(this, [this] { Command4_Click(); });
    kit::guarded(session_, [this] { ensureTable(session_, zarvo::reports::kMfSebi); });
}

void Sebi_MF::Text1_LostFocus()
{
    ValidateDateTextBox(session_, *Text1);
    kit::followFrom(Text1, Text3);
}
void Sebi_MF::Text3_LostFocus() { ValidateDateTextBox(session_, *Text3); }

void Sebi_MF::SHOWDATA()
{
    zarvo::showListing(*session_.con1, zarvo::reports::mfSebiGridSql(session_),
                       {{QStringLiteral("F"), zarvo::boxDate(Text1)}, {QStringLiteral("L"), zarvo::boxDate(Text3)}},
                       *Grid1);
}

void Sebi_MF::Command2_Click()
{
    if (!kit::allowedToImport(session_, QLatin1String(kSebiMfMenu), Right::Add)) return;
    kit::HeldButtons held{Command2, Command6};
    kit::guarded(session_, [this] {
        const auto [first, last] = kit::readRange(session_, *Text1, *Text3, QStringLiteral("From Date"), QStringLiteral("To Date"));
        // The report is of one client: an empty one would clear the period's rows and find nothing.
        const QString client = kit::readRequired(*Text2, QStringLiteral("Client"));
        const zarvo::reports::MfSebiOutcome out = zarvo::reports::buildMfSebi(session_, first, last, client);
        if (!out.message.isEmpty()) return session_.ui().message(out.message, out.title, Icon::Information);
        SHOWDATA();
        shown_ = true;
        shownFirst_ = Text1->text();
        shownLast_ = Text3->text();
        shownClient_ = Text2->text();
        if (Grid1->rows() <= 1)
            tellNoDataFound(session_.ui(), QStringLiteral("client %1 from %2 to %3").arg(Text2->text(), Text1->text(), Text3->text()));
    });
}

void Sebi_MF::Command6_Click()
{
    kit::guarded(session_, [this] {
        kit::readRange(session_, *Text1, *Text3, QStringLiteral("From Date"), QStringLiteral("To Date"));
        zarvo_register_ui::exportShown(session_, *Grid1, shown_,
                        shownFirst_ == Text1->text() && shownLast_ == Text3->text() && shownClient_ == Text2->text(),
                        QStringLiteral("SEBI_MF_") + QString(shownFirst_).remove(QLatin1Char('-')) + QStringLiteral(".xlsx"),
                        QStringLiteral("the MF SEBI report (press Show first)"));
    });
}

void Sebi_MF::Command4_Click() { close(); }

vou_Zrv::vou_Zrv(Session& session, QWidget* parent) : QWidget(parent, Qt::Window), session_(session)
{
    kit::screenWindow(this, "vou_Zrv", QStringLiteral("VOUCHER"));
    Text1 = kit::dateBox(session_, "Text1", false, 0);
    Text2 = kit::dateBox(session_, "Text2", false, 0);
    // The last week up to today, so a first Show has rows.
    Text1->setText(session.today().addDays(-6).toString(QStringLiteral("dd-MM-yyyy")));
    Text2->setText(session.today().toString(QStringLiteral("dd-MM-yyyy")));
    auto* g = new QHBoxLayout;
    g->addWidget(new QLabel(QStringLiteral("Date")));
    g->addWidget(Text1);
    g->addWidget(Text2);
    kit::addButtons(g, {{Command5, "Show", "Command5"}, {Command6, "Export", "Command6"}, {Command2, "Exit", "Command2"}});
    auto* top = new QVBoxLayout(this);
    top->addLayout(g);
    Grid1 = kit::addGrid(top);
    resize(1400, 700);
    connect(Command5, &QPushButton::clicked, this, &vou_Zrv::Command5_Click);
    connect(Command6, &QPushButton::clicked, this, &vou_Zrv::Command6_Click);
    connect(Command2, &QPushButton::clicked, this, &vou_Zrv::Command2_Click);
    kit::onLeave(Text1, [this] { Text1_LostFocus(); });
    kit::onLeave(Text2, [this] { Text2_LostFocus(); });
    // Its "Exit" is not the window's Esc: a stray Esc keeps the long list on screen.
}

void vou_Zrv::Text1_LostFocus() { ValidateDateTextBox(session_, *Text1); }
void vou_Zrv::Text2_LostFocus() { ValidateDateTextBox(session_, *Text2); }

void vou_Zrv::SHOWDATA()
{
    FillGridFromRecordset(*session_.con1, zarvo::reports::voucherRegisterSql(session_),
                          {{QStringLiteral("F"), zarvo::boxDate(Text1)}, {QStringLiteral("L"), zarvo::boxDate(Text2)}}, *Grid1);
    // A control number is a whole number, not an amount.
    for (int c = 1; c < Grid1->cols(); ++c)
        if (Grid1->cellText(0, c).compare(QLatin1String("CONTROLNO"), Qt::CaseInsensitive) == 0) {
            Grid1->setColumnFormat(c, QStringLiteral("0"));
            Grid1->autoFit(c);
        }
    Grid1->refresh();
}

void vou_Zrv::Command5_Click()
{
    if (!kit::allowedToImport(session_, QLatin1String(kVouZrvMenu), Right::View)) return;
    kit::HeldButtons held{Command5, Command6};
    kit::guarded(session_, [this] {
        kit::readRange(session_, *Text1, *Text2, QStringLiteral("From Date"), QStringLiteral("To Date"));
        SHOWDATA();
        shown_ = true;
        shownFirst_ = Text1->text();
        shownLast_ = Text2->text();
        if (Grid1->rows() <= 1)
            tellNoDataFound(session_.ui(), QStringLiteral("vouchers from %1 to %2").arg(Text1->text(), Text2->text()));
    });
}

void vou_Zrv::Command6_Click()
{
    kit::guarded(session_, [this] {
        kit::readRange(session_, *Text1, *Text2, QStringLiteral("From Date"), QStringLiteral("To Date"));
        zarvo_register_ui::exportShown(session_, *Grid1, shown_, shownFirst_ == Text1->text() && shownLast_ == Text2->text(),
                        QStringLiteral("VouRegister.xlsx"), QStringLiteral("the voucher register (press Show first)"));
    });
}

void vou_Zrv::Command2_Click() { close(); }

QWidget* openSebiMf(Session& session, QWidget* parent) { return kit::openNew<Sebi_MF>(session, parent, QLatin1String(kSebiMfMenu)); }

QWidget* openVouZrv(Session& session, QWidget* parent)
{
    vou_Zrv* w = kit::openNew<vou_Zrv>(session, parent, QLatin1String(kVouZrvMenu));
    if (w) w->showMaximized();
    return w;
}

}  // namespace tamvex
