#include "supervision/report/masters/EnhSuper.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/rules/DateRoutines.h"
#include "core/schema/import_tables/ClearingImportTables.h"
#include "core/screen/DateBoxes.h"
#include "core/screen/ScreenSupport.h"
#include "core/session/Session.h"
#include "platform/ui/DisplayFormat.h"
#include "platform/ui/EditGrid.h"
#include "platform/ui/InputHelpers.h"
#include "platform/ui/Ui.h"
#include "supervision/report/masters/CollateralLines.h"

namespace tamvex {

Enh_Super::Enh_Super(Session& session, QWidget* parent)
    : kit::ReportScreen(session, parent, "Enh_Super", QStringLiteral("Collateral Deposit"))
{
    setWindowFlag(Qt::Window, true);
    commodity_ = session_.gDbMode == QLatin1String("COM");

    auto* top = new QVBoxLayout(this);
    auto* head = new QHBoxLayout;
    Text1 = dateBox("Text1");
    Command2 = button(QStringLiteral("Show"), "Command2");
    head->addWidget(new QLabel(QStringLiteral("Date")));
    head->addWidget(Text1);
    head->addWidget(Command2);
    head->addStretch();
    top->addLayout(head);

    FP = named(new EditGrid, "FP");
    FP->setCols(3);
    FP->setCellText(0, 1, QStringLiteral("Type"));
    FP->setCellText(0, 2, QStringLiteral("Amount"));
    FP->setColumnWidthChars(1, 52);  // "Free/Unblock Collateral with CC(BSE/MCX/NCDEX)" whole
    FP->setColumnWidthChars(2, 16);
    top->addWidget(FP, 1);

    addSaveAndExit(top, Command1, Command4);

    connect(Command2, &QPushButton::clicked, this, &Enh_Super::Command2_Click);
    connect(Command1, &QPushButton::clicked, this, &Enh_Super::Command1_Click);
    connect(FP, &EditGrid::cellEdited, this, &Enh_Super::FP_Edited);
    resize(620, 520);
    kit::guarded(session_, [this] { Form_Load(); });
}

void Enh_Super::Form_Load()
{
    Text1->setText(kit::dateText(GetServerDate(session_)));
    const QStringList captions = supv::collateralCaptions(commodity_);
    FP->setRows(int(captions.size()) + 1);
    for (int r = 1; r <= captions.size(); ++r) FP->setCellText(r, 1, captions[r - 1]);
    FP->setColumnLocked(1, true);
    FP->setColumnAlignment(2, Qt::AlignRight | Qt::AlignVCenter);  // amounts
    ensureTable(session_, kSupervision);
    SHOWDATA();
}

void Enh_Super::setDate(const QString& ddmmyyyy) { Text1->setText(ddmmyyyy); }

void Enh_Super::SHOWDATA()
{
    const QDate date = kit::readDate(session_, *Text1, QStringLiteral("Date"));
    const std::vector<std::optional<double>> amounts = supv::collateralAmounts(session_, date, commodity_);
    for (int r = 1; r < FP->rows() && r <= int(amounts.size()); ++r) {
        const std::optional<double>& a = amounts[size_t(r - 1)];
        FP->setCellText(r, 2, a ? formatNumber(*a, QStringLiteral("0.00")) : QString());
    }
}

void Enh_Super::Command2_Click()
{
    kit::guarded(session_, [this] { SHOWDATA(); });
}

void Enh_Super::Command1_Click()
{
    if (!kit::allowed(session_, kCollateralMenu, kit::Access::Edit)) return;
    kit::guarded(session_, [this] {
        const QDate date = kit::readDate(session_, *Text1, QStringLiteral("Date"));
        std::vector<std::pair<QString, QString>> rows;
        for (int r = 1; r < FP->rows(); ++r) rows.emplace_back(FP->cellText(r, 1), FP->cellText(r, 2));
        supv::saveCollateralLines(session_, date, rows);
        FP->markSaved();
        session_.ui().message(QStringLiteral("Successfully Inserted"), QStringLiteral("Message"), Icon::Information);
    });
}

void Enh_Super::FP_Edited(int row, int col)
{
    if (col != 2) return;
    const QString text = FP->cellText(row, col).trimmed();
    if (const std::optional<double> n = parseNumber(text)) FP->setCellText(row, col, formatNumber(*n, QStringLiteral("0.00")));
}



QWidget* openCollateralDeposit(Session& session, QWidget* parent)
{
    return kit::openWhenAllowed<Enh_Super>(session, parent, kCollateralMenu);
}

}  // namespace tamvex
