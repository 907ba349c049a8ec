#include "stock/holding_difference/HoldingDifferenceScreen.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/rules/DateRoutines.h"
#include "core/screen/DateBoxes.h"
#include "core/screen/ScreenBlocks.h"
#include "core/screen/ScreenSupport.h"
#include "core/session/Session.h"
#include "platform/ui/FileExport.h"
#include "platform/ui/GridFill.h"
#include "platform/ui/InputHelpers.h"
#include "platform/ui/ReportGrid.h"
#include "platform/ui/Ui.h"
#include "stock/StockScreenParts.h"

namespace tamvex {

Holding_Diff::Holding_Diff(Session& session, QWidget* parent) : QWidget(parent, Qt::Window), session_(session)
{
    auto* top = kit::windowWithRows(this, "Holding_Diff", QStringLiteral("Holding"));
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Date")));
    Text1 = named(new QLineEdit, "Text1");
    Text1->setMaxLength(10);
    row->addWidget(Text1);
    Check1 = named(new QCheckBox(QStringLiteral("Diff Code Only")), "Check1");
    row->addWidget(Check1);
    kit::addButtons(row, {{Command1, "Show", "Command1"}, {Command2, "Export", "Command2"}, {Command5, "Exit(Esc)", "Command5"}});
    top->addLayout(row);
    Grid1 = kit::addGrid(top);
    Grid1->setMinimumSize(640, 420);
    kit::normalizeOnLeave(session_, Text1);
    connect(Command1, &QPushButton::clicked, this, &Holding_Diff::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Holding_Diff::Command2_Click);
    connect(Command5, &QPushButton::clicked, this, &Holding_Diff::Command5_Click);
    exitOnEscape(this, [this] { Command5_Click(); });
    // The holdings as on today.
    kit::guarded(session_, [this] { Text1->setText(kit::dateText(GetServerDate(session_))); });
}

stock::HoldingDifferenceOptions Holding_Diff::options() const
{
    return {kit::dateText(kit::readDate(session_, *Text1, QStringLiteral("Date"))), Check1->isChecked()};
}

void Holding_Diff::ShowMyGrid(Result& rs, ReportGrid& grid) { FillGridFromRecordset(rs, grid); }

void Holding_Diff::Command1_Click()
{
    if (!kit::allowed(session_, kHoldingDifferenceMenu, kit::Access::View)) return;
    kit::guarded(session_, [this] {
        BusyCursor busy(session_.ui());
        const stock::HoldingDifferenceOptions o = options();
        Result rs = stock::holdingDifference(session_, o);
        ShowMyGrid(rs, *Grid1);
        shown_.remember(o);
        if (!Grid1->hasDataRows()) tellNoDataFound(session_.ui(), QStringLiteral("the holding difference"));
    });
}

void Holding_Diff::Command2_Click()
{
    if (!kit::allowed(session_, kHoldingDifferenceMenu, kit::Access::View)) return;
    kit::guarded(session_, [this] {
        shown_.require(options());
        kit::exportGridToProgramFolder(session_, *Grid1, QStringLiteral("Holding_Record.xls"),
                                        QStringLiteral("the holding difference"));
    });
}

void Holding_Diff::Command5_Click() { close(); }

QWidget* openHoldingDifference(Session& session, QWidget* parent)
{
    static QPointer<Holding_Diff> open;
    return kit::openOnce(session, parent, kHoldingDifferenceMenu, open);
}

}  // namespace tamvex
