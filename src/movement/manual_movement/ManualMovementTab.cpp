#include "movement/manual_movement/ManualMovementTab.h"

#include <QDateTime>
#include <QDir>
#include <QLineEdit>
#include <QVBoxLayout>

#include "core/screen/ScreenSupport.h"
#include "core/session/Session.h"
#include "movement/holding_block/MovementSave.h"
#include "platform/io/SafeFileName.h"
#include "platform/io/WorkbookWriter.h"
#include "platform/ui/DisplayFormat.h"
#include "platform/ui/EditGrid.h"
#include "platform/ui/FileExport.h"
#include "platform/ui/InputHelpers.h"
#include "platform/ui/Ui.h"

namespace tamvex::movement {

namespace {

constexpr int kHolding = 8, kTrfQty = 10, kFlag = 11;

}  // namespace

void rightAlign(EditGrid& grid, std::initializer_list<int> cols)
{
    for (int c : cols) grid.setColumnAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
}

ManualMovementTab::ManualMovementTab(Session& session, QWidget* host) : session_(session), host_(*host)
{
    setObjectName(QStringLiteral("ManualMovement"));
    client_ = new ClientCodeBox(session_);
    Grid3 = named(new EditGrid, "Grid3");
    Grid3->setCols(12);
    Grid3->setRows(1);
    const char* headings[] = {"Client Code", "Client Name", "Scrip Code", "Scrip Name", "DPID", "ClientID",
                              "ISIN Code",   "Holding",     "Value",      "Trf. Qty",   "Flag"};
    for (int c = 1; c <= 11; ++c) Grid3->setCellText(0, c, QString::fromLatin1(headings[c - 1]));
    for (int c : {2, 4}) Grid3->setColumnWidthChars(c, 24);
    for (int c : {5, 6}) Grid3->setColumnWidthChars(c, 12);
    Grid3->setColumnWidthChars(7, 16);
    for (int c = 1; c <= 9; ++c) Grid3->setColumnLocked(c, true);
    Grid3->setColumnCheckBox(kFlag, true);

    auto* top = new QVBoxLayout(this);
    top->addWidget(client_);
    top->addWidget(Grid3, 1);
    connect(Grid3, &EditGrid::checkBoxClicked, this, &ManualMovementTab::Grid3_CheckBoxClicked);
    connect(Grid3, &EditGrid::cellEdited, this, &ManualMovementTab::Grid3_CellEdited);
}

ManualMovementTab::Boxes ManualMovementTab::boxes() const { return {hostBoxes(host_), client_->code()}; }

double ManualMovementTab::trfQty(int row) const { return leadingNumber(Grid3->cellText(row, kTrfQty)); }

void ManualMovementTab::ManualHoldingBlock()
{
    kit::guarded(session_, [this] {
        const Boxes b = boxes();
        ManualOptions o;
        o.client = b.client;
        o.holdingDate = kit::requireDate(b.host.holding);
        o.closeRateDate = kit::boxDate(b.host.closeRate);
        shown_.reset();
        Grid3->setRows(1);
        std::vector<QStringList> rows;
        {
            BusyCursor busy(session_.ui());
            for (const ManualHolding& h : manualHoldings(session_, o)) rows.push_back(manualCells(h));
            Grid3->setRowTexts(1, rows);
            rightAlign(*Grid3, {kHolding, kHolding + 1, kTrfQty});
        }
        shown_ = Shown{b, false};
        if (rows.empty()) tellNoDataFound(session_.ui(), QStringLiteral("the client's holdings on ") + b.host.holding);
    });
}

void ManualMovementTab::Grid3_CheckBoxClicked(int row, int col)
{
    if (row < 1 || col != kFlag) return;
    Grid3->setCellText(row, kTrfQty, Grid3->isChecked(row, kFlag) ? Grid3->cellText(row, kHolding) : QStringLiteral("0"));
}

void ManualMovementTab::Grid3_CellEdited(int row, int col)
{
    if (row < 1 || col != kTrfQty) return;
    const double qty = trfQty(row);
    if (qty <= 0) return;
    if (qty > leadingNumber(Grid3->cellText(row, kHolding))) {
        session_.ui().message(QStringLiteral("Invalid Qty."), QString(), Icon::Information);
        Grid3->setCellText(row, kTrfQty, QStringLiteral("0"));
        Grid3->setChecked(row, kFlag, false);
        return;
    }
    Grid3->setChecked(row, kFlag, true);
}

void ManualMovementTab::Save()
{
    kit::guarded(session_, [this] {
        const Boxes b = boxes();
        if (!shown_) throw kit::Refusal(QStringLiteral("No holdings to move: press \"Show\" first."));
        if (shown_->boxes.client != b.client || shown_->boxes.host.holding != b.host.holding ||
            shown_->boxes.host.closeRate != b.host.closeRate)
            throw kit::Refusal(QStringLiteral("The boxes have changed since \"Show\": press \"Show\" again before saving."));
        if (shown_->saved)
            throw kit::Refusal(QStringLiteral("These moves are saved already: press \"Show\" again for a new pick."));
        if (!b.host.target.chosen()) throw kit::Refusal(QStringLiteral("Please Select Target Ben."));
        std::vector<ManualMove> moves;
        for (int r = 1; r < Grid3->rows(); ++r) {
            const double qty = trfQty(r);
            if (qty > 0)
                moves.push_back({Grid3->cellText(r, 1), Grid3->cellText(r, 3), Grid3->cellText(r, 5), Grid3->cellText(r, 6),
                                 Grid3->cellText(r, 7), qty});
        }
        if (moves.empty()) throw kit::Refusal(QStringLiteral("No row has a \"Trf. Qty\" above 0: nothing to save."));
        if (!kit::allowed(session_, kStockMovementMenu, kit::Access::Add)) return;
        ManualSaveOptions o;
        o.holdingDate = kit::requireDate(b.host.holding);
        o.execDate = kit::requireDate(b.host.exec);
        o.target = b.host.target;
        QStringList unreachable;
        qint64 saved = 0;
        QString path;
        {
            BusyCursor busy(session_.ui());
            // The pick as saved, kept beside the moves it records.
            path = safeFilePath(session_.programFolder(),
                                movementWorkbookName(QString::fromLatin1(kManualMovement), QDateTime(session_.today(), QTime::currentTime())) +
                                    QLatin1Char('x'));
            WorkbookWriter book(path);
            book.addSheet(QStringLiteral("Sheet1"));
            for (int c : {kHolding, kHolding + 1}) book.setColumnFormat(c, QStringLiteral("0.00"));
            for (int r = 0; r < Grid3->rows(); ++r) {
                QVariantList cells;
                for (int c = 1; c < Grid3->cols(); ++c) {
                    const QString text = Grid3->cellText(r, c);
                    cells << (r > 0 && c >= kHolding && c <= kTrfQty ? QVariant(leadingNumber(text)) : QVariant(text));
                }
                book.writeRow(cells, r == 0);
            }
            book.close();
            saved = saveManualMoves(session_, o, moves);
            shown_->saved = true;
            Grid3->markSaved();
            if (b.host.poaInclude) UpdatePoaId(session_, o.holdingDate, &unreachable);
        }
        session_.ui().message(QStringLiteral("Entry Saved Successfully.\n%1 move%2 saved; the pick is kept in %3")
                                      .arg(saved)
                                      .arg(saved == 1 ? "" : "s")
                                      .arg(QDir::toNativeSeparators(path)) +
                                  poaNotStampedNote(unreachable),
                              QString(), Icon::Information);
    });
}

}  // namespace tamvex::movement
