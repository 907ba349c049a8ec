#include "gains/derivpl/PlRepScreen.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QTableView>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

#include "core/import/ImportScreenParts.h"
#include "core/lookups/ClientLookup.h"
#include "core/lookups/MasterLookups.h"
#include "core/rules/DateRoutines.h"
#include "core/screen/DateBoxes.h"
#include "core/screen/HandlerGuard.h"
#include "core/screen/ScreenBlocks.h"
#include "core/session/ErrorMessage.h"
#include "core/session/Session.h"
#include "core/session/SessionLoaders.h"
#include "platform/ui/FileExport.h"
#include "platform/ui/InputHelpers.h"
#include "platform/ui/ReportGrid.h"
#include "platform/ui/ReportGridModel.h"
#include "platform/ui/Ui.h"

namespace tamvex {

const char* const gains::kPlRepMenu = "pl_rep";

namespace {

const QColor kPlWindowBlue(0xC0, 0xC0, 0xFF);
const QString kPlBoxDate = QStringLiteral("dd-MM-yyyy");

QStringList plRepExchanges()
{
    return {QStringLiteral("NFO"), QStringLiteral("BFO"), QStringLiteral("MFO"),
            QStringLiteral("NSE-SX"), QStringLiteral("BSE-SX"), QStringLiteral("MCX-SX")};
}

}  // namespace

PL_Rep::PL_Rep(Session& session, QWidget* parent) : QWidget(parent), session_(session)
{
    kit::screenWindow(this, "PL_Rep", QStringLiteral("PL"));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kPlWindowBlue);
    setPalette(pal);
    setAutoFillBackground(true);

    Combo1 = named(new QComboBox, "Combo1");  // a drop-down list: picked, not typed
    Option1 = named(new QRadioButton(QStringLiteral("PL")), "Option1");
    Option2 = named(new QRadioButton(QStringLiteral("CONF")), "Option2");
    Option1->setChecked(true);
    auto* frame = new QGroupBox(QStringLiteral("Report"));
    auto* fl = new QHBoxLayout(frame);
    fl->addWidget(Option1);
    fl->addWidget(Option2);
    Text1 = named(new QLineEdit, "Text1");
    Text2 = named(new QLineEdit, "Text2");
    Text4 = named(new QLineEdit, "Text4");
    Text3 = named(new QLineEdit, "Text3");
    Text5 = named(new QLineEdit, "Text5");
    for (QLineEdit* b : {Text1, Text2, Text4, Text3, Text5}) b->setMaxLength(10);
    for (QLineEdit* b : {Text1, Text2}) {
        QFont f = b->font();
        f.setBold(true);
        b->setFont(f);
        QPalette p = b->palette();
        p.setColor(QPalette::Base, QApplication::palette().color(QPalette::ToolTipBase));
        b->setPalette(p);
    }
    for (QLineEdit* b : {Text1, Text3}) {
        upperCaseInput(b);
        enterAsTab(b);
        selectAllOnFocus(b);
    }
    Text5->installEventFilter(this);
    Command1 = named(new QPushButton, "Command1");
    Command1->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    Command1->setAutoDefault(false);

    auto* top = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    kit::addCaptioned(g, 0, 0, "Exchange", Combo1);
    g->addWidget(frame, 0, 6, 2, 1);
    kit::addCaptioned(g, 1, 0, "Date From", Text1);
    kit::addCaptioned(g, 1, 2, "To", Text2);
    kit::addCaptioned(g, 1, 4, "Clos. Price Date", Text4);
    kit::addCaptioned(g, 2, 0, "Client", Text3);
    g->addWidget(Command1, 2, 2);
    g->addWidget(Text5, 2, 3);
    g->setColumnStretch(7, 1);
    top->addLayout(g);
    auto* buttons = new QHBoxLayout;
    kit::addButtons(buttons, {{Command5, "Show", "Command5"}, {Command8, "E&xport ", "Command8"},
                                {Command4, "Exit(Esc)", "Command4"}});
    top->addLayout(buttons);
    Grid1 = kit::addGrid(top);
    resize(1200, 680);

    QWidget* order[] = {Text1, Text2, Text3, Text5, Command5, Command8, Command4, Command1, Grid1, Text4, Combo1, Option1, Option2};
    for (size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);

    connect(Option1, &QRadioButton::clicked, this, &PL_Rep::Option1_Click);
    connect(Option2, &QRadioButton::clicked, this, &PL_Rep::Option2_Click);
    connect(Command1, &QPushButton::clicked, this, &PL_Rep::Command1_Click);
    connect(Command5, &QPushButton::clicked, this, &PL_Rep::Command5_Click);
    connect(Command8, &QPushButton::clicked, this, &PL_Rep::Command8_Click);
    connect(Command4, &QPushButton::clicked, this, &PL_Rep::Command4_Click);
    kit::onLeave(Text1, [this] { Text1_LostFocus(); });
    kit::onLeave(Text2, [this] { Text2_LostFocus(); });
    kit::onLeave(Text3, [this] { Text3_LostFocus(); });
    exitOnEscape(this, [this] { Command4_Click(); });
    Form_Load();
    Text1->setFocus();
}

void PL_Rep::Form_Load()
{
    Grid1->setCols(26);
    Grid1->setRows(2);
    Grid1->setFixedRows(1);
    for (int c = 6; c < Grid1->cols(); ++c) Grid1->setColumnAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    Combo1->clear();
    Combo1->addItems(plRepExchanges());
    Combo1->setCurrentText(QStringLiteral("NFO"));
    // The period ends on the latest day with closing prices (today when there is none) and
    // starts on the first of its month, not before the financial year's start.
    if (session_.gFinYearFromDate.isValid()) Text1->setText(session_.gFinYearFromDate.toString(kPlBoxDate));
    Text2->setText(session_.today().toString(kPlBoxDate));
    kit::guarded(session_, [this] {
        captions_ = gains::loadTaxCaptions(session_);
        LoadSeparateDatabases(session_);
        const QString close = gains::closingPriceDate(session_, Text2->text());
        Text4->setText(close);
        if (close.isEmpty()) return;
        Text2->setText(close);
        QDate from = QDate::fromString(close, kPlBoxDate);
        from.setDate(from.year(), from.month(), 1);
        if (session_.gFinYearFromDate.isValid() && from < session_.gFinYearFromDate && session_.gFinYearFromDate <= QDate::fromString(close, kPlBoxDate))
            from = session_.gFinYearFromDate;
        Text1->setText(from.toString(kPlBoxDate));
    });
}

// Each option gives the list its own exchanges (in place of what it held).
void PL_Rep::Option1_Click()
{
    Combo1->clear();
    Combo1->addItems(plRepExchanges());
    Combo1->setCurrentText(QStringLiteral("NFO"));
}

void PL_Rep::Option2_Click()
{
    Combo1->clear();
    Combo1->addItems({QStringLiteral("FO"), QStringLiteral("CURR")});
    Combo1->setCurrentText(QStringLiteral("FO"));
}

void PL_Rep::dateLeft(QLineEdit* box, bool from)
{
    QString text = box->text();
    if (text.isEmpty()) return;
    if (!NormalizeDateText(session_, text)) {
        session_.ui().message(from ? QStringLiteral("Invalid Date") : QStringLiteral("Invalid Date!"), QStringLiteral("Validate"),
                              Icon::Information);
        box->setFocus();
        return;
    }
    box->setText(session_.gNormalizedDate);
    if (from) kit::followFrom(Text1, Text2);
    // The closing prices are those of the period's end.
    Text4->setText(Text2->text());
    Text4->setText(gains::closingPriceDate(session_, Text2->text()));
}

void PL_Rep::Text1_LostFocus()
{
    kit::guarded(session_, [this] { dateLeft(Text1, true); });
}

void PL_Rep::Text2_LostFocus()
{
    kit::guarded(session_, [this] { dateLeft(Text2, false); });
}

void PL_Rep::Text3_LostFocus()
{
    if (Text3->text().isEmpty()) return;
    kit::guarded(session_, [this] {
        if (PartyExists(session_, Text3->text())) {
            Text5->setText(Text3->text());
            return;
        }
        session_.ui().message(QStringLiteral("Invalid Client Code"), QStringLiteral("Validate"), Icon::Information);
        Text3->setFocus();
    });
}

bool PL_Rep::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Text5 && event->type() == QEvent::FocusIn) Text5->setText(Text3->text());
    return QWidget::eventFilter(watched, event);
}

void PL_Rep::Command1_Click()
{
    kit::guarded(session_, [this] {
        clienthelp lookup(session_, this);
        lookup.exec();
        Text3->setText(lookup.CLIENT);
        Text5->setText(lookup.CLIENT);
    });
}

gains::PlOptions PL_Rep::options() const
{
    gains::PlOptions o;
    o.exchange = Combo1->currentText();
    o.confirmation = Option2->isChecked();
    o.from = Text1->text().trimmed();
    o.to = Text2->text().trimmed();
    o.closeDate = Text4->text().trimmed();
    o.clientFrom = Text3->text().trimmed();
    o.clientTo = Text5->text().trimmed();
    return o;
}

void PL_Rep::show(gains::PlSheet sheet) { showPlSheet(*Grid1, std::move(sheet)); }

void PL_Rep::readDates() const
{
    kit::readRange(session_, *Text1, *Text2, QStringLiteral("Date From"), QStringLiteral("To"));
    kit::readOptionalDate(session_, *Text4, QStringLiteral("Clos. Price Date"));
}

void PL_Rep::Command5_Click()
{
    if (!kit::guarded(session_, [this] { readDates(); })) return;
    const gains::PlOptions o = options();
    const QDateTime now(session_.today(), QTime::currentTime());
    shown_.reset();
    Grid1->setRows(0);  // the rows shown go before the new ones are read: one report in memory
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        gains::PlSheet sheet = gains::showReport(session_, o, captions_, now);
        QApplication::restoreOverrideCursor();
        const int listed = sheet.listed;
        show(std::move(sheet));
        if (listed > 0) shown_ = o;
    } catch (const gains::PlValidate& e) {
        QApplication::restoreOverrideCursor();
        show(o.confirmation ? gains::confTitleSheet(o, now) : gains::plTitleSheet(o, now));
        session_.ui().message(e.text(), QStringLiteral("Validate"), Icon::Information);
    } catch (const std::exception& e) {
        QApplication::restoreOverrideCursor();
        // The grid keeps its title row.
        show(o.confirmation ? gains::confTitleSheet(o, now) : gains::plTitleSheet(o, now));
        ShowErrorMessage(session_, e);
    }
}

void PL_Rep::Command8_Click()
{
    Ui& ui = session_.ui();
    const QString what = QStringLiteral("the PL grid (press Show first)");
    if (!kit::guarded(session_, [this] { readDates(); })) return;
    if (!shown_) return tellNoDataToExport(ui, what);
    if (*shown_ != options())
        return ui.message(QStringLiteral("The dates, clients or exchange have changed since \"Show\": press \"Show\" again "
                                         "before exporting."),
                          QStringLiteral("Validate"), Icon::Information);
    try {
        const std::optional<QString> wrote =
            exportGridFile(ui, *Grid1, gains::plExportPath(session_, shown_->from, shown_->confirmation), GridFile::Excel, GridExport{}, what);
        if (!wrote) return;
        ui.message(QStringLiteral("File Successfully Exported : ") + *wrote, QStringLiteral("Message"), Icon::Information);
    } catch (const std::exception& e) {
        ShowErrorMessage(session_, e);
    }
}

void PL_Rep::Command4_Click() { close(); }

namespace {

// A sheet's rows as the grid draws and exports them, without a copy.
class PlSheetRows : public GridRowSource {
public:
    explicit PlSheetRows(gains::PlSheet sheet) : sheet_(std::move(sheet)) {}
    int rowCount() const override { return sheet_.rowCount(); }
    int colCount() const override { return sheet_.cols; }
    QString rowText(int row) const override { return sheet_.rowText(row); }
    CellStyle style(int row, int col) const override
    {
        CellStyle s;
        s.bold = sheet_.isBold(row, col);
        s.foreground = sheet_.colorAt(row, col);
        s.alignment = sheet_.alignmentAt(row, col);
        return s;
    }

private:
    gains::PlSheet sheet_;
};

}  // namespace

void showPlSheet(ReportGrid& grid, gains::PlSheet sheet)
{
    grid.setAutoRedraw(false);
    grid.setRows(0);
    grid.setCols(sheet.cols);
    const int cols = sheet.cols, rows = sheet.rowCount(), fixed = sheet.fixedRows;
    const std::vector<gains::PlRange> merges = std::move(sheet.merges);
    const std::vector<int> autoFit = std::move(sheet.autoFitCols);
    grid.setRowSource(std::make_shared<PlSheetRows>(std::move(sheet)));
    grid.setFixedRows(fixed);
    // Amounts and quantities sit from column 2 on (the charge rows put theirs in column 2):
    // a cell that holds a number goes to the workbook as a number.
    for (int c = 2; c < cols; ++c) grid.setColumnNumeric(c, true);
    for (const gains::PlRange& m : merges) grid.merge(m.row1, m.col1, m.row2, m.col2);
    grid.refresh();
    grid.autoFit(autoFit);
    // The title row spans the columns: the last one widens until the print date is whole.
    if (cols > 1 && rows > 0) {
        QFont bold = grid.view()->font();
        bold.setBold(true);
        const int need = QFontMetrics(bold).horizontalAdvance(grid.cellText(0, 1)) + 24;
        int have = 0;
        for (int c = 1; c < cols; ++c) have += grid.columnWidth(c);
        if (have < need) grid.setColumnWidth(cols - 1, grid.columnWidth(cols - 1) + need - have);
    }
    grid.setAutoRedraw(true);
}

QWidget* gains::openPlRep(Session& session, QWidget* parent)
{
    static QPointer<PL_Rep> open;
    return kit::openOnce(session, parent, kPlRepMenu, open);
}

}  // namespace tamvex
