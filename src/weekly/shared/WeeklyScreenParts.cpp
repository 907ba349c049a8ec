#include "weekly/shared/WeeklyScreenParts.h"

#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <exception>

#include "core/schema/ParaOptions.h"
#include "core/session/ErrorMessage.h"
#include "core/session/Session.h"
#include "platform/db/Db.h"
#include "platform/ui/InputHelpers.h"
#include "platform/ui/Ui.h"

namespace tamvex::weekly {

QLineEdit* box(const char* name, int maxLength)
{
    auto* edit = named(new QLineEdit, name);
    if (maxLength > 0) edit->setMaxLength(maxLength);
    return edit;
}

QLineEdit* entryBox(QWidget* screen, const char* name, int maxLength)
{
    auto* edit = named(new QLineEdit(screen), name);
    if (maxLength > 0) edit->setMaxLength(maxLength);
    selectAllOnFocus(edit);
    enterAsTab(edit);
    return edit;
}

QComboBox* listBox(const char* name)
{
    auto* combo = named(new QComboBox, name);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    return combo;
}

void FocusOuts::add(QWidget* widget, std::function<void()> handler)
{
    handlers_.emplace_back(widget, std::move(handler));
    widget->installEventFilter(this);
}

bool FocusOuts::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut)
        for (const auto& [widget, handler] : handlers_)
            if (widget == watched) handler();
    return QObject::eventFilter(watched, event);
}

void fillFirstColumn(Session& session, QComboBox* list, const QString& sql)
{
    list->clear();
    for (const Row& r : session.db().rows(sql)) list->addItem(r.text(0));
}

void fillGroupLevels(Session& session, QComboBox* list)
{
    fillFirstColumn(session, list,
                    QStringLiteral("SELECT DISTINCT GROUPLEVEL1 FROM %1 WHERE GROUPLEVEL1 IS NOT NULL ORDER BY GROUPLEVEL1")
                        .arg(session.table(QStringLiteral("PARTYMST"))));
}

void loadPostingOptions(Session& session, const QString& column, QString& value)
{
    ensureParaOptions(session);
    if (const auto para = session.db().first(QStringLiteral("SELECT CLIENT_POSTINGDATE, INCL_COM, %1 FROM %2 LIMIT 1")
                                                 .arg(column, session.table(QStringLiteral("PARA"))))) {
        session.gClientPostingDate = para->isNull(0) ? QStringLiteral("Y") : para->text(0);
        session.gInclCom = para->isNull(1) ? QStringLiteral("N") : para->text(1);
        value = para->isNull(2) ? QStringLiteral("N") : para->text(2);
    }
}

void saveWhenValid(Session& session, const QString& menuKey, const std::optional<QString>& tooLong,
                   const std::function<void()>& save)
{
    if (!mayDo(session, menuKey, Right::Edit, QStringLiteral("save"))) return;
    if (tooLong) {
        session.ui().message(*tooLong, QStringLiteral("Validate"), Icon::Information);
        return;
    }
    guarded(session, save);
}

void guarded(Session& session, const std::function<void()>& handler)
{
    try {
        handler();
    } catch (const std::exception& e) {
        session.ui().busy(false);
        ShowErrorMessage(session, e);
    }
}

bool mayChange(Session& session, const char* menuKey, Right right)
{
    if (session.may(right, QLatin1String(menuKey))) return true;
    session.ui().message(QStringLiteral("You may not change this screen's data."), QStringLiteral("Validate"), Icon::Information);
    return false;
}

bool mayView(Session& session, const char* menuKey)
{
    if (session.mayView(QLatin1String(menuKey))) return true;
    session.ui().message(QStringLiteral("You may not view this screen."), QStringLiteral("Validate"), Icon::Information);
    return false;
}

bool mayDo(Session& session, const QString& menuKey, Right right, const QString& what)
{
    if (session.may(right, menuKey)) return true;
    session.ui().message(QStringLiteral("You have no right to %1 on this screen.").arg(what), QStringLiteral("Validate"));
    return false;
}

bool mayOpen(Session& session, const QString& menuKey)
{
    if (session.mayView(menuKey)) return true;
    session.ui().message(QStringLiteral("You have no right to view this screen."), QStringLiteral("Validate"));
    return false;
}

}  // namespace tamvex::weekly
