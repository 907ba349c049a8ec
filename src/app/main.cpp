// The program tamvex: the main window on the installation's settings.
#include <clocale>

#include <QApplication>
#include <QDir>

#include "app/ProgramScreens.h"
#include "core/schema/OwnTable.h"
#include "core/session/ProgramLog.h"
#include "core/session/Session.h"
#include "core/session/Settings.h"
#include "core/shell/MainWindow.h"
#include "core/shell/MenuRegistry.h"
#include "platform/ui/QtUi.h"
#include "platform/ui/Ui.h"

int main(int argc, char** argv)
{
    // The program's own tables are those defined before main.
    tamvex::freezeOwnTableRegistry();
    QApplication app(argc, argv);
    // Qt takes the workstation's locale into the C library; numbers in SQL functions and files use ".".
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setApplicationName(tamvex::applicationTitle());
    tamvex::startProgramLog(QDir(tamvex::Settings::defaultDataFolder()).filePath(QStringLiteral("tamvex.log")));

    tamvex::QtUi ui;
    tamvex::Settings settings;
    tamvex::Session session(ui, settings);
    session.endProgram = [] { QApplication::exit(0); };

    tamvex::registerProgramScreens(tamvex::MenuRegistry::standard());

    tamvex::Main window(session);
    window.show();
    return app.exec();
}
