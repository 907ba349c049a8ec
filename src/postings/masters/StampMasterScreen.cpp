#include "postings/masters/StampMasterScreen.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/screen/ScreenBlocks.h"
#include "core/screen/ScreenSupport.h"
#include "core/session/Session.h"
#include "platform/ui/EditGrid.h"
#include "platform/ui/InputHelpers.h"
#include "platform/ui/Ui.h"
#include "postings/masters/SlabSetBoxes.h"
#include "postings/masters/StampMaster.h"

namespace tamvex::masters {

S_MASTER::S_MASTER(Session& session, QWidget* parent) : QWidget(parent, Qt::Window), session_(session)
{
    kit::screenWindow(this, "S_MASTER", QStringLiteral("STAMP MASTER"));

    Combo5 = rangeListBox([this] { Combo5_GotFocus(); });
    Text9 = slabDateBox("Text9");
    Text8 = slabDateBox("Text8");
    Grid1 = named(new EditGrid, "Grid1");
    Grid1->setCols(5);
    const char* headings[] = {"Turnover From", "Turnover To", "Rate/Amount", "Type"};
    for (int c = 1; c <= 4; ++c) {
        Grid1->setCellText(0, c, QString::fromLatin1(headings[c - 1]));
        Grid1->setColumnWidthChars(c, c == 4 ? 6 : 16);
    }
    Grid1->setRows(2);
    Command1 = screenButton(QStringLiteral("Save(F9)"), "Command1");
    Command2 = screenButton(QStringLiteral("Refresh(F2)"), "Command2");
    Command3 = screenButton(QStringLiteral("Exit(Esc)"), "Command3");
    Command7 = screenButton(QStringLiteral("New Slab"), "Command7");
    Command7->setToolTip(QStringLiteral("New Slab"));

    auto* g = new QGridLayout;
    kit::addCaptioned(g, 0, 0, "Date Range", Combo5);
    g->addWidget(Command7, 0, 2);
    g->addWidget(Text9, 0, 3);
    g->addWidget(Text8, 0, 4);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {Command1, Command2, Command3}) buttons->addWidget(b);
    buttons->addStretch(1);
    auto* top = new QVBoxLayout(this);
    top->addLayout(g);
    top->addWidget(Grid1, 1);
    top->addLayout(buttons);

    kit::onLeave(Combo5, [this] { Combo5_LostFocus(); });
    connect(Combo5, &QComboBox::activated, this, [this] { Combo5_LostFocus(); });
    upperCaseCells(Grid1);
    connect(Command1, &QPushButton::clicked, this, &S_MASTER::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &S_MASTER::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &S_MASTER::Command3_Click);
    connect(Command7, &QPushButton::clicked, this, &S_MASTER::Command7_Click);
    exitOnEscape(this, [this] { Command3_Click(); });
    resize(720, 420);
    kit::guarded(session_, [this] { Form_Load(); });
}

void S_MASTER::Form_Load()
{
    prepareStampMaster(session_);
    rangeList();
}

void S_MASTER::rangeList()
{
    const QStringList labels = rangeLabels(session_, kStampSlabSets, {});
    Combo5->clear();
    Combo5->addItems(labels);
    Combo5->setCurrentIndex(int(labels.size()) - 1);
    SHOWDATA();
}

void S_MASTER::SHOWDATA()
{
    kit::guarded(session_, [this] {
        Grid1->setRows(1);
        const auto range = labelRange(Combo5->currentText());
        std::vector<QStringList> rows;
        if (range) rows = loadStampSlabs(session_, *range);
        Grid1->setRowTexts(1, rows);
        Grid1->setRows(int(rows.size()) + 2);  // one blank row for a new slab
    });
}

bool S_MASTER::Validate()
{
    return kit::guarded(session_, [this] { checkSave(Combo5->currentText(), Text9->text(), Text8->text()); });
}

void S_MASTER::Combo5_GotFocus()
{
    kit::guarded(session_, [this] { rangeList(); });
}

void S_MASTER::Combo5_LostFocus() { SHOWDATA(); }

void S_MASTER::Command1_Click()
{
    if (!Validate()) return;
    kit::guarded(session_, [this] {
        if (!kit::allowed(session_, kStampMasterMenu, kit::Access::Edit)) return;
        StampSave s;
        s.label = Combo5->currentText();
        s.newStart = Text9->text();
        s.newEnd = Text8->text();
        for (int r = 1; r < Grid1->rows(); ++r) {
            QStringList cells;
            for (int c = 1; c <= 4; ++c) cells << Grid1->cellText(r, c);
            s.rows.push_back(cells);
        }
        const int saved = saveStampSlabs(session_, s);
        session_.ui().message(QStringLiteral("Stamp Tax Master Saved Successfully\n%1 slab%2 saved").arg(saved).arg(saved == 1 ? "" : "s"),
                              QStringLiteral("Message"), Icon::Information);
        Command2_Click();
        // The set shown may have closed: show the sets as they now stand, so that a second save
        // never writes under a superseded range.
        rangeList();
    });
}

void S_MASTER::Command2_Click()
{
    Text8->clear();
    Text9->clear();
    Text9->setEnabled(false);
}

void S_MASTER::Command3_Click() { close(); }

void S_MASTER::Command7_Click()
{
    newSlabBoxes(session_, kStampSlabSets, {}, Combo5->currentText(), *Text9, *Text8);
}

QWidget* openSMaster(Session& session, QWidget* parent)
{
    static QPointer<S_MASTER> open;
    return kit::openOnce(session, parent, kStampMasterMenu, open);
}

}  // namespace tamvex::masters
