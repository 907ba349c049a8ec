#include "core/screen/LeaveWatch.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>

namespace tamvex::kit {

namespace {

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
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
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
