#include "payin/payin_post/PayinPostCommands.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "core/session/ErrorMessage.h"
#include "core/session/Session.h"
#include "payin/payin_post/PayinAllocation.h"
#include "payin/payin_post/PayinGridRules.h"
#include "payin/payin_post/PayinPosting.h"
#include "payin/payin_reports/PayinReports.h"
#include "platform/ui/EditGrid.h"
#include "platform/ui/Report.h"
#include "platform/ui/Ui.h"

namespace tamvex::payin_post {

namespace {

constexpr int kClientCol = 1, kScripCol = 3, kSettBalCol = 6, kTrfBalCol = 9, kRateCol = 11, kValueCol = 12;

// The screen's controls, found by name when a command runs.
class ScreenState {
public:
    ScreenState(QWidget& screen, Session& session, PayinScreenHooks hooks)
        : screen_(screen), session_(session), hooks_(std::move(hooks))
    {
    }
    template <class T>
    T* find(const char* name) const
    {
        return screen_.findChild<T*>(QLatin1String(name));
    }
    QString text(const char* name) const
    {
        if (auto* e = find<QLineEdit>(name)) return e->text();
        if (auto* c = find<QComboBox>(name)) return c->currentText();
        return {};
    }
    bool ticked(const char* name) const
    {
        if (auto* c = find<QCheckBox>(name)) return c->isChecked();
        if (auto* r = find<QRadioButton>(name)) return r->isChecked();
        return false;
    }
    QDate execDate() const { return QDate::fromString(text("Text9").trimmed(), QStringLiteral("dd-MM-yyyy")); }
    void focus(PayinField field) const
    {
        const char* name = field == PayinField::SettNo    ? "Combo1"
                           : field == PayinField::ExecDate ? "Text9"
                           : field == PayinField::BenCode  ? "Text16"
                           : field == PayinField::RefNo    ? "Text8"
                                                           : nullptr;
        if (!name) return;
        if (QWidget* w = screen_.findChild<QWidget*>(QLatin1String(name))) w->setFocus();
    }
    bool right(bool allowed) const
    {
        if (!allowed)
            session_.ui().message(QStringLiteral("You may not change this screen's data."), QStringLiteral("Validate"));
        return allowed;
    }
    // Runs a command; a failure it does not handle itself is shown.
    void guarded(const std::function<void()>& work) const
    {
        try {
            work();
        } catch (const std::exception& e) {
            session_.ui().busy(false);
            ShowErrorMessage(session_, e);
        }
    }
    PostOptions post() const
    {
        return {.settNo = text("Combo1"),
                .execDate = execDate(),
                .benCode = text("Text16"),
                .earlyPayin = ticked("Check12"),
                .processAllBene = ticked("Check8"),
                .cusaLedger = ticked("Check14"),
                .dematNew = hooks_.dematNew ? hooks_.dematNew() : false};
    }
    payin_reports::PayinReportOptions report() const
    {
        using payin_reports::PayinOrder;
        payin_reports::PayinReportOptions o;
        o.settNo = text("Combo1");
        o.execDate = execDate();
        o.client = text("Text3").trimmed();
        o.consolidate = ticked("Check2");
        o.prePayin = ticked("Check4");
        o.prePayinRefNo = text("Text15");
        o.layout = ticked("Option3") ? 1 : 2;
        o.cdsl = ticked("Option5");
        o.pageBreak = ticked("Check3");
        o.order = ticked("Option1")   ? PayinOrder::ClientScrip
                  : ticked("Option2") ? PayinOrder::ScripNameClient
                  : ticked("Option7") ? PayinOrder::BranchClientScrip
                  : ticked("Option8") ? PayinOrder::Isin
                                      : PayinOrder::None;
        return o;
    }

    QWidget& screen_;
    Session& session_;
    PayinScreenHooks hooks_;
    bool codeWarned_ = false;
};

void onClick(QWidget& screen, const char* name, const std::function<void()>& f)
{
    if (auto* b = screen.findChild<QPushButton*>(QLatin1String(name))) QObject::connect(b, &QPushButton::clicked, &screen, f);
}

void onMenu(QWidget& screen, const char* name, const std::function<void()>& f)
{
    if (auto* a = screen.findChild<QAction*>(QLatin1String(name))) QObject::connect(a, &QAction::triggered, &screen, f);
}

}  // namespace

void TotalValuation(const EditGrid& grid, QLineEdit& total)
{
    QStringList values;
    for (int r = 1; r < grid.rows(); ++r) values << grid.cellText(r, kValueCol);
    total.setText(totalValuation(values));
}

void attachPayinPostCommands(QWidget& screen, Session& session, const PayinScreenHooks& hooks)
{
    auto st = std::make_shared<ScreenState>(screen, session, hooks);
    const QString menu = QLatin1String(kPayinMenuKey);

    onClick(screen, "Command4", [st, menu] {  // Auto Allocate
        if (!st->right(st->session_.mayEdit(menu))) return;
        st->guarded([&] {
            const AllocateOptions o{.settNo = st->text("Combo1"),
                                    .benCode = st->text("Text16"),
                                    .payinDate = st->hooks_.payinDate ? st->hooks_.payinDate() : QDate(),
                                    .processAllBene = st->ticked("Check8")};
            const AllocationResult r = AutoAllocate(st->session_, o);
            st->focus(r.refused);
            if (!r.failed && r.refused == PayinField::None && !o.payinDate.isValid() && !o.processAllBene && st->hooks_.showData)
                st->hooks_.showData();
        });
    });
    onClick(screen, "Command5", [st, menu] {  // Save(F9)
        if (!st->right(st->session_.mayEdit(menu))) return;
        st->guarded([&] {
            SaveOptions o{.settNo = st->text("Combo1"),
                          .benCode = st->text("Text16"),
                          .refNo = st->text("Text8"),
                          .updateRefNo = st->ticked("Check6"),
                          .processAllBene = st->ticked("Check8")};
            if (auto* grid = st->find<EditGrid>("Grid1"))
                for (int r = 1; r < grid->rows(); ++r)
                    o.lines.push_back({grid->cellText(r, kClientCol).trimmed(), grid->cellText(r, kScripCol).trimmed(),
                                       grid->cellText(r, kTrfBalCol)});
            o.post = st->post();
            st->focus(SavePayin(st->session_, o).posting.refused);
        });
    });
    onClick(screen, "Command6", [st, menu] {  // Update Demat Ledger
        if (!st->right(st->session_.mayAdd(menu))) return;
        st->guarded([&] { st->focus(UpdateDematLedger(st->session_, st->post()).refused); });
    });

    // "Update" behind the access code of "Pwd".
    auto* update = st->find<QPushButton>("Command23");
    auto* pwd = st->find<QLineEdit>("Text17");
    if (update && pwd) {
        update->setVisible(false);
        QObject::connect(pwd, &QLineEdit::textChanged, &screen, [st, update, pwd](const QString& typed) {
            if (updateCodeMatches(st->session_, typed)) {
                update->setVisible(true);
                pwd->setVisible(false);
            } else if (!typed.isEmpty() && !st->codeWarned_) {
                st->codeWarned_ = refuseEmptyUpdateCode(st->session_);
            }
        });
        QObject::connect(update, &QPushButton::clicked, &screen, [st, menu, update, pwd] {
            if (!st->right(st->session_.mayEdit(menu))) return;
            st->guarded([&] {
                if (refuseEmptyUpdateCode(st->session_)) return;
                const AllocationResult r = UpdatePayin(st->session_, st->text("Combo1"));
                if (!r.failed && st->hooks_.show) st->hooks_.show();
            });
            update->setVisible(false);
            pwd->clear();
            pwd->setVisible(true);
        });
    }

    // Leaving a cell: the "Trf. Bal." rule, then the total valuation.
    if (auto* grid = st->find<EditGrid>("Grid1")) {
        auto previous = grid->leaveCell;
        grid->leaveCell = [st, grid, previous](int row, int col, int newRow, int newCol) {
            if (previous && !previous(row, col, newRow, newCol)) return false;
            if (col == kTrfBalCol && row >= 1 && row < grid->rows()) {
                const TrfBalLeft left = leaveTrfBal(grid->cellText(row, kSettBalCol), grid->cellText(row, kTrfBalCol),
                                                    grid->cellText(row, kRateCol));
                if (left.trfBal != grid->cellText(row, kTrfBalCol)) grid->setCellText(row, kTrfBalCol, left.trfBal);
                grid->setCellText(row, kValueCol, left.valuation);
            }
            if (auto* total = st->find<QLineEdit>("Text14")) TotalValuation(*grid, *total);
            return true;
        };
    }

    onMenu(screen, "m_delete", [st, menu] {
        if (!st->right(st->session_.mayDelete(menu))) return;
        st->guarded([&] {
            const PostOptions p = st->post();
            const DeleteResult r = DeletePayinRun(
                st->session_, {.settNo = p.settNo, .execDate = p.execDate, .refNo = st->text("Text8"), .cusaLedger = p.cusaLedger,
                               .dematNew = p.dematNew});
            st->focus(r.refused);
        });
    });

    if (!hooks.reports) return;
    onMenu(screen, "m_benhold", [st] {
        st->guarded([&] {
            const auto report = payin_reports::ShowBenHoldReport(st->session_, st->text("Combo1"));
            if (!report) return st->focus(PayinField::SettNo);
            payin_reports::viewPayinReport(st->session_, *report, &st->screen_);
        });
    });
    onClick(screen, "Command13", [st] {  // View(F11)
        st->guarded([&] {
            if (st->text("Combo1").isEmpty()) {
                st->session_.ui().message(QStringLiteral("Settlement No is Missing!"), QStringLiteral("Validate"));
                return st->focus(PayinField::SettNo);
            }
            if (st->text("Text9").trimmed().isEmpty()) {
                st->session_.ui().message(QStringLiteral("Execution Date is Missing!"), QStringLiteral("Validate"));
                return st->focus(PayinField::ExecDate);
            }
            payin_reports::viewPayinReport(st->session_, payin_reports::ShowSTTRep(st->session_, st->report()), &st->screen_);
        });
    });
    onClick(screen, "Command14", [st] {  // Dos Print(F12)
        st->guarded([&] { payin_reports::payinDosPrint(st->session_, st->report()); });
    });
}

}  // namespace tamvex::payin_post
