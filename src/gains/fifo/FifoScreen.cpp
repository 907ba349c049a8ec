#include "gains/fifo/FifoScreen.h"

#include <QCheckBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "core/import/ImportScreenParts.h"
#include "core/lookups/ClientLookup.h"
#include "core/lookups/MasterLookups.h"
#include "core/rules/DateRoutines.h"
#include "core/screen/DateBoxes.h"
#include "core/screen/ScreenBlocks.h"
#include "core/session/Session.h"
#include "gains/FifoRun.h"
#include "gains/capgain/LongGrid.h"
#include "gains/capgain/LongGridScreen.h"
#include "gains/fifo/LongTermView.h"
#include "gains/fifo/ParcelReport.h"
#include "platform/ui/DisplayFormat.h"
#include "platform/ui/FileExport.h"
#include "platform/ui/InputHelpers.h"
#include "platform/ui/ReportGrid.h"
#include "platform/ui/Ui.h"
#include "platform/io/NewFiles.h"

namespace tamvex {

namespace gains {
const char* const kFifoMenu = "LONG_MTF";
}

namespace {

const QString kBoxDate = QStringLiteral("dd-MM-yyyy");

QString menuKey() { return QString::fromLatin1(gains::kFifoMenu); }

void layOutGrid(ReportGrid& g, const QStringList& headings, int headingRow, const std::vector<std::pair<int, const char*>>& formats)
{
    g.setCols(int(headings.size()) + 1);
    g.setRows(headingRow + 1);
    g.setFixedRows(headingRow + 1);
    for (int c = 1; c <= int(headings.size()); ++c) g.setCellText(headingRow, c, headings[c - 1]);
    for (const auto& [col, format] : formats) {
        g.setColumnFormat(col, QString::fromLatin1(format));
        if (formatKind(QString::fromLatin1(format)) == FormatKind::Number) {
            g.setColumnNumeric(col, true);
            g.setColumnAlignment(col, Qt::AlignRight | Qt::AlignVCenter);
        }
    }
}

void fill(ReportGrid& g, int firstRow, const std::vector<gains::ReportGridRow>& rows)
{
    g.setRows(firstRow);
    const int last = g.cols() - 1;
    for (const gains::ReportGridRow& row : rows) {
        const int r = g.rows();
        g.setRows(r + 1);
        const QStringList cells = row.cells();
        for (int c = 1; c <= last && c <= int(cells.size()); ++c) g.setCellText(r, c, cells[c - 1]);
        g.setBold(r, 1, r, last, row.bold);
    }
    g.autoFitColumns(1, last);
    g.refresh();
}

}  // namespace

Long_Term_Short_Term::Long_Term_Short_Term(Session& session, QWidget* parent) : QWidget(parent, Qt::Window), session_(session)
{
    kit::screenWindow(this, "Long_Term_Short_Term", QStringLiteral("FIFO (MTF)"));

    auto* title = named(new QLabel(QStringLiteral("Long Term / Short Term Report")), "Label4");
    QFont bigger = title->font();
    bigger.setBold(true);
    bigger.setPointSize(bigger.pointSize() + 2);
    title->setFont(bigger);
    Text4 = named(new QLineEdit, "Text4");
    Command4 = screenButton(QStringLiteral("..."), "Command4");
    Text1 = kit::dateBox(session_, "Text1", false, 0);
    Text1->setEnabled(false);
    Text2 = kit::dateBox(session_, "Text2", false, 0);
    Text3 = kit::codeBox("Text3", 10, 0);
    selectAllOnFocus(Text3);
    enterAsTab(Text3);
    Command7 = screenButton(QStringLiteral("F3"), "Command7");
    Label18 = named(new QLabel, "Label18");
    Text5 = named(new QLineEdit, "Text5");
    Text6 = named(new QLineEdit, "Text6");
    for (QLineEdit* b : {Text5, Text6}) b->setReadOnly(true);
    Check2 = named(new QCheckBox(QStringLiteral("Net Rate basis")), "Check2");
    Check4 = named(new QCheckBox(QStringLiteral("Show Negative Stock")), "Check4");
    Check3 = named(new QCheckBox(QStringLiteral("Summary Table")), "Check3");
    Check3->setChecked(true);

    auto* top = new QVBoxLayout(this);
    top->addWidget(title);
    auto* boxes = new QGridLayout;
    boxes->addWidget(new QLabel(QStringLiteral("Make File : ")), 0, 0);
    boxes->addWidget(Text4, 0, 1, 1, 4);
    boxes->addWidget(Command4, 0, 5);
    kit::addCaptioned(boxes, 1, 0, "Date From : ", Text1);
    kit::addCaptioned(boxes, 1, 2, "To", Text2);
    kit::addCaptioned(boxes, 2, 0, "Client : ", Text3);
    boxes->addWidget(Command7, 2, 2);
    boxes->addWidget(Label18, 2, 3, 1, 3);
    boxes->setColumnStretch(4, 1);
    auto* status = new QGroupBox(QStringLiteral("Processing Status"));
    auto* statusRows = new QGridLayout(status);
    kit::addCaptioned(statusRows, 0, 0, "Client", Text5);
    kit::addCaptioned(statusRows, 1, 0, "Scrip", Text6);
    auto* checks = new QVBoxLayout;
    for (QCheckBox* c : {Check2, Check4, Check3}) checks->addWidget(c);
    auto* head = new QHBoxLayout;
    head->addLayout(boxes, 1);
    head->addWidget(status);
    head->addLayout(checks);
    top->addLayout(head);
    auto* buttons = new QHBoxLayout;
    kit::addButtons(buttons, {{Command1, "Show", "Command1"}, {Command8, "View", "Command8"},
                                {Command5, "Flag Upd", "Command5"}, {Command3, "Export", "Command3"},
                                {Command9, "Grid Show", "Command9"}, {Command2, "Exit", "Command2"}});
    top->addLayout(buttons);

    Grid1 = named(new ReportGrid, "Grid1");
    layOutGrid(*Grid1, gains::parcelHeadings(), 2,
               {{4, "dd-MM-yyyy"}, {5, "dd-MM-yyyy"}, {6, "0"}, {7, "0.00"}, {8, "0.00"}, {9, "0.00"}, {10, "0.00"},
                {11, "0.00"}, {12, "0"}});
    Grid1->merge(0, 1, 0, 12);
    Grid1->merge(1, 1, 1, 12);
    Grid1->setBold(0, 1, 1, 12);
    Grid1->view()->setStyleSheet(QStringLiteral("QTableView { background-color: rgb(255, 255, 192); }"));
    Grid2 = named(new ReportGrid, "Grid2");
    layOutGrid(*Grid2, gains::stockHeadings(), 0, {{4, "dd-MM-yyyy"}, {5, "0"}, {6, "0.0000"}, {7, "0.00"}});
    top->addWidget(Grid1, 3);
    top->addWidget(named(new QLabel(QStringLiteral("Stock Valuation")), "Label7"));

    auto* lower = new QHBoxLayout;
    lower->addWidget(Grid2, 2);
    auto* summary = new QGroupBox(QStringLiteral("Summary"));
    auto* figures = new QGridLayout(summary);
    const auto figure = [&](int row, const char* caption, const char* name) {
        figures->addWidget(new QLabel(QString::fromLatin1(caption)), row, 0);
        auto* value = named(new QLabel, name);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        figures->addWidget(value, row, 1);
        return value;
    };
    Label17 = figure(0, "Jobbing Value : ", "Label17");
    Label6 = figure(1, "Long Term P/L : ", "Label6");
    Label13 = figure(2, "Short Term P/L : ", "Label13");
    Label22 = figure(3, "NET Profit/Loss : ", "Label22");
    Label14 = figure(4, "STOCK Valuation : ", "Label14");
    Label38 = figure(5, "Total Taxes  : ", "Label38");
    for (QLabel* l : {Label6, Label13, Label14}) l->setStyleSheet(QStringLiteral("color: rgb(0, 0, 125);"));
    // Written by the older fills only.
    const struct {
        const char *caption, *name;
    } turnover[] = {{"LT Turnover : ", "Label31"},  {"ST Turnover : ", "Label32"},  {"JB Turnover  : ", "Label33"},
                    {"LT Buy Turn  : ", "Label21"}, {"LT Sale Turn : ", "Label27"}, {"ST Buy Turn  : ", "Label35"},
                    {"ST Sale Turn : ", "Label36"}, {"Total Value : ", "Label24"}};
    int row = 0;
    for (const auto& t : turnover) {
        figures->addWidget(new QLabel(QString::fromLatin1(t.caption)), row, 2);
        figures->addWidget(named(new QLabel, t.name), row++, 3);
    }
    figures->addWidget(named(new QLabel, "Label25"), 7, 4);
    lower->addWidget(summary, 1);
    top->addLayout(lower, 2);
    resize(1200, 760);

    connect(Command1, &QPushButton::clicked, this, &Long_Term_Short_Term::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Long_Term_Short_Term::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &Long_Term_Short_Term::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &Long_Term_Short_Term::Command4_Click);
    connect(Command5, &QPushButton::clicked, this, &Long_Term_Short_Term::Command5_Click);
    connect(Command7, &QPushButton::clicked, this, &Long_Term_Short_Term::Command7_Click);
    connect(Command8, &QPushButton::clicked, this, &Long_Term_Short_Term::Command8_Click);
    connect(Command9, &QPushButton::clicked, this, &Long_Term_Short_Term::Command9_Click);
    kit::onLeave(Text1, [this] { Text1_LostFocus(); });
    kit::onLeave(Text2, [this] { Text2_LostFocus(); });
    kit::onLeave(Text3, [this] { Text3_LostFocus(); });
    exitOnEscape(this, [this] { Command2_Click(); });

    // Start-up: the period, the program folder, then the run's tables.
    Text1->setText(session_.gFinYearFromDate.toString(kBoxDate));
    Text2->setText(session_.today().toString(kBoxDate));
    kit::guarded(session_, [this] {
        Text1->setText(gains::fifoPeriodStart(session_).toString(kBoxDate));
        Text4->setText(QDir::toNativeSeparators(session_.programFolder()));
        gains::ensureFifoTables(session_);
    });
    Text2->setFocus();
}

void Long_Term_Short_Term::setdateformat(QLineEdit& box)
{
    const QString t = box.text();
    if (t.isEmpty() || (t.size() >= 3 && t.at(2) == QLatin1Char('-'))) return;
    box.setText(RewriteDateText(t));
}

void Long_Term_Short_Term::Text1_LostFocus() { setdateformat(*Text1); }

void Long_Term_Short_Term::Text2_LostFocus() { setdateformat(*Text2); }

void Long_Term_Short_Term::Text3_LostFocus()
{
    if (Text3->text().isEmpty()) return;
    kit::guarded(session_, [this] {
        if (!PartyExists(session_, Text3->text())) {
            session_.ui().message(QStringLiteral("Client Not Found"), QStringLiteral("Information-Error"), Icon::Information);
            Text3->setFocus();
            return;
        }
        Label18->setText(GetPartyName(session_, Text3->text()));
    });
}

void Long_Term_Short_Term::Command7_Click()
{
    kit::guarded(session_, [this] {
        clienthelp lookup(session_, this);
        lookup.exec();
        Text3->setText(lookup.CLIENT);
        Label18->setText(lookup.v_name);
    });
}

void Long_Term_Short_Term::Command4_Click()
{
    const QString folder = session_.ui().folder(QStringLiteral("Make File : "), Text4->text());
    if (!folder.isEmpty()) Text4->setText(QDir::toNativeSeparators(folder));
}

Long_Term_Short_Term::Boxes Long_Term_Short_Term::boxes() const
{
    return {Text3->text().trimmed().toUpper(), Text1->text(), Text2->text()};
}

bool Long_Term_Short_Term::periodChecked(QDate* from, QDate* to)
{
    kit::DateRange period;
    if (!kit::guarded(session_, [&] { period = kit::readRange(session_, *Text1, *Text2, QStringLiteral("Date From"), QStringLiteral("To")); }))
        return false;
    if (from) *from = period.from;
    if (to) *to = period.to;
    return true;
}

void Long_Term_Short_Term::Command5_Click()
{
    QDate from, to;
    if (!periodChecked(&from, &to)) return;
    if (!kit::allowedToImport(session_, menuKey(), Right::Add)) return;
    kit::guarded(session_, [&] {
        gains::FifoRunOptions o;
        o.from = from;
        o.to = to;
        o.rate = gains::flagUpdRate(session_, Check2->isChecked());
        o.client = Text3->text();
        gains::FifoRunResult done;
        {
            kit::HeldButtons held{Command5, Command1, Command8, Command3};
            BusyCursor busy(session_.ui());
            done = gains::runFifo(session_, o);
        }
        if (done.rows == 0) {
            session_.ui().message(QStringLiteral("No funded trade from %1 to %2: nothing was flagged")
                                      .arg(from.toString(kBoxDate), to.toString(kBoxDate)),
                                  QStringLiteral("Information"), Icon::Information);
            return;
        }
        session_.ui().message(QStringLiteral("Jobbing /Delivery Flag Successfully Done\n%1 row(s) written").arg(done.rows),
                              QStringLiteral("Information"), Icon::Information);
    });
}

void Long_Term_Short_Term::Command1_Click()
{
    QDate from, to;
    if (!periodChecked(&from, &to)) return;
    kit::guarded(session_, [&] { SHOWGRIDSUM_A(from, to); });
}

void Long_Term_Short_Term::SHOWGRIDSUM_A(const QDate& from, const QDate& to)
{
    gains::ParcelReportOptions o;
    const Boxes b = boxes();
    o.client = b.client;
    o.from = from;
    o.to = to;
    o.showNegativeStock = Check4->isChecked();
    gains::ParcelReport rep;
    {
        BusyCursor busy(session_.ui());
        rep = gains::buildParcelReport(session_, o);
    }
    Grid1->setAutoRedraw(false);
    Grid2->setAutoRedraw(false);
    Grid1->setCellText(0, 1, rep.title);
    Grid1->setCellText(1, 1, QStringLiteral("Date Fr : ") + b.from + QStringLiteral(" to ") + b.to);
    fill(*Grid1, 3, rep.parcels);
    fill(*Grid2, 1, rep.stock);
    Grid1->setAutoRedraw(true);
    Grid2->setAutoRedraw(true);
    Label17->setText(rep.jobbing.toText(2));
    Label6->setText(rep.longTerm.toText(2));
    Label13->setText(rep.shortTerm.toText(2));
    Label22->setText(rep.net().toText(2));
    Label14->setText(rep.stockValuation.toText(2));
    Label38->setText(rep.taxes.toText());
    shown_ = b;
    shownRows_ = rep.parcels.size() > 1 || !rep.stock.empty();
}

void Long_Term_Short_Term::Command8_Click()
{
    if (!periodChecked()) return;
    kit::guarded(session_, [this] { gains::viewLongTermReport(session_, this, Text1->text(), Text2->text()); });
}

void Long_Term_Short_Term::Command9_Click()
{
    kit::guarded(session_, [this] {
        const gains::LongGridInput input = gains::gridShowInput(session_, Text3->text(), Text1->text(), Text2->text(),
                                                                gains::flagUpdRate(session_, Check2->isChecked()));
        openLongGrid(session_, this, input);
    });
}

void Long_Term_Short_Term::Command3_Click()
{
    kit::guarded(session_, [this] {
        Ui& ui = session_.ui();
        const QString what = QStringLiteral("the FIFO report (press Show first)");
        kit::readRange(session_, *Text1, *Text2, QStringLiteral("Date From"), QStringLiteral("To"));
        if (!shown_ || !shownRows_) return tellNoDataToExport(ui, what);
        if (*shown_ != boxes())
            return ui.message(QStringLiteral("The client or the period has changed since \"Show\": press \"Show\" again before exporting."),
                              QStringLiteral("Validate"), Icon::Information);
        const QString folder = Text4->text().trimmed();
        if (folder.isEmpty())
            return ui.message(QStringLiteral("Enter the folder of \"Make File : \" before exporting."), QStringLiteral("Validate"),
                              Icon::Information);
        if (!makePrivateFolder(folder))
            return ui.message(QStringLiteral("The folder ") + folder + QStringLiteral(" cannot be created."), QStringLiteral("Validate"),
                              Icon::Information);
        const gains::FifoExportFiles files = gains::fifoExportFiles(folder, shown_->client);
        const bool withStock = Grid2->hasDataRows();
        QStringList paths = {files.parcels};
        if (withStock) paths << files.stock;
        if (!mayReplaceAll(ui, paths)) return;
        const QString first = Grid1->exportToExcel(files.parcels, GridExport{});
        if (withStock) Grid2->exportToExcel(files.stock, GridExport{});
        ui.message(QStringLiteral("Data Exported to : ") + QDir::toNativeSeparators(first), QString(), Icon::Information);
    });
}

void Long_Term_Short_Term::Command2_Click() { close(); }

QWidget* gains::openFifoScreen(Session& session, QWidget* parent)
{
    static QPointer<Long_Term_Short_Term> open;
    return kit::openOnce(session, parent, gains::kFifoMenu, open);
}

}  // namespace tamvex
