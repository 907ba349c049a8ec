// The import screens offscreen: opened from the main menu after a login, their load step,
// the File Type switch, the Import buttons held while an import runs, the custom frame's
// list and update, and the rights they ask for.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QAbstractItemModel>
#include <QTableView>

#include "ImportFixture.h"
#include "core/LoginTestHelpers.h"
#include "core/shell/MainWindow.h"
#include "core/shell/MenuRegistry.h"
#include "core/shell/rights/MenuRights.h"
#include "imports/ImportScreens.h"
#include "imports/screens/ApiImportScreen.h"
#include "imports/screens/ClearingImportScreen.h"
#include "platform/db/Catalog.h"
#include "platform/ui/ReportGrid.h"
#include "platform/ui/Ui.h"
#include "support/Controls.h"

using namespace tamvex;
using tamvex::test::control;

namespace {

QWidget* openWindow(const char* name)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String(name) && w->isVisible()) return w;
    return nullptr;
}

}  // namespace

class ImportScreens : public test::LoginDbTest {
protected:
    void SetUp() override
    {
        LoginDbTest::SetUp();
        ensureClearingImportTables(s());
    }
    void TearDown() override
    {
        screen_.reset();
        LoginDbTest::TearDown();
    }
    // The screen opened as the menu opens it, with every right.
    template <class S>
    S& open(QWidget* (*opener)(Session&, QWidget*))
    {
        if (!s().gUserRights) s().gUserRights = std::make_shared<UserRights>(UserRights::unrestricted());
        QWidget* w = opener(s(), nullptr);
        if (!w) throw std::logic_error("not opened");
        screen_.reset(w);
        w->show();
        QApplication::processEvents();
        return *static_cast<S*>(w);
    }
    template <class W>
    W* c(const char* name)
    {
        return control<W>(*screen_, name);
    }
    void choose(const QString& fileType)
    {
        auto* combo = c<QComboBox>("Combo2");
        combo->setCurrentIndex(combo->findText(fileType));
        emit combo->activated(combo->currentIndex());
    }
    QString file(const QString& name, const QStringList& lines)
    {
        const QString p = files_.filePath(name);
        TextFile f(p);
        f.writeLines(lines);
        f.commit();
        return p;
    }

    QStringList rows(const QString& sql, const Binds& binds = {}) { return test::tableRows(db(), sql, binds); }
    qint64 count(const QString& table) { return test::tableCount(db(), table); }

    std::unique_ptr<QWidget> screen_;
    QTemporaryDir files_;
};

TEST_P(ImportScreens, OpenFromTheMainMenuAfterLogin)
{
    para();
    capUser("ADMIN", "S3CRET", "00");
    MenuRegistry registry;
    registerImportScreens(registry);
    Main window(s(), registry);
    window.show();
    control<QLineEdit>(window, "Text4")->setText("ADMIN");
    control<QLineEdit>(window, "Text5")->setText("S3CRET");
    control<QPushButton>(window, "Command3")->click();
    QApplication::processEvents();
    ASSERT_TRUE(window.menuControl("mg01im")->isEnabled());
    ASSERT_TRUE(window.menuControl("Api_f")->isEnabled());

    window.menuControl("mg01im")->trigger();
    QApplication::processEvents();
    QWidget* mg01 = openWindow("Mg01");
    ASSERT_TRUE(mg01);
    EXPECT_EQ(mg01->windowTitle(), "MG01/MG05/VANDU Imp");
    EXPECT_EQ(control<QLineEdit>(*mg01, "Text1")->text(), "15-06-2024");
    EXPECT_EQ(control<QLineEdit>(*mg01, "Text6")->text(), "15-06-2024");
    EXPECT_EQ(control<QComboBox>(*mg01, "Combo2")->currentText(), "MG01");
    EXPECT_EQ(control<QComboBox>(*mg01, "Combo2")->count(), 13);
    for (const char* hidden : {"Command3", "Text4", "Label3"}) EXPECT_TRUE(control<QWidget>(*mg01, hidden)->isHidden()) << hidden;
    for (const char* table : {"SUPERVISION", "UCC_CODE", "COM_SETTLED_CLIENTS"})
        EXPECT_TRUE(Catalog(db()).tableExists("SYSADM", table)) << table;

    window.menuControl("Api_f")->trigger();
    QApplication::processEvents();
    QWidget* api = openWindow("Imp_API");
    ASSERT_TRUE(api);
    EXPECT_EQ(api->windowTitle(), "Import API");
    EXPECT_TRUE(control<QRadioButton>(*api, "Option4")->isChecked());
    EXPECT_TRUE(Catalog(db()).tableExists("SYSADM", "API_FIN"));
    mg01->close();
    api->close();
    QApplication::processEvents();
}

TEST_P(ImportScreens, LoadCompletesAnOlderRegistrationTable)
{
    db().exec("DROP TABLE SYSADM.UCC_CODE");
    db().exec("CREATE TABLE SYSADM.UCC_CODE (CODE VARCHAR(10), EXCH VARCHAR(10), FILETYPE VARCHAR(1))");
    db().exec("INSERT INTO SYSADM.UCC_CODE (CODE, EXCH, FILETYPE) VALUES ('C1', 'NSE', 'C')");
    open<Mg01>(openMg01);
    QStringList names;
    for (const CatalogColumn& col : Catalog(db()).columns("SYSADM", "UCC_CODE")) names << col.name;
    EXPECT_EQ(names, (QStringList{"CODE", "EXCH", "FILETYPE", "TDATE", "SEG", "ACTIVE", "PANNO", "EMAIL", "MOBILENO", "BANKAC",
                                  "DEMATACNO", "INCOMERNG", "ACTIVE_COUNT"}));
    const auto row = db().first("SELECT CODE, TDATE, SEG, ACTIVE FROM SYSADM.UCC_CODE");
    ASSERT_TRUE(row);
    EXPECT_EQ(row->text(0), "C1");
    EXPECT_TRUE(row->isNull(1) && row->isNull(2) && row->isNull(3));
    screen_.reset();
    open<Mg01>(openMg01);  // again: nothing changes
    EXPECT_EQ(Catalog(db()).columns("SYSADM", "UCC_CODE").size(), 13u);
}

TEST_P(ImportScreens, FileTypeShowsTheRepledgeControls)
{
    open<Mg01>(openMg01);
    choose("REPLEDGE_HOLD_NSDL");
    for (const char* shown : {"Command3", "Text4", "Label3"}) EXPECT_FALSE(c<QWidget>(shown)->isHidden()) << shown;
    choose("UCC-NSE");
    for (const char* hidden : {"Command3", "Text4", "Label3"}) EXPECT_TRUE(c<QWidget>(hidden)->isHidden()) << hidden;
}

TEST_P(ImportScreens, ImportHoldsItsButtonsAndCountsRecords)
{
    open<Mg01>(openMg01);
    ui().pick(file("UCC_NSE.txt", [] {
        QStringList lines;
        for (int i = 0; i < 2500; ++i)
            lines << QStringLiteral("C|C%1").arg(i, 6, 10, QLatin1Char('0')) + QString(82, '|') + QStringLiteral("A");
        return lines;
    }()));
    c<QPushButton>("Command4")->click();
    EXPECT_EQ(ui().pickersShown, QStringList{"Open File To Import"});
    choose("UCC-NSE");
    std::vector<bool> enabledWhileRunning;
    QObject::connect(c<QLineEdit>("Text2"), &QLineEdit::textChanged, [&] {
        for (const char* b : {"Command1", "Command3", "Command7", "Command8"})
            enabledWhileRunning.push_back(c<QPushButton>(b)->isEnabled());
    });
    c<QPushButton>("Command1")->click();
    EXPECT_EQ(ui().messageTexts(), QStringList{test::imported(2500, 2500).text});
    EXPECT_EQ(c<QLineEdit>("Text2")->text(), "2500");
    ASSERT_EQ(enabledWhileRunning.size(), 12u);  // three updates, four buttons each
    EXPECT_TRUE(std::none_of(enabledWhileRunning.begin(), enabledWhileRunning.end(), [](bool b) { return b; }));
    for (const char* b : {"Command1", "Command3", "Command7", "Command8"}) EXPECT_TRUE(c<QPushButton>(b)->isEnabled()) << b;
    EXPECT_EQ(count("UCC_CODE"), 2500);

    // An empty Date stops before anything; a missing file gets the focus back.
    ui().clearShown();
    c<QLineEdit>("Text1")->clear();
    c<QPushButton>("Command1")->click();
    EXPECT_EQ(ui().messageTexts(), QStringList{"Date is Missing!"});
    EXPECT_TRUE(c<QLineEdit>("Text1")->hasFocus());
    c<QLineEdit>("Text1")->setText("15-06-2024");
    c<QLineEdit>("Text3")->setText(files_.filePath("none.txt"));
    ui().clearShown();
    c<QPushButton>("Command1")->click();
    EXPECT_EQ(ui().messageTexts(), QStringList{"File Name is  Missing or Invalid!"});
    EXPECT_TRUE(c<QLineEdit>("Text3")->hasFocus());
}

TEST_P(ImportScreens, ClosingTheScreenDuringAnImportStopsItAndChangesNothing)
{
    open<Mg01>(openMg01);
    choose("UCC-NSE");
    c<QLineEdit>("Text3")->setText(file("UCC_NSE.txt", [] {
        QStringList lines;
        for (int i = 0; i < 2500; ++i)
            lines << QStringLiteral("C|C%1").arg(i, 6, 10, QLatin1Char('0')) + QString(82, '|') + QStringLiteral("A");
        return lines;
    }()));
    // The screen as the menu opens it: deleted when it closes.
    QPointer<QWidget> screen = screen_.release();
    screen->setAttribute(Qt::WA_DeleteOnClose);
    // The title-bar x while the first progress step shows.
    ui().duringStep = [&](qint64) {
        if (screen) screen->close();
    };
    control<QPushButton>(*screen, "Command1")->click();
    ui().duringStep = nullptr;
    ASSERT_TRUE(screen);
    EXPECT_EQ(ui().messageTexts(), QStringList{RunStopped().what()});
    EXPECT_EQ(count("UCC_CODE"), 0);
    EXPECT_FALSE(ui().progressOpen);
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(screen);
}

TEST_P(ImportScreens, EscapeAndExitCloseTheScreen)
{
    for (const char* how : {"Esc", "Exit(Esc)"}) {
        SCOPED_TRACE(how);
        open<Mg01>(openMg01);
        if (how == std::string("Esc")) {
            QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(c<QLineEdit>("Text3"), &esc);
        } else {
            EXPECT_EQ(c<QPushButton>("Command2")->text(), how);
            c<QPushButton>("Command2")->click();
        }
        QApplication::processEvents();
        EXPECT_FALSE(screen_->isVisible());
    }
}

TEST_P(ImportScreens, NcdexReaderOfTheFirm)
{
    const QString pipe = file("ncdex.txt", {"SR|MEMBER|CLIENT", "1|00123|P1|NAME"});
    for (const char* company : {"JORLA COMMODITIES LTD", "NAVKAR SHARES LTD"}) {
        db().exec("DELETE FROM SYSADM.UCC_CODE");
        ui().clearShown();
        s().gCompanyName = company;
        open<Mg01>(openMg01);
        choose("UCC-NCDEX");
        c<QLineEdit>("Text3")->setText(pipe);
        c<QPushButton>("Command1")->click();
        const bool jorla = s().gCompanyName.startsWith("JORLA");
        EXPECT_EQ(count("UCC_CODE"), jorla ? 1 : 0) << company;
        // The comma reader finds no field 4 in a pipe file.
        EXPECT_EQ(ui().messages.at(0).title, jorla ? "Message" : "Error") << company;
        screen_.reset();
    }
}

TEST_P(ImportScreens, CustomFrameListsAndUpdatesRows)
{
    for (auto [code, date, seg] : std::initializer_list<std::tuple<const char*, QDate, const char*>>{
             {"C2", QDate(2024, 6, 15), "CM"}, {"C1", QDate(2024, 6, 15), "CM"}, {"C3", QDate(2024, 6, 14), "FO"}})
        db().exec("INSERT INTO SYSADM.UCC_CODE (CODE, EXCH, TDATE, SEG, ACTIVE) VALUES (:C, 'NSE', :D, :S, 'Y')",
                  {{"C", code}, {"D", date}, {"S", seg}});
    open<Mg01>(openMg01);
    auto* grid = c<ReportGrid>("Grid1");
    c<QPushButton>("Command5")->click();
    ASSERT_EQ(grid->rows(), 3);
    EXPECT_EQ(grid->cellText(0, 1), "TDATE");
    EXPECT_EQ(grid->cellText(1, 2), "C1");
    c<QLineEdit>("Text6")->clear();
    c<QPushButton>("Command5")->click();
    ASSERT_EQ(grid->rows(), 4);
    EXPECT_EQ(grid->cellText(1, 2), "C3");  // oldest date first
    c<QComboBox>("Combo1")->setEditText("FO");
    c<QComboBox>("Combo3")->setEditText("NSE");
    c<QPushButton>("Command5")->click();
    ASSERT_EQ(grid->rows(), 2);
    EXPECT_EQ(grid->cellText(1, 2), "C3");
    c<QComboBox>("Combo1")->setEditText("");
    c<QComboBox>("Combo3")->setEditText("");
    c<QPushButton>("Command5")->click();

    // A header pick leaves the edit row; a row pick fills it.
    emit grid->view()->clicked(grid->view()->model()->index(0, 1));
    EXPECT_EQ(c<QLineEdit>("Text8")->text(), "");
    emit grid->view()->clicked(grid->view()->model()->index(2, 1));
    EXPECT_EQ(c<QLineEdit>("Text9")->text(), "15-06-2024");
    EXPECT_EQ(c<QLineEdit>("Text8")->text(), "C1");
    EXPECT_EQ(c<QComboBox>("Combo5")->currentText(), "NSE");
    EXPECT_EQ(c<QComboBox>("Combo4")->currentText(), "CM");
    c<QComboBox>("Combo6")->setEditText("N");
    ui().clearShown();
    c<QPushButton>("Command8")->click();
    EXPECT_EQ(ui().messages, (std::vector<Shown>{{"Record Update Successfully", "Message", Icon::Information}}));
    EXPECT_EQ(c<QLineEdit>("Text8")->text(), "");
    EXPECT_EQ(rows("SELECT CODE, ACTIVE FROM SYSADM.UCC_CODE ORDER BY CODE"), (QStringList{"C1|N", "C2|Y", "C3|Y"}));

    // The cleared edit row matches nothing, and says so.
    ui().clearShown();
    c<QPushButton>("Command8")->click();
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].title, "Validate");
    EXPECT_EQ(rows("SELECT CODE, ACTIVE FROM SYSADM.UCC_CODE ORDER BY CODE"), (QStringList{"C1|N", "C2|Y", "C3|Y"}));

    // The frame's own import: Seg and Exch first.
    c<QLineEdit>("Text7")->setText(file("custom.csv", {"CODE,EXCH,TDATE,SEG,ACTIVE", "C9,NSE,15-06-2024,CM,Y"}));
    ui().clearShown();
    c<QPushButton>("Command7")->click();
    EXPECT_EQ(ui().messageTexts(), QStringList{"Segment is missing,"});
    c<QComboBox>("Combo1")->setEditText("CM");
    c<QComboBox>("Combo3")->setEditText("NSE");
    ui().clearShown();
    c<QPushButton>("Command7")->click();
    EXPECT_EQ(ui().messageTexts(), QStringList{test::imported(1, 1).text});
    EXPECT_EQ(c<QLineEdit>("Text5")->text(), "1");
    EXPECT_EQ(rows("SELECT CODE FROM SYSADM.UCC_CODE WHERE TDATE = :D ORDER BY CODE", {{"D", QDate(2024, 6, 15)}}),
              QStringList{"C9"});
}

TEST_P(ImportScreens, CustomFrameOpensOnTheLatestListAndSaysWhenItFindsNone)
{
    // No list yet: the frame opens on today.
    open<Mg01>(openMg01);
    EXPECT_EQ(c<QLineEdit>("Text6")->text(), "15-06-2024");
    ui().clearShown();
    c<QPushButton>("Command5")->click();
    EXPECT_EQ(ui().messages, (std::vector<Shown>{{"No data found for the registrations of 15-06-2024", "Validate", Icon::Information}}));
    screen_.reset();

    // The latest list on or before today, not one dated later.
    for (auto [code, date] : std::initializer_list<std::pair<const char*, QDate>>{
             {"C1", QDate(2024, 6, 13)}, {"C2", QDate(2024, 6, 14)}, {"C3", QDate(2024, 6, 20)}})
        db().exec("INSERT INTO SYSADM.UCC_CODE (CODE, EXCH, TDATE, SEG, ACTIVE) VALUES (:C, 'NSE', :D, 'CM', 'Y')",
                  {{"C", code}, {"D", date}});
    open<Mg01>(openMg01);
    EXPECT_EQ(c<QLineEdit>("Text6")->text(), "14-06-2024");
    ui().clearShown();
    c<QPushButton>("Command5")->click();
    EXPECT_TRUE(ui().messages.empty());
    auto* grid = c<ReportGrid>("Grid1");
    ASSERT_EQ(grid->rows(), 2);
    EXPECT_EQ(grid->cellText(1, 2), "C2");
    c<QComboBox>("Combo1")->setEditText("FO");
    c<QComboBox>("Combo3")->setEditText("NSE");
    c<QPushButton>("Command5")->click();
    EXPECT_EQ(grid->rows(), 1);
    EXPECT_EQ(ui().messageTexts(), QStringList{"No data found for the registrations of 14-06-2024, Seg FO, Exch NSE"});
}

TEST_P(ImportScreens, RepledgeUpdateTakesTheAccountOfTheSettings)
{
    s().settings().setValue("Firms/RepledgeAccount", "RPLG01");
    db().exec("INSERT INTO SYSADM.SUBCLIENT (CLIENTCD, DPCODE, DPACNO) VALUES ('PLG', 'IN300999', '10009999')");
    open<Mg01>(openMg01);
    choose("REPLEDGE_HOLD_NSDL");
    c<QLineEdit>("Text3")->setText(file("hold.csv", {"header", "I1,U1,IN300999,10000001,IN300999,10009999,INE1,X,D1,1,1,0,0,0,3000,9,02,"}));
    c<QPushButton>("Command1")->click();
    c<QPushButton>("Command3")->click();
    EXPECT_EQ(rows("SELECT CLIENTCD, DEBIT FROM SYSADM.DEMATLGR_REPLEDGE"), QStringList{"PLG|3"});
    c<QLineEdit>("Text4")->setText("ANY");
    c<QPushButton>("Command3")->click();
    EXPECT_EQ(rows("SELECT CLIENTCD FROM SYSADM.DEMATLGR_REPLEDGE"), QStringList{"RPLG01"});
    EXPECT_EQ(ui().messageTexts().count("Data Insert into Table DEMATLGR_REPLEDGE  Successfully"), 2);
}

// A missing right is refused naming the right and the entry an administrator grants it on.
TEST_P(ImportScreens, RightsOfTheUser)
{
    s().gUserRights = std::make_shared<UserRights>(QHash<QString, QString>{{"mg01im", "01000"}, {"Api_f", "00000"}});
    EXPECT_EQ(openImpApi(s(), nullptr), nullptr);
    EXPECT_EQ(ui().messageTexts(), QStringList{"You have no rights to open this screen!\n"
                                               "It needs the \"View\" right of \"API Files\" (Utilities > Security)."});
    open<Mg01>(openMg01);
    c<QLineEdit>("Text3")->setText(file("m.csv", {"Cash component   "}));
    ui().clearShown();
    c<QPushButton>("Command1")->click();
    c<QPushButton>("Command8")->click();
    EXPECT_EQ(ui().messageTexts(),
              (QStringList{"You have no rights to add!\nIt needs the \"ADD\" right of \"MG01/MG05/MG11 File Import\" (Utilities > Security).",
                           "You have no rights to update!\nIt needs the \"Edit\" right of \"MG01/MG05/MG11 File Import\" (Utilities > Security)."}));
}

TEST_P(ImportScreens, ApiScreenImportsTheChosenKind)
{
    open<Imp_API>(openImpApi);
    c<QLineEdit>("Text3")->setText(file("fin.csv", {"header", "F1,15-06-2024,1,2,NAME" + QString(21, ',')}));  // 26 fields
    c<QPushButton>("Command6")->click();
    EXPECT_EQ(ui().messageTexts(), QStringList{"Date is Missing!"});
    EXPECT_TRUE(c<QLineEdit>("Text1")->hasFocus());
    c<QLineEdit>("Text1")->setText("15-06-2024");
    c<QRadioButton>("Option5")->setChecked(true);
    ui().clearShown();
    c<QPushButton>("Command6")->click();
    EXPECT_EQ(ui().messageTexts(), QStringList{test::imported(1, 1).text});
    EXPECT_EQ(rows("SELECT A, E FROM SYSADM.API_FIN"), QStringList{"F1|NAME"});
    EXPECT_EQ(count("API_HOLD"), 0);
}

TAMVEX_ON_ENGINES(ImportScreens);
