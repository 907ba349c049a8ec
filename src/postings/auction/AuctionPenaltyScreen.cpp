#include "postings/auction/AuctionPenaltyScreen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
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
#include "platform/db/Db.h"
#include "platform/ui/DisplayFormat.h"
#include "platform/ui/InputHelpers.h"
#include "platform/ui/ReportGrid.h"
#include "postings/PostingsScreenParts.h"

namespace tamvex::auction {

TXN_PLEDGE_CHRG::TXN_PLEDGE_CHRG(Session& session, QWidget* parent) : QWidget(parent, Qt::Window), session_(session)
{
    auto* top = kit::windowWithRows(this, "TXN_PLEDGE_CHRG", QStringLiteral("TXN/PLEDGE Charge"));
    auto* frame = named(new QGroupBox(QStringLiteral("Txn/Pledge Chrg")), "Frame1");
    auto* frameLayout = new QVBoxLayout(frame);
    auto* g = new QGridLayout;
    const auto box = postings_ui::entryBox;
    Text1 = box("Text1", 15);
    Text2 = box("Text2", 10);
    Text5 = box("Text5", 10);
    Text3 = box("Text3", 20);
    upperCaseInput(Text3);
    Text4 = box("Text4", 20);
    upperCaseInput(Text4);
    Text6 = box("Text6", 5);
    Combo2 = named(new QComboBox, "Combo2");
    Combo2->addItem(QString::fromLatin1(kSegment));
    Combo1 = named(new QComboBox, "Combo1");
    Combo1->addItem(QStringLiteral("AUCT"));
    Check2 = named(new QCheckBox(QStringLiteral("Delete Posting")), "Check2");
    kit::addCaptioned(g, 0, 0, "Settno", Text1);
    g->addWidget(Text2, 0, 2);
    kit::addCaptioned(g, 0, 3, "Posting Date", Text5);
    kit::addCaptioned(g, 1, 0, "Code", Text3);
    kit::addCaptioned(g, 1, 3, "Control A/C", Text4);
    kit::addCaptioned(g, 2, 0, "Exchange", Combo2);
    kit::addCaptioned(g, 2, 3, "Type", Combo1);
    kit::addCaptioned(g, 3, 0, "Working Days", Text6);
    g->addWidget(Check2, 3, 3, 1, 2);
    frameLayout->addLayout(g);
    Grid1 = named(new ReportGrid(frame), "Grid1");
    Grid1->setCols(4);
    Grid1->setFixedRows(1);
    Grid1->setRows(3);
    const char* heads[] = {"Exch", "Code", "Amount"};
    for (int c = 1; c <= 3; ++c) Grid1->setCellText(0, c, QLatin1String(heads[c - 1]));
    Grid1->setColumnFormat(3, QStringLiteral("0.00"));
    Grid1->setColumnNumeric(3, true);
    Grid1->setColumnAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
    Grid1->setColumnWidth(1, 80);
    Grid1->setColumnWidth(2, 140);
    Grid1->setColumnWidth(3, 120);
    frameLayout->addWidget(Grid1, 1);
    top->addWidget(frame, 1);

    kit::addButtonRow(
        top, {{Command1, "&Show(F8)", "Command1"}, {Command4, "Posting", "Command4"}, {Command5, "&Exit(Esc)", "Command5"}});

    kit::onLeave(Text1, [this] { Text1_LostFocus(); });
    for (QLineEdit* dateBox : {Text2, Text5}) postings_ui::checkDateOnLeave(session_, dateBox);
    connect(Command1, &QPushButton::clicked, this, &TXN_PLEDGE_CHRG::Command1_Click);
    connect(Command4, &QPushButton::clicked, this, &TXN_PLEDGE_CHRG::Command4_Click);
    connect(Command5, &QPushButton::clicked, this, &TXN_PLEDGE_CHRG::Command5_Click);
    exitOnEscape(this, [this] { Command5_Click(); });
    resize(620, 520);
    kit::guarded(session_, [this] { Form_Load(); });
}

void TXN_PLEDGE_CHRG::Form_Load()
{
    Combo2->setCurrentIndex(0);
    Combo1->setCurrentIndex(0);
    Text4->setText(QStringLiteral("GSTPDL"));
    const QString today = session_.today().toString(QStringLiteral("dd-MM-yyyy"));
    Text2->setText(today);
    Text5->setText(today);
}

void TXN_PLEDGE_CHRG::Text1_LostFocus()
{
    kit::guarded(session_, [this] {
        const auto r = session_.db().first(
            QStringLiteral("SELECT PERIODFROM, PAYINDATE FROM %1 WHERE SETTNO = :S").arg(session_.table(QStringLiteral("SETTFILE"))),
            {{QStringLiteral("S"), Text1->text()}});
        if (!r) return;
        Text2->setText(r->date(0).toString(QStringLiteral("dd-MM-yyyy")));
        Text5->setText(r->date(1).toString(QStringLiteral("dd-MM-yyyy")));
    });
}

PenaltyInputs TXN_PLEDGE_CHRG::inputs() const
{
    const QDate start = kit::readDate(session_, *Text2, QStringLiteral("Settlement Date"));
    return {Text1->text(), kit::dateText(start), Combo2->currentText()};
}

void TXN_PLEDGE_CHRG::show_Pnl()
{
    const PenaltyInputs in = inputs();
    const auto lines = showPenalty(session_, in);
    if (!lines) return;
    Grid1->setAutoRedraw(false);
    Grid1->setRows(1);
    Grid1->setRows(int(lines->size()) + 3);
    int row = 1;
    for (const PenaltyLine& l : *lines) {
        Grid1->setCellText(row, 1, l.exchange);
        Grid1->setCellText(row, 2, l.client);
        Grid1->setCellText(row, 3, amountText(l.charge));
        ++row;
    }
    Grid1->setAutoRedraw(true);
    Grid1->refresh();
    shown_ = in;
}

void TXN_PLEDGE_CHRG::Command1_Click()
{
    if (!kit::allowedToImport(session_, QString::fromLatin1(kAuctionPenaltyMenu), Right::View)) return;
    kit::HeldButtons held{Command1, Command4};
    kit::guarded(session_, [this] { show_Pnl(); });
}

void TXN_PLEDGE_CHRG::Command4_Click()
{
    const Right right = Check2->isChecked() ? Right::Delete : Right::Add;
    if (!kit::allowedToImport(session_, QString::fromLatin1(kAuctionPenaltyMenu), right)) return;
    kit::HeldButtons held{Command1, Command4};
    kit::guarded(session_, [this] {
        PenaltyPostOptions o;
        o.inputs = inputs();
        o.shown = shown_;
        kit::readOptionalDate(session_, *Text5, QStringLiteral("Posting Date"));
        o.postDateText = Text5->text();
        o.code = Text3->text().trimmed();
        o.controlAc = Text4->text();
        o.deletePosting = Check2->isChecked();
        postPenalty(session_, o);
    });
}

void TXN_PLEDGE_CHRG::Command5_Click() { close(); }

QWidget* openAuctionPenalty(Session& session, QWidget* parent)
{
    static QPointer<TXN_PLEDGE_CHRG> open;
    return kit::openOnce(session, parent, kAuctionPenaltyMenu, open);
}

}  // namespace tamvex::auction
