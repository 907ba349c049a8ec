#include "supervision/report/drilldown/GroupDetail.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/screen/ScreenBlocks.h"
#include "core/screen/ScreenSupport.h"
#include "core/session/Session.h"
#include "platform/ui/DisplayFormat.h"
#include "platform/ui/InputHelpers.h"
#include "platform/ui/ReportGrid.h"

namespace tamvex {

Group_detail::Group_detail(Session& session, QWidget* parent)
    : kit::ReportScreen(session, parent, "Group_detail", QStringLiteral("Group Detail"))
{
    setWindowFlag(Qt::Window, true);
    setAttribute(Qt::WA_DeleteOnClose);

    auto* top = new QVBoxLayout(this);
    auto* boxes = new QGridLayout;
    Text1 = named(new QLineEdit, "Text1");
    Text3 = named(new QLineEdit, "Text3");
    Text2 = named(new QLineEdit, "Text2");
    Text4 = named(new QLineEdit, "Text4");
    Text7 = named(new QLineEdit, "Text7");
    Combo6 = named(new QComboBox, "Combo6");
    Combo6->setEditable(true);
    Combo1 = named(new QComboBox, "Combo1");
    Combo1->setEditable(true);
    upperCaseInput(Text2);
    enterAsTab(Text2);
    boxes->addWidget(new QLabel(QStringLiteral("As On Date")), 0, 0);
    boxes->addWidget(Text1, 0, 1);
    boxes->addWidget(new QLabel(QStringLiteral("Margin Date")), 0, 2);
    boxes->addWidget(Text3, 0, 3);
    boxes->addWidget(Text4, 0, 4);
    boxes->addWidget(Text7, 0, 5);
    boxes->addWidget(new QLabel(QStringLiteral("PRO Client")), 1, 0);
    boxes->addWidget(Text2, 1, 1, 1, 3);
    boxes->addWidget(Combo6, 1, 4);
    boxes->addWidget(Combo1, 1, 5);
    top->addLayout(boxes);

    Grid1 = kit::addGrid(top, "Grid1");
    kit::addButtonRow(top, {{Command8, "E&xport ", "Command8"}, {Command4, "Exit(Esc)", "Command4"}});
    connect(Command8, &QPushButton::clicked, this, &Group_detail::Command8_Click);
    connect(Command4, &QPushButton::clicked, this, &kit::ReportScreen::Command4_Click);
    resize(640, 600);
    Form_Load();
}

void Group_detail::Form_Load()
{
    Grid1->setCols(6);
    Grid1->setRows(1);
    Grid1->setFixedRows(1);
    const char* headings[] = {"A/C Code", "Total Amount (Rs)", "Fin bal", "Cash Bal", "Tot Bal(Posting)"};
    for (int c = 1; c <= 5; ++c) {
        Grid1->setCellText(0, c, QLatin1String(headings[c - 1]));
        Grid1->setColumnWidth(c, 100);
        if (c >= 2) {
            Grid1->setColumnFormat(c, QStringLiteral("0.00"));
            Grid1->setColumnNumeric(c, true);
            Grid1->setColumnAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        }
    }
}

void Group_detail::SHOWDATA(const supv::DrillInputs& in, supv::DrillKind kind, const QString& detail)
{
    const auto text = [](const QDate& d) { return d.isValid() ? kit::dateText(d) : QString(); };
    Text1->setText(text(in.asOnDate));
    Text3->setText(text(in.marginDate));
    Text4->setText(text(in.currMarginDate));
    Text7->setText(text(in.comMarginDate));
    Text2->setText(in.proClient);
    Combo6->setCurrentText(in.marginFileType);
    Combo1->setCurrentText(in.marginType);
    CUR_LINK = in.curLink;
    CUR_USER = in.curUser;
    FO_LINK = in.foLink;
    NSE_LINK = in.nseLink;
    CLIENT_POSTINGDATE = in.clientPostingDate;

    const std::vector<supv::DrillLine> lines = supv::drillLines(session_, in, kind, detail);
    ReportGrid& g = *Grid1;
    g.setAutoRedraw(false);
    g.setRows(1);
    const bool split = supv::drillShowsSplit(kind);
    g.setColumnWidth(3, split ? 100 : 0);
    g.setColumnWidth(4, split ? 100 : 0);
    g.setColumnWidth(5, supv::drillShowsPosting(kind, in) ? 100 : 0);
    const auto number = [](double v) { return amountText(v); };
    for (const supv::DrillLine& l : lines) {
        const QStringList cells = l.total ? QStringList{l.code, number(l.bal)}
                                          : QStringList{l.code, number(l.bal), number(l.fin), number(l.cash), number(l.balPost)};
        g.addItem(cells.join(QLatin1Char('\t')), false);
        if (l.total) g.setBold(g.rows() - 1, 1, g.rows() - 1, 2);
    }
    g.setAutoRedraw(true);
    g.refresh();
}

void Group_detail::Command8_Click()
{
    kit::guarded(session_, [this] { kit::exportGridToProgramFolder(session_, *Grid1, QStringLiteral("Trial_GroupDetail.xls"), QStringLiteral("the group detail")); });
}



}  // namespace tamvex
