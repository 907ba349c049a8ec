#include "movement/payout_transfer/PayoutTransferTab.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/screen/ScreenBlocks.h"
#include "core/screen/ScreenSupport.h"
#include "core/session/Session.h"
#include "movement/batch_creation/DuplicateList.h"
#include "movement/bulk_import/BulkTransferImport.h"
#include "movement/holding_block/FoMarginMovement.h"
#include "movement/manual_movement/ManualMovementTab.h"
#include "platform/db/Db.h"
#include "platform/ui/DisplayFormat.h"
#include "platform/ui/EditGrid.h"
#include "platform/ui/FileExport.h"
#include "platform/ui/InputHelpers.h"
#include "platform/ui/Ui.h"

namespace tamvex::movement {

namespace {

constexpr int kBenBal = 8, kTrfQty = 9, kControl = 11, kFlag = 12;

}  // namespace

PayoutTransferTab::PayoutTransferTab(Session& session, QWidget* host) : session_(session), host_(*host)
{
    setObjectName(QStringLiteral("PayoutOffMktTrf"));
    client_ = new ClientCodeBox(session_);
    Text3 = kit::codeBox("Text3", 20, 0);
    enterAsTab(Text3);
    Text1 = named(new QLineEdit, "Text1");
    Text1->setReadOnly(true);
    Text1->setFocusPolicy(Qt::NoFocus);
    Grid4 = named(new EditGrid, "Grid4");
    Grid4->setCols(13);
    Grid4->setRows(1);
    const char* headings[] = {"Scrip Code", "Scrip Name", "ISIN",      "Client Code", "Client Name", "DP Code",
                              "DP Client",  "Ben Bal",    "Trf. Qty.", "POA Flag",    "CONTROLNO",   "Flag"};
    for (int c = 1; c <= 12; ++c) Grid4->setCellText(0, c, QString::fromLatin1(headings[c - 1]));
    for (int c = 1; c <= 12; ++c) Grid4->setColumnLocked(c, c != kTrfQty);
    for (int c : {2, 5}) Grid4->setColumnWidthChars(c, 24);
    for (int c : {6, 7}) Grid4->setColumnWidthChars(c, 12);
    Grid4->setColumnWidthChars(3, 16);
    Grid4->setColumnHidden(kControl, true);
    Grid4->setColumnHidden(kFlag, true);

    auto* top = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    row->addWidget(client_, 2);
    row->addWidget(new QLabel(QStringLiteral("Scrip")));
    row->addWidget(Text3);
    row->addWidget(Text1, 1);
    top->addLayout(row);
    auto* buttons = new QHBoxLayout;
    const auto b = kit::addButtons(buttons, {{"Show", "Command11"},
                                              {"Save", "Command10"},
                                              {"Bulk Off Mkt Trf Import", "Command8"},
                                              {"Cancel Demat Transfer", "Command13"}});
    Command11 = b[0];
    Command10 = b[1];
    Command8 = b[2];
    Command13 = b[3];
    top->addLayout(buttons);
    top->addWidget(Grid4, 1);
    connect(Command11, &QPushButton::clicked, this, &PayoutTransferTab::Command11_Click);
    connect(Command10, &QPushButton::clicked, this, &PayoutTransferTab::Command10_Click);
    connect(Command8, &QPushButton::clicked, this, &PayoutTransferTab::Command8_Click);
    connect(Command13, &QPushButton::clicked, this, &PayoutTransferTab::Command13_Click);
    connect(Grid4, &EditGrid::cellEdited, this, &PayoutTransferTab::Grid4_RowEdited);
    kit::onLeave(Text3, [this] { Text3_LostFocus(); });
}

PayoutTransferTab::Boxes PayoutTransferTab::boxes() const
{
    const HostBoxes h = hostBoxes(host_);
    return {h.holding, client_->code(), Text3->text().trimmed(), h.source};
}

TransferListOptions PayoutTransferTab::listOptions(const Boxes& b) const
{
    TransferListOptions o;
    o.holdingDate = kit::requireDate(b.holding);
    o.source = b.source;
    o.client = b.client;
    o.scrip = b.scrip;
    return o;
}

void PayoutTransferTab::Text3_LostFocus()
{
    Text1->clear();
    if (Text3->text().isEmpty()) return;
    kit::guarded(session_, [this] {
        const std::optional<Row> r = session_.db().first(
            QStringLiteral("SELECT SH_NAME FROM %1 WHERE SH_CODE = :C").arg(session_.table(QStringLiteral("SHAREMST"))),
            {{QStringLiteral("C"), Text3->text()}});
        if (!r) return session_.ui().message(QStringLiteral("Invalid Scrip Code."), QString(), Icon::Information);
        Text1->setText(r->text(0));
    });
}

void PayoutTransferTab::showLines(const TransferListOptions& o)
{
    lines_ = transferLines(session_, o);
    std::vector<QStringList> rows;
    rows.reserve(lines_.size());
    for (const TransferLine& l : lines_)
        rows.push_back({l.scrip, l.scripName, l.isin, l.client, l.clientName, l.clientDp, l.acNo, plainNumber(l.benBal),
                        plainNumber(l.trfQty), l.poaFlag, l.controlNo ? QString::number(l.controlNo) : QString(),
                        QStringLiteral("0")});
    Grid4->setRows(1);
    Grid4->setRowTexts(1, rows);
    rightAlign(*Grid4, {kBenBal, kTrfQty});
}

void PayoutTransferTab::Command11_Click()
{
    kit::guarded(session_, [this] {
        const Boxes b = boxes();
        const TransferListOptions o = listOptions(b);
        if (!b.source.chosen()) throw kit::Refusal(QStringLiteral("Please Select Source Ben."));
        shown_.reset();
        {
            BusyCursor busy(session_.ui());
            showLines(o);
        }
        shown_ = b;
        if (lines_.empty()) tellNoDataFound(session_.ui(), QStringLiteral("the transfers and balances of ") + b.holding);
    });
}

void PayoutTransferTab::Grid4_RowEdited(int row, int col)
{
    if (row < 1) return;
    if (leadingNumber(Grid4->cellText(row, kBenBal)) < leadingNumber(Grid4->cellText(row, kTrfQty))) {
        session_.ui().message(QStringLiteral("Invalid Quantity."), QString(), Icon::Information);
        Grid4->setCellText(row, kTrfQty, QStringLiteral("0"));
    }
    if (col == kTrfQty) Grid4->setCellText(row, kFlag, QStringLiteral("1"));
}

void PayoutTransferTab::Command10_Click()
{
    kit::guarded(session_, [this] {
        if (!shown_) throw kit::Refusal(QStringLiteral("No transfers listed: press \"Show\" first."));
        if (*shown_ != boxes())
            throw kit::Refusal(QStringLiteral("The boxes have changed since \"Show\": press \"Show\" again before saving."));
        std::vector<TransferEdit> edits;
        for (int r = 1; r < Grid4->rows() && r <= int(lines_.size()); ++r) {
            if (Grid4->cellText(r, kFlag) != QLatin1String("1")) continue;
            const TransferLine& l = lines_[size_t(r - 1)];
            bool ok = false;
            const double qty = Grid4->cellText(r, kTrfQty).trimmed().toDouble(&ok);
            if (!ok)
                throw kit::Refusal(QStringLiteral("Invalid Quantity. \"%1\" is not a number (client %2, scrip %3).")
                                        .arg(Grid4->cellText(r, kTrfQty), l.client, l.scrip));
            edits.push_back({l.controlNo, l.scrip, l.isin, l.client, l.clientDp, l.acNo, l.benBal, qty});
        }
        if (edits.empty()) throw kit::Refusal(QStringLiteral("No quantity has been changed: nothing to save."));
        if (!kit::allowed(session_, kStockMovementMenu, kit::Access::Edit)) return;
        const TransferListOptions o = listOptions(*shown_);
        TransferSaveResult r;
        {
            BusyCursor busy(session_.ui());
            r = saveTransferEdits(session_, o, edits);
        }
        if (tellDuplicates(session_, r.duplicates)) return;
        showLines(o);
        session_.ui().message(QStringLiteral("Data Saved Successfully."), QString(), Icon::Information);
    });
}

void PayoutTransferTab::Command8_Click()
{
    kit::guarded(session_, [this] {
        const HostBoxes h = hostBoxes(host_);
        if (h.holding.isEmpty()) {
            session_.ui().message(QStringLiteral("Holding Date is Missing"), QStringLiteral("Message"), Icon::Information);
            if (auto* box = host_.findChild<QLineEdit*>(QStringLiteral("TxtHoldingDate"))) box->setFocus();
            return;
        }
        BulkImportOptions o;
        o.holdingDate = kit::requireDate(h.holding);
        o.source = h.source;
        if (!o.source.chosen()) throw kit::Refusal(QStringLiteral("Please Select Source Ben."));
        if (!kit::allowed(session_, kStockMovementMenu, kit::Access::Add)) return;
        o.path = session_.ui().openFile(QStringLiteral("Bulk Off Mkt Trf Import"));
        if (o.path.isEmpty()) return;
        if (!QFileInfo(o.path).isFile())
            return session_.ui().message(QStringLiteral("Invalid File Name"), QStringLiteral("Validate"), Icon::Warning);
        if (hasOpenTransfers(session_, o.holdingDate) &&
            session_.ui().question(QStringLiteral("Record Already Exist on ") + kit::dateText(o.holdingDate),
                                   QStringLiteral("Message")) != Answer::Yes)
            return;
        BulkImportResult r;
        {
            BusyCursor busy(session_.ui());
            r = importBulkTransfers(session_, o);
        }
        if (tellDuplicates(session_, r.duplicates)) return;
        if (r.transfers == 0)
            return session_.ui().message(
                QStringLiteral("No transfer imported: no line of the file has a known client and ISIN with a free balance"
                               " in the Source Ben that is not already transferred."),
                QStringLiteral("Alert"), Icon::Information);
        session_.ui().message(QStringLiteral("Import Done: %1 %2 read, %3 %4 stored")
                                  .arg(r.lines)
                                  .arg(r.lines == 1 ? QStringLiteral("line") : QStringLiteral("lines"))
                                  .arg(r.transfers)
                                  .arg(r.transfers == 1 ? QStringLiteral("transfer") : QStringLiteral("transfers")),
                              QStringLiteral("Alert"), Icon::Information);
    });
}

void PayoutTransferTab::Command13_Click()
{
    if (session_.ui().question(QStringLiteral("Are You Sure To Cancel This Transfer?")) != Answer::Yes) return;
    kit::guarded(session_, [this] {
        if (!kit::allowed(session_, kStockMovementMenu, kit::Access::Delete)) return;
        const HostBoxes h = hostBoxes(host_);
        CancelOptions o;
        o.holdingDate = kit::requireDate(h.holding);
        o.execDate = kit::requireDate(h.exec);
        o.temp = h.temp;
        BusyCursor busy(session_.ui());
        cancelDematTransfer(session_, o);
        shown_.reset();
        lines_.clear();
        Grid4->setRows(1);
    });
}

}  // namespace tamvex::movement
