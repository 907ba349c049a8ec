#include "postings/voucher_correction/VouReverseScreen.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/import/ImportScreenParts.h"
#include "core/rules/DateRoutines.h"
#include "core/screen/Refusal.h"
#include "core/screen/ScreenBlocks.h"
#include "core/screen/ScreenSupport.h"
#include "core/session/Session.h"
#include "platform/ui/DisplayFormat.h"
#include "platform/ui/EditGrid.h"
#include "platform/ui/InputHelpers.h"
#include "platform/ui/Ui.h"
#include "postings/PostingsScreenParts.h"

namespace tamvex {

const char* const kVouReverseMenu = "vou_reverse";

namespace vr {

constexpr int kParty = 1, kNarr = 2, kBill = 3, kDebit = 4, kCredit = 5, kRowId = 6, kChq = 7;
constexpr int kRows = 14;

}  // namespace vr

Vou_Reverse::Vou_Reverse(Session& session, QWidget* parent) : QWidget(parent, Qt::Window), session_(session)
{
    auto* top = kit::windowWithRows(this, "Vou_Reverse", QStringLiteral("Vou Reverse Entry"));
    Text1 = named(new QLineEdit, "Text1");
    Text1->setMaxLength(10);
    Text3 = named(new QLineEdit, "Text3");
    Text3->setMaxLength(30);
    Text2 = named(new QLineEdit, "Text2");
    Text4 = named(new QLineEdit, "Text4");
    for (QLineEdit* t : {Text2, Text4}) {
        t->setReadOnly(true);
        t->setAlignment(Qt::AlignRight);
    }
    selectAllOnFocus(Text1);
    selectAllOnFocus(Text3);
    enterAsTab(Text1);
    upperCaseInput(Text3);
    Command4 = screenButton(QStringLiteral("&Save(F9)"), "Command4");
    Command4->setShortcut(QKeySequence(Qt::Key_F9));
    Command2 = screenButton(QStringLiteral("&Exit(Esc)"), "Command2");
    auto* g = new QGridLayout;
    kit::addCaptioned(g, 0, 0, "Voucher Date", Text1);
    kit::addCaptioned(g, 0, 2, "Voucher No", Text3);
    g->setColumnStretch(4, 1);
    top->addLayout(g);

    Grid1 = named(new EditGrid, "Grid1");
    Grid1->setCols(vr::kChq + 1);
    const char* headings[] = {"Party Code", "Narration", "Bill No", "Debit", "Credit", "Vou RowID", "CHQ NO"};
    for (int c = vr::kParty; c <= vr::kChq; ++c) Grid1->setCellText(0, c, QString::fromLatin1(headings[c - 1]));
    Grid1->setColumnLocked(vr::kBill, true);
    Grid1->setColumnLocked(vr::kRowId, true);
    Grid1->setColumnWidthChars(vr::kParty, 12);
    Grid1->setColumnWidthChars(vr::kNarr, 40);
    Grid1->setColumnWidthChars(vr::kBill, 18);
    Grid1->setColumnWidthChars(vr::kDebit, 14);
    Grid1->setColumnWidthChars(vr::kCredit, 14);
    Grid1->setColumnWidthChars(vr::kRowId, 10);
    Grid1->setColumnWidthChars(vr::kChq, 12);
    Grid1->setRows(vr::kRows);
    top->addWidget(Grid1, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(Command4);
    bottom->addWidget(Command2);
    bottom->addStretch();
    bottom->addWidget(new QLabel(QStringLiteral("Total Debit")));
    bottom->addWidget(Text2);
    bottom->addWidget(new QLabel(QStringLiteral("Total Credit")));
    bottom->addWidget(Text4);
    top->addLayout(bottom);
    resize(1100, 560);

    Grid1->leaveCell = [this](int, int col, int, int) {
        if (col == vr::kDebit || col == vr::kCredit) totaldrcr();
        return true;
    };
    connect(Text3, &QLineEdit::returnPressed, this, [this] {
        SHOWDATA();
        Grid1->setFocus();
    });
    connect(Command4, &QPushButton::clicked, this, &Vou_Reverse::Command4_Click);
    connect(Command2, &QPushButton::clicked, this, &Vou_Reverse::Command2_Click);
    kit::onLeave(Text1, [this] { Text1_LostFocus(); });
    exitOnEscape(this, [this] { Command2_Click(); });
    SHOWDATA();
    Text1->setFocus();
}

void Vou_Reverse::Text1_LostFocus()
{
    if (Text1->text().isEmpty()) return;
    QString text = Text1->text();
    if (NormalizeDateText(session_, text)) return Text1->setText(text);
    session_.ui().message(QStringLiteral("Invalid Date"), QStringLiteral("Validate"), Icon::Information);
    Text1->setFocus();
}

void Vou_Reverse::SHOWDATA()
{
    kit::guarded(session_, [this] {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        struct Restore {
            ~Restore() { QApplication::restoreOverrideCursor(); }
        } restore;
        const std::optional<QDate> date = parseDate(Text1->text());
        loaded_ = voucher::loadVoucher(session_, date.value_or(QDate()), Text3->text());
        Grid1->setRows(1);
        Grid1->setRows(vr::kRows);
        for (size_t i = 0; i < loaded_.size(); ++i) {
            const int r = int(i) + 1;
            if (Grid1->rows() == r + 1) Grid1->setRows(r + 2);  // one spare empty row after the last
            const voucher::VoucherRow& v = loaded_[i];
            Grid1->setCellText(r, vr::kParty, v.party);
            Grid1->setCellText(r, vr::kNarr, v.narr);
            Grid1->setCellText(r, vr::kBill, v.billNo);
            Grid1->setCellText(r, vr::kDebit, postings_ui::shownAmount(v.debit));
            Grid1->setCellText(r, vr::kCredit, postings_ui::shownAmount(v.credit));
            Grid1->setCellText(r, vr::kRowId, v.located.locator.toString());
            Grid1->setCellText(r, vr::kChq, v.chqNo);
        }
        totaldrcr();
    });
}

std::vector<voucher::VoucherEdit> Vou_Reverse::lines() const
{
    std::vector<voucher::VoucherEdit> out;
    for (int r = 1; r < Grid1->rows(); ++r) {
        voucher::VoucherEdit e{Grid1->cellText(r, vr::kParty), Grid1->cellText(r, vr::kNarr), Grid1->cellText(r, vr::kChq),
                               Grid1->cellText(r, vr::kDebit), Grid1->cellText(r, vr::kCredit), nullptr};
        if (size_t(r - 1) < loaded_.size() && !Grid1->cellText(r, vr::kRowId).isEmpty()) e.loaded = &loaded_[size_t(r - 1)];
        out.push_back(e);
    }
    return out;
}

void Vou_Reverse::totaldrcr()
{
    // The last row is the spare empty one.
    std::vector<voucher::VoucherEdit> shown = lines();
    if (!shown.empty()) shown.pop_back();
    const voucher::VoucherTotals t = voucher::voucherTotals(shown);
    Text2->setText(postings_ui::shownAmount(t.debit));
    Text4->setText(postings_ui::shownAmount(t.credit));
}

void Vou_Reverse::Command4_Click()
{
    if (!kit::allowedToImport(session_, QString::fromLatin1(kVouReverseMenu), Right::Edit)) return;
    totaldrcr();
    if (Text2->text() != Text4->text())
        return session_.ui().message(QStringLiteral("Amount Mismatch"), QStringLiteral("Validate"), Icon::Warning);
    kit::guarded(session_, [this] {
        if (loaded_.empty())
            throw kit::Refusal(QStringLiteral("No voucher %1 of %2 is shown; nothing was updated").arg(Text3->text().trimmed(), Text1->text()));
        const std::vector<voucher::VoucherEdit> edits = lines();
        if (const std::optional<QString> no = voucher::correctionRefusal(session_, edits))
            return session_.ui().message(*no, QStringLiteral("Validate"), Icon::Warning);
        kit::HeldButtons held{Command4};
        const int written = voucher::saveVoucher(session_, edits);
        if (written == 0) throw kit::Refusal(QStringLiteral("No line has a party; nothing was updated"));
        session_.ui().message(QStringLiteral("Voucher Updated Successfully\n\n%1 row(s) written").arg(written), QStringLiteral("Message"),
                              Icon::Information);
        SHOWDATA();  // the rows again, where they now are
    });
}

void Vou_Reverse::Command2_Click() { close(); }

QWidget* openVouReverse(Session& session, QWidget* parent)
{
    return kit::openNew<Vou_Reverse>(session, parent, kVouReverseMenu);
}

}  // namespace tamvex
