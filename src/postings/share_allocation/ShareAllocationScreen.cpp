#include "postings/share_allocation/ShareAllocationScreen.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/import/ImportScreenParts.h"
#include "core/rules/DateRoutines.h"
#include "core/screen/DateBoxes.h"
#include "core/screen/ScreenBlocks.h"
#include "core/session/Session.h"
#include "platform/ui/GridFill.h"
#include "platform/ui/InputHelpers.h"
#include "platform/ui/ReportGrid.h"
#include "platform/ui/Ui.h"
#include "postings/PostingsScreenParts.h"

namespace tamvex {

Share_Allo_Vandu::Share_Allo_Vandu(Session& session, QWidget* parent) : QWidget(parent, Qt::Window), session_(session)
{
    auto* top = kit::windowWithRows(this, "Share_Allo_Vandu", QStringLiteral("Share Allocate"));
    auto* frame = named(new QGroupBox(QStringLiteral("Allocation")), "Frame1");
    auto* g = new QGridLayout(frame);
    Text2 = postings_ui::entryBox("Text2", 15);
    upperCaseInput(Text2);
    Text1 = postings_ui::entryBox("Text1", 10);
    kit::addCaptioned(g, 0, 0, "SettNo", Text2);
    kit::addCaptioned(g, 1, 0, "Holding Date", Text1);
    Command3 = screenButton(QStringLiteral("Allocate"), "Command3");
    Command1 = screenButton(QStringLiteral("SHOW"), "Command1");
    Command2 = screenButton(QStringLiteral("Update"), "Command2");
    Command4 = screenButton(QStringLiteral("Exit"), "Command4");
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {Command3, Command1, Command2, Command4}) buttons->addWidget(b);
    g->addLayout(buttons, 2, 0, 1, 2);
    top->addWidget(frame);
    Grid1 = kit::addGrid(top);
    kit::onLeave(Text1, [this] { Text1_LostFocus(); });
    connect(Command3, &QPushButton::clicked, this, &Share_Allo_Vandu::Command3_Click);
    connect(Command1, &QPushButton::clicked, this, &Share_Allo_Vandu::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Share_Allo_Vandu::Command2_Click);
    connect(Command4, &QPushButton::clicked, this, &Share_Allo_Vandu::Command4_Click);
    exitOnEscape(this, [this] { Command4_Click(); });
    resize(900, 560);
    kit::guarded(session_, [this] {
        const QDate today = session_.today();
        Text1->setText(today.toString(QStringLiteral("dd-MM-yyyy")));
        Text2->setText(shalo::defaultSettlement(session_, today));
    });
}

shalo::ShareAllocationOptions Share_Allo_Vandu::options() const
{
    return {Text2->text(), kit::dateText(kit::readDate(session_, *Text1, QStringLiteral("Holding Date")))};
}

void Share_Allo_Vandu::Text1_LostFocus()
{
    kit::guarded(session_, [this] { ValidateDateTextBox(session_, *Text1); });
}

void Share_Allo_Vandu::CALC()
{
    if (auto key = shalo::allocateShares(session_, options())) allocated_ = std::move(key);
}

void Share_Allo_Vandu::Command3_Click()
{
    if (!kit::allowedToImport(session_, QString::fromLatin1(shalo::kShareAllocationMenu), Right::View)) return;
    kit::HeldButtons held{Command3, Command1, Command2};
    kit::guarded(session_, [this] { CALC(); });
}

void Share_Allo_Vandu::Command1_Click()
{
    if (!kit::allowedToImport(session_, QString::fromLatin1(shalo::kShareAllocationMenu), Right::View)) return;
    kit::HeldButtons held{Command3, Command1, Command2};
    kit::guarded(session_, [this] {
        // Every number of the list is a quantity or a number: shown whole.
        Result rs = session_.db().query(shalo::allocatedEntriesSql(session_));
        FillGridFromRecordset(rs, *Grid1, QStringLiteral("0"));
        if (Grid1->rows() <= 1)
            session_.ui().message(QStringLiteral("No entry received a re-pledge quantity in the last Allocate"),
                                  QStringLiteral("Message"), Icon::Information);
    });
}

void Share_Allo_Vandu::Command2_Click()
{
    if (!kit::allowedToImport(session_, QString::fromLatin1(shalo::kShareAllocationMenu), Right::Add)) return;
    kit::HeldButtons held{Command3, Command1, Command2};
    kit::guarded(session_, [this] { shalo::updateTransfers(session_, options(), allocated_); });
}

void Share_Allo_Vandu::Command4_Click() { close(); }

QWidget* openShareAlloVandu(Session& session, QWidget* parent)
{
    static QPointer<Share_Allo_Vandu> open;
    return kit::openOnce(session, parent, shalo::kShareAllocationMenu, open);
}

}  // namespace tamvex
