#include "supervision/report/lists/MismatchScreen.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/rules/DateRoutines.h"
#include "core/screen/DateBoxes.h"
#include "core/screen/ScreenBlocks.h"
#include "core/screen/ScreenSupport.h"
#include "core/session/Session.h"
#include "platform/ui/FileExport.h"
#include "platform/ui/InputHelpers.h"
#include "platform/ui/ReportGrid.h"
#include "platform/ui/Ui.h"
#include "supervision/SupervisionScreenParts.h"
#include "supervision/report/lists/Mismatch.h"

namespace tamvex {

namespace mismatch_screen {

// The frame "Select" with the two groups, "Bank Group" chosen.
QWidget* sideFrame()
{
    auto* frame = named(new QGroupBox(QStringLiteral("Select")), "Frame1");
    auto* options = new QHBoxLayout(frame);
    auto* bank = named(new QRadioButton(QStringLiteral("Bank Group")), "Option1");
    bank->setChecked(true);
    options->addWidget(bank);
    options->addWidget(named(new QRadioButton(QStringLiteral("Client Group")), "Option2"));
    return frame;
}

}  // namespace mismatch_screen

Mismatch::Mismatch(Session& session, QWidget* parent)
    : kit::RangeListScreen(session, parent, "Mismatch", QStringLiteral("Mismatch Amount"), mismatch_screen::sideFrame())
{
    Option1 = findChild<QRadioButton*>(QStringLiteral("Option1"));
    Option2 = findChild<QRadioButton*>(QStringLiteral("Option2"));
    kit::onLeave(Text1, [this] { Text1_LostFocus(); });
    connect(Command2, &QPushButton::clicked, this, &Mismatch::Command2_Click);
    connect(Command6, &QPushButton::clicked, this, &Mismatch::Command6_Click);
    resize(1100, 640);

    Text1->setText(kit::dateText(GetServerDate(session_)));
    layOutGrid();
}

void Mismatch::layOutGrid()
{
    const QStringList headings = supv::mismatchHeadings();
    Grid3->setAutoRedraw(false);
    Grid3->setCols(int(headings.size()) + 1);
    Grid3->setRows(1);
    Grid3->setFixedRows(1);
    for (int c = 1; c <= headings.size(); ++c) Grid3->setCellText(0, c, headings[c - 1]);
    for (int c : {5, 6}) {
        Grid3->setColumnNumeric(c, true);
        Grid3->setColumnFormat(c, QStringLiteral("0.00"));
        Grid3->setColumnAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    }
    Grid3->setAutoRedraw(true);
    Grid3->refresh();
}

void Mismatch::Text1_LostFocus()
{
    ValidateDateTextBox(session_, *Text1);
    kit::followFrom(Text1, Text2);
}

void Mismatch::Command2_Click()
{
    if (!kit::allowed(session_, kMismatchMenu, kit::Access::View)) return;
    kit::guarded(session_, [this] {
        const auto [from, to] = kit::readRange(session_, *Text1, *Text2, QStringLiteral("From Date"), QStringLiteral("To Date"));
        const bool bank = Option1->isChecked();
        BusyCursor busy(session_.ui());
        // A new Show starts from an empty grid.
        layOutGrid();
        shownFrom_ = shownTo_ = QDate();
        supv::computeMismatch(session_, from, to, bank ? supv::MismatchSide::BankGroup : supv::MismatchSide::ClientGroup);
        const std::vector<QStringList> rows = supv::mismatchRows(session_, from, to);
        supv::addRows(*Grid3, rows);
        Grid3->autoFitColumns(1, Grid3->cols() - 1);  // codes and names whole
        shownFrom_ = from;
        shownTo_ = to;
        shownBank_ = bank;
        if (rows.empty()) tellNoDataFound(session_.ui(), kit::dateText(from) + QStringLiteral(" to ") + kit::dateText(to));
    });
}

void Mismatch::Command6_Click()
{
    kit::guarded(session_, [this] {
        const auto [from, to] = kit::readRange(session_, *Text1, *Text2, QStringLiteral("From Date"), QStringLiteral("To Date"));
        if (!shownFrom_.isValid() || from != shownFrom_ || to != shownTo_ ||
            Option1->isChecked() != shownBank_)
            throw kit::Refusal(QStringLiteral("The grid does not show the range and group chosen. Press \"Show\" first."));
        kit::exportGridToProgramFolder(session_, *Grid3, supv::mismatchExportName(to),
                                        QStringLiteral("%1 to %2").arg(kit::dateText(shownFrom_), kit::dateText(to)));
    });
}



QWidget* openMismatch(Session& session, QWidget* parent)
{
    return kit::openWhenAllowed<Mismatch>(session, parent, kMismatchMenu);
}

}  // namespace tamvex
