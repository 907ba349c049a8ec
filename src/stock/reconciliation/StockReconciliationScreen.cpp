#include "stock/reconciliation/StockReconciliationScreen.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

#include "core/rules/DateRoutines.h"
#include "core/screen/DateBoxes.h"
#include "core/screen/ScreenBlocks.h"
#include "core/screen/ScreenSupport.h"
#include "core/session/Session.h"
#include "platform/ui/DisplayFormat.h"
#include "platform/ui/InputHelpers.h"
#include "platform/ui/ReportGrid.h"
#include "platform/ui/Ui.h"
#include "stock/StockScreenParts.h"
#include "stock/reconciliation/StockReconciliation.h"

namespace tamvex {

namespace {

struct RecoGridColumn {
    const char* head;
    int chars;           // 0: the grid's default width
    const char* format;  // empty: the value as returned
};

// Heading row and column widths (in characters); no data rows.
void setUpRecoGrid(ReportGrid& grid, std::initializer_list<RecoGridColumn> cols)
{
    grid.setAutoRedraw(false);
    grid.setCols(int(cols.size()) + 1);
    grid.setRows(1);
    grid.setFixedRows(1);
    const int charWidth = QFontMetrics(grid.font()).averageCharWidth();
    int c = 1;
    for (const RecoGridColumn& col : cols) {
        grid.setCellText(0, c, QString::fromLatin1(col.head));
        if (col.chars > 0) grid.setColumnWidth(c, col.chars * charWidth + 8);
        const bool number = *col.format || QByteArray(col.head).contains("Qty") || QByteArray(col.head).contains("Bal");
        if (number) grid.setColumnAlignment(c, Qt::AlignRight);
        ++c;
    }
    grid.setColumnWidth(0, 12);
    grid.setAutoRedraw(true);
    grid.refresh();
}

// Empties the data rows, then one row per result row; `formats` per column ("" as returned).
void fillRecoGrid(ReportGrid& grid, Result& rs, const QStringList& formats)
{
    grid.setAutoRedraw(false);
    grid.setRows(1);
    std::vector<QStringList> rows;
    while (rs.next()) {
        QStringList cells;
        for (int i = 0; i < rs.row().size(); ++i) {
            const QString& f = formats.value(i);
            const QVariant& v = rs.row().value(i);
            if (f.isEmpty()) cells << rs.row().text(i);
            else if (formatKind(f) == FormatKind::Date) cells << (rs.row().isNull(i) ? QString() : rs.row().date(i).toString(f));
            else cells << (v.isNull() ? QString() : formatNumber(rs.row().num(i), f));
        }
        rows.push_back(cells);
    }
    grid.setRows(1 + int(rows.size()));
    for (int r = 0; r < int(rows.size()); ++r)
        for (int c = 0; c < rows[r].size(); ++c) grid.setCellText(r + 1, c + 1, rows[r][c]);
    grid.setAutoRedraw(true);
    grid.refresh();
}

const QString kRecoAmount = QStringLiteral("0.00");

}  // namespace

FRMSTOCKRECO::FRMSTOCKRECO(Session& session, QWidget* parent) : QWidget(parent, Qt::Window), session_(session)
{
    auto* top = kit::windowWithRows(this, "FRMSTOCKRECO", QStringLiteral("Stock Reconsile"));
    auto* row = new QHBoxLayout;
    auto* frame = named(new QGroupBox(QStringLiteral("Selection")), "Frame1");
    auto* fl = new QHBoxLayout(frame);
    Option1 = named(new QRadioButton(QStringLiteral("ScripWise")), "Option1");
    Option2 = named(new QRadioButton(QStringLiteral("Settno Wise")), "Option2");
    fl->addWidget(Option1);
    fl->addWidget(Option2);
    row->addWidget(frame);
    Check1 = named(new QCheckBox(QStringLiteral("Ignore Zero Balance Cases")), "Check1");
    row->addWidget(Check1);
    row->addWidget(new QLabel(QStringLiteral("Date")));
    Text1 = kit::dateBox(session_, "Text1", true, 0);
    row->addWidget(Text1);
    kit::addButtons(row, {{Command1, "Show", "Command1"}, {Command2, "Exit", "Command2"}});
    top->addLayout(row);
    // The two grids share one place: one is visible at a time.
    Grid1 = named(new ReportGrid(this), "Grid1");
    GRID2 = named(new ReportGrid(this), "GRID2");
    top->addWidget(Grid1, 1);
    top->addWidget(GRID2, 1);
    Grid1->setMinimumSize(760, 420);
    GRID2->setMinimumSize(760, 420);

    connect(Option1, &QRadioButton::clicked, this, &FRMSTOCKRECO::Option1_Click);
    connect(Option2, &QRadioButton::clicked, this, &FRMSTOCKRECO::Option2_Click);
    connect(Command1, &QPushButton::clicked, this, &FRMSTOCKRECO::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &FRMSTOCKRECO::Command2_Click);
    connect(Grid1->view(), &QTableView::doubleClicked, this,
            [this](const QModelIndex& i) { Grid1_Click(i.row(), i.column()); });
    exitOnEscape(this, [this] { Command2_Click(); });
    kit::guarded(session_, [this] { Form_Load(); });
}

void FRMSTOCKRECO::Form_Load()
{
    Option1->setChecked(true);
    Option1_Click();
    setUpRecoGrid(*GRID2, {{"Date", 12, ""}, {"Settno", 12, ""}, {"Stock Bal", 20, "0.00"}, {"Brok. ", 20, "0.00"}, {"Bank Bal", 20, "0.00"}});
    Text1->setText(kit::dateText(GetServerDate(session_)));
}

void FRMSTOCKRECO::Option1_Click()
{
    GRID2->hide();
    Grid1->show();
    setUpRecoGrid(*Grid1, {{"Scrip", 12, ""}, {"Scrip Name", 20, ""}, {"Recv Qty", 12, ""}, {"Delv Qty", 12, ""},
                       {"Net Qty", 12, ""}, {"Stock Bal", 15, "0.00"}});
}

void FRMSTOCKRECO::Option2_Click()
{
    Grid1->hide();
    GRID2->show();
    setUpRecoGrid(*GRID2, {{"Date", 12, ""}, {"Settno", 12, ""}, {"Stock Bal", 20, "0.00"}, {"Brok. ", 20, "0.00"}, {"Bank Bal", 20, "0.00"}});
}

void FRMSTOCKRECO::showscrip()
{
    BusyCursor busy(session_.ui());
    Result rs = stock::scripWiseStock(session_, Text1->text().trimmed(), Check1->isChecked());
    fillRecoGrid(*Grid1, rs, {{}, {}, {}, {}, {}, kRecoAmount});
}

void FRMSTOCKRECO::showsettno()
{
    BusyCursor busy(session_.ui());
    Result rs = stock::settlementWiseStock(session_, Check1->isChecked());
    fillRecoGrid(*GRID2, rs, {QStringLiteral("dd-MM-yyyy"), {}, kRecoAmount, kRecoAmount, kRecoAmount});
}

void FRMSTOCKRECO::Command1_Click()
{
    if (!kit::allowed(session_, kStockReconciliationMenu, kit::Access::View)) return;
    kit::guarded(session_, [this] {
        if (Option2->isChecked()) {
            showsettno();
            return;
        }
        if (Text1->text().trimmed().isEmpty()) {
            session_.ui().message(QStringLiteral("Date Not Given"), QStringLiteral("validate"), Icon::Warning);
            Text1->setFocus();
            return;
        }
        kit::readDate(session_, *Text1, QStringLiteral("Date"));
        showscrip();
    });
}

void FRMSTOCKRECO::Command2_Click() { close(); }

void FRMSTOCKRECO::Grid1_Click(int row, int col)
{
    if (col != 1 || row < 1 || row >= Grid1->rows()) return;
    Scrip = Grid1->cellText(row, 1);
    sdate = Text1->text();
    if (Scrip.isEmpty()) return;
    kit::guarded(session_, [this] {
        FRMSCRIPSTOCK detail(session_, sdate, Scrip, Check1->isChecked(), this);
        fitWindow(&detail);
        detail.exec();
    });
}

FRMSCRIPSTOCK::FRMSCRIPSTOCK(Session& session, const QString& date, const QString& scrip, bool ignoreZero, QWidget* parent)
    : QDialog(parent), session_(session), ignoreZero_(ignoreZero)
{
    setObjectName(QStringLiteral("FRMSCRIPSTOCK"));
    setWindowTitle(QStringLiteral("Scrip-Stock Wise Value"));
    auto* top = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    sdate = named(new QLabel(date), "sdate");
    scripcd = named(new QLabel(scrip), "scripcd");
    for (QLabel* l : {sdate, scripcd}) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        l->setForegroundRole(QPalette::Highlight);
    }
    row->addWidget(new QLabel(QStringLiteral("Date")));
    row->addWidget(sdate);
    row->addSpacing(20);
    row->addWidget(new QLabel(QStringLiteral("Scrip Code")));
    row->addWidget(scripcd);
    kit::addButtonsRight(row, {{Command1, "Exit", "Command1"}});
    top->addLayout(row);
    Grid1 = kit::addGrid(top);
    Grid1->setMinimumSize(820, 360);
    connect(Command1, &QPushButton::clicked, this, &FRMSCRIPSTOCK::Command1_Click);
    connect(Grid1->view(), &QTableView::doubleClicked, this,
            [this](const QModelIndex& i) { Grid1_Click(i.row(), i.column()); });
    setUpRecoGrid(*Grid1, {{"Code", 0, ""}, {"Name", 0, ""}, {"Date", 0, ""}, {"Settno", 0, ""}, {"Recv Qty", 0, ""},
                       {"Delv Qty", 0, ""}, {"Qty", 0, ""}, {"Stock Bal", 0, "0.00"}});
    scripstock();
}

void FRMSCRIPSTOCK::scripstock()
{
    BusyCursor busy(session_.ui());
    Result rs = stock::scripStockDetail(session_, scripcd->text(), ignoreZero_);
    fillRecoGrid(*Grid1, rs, {{}, {}, QStringLiteral("dd-MM-yyyy"), {}, {}, {}, {}, kRecoAmount});
    Grid1->autoFitColumns(1, Grid1->cols() - 1);
}

void FRMSCRIPSTOCK::Command1_Click() { close(); }

void FRMSCRIPSTOCK::Grid1_Click(int row, int col)
{
    if (col != 4 || row < 1 || row >= Grid1->rows()) return;
    settno = Grid1->cellText(row, 4);
    sh_code = scripcd->text();
}

QWidget* openStockReconciliation(Session& session, QWidget* parent)
{
    static QPointer<FRMSTOCKRECO> open;
    return kit::openOnce(session, parent, kStockReconciliationMenu, open);
}

}  // namespace tamvex
