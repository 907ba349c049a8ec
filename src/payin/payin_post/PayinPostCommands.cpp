#include "payin/payin_post/PayinPostCommands.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "core/lookups/MasterLookups.h"
#include "core/rules/DateRoutines.h"
#include "core/rules/SettlementRoutines.h"
#include "core/session/Session.h"
#include "payin/payin_edit/PayinEditExp.h"
#include "payin/payin_edit/PayinEditHooks.h"
#include "payin/payin_post/PayinAllocation.h"
#include "payin/payin_post/PayinGridRules.h"
#include "payin/payin_post/PayinPosting.h"
#include "payin/payin_reports/PayinReports.h"
#include "platform/ui/EditGrid.h"
#include "platform/ui/InputHelpers.h"
#include "platform/ui/Report.h"
#include "platform/ui/Ui.h"

namespace tamvex::payin {

namespace {

using namespace payin_post;

void focus(PayinEditExp& w, PayinField field)
{
    QWidget* box = field == PayinField::SettNo    ? static_cast<QWidget*>(w.Combo1)
                   : field == PayinField::ExecDate ? w.Text9
                   : field == PayinField::BenCode  ? w.Text16
                   : field == PayinField::RefNo    ? w.Text8
                                                   : nullptr;
    if (box) box->setFocus();
}

bool allowed(PayinEditExp& w, bool right)
{
    if (!right)
        w.session().ui().message(QStringLiteral("You may not change this screen's data."), QStringLiteral("Validate"));
    return right;
}

QString menuKey() { return QString::fromLatin1(kPayinEditMenu); }

PostOptions postOptions(PayinEditExp& w)
{
    return {.settNo = w.settNo(),
            .execDate = w.execDate(),
            .benCode = w.Text16->text(),
            .earlyPayin = w.Check12->isChecked(),
            .processAllBene = w.Check8->isChecked(),
            .cusaLedger = w.Check14->isChecked(),
            .dematNew = w.dematNew()};
}

payin_reports::PayinReportOptions reportOptions(PayinEditExp& w)
{
    using payin_reports::PayinOrder;
    payin_reports::PayinReportOptions o;
    o.settNo = w.settNo();
    o.execDate = w.execDate();
    o.client = w.Text3->text().trimmed();
    o.consolidate = w.Check2->isChecked();
    o.prePayin = w.Check4->isChecked();
    o.prePayinRefNo = w.Text15->text();
    o.layout = w.Option3->isChecked() ? 1 : 2;
    o.cdsl = w.Option5->isChecked();
    o.pageBreak = w.Check3->isChecked();
    o.order = w.Option1->isChecked()   ? PayinOrder::ClientScrip
              : w.Option2->isChecked() ? PayinOrder::ScripNameClient
              : w.Option7->isChecked() ? PayinOrder::BranchClientScrip
              : w.Option8->isChecked() ? PayinOrder::Isin
                                       : PayinOrder::None;
    return o;
}

void autoAllocate(PayinEditExp& w)
{
    if (!allowed(w, w.session().mayEdit(menuKey()))) return;
    const AllocateOptions o{.settNo = w.settNo(),
                            .benCode = w.Text16->text(),
                            .payinDate = w.payinDate(),
                            .processAllBene = w.Check8->isChecked(),
                            .cusaLedger = w.Check14->isChecked()};
    const AllocationResult r = AutoAllocate(w.session(), o);
    focus(w, r.refused);
    if (!r.failed && r.refused == PayinField::None && !o.payinDate.isValid() && !o.processAllBene) w.SHOWDATA();
}

void save(PayinEditExp& w)
{
    if (!allowed(w, w.session().mayEdit(menuKey()))) return;
    SaveOptions o{.settNo = w.settNo(),
                  .benCode = w.Text16->text(),
                  .refNo = w.Text8->text(),
                  .updateRefNo = w.Check6->isChecked(),
                  .processAllBene = w.Check8->isChecked()};
    for (int r = 1; r < w.Grid1->rows(); ++r)
        o.lines.push_back({w.Grid1->cellText(r, kColClient).trimmed(), w.Grid1->cellText(r, kColScrip).trimmed(),
                           w.Grid1->cellText(r, kColTrfBal)});
    o.post = postOptions(w);
    const AllocationResult r = SavePayin(w.session(), o);
    if (!r.failed && r.refused == PayinField::None) w.Grid1->markSaved();
    focus(w, r.posting.refused);
}

// The button, or one date of Show's per-date pass (asked once for the pass, counted there).
void post(PayinEditExp& w)
{
    PassPosting& pass = w.passPosting();
    if (!allowed(w, w.session().mayAdd(menuKey()))) {
        if (pass.confirmed) ++pass.failed;
        return;
    }
    PostOptions o = postOptions(w);
    o.confirmed = pass.confirmed;
    const PostResult r = UpdateDematLedger(w.session(), o);
    if (pass.confirmed) {
        pass.pairs += r.pairs;
        pass.cut += r.cut;
        if (r.failed || r.validateFailed || r.refused != PayinField::None) ++pass.failed;
    }
    focus(w, r.refused);
}

void update(PayinEditExp& w)
{
    if (allowed(w, w.session().mayEdit(menuKey())) && !refuseEmptyUpdateCode(w.session())) {
        const AllocationResult r = UpdatePayin(w.session(), w.settNo());
        if (!r.failed) w.Command2_Click();
    }
    // Every further use needs the access code again.
    w.Command23->hide();
    w.Text17->clear();
    w.Text17->show();
}

void deleteRun(PayinEditExp& w)
{
    if (!allowed(w, w.session().mayDelete(menuKey()))) return;
    const PostOptions p = postOptions(w);
    focus(w, DeletePayinRun(w.session(), {.settNo = p.settNo,
                                          .execDate = p.execDate,
                                          .refNo = w.Text8->text(),
                                          .cusaLedger = p.cusaLedger,
                                          .dematNew = p.dematNew})
                 .refused);
}

void benHolding(PayinEditExp& w)
{
    const auto report = payin_reports::ShowBenHoldReport(w.session(), w.settNo());
    if (!report) return focus(w, PayinField::SettNo);
    payin_reports::viewPayinReport(w.session(), *report, &w);
}

void view(PayinEditExp& w)
{
    Ui& ui = w.session().ui();
    if (w.settNo().isEmpty()) {
        ui.message(QStringLiteral("Settlement No is Missing!"), QStringLiteral("Validate"));
        return focus(w, PayinField::SettNo);
    }
    if (w.Text9->text().trimmed().isEmpty()) {
        ui.message(QStringLiteral("Execution Date is Missing!"), QStringLiteral("Validate"));
        return focus(w, PayinField::ExecDate);
    }
    payin_reports::viewPayinReport(w.session(), payin_reports::ShowSTTRep(w.session(), reportOptions(w)), &w);
}

void dosPrint(PayinEditExp& w) { payin_reports::payinDosPrint(w.session(), reportOptions(w)); }

// The boxes' checks: the client code, the execution date against the settlement's window.
void wireBoxes(PayinEditExp& w)
{
    PayinEditExp* screen = &w;
    upperCaseInput(w.Text22);
    QObject::connect(w.Text3, &QLineEdit::editingFinished, &w, [screen] {
        const QString code = screen->Text3->text().trimmed();
        if (code.isEmpty()) return;
        Session& session = screen->session();
        if (PartyExists(session, code)) {
            screen->Text4->setText(GetPartyName(session, code));
            return;
        }
        session.ui().message(QStringLiteral("Invalid Client Code!"), QStringLiteral("Validate"));
        screen->Text3->setFocus();
    });
    QObject::connect(w.Text9, &QLineEdit::editingFinished, &w, [screen] {
        Session& session = screen->session();
        ValidateDateTextBox(session, *screen->Text9);
        if (screen->settNo().isEmpty() || screen->Text9->text().trimmed().isEmpty() || !screen->execDate().isValid()) return;
        if (!IsValidExecutionDate(session, screen->Text9->text().trimmed(), screen->settNo())) screen->Text9->clear();
    });
}

// "Pwd" shows "Update" on the access code; leaving "Trf. Bal." applies its rule.
void wire(PayinEditExp& w)
{
    wireBoxes(w);
    PayinEditExp* screen = &w;
    auto warned = std::make_shared<bool>(false);
    QObject::connect(w.Text17, &QLineEdit::textChanged, &w, [screen, warned](const QString& typed) {
        if (updateCodeMatches(screen->session(), typed)) {
            screen->Command23->show();
            screen->Text17->hide();
        } else if (!typed.isEmpty() && !*warned) {
            *warned = refuseEmptyUpdateCode(screen->session());
        }
    });
    EditGrid* grid = w.Grid1;
    auto previous = grid->leaveCell;
    grid->leaveCell = [screen, grid, previous](int row, int col, int newRow, int newCol) {
        if (previous && !previous(row, col, newRow, newCol)) return false;
        if (col == kColTrfBal && row >= 1 && row < grid->rows()) {
            const TrfBalLeft left = leaveTrfBal(grid->cellText(row, kColSettBal), grid->cellText(row, kColTrfBal),
                                                grid->cellText(row, kColRate));
            if (left.trfBal != grid->cellText(row, kColTrfBal)) grid->setCellText(row, kColTrfBal, left.trfBal);
            grid->setCellText(row, kColValuation, left.valuation);
        }
        screen->TotalValuation();
        return true;
    };
}

}  // namespace

void hookPayinPostSteps(PayinEditHooks& hooks)
{
    hooks.autoAllocate = autoAllocate;
    hooks.save = save;
    hooks.updateDematLedger = post;
    hooks.update = update;
    hooks.deleteRun = deleteRun;
    hooks.benHolding = benHolding;
    hooks.onOpen.push_back(wire);
    hooks.buttons.push_back({QStringLiteral("Command13"), QStringLiteral("View(F11)"), view, QKeySequence(Qt::Key_F11)});
    hooks.buttons.push_back({QStringLiteral("Command14"), QStringLiteral("Dos Print(F12)"), dosPrint});
}

}  // namespace tamvex::payin
