#include "stock/tm_stock/TmStockScreen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/rules/DateRoutines.h"
#include "core/screen/DateBoxes.h"
#include "core/screen/ScreenBlocks.h"
#include "core/session/Session.h"
#include "platform/io/SafeFileName.h"
#include "platform/ui/FileExport.h"
#include "platform/ui/GridFill.h"
#include "platform/ui/InputHelpers.h"
#include "platform/ui/ReportGrid.h"
#include "platform/ui/ScreenRun.h"
#include "platform/ui/Ui.h"

namespace tamvex {

namespace {

QComboBox* tmChoice(const char* name, const QStringList& items, const QString& current)
{
    auto* c = named(new QComboBox, name);
    c->addItems(items);
    c->setEditable(false);
    c->setCurrentText(current);
    return c;
}

const char* const kTmShortageHeads[] = {"DATE",      "PARTY_CD", "PAR_NAME", "SURPLUS",    "LDG_BAL",     "SPAN",       "SPAN_BFO",
                                      "MGN_NCUR",  "MGN_BCUR", "MGN_MCUR", "BG",         "FDR",         "IFSD",       "FDRTP",
                                      "BGTP",      "ADLM",     "STK_VAR_CM", "STK_VAR_POA", "STK_VAR_FO", "STK_VAR_CDS"};

}  // namespace

TM_STOCK::TM_STOCK(Session& session, QWidget* parent) : kit::ReportScreen(session, parent, "TM_STOCK", QStringLiteral("Stock Report"))
{
    Text1 = dateBox("Text1", false);
    Text2 = dateBox("Text2");
    Text3 = named(new QLineEdit, "Text3");
    Text4 = named(new QLineEdit, "Text4");
    Text5 = dateBox("Text5");
    Text6 = dateBox("Text6");
    Text7 = dateBox("Text7");
    Text9 = named(new QLineEdit, "Text9");
    for (QLineEdit* box : {Text3, Text4, Text9}) {
        selectAllOnFocus(box);
        enterAsTab(box);
        box->setMaxLength(20);
        box->setFixedWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("NG20261760000")) + 12);
    }
    Combo6 = tmChoice("Combo6", {QStringLiteral("Normal"), QStringLiteral("Exchange")}, QStringLiteral("Normal"));
    Combo1 = tmChoice("Combo1", {QStringLiteral("Both"), QStringLiteral("Y"), QStringLiteral("N")}, QStringLiteral("Both"));
    Combo4 = tmChoice("Combo4", {QStringLiteral("ALL"), QStringLiteral("CM"), QStringLiteral("FO"), QStringLiteral("CDS")},
                    QStringLiteral("ALL"));
    Combo3 = tmChoice("Combo3", {QStringLiteral("Both"), QStringLiteral("Y"), QStringLiteral("N")}, QStringLiteral("N"));
    Combo5 = tmChoice("Combo5", {QStringLiteral("TM"), QStringLiteral("CLIENT")}, QStringLiteral("TM"));
    Check1 = named(new QCheckBox(QStringLiteral("Short Only")), "Check1");
    // Only the margin shortage listing reads it, and no button runs that listing.
    Check1->setEnabled(false);

    auto* top = new QVBoxLayout(this);
    auto* boxes = new QGridLayout;
    const std::pair<const char*, QWidget*> fields[] = {
        {"As On Date", Text1}, {"Rate Date", Text2}, {"Nse Settno", Text3},   {"Bse Settno", Text4},   {"Aprvd Isin", Text5},
        {"Illiquid Isin", Text6}, {"Daily Limit", Text7}, {"Code", Text9},   {"Rpt Type", Combo6},     {"Scrip Aprvd", Combo1},
        {"Exch", Combo4},       {"ILLQUID", Combo3},     {"TM/CLIENT", Combo5}};
    int col = 0, row = 0;
    for (const auto& [label, box] : fields) {
        boxes->addWidget(new QLabel(QLatin1String(label)), row, col);
        boxes->addWidget(box, row + 1, col);
        if (++col == 8) {
            col = 0;
            row += 2;
        }
    }
    boxes->setColumnStretch(8, 1);
    top->addLayout(boxes);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Check1);
    kit::addButtonsRight(buttons, {{Command3, "View", "Command3"}, {Command6, "xls", "Command6"}, {Command8, "csv", "Command8"},
                                   {Command4, "Exit(Esc)", "Command4"}});
    top->addLayout(buttons);
    Grid3 = kit::addGrid(top, "Grid3");
    resize(1300, 700);

    connect(Command3, &QPushButton::clicked, this, &TM_STOCK::Command3_Click);
    connect(Command6, &QPushButton::clicked, this, &TM_STOCK::Command6_Click);
    connect(Command8, &QPushButton::clicked, this, &TM_STOCK::Command8_Click);
    connect(Command4, &QPushButton::clicked, this, &ReportScreen::Command4_Click);
    kit::onLeave(Text1, [this] { Text1_LostFocus(); });
    for (QComboBox* layout : {Combo5, Combo6})
        connect(layout, &QComboBox::currentTextChanged, this, [this] {
            if (!shown_) grid();
        });

    Text1->setText(kit::dateText(GetServerDate(session_)));
    grid();
    fillDates();
}

stock::TmStockView TM_STOCK::boxes() const
{
    stock::TmStockView v;
    v.inputs = {Text1->text().trimmed(), Text3->text().trimmed(), Text4->text().trimmed(), Text2->text().trimmed(),
                Text5->text().trimmed(), Text6->text().trimmed(), Text7->text().trimmed(), Text9->text().trimmed()};
    v.tmClient = Combo5->currentText();
    v.rptType = Combo6->currentText();
    v.scripAprvd = Combo1->currentText();
    v.exch = Combo4->currentText();
    v.illiquid = Combo3->currentText();
    return v;
}

void TM_STOCK::Text1_LostFocus()
{
    ValidateDateTextBox(session_, *Text1);
    fillDates();
}

void TM_STOCK::fillDates()
{
    kit::guarded(session_, [this] {
        const stock::TmStockInputs d = stock::tmStockDates(session_, Text1->text());
        Text2->setText(d.rateDate);
        Text3->setText(d.nseSettNo);
        Text4->setText(d.bseSettNo);
        Text5->setText(d.annexureDate);
        Text6->setText(d.illiquidDate);
        Text7->setText(d.clearingDate);
    });
}

void TM_STOCK::grid()
{
    // The headings of the view the choices name, before View fills it.
    const QStringList heads = stock::tmStockViewHeadings(boxes());
    Grid3->setAutoRedraw(false);
    Grid3->setRows(1);
    Grid3->setFixedRows(1);
    Grid3->setCols(int(heads.size()) + 1);
    for (int c = 0; c < heads.size(); ++c) Grid3->setCellText(0, c + 1, heads[c]);
    Grid3->autoFitColumns(1, Grid3->cols() - 1);
    Grid3->setAutoRedraw(true);
    Grid3->refresh();
}

void TM_STOCK::showdata_client_SAVE()
{
    kit::guarded(session_, [this] {
        const stock::TmStockQuery q = stock::shortageListing(Text1->text().trimmed(), Check1->isChecked());
        Result rs = session_.db().query(q.sql, q.binds);
        Grid3->setAutoRedraw(false);
        Grid3->setRows(1);
        Grid3->setCols(21);
        for (int c = 0; c < 20; ++c) Grid3->setCellText(0, c + 1, QLatin1String(kTmShortageHeads[c]));
        while (rs.next()) {
            const Row& r = rs.row();
            QStringList cells;
            for (int i = 0; i < r.size(); ++i)
                cells << (i == 0 && !r.isNull(0) ? kit::dateText(r.date(0)) : r.text(i));
            Grid3->addItem(cells.join(QLatin1Char('\t')), false);
        }
        Grid3->autoFitColumns(1, Grid3->cols() - 1);
        Grid3->setAutoRedraw(true);
        Grid3->refresh();
        shown_.reset();  // the listing is not the valuation the exports name
    });
}

void TM_STOCK::readDates() const
{
    kit::readDate(session_, *Text1, QStringLiteral("As On Date"));
    // The dates the As On Date fills: empty when their lists have no date for it.
    const std::pair<QLineEdit*, const char*> derived[] = {
        {Text2, "Rate Date"}, {Text5, "Aprvd Isin"}, {Text6, "Illiquid Isin"}, {Text7, "Daily Limit"}};
    for (const auto& [box, caption] : derived) kit::readOptionalDate(session_, *box, QLatin1String(caption));
}

void TM_STOCK::showdata_Save()
{
    readDates();
    const stock::TmStockView v = boxes();
    const stock::TmStockQuery q = stock::tmStockViewQuery(v);
    {
        BusyCursor busy(session_.ui());
        stock::readTmStock(session_.db(), q, [this](Result& rs) { FillGridFromRecordset(rs, *Grid3); });
    }
    // Quantities in whole shares, values in rupees and paise.
    for (int c = 1; c < Grid3->cols(); ++c) {
        const QString head = Grid3->cellText(0, c);
        if (Grid3->columnNumeric(c) && (head.startsWith(QLatin1String("STOCK")) || head.endsWith(QLatin1String("_QTY"))))
            Grid3->setColumnFormat(c, QStringLiteral("0.###"));
    }
    Grid3->refresh();
    // The eligible value's heading as the users know it.
    const int last = Grid3->cols() - 1;
    if (Grid3->cellText(0, last) == QLatin1String("ELG_VALUE")) {
        Grid3->setCellText(0, last, QStringLiteral("Elg Value"));
        Grid3->autoFit(last);
        Grid3->refresh();
    }
    shown_ = v;
    if (Grid3->rows() <= 1) tellNoDataFound(session_.ui(), QStringLiteral("the stock report"));
}

void TM_STOCK::Command3_Click()
{
    ScreenRun run(this);
    kit::guarded(session_, [this] { showdata_Save(); });
}

void TM_STOCK::exportGrid(bool csv)
{
    kit::guarded(session_, [&] {
        readDates();
        if (!shown_) throw kit::Refusal(QStringLiteral("Nothing is shown yet: press View before exporting."));
        if (!(boxes() == *shown_))
            throw kit::Refusal(QStringLiteral("The grid shows other dates or choices than the boxes: press View again before exporting."));
        const QString path = safeFilePath(session_.programFolder(), stock::tmStockFileName(*shown_, csv));
        const std::optional<QString> written =
            exportGridFile(session_.ui(), *Grid3, path, csv ? GridFile::Csv : GridFile::Excel, GridExport{},
                           QStringLiteral("the stock report"));
        if (written)
            session_.ui().message(QStringLiteral("File Successfully Exported : ") + *written, QStringLiteral("Message"), Icon::Information);
    });
}

void TM_STOCK::Command6_Click() { exportGrid(false); }

void TM_STOCK::Command8_Click() { exportGrid(true); }

QWidget* openTmStock(Session& session, QWidget* parent) { return kit::openWhenAllowed<TM_STOCK>(session, parent, kTmStockMenu); }

}  // namespace tamvex
