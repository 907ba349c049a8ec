#include "core/screen/OptionsMenu.h"

#include <QMenuBar>

namespace tamvex::kit {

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

}  // namespace tamvex::kit
