#include "registers/trade_detail/TradeDetailScreen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/rules/DateRoutines.h"
#include "core/screen/DateBoxes.h"
#include "core/screen/LeaveCheck.h"
#include "core/screen/OptionsMenu.h"
#include "core/screen/ScreenBlocks.h"
#include "core/screen/ScreenSupport.h"
#include "core/screen/ShownChoices.h"
#include "core/session/Session.h"
#include "core/session/SessionLoaders.h"
#include "platform/ui/FileExport.h"
#include "platform/ui/InputHelpers.h"
#include "platform/ui/ReportGrid.h"
#include "platform/ui/Ui.h"
#include "platform/ui/WindowFit.h"
#include "registers/RegistersScreenParts.h"
#include "registers/trade_detail/TradeDetailCsv.h"

namespace tamvex::registers {

namespace {

bool sameTradeDetailChoices(const TradeDetailOptions& a, const TradeDetailOptions& b)
{
    if (a.settlementWise != b.settlementWise) return false;
    if (a.settlementWise) return a.settNo == b.settNo;
    return a.dateFrom == b.dateFrom && a.dateTo == b.dateTo && a.combine == b.combine &&
           (a.combine || a.exchange.left(1) == b.exchange.left(1));
}

QString tradeDetailToday(Session& s) { return s.today().toString(QStringLiteral("dd-MM-yyyy")); }

}  // namespace

Trade_Detail::Trade_Detail(Session& session, QWidget* parent) : QDialog(parent), session_(session)
{
    setObjectName(QStringLiteral("Trade_Detail"));
    setWindowTitle(QStringLiteral("Trade Details"));
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(true);
    auto* top = new QVBoxLayout(this);
    auto* bar = named(new QMenuBar(this), "MenuBar");
    const kit::OptionsMenu optionsMenu = kit::addOptionsMenu(*bar);
    top->setMenuBar(bar);

    auto* g = new QGridLayout;
    Combo2 = named(new QComboBox, "Combo2");
    Combo2->setEditable(true);
    Combo2->addItems({QStringLiteral("NSE"), QStringLiteral("BSE"), QStringLiteral("MCX")});
    Combo1 = named(new QComboBox, "Combo1");
    Combo1->setEditable(true);
    Text1 = named(new QLineEdit, "Text1");
    Text2 = named(new QLineEdit, "Text2");
    for (QLineEdit* box : {Text1, Text2}) selectAllOnFocus(box);
    kit::addCaptioned(g, 0, 0, "Exchange", Combo2);
    kit::addCaptioned(g, 0, 2, "Sett. No.", Combo1);
    kit::addCaptioned(g, 1, 0, "Date From", Text1);
    kit::addCaptioned(g, 1, 2, "Date To", Text2);
    auto* frame = named(new QGroupBox(QStringLiteral("Select")), "Frame1");
    auto* fl = new QHBoxLayout(frame);
    Option1 = named(new QRadioButton(QStringLiteral("Sett. Wise")), "Option1");
    Option2 = named(new QRadioButton(QStringLiteral("Date Range")), "Option2");
    fl->addWidget(Option1);
    fl->addWidget(Option2);
    g->addWidget(frame, 0, 4, 2, 1);
    Check1 = named(new QCheckBox(QStringLiteral("For Combine")), "Check1");
    Check2 = named(new QCheckBox(QStringLiteral("EXPORT")), "Check2");
    g->addWidget(Check1, 0, 5);
    g->addWidget(Check2, 1, 5);
    top->addLayout(g);

    Grid1 = named(new ReportGrid(this), "Grid1");
    Grid1->setCols(kTradeDetailColumns + 1);
    Grid1->setFixedRows(1);
    const QStringList& headers = tradeDetailHeaders();
    for (int c = 1; c <= kTradeDetailColumns; ++c) {
        Grid1->setCellText(0, c, headers[c - 1]);
        Grid1->setColumnWidth(c, c >= 10 && c <= 12 ? 70 : 100);
    }
    Grid1->setColumnWidth(0, 20);
    // Quantities, rates, brokerage and value: numbers, right-aligned; the value to the paisa.
    for (int c = 10; c <= 16; ++c) {
        Grid1->setColumnAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        Grid1->setColumnNumeric(c, true);
    }
    Grid1->setColumnFormat(16, QStringLiteral("0.00"));
    top->addWidget(Grid1, 1);

    kit::addButtonRow(top, {{Command1, "Show(F8)", "Command1"}, {Command3, "Export Excel", "Command3"}, {Command4, "Export CSV", "Command4"}, {Command2, "Exit(Esc)", "Command2"}});

    connect(Command1, &QPushButton::clicked, this, &Trade_Detail::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Trade_Detail::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &Trade_Detail::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &Trade_Detail::Command4_Click);
    connect(optionsMenu.show, &QAction::triggered, this, &Trade_Detail::Command1_Click);
    connect(optionsMenu.exit, &QAction::triggered, this, &Trade_Detail::Command2_Click);
    connect(Option1, &QRadioButton::clicked, this, &Trade_Detail::Option1_Click);
    connect(Option2, &QRadioButton::clicked, this, &Trade_Detail::Option2_Click);
    connect(Check1, &QCheckBox::clicked, this, &Trade_Detail::Check1_Click);
    kit::onLeave(Combo1, [this] { Combo1_LostFocus(); });
    for (QLineEdit* box : {Text1, Text2})
        kit::onLeave(box, [this, box] {
            kit::LeaveCheck check(checking_);
            if (check) kit::guarded(session_, [&] { ValidateDateTextBox(session_, *box); });
        });
    resize(1400, 700);
    kit::guarded(session_, [this] { Form_Load(); });
}

void Trade_Detail::Form_Load()
{
    Combo2->setCurrentText(QStringLiteral("NSE"));
    Option1->setChecked(true);
    Option1_Click();
    Text1->setText(tradeDetailToday(session_));
    Text2->setText(tradeDetailToday(session_));
    emptyGrid(12);
    Combo1->addItems(tradeDetailSettlements(session_));
    Combo1->setCurrentText(tradeDetailDefaultSettlement(session_));
    LoadSeparateDatabases(session_);
}

TradeDetailOptions Trade_Detail::options() const
{
    TradeDetailOptions o;
    o.settlementWise = Option1->isChecked();
    o.settNo = Combo1->currentText();
    o.dateFrom = Text1->text();
    o.dateTo = Text2->text();
    o.exchange = Combo2->currentText();
    o.combine = Check1->isChecked();
    return o;
}

void Trade_Detail::Combo1_LostFocus()
{
    kit::guarded(session_, [this] {
        const auto period = tradeDetailSettlementPeriod(session_, Combo1->currentText());
        if (!period) return;
        if (period->first.isValid()) Text1->setText(kit::dateText(period->first));
        if (period->second.isValid()) Text2->setText(kit::dateText(period->second));
    });
}

void Trade_Detail::Option1_Click()
{
    Option1->setChecked(true);
    Text1->setEnabled(false);
    Text2->setEnabled(false);
    Combo1->setEnabled(true);
    Combo2->setEnabled(true);
    Check1->setChecked(false);
}

void Trade_Detail::Option2_Click()
{
    Option2->setChecked(true);
    Text1->setText(tradeDetailToday(session_));
    Text2->setText(tradeDetailToday(session_));
    Text1->setEnabled(true);
    Text2->setEnabled(true);
    Combo1->setEnabled(false);
}

void Trade_Detail::Check1_Click()
{
    if (!Check1->isChecked()) return;
    Option2_Click();
    Combo2->setEnabled(false);
}

void Trade_Detail::emptyGrid(int dataRows)
{
    Grid1->setAutoRedraw(false);
    Grid1->setRows(1);
    Grid1->setRows(dataRows + 1);
    Grid1->setAutoRedraw(true);
    Grid1->refresh();
}

void Trade_Detail::fillGrid(const std::vector<TradeDetailLine>& lines)
{
    fillListingGrid(*Grid1, int(lines.size()), 1, kTradeDetailColumns, [&lines](int r) {
        QStringList cells;
        for (int c = 0; c < kTradeDetailColumns; ++c)
            cells << (c == kTradeDetailDateColumn ? kit::dateText(lines[size_t(r)].tradeDate)
                                                  : lines[size_t(r)].values[c]);
        return cells;
    });
}

void Trade_Detail::Command1_Click()
{
    kit::guarded(session_, [this] {
        BusyCursor busy(session_.ui());
        const TradeDetailOptions o = options();
        const std::vector<TradeDetailLine> lines = tradeDetailLines(session_, o);
        fillGrid(lines);
        shown_ = o;
        if (lines.empty()) tellNoDataFound(session_.ui(), QStringLiteral("the trade details"));
    });
}

void Trade_Detail::requireShown() const { kit::requireShown(shown_ && sameTradeDetailChoices(*shown_, options())); }

void Trade_Detail::Command3_Click()
{
    kit::guarded(session_, [this] {
        requireShown();
        GridExport how;
        how.sheet = QStringLiteral("TradeDetail");
        const auto path = exportGridFile(session_.ui(), *Grid1,
                                         QDir(session_.programFolder()).filePath(QStringLiteral("TradeDetailReport.xls")),
                                         GridFile::Excel, how, QStringLiteral("the trade details"));
        if (path)
            session_.ui().message(QStringLiteral("File Successfully Exported : ") + *path, QStringLiteral("Message"),
                                  Icon::Information);
    });
}

void Trade_Detail::Command4_Click()
{
    kit::guarded(session_, [this] {
        if (Check2->isChecked())
            ExportQueryToCSV();
        else
            ExportToCSV_New();
    });
}

void Trade_Detail::ExportQueryToCSV()
{
    BusyCursor busy(session_.ui());
    const std::vector<TradeDetailLine> lines = tradeDetailLines(session_, options());
    if (lines.empty()) {
        tellNoDataToExport(session_.ui(), QStringLiteral("the trade details"));
        return;
    }
    const QString path = tradeDetailCsvPath(session_);
    writeTradeDetailCsvFromLines(path, lines);
    session_.ui().message(QStringLiteral("File ") + path + QStringLiteral(" Exported"), QString(), Icon::Information);
}

void Trade_Detail::ExportToCSV_New()
{
    requireShown();
    if (!Grid1->hasDataRows()) {
        tellNoDataToExport(session_.ui(), QStringLiteral("the trade details"));
        return;
    }
    std::vector<QStringList> rows;
    for (int r = 1; r < Grid1->rows(); ++r) {
        QStringList cells;
        for (int c = 1; c <= kTradeDetailColumns; ++c) cells << Grid1->cellText(r, c);
        rows.push_back(cells);
    }
    const QString path = tradeDetailCsvPath(session_);
    writeTradeDetailCsvFromGrid(path, rows);
    session_.ui().message(QStringLiteral("File ") + path + QStringLiteral(" Exported"), QString(), Icon::Information);
}

void Trade_Detail::Command2_Click() { close(); }

void showTradeDetail(Session& session, QWidget* parent)
{
    auto* screen = new Trade_Detail(session, parent);
    showNewWindow(screen);
    screen->showMaximized();
}

}  // namespace tamvex::registers
