#include "pledge/valuation/PledgeValuationScreen.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/rules/DateRoutines.h"
#include "core/screen/ScreenBlocks.h"
#include "core/screen/ScreenSupport.h"
#include "core/screen/ShownChoices.h"
#include "core/session/Session.h"
#include "core/shell/MenuRegistry.h"
#include "platform/ui/FileExport.h"
#include "platform/ui/InputHelpers.h"
#include "platform/ui/ReportGrid.h"
#include "platform/ui/ScreenRun.h"
#include "platform/ui/Ui.h"
#include "pledge/valuation/PledgeValuation.h"

namespace tamvex {

const char* const kPledgeValuationKey = "Pledge Valuation Report";

namespace {

// The pledge entry screen that opens this one: its rights hold.
const char* const kValuationOpener = "pl_ent";
constexpr int kValuationCols = 12, kValuationFixed = 5;

const char* const kValuationHeaders[] = {"ISIN Code",  "Scrip Code", "Scrip Name",     "Source DP",   "Target DP",   "Client Name",
                                "Gross Qty.", "UnPledge Qty", "Net Pledge Qty", "Market Rate", "Market Value"};

}  // namespace

FrmPledgeReport::FrmPledgeReport(Session& session, QWidget* parent) : QWidget(parent, Qt::Window), session_(session)
{
    setObjectName(QStringLiteral("FrmPledgeReport"));
    setWindowTitle(QStringLiteral("Pledge Report"));
    auto* top = new QVBoxLayout(this);
    TxtHoldingDate = named(new QLineEdit(this), "TxtHoldingDate");
    TxtCloseRateDate = named(new QLineEdit(this), "TxtCloseRateDate");
    Text2 = named(new QLineEdit(this), "Text2");
    for (QLineEdit* b : {TxtHoldingDate, TxtCloseRateDate}) b->setMaxLength(10);
    Grid1 = kit::addReportRow(top, {{"AsOn Date", TxtHoldingDate}, {"Close Rate Date", TxtCloseRateDate}, {"DP ID", Text2}},
                                 {{Command2, "Show", "Command2"}, {Command9, "Export", "Command9"}, {Command4, "Exit", "Command4"}});
    kit::onLeave(TxtHoldingDate, [this] { ValidateDateTextBox(session_, *TxtHoldingDate); });
    kit::onLeave(TxtCloseRateDate, [this] { ValidateDateTextBox(session_, *TxtCloseRateDate); });
    connect(Command2, &QPushButton::clicked, this, &FrmPledgeReport::Command2_Click);
    connect(Command9, &QPushButton::clicked, this, &FrmPledgeReport::Command9_Click);
    connect(Command4, &QPushButton::clicked, this, &FrmPledgeReport::Command4_Click);
    exitOnEscape(this, [this] { Command4_Click(); });
    resize(1200, 600);
    kit::guarded(session_, [this] { Form_Load(); });
}

FrmPledgeReport::~FrmPledgeReport() = default;

void FrmPledgeReport::Form_Load()
{
    TxtHoldingDate->setText(session_.today().toString(QStringLiteral("dd-MM-yyyy")));
    Grid1->setAutoRedraw(false);
    Grid1->setCols(kValuationCols);
    Grid1->setRows(kValuationFixed + 25);
    Grid1->setFixedRows(kValuationFixed);
    const QStringList titles{session_.gCompanyName, pledge::valuationYearTitle(session_), pledge::valuationDpTitle(session_),
                             QStringLiteral("Balance Upto : ") + TxtHoldingDate->text()};
    for (int r = 0; r < titles.size(); ++r) {
        Grid1->merge(r, 1, r, kValuationCols - 1);
        Grid1->setCellText(r, 1, titles[r]);
        Grid1->setAlignment(r, 1, r, kValuationCols - 1, Qt::AlignCenter);
    }
    Grid1->setBold(0, 1, kValuationFixed - 1, kValuationCols - 1);
    for (int c = 1; c < kValuationCols; ++c) Grid1->setCellText(4, c, QString::fromLatin1(kValuationHeaders[c - 1]));
    for (int c = 7; c < kValuationCols; ++c) {
        Grid1->setColumnFormat(c, c <= 9 ? QStringLiteral("0.000") : QStringLiteral("0.00"));
        Grid1->setColumnNumeric(c, true);
        Grid1->setColumnAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    }
    Grid1->autoFitColumns(1, kValuationCols - 1);
    Grid1->refresh();
}

FrmPledgeReport::Shown FrmPledgeReport::boxes() const
{
    return {TxtHoldingDate->text(), TxtCloseRateDate->text(), Text2->text()};
}

void FrmPledgeReport::Command2_Click()
{
    if (!kit::allowed(session_, kValuationOpener, kit::Access::View)) return;
    kit::guarded(session_, [this] {
        BusyCursor busy(session_.ui());
        const Shown b = boxes();
        pledge::ValuationOptions o{kit::boxDate(b.asOn), kit::boxDate(b.closeRate), b.dpId};
        Grid1->setCellText(3, 1, QStringLiteral("Balance Upto : ") + b.asOn);
        Result rows = pledge::pledgeValuationRows(session_, o);
        Grid1->setAutoRedraw(false);
        Grid1->setRows(kValuationFixed);
        while (rows.next()) {
            const Row& r = rows.row();
            QStringList cells;
            for (int i = 0; i < 6; ++i) cells << r.text(i);
            for (int i = 6; i < 11; ++i) cells << QString::number(r.num(i), 'f', i < 9 ? 3 : 2);
            Grid1->addItem(cells.join(QLatin1Char('\t')), false);
        }
        Grid1->autoFitColumns(1, kValuationCols - 1);
        Grid1->refresh();
        shown_ = b;
    });
}

void FrmPledgeReport::Command9_Click()
{
    if (!kit::allowed(session_, kValuationOpener, kit::Access::View)) return;
    kit::guarded(session_, [this] {
        kit::requireShown(!shown_ || *shown_ == boxes(),
                          QStringLiteral("The grid shows another date or DP ID than the boxes: press Show again before Export."));
        exportGridFile(session_.ui(), *Grid1, QDir(session_.programFolder()).filePath(QStringLiteral("Report.xls")),
                       GridFile::Excel, GridExport{}, QStringLiteral("the pledge valuation"));
    });
}

void FrmPledgeReport::Command4_Click() { close(); }

void registerPledgeValuationScreen(MenuRegistry& registry)
{
    registry.add(QString::fromLatin1(kPledgeValuationKey), [](Session& session, QWidget* parent) -> QWidget* {
        return kit::openWhenAllowed<FrmPledgeReport>(session, parent, kValuationOpener);
    });
}

}  // namespace tamvex
