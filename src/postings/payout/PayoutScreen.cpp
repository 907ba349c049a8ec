#include "postings/payout/PayoutScreen.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <cmath>

#include "core/import/ImportScreenParts.h"
#include "core/rules/DateRoutines.h"
#include "core/screen/ScreenBlocks.h"
#include "core/screen/ShownChoices.h"
#include "core/session/Session.h"
#include "core/session/UserRights.h"
#include "platform/ui/DisplayFormat.h"
#include "platform/ui/EditGrid.h"
#include "platform/ui/FileExport.h"
#include "platform/ui/InputHelpers.h"
#include "platform/ui/ReportGrid.h"
#include "platform/ui/Ui.h"
#include "postings/PostingsScreenParts.h"
#include "postings/payout/Payout.h"

namespace tamvex {

const char* const kPayoutVoucherMenu = "payvou";

namespace payout_screen {

// Request grid columns.
constexpr int kUplDate = 1, kSno = 2, kCode = 3, kName = 4, kRemark = 5, kNseBal = 6, kAsked = 7, kClrBal = 8, kDemDr = 9,
              kMargin = 10, kUncl = 11, kBank = 12, kAcno = 13, kChqName = 14, kIfsc = 15, kNet = 16, kIssued = 17,
              kSelect = 18, kAmount = 19, kBankCode = 20, kChqNo = 21, kRowId = 22, kPost = 23, kAmtPost = 24, kDelete = 25;
// Export grid columns that differ.
constexpr int kExpBankCode = 18, kExpChqNo = 19, kExpPost = 20, kExpAmtPost = 21;

QString payoutMenuKey() { return QString::fromLatin1(kPayoutVoucherMenu); }

QString amount(const std::optional<double>& v) { return v ? postings_ui::shownAmount(*v) : QString(); }

QString plain(const std::optional<double>& v) { return v ? plainNumberText(*v) : QString(); }

const char* const kHeadings[] = {"UPL DATE", "S.NO", "CL CODE", "CL NAME", "CLRMK", "NSE BAL", "CLAMTREQ", "CLRBAL",
                                 "DEM_DR", "TOT MGN", "UNCL CHQNSE", "CL BANK", "CLBANKACNO", "NM", "IFSCCODE", "NET",
                                 "ISSUED AMT", "Select", "ISSUED AMT", "BANK A/C Code", "CHQ NO", "", "POST", "AMT POST", ""};
const char* const kExportHeadings[] = {"UPL DATE", "S.NO", "CL CODE", "CL NAME", "CLRMK", "NSE BAL", "CLAMTREQ",
                                       "CLRBAL", "DEM_DR", "TOT MGN", "UNCL CHQNSE", "CL BANK", "CLBANKACNO", "NM",
                                       "IFSCCODE", "NET", "ISSUED AMT", "BANK A/C Code", "CHQ NO", "POST", "AMT POST"};

// Columns 1 to 16 of both grids, for one request.
QStringList firstColumns(const QString& day, const payout::PayoutRequest& q, bool forExport)
{
    return {day,
            plain(q.sno),
            q.code,
            q.name,
            q.remark,
            amount(q.nseBal),
            amount(q.amountAsked),
            amount(q.clrBal),
            amount(q.demDr),
            amount(forExport ? q.exportMargin : q.margin),
            amount(q.unclChq),
            q.bank,
            q.account,
            q.chqName,
            q.ifsc,
            amount(forExport ? q.exportNet : q.net)};
}

}  // namespace payout_screen

Vou_Post::Vou_Post(Session& session, QWidget* parent) : QWidget(parent, Qt::Window), session_(session)
{
    auto* top = kit::windowWithRows(this, "Vou_Post", QStringLiteral("Vou Posting"));

    // A typed path keeps its case: file names are case-sensitive here.
    Text4 = postings_ui::fieldBox("Text4");
    Command2 = screenButton(QString(), "Command2");
    Command2->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    Command3 = screenButton(QStringLiteral("Import(F9)"), "Command3");
    Command3->setShortcut(QKeySequence(Qt::Key_F9));
    auto* file = new QHBoxLayout;
    file->addWidget(new QLabel(QStringLiteral("File Name")));
    file->addWidget(Text4, 1);
    file->addWidget(Command2);
    file->addWidget(Command3);
    top->addLayout(file);

    auto* frame = named(new QGroupBox(QStringLiteral("Vou Payout Posting")), "Frame1");
    auto* inner = new QVBoxLayout(frame);
    Text3 = postings_ui::upperFieldBox("Text3");
    Text5 = postings_ui::fieldBox("Text5", 10);
    Text1 = postings_ui::fieldBox("Text1");
    Text2 = postings_ui::fieldBox("Text2");
    Text6 = postings_ui::upperFieldBox("Text6");
    Check1 = named(new QCheckBox(QStringLiteral("Post ALL")), "Check1");
    Command1 = screenButton(QStringLiteral("&Show(F8)"), "Command1");
    Command1->setShortcut(QKeySequence(Qt::Key_F8));
    auto* g = new QGridLayout;
    kit::addCaptioned(g, 0, 0, "Code", Text3);
    g->addWidget(Command1, 0, 2);
    kit::addCaptioned(g, 0, 3, "VOU Date", Text5);
    kit::addCaptioned(g, 0, 5, "Narration", Text1);
    kit::addCaptioned(g, 1, 0, "Chq No", Text2);
    kit::addCaptioned(g, 1, 3, "Bank Code", Text6);
    g->addWidget(Check1, 1, 5);
    g->setColumnStretch(6, 1);
    inner->addLayout(g);
    Grid1 = named(new EditGrid, "Grid1");
    Grid1->setCols(payout_screen::kDelete + 1);
    Grid1->setRows(2);
    for (int c = 1; c <= payout_screen::kDelete; ++c) Grid1->setCellText(0, c, QString::fromLatin1(payout_screen::kHeadings[c - 1]));
    Grid1->setColumnCheckBox(payout_screen::kSelect, true);
    Grid1->setColumnCheckBox(payout_screen::kDelete, true);
    Grid1->setColumnHidden(payout_screen::kRowId, true);
    for (int c : {payout_screen::kUplDate, payout_screen::kSno, payout_screen::kCode, payout_screen::kName, payout_screen::kRemark, payout_screen::kNseBal, payout_screen::kAsked, payout_screen::kClrBal, payout_screen::kDemDr, payout_screen::kMargin, payout_screen::kUncl, payout_screen::kChqName, payout_screen::kIfsc, payout_screen::kNet,
                  payout_screen::kIssued, payout_screen::kRowId, payout_screen::kPost, payout_screen::kAmtPost})
        Grid1->setColumnLocked(c, true);
    Grid1->setColumnWidthChars(payout_screen::kName, 24);
    Grid1->setColumnWidthChars(payout_screen::kBank, 18);
    Grid1->setColumnWidthChars(payout_screen::kAcno, 18);
    inner->addWidget(Grid1, 3);
    Grid3 = kit::addGrid(inner, "Grid3");
    auto* buttons = new QHBoxLayout;
    kit::addButtons(buttons, {{Command7, "Save ", "Command7"},
                              {Command6, "Delete ", "Command6"},
                              {Command8, "Export", "Command8"},
                              {Command4, "Posting", "Command4"},
                              {Command5, "&Exit(Esc)", "Command5"}});
    inner->addLayout(buttons);
    top->addWidget(frame, 1);
    resize(1300, 700);

    // Settings and columns are read when the screen opens.
    kit::guarded(session_, [this] { payout::ensurePayoutColumns(session_); });
    Text5->setText(session_.today().toString(QStringLiteral("dd-MM-yyyy")));
    Text1->setText(QStringLiteral("BEING AMT PAID "));
    Grid3->setCols(22);
    Grid3->setRows(1);
    Grid3->setFixedRows(1);
    for (int c = 1; c <= 21; ++c) Grid3->setCellText(0, c, QString::fromLatin1(payout_screen::kExportHeadings[c - 1]));

    Grid1->leaveCell = [this](int row, int col, int, int) {
        if (row >= 1 && col == payout_screen::kAcno) GETDATA(row);
        return true;
    };
    // The account cell offers the row's client's registered accounts.
    connect(Grid1, &EditGrid::currentCellChanged, this, [this](int row, int col, int, int) {
        if (row < 1 || col != payout_screen::kAcno) return;
        const QString code = Grid1->cellText(row, payout_screen::kCode);
        QStringList accounts;
        kit::guarded(session_, [&] { accounts = payout::registeredAccounts(session_, code); });
        Grid1->setColumnList(payout_screen::kAcno, accounts);
    });
    connect(Grid1, &EditGrid::cellEdited, this, [this](int row, int col) {
        if (Grid1->isColumnCheckBox(col)) return;
        const QString text = Grid1->cellText(row, col);
        if (text != text.toUpper()) Grid1->setCellText(row, col, text.toUpper());
    });
    connect(Command1, &QPushButton::clicked, this, &Vou_Post::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Vou_Post::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &Vou_Post::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &Vou_Post::Command4_Click);
    connect(Command5, &QPushButton::clicked, this, &Vou_Post::Command5_Click);
    connect(Command6, &QPushButton::clicked, this, &Vou_Post::Command6_Click);
    connect(Command7, &QPushButton::clicked, this, &Vou_Post::Command7_Click);
    connect(Command8, &QPushButton::clicked, this, &Vou_Post::Command8_Click);
    connect(Check1, &QCheckBox::clicked, this, &Vou_Post::Check1_Click);
    kit::onLeave(Text5, [this] { ValidateDateTextBox(session_, *Text5); });
    kit::onLeave(Text2, [this] { Text2_LostFocus(); });
    kit::onLeave(Text6, [this] { Text6_LostFocus(); });
    exitOnEscape(this, [this] { Command5_Click(); });
    Text4->setFocus();
}

void Vou_Post::Command2_Click()
{
    const QString path = session_.ui().openFile(QStringLiteral("Open File To Import"), QString(),
                                                QStringLiteral("Csv Files (*.csv);;All Files (*.*)"));
    if (!path.isEmpty()) Text4->setText(path);
}

void Vou_Post::Command3_Click()
{
    if (!kit::allowedToImport(session_, payout_screen::payoutMenuKey(), Right::Add)) return;
    kit::guarded(session_, [this] {
        kit::HeldButtons held{Command3};
        if (payout::importPayoutRequests(session_, Text4->text()) == payout::ImportResult::FileMissing) Text4->setFocus();
    });
}

void Vou_Post::Command1_Click()
{
    kit::guarded(session_, [this] {
        SHOWDATA();
        GRIDDATA();
        shownCode_ = Text3->text();
        if (Grid1->rows() <= 2) tellNoDataFound(session_.ui(), QStringLiteral("payout requests imported today"));
    });
}

void Vou_Post::SHOWDATA()
{
    std::vector<payout::PayoutRequest> list;
    {
        BusyCursor busy(session_.ui());
        list = payout::listPayoutRequests(session_, Text3->text());
    }
    const QString day = session_.today().toString(QStringLiteral("dd-MM-yyyy"));
    Grid1->setRows(2);
    for (int c = 1; c <= payout_screen::kDelete; ++c) Grid1->setCellText(1, c, QString());
    Grid1->setRows(int(list.size()) + 2);
    std::vector<QStringList> rows;
    for (const payout::PayoutRequest& q : list) {
        QStringList cells = payout_screen::firstColumns(day, q, false);
        cells << payout_screen::amount(q.payable) << QString() << payout_screen::amount(q.payable) << QString() << QString()
              << (q.rowId ? QString::number(q.rowId) : QString()) << q.post << payout_screen::plain(q.amountPosted) << QString();
        rows.push_back(cells);
    }
    Grid1->setRowTexts(1, rows);
    for (int r = 1; r < Grid1->rows(); ++r) {
        Grid1->setChecked(r, payout_screen::kSelect, false);
        Grid1->setChecked(r, payout_screen::kDelete, false);
    }
    chequeNumbers();
}

void Vou_Post::GRIDDATA()
{
    const std::vector<payout::PayoutRequest> list = payout::listPayoutRequests(session_, Text3->text());
    const QString day = session_.today().toString(QStringLiteral("dd-MM-yyyy"));
    Grid3->setRows(int(list.size()) + 1);
    int r = 1;
    for (const payout::PayoutRequest& q : list) {
        QStringList cells = payout_screen::firstColumns(day, q, true);
        cells << payout_screen::amount(q.exportPayable) << QString() << QString() << q.post << payout_screen::plain(q.amountPosted);
        for (int c = 1; c <= 21; ++c) Grid3->setCellText(r, c, cells[c - 1]);
        ++r;
    }
    for (int c : {payout_screen::kNseBal, payout_screen::kAsked, payout_screen::kClrBal, payout_screen::kDemDr, payout_screen::kMargin, payout_screen::kUncl, payout_screen::kNet, payout_screen::kIssued}) {
        Grid3->setColumnNumeric(c, true);
        Grid3->setColumnAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    }
    Grid3->autoFitColumns(1, 21);
    chequeNumbers();
    bankCodes();
    Grid3->refresh();
}

void Vou_Post::chequeNumbers()
{
    const std::optional<qint64> first = payout::firstChequeNumber(Text2->text());
    if (!first) return;
    // A request paying 0.00 gets no voucher, so it takes no cheque number.
    qint64 next = *first;
    for (int r = 1; r < Grid1->rows(); ++r) {
        if (Grid1->cellText(r, payout_screen::kCode).isEmpty()) continue;
        bool ok = false;
        const double pays = Grid1->cellText(r, payout_screen::kAmount).trimmed().toDouble(&ok);
        const QString n = ok && std::abs(pays) < 0.005 ? QString() : QString::number(next++);
        Grid1->setCellText(r, payout_screen::kChqNo, n);
        if (r < Grid3->rows()) Grid3->setCellText(r, payout_screen::kExpChqNo, n);
    }
}

void Vou_Post::bankCodes()
{
    const QString code = Text6->text();
    if (code.isEmpty()) return;
    for (int r = 1; r < Grid1->rows(); ++r) {
        if (Grid1->cellText(r, payout_screen::kCode).isEmpty()) continue;
        Grid1->setCellText(r, payout_screen::kBankCode, code);
        if (r < Grid3->rows()) Grid3->setCellText(r, payout_screen::kExpBankCode, code);
    }
}

void Vou_Post::Text2_LostFocus()
{
    if (!chequeBoxReads()) return;
    chequeNumbers();
    Grid3->refresh();
}

bool Vou_Post::chequeBoxReads()
{
    if (Text2->text().trimmed().isEmpty() || payout::firstChequeNumber(Text2->text())) return true;
    session_.ui().message(QStringLiteral("Chq No \"%1\" does not begin with a number.").arg(Text2->text()), QStringLiteral("Validate"));
    return false;
}

void Vou_Post::Text6_LostFocus()
{
    bankCodes();
    Grid3->refresh();
}

void Vou_Post::GETDATA(int row)
{
    kit::guarded(session_, [this, row] {
        const QString account = Grid1->cellText(row, payout_screen::kAcno);
        const std::optional<payout::BankAccount> a = payout::bankAccount(session_, Grid1->cellText(row, payout_screen::kCode), account);
        if (!a) return;
        Grid1->setCellText(row, payout_screen::kBank, a->bank);
        Grid1->setCellText(row, payout_screen::kChqName, a->chqName);
        Grid1->setCellText(row, payout_screen::kIfsc, a->ifsc);
        if (row < Grid3->rows()) {
            Grid3->setCellText(row, payout_screen::kAcno, account);
            Grid3->setCellText(row, payout_screen::kBank, a->bank);
            Grid3->setCellText(row, payout_screen::kChqName, a->chqName);
            Grid3->setCellText(row, payout_screen::kIfsc, a->ifsc);
            Grid3->refresh();
        }
    });
}

void Vou_Post::Check1_Click()
{
    for (int r = 1; r < Grid1->rows() - 1; ++r) Grid1->setChecked(r, payout_screen::kSelect, Check1->isChecked());
}

void Vou_Post::Command7_Click()
{
    if (!kit::allowedToImport(session_, payout_screen::payoutMenuKey(), Right::Edit)) return;
    kit::guarded(session_, [this] {
        std::vector<payout::BankChoice> choices;
        for (int r = 1; r < Grid1->rows(); ++r)
            choices.push_back({Grid1->cellText(r, payout_screen::kRowId).toLongLong(), Grid1->cellText(r, payout_screen::kBank), Grid1->cellText(r, payout_screen::kAcno)});
        payout::saveBankChoices(session_, choices);
        Grid1->markSaved();
        session_.ui().message(QStringLiteral("Successfully Update"), QStringLiteral("Message"), Icon::Information);
    });
}

void Vou_Post::Command6_Click()
{
    if (!kit::allowedToImport(session_, payout_screen::payoutMenuKey(), Right::Delete)) return;
    kit::guarded(session_, [this] {
        std::vector<qint64> ids;
        for (int r = 1; r < Grid1->rows(); ++r)
            if (Grid1->isChecked(r, payout_screen::kDelete)) ids.push_back(Grid1->cellText(r, payout_screen::kRowId).toLongLong());
        const qint64 ticked = qint64(ids.size());
        const qint64 deleted = payout::deleteRequests(session_, ids);
        if (deleted == 0) {
            session_.ui().message(ticked == 0 ? QStringLiteral("No request is ticked for deletion: nothing was deleted.")
                                              : QStringLiteral("Every ticked request is posted: nothing was deleted."),
                                  QStringLiteral("Validate"));
            return;
        }
        session_.ui().message(QStringLiteral("Successfully Deleted\n%1 request%2 deleted%3.")
                                  .arg(deleted)
                                  .arg(deleted == 1 ? QString() : QStringLiteral("s"))
                                  .arg(deleted < ticked ? QStringLiteral(", %1 posted kept").arg(ticked - deleted) : QString()),
                              QStringLiteral("Message"), Icon::Information);
        SHOWDATA();
    });
}

void Vou_Post::Command8_Click()
{
    kit::guarded(session_, [this] {
        kit::requireShown(!shownCode_ || *shownCode_ == Text3->text(), kit::boxesChangedText());
        const QString what = QStringLiteral("the payout requests (press Show first)");
        if (!shownCode_ || Grid3->rows() <= 1) return tellNoDataToExport(session_.ui(), what);
        kit::exportGridToProgramFolder(session_, *Grid3, QStringLiteral("Payout_Report.xlsx"), what);
    });
}

void Vou_Post::Command4_Click()
{
    if (!kit::allowedToImport(session_, payout_screen::payoutMenuKey(), Right::Add)) return;
    kit::guarded(session_, [this] {
        kit::HeldButtons held{Command4};
        SaveData();
    });
}

void Vou_Post::SaveData()
{
    if (!chequeBoxReads()) return;
    payout::PayoutPosting p{Text5->text(), Text1->text(), {}};
    for (int r = 1; r < Grid1->rows(); ++r)
        p.lines.push_back({Grid1->isChecked(r, payout_screen::kSelect), Grid1->cellText(r, payout_screen::kRowId).toLongLong(), Grid1->cellText(r, payout_screen::kCode),
                           Grid1->cellText(r, payout_screen::kBank), Grid1->cellText(r, payout_screen::kAcno), Grid1->cellText(r, payout_screen::kAmount),
                           Grid1->cellText(r, payout_screen::kBankCode), Grid1->cellText(r, payout_screen::kChqNo)});
    const std::optional<int> written = payout::postPayoutVouchers(session_, p);
    // The grids show what is posted now, for the next Export.
    if (written && *written > 0) {
        SHOWDATA();
        GRIDDATA();
    }
}

void Vou_Post::Command5_Click() { close(); }

QWidget* openVouPost(Session& session, QWidget* parent)
{
    return kit::openNew<Vou_Post>(session, parent, kPayoutVoucherMenu);
}

}  // namespace tamvex
