// The stock movement screen's MTF reverse movement, "Transfer", "Vou Post" and the tab
// "Movement New".
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/rules/DateRoutines.h"
#include "core/screen/DateBoxes.h"
#include "core/screen/ScreenSupport.h"
#include "core/session/Session.h"
#include "movement/holding_block/BnTransfer.h"
#include "movement/holding_block/HoldingBlockScreen.h"
#include "movement/holding_block/MtfFundMoves.h"
#include "platform/ui/Detail.h"
#include "platform/ui/FileExport.h"
#include "platform/ui/GridFill.h"
#include "platform/ui/InputHelpers.h"
#include "platform/ui/ReportGrid.h"
#include "platform/ui/Ui.h"
#include "platform/ui/WindowFit.h"

namespace tamvex::movement {

namespace {
namespace holdfunds {

// The fund releases in the shared "Detail" window, shown without waiting.
void showReleases(const std::vector<ReleaseLine>& lines)
{
    Detail& d = Detail::sharedInstance();
    ReportGrid& g = *d.Grid1;
    g.setAutoRedraw(false);
    g.setCols(6);
    g.setRows(1);
    g.setFixedRows(1);
    const QStringList headings{QStringLiteral("PAR_CODE"), QStringLiteral("NET_AMT"), QStringLiteral("AMT_TODAY"),
                               QStringLiteral("BAL"), QStringLiteral("AMT_POST")};
    for (int c = 0; c < headings.size(); ++c) g.setCellText(0, c + 1, headings[c]);
    for (int c = 2; c <= 5; ++c) {
        g.setColumnFormat(c, QStringLiteral("0.00"));
        g.setColumnAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        g.setColumnNumeric(c, true);
    }
    for (const ReleaseLine& l : lines)
        g.addItem(QStringList{l.client, plainNumber(l.netAmt), plainNumber(l.amtToday), plainNumber(l.bal), plainNumber(l.amtPost)}
                      .join(QLatin1Char('\t')),
                  false);
    g.autoFitColumns(1, 5);
    g.setAutoRedraw(true);
    g.refresh();
    showWindow(&d);
}

}  // namespace holdfunds
}  // namespace

void FrmHoldingBlock::addFundControls(QBoxLayout* checks, QBoxLayout* buttons)
{
    using namespace holdfunds;
    Check1 = named(new QCheckBox(QStringLiteral("Posting")), "Check1");
    Check2 = named(new QCheckBox(QStringLiteral("Temp")), "Check2");
    checks->addWidget(Check1);
    checks->addWidget(Check2);
    Command7 = screenButton(QStringLiteral("Transfer"), "Command7");
    Command9 = screenButton(QStringLiteral("Vou Post"), "Command9");
    buttons->addWidget(Command7);
    buttons->addWidget(Command9);
    connect(Command7, &QPushButton::clicked, this, &FrmHoldingBlock::Command7_Click);
    connect(Command9, &QPushButton::clicked, this, &FrmHoldingBlock::Command9_Click);

    auto* tab = new QWidget;
    auto* row = new QHBoxLayout;
    Text2 = named(new QLineEdit(QStringLiteral("0")), "Text2");
    Text2->setMaximumWidth(120);
    Command14 = screenButton(QStringLiteral("Show"), "Command14");
    row->addWidget(new QLabel(QStringLiteral("Rev Mini Amount")));
    row->addWidget(Text2);
    row->addWidget(Command14);
    row->addStretch();
    Grid6 = named(new ReportGrid, "Grid6");
    auto* v = new QVBoxLayout(tab);
    v->addLayout(row);
    v->addWidget(Grid6, 1);
    SSTab1->addTab(tab, QStringLiteral("Movement New"));
    connect(Command14, &QPushButton::clicked, this, &FrmHoldingBlock::Command14_Click);
}

ReverseOptions FrmHoldingBlock::reverseOptions() const
{
    ReverseOptions o;
    o.holdingDate = kit::readDate(session_, *TxtHoldingDate, QStringLiteral("Holding Date"));
    o.closeRateDate = kit::readOptionalDate(session_, *TxtCloseRateDate, QStringLiteral("Close Rate Date"));
    o.exchange = CmbExchange->currentText();
    o.useCollateral = ChkCollateral->isChecked();
    o.temp = Check2->isChecked();
    o.sourceCode = source_.clientCode;
    o.targetCode = target_.clientCode;
    o.userId = session_.gPostUserId;
    return o;
}

bool FrmHoldingBlock::mtfReportOrGoOn()
{
    if (mtfReportExists(session_, kit::readOptionalDate(session_, *TxtMTFDate, QStringLiteral("MTF Date")), CmbExchange->currentText())) return true;
    return session_.ui().question(QStringLiteral("MTF Exchange Report Not Prepare. Do You Want Coninue Anyway?"), QString(),
                                  Buttons::YesNo) == Answer::Yes;
}

void FrmHoldingBlock::MtfReverseHoldingBlock()
{
    kit::guarded(session_, [this] {
        const ReverseOptions o = reverseOptions();
        if (!mtfReportOrGoOn()) return;
        const Boxes asked = boxes();
        shown_.reset();
        Grid1->setRows(1);
        ReverseResult run;
        {
            BusyCursor busy(session_.ui());
            run = mtfReverseMovement(session_, o);
            fillGrid(run.rows, true);
        }
        const bool empty = run.rows.empty() && run.funds.empty();
        shown_ = Shown{asked, std::move(run.rows), false, {}};
        if (empty) tellNoDataFound(session_.ui(), QString::fromLatin1(kMtfReverseMovement));
    });
}

void FrmHoldingBlock::MtfReleaseHoldingBlock()
{
    kit::guarded(session_, [this] {
        const ReverseOptions o = reverseOptions();
        if (!mtfReportOrGoOn()) return;
        if (!kit::allowed(session_, kStockMovementMenu, kit::Access::Add)) return;
        const Boxes asked = boxes();
        ReverseResult run;
        {
            BusyCursor busy(session_.ui());
            run = mtfReleaseMovement(session_, o);
        }
        if (run.posted) return session_.ui().message(QStringLiteral("Posting already Done"), QStringLiteral("Validate"), Icon::Information);
        shown_.reset();
        fillGrid(run.rows, true);
        if (!run.noMarginCode.isEmpty())
            session_.ui().message(QStringLiteral("No margin account (MGNCODE) in the client master: the fund release of %1 is not"
                                                 " posted.")
                                      .arg(run.noMarginCode.join(QStringLiteral(", "))),
                                  QStringLiteral("Validate"), Icon::Information);
        const bool empty = run.rows.empty() && run.released.empty();
        // Shown last, so that it stays in front of this window.
        if (!run.released.empty()) holdfunds::showReleases(run.released);
        shown_ = Shown{asked, std::move(run.rows), false, std::move(run.released)};
        if (empty) tellNoDataFound(session_.ui(), QString::fromLatin1(kMtfReverseMovement));
    });
}

void FrmHoldingBlock::Command7_Click()
{
    if (TxtHoldingDate->text().trimmed().isEmpty())
        return session_.ui().message(QStringLiteral("Please Enter Holding Date"), QString(), Icon::Information);
    kit::guarded(session_, [this] {
        if (!kit::allowed(session_, kStockMovementMenu, kit::Access::Add)) return;
        BnTransferOptions o;
        o.holdingDate = kit::readDate(session_, *TxtHoldingDate, QStringLiteral("Holding Date"));
        o.temp = Check2->isChecked();
        BnTransferResult r;
        {
            BusyCursor busy(session_.ui());
            r = transferBnMoves(session_, o);
        }
        if (!r.missingParties.isEmpty())
            throw kit::Refusal(QStringLiteral("These codes have no row in the client master (PARTYMST): %1. Nothing is booked.")
                                    .arg(r.missingParties.join(QStringLiteral(", "))));
        if (!r.pairs) return tellNoDataFound(session_.ui(), QStringLiteral("BN moves to transfer on ") + TxtHoldingDate->text());
        session_.ui().message(QStringLiteral("Posting Successfull.\n%1 BN move%2 booked").arg(r.pairs).arg(r.pairs == 1 ? "" : "s"), QString(),
                              Icon::Information);
    });
}

void FrmHoldingBlock::Command9_Click()
{
    kit::guarded(session_, [this] {
        if (!kit::allowed(session_, kStockMovementMenu, kit::Access::Add)) return;
        VouPostOptions o;
        o.holdingDate = kit::readDate(session_, *TxtHoldingDate, QStringLiteral("Holding Date"));
        if (TxtFOMarginDate->text().trimmed().isEmpty()) throw kit::Refusal(QStringLiteral("Please Enter Posting Date"));
        o.postingDate = kit::readDate(session_, *TxtFOMarginDate, QStringLiteral("Posting Date"));
        o.temp = Check2->isChecked();
        o.userId = session_.gUserId;
        VouPostResult r;
        {
            BusyCursor busy(session_.ui());
            r = postMtfFundMoves(session_, o);
        }
        if (!r.rows) return tellNoDataFound(session_.ui(), QStringLiteral("unposted fund moves on ") + TxtHoldingDate->text());
        session_.ui().message(QStringLiteral("Voucher Posted Successfully.\n%1 voucher%2 posted for %3 fund move%4")
                                  .arg(r.pairs)
                                  .arg(r.pairs == 1 ? "" : "s")
                                  .arg(r.rows)
                                  .arg(r.rows == 1 ? "" : "s"),
                              QString(), Icon::Information);
    });
}

void FrmHoldingBlock::Command14_Click()
{
    const QString type = CmbTrxnType->currentText();
    const bool reverse = type == QLatin1String(kMtfReverseMovement);
    if (!reverse && type != QLatin1String(kMtfMovement)) return;
    kit::guarded(session_, [&] {
        if (!kit::allowed(session_, kStockMovementMenu, kit::Access::Add)) return;
        FundBuildOptions o;
        o.holdingDate = kit::readDate(session_, *TxtHoldingDate, QStringLiteral("Holding Date"));
        o.nextWorkingDay = kit::boxDate(NextWorkingDay(session_, o.holdingDate));
        o.exchange = CmbExchange->currentText();
        o.reverse = reverse;
        o.minimum = revMiniAmount(Text2->text());
        BusyCursor busy(session_.ui());
        Grid1->setRows(1);
        shown_.reset();
        if (buildMtfFundMoves(session_, o).posted)
            return session_.ui().message(QStringLiteral("MTF Voucher Posted this process can not started."), QString(),
                                         Icon::Information);
        Result rows = listMtfFundMoves(session_, o.holdingDate, o.exchange, reverse);
        FillGridFromRecordset(rows, *Grid6);
    });
}

}  // namespace tamvex::movement
