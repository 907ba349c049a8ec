#include "registers/common/RegisterBoxes.h"

#include <QLineEdit>
#include <QMenuBar>

#include "core/rules/DateRoutines.h"
#include "core/session/Session.h"
#include "platform/ui/Ui.h"

namespace tamvex::registers {

bool leaveDateBox(Session& session, QLineEdit& box, QLineEdit* copyTo, const QString& invalidText)
{
    QString text = box.text();
    if (text.isEmpty()) return false;
    if (NormalizeDateText(session, text)) {
        box.setText(session.gNormalizedDate);
        if (copyTo) copyTo->setText(session.gNormalizedDate);
        return true;
    }
    session.ui().message(invalidText, QStringLiteral("Validate"), Icon::Information);
    box.setFocus();
    return false;
}

OptionsMenu addOptionsMenu(QMenuBar& bar)
{
    QMenu* menu = bar.addMenu(QStringLiteral("&Options"));
    menu->setObjectName(QStringLiteral("m_option"));
    QAction* show = menu->addAction(QStringLiteral("Show"));
    show->setObjectName(QStringLiteral("m_show"));
    show->setShortcut(QKeySequence(Qt::Key_F8));
    QAction* exit = menu->addAction(QStringLiteral("Exit"));
    exit->setObjectName(QStringLiteral("m_exit"));
    return {show, exit};
}

}  // namespace tamvex::registers
