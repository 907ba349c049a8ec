#include "firms/zarvo/collateral/CollateralScreens.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/import/ImportFrame.h"
#include "core/import/ImportScreenParts.h"
#include "core/rules/DateRoutines.h"
#include "core/screen/DateBoxes.h"
#include "core/screen/ScreenBlocks.h"
#include "core/session/Session.h"
#include "firms/zarvo/ZarvoScreenParts.h"
#include "firms/zarvo/collateral/CollateralImport.h"
#include "firms/zarvo/collateral/PledgeFile.h"
#include "platform/ui/FileExport.h"
#include "platform/ui/GridFill.h"
#include "platform/ui/InputHelpers.h"
#include "platform/ui/ReportGrid.h"
#include "platform/ui/Ui.h"

namespace tamvex {

namespace zarvo::collateral {
namespace {
const QString kPledgeMenu = QStringLiteral("plg_imp");
}  // namespace
}  // namespace zarvo::collateral

ZRV_Pledge::ZRV_Pledge(Session& session, QWidget* parent) : QWidget(parent, Qt::Window), session_(session)
{
    kit::screenWindow(this, "ZRV_Pledge", QStringLiteral("Pledge Imp"));
    Text1 = named(new QLineEdit(QStringLiteral("c:\\F_MemberId_SEC_PLEDGE_DDMMYYY.csv")), "Text1");
    Text2 = named(new QLineEdit(QStringLiteral("c:\\C_MemberId_SEC_PLEDGE_DDMMYYY.csv")), "Text2");
    Text3 = named(new QLineEdit, "Text3");
    Text4 = named(new QLineEdit, "Text4");
    Text4->setMaxLength(10);
    selectAllOnFocus(Text4);
    Combo1 = named(new QComboBox, "Combo1");
    Combo1->setEditable(true);
    Combo1->addItems({QStringLiteral("FO"), QStringLiteral("CASH")});
    auto* g = new QGridLayout;
    // A file's row: its box after the caption, the "..." that picks it, its Import.
    const auto fileRow = [g](int row, const char* caption, QLineEdit* box, kit::ButtonSlot pick, kit::ButtonSlot load) {
        kit::addCaptioned(g, row, 0, caption, box);
        zarvo::addGridButtons(g, row, 2, {pick, load});
    };
    fileRow(0, "F&O Collateral", Text1, {Command5, "...", "Command5"}, {Command3, "Import", "Command3"});
    fileRow(1, "Cash Collateral", Text2, {Command7, "...", "Command7"}, {Command6, "Import", "Command6"});
    fileRow(2, "File Name", Text3, {Command4, "...", "Command4"}, {Command1, "Import", "Command1"});
    g->setColumnStretch(1, 1);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Date")));
    row->addWidget(Text4);
    row->addWidget(new QLabel(QStringLiteral("Exch")));
    row->addWidget(Combo1);
    kit::addButtons(row, {{Command9, "Show", "Command9"}, {Command8, "Export", "Command8"}, {Command2, "Exit(Esc)", "Command2"}});
    auto* top = new QVBoxLayout(this);
    top->addLayout(g);
    top->addLayout(row);
    Grid1 = kit::addGrid(top);
    resize(1300, 700);

    connect(Command5, &QPushButton::clicked, this, [this] { kit::pickImportFile(session_, Text1); });
    connect(Command7, &QPushButton::clicked, this, [this] { kit::pickImportFile(session_, Text2); });
    connect(Command4, &QPushButton::clicked, this, [this] { kit::pickImportFile(session_, Text3); });
    connect(Command3, &QPushButton::clicked, this, &ZRV_Pledge::Command3_Click);
    connect(Command6, &QPushButton::clicked, this, &ZRV_Pledge::Command6_Click);
    connect(Command1, &QPushButton::clicked, this, &ZRV_Pledge::Command1_Click);
    connect(Command9, &QPushButton::clicked, this, &ZRV_Pledge::Command9_Click);
    connect(Command8, &QPushButton::clicked, this, &ZRV_Pledge::Command8_Click);
    connect(Command2, &QPushButton::clicked, this, &ZRV_Pledge::Command2_Click);
    kit::onLeave(Text4, [this] { ValidateDateTextBox(session_, *Text4); });
    exitOnEscape(this, [this] { Command2_Click(); });

    kit::guarded(session_, [this] {
        ensureTable(session_, zarvo::collateral::kPledgeTemp);
        Text4->setText(GetServerDate(session_).toString(QStringLiteral("dd-MM-yyyy")));
    });
    Combo1->setCurrentText(QStringLiteral("FO"));
}

ZRV_Pledge::Shown ZRV_Pledge::boxes() const { return {Text4->text(), Combo1->currentText()}; }

void ZRV_Pledge::Command3_Click()
{
    if (!kit::allowedToImport(session_, zarvo::collateral::kPledgeMenu, Right::Add)) return;
    kit::HeldButtons held{Command3, Command6, Command1};
    kit::guarded(session_, [this] {
        // The cash file's box keeps its path: the count is in the closing message.
        const QDate date = kit::readDate(session_, *Text4, QStringLiteral("Date"));
        zarvo::collateral::importCollateralReport(session_, {zarvo::collateral::Segment::Fo, Text1->text(), kit::dateText(date), {}});
    });
}

void ZRV_Pledge::Command6_Click()
{
    if (!kit::allowedToImport(session_, zarvo::collateral::kPledgeMenu, Right::Add)) return;
    kit::HeldButtons held{Command3, Command6, Command1};
    kit::guarded(session_, [this] {
        const QDate date = kit::readDate(session_, *Text4, QStringLiteral("Date"));
        zarvo::collateral::importCollateralReport(session_, {zarvo::collateral::Segment::Cash, Text2->text(), kit::dateText(date), {}});
    });
}

void ZRV_Pledge::Command1_Click()
{
    if (!kit::allowedToImport(session_, zarvo::collateral::kPledgeMenu, Right::Add)) return;
    kit::HeldButtons held{Command3, Command6, Command1};
    kit::guarded(session_, [this] { zarvo::collateral::loadPledgeFile(session_, Text3->text()); });
}

void ZRV_Pledge::Command9_Click()
{
    kit::guarded(session_, [this] {
        const QDate date = kit::readDate(session_, *Text4, QStringLiteral("Date"));
        const Shown b = boxes();
        const QString text = kit::dateText(date);
        Result rs = zarvo::collateral::pledgeDetail(session_, b.exchange, date);
        FillGridFromRecordset(rs, *Grid1);
        shown_ = b;
        if (Grid1->rows() <= 1)
            tellNoDataFound(session_.ui(), QStringLiteral("pledge detail of ") + text + QStringLiteral(" (") + b.exchange + QLatin1Char(')'));
    });
}

void ZRV_Pledge::Command8_Click()
{
    kit::guarded(session_, [this] {
        kit::readDate(session_, *Text4, QStringLiteral("Date"));
        kit::requireShown(!shown_ || *shown_ == boxes(), kit::boxesChangedText());
        const QString what = QStringLiteral("the pledge detail (press Show first)");
        if (!shown_ || Grid1->rows() <= 1) return tellNoDataToExport(session_.ui(), what);
        kit::exportGridToProgramFolder(session_, *Grid1, zarvo::collateral::pledgeDetailFileName(shown_->date), what);
    });
}

void ZRV_Pledge::Command2_Click() { close(); }

QWidget* openZrvPledge(Session& session, QWidget* parent)
{
    return kit::openNew<ZRV_Pledge>(session, parent, zarvo::collateral::kPledgeMenu);
}

}  // namespace tamvex
