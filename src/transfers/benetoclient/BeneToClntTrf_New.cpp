#include "transfers/benetoclient/BeneToClntTrf_New.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>
#include <map>

#include "core/session/ErrorMessage.h"
#include "core/session/Session.h"
#include "platform/db/Db.h"
#include "platform/ui/EditGrid.h"
#include "platform/ui/InputHelpers.h"
#include "platform/ui/Ui.h"
#include "transfers/benetoclient/TransferHoldings.h"

namespace tamvex::transfers {

namespace {

// Transfer-mode columns: heading, width in characters (0 hidden).
const std::pair<const char*, int> kColumns[] = {
    {"Client Cd", 10}, {"Client Name", 24}, {"Scrip Cd", 9}, {"Name", 20}, {"ISIN Code", 13}, {"Sett No", 8},
    {"Holding ", 11}, {"Bene. Hold.", 0}, {"Trf. Qty", 10}, {"Slip No", 10}, {"Value", 13}, {"Sell", 6},
    {"Clos Rate", 10}, {"Dpcode", 10}, {"Acno", 16}, {"Bene Code", 10}, {"Financial Bal.", 13}};
constexpr int kHolding = 7, kCap = 8, kTrfQty = 9, kSlip = 10;

QString amount(double v) { return QString::number(v, 'f', 2); }

QDate typedDate(const QLineEdit* box) { return QDate::fromString(box->text().trimmed(), QStringLiteral("dd-MM-yyyy")); }

}  // namespace

BeneToClntTrf_New::BeneToClntTrf_New(Session& session, QWidget* parent) : QWidget(parent, Qt::Window), session_(session)
{
    setAttribute(Qt::WA_DeleteOnClose);
    buildControls();
    try {
        loadLists();
    } catch (const std::exception& e) {
        ShowErrorMessage(session_, e);
    }
}

void BeneToClntTrf_New::buildControls()
{
    setObjectName(QStringLiteral("BeneToClntTrf_New"));
    setWindowTitle(QStringLiteral("Beneficiary to Client Transfer"));
    auto* top = new QVBoxLayout(this);
    auto* boxes = new QGridLayout;
    const auto box = [&](const char* name, const char* caption, int row, int col) {
        auto* b = named(new QLineEdit, name);
        boxes->addWidget(new QLabel(QString::fromLatin1(caption)), row, col);
        boxes->addWidget(b, row, col + 1);
        return b;
    };
    Text1 = box("Text1", "Client Code", 0, 0);
    Text2 = box("Text2", "Benef. Code", 0, 2);
    Text3 = box("Text3", "Scrip Cd", 0, 4);
    Text4 = box("Text4", "DP ID", 1, 0);
    Text5 = box("Text5", "Client ID", 1, 2);
    Text9 = box("Text9", "Holding As On Date", 1, 4);
    Text11 = box("Text11", "Rate Date", 2, 0);
    Text13 = box("Text13", "Debit  Only <=", 2, 2);
    Text6 = box("Text6", "Total Record", 3, 0);
    Text7 = box("Text7", "Total Value", 3, 2);
    Text6->setReadOnly(true);
    Text7->setReadOnly(true);
    Combo1 = named(new QComboBox, "Combo1");
    Combo2 = named(new QComboBox, "Combo2");
    Combo3 = named(new QComboBox, "Combo3");
    Combo3->addItems({QStringLiteral("ALL"), QStringLiteral("POA"), QStringLiteral("NON POA")});
    boxes->addWidget(new QLabel(QStringLiteral("Branch")), 2, 4);
    boxes->addWidget(Combo1, 2, 5);
    boxes->addWidget(new QLabel(QStringLiteral("Group")), 3, 4);
    boxes->addWidget(Combo2, 3, 5);
    boxes->addWidget(Combo3, 0, 6);
    Check1 = named(new QCheckBox(QStringLiteral("Creditor")), "Check1");
    boxes->addWidget(Check1, 1, 6);
    Label10 = named(new QLabel(QStringLiteral("Allocated Record")), "Label10");
    Label11 = named(new QLabel(QStringLiteral("0")), "Label11");
    boxes->addWidget(Label10, 2, 6);
    boxes->addWidget(Label11, 2, 7);
    grid2 = named(new EditGrid, "grid2");
    grid2->setCols(3);
    grid2->setCellText(0, 1, QStringLiteral("Code"));
    grid2->setCellText(0, 2, QStringLiteral("Ref No"));
    grid2->setColumnLocked(1, true);
    grid2->setMaximumHeight(120);
    boxes->addWidget(grid2, 0, 8, 4, 1);
    top->addLayout(boxes);

    Grid1 = named(new EditGrid, "Grid1");
    Grid1->setCols(int(std::size(kColumns)) + 1);
    for (int c = 1; c <= int(std::size(kColumns)); ++c) {
        const auto& [heading, width] = kColumns[c - 1];
        Grid1->setCellText(0, c, QString::fromLatin1(heading));
        if (width == 0) Grid1->setColumnHidden(c, true);
        else Grid1->setColumnWidthChars(c, width);
        Grid1->setColumnLocked(c, c != kTrfQty && c != kSlip);
    }
    Grid1->setRows(11);
    top->addWidget(Grid1, 1);

    auto* buttons = new QHBoxLayout;
    Command3 = named(new QPushButton(QStringLiteral("Show(F8)")), "Command3");
    Command18 = named(new QPushButton(QStringLiteral("AutoAllocate")), "Command18");
    Command15 = named(new QPushButton(QStringLiteral("Refresh")), "Command15");
    Command6 = named(new QPushButton(QStringLiteral("Exit(Esc)")), "Command6");
    for (QPushButton* b : {Command3, Command18, Command15, Command6}) buttons->addWidget(b);
    top->addLayout(buttons);
    connect(Command3, &QPushButton::clicked, this, &BeneToClntTrf_New::Command3_Click);
    connect(Command18, &QPushButton::clicked, this, &BeneToClntTrf_New::Command18_Click);
    connect(Command15, &QPushButton::clicked, this, &BeneToClntTrf_New::Command15_Click);
    connect(Command6, &QPushButton::clicked, this, &QWidget::close);
    connect(new QShortcut(QKeySequence(Qt::Key_F8), this), &QShortcut::activated, this, &BeneToClntTrf_New::Command3_Click);
    exitOnEscape(this, [this] { close(); });
    // Leaving the holding date copies it into the rate date.
    connect(Text9, &QLineEdit::editingFinished, this, [this] { Text11->setText(Text9->text()); });
    resize(1500, 700);
}

void BeneToClntTrf_New::loadLists()
{
    const QString today = session_.today().toString(QStringLiteral("dd-MM-yyyy"));
    Text9->setText(today);
    Db& db = session_.db();
    Combo1->addItem(QString());
    for (Result r = db.query(QStringLiteral("SELECT CODE FROM %1 ORDER BY CODE").arg(session_.table(QStringLiteral("BRANCHMST")))); r.next();)
        Combo1->addItem(r.row().text(0));
    Combo2->addItem(QString());
    for (Result r = db.query(QStringLiteral("SELECT DISTINCT GROUPCLIENT FROM %1 WHERE GROUPCLIENT IS NOT NULL AND GROUPCLIENT <> ''"
                                            " ORDER BY GROUPCLIENT")
                                 .arg(session_.table(QStringLiteral("PARTYMST"))));
         r.next();)
        Combo2->addItem(r.row().text(0));
    std::vector<QStringList> accounts;
    for (Result r = db.query(QStringLiteral("SELECT DISTINCT CLIENTCD FROM %1 WHERE TRXTYPE = 'B' AND CLIENTCD IS NOT NULL AND CLIENTCD <> ''"
                                            " ORDER BY CLIENTCD")
                                 .arg(session_.table(QStringLiteral("DEMATLGR"))));
         r.next();)
        accounts.push_back({r.row().text(0), QString()});
    grid2->setRows(1);
    grid2->setRowTexts(1, accounts);
}

void BeneToClntTrf_New::Command3_Click()
{
    try {
        HoldingsOptions o;
        o.client = Text1->text().trimmed().toUpper();
        o.beneficiary = Text2->text().trimmed().toUpper();
        o.scrip = Text3->text().trimmed().toUpper();
        o.branch = Combo1->currentText();
        o.group = Combo2->currentText();
        o.poa = Combo3->currentIndex() == 1 ? PoaFilter::Poa : Combo3->currentIndex() == 2 ? PoaFilter::NonPoa : PoaFilter::All;
        o.creditorOnly = Check1->isChecked();
        o.debitUpTo = Text13->text().trimmed().toDouble();
        o.rateDate = typedDate(Text11);
        o.dpId = Text4->text().trimmed();
        o.dpAccount = Text5->text().trimmed();
        const std::vector<HoldingRow> rows = transferHoldings(session_, o);

        // Slip number per beneficiary account: the first "Ref No" typed for it.
        std::map<QString, QString> slips;
        for (int r = 1; r < grid2->rows(); ++r) slips.try_emplace(grid2->cellText(r, 1), grid2->cellText(r, 2).trimmed());
        std::vector<QStringList> texts;
        double total = 0;
        for (const HoldingRow& h : rows) {
            const auto slip = slips.find(h.beneficiary);
            texts.push_back({h.client, h.clientName, h.scrip, h.scripName, h.isin, QString(), QString::number(h.holding, 'f', 3),
                             QStringLiteral("999999999"), QString(), slip == slips.end() ? QString() : slip->second, amount(h.value),
                             QStringLiteral("0"), amount(h.rate), h.dpCode, h.dpAccount, h.beneficiary,
                             h.hasBalance ? amount(h.balance) : QString()});
            total += h.value;
        }
        Grid1->setRows(1);
        Grid1->setRowTexts(1, texts);
        Grid1->setRows(int(texts.size()) + 2);  // the last row stays blank
        Text6->setText(QString::number(rows.size()));
        Text7->setText(amount(total));
        if (rows.empty()) session_.ui().message(QStringLiteral("No holdings found."), QStringLiteral("Validate"), Icon::Information);
    } catch (const std::exception& e) {
        ShowErrorMessage(session_, e);
    }
}

void BeneToClntTrf_New::Command18_Click()
{
    int allocated = 0;
    for (int r = 1; r < Grid1->rows(); ++r) {
        const double holding = Grid1->cellText(r, kHolding).toDouble();
        const double cap = Grid1->cellText(r, kCap).toDouble();
        if (holding < 0) break;
        if (holding == 0 && cap == 0) continue;
        Grid1->setCellText(r, kTrfQty, QString::number(std::min(holding, cap), 'f', 3));
        ++allocated;
    }
    Label11->setText(QString::number(allocated));
}

void BeneToClntTrf_New::Command15_Click()
{
    Grid1->setRows(1);
    Grid1->setRows(11);
    Text6->setText(QStringLiteral("0"));
}

}  // namespace tamvex::transfers

namespace tamvex {

QWidget* openBeneToClntTrf(Session& session, QWidget* parent)
{
    if (!session.mayView(QString::fromLatin1(kBeneToClientMenu))) {
        session.ui().message(QStringLiteral("You have no right to view this screen!"), QStringLiteral("Validate"), Icon::Information);
        return nullptr;
    }
    return new transfers::BeneToClntTrf_New(session, parent);
}

}  // namespace tamvex
