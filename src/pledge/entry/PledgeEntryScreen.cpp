#include "pledge/entry/PledgeEntryScreen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/rules/DateRoutines.h"
#include "core/screen/ScreenBlocks.h"
#include "core/screen/ScreenSupport.h"
#include "core/session/Session.h"
#include "core/shell/MenuRegistry.h"
#include "platform/ui/DisplayFormat.h"
#include "platform/ui/EditGrid.h"
#include "platform/ui/InputHelpers.h"
#include "platform/ui/Ui.h"
#include "pledge/annexure/PledgeAnnexureScreen.h"
#include "pledge/entry/PledgeEntry.h"

namespace tamvex {

using kit::guarded;

const char* const kPledgeEntryMenu = "pl_ent";

namespace {

// The pledge valuation's registry key.
const char* const kEntryValuationKey = "Pledge Valuation Report";

// Grid columns.
enum EntryPledgeCol { kEntryScrip = 1, kEntryShName, kEntryIsin, kEntryPost, kEntryFree, kEntryPledged, kEntryTransfer };
enum EntryDocCol { kEntryDocDate = 1, kEntryDocScrip, kEntryDocName, kEntryDocIsin, kEntryDocBank, kEntryDocStock, kEntryDocNo, kEntryDocRowId };
enum EntryReleaseCol { kEntryRelSrNo = 1, kEntryRelDocNo, kEntryRelScrip, kEntryRelName, kEntryRelIsin, kEntryRelQty, kEntryRelTransfer, kEntryRelPost };

// A quantity as the grids show it: no trailing zeros ("500", "12.5").
QString entryQty(double v) { return QString::number(v, 'g', 15); }

// A grid refilled from scratch: the rows from row 1, one spare empty row below the last.
void fillEntryGrid(EditGrid* grid, const std::vector<QStringList>& rows)
{
    grid->setRows(1);
    grid->setRows(int(rows.size()) + 2);
    grid->setRowTexts(1, rows);
}

void entryHeadings(EditGrid* grid, const QStringList& captions)
{
    grid->setCols(int(captions.size()) + 1);
    for (int c = 0; c < captions.size(); ++c) grid->setCellText(0, c + 1, captions[c]);
}

QLineEdit* entryBox(const char* name, int maxLength)
{
    auto* box = named(new QLineEdit, name);
    box->setMaxLength(maxLength);
    return box;
}

// A beneficiary or pledgee account: typed or picked from the list.
QComboBox* accountBox(const char* name)
{
    auto* box = named(new QComboBox, name);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setMinimumContentsLength(12);
    return box;
}

void entryRefusal(Session& session, const QString& text)
{
    session.ui().message(text, QStringLiteral("Validate"), Icon::Information);
}

}  // namespace

Pledge_Entry::Pledge_Entry(Session& session, QWidget* parent) : QWidget(parent), session_(session)
{
    buildControls();
    Form_Load();
}

void Pledge_Entry::buildControls()
{
    setObjectName(QStringLiteral("Pledge_Entry"));
    setWindowTitle(QStringLiteral("Pledge Entry"));
    auto* top = new QVBoxLayout(this);

    auto* menu = new QMenuBar(this);
    mnuPledgeStock = menu->addAction(QStringLiteral("Pledge Stock Report"));
    mnuUnpledgeStock = menu->addAction(QStringLiteral("Unpledge  stock Report"));
    mnuPledgeValuation = menu->addAction(QStringLiteral("Pledge Valuation Report"));
    mnuPledgeStock->setObjectName(QStringLiteral("mnuPledgeStock"));
    mnuUnpledgeStock->setObjectName(QStringLiteral("mnuUnpledgeStock"));
    mnuPledgeValuation->setObjectName(QStringLiteral("mnuPledgeValuation"));
    top->setMenuBar(menu);

    auto* frame = new QGroupBox(QStringLiteral("Pledge Posting"));
    auto* fv = new QVBoxLayout(frame);
    auto* head = new QGridLayout;
    Text1 = named(new QLineEdit, "Text1");
    Text4 = entryBox("Text4", pledge::kPledgeNumberWidth);
    Text5 = entryBox("Text5", pledge::kPledgeNumberWidth);
    Text8 = entryBox("Text8", pledge::kPledgeNumberWidth);
    Combo1 = accountBox("Combo1");
    Combo2 = accountBox("Combo2");
    Text9 = kit::codeBox("Text9", 20, 0);
    enterAsTab(Text9);
    Check1 = named(new QCheckBox(QStringLiteral("Post ALL")), "Check1");
    Text2 = kit::codeBox("Text2", 20, 0);
    Text6 = entryBox("Text6", 20);
    Text3 = kit::codeBox("Text3", 20, 0);
    Text7 = entryBox("Text7", 20);
    Command1 = screenButton(QStringLiteral("&Show(F8)"), "Command1");
    Command2 = screenButton(QStringLiteral("Save "), "Command2");
    Command3 = screenButton(QStringLiteral("&Exit(Esc)"), "Command3");
    kit::addCaptioned(head, 0, 0, "Holding Date", Text1);
    kit::addCaptioned(head, 0, 2, "Agreement  No", Text4);
    kit::addCaptioned(head, 0, 4, "Doc No", Text5);
    kit::addCaptioned(head, 0, 6, "Serail No", Text8);
    kit::addCaptioned(head, 1, 0, "From Bene", Combo1);
    kit::addCaptioned(head, 1, 2, "To Bene", Combo2);
    kit::addCaptioned(head, 1, 4, "Code", Text9);
    head->addWidget(Check1, 1, 6);
    head->addWidget(Text2, 2, 0);
    head->addWidget(Text6, 2, 1);
    head->addWidget(Text3, 2, 2);
    head->addWidget(Text7, 2, 3);
    head->addWidget(Command1, 2, 5);
    head->addWidget(Command2, 2, 6);
    head->addWidget(Command3, 2, 7);
    fv->addLayout(head);

    SSTab1 = named(new QTabWidget, "SSTab1");
    Grid1 = named(new EditGrid, "Grid1");
    GRID2 = named(new EditGrid, "GRID2");
    GRID3 = named(new EditGrid, "GRID3");
    SSTab1->addTab(Grid1, QStringLiteral("Pleade Creation"));
    SSTab1->addTab(GRID2, QStringLiteral("Doc. No. Updation"));
    SSTab1->addTab(GRID3, QStringLiteral("Unpleadge"));
    fv->addWidget(SSTab1, 1);
    top->addWidget(frame, 1);

    Grid1->setCols(8);
    Grid1->setColumnCheckBox(kEntryPost, true);
    for (int c : {kEntryScrip, kEntryShName, kEntryIsin, kEntryFree, kEntryPledged}) Grid1->setColumnLocked(c, true);
    entryHeadings(GRID2, {"Date", "Scripcd", "Scrip Name", "Isincode", "Transfer Bank", "Stock", "Docno", "Rowid"});
    for (int c = kEntryDocDate; c <= kEntryDocRowId; ++c) GRID2->setColumnLocked(c, c != kEntryDocNo);
    entryHeadings(GRID3, {"Pl. Creation Date", "Doc No", "Scripcd", "Scrip Name", "Isin", "Pleadge Qty", "Qty To Realse", ""});
    GRID3->setColumnCheckBox(kEntryRelPost, true);
    for (int c = kEntryRelSrNo; c <= kEntryRelQty; ++c) GRID3->setColumnLocked(c, true);
    const auto widths = [](EditGrid* g, std::initializer_list<int> chars) {
        g->setRows(2);
        int c = 1;
        for (int w : chars) g->setColumnWidthChars(c++, w);
    };
    widths(Grid1, {10, 34, 16, 6, 12, 12, 12});
    widths(GRID2, {12, 10, 34, 16, 14, 10, 16, 10});
    widths(GRID3, {18, 16, 10, 34, 16, 12, 14, 6});

    kit::onLeave(Text1, [this] { Text1_LostFocus(); });
    kit::onLeave(Combo1, [this] { Combo1_LostFocus(); });
    kit::onLeave(Combo2, [this] { Combo2_LostFocus(); });
    connect(Command1, &QPushButton::clicked, this, &Pledge_Entry::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Pledge_Entry::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &Pledge_Entry::Command3_Click);
    connect(Check1, &QCheckBox::clicked, this, &Pledge_Entry::Check1_Click);
    connect(Combo1, &QComboBox::activated, this, &Pledge_Entry::Combo1_LostFocus);
    connect(Combo2, &QComboBox::activated, this, &Pledge_Entry::Combo2_LostFocus);
    connect(mnuPledgeStock, &QAction::triggered, this, &Pledge_Entry::mnuPledgeStock_Click);
    connect(mnuUnpledgeStock, &QAction::triggered, this, &Pledge_Entry::mnuUnpledgeStock_Click);
    connect(mnuPledgeValuation, &QAction::triggered, this, &Pledge_Entry::mnuPledgeValuation_Click);
    Grid1->leaveCell = [this](int row, int col, int, int) {
        if (col == kEntryTransfer) Grid1_LeaveTransferCell(row);
        return true;
    };
    connect(Grid1, &EditGrid::cellEdited, this, [this](int row, int col) {
        if (col == kEntryTransfer) Grid1_LeaveTransferCell(row);
    });
    exitOnEscape(this, [this] { Command3_Click(); });
    resize(1180, 640);
}

void Pledge_Entry::Form_Load()
{
    guarded(session_, [this] {
        pledge::ensurePledgeColumns(session_.db(), session_.USER);
        Text1->setText(session_.today().toString(QStringLiteral("dd-MM-yyyy")));
        entryHeadings(Grid1, {"SCRIP", "SH_NAME", "ISIN", "POST", "Free Stock", "Pledge Stock", "TRF QTY"});
        Combo1->addItems(pledge::accountNumbers(session_, pledge::AccountList::Beneficiary));
        Combo2->addItems(pledge::accountNumbers(session_, pledge::AccountList::Pledgee));
        Combo1->setCurrentIndex(-1);
        Combo2->setCurrentIndex(-1);
    });
    mnuPledgeValuation->setEnabled(MenuRegistry::standard().has(QLatin1String(kEntryValuationKey)));
}

void Pledge_Entry::Text1_LostFocus() { ValidateDateTextBox(session_, *Text1); }

void Pledge_Entry::Combo1_LostFocus()
{
    if (Combo1->currentText().isEmpty()) return;
    guarded(session_, [this] {
        const auto owner = pledge::accountOwner(session_, pledge::AccountList::Beneficiary, Combo1->currentText());
        Text2->setText(owner.clientCd);
        Text6->setText(owner.dpCode);
    });
}

void Pledge_Entry::Combo2_LostFocus()
{
    if (Combo2->currentText().isEmpty()) return;
    guarded(session_, [this] {
        const auto owner = pledge::accountOwner(session_, pledge::AccountList::Pledgee, Combo2->currentText());
        Text3->setText(owner.clientCd);
        Text7->setText(owner.dpCode);
    });
}

pledge::PairAccounts Pledge_Entry::pairAccounts()
{
    pledge::PairAccounts a;
    a.date = ToServerDate(session_, Text1->text());
    a.scrollDate = session_.today();
    a.clientCd = Text2->text();
    a.clientTo = Text9->text();
    a.fromBene = Combo1->currentText();
    a.fromDp = Text6->text();
    a.toBene = Combo2->currentText();
    a.toDp = Text7->text();
    a.agreementNo = Text4->text();
    return a;
}

QString Pledge_Entry::holdingKey() const { return Text2->text() + QLatin1Char('|') + Text1->text(); }

void Pledge_Entry::SHOWDATA()
{
    const QDate date = ToServerDate(session_, Text1->text());
    std::vector<QStringList> rows;
    for (const pledge::Holding& h : pledge::holdings(session_, Text2->text(), date))
        rows.push_back({h.scripCd, h.shName, h.isin, QStringLiteral("0"), entryQty(h.freeQty), entryQty(h.pledgedQty),
                        QStringLiteral("0")});
    fillEntryGrid(Grid1, rows);
    shownHoldings_ = holdingKey();
}

void Pledge_Entry::showHoldings()
{
    if (Text1->text().isEmpty()) return entryRefusal(session_, QStringLiteral("Date is Missing"));
    // The holdings are the From Bene account's: without it there is nothing to list.
    if (Text2->text().isEmpty()) {
        Combo1->setFocus();
        return entryRefusal(session_, QStringLiteral("From Bene Code is Missing"));
    }
    SHOWDATA();
    if (Grid1->rows() <= 2)
        session_.ui().message(QStringLiteral("No holdings of %1 on %2.").arg(Text2->text(), Text1->text()), QStringLiteral("Message"),
                              Icon::Information);
}

void Pledge_Entry::Grid1_LeaveTransferCell(int row)
{
    if (row < 1 || row >= Grid1->rows() || Grid1->cellText(row, kEntryScrip).isEmpty()) return;
    const auto cell = pledge::transferCell(leadingNumber(Grid1->cellText(row, kEntryFree)), leadingNumber(Grid1->cellText(row, kEntryTransfer)));
    if (!cell.post) Grid1->setCellText(row, kEntryTransfer, QStringLiteral("0"));
    Grid1->setChecked(row, kEntryPost, cell.post);
}

void Pledge_Entry::Check1_Click()
{
    for (int r = 1; r < Grid1->rows() - 1; ++r) Grid1->setChecked(r, kEntryPost, Check1->isChecked());
}

void Pledge_Entry::SaveData()
{
    if (Text9->text().isEmpty()) return entryRefusal(session_, QStringLiteral("Please Enter Cleint Code"));
    if (shownHoldings_ != holdingKey())
        return entryRefusal(session_, QStringLiteral("The grid does not show the holdings of this From Bene code and date. Press Show first."));
    std::vector<pledge::PairLine> lines;
    for (int r = 1; r < Grid1->rows(); ++r)
        if (Grid1->isChecked(r, kEntryPost) && !Grid1->cellText(r, kEntryScrip).isEmpty())
            lines.push_back({Grid1->cellText(r, kEntryScrip), Grid1->cellText(r, kEntryIsin), leadingNumber(Grid1->cellText(r, kEntryTransfer)),
                             Text5->text(), Text8->text()});
    if (lines.empty()) return entryRefusal(session_, QStringLiteral("No row is ticked in POST: nothing to post."));
    const qint64 pairs = pledge::postPledges(session_, pairAccounts(), lines);
    session_.ui().message(QStringLiteral("Posted Successfully\n%1 pledge%2 posted").arg(pairs).arg(pairs == 1 ? "" : "s"),
                          QStringLiteral("Message"), Icon::Information);
    SHOWDATA();
}

void Pledge_Entry::showpledg()
{
    std::vector<QStringList> rows;
    for (const pledge::PledgeRow& p : pledge::pledgeRowsOn(session_, ToServerDate(session_, Text1->text())))
        rows.push_back({p.date.toString(QStringLiteral("dd-MM-yyyy")), p.scripCd, p.shName, p.isin, p.dpCode,
                        entryQty(p.stock), p.docNo, QString::number(p.controlNo)});
    fillEntryGrid(GRID2, rows);
}

void Pledge_Entry::DOCUPDATE()
{
    std::vector<pledge::DocNumber> rows;
    for (int r = 1; r < GRID2->rows(); ++r)
        if (!GRID2->cellText(r, kEntryDocNo).isEmpty())
            rows.push_back({GRID2->cellText(r, kEntryDocRowId).toLongLong(), GRID2->cellText(r, kEntryDocScrip),
                            leadingNumber(GRID2->cellText(r, kEntryDocStock)), GRID2->cellText(r, kEntryDocNo)});
    if (rows.empty()) return entryRefusal(session_, QStringLiteral("No Doc No is typed: nothing was updated."));
    const qint64 changed = pledge::updateDocNumbers(session_, rows);
    session_.ui().message(QStringLiteral("Posted Successfully\n%1 document number%2 stored").arg(changed).arg(changed == 1 ? "" : "s"),
                          QStringLiteral("Message"), Icon::Information);
    showpledg();
}

pledge::ReleaseFilter Pledge_Entry::releaseFilter() const
{
    pledge::ReleaseFilter f;
    f.date = kit::boxDate(Text1->text());
    f.docNo = Text5->text();
    f.agreementNo = Text4->text();
    f.srNo = Text8->text();
    f.toBene = Combo2->currentText();
    f.fromBene = Combo1->currentText();
    return f;
}

void Pledge_Entry::PLDG_UNREALSE()
{
    pledge::ReleaseFilter f = releaseFilter();
    f.date = ToServerDate(session_, Text1->text());
    std::vector<QStringList> rows;
    for (const pledge::OpenPledge& p : pledge::openPledges(session_, f))
        rows.push_back({p.srNo, p.docNo, p.scripCd, p.shName, p.isin, entryQty(p.qty), QStringLiteral("0"), QStringLiteral("0")});
    fillEntryGrid(GRID3, rows);
    shownRelease_ = f;
}

void Pledge_Entry::SAVE_UNPLDG()
{
    if (Text2->text().isEmpty()) return entryRefusal(session_, QStringLiteral("From Bene Code is Missing"));
    if (Text3->text().isEmpty()) return entryRefusal(session_, QStringLiteral("To Bene Code is Missing"));
    if (Text9->text().isEmpty()) return entryRefusal(session_, QStringLiteral("Please Enter Cleint Code"));
    const pledge::ReleaseFilter f = releaseFilter();
    if (!shownRelease_ || shownRelease_->date != f.date || shownRelease_->docNo != f.docNo || shownRelease_->agreementNo != f.agreementNo ||
        shownRelease_->srNo != f.srNo || shownRelease_->toBene != f.toBene || shownRelease_->fromBene != f.fromBene)
        return entryRefusal(session_, QStringLiteral("The grid does not show the open pledges of these boxes. Press Show first."));
    std::vector<pledge::PairLine> lines;
    for (int r = 1; r < GRID3->rows(); ++r)
        if (GRID3->isChecked(r, kEntryRelPost) && !GRID3->cellText(r, kEntryRelScrip).isEmpty())
            lines.push_back({GRID3->cellText(r, kEntryRelScrip), GRID3->cellText(r, kEntryRelIsin),
                             leadingNumber(GRID3->cellText(r, kEntryRelTransfer)), GRID3->cellText(r, kEntryRelDocNo),
                             GRID3->cellText(r, kEntryRelSrNo)});
    if (lines.empty()) return entryRefusal(session_, QStringLiteral("No row is ticked: nothing to release."));
    const qint64 pairs = pledge::postReleases(session_, pairAccounts(), lines, *shownRelease_);
    session_.ui().message(QStringLiteral("Posted Successfully\n%1 release%2 posted").arg(pairs).arg(pairs == 1 ? "" : "s"),
                          QStringLiteral("Message"), Icon::Information);
    // The quantities released are no longer open: shown again, so a second Save cannot repeat them.
    PLDG_UNREALSE();
}

void Pledge_Entry::Command1_Click()
{
    guarded(session_, [this] {
        switch (SSTab1->currentIndex()) {
        case 0: return showHoldings();
        case 1: return showpledg();
        default: return PLDG_UNREALSE();
        }
    });
}

void Pledge_Entry::Command2_Click()
{
    // Pressing Save leaves the transfer cell being edited.
    if (SSTab1->currentIndex() == 0 && Grid1->activeCol() == kEntryTransfer) Grid1_LeaveTransferCell(Grid1->activeRow());
    guarded(session_, [this] {
        if (Text1->text().isEmpty()) return entryRefusal(session_, QStringLiteral("Date is Missing"));
        const int tab = SSTab1->currentIndex();
        if (tab == 1) {
            if (kit::allowed(session_, kPledgeEntryMenu, kit::Access::Edit)) DOCUPDATE();
            return;
        }
        if (tab != 0) {
            if (kit::allowed(session_, kPledgeEntryMenu, kit::Access::Add)) SAVE_UNPLDG();
            return;
        }
        if (Text2->text().isEmpty()) return entryRefusal(session_, QStringLiteral("From Bene Code is Missing"));
        if (Text3->text().isEmpty()) return entryRefusal(session_, QStringLiteral("To Bene Code is Missing"));
        if (Text4->text().isEmpty()) return entryRefusal(session_, QStringLiteral("Agreement No is issing"));
        if (kit::allowed(session_, kPledgeEntryMenu, kit::Access::Add)) SaveData();
    });
}

void Pledge_Entry::Command3_Click() { close(); }

void Pledge_Entry::openModal(QWidget* screen)
{
    if (!screen) return;
    ownedWindow(screen);
    screen->setAttribute(Qt::WA_DeleteOnClose);
    screen->setWindowModality(Qt::ApplicationModal);
    screen->show();
}

void Pledge_Entry::mnuPledgeStock_Click()
{
    guarded(session_, [this] { openModal(openPledgeAnnexure(session_, AnnexureKind::Pledge, this)); });
}

void Pledge_Entry::mnuUnpledgeStock_Click()
{
    guarded(session_, [this] { openModal(openPledgeAnnexure(session_, AnnexureKind::Release, this)); });
}

void Pledge_Entry::mnuPledgeValuation_Click()
{
    const ScreenFactory* factory = MenuRegistry::standard().factory(QLatin1String(kEntryValuationKey));
    if (!factory) return;
    guarded(session_, [&] { openModal((*factory)(session_, this)); });
}

QWidget* openPledgeEntry(Session& session, QWidget* parent)
{
    return kit::openWhenAllowed<Pledge_Entry>(session, parent, kPledgeEntryMenu);
}

}  // namespace tamvex
