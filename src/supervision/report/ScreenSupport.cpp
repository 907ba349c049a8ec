#include "supervision/report/ScreenSupport.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>

#include "core/session/ErrorMessage.h"
#include "core/session/Session.h"
#include "platform/io/SafeFileName.h"
#include "platform/ui/FileExport.h"
#include "platform/ui/ReportGrid.h"
#include "platform/ui/Ui.h"

namespace tamvex::supv {

bool guarded(Session& session, const std::function<void()>& handler)
{
    try {
        handler();
        return true;
    } catch (const Refusal& r) {
        session.ui().busy(false);
        session.ui().message(r.text(), QStringLiteral("Validate"), Icon::Information);
    } catch (const std::exception& e) {
        ShowErrorMessage(session, e);
    }
    return false;
}

bool allowed(Session& session, const char* menuKey, Access access)
{
    // By Access: View, Add, Edit, Delete.
    static const char* const kRefusals[] = {"You have no rights to open this screen!", "You have no rights to add!",
                                            "You have no rights to update!", "You have no rights to delete!"};
    if (session.may(access, QString::fromLatin1(menuKey))) return true;
    session.ui().message(QString::fromLatin1(kRefusals[int(access)]), QStringLiteral("Validate"), Icon::Information);
    return false;
}

QDate boxDate(const QString& text)
{
    if (text.size() != 10) return {};
    return QDate::fromString(text, QStringLiteral("dd-MM-yyyy"));
}

QDate requireDate(const QString& text)
{
    const QDate d = boxDate(text);
    if (!d.isValid()) throw Refusal(QStringLiteral("Invalid Date"));
    return d;
}

namespace screen_support {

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
        if (event->type() == QEvent::FocusOut) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) handler_();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> handler_;
};

}  // namespace screen_support

void onLeave(QWidget* box, std::function<void()> handler) { new screen_support::LeaveWatcher(box, std::move(handler)); }

std::optional<QString> exportGridToProgramFolder(Session& session, const ReportGrid& grid, const QString& fileName,
                                                 const QString& what)
{
    const std::optional<QString> path = exportGridFile(session.ui(), grid, safeFilePath(session.programFolder(), fileName),
                                                       GridFile::Excel, GridExport{}, what);
    if (path)
        session.ui().message(QStringLiteral("File Successfully Exported : ") + *path, QStringLiteral("Message"), Icon::Information);
    return path;
}

QString dateText(const QDate& date) { return date.toString(QStringLiteral("dd-MM-yyyy")); }

}  // namespace tamvex::supv
