#include "postings/masters/SlabSetBoxes.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>

#include "core/screen/ScreenSupport.h"
#include "core/session/Session.h"
#include "platform/ui/EditGrid.h"
#include "platform/ui/InputHelpers.h"
#include "platform/ui/Ui.h"
#include "postings/masters/SlabSets.h"

namespace tamvex::masters {

namespace {

class FocusWatch : public QObject {
public:
    FocusWatch(QObject* parent, std::function<void()> f) : QObject(parent), f_(std::move(f)) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) f_();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> f_;
};

}  // namespace

void newSlabBoxes(Session& session, const SetTable& table, const QString& code, const QString& label, QLineEdit& start,
                  QLineEdit& end)
{
    kit::guarded(session, [&] {
        const auto fresh = newSlab(session, table, code, label);
        if (!fresh) {
            session.ui().message(QStringLiteral("Latest Date Range Must Be Selected"), QStringLiteral("Error"), Icon::Information);
            return;
        }
        start.setEnabled(true);
        end.setText(fresh->end);
        start.setText(fresh->start);
    });
}

void onGotFocus(QComboBox* box, std::function<void()> gotFocus) { box->installEventFilter(new FocusWatch(box, std::move(gotFocus))); }

QComboBox* rangeListBox(std::function<void()> gotFocus)
{
    auto* box = named(new QComboBox, "Combo5");
    box->setMinimumContentsLength(21);
    onGotFocus(box, std::move(gotFocus));
    return box;
}

QLineEdit* slabDateBox(const char* name)
{
    auto* box = named(new QLineEdit, name);
    box->setEnabled(false);
    box->setMaxLength(10);
    selectAllOnFocus(box);
    return box;
}

void upperCaseCells(EditGrid* grid)
{
    QObject::connect(grid, &EditGrid::cellEdited, grid, [grid](int row, int col) {
        const QString t = grid->cellText(row, col);
        if (t != t.toUpper()) grid->setCellText(row, col, t.toUpper());
    });
}

}  // namespace tamvex::masters
