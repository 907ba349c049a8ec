#include "firms/qze/collateral/CollateralReportScreen.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "core/lookups/ClientLookup.h"
#include "core/rules/DateRoutines.h"
#include "core/screen/DateBoxes.h"
#include "core/screen/ScreenBlocks.h"
#include "core/screen/ScreenSupport.h"
#include "core/session/Session.h"
#include "firms/qze/QzeScreenParts.h"
#include "platform/ui/DetailWindow.h"
#include "platform/ui/GridFill.h"
#include "platform/ui/InputHelpers.h"
#include "platform/ui/ReportGrid.h"
#include "platform/ui/Ui.h"
#include "platform/ui/WindowFit.h"

namespace tamvex {

namespace coll_screen {

const char* const kHeadings[] = {"Par Code", "Par Name", "Exch", "Segment", "Cash", "FD", "STOCK FULL", "STOCK VAR", "Cash", "FD",
                                 "STOCK FULL", "STOCK VAR", "Cash", "FD", "STOCK FULL", "STOCK VAR", "TOTAL FULL", "TOTAL VAR"};

}  // namespace coll_screen

COLL_REP::COLL_REP(Session& session, QWidget* parent) : QWidget(parent, Qt::Window), session_(session)
{
    auto* top = kit::windowWithRows(this, "COLL_REP", QStringLiteral("COLL REP"));
    Text1 = named(new QLineEdit, "Text1");
    Text1->setMaxLength(10);
    Text2 = named(new QLineEdit, "Text2");
    Text2->setMaxLength(10);
    upperCaseInput(Text2);
    Text3 = named(new QLineEdit, "Text3");
    upperCaseInput(Text3);
    Text4 = named(new QLineEdit, "Text4");
    for (QLineEdit* b : {Text1, Text2, Text3, Text4}) {
        selectAllOnFocus(b);
        enterAsTab(b);
    }
    Command1 = screenButton(QStringLiteral("F3"), "Command1");
    Command1->setToolTip(QStringLiteral("Contract Help"));
    Combo3 = named(new QComboBox, "Combo3");
    Combo3->setEditable(true);
    Combo1 = named(new QComboBox, "Combo1");
    Combo1->setEditable(true);
    Combo1->addItems({QStringLiteral("Capital"), QStringLiteral("Margin")});
    Combo2 = named(new QComboBox, "Combo2");
    Combo2->addItems({QStringLiteral("NSE"), QStringLiteral("BSE"), QStringLiteral("NFO"), QStringLiteral("BFO"), QStringLiteral("NSESX"),
                      QStringLiteral("BSESX"), QStringLiteral("MCXSX")});

    auto* line = new QHBoxLayout;
    line->addWidget(new QLabel(QStringLiteral("Date")));
    line->addWidget(Text1);
    line->addWidget(new QLabel(QStringLiteral("Code")));
    line->addWidget(Text2);
    line->addWidget(Command1);
    line->addWidget(new QLabel(QStringLiteral("Branch")));
    line->addWidget(Combo3);
    line->addWidget(Text3);
    line->addWidget(Text4);
    line->addStretch();
    auto* second = new QHBoxLayout;
    second->addWidget(new QLabel(QStringLiteral("Segment")));
    second->addWidget(Combo1);
    second->addWidget(new QLabel(QStringLiteral("Exch")));
    second->addWidget(Combo2);
    qze::addButtons(this, second,
                    {{"Show", "Command5", Command5, &COLL_REP::Command5_Click},
                     {"Export", "Command6", Command6, &COLL_REP::Command6_Click},
                     {"Exit(Esc)", "Command4", Command4, &COLL_REP::Command4_Click}});
    top->addLayout(line);
    top->addLayout(second);
    Grid2 = kit::addGrid(top, "Grid2");
    for (QWidget* w : std::initializer_list<QWidget*>{Text1, Combo1, Combo2, Text2, Command5, Command6, Command4, Grid2, Combo3, Command1,
                                                      Text3, Text4})
        w->setFocusPolicy(w->focusPolicy() == Qt::NoFocus ? Qt::StrongFocus : w->focusPolicy());
    setTabOrder(Text1, Combo1);
    setTabOrder(Combo1, Combo2);
    setTabOrder(Combo2, Text2);
    setTabOrder(Text2, Command5);
    setTabOrder(Command5, Command6);
    setTabOrder(Command6, Command4);
    resize(1400, 700);

    connect(Combo1, &QComboBox::activated, this, &COLL_REP::Combo1_Click);
    connect(Command1, &QPushButton::clicked, this, &COLL_REP::Command1_Click);
    connect(Grid2->view(), &QTableView::clicked, this, [this](const QModelIndex& i) { Grid2_ButtonClick(i.row(), i.column()); });
    kit::onLeave(Text1, [this] { Text1_LostFocus(); });
    exitOnEscape(this, [this] { Command4_Click(); });

    // Load
    kit::guarded(session_, [this] {
        qze::collateral::ensureCollateralTables(session_);
        for (const Row& r : session_.db().rows(QStringLiteral("SELECT CODE FROM %1 WHERE CODE IS NOT NULL ORDER BY CODE")
                                                   .arg(session_.table(QStringLiteral("BRANCHMST")))))
            Combo3->addItem(r.text(0));
        Combo3->setCurrentText(QString());
        // Today, so a first Show has rows; Show finds the settlement pair of the date.
        Text1->setText(kit::dateText(GetServerDate(session_)));
    });
    Text1->setFocus();
}

qze::collateral::ReportOptions COLL_REP::boxes() const
{
    qze::collateral::ReportOptions o;
    o.date = kit::readDate(session_, *Text1, QStringLiteral("Date"));
    o.exch = Combo2->currentText();
    o.segment = Combo1->currentText();
    o.code = Text2->text().trimmed();
    o.branch = Combo3->currentText().trimmed();
    return o;
}

void COLL_REP::Text1_LostFocus()
{
    kit::guarded(session_, [this] {
        ValidateDateTextBox(session_, *Text1);
        QString text = Text1->text();
        const QDate date = NormalizeDateText(session_, text) ? ToServerDate(session_, text) : QDate();
        const qze::collateral::RateSettlements r = qze::collateral::rateSettlements(session_, date);
        Text3->setText(r.closing);
        Text4->setText(r.clearing);
    });
}

void COLL_REP::Combo1_Click() { Combo2->setCurrentText(QStringLiteral("NSE")); }

void COLL_REP::Command1_Click()
{
    kit::guarded(session_, [this] {
        clienthelp lookup(session_, this);
        lookup.exec();
        Text2->setText(lookup.CLIENT);
    });
}

void COLL_REP::Command5_Click()
{
    kit::guarded(session_, [this] {
        // The date is read before anything is rebuilt.
        const qze::collateral::ReportOptions o = boxes();
        if (Text3->text().isEmpty() && Text4->text().isEmpty()) {
            const qze::collateral::RateSettlements r = qze::collateral::rateSettlements(session_, o.date);
            Text3->setText(r.closing);
            Text4->setText(r.clearing);
        }
        {
            BusyCursor busy(session_.ui());
            qze::collateral::rebuildCollateral(session_, {o.date, o.segment, Text3->text().trimmed(), Text4->text().trimmed()});
        }
        shown_.reset();
        if (o.segment != QLatin1String("Capital")) {
            Margin();
            shown_ = Shown{o, false};
            return;
        }
        const qze::collateral::Statement st = qze::collateral::branchView(session_, o);
        Result rs = session_.db().query(st.sql, st.binds);
        ShowMyGrid(rs, *Grid2);
        shown_ = Shown{o, true};
    });
}

void COLL_REP::Margin()
{
    QString text = Text1->text();
    const QDate date = NormalizeDateText(session_, text) ? ToServerDate(session_, text) : QDate();
    const qze::collateral::Statement st = qze::collateral::marginView(session_, date);
    Result rs = session_.db().query(st.sql, st.binds);
    ShowMyGrid_MARGIN(rs, *Grid2);
}

void COLL_REP::ShowMyGrid_MARGIN(Result& rs, ReportGrid& grid) { FillGridFromRecordset(rs, grid); }

void COLL_REP::ShowMyGrid(Result& rs, ReportGrid& grid)
{
    grid.setRows(2);
    grid.setCols(19);
    grid.setFixedRows(2);
    for (int c = 0; c < 19; ++c) {
        grid.setCellText(0, c, QString());
        grid.setCellText(1, c, QString());
        grid.setColumnFormat(c, QString());
        grid.setColumnNumeric(c, c >= 5);
        grid.setColumnAlignment(c, c >= 5 ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter);
    }
    const char* groups[] = {"Margin Limit", "Margin MG02", "BMC"};
    for (int g = 0; g < 3; ++g) {
        const int first = 5 + 4 * g;
        grid.setCellText(0, first, QString::fromLatin1(groups[g]));
        grid.merge(0, first, 0, first + 3);
        grid.setAlignment(0, first, 0, first + 3, Qt::AlignCenter);
    }
    for (int c = 1; c <= 18; ++c) grid.setCellText(1, c, QString::fromLatin1(coll_screen::kHeadings[c - 1]));
    int r = 2;
    while (rs.next()) {
        grid.setRows(r + 1);
        for (int c = 0; c < rs.row().size() && c < 18; ++c) grid.setCellText(r, c + 1, rs.row().isNull(c) ? QString() : rs.row().text(c));
        ++r;
    }
    grid.autoFitColumns(1, 18);
    grid.refresh();
}

void COLL_REP::Grid2_ButtonClick(int row, int col)
{
    // The detail of what the grid shows: the boxes of the last Show, not as they are now.
    if (!shown_ || !shown_->branchView || row < Grid2->fixedRows() || row >= Grid2->rows()) return;
    const std::optional<qze::collateral::Drill> drill = qze::collateral::drillOf(col, shown_->options.exch);
    if (!drill) return;
    const QString account = Grid2->cellText(row, 1);
    if (account.isEmpty()) return;
    kit::guarded(session_, [&] {
        const bool fd = drill->kind == qze::collateral::Drill::Kind::FdEntries;
        const qze::collateral::Statement st = fd ? qze::collateral::fdEntries(session_, shown_->options, account, drill->linkType)
                                                 : qze::collateral::holdings(session_, shown_->options, account, drill->linkType);
        Detail_data& detail = Detail_data::sharedInstance(session_.ui());
        detail.programFolder = session_.programFolder();
        Result rs = session_.db().query(st.sql, st.binds);
        FillGridFromRecordset(rs, *detail.Grid1);
        if (!fd) detail.GRIDTOTAL();
        // Every column as wide as its widest text, the "Net :" totals included.
        detail.Grid1->autoFitColumns(1, detail.Grid1->cols() - 1);
        detail.Grid1->refresh();
        showWindow(&detail);
    });
}

void COLL_REP::Command6_Click()
{
    kit::guarded(session_, [this] {
        const qze::collateral::ReportOptions now = boxes();
        qze::exportAsShown(session_, *Grid2, shown_.has_value(), [this, &now] { return shown_->options == now; },
                           QStringLiteral("COLL_DATA.xls"), QStringLiteral("the collateral report (press Show first)"));
    });
}

void COLL_REP::Command4_Click() { close(); }

QWidget* qze::collateral::openCollRep(Session& session, QWidget* parent)
{
    QWidget* w = kit::openNew<COLL_REP>(session, parent, kCollateralMenu);
    if (w) w->showMaximized();
    return w;
}

}  // namespace tamvex
