#include "supervision/report/masters/AcHeadDetail.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/screen/ScreenSupport.h"
#include "core/session/Session.h"
#include "core/session/SessionLoaders.h"
#include "platform/ui/EditGrid.h"
#include "platform/ui/InputHelpers.h"
#include "platform/ui/Ui.h"

namespace tamvex {

using supv::GroupingView;
namespace grouping_screen {

const char* const kLegend =
    "CLIENT/SETTLEMENT/FDR-- BANK ACCOUNT (1 COLUMN)    COL-CC---COLLATERAL DEPOSIT WITH CC(2 COLUMN)      COL-CM--- "
    "COLLATERAL DEPOSIT WITH CM(3 COLUMN)        SEC-CC--- SECURITY DEPOSIT WITH CC(6 COLUMN)       SEC-CM--- SECUIRYT "
    "DEPOSIT WITH CM(7 COLUMN)        BG -- BANK GUARANTEE (8 COLUMN)";

}  // namespace grouping_screen

AcHead_Detail::AcHead_Detail(Session& session, QWidget* parent)
    : kit::ReportScreen(session, parent, "AcHead_Detail", QStringLiteral("Bank-FDR Grouping"))
{

    auto* top = new QVBoxLayout(this);
    Frame1 = named(new QGroupBox(QStringLiteral("Exchange")), "Frame1");
    auto* views = new QHBoxLayout(Frame1);
    Option1 = named(new QRadioButton(QStringLiteral("Cap")), "Option1");
    Option2 = named(new QRadioButton(QStringLiteral("Curr")), "Option2");
    Option1->setChecked(true);
    views->addWidget(Option1);
    views->addWidget(Option2);
    top->addWidget(Frame1);

    auto* grids = new QGridLayout;
    Combo3 = named(new QComboBox, "Combo3");
    Combo3->setEditable(true);
    Combo3->setInsertPolicy(QComboBox::NoInsert);
    Combo1 = named(new QComboBox, "Combo1");
    grids->addWidget(new QLabel(QStringLiteral("Group Des.")), 0, 0);
    grids->addWidget(Combo3, 0, 1);
    grids->addWidget(new QLabel(QStringLiteral("Group Des.")), 0, 2);
    grids->addWidget(Combo1, 0, 3);
    grids->addWidget(new QLabel(QStringLiteral("Grouping Master")), 1, 0, 1, 2);
    grids->addWidget(new QLabel(QStringLiteral("GroupLevel3 Detail List")), 1, 2, 1, 2);
    fp = named(new EditGrid, "fp");
    fp1 = named(new EditGrid, "fp1");
    grids->addWidget(fp, 2, 0, 1, 2);
    grids->addWidget(fp1, 2, 2, 1, 2);
    grids->setColumnStretch(1, 3);
    grids->setColumnStretch(3, 1);
    top->addLayout(grids, 1);

    Label5 = named(new QLabel(QLatin1String(grouping_screen::kLegend)), "Label5");
    Label5->setWordWrap(true);
    top->addWidget(Label5);
    addSaveAndExit(top, Command1, Command4);

    fp->setCols(8);
    const char* left[] = {"Code", "Name", "GroupLevel3", "Desc Nse", "Desc Bse", "Desc Mcx", "Desc Ncdex"};
    for (int c = 1; c <= 7; ++c) fp->setCellText(0, c, QLatin1String(left[c - 1]));
    fp->setColumnLocked(1, true);
    fp->setColumnLocked(2, true);
    fp->setColumnList(3, QStringList{QString()} + supv::supervisionGroups());
    // The names whole ("AXIS BANK CURRENT A/C 912020012345678").
    fp->setColumnWidthChars(2, 40);
    fp1->setCols(4);
    for (int c = 1; c <= 3; ++c) {
        fp1->setCellText(0, c, QLatin1String(left[c - 1]));
        fp1->setColumnLocked(c, true);
    }
    fp1->setColumnWidthChars(2, 40);

    connect(Option1, &QRadioButton::clicked, this, &AcHead_Detail::Option1_Click);
    connect(Option2, &QRadioButton::clicked, this, &AcHead_Detail::Option2_Click);
    connect(Combo3, &QComboBox::activated, this, [this] { Combo3_Click(); });
    connect(Combo1, &QComboBox::activated, this, [this] { Combo1_Click(); });
    // Leaving the box refreshes the list only when it names another group.
    kit::onLeave(Combo3, [this] {
        if (Combo3->currentText() != loadedLevel1_) Combo3_Click();
    });
    kit::onLeave(Combo1, [this] { Combo1_Click(); });
    connect(Command1, &QPushButton::clicked, this, &AcHead_Detail::Command1_Click);
    resize(1200, 640);
    kit::guarded(session_, [this] { Form_Load(); });
}

void AcHead_Detail::Form_Load()
{
    const bool commodity = session_.gDbMode == QLatin1String("COM");
    Frame1->setVisible(!commodity);
    if (!commodity) LoadSeparateDatabases(session_);
    // The currency view needs the currency database's link.
    Option2->setEnabled(!session_.gCurrLink.isEmpty());
    if (commodity) {
        fp->setColumnHidden(4, true);
        fp->setColumnHidden(5, true);
    }
    fillLists();
    SHOWDATA();
    showdata1();
}

void AcHead_Detail::fillLists()
{
    Combo3->clear();
    Combo3->addItems(supv::groupLevel1Values(session_, view_));
    Combo1->clear();
    Combo1->addItem(QString());
    Combo1->addItems(supv::groupLevel3Values(session_, view_));
    Combo3->setCurrentText(QStringLiteral("Bank Accounts"));
    Combo1->setCurrentIndex(0);
}

void AcHead_Detail::fill(EditGrid* grid, const std::vector<supv::GroupingRow>& rows, bool descriptions)
{
    const int n = int(rows.size());
    grid->setRows(1);
    std::vector<QStringList> texts;
    texts.reserve(rows.size());
    for (const supv::GroupingRow& g : rows)
        texts.push_back(descriptions ? QStringList{g.code, g.name, g.group, g.descNse, g.descBse, g.descMcx, g.descNcdex}
                                     : QStringList{g.code, g.name, g.group});
    grid->setRowTexts(1, texts);
    // Ten rows, or one empty row after a longer list.
    grid->setRows(1 + (n >= 10 ? n + 1 : 10));
}

void AcHead_Detail::SHOWDATA()
{
    loadedLevel1_ = Combo3->currentText();
    loaded_ = supv::accountsOfLevel1(session_, GroupingView::Cap, loadedLevel1_);
    fill(fp, loaded_, true);
}

void AcHead_Detail::showdata1() { fill(fp1, supv::groupedAccounts(session_, GroupingView::Cap, Combo1->currentText()), false); }

void AcHead_Detail::showdata2()
{
    loadedLevel1_ = Combo3->currentText();
    loaded_ = supv::accountsOfLevel1(session_, GroupingView::Curr, loadedLevel1_);
    fill(fp, loaded_, false);
}

void AcHead_Detail::showdata3() { fill(fp1, supv::groupedAccounts(session_, GroupingView::Curr, Combo1->currentText()), false); }

void AcHead_Detail::refreshLeft()
{
    if (view_ == GroupingView::Cap) SHOWDATA();
    else showdata2();
}

void AcHead_Detail::refreshRight()
{
    if (view_ == GroupingView::Cap) showdata1();
    else showdata3();
}

std::vector<supv::GroupingRow> AcHead_Detail::leftRows() const
{
    std::vector<supv::GroupingRow> rows;
    for (int r = 1; r < fp->rows(); ++r)
        rows.push_back({fp->cellText(r, 1), fp->cellText(r, 2), fp->cellText(r, 3), fp->cellText(r, 4), fp->cellText(r, 5),
                        fp->cellText(r, 6), fp->cellText(r, 7)});
    return rows;
}

void AcHead_Detail::Option1_Click()
{
    kit::guarded(session_, [this] {
        view_ = GroupingView::Cap;
        fillLists();
        SHOWDATA();
        showdata1();
    });
}

void AcHead_Detail::Option2_Click()
{
    kit::guarded(session_, [this] {
        if (session_.gCurrLink.isEmpty()) {
            Option1->setChecked(true);
            throw kit::Refusal(QStringLiteral("No currency database is linked."));
        }
        view_ = GroupingView::Curr;
        fillLists();
        showdata2();
        showdata3();
    });
}

void AcHead_Detail::Combo3_Click()
{
    kit::guarded(session_, [this] { refreshLeft(); });
}

void AcHead_Detail::Combo1_Click()
{
    kit::guarded(session_, [this] { refreshRight(); });
}

void AcHead_Detail::Command1_Click()
{
    if (!kit::allowed(session_, kGroupingMenu, kit::Access::Edit)) return;
    kit::guarded(session_, [this] {
        const std::vector<supv::GroupingRow> rows = leftRows();
        const int written = supv::saveGrouping(session_, view_, loaded_, rows);
        // What the grids show is stored now, changed or not.
        fp->markSaved();
        fp1->markSaved();
        if (written == 0) {
            session_.ui().message(QStringLiteral("Nothing has changed: nothing was saved."), QStringLiteral("Validate"),
                                  Icon::Information);
            return;
        }
        loaded_.assign(rows.begin(), rows.begin() + std::min(rows.size(), loaded_.size()));
        session_.ui().message(QStringLiteral("Successfully Updated"), QStringLiteral("Message"), Icon::Information);
        refreshRight();
    });
}



QWidget* openAcHeadDetail(Session& session, QWidget* parent)
{
    return kit::openWhenAllowed<AcHead_Detail>(session, parent, kGroupingMenu);
}

}  // namespace tamvex
