#include "payin/payin_files/PayinFileHooks.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

#include "payin/easiest/EasiestUploadScreen.h"
#include "payin/payin_edit/PayinEditExp.h"
#include "payin/payin_edit/PayinEditHooks.h"
#include "payin/payin_files/PayinExportButtons.h"

namespace tamvex::payin_files {

namespace {

// The layout below `root` that holds `w` directly.
QLayout* layoutHolding(QLayout* root, QWidget* w)
{
    if (!root) return nullptr;
    if (root->indexOf(w) >= 0) return root;
    for (int i = 0; i < root->count(); ++i)
        if (QLayout* found = layoutHolding(root->itemAt(i)->layout(), w)) return found;
    return nullptr;
}

// The screen's property that keeps the path the save dialog gave last.
const char* const kPickedPath = "pickedExportPath";

PayinBoxes boxesOf(payin::PayinEditExp& s)
{
    PayinBoxes b;
    b.settNo = s.settNo();
    b.execDate = s.Text9->text();
    b.path = s.Text12->text();
    b.refNo = s.Text8->text();
    b.client = s.Text3->text().trimmed();
    b.consolidate = s.Check2->isChecked();
    auto* newer = s.findChild<QCheckBox*>(QStringLiteral("chknewformatexport"));
    b.newFormat = newer && newer->isChecked();
    b.pickedPath = s.property(kPickedPath).toString();
    return b;
}

payin::PayinAction exportAction(PayinExport which)
{
    return [which](payin::PayinEditExp& s) {
        const QString shown = s.shown().settNo;
        runPayinExport(s.session(), &s, which, boxesOf(s), shown.isEmpty() ? std::nullopt : std::optional<QString>(shown));
    };
}

// "new format export" beside "Consolidate ISIN", and the picker beside "Export File Path".
void addControls(payin::PayinEditExp& s)
{
    if (!s.findChild<QCheckBox*>(QStringLiteral("chknewformatexport"))) {
        auto* newer = new QCheckBox(QStringLiteral("new format export"));
        newer->setObjectName(QStringLiteral("chknewformatexport"));
        if (auto* row = qobject_cast<QBoxLayout*>(layoutHolding(s.layout(), s.Check2)))
            row->insertWidget(row->indexOf(s.Check2) + 1, newer);
    }
    if (!s.findChild<QPushButton*>(QStringLiteral("Command8"))) {
        auto* pick = new QPushButton(QStringLiteral("..."));
        pick->setObjectName(QStringLiteral("Command8"));
        pick->setAutoDefault(false);
        pick->setMaximumWidth(32);
        if (auto* grid = qobject_cast<QGridLayout*>(layoutHolding(s.layout(), s.Text12))) {
            int row = 0, column = 0, rows = 0, columns = 0;
            grid->getItemPosition(grid->indexOf(s.Text12), &row, &column, &rows, &columns);
            grid->addWidget(pick, row, column + columns);
        }
        QObject::connect(pick, &QPushButton::clicked, &s, [&s] {
            const QString path = pickExportPath(s.session(), s.Text12->text(), s.settNo());
            if (path.isEmpty()) return;
            s.Text12->setText(path);
            s.setProperty(kPickedPath, path);
        });
    }
}

}  // namespace

void addPayinFileHooks(payin::PayinEditHooks& hooks)
{
    hooks.onOpen.push_back(addControls);
    hooks.buttons.push_back({QStringLiteral("Command7"), QStringLiteral("Export(F12)"), exportAction(PayinExport::NsdlPayin),
                             QKeySequence(Qt::Key_F12)});
    hooks.buttons.push_back(
        {QStringLiteral("Command22"), QStringLiteral("Early Payin(NSDL)"), exportAction(PayinExport::NsdlEarlyPayin)});
    hooks.buttons.push_back({QStringLiteral("Command21"), QStringLiteral("BSE Early Payin"), exportAction(PayinExport::BseEarlyPayin)});
    hooks.buttons.push_back({QStringLiteral("Command16"), QStringLiteral("Csv Export"), exportAction(PayinExport::Csv)});
    hooks.buttons.push_back({QStringLiteral("Command19"), QStringLiteral("Easiest(CDSL)"), [](payin::PayinEditExp& s) {
                                 if (s.settNo().isEmpty()) s.Combo1->setFocus();
                                 payin_easiest::openEasiestUpload(s.session(), &s, s.settNo(), s.Text10->text());
                             }});
}

}  // namespace tamvex::payin_files
