#include "gst/reports/HsnRegisterScreen.h"

#include <cmath>

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/rules/DateRoutines.h"
#include "core/screen/DateBoxes.h"
#include "core/screen/ScreenBlocks.h"
#include "core/screen/ScreenSupport.h"
#include "core/screen/ShownChoices.h"
#include "core/session/Session.h"
#include "platform/db/numbers/Rounding.h"
#include "platform/ui/FileExport.h"
#include "platform/ui/InputHelpers.h"
#include "platform/ui/ReportGrid.h"
#include "platform/ui/Ui.h"

namespace tamvex::gst {

namespace {

constexpr int kHsnCols = 28;
// Columns of one heading over both rows, and the groups of row 0 with their first and last column.
constexpr int kHsnSingleCols[] = {1, 2, 3, 4, 5, 12, 13, 22, 23, 24, 25, 26, 27};
struct HsnGroup {
    int first, last;
    const char* caption;
};
constexpr HsnGroup kHsnGroups[] = {{6, 11, "INVOICE"}, {14, 15, "IGST"}, {16, 17, "CGST"}, {18, 19, "SGST/UGST"}, {20, 21, "CESS"}};
const char* const kHsnCaptions[kHsnCols] = {"",
                                      "GSTIN",
                                      "PARTY UIN",
                                      "NAME",
                                      "State",
                                      "POS",
                                      "Invoice No",
                                      "Date",
                                      "item value",
                                      "HSN",
                                      "GOODS/SERVICES",
                                      "TAXABLE VALUE",
                                      "QTY",
                                      "UQC",
                                      "RATE",
                                      "AMOUNT",
                                      "RATE",
                                      "AMOUNT",
                                      "RATE",
                                      "AMOUNT",
                                      "RATE",
                                      "AMOUNT",
                                      "SUPPLY TYPE",
                                      "REVERSE CHARGE",
                                      "PORT CODE",
                                      "SHIPPING BILL/ BILL OF EXPORT NO.",
                                      "SHIPPING BILL/ BILL OF EXPORT DATE",
                                      "ECOM GSTIN"};
constexpr int kHsnAmountCols[] = {8, 11, 15, 17, 19};

// A number in its plain form (no grouping, no fixed decimals); empty for null.
QString hsnPlain(const QVariant& v)
{
    if (v.isNull() || !v.isValid()) return {};
    QString t = QString::number(v.toDouble(), 'f', 6);
    while (t.endsWith(QLatin1Char('0'))) t.chop(1);
    if (t.endsWith(QLatin1Char('.'))) t.chop(1);
    return t == QLatin1String("-0") ? QStringLiteral("0") : t;
}

void hsnRightAlignAmounts(ReportGrid& grid, int row)
{
    grid.setAlignment(row, 8, row, 8, Qt::AlignRight | Qt::AlignVCenter);
    grid.setAlignment(row, 11, row, 21, Qt::AlignRight | Qt::AlignVCenter);
}

}  // namespace

void layOutHsnGrid(ReportGrid& grid)
{
    grid.setAutoRedraw(false);
    grid.setCols(kHsnCols);
    grid.setRows(2);
    grid.setFixedRows(2);
    for (int c = 1; c < kHsnCols; ++c) grid.setCellText(1, c, QString::fromLatin1(kHsnCaptions[c]));
    for (const HsnGroup& g : kHsnGroups) {
        grid.setCellText(0, g.first, QString::fromLatin1(g.caption));
        grid.merge(0, g.first, 0, g.last);
        grid.setAlignment(0, g.first, 0, g.last, Qt::AlignCenter);
    }
    for (int c : kHsnSingleCols) {
        grid.setCellText(0, c, QString::fromLatin1(kHsnCaptions[c]));
        grid.merge(0, c, 1, c);
    }
    for (int c : kHsnAmountCols) {
        grid.setColumnNumeric(c, true);
        grid.setColumnFormat(c, QStringLiteral("0.00"));
    }
    grid.autoFitColumns(1, kHsnCols - 1);
    grid.refresh();
}

void fillHsnGrid(ReportGrid& grid, const std::vector<HsnRecord>& records)
{
    grid.setAutoRedraw(false);
    grid.setRows(2);
    double total[5] = {0, 0, 0, 0, 0};
    for (const HsnRecord& r : records) {
        QStringList cells(kHsnCols - 1);
        const auto put = [&](int col, const QString& text) { cells[col - 1] = text; };
        put(1, r.gstRegNo);
        put(2, r.clientCd);
        put(3, r.parName);
        put(4, r.state);
        put(5, r.dlState);
        put(6, r.invNo);
        put(7, r.wdate.isValid() ? r.wdate.toString(QStringLiteral("dd-MM-yyyy")) : QString());
        put(8, hsnPlain(r.netAmt));
        put(9, r.hsnCode);
        put(10, r.prdType);
        put(11, hsnPlain(r.contraAmt));
        put(14, QStringLiteral("18%"));
        put(15, hsnPlain(r.igst));
        put(16, QStringLiteral("9%"));
        put(17, hsnPlain(r.cgst));
        put(18, QStringLiteral("9%"));
        put(19, hsnPlain(r.sgst));
        grid.addItem(cells.join(QLatin1Char('\t')), false);
        hsnRightAlignAmounts(grid, grid.rows() - 1);
        const QVariant* amounts[] = {&r.netAmt, &r.contraAmt, &r.igst, &r.cgst, &r.sgst};
        for (int i = 0; i < 5; ++i) total[i] += amounts[i]->toDouble();
    }
    grid.autoFitColumns(1, kHsnCols - 1);
    grid.addItem(QString(), false);
    QStringList cells(kHsnCols - 1);
    cells[0] = QStringLiteral("TOTAL :");
    // Totals of column 8, 11, then IGST (15), CGST (17), SGST (19), to a ten-thousandth (the halves).
    for (int i = 0; i < 5; ++i) cells[kHsnAmountCols[i] - 1] = hsnPlain(roundHalfAway(total[i], 4));
    grid.addItem(cells.join(QLatin1Char('\t')), false);
    const int last = grid.rows() - 1;
    hsnRightAlignAmounts(grid, last);
    grid.setBold(last, 1, last, 21);
    grid.autoFit(1);  // wide enough for "TOTAL :" when no row has a GSTIN
    grid.refresh();
}

HSN_REPORT::HSN_REPORT(Session& session, QWidget* parent) : QWidget(parent, Qt::Window), session_(session)
{
    setObjectName(QStringLiteral("HSN_REPORT"));
    setWindowTitle(QStringLiteral("HSN Voucher Report"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* top = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    Label10 = named(new QLabel(QStringLiteral("Date Range")), "Label10");
    Text1 = named(new QLineEdit, "Text1");
    Text2 = named(new QLineEdit, "Text2");
    row->addWidget(Label10);
    for (QLineEdit* box : {Text1, Text2}) {
        box->setMaxLength(10);
        kit::onLeave(box, [this, box] { ValidateDateTextBox(session_, *box); });
        row->addWidget(box);
    }
    auto* frame = named(new QGroupBox(QStringLiteral("Select")), "Frame1");
    auto* fl = new QHBoxLayout(frame);
    Option1 = named(new QRadioButton(QStringLiteral("Sale")), "Option1");
    Option2 = named(new QRadioButton(QStringLiteral("Purchase")), "Option2");
    Option1->setChecked(true);
    fl->addWidget(Option1);
    fl->addWidget(Option2);
    row->addWidget(frame);
    kit::addButtons(row, {{Command2, "Show", "Command2"}, {Command6, "E&xport ", "Command6"}, {Command4, "Exit(Esc)", "Command4"}});
    top->addLayout(row);
    Grid1 = kit::addGrid(top);
    connect(Command2, &QPushButton::clicked, this, &HSN_REPORT::Command2_Click);
    connect(Command6, &QPushButton::clicked, this, &HSN_REPORT::Command6_Click);
    connect(Command4, &QPushButton::clicked, this, &HSN_REPORT::Command4_Click);
    exitOnEscape(this, [this] { Command4_Click(); });
    setWindowState(windowState() | Qt::WindowMaximized);
    Form_Load();
}

void HSN_REPORT::Form_Load()
{
    const QString today = kit::dateText(session_.today());
    Text1->setText(today);
    Text2->setText(today);
    layOutHsnGrid(*Grid1);
}

HsnRegisterOptions HSN_REPORT::options() const
{
    const kit::DateRange period = kit::readRange(session_, *Text1, *Text2, QStringLiteral("From Date"), QStringLiteral("To Date"));
    return {period.from, period.to, Option1->isChecked()};
}

void HSN_REPORT::SHOWDATA()
{
    const HsnRegisterOptions o = options();
    BusyCursor busy(session_.ui());
    const std::vector<HsnRecord> records = hsnRegister(session_, o);
    fillHsnGrid(*Grid1, records);
    shown_ = o;
    shownRecords_ = records.size();
}

void HSN_REPORT::Command2_Click()
{
    kit::guarded(session_, [this] {
        SHOWDATA();
        if (shownRecords_ == 0) tellNoDataFound(session_.ui(), QStringLiteral("the HSN voucher register"));
    });
}

void HSN_REPORT::Command6_Click()
{
    kit::guarded(session_, [this] {
        const HsnRegisterOptions now = options();
        kit::requireShown(shown_ && *shown_ == now,
                          QStringLiteral("Press Show for these dates and this choice before exporting the register"));
        if (shownRecords_ == 0) {
            tellNoDataToExport(session_.ui(), QStringLiteral("the HSN voucher register"));
            return;
        }
        kit::exportGridToProgramFolder(session_, *Grid1, hsnExportName(shown_->sale), QStringLiteral("the HSN voucher register"));
    });
}

void HSN_REPORT::Command4_Click() { close(); }

QWidget* openHsnRegister(Session& session, QWidget* parent)
{
    if (!kit::allowed(session, kHsnRegisterMenu, kit::Access::View)) return nullptr;
    return new HSN_REPORT(session, parent);
}

}  // namespace tamvex::gst
