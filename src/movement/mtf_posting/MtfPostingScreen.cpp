#include "movement/mtf_posting/MtfPostingScreen.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/rules/DateRoutines.h"
#include "core/screen/DateBoxes.h"
#include "core/screen/ScreenBlocks.h"
#include "core/screen/ScreenSupport.h"
#include "core/session/Session.h"
#include "movement/mtf_posting/MtfPosting.h"
#include "platform/ui/FileExport.h"
#include "platform/ui/InputHelpers.h"
#include "platform/ui/ReportGrid.h"
#include "platform/ui/Ui.h"

namespace tamvex::movement {

FrmMtf::FrmMtf(Session& session, QWidget* parent) : QWidget(parent, Qt::Window), session_(session)
{
    setObjectName(QStringLiteral("MTF"));
    setWindowTitle(QStringLiteral("MTF Posting"));
    setAttribute(Qt::WA_DeleteOnClose);
    TxtHoldingDate = kit::dateBox(session_, "TxtHoldingDate", true, 0);
    TxtFOMarginDate = kit::dateBox(session_, "TxtFOMarginDate", true, 0);

    auto* top = new QVBoxLayout(this);
    auto* boxes = new QGridLayout;
    boxes->addWidget(new QLabel(QStringLiteral("MTF Date")), 0, 0);
    boxes->addWidget(TxtHoldingDate, 0, 1);
    boxes->addWidget(new QLabel(QStringLiteral("Posting Date")), 0, 2);
    boxes->addWidget(TxtFOMarginDate, 0, 3);
    boxes->setColumnStretch(4, 1);
    top->addLayout(boxes);
    auto* buttons = new QHBoxLayout;
    const auto b = kit::addButtons(buttons, {{"Show", "Command1"}, {"Vou Post", "Command9"}, {"Exit", "Command4"}});
    Command1 = b[0];
    Command9 = b[1];
    Command4 = b[2];
    top->addLayout(buttons);
    Grid1 = kit::addGrid(top, "Grid1");
    resize(1100, 600);

    connect(Command1, &QPushButton::clicked, this, &FrmMtf::Command1_Click);
    connect(Command9, &QPushButton::clicked, this, &FrmMtf::Command9_Click);
    connect(Command4, &QPushButton::clicked, this, &FrmMtf::Command4_Click);
    exitOnEscape(this, [this] { Command4_Click(); });
    kit::guarded(session_, [this] { Form_Load(); });
}

void FrmMtf::Form_Load()
{
    const QString today = kit::dateText(session_.today());
    TxtHoldingDate->setText(today);
    TxtFOMarginDate->setText(GetNgSettlementPayinDate(session_, today));
}

void FrmMtf::Command1_Click()
{
    kit::guarded(session_, [this] {
        const QDate mtfDate = kit::readDate(session_, *TxtHoldingDate, QStringLiteral("MTF Date"));
        BusyCursor busy(session_.ui());
        Result rs = mtfFigures(session_, mtfDate);
        kit::showRows(rs, *Grid1);
        if (Grid1->rows() <= 1) tellNoDataFound(session_.ui(), QStringLiteral("the MTF posting of ") + TxtHoldingDate->text());
    });
}

void FrmMtf::Command9_Click()
{
    kit::guarded(session_, [this] {
        if (!kit::allowed(session_, kMtfPostingMenu, kit::Access::Add)) return;
        MtfPostingOptions o;
        o.mtfDate = kit::readDate(session_, *TxtHoldingDate, QStringLiteral("MTF Date"));
        if (TxtFOMarginDate->text().isEmpty()) throw kit::Refusal(QStringLiteral("Posting Date is Missing."));
        o.postingDate = kit::readDate(session_, *TxtFOMarginDate, QStringLiteral("Posting Date"));
        MtfPostingResult r;
        {
            BusyCursor busy(session_.ui());
            r = postMtfPostingMoves(session_, o);
        }
        if (r.vouchers == 0)
            return session_.ui().message(QStringLiteral("No fund move above 1,000 for the MTF Date %1: nothing posted.")
                                             .arg(TxtHoldingDate->text()),
                                         QStringLiteral("Message"), Icon::Information);
        session_.ui().message(
            QStringLiteral("Voucher Posted Successfully.\n%1 voucher%2 posted").arg(r.vouchers).arg(r.vouchers == 1 ? "" : "s"), QString(),
            Icon::Information);
    });
}

void FrmMtf::Command4_Click() { close(); }

QWidget* openMtfPosting(Session& session, QWidget* parent)
{
    static QPointer<FrmMtf> open;
    return kit::openOnce(session, parent, kMtfPostingMenu, open);
}

}  // namespace tamvex::movement
