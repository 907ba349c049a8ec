// The stock pledge statement, opened by the weekly funds-and-securities screen's menu entry
// "Pledge Report" after a login: View shows the report window, Export writes the PDF files.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

#include "app/ProgramScreens.h"
#include "core/LoginTestHelpers.h"
#include "core/shell/MainWindow.h"
#include "core/shell/MenuRegistry.h"
#include "support/InsertRow.h"
#include "support/TopWindows.h"

namespace tamvex::test {
namespace {

class PledgeStatementMenu : public LoginDbTest {};

TEST_P(PledgeStatementMenu, OpensFromTheWeeklyScreenViewsAndExports)
{
    for (const auto& [code, name] : {std::pair{"C1", "ANIL"}, {"C2", "BINA"}})
        insertRow(db(), "SYSADM.PARTYMST", {{"PAR_CODE", code}, {"PAR_NAME", name}, {"GROUPCODE", "Sundry Debtors/Creditors"},
                                            {"GROUPLEVEL1", "Sundry Debtors/Creditors"}});
    insertRow(db(), "SYSADM.SHAREMST", {{"SH_CODE", "X"}, {"ISINCODE", "INX000000001"}, {"SH_NAME", "XCO"}});
    insertRow(db(), "SYSADM.RATEFILE", {{"RATE_CODE", "X"}, {"RDATE", QDate(2024, 6, 15)}, {"CLOS", 100}, {"RATE_VAR", 20}});
    for (const char* c : {"C1", "C2"}) {
        insertRow(db(), "SYSADM.SECURITYDEPOSIT", {{"CLIENTCD", c}, {"SCRIPCD", "X"}, {"DQTYCREDIT", 10}, {"TRXDATE", QDate(2024, 6, 1)}});
        insertRow(db(), "SYSADM.PARTYTRN", {{"PARTY_CD", c}, {"DEBIT", 500}, {"WDATE", QDate(2024, 6, 1)}});
    }
    registerProgramScreens(MenuRegistry::standard());
    Main main(s());
    logInAdministrator(main);
    main.menuControl("finsec")->trigger();
    QApplication::processEvents();
    QWidget* weekly = QApplication::activeWindow();
    ASSERT_TRUE(weekly && weekly != &main);
    QAction* plgrep = weekly->findChild<QAction*>("plgrep");
    ASSERT_TRUE(plgrep && plgrep->isEnabled());
    plgrep->trigger();
    QApplication::processEvents();
    QWidget* screen = visibleTopWindow("Stk_Pledge");
    ASSERT_TRUE(screen);
    EXPECT_EQ(control<QLineEdit>(*screen, "Text1")->text(), "15-06-2024");
    EXPECT_EQ(control<QLineEdit>(*screen, "Text3")->text(), "15-06-2024");  // no earlier F&O margin file
    QString seen;
    closeNextModal(&seen);
    control<QPushButton>(*screen, "Command1")->click();
    EXPECT_EQ(seen, "FrmMG13") << ui().messageTexts().join(" | ").toStdString();
    control<QLineEdit>(*screen, "Text2")->setText("C2");
    ui().clearShown();
    control<QPushButton>(*screen, "Command3")->click();
    EXPECT_EQ(ui().messageTexts(),
              QStringList({"PLEDGE Report Exported\n1 file in " + QDir(s().programFolder()).filePath("15062024")}));
    EXPECT_TRUE(control<QLineEdit>(*screen, "Text2")->text().isEmpty());
    const QDir folder(QDir(s().programFolder()).filePath("15062024"));
    EXPECT_EQ(folder.entryList(QDir::Files), QStringList({"PLEDGE_15062024_C2.pdf"}));
    closeWindowsBut(&main);
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TAMVEX_ON_ENGINES(PledgeStatementMenu);

}  // namespace
}  // namespace tamvex::test
