#include "postings/tds/TdsScreens.h"


#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <tuple>

#include "core/import/ImportScreenParts.h"
#include "core/lookups/ClientLookup.h"
#include "core/lookups/MasterLookups.h"
#include "core/rules/DateRoutines.h"
#include "core/screen/ScreenBlocks.h"
#include "core/screen/Refusal.h"
#include "core/screen/ShownChoices.h"
#include "core/session/Session.h"
#include "platform/ui/DisplayFormat.h"
#include "platform/ui/EditGrid.h"
#include "platform/ui/FileExport.h"
#include "platform/ui/InputHelpers.h"
#include "platform/ui/ReportGrid.h"
#include "platform/ui/Ui.h"
#include "postings/PostingsScreenParts.h"
#include "postings/tds/TdsPosting.h"

namespace tamvex {

const char* const kTdsEntryMenu = "TDS_ENT";

namespace tds_screen {

constexpr int kCode = 1, kName = 2, kNarr = 3, kAmount = 4, kTax = 5, kHidden = 6;

QString tdsMenuKey() { return QString::fromLatin1(kTdsEntryMenu); }

}  // namespace tds_screen

TDS_BankPay::TDS_BankPay(Session& session, QWidget* parent) : QWidget(parent, Qt::Window), session_(session)
{
    auto* top = kit::windowWithRows(this, "TDS_BankPay", QStringLiteral("TDS Voucher"));
    auto* bar = named(new QMenuBar(this), "MenuBar");
    QAction* rep = bar->addAction(QStringLiteral("Tds Report"));
    rep->setObjectName(QStringLiteral("tdsrep"));
    top->setMenuBar(bar);
    Text1 = postings_ui::fieldBox("Text1", 15);
    Text2 = postings_ui::upperFieldBox("Text2", 15);
    Text9 = postings_ui::upperFieldBox("Text9");
    Text13 = postings_ui::fieldBox("Text13", 10);
    Command2 = screenButton(QStringLiteral("F3"), "Command2");
    Command1 = screenButton(QStringLiteral("&Save(F9)"), "Command1");
    Command1->setShortcut(QKeySequence(Qt::Key_F9));
    Command4 = screenButton(QStringLiteral("&Exit(Esc)"), "Command4");
    auto* g = new QGridLayout;
    kit::addCaptioned(g, 0, 0, "Voucher date", Text1);
    kit::addCaptioned(g, 1, 0, "Party Code", Text2);
    g->addWidget(Command2, 1, 2);
    g->addWidget(Text9, 1, 3);
    kit::addCaptioned(g, 1, 4, "TDS%", Text13);
    g->setColumnStretch(3, 1);
    top->addLayout(g);
    Grid1 = named(new EditGrid, "Grid1");
    Grid1->setCols(tds_screen::kHidden + 1);
    const char* headings[] = {"Code", "Name", "Narration", "Amount", "TDS Amt", ""};
    for (int c = tds_screen::kCode; c <= tds_screen::kHidden; ++c) Grid1->setCellText(0, c, QString::fromLatin1(headings[c - 1]));
    Grid1->setColumnWidthChars(tds_screen::kCode, 12);
    Grid1->setColumnWidthChars(tds_screen::kName, 30);
    Grid1->setColumnWidthChars(tds_screen::kNarr, 30);
    Grid1->setColumnWidthChars(tds_screen::kAmount, 14);
    Grid1->setColumnWidthChars(tds_screen::kTax, 12);
    Grid1->setColumnHidden(tds_screen::kHidden, true);
    Grid1->setRows(16);
    top->addWidget(Grid1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Command1);
    buttons->addWidget(Command4);
    buttons->addStretch();
    top->addLayout(buttons);
    setTabOrder(Text2, Grid1);
    setTabOrder(Grid1, Command1);
    setTabOrder(Command1, Command4);
    setTabOrder(Command4, Text9);
    setTabOrder(Text9, Command2);
    setTabOrder(Command2, Text13);
    setTabOrder(Text13, Text1);
    resize(1000, 560);

    Text1->setText(session_.today().toString(QStringLiteral("dd-MM-yyyy")));
    Grid1->leaveCell = [this](int row, int col, int, int) { return Grid1_LeaveCell(row, col); };
    connect(Grid1, &EditGrid::keyPressed, this, [this](int key, Qt::KeyboardModifiers) { Grid1_KeyPress(key); });
    connect(Grid1, &EditGrid::cellEdited, this, &TDS_BankPay::Grid1_Edited);
    connect(Command1, &QPushButton::clicked, this, &TDS_BankPay::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &TDS_BankPay::Command2_Click);
    connect(Command4, &QPushButton::clicked, this, &TDS_BankPay::Command4_Click);
    connect(rep, &QAction::triggered, this, &TDS_BankPay::tdsrep_Click);
    kit::onLeave(Text1, [this] { Text1_LostFocus(); });
    kit::onLeave(Text2, [this] { Text2_LostFocus(); });
    exitOnEscape(this, [this] { Command4_Click(); });
    Text2->setFocus();
}

void TDS_BankPay::REF()
{
    Grid1->setRows(1);
    Grid1->setRows(11);
}

void TDS_BankPay::Text1_LostFocus()
{
    if (Text1->text().isEmpty()) return;
    QString text = Text1->text();
    if (NormalizeDateText(session_, text)) return Text1->setText(text);
    session_.ui().message(QStringLiteral("Invalid Date!"), QStringLiteral("Validate"), Icon::Information);
    Text1->setFocus();
}

void TDS_BankPay::Text2_LostFocus()
{
    if (Text2->text().isEmpty()) return;
    kit::guarded(session_, [this] {
        const std::optional<tds::TdsAccount> a = tds::tdsAccount(session_, Text2->text());
        if (!a) {
            Text2->clear();
            return session_.ui().message(QStringLiteral("Invalid Code."));
        }
        Text2->setText(Text2->text().trimmed().toUpper());
        Text9->setText(a->name);
        Text13->setText(QString::number(a->rate));
    });
}

void TDS_BankPay::Command2_Click()
{
    kit::guarded(session_, [this] {
        clienthelp lookup(session_, this);
        lookup.exec();
        Text2->setText(lookup.CLIENT);
        Text9->setText(lookup.v_name);
    });
}

bool TDS_BankPay::Grid1_LeaveCell(int row, int col)
{
    if (row < 1) return true;
    if (col == tds_screen::kCode) {
        const QString code = Grid1->cellText(row, tds_screen::kCode).trimmed().toUpper();
        if (row == Grid1->rows() - 2 && !code.isEmpty()) Grid1->setRows(Grid1->rows() + 1);
        if (code.isEmpty()) return true;
        Grid1->setCellText(row, tds_screen::kCode, code);
        if (!PartyExists(session_, code)) {
            Grid1->setCellText(row, tds_screen::kCode, QString());
            session_.ui().message(QStringLiteral("Row %1, Code: %2 is not an account").arg(row).arg(code), QStringLiteral("Validate"));
            return false;
        }
        Grid1->setCellText(row, tds_screen::kName, GetPartyName(session_, code));
        Grid1->setCellText(row, tds_screen::kNarr, Text9->text());
        QMetaObject::invokeMethod(
            this, [this, row] { Grid1->setActiveCell(row, tds_screen::kAmount); }, Qt::QueuedConnection);
    } else if (col == tds_screen::kAmount) {
        // Text that is not an amount stays in the cell, which keeps the cursor.
        const QString text = Grid1->cellText(row, tds_screen::kAmount);
        double payment = 0;
        std::optional<double> rate;
        const bool read = kit::guarded(session_, [&] {
            if (!text.trimmed().isEmpty())
                payment = tds::tdsCellAmount(row, QStringLiteral("Amount"), text);
            rate = tds::tdsRate(Text13->text());
        });
        if (!read) return false;
        Grid1->setCellText(row, tds_screen::kAmount, postings_ui::shownAmount(payment));
        Grid1->setCellText(row, tds_screen::kTax, plainNumberText(tds::tdsTax(payment, rate.value_or(0)), 0));
    }
    return true;
}

void TDS_BankPay::Grid1_Edited(int row, int col)
{
    if (col == tds_screen::kHidden) return;
    const QString text = Grid1->cellText(row, col);
    if (text != text.toUpper()) Grid1->setCellText(row, col, text.toUpper());
}

void TDS_BankPay::Grid1_KeyPress(int key)
{
    if (key != Qt::Key_F3 || Grid1->activeCol() != tds_screen::kCode || Grid1->activeRow() < 1) return;
    kit::guarded(session_, [this] {
        const int row = Grid1->activeRow();
        clienthelp lookup(session_, this);
        lookup.exec();
        Grid1->setCellText(row, tds_screen::kCode, lookup.CLIENT);
        Grid1->setCellText(row, tds_screen::kName, lookup.v_name);
        Grid1->setCellText(row, tds_screen::kNarr, Text9->text());
    });
}

void TDS_BankPay::Command1_Click()
{
    if (!Command1->isEnabled()) return;
    if (!kit::allowedToImport(session_, tds_screen::tdsMenuKey(), Right::Add)) return;
    kit::guarded(session_, [this] {
        kit::readOptionalDate(session_, *Text1, QStringLiteral("Voucher date"));
        tds::TdsVoucher v{Text1->text(), Text2->text(), Text13->text(), {}};
        for (int r = 1; r < Grid1->rows(); ++r)
            v.lines.push_back(tds::tdsGridLine(r, Grid1->cellText(r, tds_screen::kCode), Grid1->cellText(r, tds_screen::kName),
                                               Grid1->cellText(r, tds_screen::kNarr), Grid1->cellText(r, tds_screen::kAmount),
                                               Grid1->cellText(r, tds_screen::kTax)));
        if (const std::optional<tds::TdsRefusal> no = tds::tdsRefusal(session_, v))
            return session_.ui().message(no->message, no->title, Icon::Information);
        kit::HeldButtons held{Command1};
        try {
            tds::postTdsVoucher(session_, v);
        } catch (const std::exception& e) {
            // Nothing of the save is kept; the lines stay for a correction.
            return session_.ui().message(QString::fromUtf8(e.what()), QStringLiteral("Error"), Icon::Critical);
        }
        session_.ui().message(QStringLiteral("Successfully Update"), QStringLiteral("Message"), Icon::Information);
        REF();
    });
}

void TDS_BankPay::Command4_Click() { close(); }

void TDS_BankPay::tdsrep_Click() { openTdsReport(session_, parentWidget()); }

TDS_REP::TDS_REP(Session& session, QWidget* parent) : QWidget(parent, Qt::Window), session_(session)
{
    kit::screenWindow(this, "TDS_REP", QStringLiteral("TDS Report"));
    Text1 = kit::dateBox(session_, "Text1", true, 0);
    Text3 = kit::dateBox(session_, "Text3", true, 0);
    auto* top = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Date")));
    row->addWidget(Text1);
    row->addWidget(Text3);
    kit::addButtons(row, {{Command5, "Show", "Command5"}, {Command6, "Export", "Command6"}, {Command4, "Exit(Esc)", "Command4"}});
    top->addLayout(row);
    Grid2 = kit::addGrid(top, "Grid2");
    resize(1300, 650);
    connect(Command5, &QPushButton::clicked, this, &TDS_REP::SHOWDATA);
    connect(Command6, &QPushButton::clicked, this, &TDS_REP::Command6_Click);
    connect(Command4, &QPushButton::clicked, this, &TDS_REP::Command4_Click);
    kit::toFollowsFrom(Text1, Text3);
    exitOnEscape(this, [this] { Command4_Click(); });
    Text1->setFocus();
}

TDS_REP::Boxes TDS_REP::boxes() const { return {Text1->text(), Text3->text()}; }

void TDS_REP::SHOWDATA()
{
    kit::guarded(session_, [this] {
        // Both dates are needed: a missing one is named, and the grid keeps what it showed.
        const kit::DateRange period = kit::readRange(session_, *Text1, *Text3, QStringLiteral("From Date"), QStringLiteral("To Date"));
        const Boxes b = boxes();
        const QString from = b.from, to = b.to;
        std::vector<tds::TdsReportRow> rows;
        {
            BusyCursor busy(session_.ui());
            rows = tds::tdsReport(session_, period.from, period.to);
        }
        const char* headings[] = {"PAN  of deductee", "NAME", "Payment Amount  (Rs.)", "Paid/credited Date", "Section code",
                                  "Rate at which tax deducted", "TDS(Rs.)", "Date on which tax deducted", "Party Code",
                                  "Bill No.", "Control Code"};
        Grid2->setCols(12);
        Grid2->setRows(int(rows.size()) + 1);
        Grid2->setFixedRows(1);
        for (int c = 1; c <= 11; ++c) Grid2->setCellText(0, c, QString::fromLatin1(headings[c - 1]));
        for (int c : {3, 6, 7}) {
            Grid2->setColumnNumeric(c, true);
            Grid2->setColumnAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        }
        int r = 1;
        for (const tds::TdsReportRow& t : rows) {
            const QString date = t.date.toString(QStringLiteral("dd-MM-yyyy"));
            const QString cells[] = {t.pan,
                                     t.name,
                                     postings_ui::shownAmount(t.payment),
                                     date,
                                     t.section,
                                     t.rate ? QString::number(*t.rate) : QString(),
                                     postings_ui::shownAmount(t.tax),
                                     date,
                                     t.party,
                                     t.billNo,
                                     t.controlCode};
            for (int c = 1; c <= 11; ++c) Grid2->setCellText(r, c, cells[c - 1]);
            ++r;
        }
        Grid2->autoFitColumns(1, 11);
        Grid2->refresh();
        shown_ = b;
        if (rows.empty()) tellNoDataFound(session_.ui(), QStringLiteral("TDS vouchers from ") + from + QStringLiteral(" to ") + to);
    });
}

void TDS_REP::Command6_Click()
{
    kit::guarded(session_, [this] {
        kit::readRange(session_, *Text1, *Text3, QStringLiteral("From Date"), QStringLiteral("To Date"));
        kit::requireShown(!shown_ || *shown_ == boxes(), kit::boxesChangedText());
        const QString what = QStringLiteral("the TDS report (press Show first)");
        if (!shown_ || Grid2->rows() <= 1) return tellNoDataToExport(session_.ui(), what);
        kit::exportGridToProgramFolder(session_, *Grid2, QStringLiteral("Tds_Report.xlsx"), what);
    });
}

void TDS_REP::Command4_Click() { close(); }

QWidget* openTdsBankPay(Session& session, QWidget* parent)
{
    return kit::openNew<TDS_BankPay>(session, parent, kTdsEntryMenu);
}

QWidget* openTdsReport(Session& session, QWidget* parent)
{
    static QPointer<TDS_REP> open;
    return kit::openOnceMaximized(session, parent, kTdsEntryMenu, open);
}

}  // namespace tamvex
