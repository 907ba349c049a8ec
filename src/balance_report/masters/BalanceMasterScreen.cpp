#include "balance_report/masters/BalanceMasterScreen.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "balance_report/masters/BalanceMasters.h"
#include "balance_report/screens/ScreenSupport.h"
#include "balance_report/tables/BalanceTables.h"
#include "core/lookups/ClientLookup.h"
#include "core/rules/AmountInWords.h"
#include "core/screen/ScreenBlocks.h"
#include "core/session/ErrorMessage.h"
#include "core/session/Session.h"
#include "platform/ui/DisplayFormat.h"
#include "platform/ui/EditGrid.h"
#include "platform/ui/InputHelpers.h"
#include "platform/ui/Ui.h"

namespace tamvex::balance {

namespace {

// The list grids: rows written from row 1, one empty row after the last.
void fillList(EditGrid* grid, const std::vector<QStringList>& rows)
{
    grid->setRows(1);
    grid->setRows(int(rows.size()) + 2);
    grid->setRowTexts(1, rows);
}

// The eight-row percentage grids as laid out: the segments with 0.
void layOutRatios(EditGrid* grid)
{
    grid->setCols(3);
    grid->setCellText(0, 1, QStringLiteral("Exch"));
    grid->setCellText(0, 2, QStringLiteral("%"));
    grid->setRows(int(ratioGridSegments().size()) + 1);
    for (int r = 0; r < ratioGridSegments().size(); ++r) {
        grid->setCellText(r + 1, 1, ratioGridSegments()[r]);
        grid->setCellText(r + 1, 2, QStringLiteral("0"));
    }
}

RatioGrid ratiosOf(const EditGrid* grid)
{
    RatioGrid out;
    for (int r = 1; r < grid->rows(); ++r) out.emplace_back(grid->cellText(r, 1), grid->cellText(r, 2));
    return out;
}

}  // namespace

BalanceMasterScreen::BalanceMasterScreen(Session& session, const QString& menuKey, QWidget* parent)
    : QWidget(parent), session_(session), menuKey_(menuKey)
{
    buildControls();
    kit::guarded(session_, [this] {
        ensureMasterTables(session_);
        SHOWDATA();
    });
    Combo1->setCurrentText(QStringLiteral("CM"));
}

void BalanceMasterScreen::buildControls()
{
    setObjectName(QStringLiteral("BalRep_Mst"));
    setWindowTitle(QStringLiteral("vou"));
    auto* top = new QVBoxLayout(this);

    auto* entry = new QGridLayout;
    Combo1 = named(new QComboBox, "Combo1");
    Combo1->addItems(chargeSegments());
    Text1 = named(new QLineEdit, "Text1");
    Command1 = screenButton(QStringLiteral("..."), "Command1");
    Text2 = named(new QLineEdit, "Text2");
    Label2 = named(new QLabel, "Label2");
    Command2 = screenButton(QStringLiteral("Save"), "Command2");
    kit::addCaptioned(entry, 0, 0, "Exch", Combo1);
    kit::addCaptioned(entry, 0, 2, "ClientCode", Text1);
    entry->addWidget(Command1, 0, 4);
    kit::addCaptioned(entry, 0, 5, "Amount", Text2);
    entry->addWidget(Command2, 0, 7);
    entry->addWidget(Label2, 1, 0, 1, 8);
    top->addLayout(entry);

    auto* grids = new QHBoxLayout;
    Grid1 = named(new EditGrid, "Grid1");
    Grid1->setCols(4);
    grids->addWidget(Grid1, 2);

    auto* exch = new QGroupBox(QStringLiteral("Exch %"));
    auto* ev = new QVBoxLayout(exch);
    F1 = named(new EditGrid, "F1");
    layOutRatios(F1);
    Command3 = screenButton(QStringLiteral("Save"), "Command3");
    ev->addWidget(F1);
    ev->addWidget(Command3);
    grids->addWidget(exch, 1);

    auto* client = new QGroupBox(QStringLiteral("Client %"));
    auto* cg = new QGridLayout(client);
    Text3 = named(new QLineEdit, "Text3");
    Command6 = screenButton(QStringLiteral("..."), "Command6");
    G1 = named(new EditGrid, "G1");
    layOutRatios(G1);
    Command5 = screenButton(QStringLiteral("Save"), "Command5");
    G2 = named(new EditGrid, "G2");
    G2->setCols(4);
    kit::addCaptioned(cg, 0, 0, "ClientCode", Text3);
    cg->addWidget(Command6, 0, 2);
    cg->addWidget(G1, 1, 0, 1, 3);
    cg->addWidget(Command5, 2, 0);
    cg->addWidget(G2, 3, 0, 1, 3);
    grids->addWidget(client, 2);
    top->addLayout(grids, 1);

    Command4 = screenButton(QStringLiteral("Exit(Esc)"), "Command4");
    top->addWidget(Command4, 0, Qt::AlignRight);

    for (QLineEdit* e : {Text1, Text2, Text3}) {
        upperCaseInput(e);
        enterAsTab(e);
        e->installEventFilter(this);
    }
    connect(Command1, &QPushButton::clicked, this, &BalanceMasterScreen::Command1_Click);
    connect(Command6, &QPushButton::clicked, this, &BalanceMasterScreen::Command6_Click);
    connect(Command2, &QPushButton::clicked, this, &BalanceMasterScreen::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &BalanceMasterScreen::Command3_Click);
    connect(Command5, &QPushButton::clicked, this, &BalanceMasterScreen::Command5_Click);
    connect(Command4, &QPushButton::clicked, this, &BalanceMasterScreen::Command4_Click);
    exitOnEscape(this, [this] { Command4_Click(); });
    resize(1100, 560);
}

bool BalanceMasterScreen::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        if (watched == Text1) showdata_1();
        else if (watched == Text2) Text2_LostFocus();
        else if (watched == Text3) Text3_LostFocus();
    }
    return QWidget::eventFilter(watched, event);
}

void BalanceMasterScreen::SHOWDATA()
{
    fillList(Grid1, chargeRows(session_));
    const std::vector<QStringList> ratios = segmentRatioRows(session_);
    for (size_t r = 0; r < ratios.size() && int(r) + 1 < F1->rows(); ++r) {
        F1->setCellText(int(r) + 1, 1, ratios[r].value(0));
        F1->setCellText(int(r) + 1, 2, ratios[r].value(1));
    }
    fillList(G2, clientRatioRows(session_));
}

void BalanceMasterScreen::showdata_1()
{
    kit::guarded(session_, [this] {
        const auto row = firstCharge(session_, Combo1->currentText(), Text1->text());
        if (!row) {
            Text2->clear();
            return;
        }
        Combo1->setCurrentText(row->value(0));
        Text1->setText(row->value(1));
        Text2->setText(row->value(2));
    });
}

void BalanceMasterScreen::Text2_LostFocus()
{
    bool ok = false;
    const double v = Text2->text().toDouble(&ok);
    Label2->setText(ok ? getstr(amountText(v)) : QString());
}

void BalanceMasterScreen::Text3_LostFocus()
{
    if (Text3->text().isEmpty()) return;
    kit::guarded(session_, [this] {
        const std::vector<QStringList> rows = clientRatios(session_, Text3->text());
        for (size_t r = 0; r < rows.size() && int(r) + 1 < G1->rows(); ++r) {
            G1->setCellText(int(r) + 1, 1, rows[r].value(0));
            G1->setCellText(int(r) + 1, 2, rows[r].value(1));
        }
    });
}

void BalanceMasterScreen::Command1_Click()
{
    kit::guarded(session_, [this] {
        clienthelp lookup(session_, this);
        lookup.exec();
        Text1->setText(lookup.CLIENT);
    });
}

void BalanceMasterScreen::Command6_Click()
{
    kit::guarded(session_, [this] {
        clienthelp lookup(session_, this);
        lookup.exec();
        Text3->setText(lookup.CLIENT);
    });
}

void BalanceMasterScreen::Command2_Click()
{
    kit::guarded(session_, [this] {
        if (!mayChange()) return;
        if (saveCharge(session_, Combo1->currentText(), Text1->text(), Text2->text())) SHOWDATA();
    });
}

void BalanceMasterScreen::Command3_Click()
{
    kit::guarded(session_, [this] {
        if (!mayChange()) return;
        if (saveSegmentRatios(session_, ratiosOf(F1))) F1->markSaved();
    });
}

void BalanceMasterScreen::Command5_Click()
{
    kit::guarded(session_, [this] {
        if (!mayChange()) return;
        if (!saveClientRatios(session_, Text3->text(), ratiosOf(G1))) return;
        G1->markSaved();
        SHOWDATA();
    });
}

void BalanceMasterScreen::Command4_Click() { close(); }

bool BalanceMasterScreen::mayChange()
{
    if (session_.mayEdit(menuKey_)) return true;
    session_.ui().message(QStringLiteral("You have no right to save in this screen!"), QStringLiteral("Validate"), Icon::Information);
    return false;
}

QWidget* openBalanceMasters(Session& session, const QString& menuKey, QWidget* parent)
{
    if (!session.mayView(menuKey)) {
        session.ui().message(QStringLiteral("You have no right to view the masters!"), QStringLiteral("Validate"), Icon::Information);
        return nullptr;
    }
    return new BalanceMasterScreen(session, menuKey, parent);
}

}  // namespace tamvex::balance
