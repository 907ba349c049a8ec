#include "peak_margin/short_penalty/PenaltyMasterScreen.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/import/ImportScreenParts.h"
#include "core/lookups/ClientLookup.h"
#include "core/screen/ScreenBlocks.h"
#include "core/session/Session.h"
#include "peak_margin/short_penalty/PeakShortScreen.h"
#include "peak_margin/short_penalty/PenaltyMaster.h"
#include "peak_margin/short_penalty/PenaltyTables.h"
#include "platform/ui/InputHelpers.h"
#include "platform/ui/WindowFit.h"

namespace tamvex::peak {

Penalty_Master::Penalty_Master(Session& session, QWidget* parent) : QWidget(parent, Qt::Window), session_(session)
{
    QVBoxLayout* top = kit::windowWithRows(this, "Penalty_Master", QStringLiteral("Penalty Master"));
    auto* frame = new QGroupBox(QStringLiteral("Client %"));
    auto* g = new QGridLayout(frame);
    Text1 = named(new QLineEdit, "Text1");
    Text1->setMaxLength(20);
    Command6 = screenButton(QStringLiteral("..."), "Command6");
    Command6->setToolTip(QStringLiteral("Branch Help"));
    Text2 = named(new QLineEdit, "Text2");
    Combo1 = named(new QComboBox, "Combo1");
    Combo1->addItems({QStringLiteral("Y"), QStringLiteral("N")});
    Grid1 = named(new QTableWidget(1, 3), "Grid1");
    Grid1->setHorizontalHeaderLabels({QStringLiteral("Code"), QStringLiteral("Chrg"), QStringLiteral("Y/N")});
    Grid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid1->horizontalHeader()->setStretchLastSection(true);
    kit::addCaptioned(g, 0, 0, "ClientCode", Text1);
    g->addWidget(Command6, 0, 2);
    kit::addCaptioned(g, 1, 0, "Precentage", Text2);
    kit::addCaptioned(g, 2, 0, "Penalty Y/N", Combo1);
    g->addWidget(named(new QLabel(QStringLiteral("For PENALTY Charges  'ALL' CODE is Mandatory")), "Label4"), 3, 0, 1, 3);
    auto* buttons = new QHBoxLayout;
    kit::addButtonsRight(buttons, {{Command5, "Save", "Command5"}, {Command1, "Exit", "Command1"}});
    g->addLayout(buttons, 4, 0, 1, 3);
    g->addWidget(Grid1, 5, 0, 1, 3);
    top->addWidget(frame);
    enterAsTab(Text1);
    enterAsTab(Text2);
    setTabOrder(Text1, Text2);
    setTabOrder(Text2, Combo1);
    setTabOrder(Combo1, Command5);
    setTabOrder(Command5, Command1);
    setTabOrder(Command1, Command6);
    kit::onLeave(Text1, [this] { showdata_1(); });
    connect(Command5, &QPushButton::clicked, this, &Penalty_Master::Command5_Click);
    connect(Command6, &QPushButton::clicked, this, &Penalty_Master::Command6_Click);
    connect(Command1, &QPushButton::clicked, this, &Penalty_Master::Command1_Click);
    exitOnEscape(this, [this] { Command1_Click(); });
    resize(460, 480);
    kit::guarded(session_, [this] { Form_Load(); });
}

void Penalty_Master::Form_Load()
{
    ensureTable(session_, kPenaltyMst);
    SHOWDATA();
    Combo1->setCurrentText(QStringLiteral("Y"));
}

void Penalty_Master::SHOWDATA()
{
    const std::vector<PenaltyRate> rates = penaltyRates(session_);
    Grid1->setRowCount(int(rates.size()) + 1);
    for (int i = 0; i < int(rates.size()); ++i) {
        const PenaltyRate& r = rates[size_t(i)];
        int c = 0;
        for (const QString& v : {r.code, r.chrg, r.penYn}) Grid1->setItem(i, c++, new QTableWidgetItem(v));
    }
    for (int c = 0; c < 3; ++c) Grid1->setItem(int(rates.size()), c, new QTableWidgetItem);
}

void Penalty_Master::showdata_1()
{
    kit::guarded(session_, [this] {
        const auto r = penaltyRate(session_, Text1->text());
        if (!r) {
            Text2->clear();
            return;
        }
        Combo1->setCurrentText(r->penYn);
        Text1->setText(r->code);
        Text2->setText(r->chrg);
    });
}

void Penalty_Master::Command5_Click()
{
    if (!kit::allowedToImport(session_, QString::fromLatin1(kPeakPenaltyMenu), Right::Add)) return;
    kit::guarded(session_, [this] {
        if (savePenaltyRate(session_, Text1->text(), Text2->text(), Combo1->currentText()) != PenaltySaveOutcome::Saved) return;
        SHOWDATA();
        Text1->clear();
        Text2->clear();
    });
}

void Penalty_Master::Command6_Click()
{
    kit::guarded(session_, [this] {
        clienthelp help(session_, this);
        help.exec();
        Text1->setText(help.CLIENT);
    });
}

void Penalty_Master::Command1_Click() { close(); }

QWidget* openPenaltyMaster(Session& session, QWidget* parent)
{
    static QPointer<Penalty_Master> open;
    return kit::openImportOnce(session, parent, QString::fromLatin1(kPeakPenaltyMenu), open);
}

}  // namespace tamvex::peak
