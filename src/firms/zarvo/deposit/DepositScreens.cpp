#include "firms/zarvo/deposit/DepositScreens.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <functional>
#include <vector>

#include "core/import/ImportScreenParts.h"
#include "core/lookups/ClientLookup.h"
#include "core/lookups/MasterLookups.h"
#include "core/rules/DateRoutines.h"
#include "core/screen/DateBoxes.h"
#include "core/screen/ScreenBlocks.h"
#include "core/session/Session.h"
#include "firms/zarvo/ZarvoScreenParts.h"
#include "firms/zarvo/deposit/DepositImports.h"
#include "firms/zarvo/deposit/DepositMail.h"
#include "firms/zarvo/deposit/DepositWorkbook.h"
#include "platform/io/SafeFileName.h"
#include "platform/ui/FileExport.h"
#include "platform/ui/InputHelpers.h"
#include "platform/ui/ReportGrid.h"
#include "platform/ui/Ui.h"

namespace tamvex {

namespace zarvo::deposit {
namespace {

const char* const kDepositMenu = "dep_exp";

// The grid shows `headings` over the rows' cells (from column 1), every column after the first
// fitted to its text; `columns` sets the columns' look before the rows go in.
void showTable(ReportGrid& grid, const QStringList& headings, const std::vector<QStringList>& rows,
               const std::function<void(ReportGrid&)>& columns)
{
    grid.setAutoRedraw(false);
    grid.setRows(1);
    grid.setCols(int(headings.size()) + 1);
    grid.setFixedRows(1);
    for (int c = 0; c < headings.size(); ++c) grid.setCellText(0, c + 1, headings[c]);
    columns(grid);
    grid.setRows(int(rows.size()) + 1);
    for (size_t r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c) grid.setCellText(int(r) + 1, c + 1, rows[r][c]);
    grid.autoFitColumns(1, grid.cols() - 1);
    grid.setAutoRedraw(true);
    grid.refresh();
}

}  // namespace
}  // namespace zarvo::deposit

Deposit_zrv::Deposit_zrv(Session& session, QWidget* parent) : QWidget(parent, Qt::Window), session_(session)
{
    kit::screenWindow(this, "Deposit_zrv", QStringLiteral("Deposit File"));
    auto* top = new QVBoxLayout(this);
    auto* bar = named(new QMenuBar(this), "MenuBar");
    QAction* mst = bar->addAction(QStringLiteral("Mail Master"));
    mst->setObjectName(QStringLiteral("mail_mst"));
    top->setMenuBar(bar);

    Text1 = kit::dateBox(session_, "Text1", false, 0);
    Text6 = kit::dateBox(session_, "Text6", false, 0);
    Text7 = kit::dateBox(session_, "Text7", true, 0);
    Text2 = named(new QLineEdit, "Text2");
    Text3 = named(new QLineEdit, "Text3");
    upperCaseInput(Text2);
    upperCaseInput(Text3);
    Text5 = named(new QLineEdit, "Text5");
    Text8 = named(new QLineEdit, "Text8");
    Combo1 = named(new QComboBox, "Combo1");
    Combo1->addItems({QStringLiteral("ALL"), QStringLiteral("NFO"), QStringLiteral("NSE"), QStringLiteral("NSE-SX")});
    Combo2 = named(new QComboBox, "Combo2");
    Combo2->setEditable(true);
    Combo3 = named(new QComboBox, "Combo3");
    Combo3->addItems({QStringLiteral("ADJUSTED"), QStringLiteral("EXISTING")});
    Option1 = named(new QRadioButton(QStringLiteral("Deposit")), "Option1");
    Option2 = named(new QRadioButton(QStringLiteral("Position")), "Option2");
    Option1->setChecked(true);
    Check1 = named(new QCheckBox(QStringLiteral("Stock 50%")), "Check1");
    Command7 = screenButton(QStringLiteral("..."), "Command7");
    Command8 = screenButton(QStringLiteral("Import"), "Command8");

    auto* g = new QGridLayout;
    zarvo::addCaptionedRow(g, 0, 0, {{"Date", Text1}, {"Next Date", Text6}, {"Exch", Combo1}, {"Branch", Combo2}});
    g->addWidget(new QLabel(QStringLiteral("Code")), 1, 0);
    g->addWidget(Text2, 1, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("BranchCode")), 1, 4);
    g->addWidget(Text3, 1, 5, 1, 3);
    auto* select = new QGroupBox(QStringLiteral("Select"));
    auto* sl = new QHBoxLayout(select);
    sl->addWidget(Option1);
    sl->addWidget(Option2);
    g->addWidget(select, 0, 8, 2, 1);
    g->addWidget(Check1, 0, 9);
    g->addWidget(new QLabel(QStringLiteral("Sec File Imp")), 2, 0);
    g->addWidget(Text5, 2, 1, 1, 5);
    zarvo::addGridButtons(g, 2, 6, {{Command2, "...", "Command2"}, {Command6, "Import", "Command6"}});
    auto* files = new QGroupBox(QStringLiteral("Files"));
    auto* fl = new QHBoxLayout(files);
    fl->addWidget(new QLabel(QStringLiteral("Date")));
    fl->addWidget(Text7);
    fl->addWidget(new QLabel(QStringLiteral("File Imp")));
    fl->addWidget(Text8, 1);
    fl->addWidget(Command7);
    fl->addWidget(new QLabel(QStringLiteral("FileType")));
    fl->addWidget(Combo3);
    fl->addWidget(Command8);
    top->addLayout(g);
    top->addWidget(files);
    auto* buttons = new QHBoxLayout;
    kit::addButtons(buttons, {{Command1, "Show", "Command1"},
                              {Command4, "Export", "Command4"},
                              {Command3, "Email", "Command3"},
                              {Picture1, "Excel", "Picture1"},
                              {Command5, "&Exit(Esc)", "Command5"}});
    Picture1->setToolTip(QStringLiteral("Export to Excel"));
    top->addLayout(buttons);
    Grid1 = kit::addGrid(top);
    resize(1300, 720);

    connect(Command1, &QPushButton::clicked, this, &Deposit_zrv::Command1_Click);
    connect(Command4, &QPushButton::clicked, this, &Deposit_zrv::Command4_Click);
    connect(Command3, &QPushButton::clicked, this, &Deposit_zrv::Command3_Click);
    connect(Command5, &QPushButton::clicked, this, &Deposit_zrv::Command5_Click);
    connect(Command6, &QPushButton::clicked, this, &Deposit_zrv::Command6_Click);
    connect(Command8, &QPushButton::clicked, this, &Deposit_zrv::Command8_Click);
    connect(Picture1, &QPushButton::clicked, this, &Deposit_zrv::Exportxlxs);
    connect(Command2, &QPushButton::clicked, this, [this] { kit::pickImportFile(session_, Text5); });
    connect(Command7, &QPushButton::clicked, this, [this] { kit::pickImportFile(session_, Text8); });
    connect(mst, &QAction::triggered, this, &Deposit_zrv::mail_mst_Click);
    kit::onLeave(Text1, [this] { Text1_LostFocus(); });
    exitOnEscape(this, [this] { Command5_Click(); });

    Combo1->setCurrentText(QStringLiteral("ALL"));
    kit::guarded(session_, [this] {
        FillBranchCombo(session_, *Combo2);
        Combo2->setCurrentIndex(-1);
        Combo2->setEditText(QString());
        ensureTable(session_, zarvo::deposit::kSecFile);
    });
    Combo3->setCurrentText(QStringLiteral("ADJUSTED"));
    // Today and its next working day, so a first Show has a date.
    Text1->setText(session_.today().toString(QStringLiteral("dd-MM-yyyy")));
    kit::guarded(session_, [this] { Text6->setText(NextWorkingDay(session_, session_.today(), 1)); });
    Text1->setFocus();
}

void Deposit_zrv::Text1_LostFocus()
{
    ValidateDateTextBox(session_, *Text1);
    QString text = Text1->text();
    if (text.isEmpty() || !NormalizeDateText(session_, text)) return;
    Text6->setText(NextWorkingDay(session_, ToServerDate(session_, text), 1));
}

Deposit_zrv::Boxes Deposit_zrv::boxes() const
{
    return {Text1->text(),     Text6->text(),     Combo1->currentText(),   Combo2->currentText(),
            Text2->text(),     Text3->text(),     Option2->isChecked(),   Check1->isChecked()};
}

bool Deposit_zrv::options(const Boxes& b, zarvo::deposit::DepositOptions& o)
{
    o.date = kit::readDate(session_, *Text1, QStringLiteral("Date"));
    o.nextDate = kit::readOptionalDate(session_, *Text6, QStringLiteral("Next Date"));
    o.exch = b.exch;
    o.stock50 = b.stock50;
    return true;
}

void Deposit_zrv::showDeposit(const std::vector<zarvo::deposit::DepositRow>& rows)
{
    std::vector<QStringList> cells;
    cells.reserve(rows.size());
    for (const zarvo::deposit::DepositRow& r : rows) cells.push_back(zarvo::deposit::depositCells(r));
    zarvo::deposit::showTable(*Grid1, zarvo::deposit::depositHeadings(), cells, [](ReportGrid& g) {
        for (int c = 3; c <= 7; ++c) {
            g.setColumnNumeric(c, true);
            g.setColumnFormat(c, QStringLiteral("0.00"));
            g.setColumnAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        }
    });
}

void Deposit_zrv::showPositions(const std::vector<QStringList>& rows)
{
    zarvo::deposit::showTable(*Grid1, zarvo::deposit::positionHeadings(), rows, [](ReportGrid& g) {
        for (int c = 1; c < g.cols(); ++c) {
            g.setColumnNumeric(c, false);
            g.setColumnFormat(c, QString());
            g.setColumnAlignment(c, Qt::AlignLeft | Qt::AlignVCenter);
        }
    });
}

void Deposit_zrv::Command1_Click()
{
    kit::guarded(session_, [this] {
        const Boxes b = boxes();
        zarvo::deposit::DepositOptions o;
        if (!options(b, o)) return;
        const zarvo::deposit::DepositFilters f{b.branch, b.codes, b.branchCodes};
        {
            BusyCursor busy(session_.ui());
            if (b.position) {
                positionsShown_ = zarvo::deposit::positionRows(session_, o, f);
                depositShown_.clear();
            } else {
                depositShown_ = zarvo::deposit::depositRows(session_, o, f);
                positionsShown_.clear();
            }
        }
        if (b.position)
            showPositions(positionsShown_);
        else
            showDeposit(depositShown_);
        shown_ = b;
        if (Grid1->rows() <= 1)
            tellNoDataFound(session_.ui(), (b.position ? QStringLiteral("positions of ") : QStringLiteral("deposits of ")) + b.date);
    });
}

bool Deposit_zrv::exportRefused(bool needDeposit)
{
    kit::readDate(session_, *Text1, QStringLiteral("Date"));
    kit::readOptionalDate(session_, *Text6, QStringLiteral("Next Date"));
    if (shown_ && *shown_ != boxes()) {
        session_.ui().message(kit::boxesChangedText(), QStringLiteral("Validate"), Icon::Information);
        return true;
    }
    const bool empty = !shown_ || (shown_->position ? positionsShown_.empty() : depositShown_.empty()) || (needDeposit && shown_->position);
    if (empty) {
        tellNoDataToExport(session_.ui(), needDeposit ? QStringLiteral("the deposit file (press Show with Deposit first)")
                                                      : QStringLiteral("the file (press Show first)"));
        return true;
    }
    return false;
}

void Deposit_zrv::Command4_Click()
{
    kit::guarded(session_, [this] {
        if (exportRefused(false)) return;
        const bool position = shown_->position;
        const QString name = position ? zarvo::deposit::positionFileName(shown_->date) : zarvo::deposit::depositFileName(shown_->date);
        const QString path = safeFilePath(session_.programFolder(), safeFileName(name));
        if (position)
            zarvo::deposit::writePositionCsv(path, positionsShown_);
        else
            zarvo::deposit::writeDepositCsv(path, depositShown_);
        zarvo::tellFileExported(session_, path);
    });
}

void Deposit_zrv::Command3_Click()
{
    if (!kit::allowedToImport(session_, zarvo::deposit::kDepositMenu, Right::Add)) return;
    kit::HeldButtons held{Command1, Command3, Command4, Picture1};
    kit::guarded(session_, [this] {
        const Boxes b = boxes();
        zarvo::deposit::DepositMailRun run;
        if (!options(b, run.options)) return;
        run.filters = {b.branch, b.codes, b.branchCodes};
        run.dateText = b.date;
        run.position = b.position;
        run.shown = [this](const zarvo::deposit::MailEntry&, const std::vector<zarvo::deposit::DepositRow>& rows,
                           const std::vector<QStringList>& positions) {
            if (shown_ && shown_->position) showPositions(positions);
            else showDeposit(rows);
        };
        shown_ = b;
        // The grid ends with the last recipient's rows: Export asks for a new Show.
        zarvo::deposit::mailDepositFiles(session_, run);
        shown_.reset();
        depositShown_.clear();
        positionsShown_.clear();
    });
}

void Deposit_zrv::Exportxlxs()
{
    kit::guarded(session_, [this] {
        if (exportRefused(true)) return;
        if (const std::optional<QString> path =
                zarvo::deposit::writeDepositWorkbook(session_, {shown_->date, shown_->next, shown_->codes, depositShown_}))
            zarvo::tellFileExported(session_, *path);
    });
}

void Deposit_zrv::Command6_Click()
{
    if (!kit::allowedToImport(session_, zarvo::deposit::kDepositMenu, Right::Add)) return;
    kit::HeldButtons held{Command6, Command8};
    kit::guarded(session_, [this] { zarvo::deposit::importSecuritiesFile(session_, Text1->text(), Text5->text()); });
}

void Deposit_zrv::Command8_Click()
{
    if (!kit::allowedToImport(session_, zarvo::deposit::kDepositMenu, Right::Add)) return;
    kit::HeldButtons held{Command6, Command8};
    kit::guarded(session_, [this] {
        zarvo::deposit::importExchangePosition(session_, Text7->text(), Text8->text(), Combo3->currentText());
    });
}

void Deposit_zrv::Command5_Click() { close(); }

void Deposit_zrv::mail_mst_Click() { openTmZrv(session_, parentWidget()); }

TM_ZRV::TM_ZRV(Session& session, QWidget* parent) : QWidget(parent, Qt::Window), session_(session)
{
    kit::screenWindow(this, "TM_ZRV", QStringLiteral("DEP MASTER"));
    Combo1 = named(new QComboBox, "Combo1");
    Combo1->addItems({QStringLiteral("B"), QStringLiteral("C")});
    Text1 = named(new QLineEdit, "Text1");
    upperCaseInput(Text1);
    enterAsTab(Text1);
    Text2 = named(new QLineEdit, "Text2");
    Command1 = screenButton(QStringLiteral("F3"), "Command1");
    Command1->setToolTip(QStringLiteral("Branch Help"));
    auto* g = new QGridLayout;
    kit::addCaptioned(g, 0, 0, "Code Type", Combo1);
    kit::addCaptioned(g, 1, 0, "ClientCode", Text1);
    g->addWidget(Command1, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("EMAIL")), 2, 0);
    g->addWidget(Text2, 2, 1, 1, 2);
    g->setColumnStretch(1, 1);
    auto* buttons = new QHBoxLayout;
    kit::addButtons(buttons, {{Command2, "Save", "Command2"}, {Command4, "Exit(Esc)", "Command4"}});
    auto* top = new QVBoxLayout(this);
    top->addLayout(g);
    top->addLayout(buttons);
    Grid1 = kit::addGrid(top);
    resize(700, 560);
    connect(Command1, &QPushButton::clicked, this, &TM_ZRV::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &TM_ZRV::Command2_Click);
    connect(Command4, &QPushButton::clicked, this, &TM_ZRV::Command4_Click);
    kit::onLeave(Text1, [this] { kit::guarded(session_, [this] { showdata_1(); }); });
    exitOnEscape(this, [this] { Command4_Click(); });
    Combo1->setCurrentText(QStringLiteral("C"));
    kit::guarded(session_, [this] { fillList(); });
}

void TM_ZRV::showdata_1()
{
    const std::optional<zarvo::deposit::MailEntry> e = zarvo::deposit::mailEntry(session_, Text1->text());
    if (!e) return Text2->clear();
    Combo1->setCurrentText(e->type);
    Text1->setText(e->code);
    Text2->setText(e->email);
}

void TM_ZRV::fillList()
{
    const std::vector<zarvo::deposit::MailEntry> all = zarvo::deposit::mailEntries(session_);
    Grid1->setCols(4);
    Grid1->setRows(int(all.size()) + 2);
    Grid1->setFixedRows(1);
    Grid1->setCellText(0, 1, QStringLiteral("Code"));
    Grid1->setCellText(0, 2, QStringLiteral("Email Id"));
    Grid1->setCellText(0, 3, QStringLiteral("Code Type"));
    for (size_t i = 0; i < all.size(); ++i) {
        Grid1->setCellText(int(i) + 1, 1, all[i].code);
        Grid1->setCellText(int(i) + 1, 2, all[i].email);
        Grid1->setCellText(int(i) + 1, 3, all[i].type);
    }
    Grid1->autoFitColumns(1, 3);
    Grid1->refresh();
}

void TM_ZRV::Command1_Click()
{
    kit::guarded(session_, [this] {
        clienthelp lookup(session_, this);
        lookup.exec();
        if (!lookup.CLIENT.isEmpty()) Text1->setText(lookup.CLIENT);
    });
}

void TM_ZRV::Command2_Click()
{
    if (!kit::allowedToImport(session_, zarvo::deposit::kDepositMenu, Right::Add)) return;
    kit::guarded(session_, [this] {
        if (zarvo::deposit::saveMailEntry(session_, {Text1->text(), Text2->text(), Combo1->currentText()})) fillList();
    });
}

void TM_ZRV::Command4_Click() { close(); }

QWidget* openDepositZrv(Session& session, QWidget* parent)
{
    return kit::openNew<Deposit_zrv>(session, parent, zarvo::deposit::kDepositMenu);
}

QWidget* openTmZrv(Session& session, QWidget* parent)
{
    static QPointer<TM_ZRV> open;
    return kit::openOnce(session, parent, zarvo::deposit::kDepositMenu, open);
}

}  // namespace tamvex
