#include "core/screen/LeaveWatch.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>

namespace tamvex::kit {

namespace {

// The focus goes to the screen's Exit button: the box is not checked, so Exit always closes.
bool leavingForExit()
{
    const auto* button = qobject_cast<const QAbstractButton*>(QApplication::focusWidget());
    return button && QString(button->text()).remove(QLatin1Char('&')).trimmed().startsWith(QLatin1String("Exit"), Qt::CaseInsensitive);
}

class LeaveWatcher : public QObject {
public:
    LeaveWatcher(QWidget* box, std::function<void()> handler) : QObject(box), handler_(std::move(handler))
    {
        box->installEventFilter(this);
        if (auto* combo = qobject_cast<QComboBox*>(box); combo && combo->lineEdit()) combo->lineEdit()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusOut && !running_) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && !leavingForExit()) {
                running_ = true;
                handler_();
                running_ = false;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> handler_;
    bool running_ = false;
};

}  // namespace

void onLeave(QWidget* box, std::function<void()> handler) { new LeaveWatcher(box, std::move(handler)); }

}  // namespace tamvex::kit
