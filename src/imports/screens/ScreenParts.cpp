#include "imports/screens/ScreenParts.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFocusEvent>
#include <QLineEdit>

#include "core/session/ErrorMessage.h"
#include "core/session/Session.h"
#include "imports/samples/ImportSamples.h"
#include "platform/ui/Ui.h"

namespace tamvex::importscreen {

namespace {

class LostFocusFilter : public QObject {
public:
    LostFocusFilter(QLineEdit* box, std::function<void()> check) : QObject(box), check_(std::move(check)) {}
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::FocusOut || running_) return false;
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) return false;
        running_ = true;
        check_();
        running_ = false;
        return false;
    }

private:
    std::function<void()> check_;
    bool running_ = false;
};

}  // namespace

void guarded(Session& session, const std::function<void()>& handler)
{
    try {
        handler();
    } catch (const std::exception& e) {
        ShowErrorMessage(session, e);
    }
}

bool allowed(Session& session, const QString& menuKey, Right right)
{
    // By Right: View, Add, Edit, Delete.
    static const char* const kRefusals[] = {"You have no rights to open this screen!", "You have no rights to import!",
                                            "You have no rights to update!", "You have no rights to delete!"};
    if (session.may(right, menuKey)) return true;
    session.ui().message(QString::fromLatin1(kRefusals[int(right)]), QStringLiteral("Validate"), Icon::Information);
    return false;
}

void pickImportFile(Session& session, QLineEdit* box)
{
    QString start = QFileInfo(box->text()).absolutePath();
    if (box->text().isEmpty() || !QFileInfo(start).isDir()) start = importDialogFolder(session);
    const QString path = session.ui().openFile(QStringLiteral("Open File To Import"), start,
                                               QStringLiteral("Csv Files (*.csv);;All Files (*.*)"));
    if (!path.isEmpty()) box->setText(QDir::toNativeSeparators(path));
}

void onLostFocus(QLineEdit* box, std::function<void()> check)
{
    box->installEventFilter(new LostFocusFilter(box, std::move(check)));
}

HeldButtons::HeldButtons(std::initializer_list<QWidget*> buttons) : run_(buttons.size() ? *buttons.begin() : nullptr)
{
    for (QWidget* b : buttons)
        if (b && b->isEnabled()) {
            b->setEnabled(false);
            buttons_.push_back(b);
        }
}

HeldButtons::~HeldButtons()
{
    for (QWidget* b : buttons_) b->setEnabled(true);
}

}  // namespace tamvex::importscreen
