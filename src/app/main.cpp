// The program tamvex: the main window on the installation's settings.
#include <clocale>

#include <QApplication>

#include "core/MainWindow.h"
#include "core/MenuRegistry.h"
#include "core/Session.h"
#include "core/Settings.h"
#include "daily_collateral/screens/DailyCollateralScreens.h"
#include "imports/ImportScreens.h"
#include "platform/ui/QtUi.h"
#include "platform/ui/Ui.h"
#include "supervision/report/SupervisionScreens.h"
#include "weekly/WeeklyScreens.h"
#include "weekly/exports/ExportReportsMenu.h"
#include "weekly/holding/HoldingExport.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Qt takes the workstation's locale into the C library; numbers in SQL functions and files use ".".
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setApplicationName(tamvex::applicationTitle());

    tamvex::QtUi ui;
    tamvex::Settings settings;
    tamvex::Session session(ui, settings);
    session.endProgram = [] { QApplication::exit(0); };

    tamvex::registerDailyCollateralScreens(tamvex::MenuRegistry::standard());
    tamvex::registerImportScreens(tamvex::MenuRegistry::standard());
    tamvex::registerWeeklyScreens(tamvex::MenuRegistry::standard());
    tamvex::registerExportReportsScreens(tamvex::MenuRegistry::standard());
    tamvex::holding::registerHoldingStatementExport();
    tamvex::registerSupervisionScreens(tamvex::MenuRegistry::standard());

    tamvex::Main window(session);
    window.show();
    return app.exec();
}
