// The early pay-in screen opened from its menu: settings at load, the settlement look-up and its
// Next Date, Show, Posting once, the delete password and Delete, and the file import from the
// chosen folder.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>

#include "core/import/ImportSamples.h"
#include "core/schema/ParaOptions.h"
#include "core/session/Session.h"
#include "core/session/Settings.h"
#include "platform/ui/ReportGrid.h"
#include "postings/PostingsScreens.h"
#include "postings/early_payin/EarlyPayinScreen.h"
#include "postings/early_payin/EarlyPayinSettings.h"
#include "support/Controls.h"
#include "support/MenuScreens.h"
#include "support/TableRows.h"

using namespace tamvex;
using tamvex::test::control;

class EarlyPayinScreen : public test::MenuScreensTest<> {
protected:
    void registerScreens(MenuRegistry& registry) override { registerPostingsScreens(registry); }
    void loggedIn() override
    {
        ensureParaOptions(s());
        if (db().scalar("SELECT COUNT(*) FROM SYSADM.PARA").toLongLong() == 0) para();
        db().exec("UPDATE SYSADM.PARA SET EARLY_CONTROLAC = 'EPICTRL', EARLY_SCROLL = NULL, EARLY_FILE = 'N'");
        // PERIODFROM a Friday before a Monday holiday: the Next Date is the Tuesday.
        db().exec("INSERT INTO SYSADM.SETTFILE (SETTNO, PERIODFROM, PAYINDATE, PAYOUTDATE) VALUES"
                  " ('N2024110', :F, :P, :O), ('NG2024110', :F, :P, :O)",
                  {{"F", QDate(2024, 6, 14)}, {"P", QDate(2024, 6, 19)}, {"O", QDate(2024, 6, 20)}});
        db().exec("INSERT INTO SYSADM.HOLIDAY (HDATE) VALUES (:H)", {{"H", QDate(2024, 6, 17)}});
        db().exec("INSERT INTO SYSADM.DEMATLGR (DDATE, SCROLLDATE, SETTNO, CLIENTCD, SCRIPCD, CREDIT, DEBIT, TRXTYPE, REMARK)"
                  " VALUES (:D, :D, 'N2024110', 'C1', 'S1', 100, 0, 'C', 'EDIS')",
                  {{"D", QDate(2024, 6, 14)}});
        db().exec("INSERT INTO SYSADM.TRNMAST_SUMM (TRN_SETTNO, TRN_CLIENTCD, TRN_SCRIP, TRN_QTY, TRN_MKTRATE, TRN_BROKTYPE)"
                  " VALUES ('N2024110', 'C1', 'S1', -60, 10, 'DL'), ('N2024110', 'C1', 'S1', -20, 12.5, 'DL')");
    }
};

TEST_P(EarlyPayinScreen, ShowPostOnceAndDeleteFromTheMenu)
{
    logIn();
    QWidget* screen = openFromMenu(early_payin::kEarlyPayinMenu, "Early_Payin");
    ASSERT_TRUE(screen);
    auto* w = static_cast<early_payin::Early_Payin*>(screen);
    EXPECT_EQ(screen->windowTitle(), "Early Payin Posting");
    EXPECT_EQ(control<QLineEdit>(*screen, "Text3")->text(), "EPICTRL");
    EXPECT_TRUE(control<QCheckBox>(*screen, "Check6")->isChecked());
    EXPECT_FALSE(control<QCheckBox>(*screen, "Check5")->isChecked());
    EXPECT_FALSE(control<QCheckBox>(*screen, "Check4")->isChecked());
    EXPECT_FALSE(control<QCheckBox>(*screen, "Check3")->isEnabled());

    // Show names an empty box, and says where the rows come from when it finds none.
    ui().clearShown();
    control<QPushButton>(*screen, "Command1")->click();
    EXPECT_EQ(ui().messageTexts(), QStringList{"Credit Date is empty: enter the settlement's credit date and number, then press Show"});
    control<QLineEdit>(*screen, "Text1")->setText("14-06-2024");
    control<QLineEdit>(*screen, "Text2")->setText("NG2024999");
    ui().clearShown();
    control<QPushButton>(*screen, "Command1")->click();
    ASSERT_EQ(ui().messageTexts().size(), 1);
    EXPECT_TRUE(ui().messageTexts()[0].startsWith("No early pay-in found for settlement NG2024999 and credit date 14-06-2024.\nBLOCK lists"))
        << ui().messageTexts()[0].toStdString();
    control<QLineEdit>(*screen, "Text1")->clear();

    control<QLineEdit>(*screen, "Text2")->setText("NG2024110");
    w->Text2_LostFocus();
    EXPECT_EQ(control<QLineEdit>(*screen, "Text4")->text(), "20-06-2024");
    EXPECT_EQ(control<QLineEdit>(*screen, "Text7")->text(), "20-06-2024");
    control<QLineEdit>(*screen, "Text2")->setText("N2024110");
    w->Text2_LostFocus();
    EXPECT_EQ(control<QLineEdit>(*screen, "Text7")->text(), "18-06-2024");
    control<QLineEdit>(*screen, "Text1")->setText("14-06-2024");

    control<QCheckBox>(*screen, "Check1")->setChecked(true);
    control<QPushButton>(*screen, "Command1")->click();
    auto* grid = control<ReportGrid>(*screen, "Grid1");
    ASSERT_EQ(grid->rows(), 2);
    EXPECT_EQ(grid->cellText(0, 2), "SCRIPCD");
    control<QCheckBox>(*screen, "Check1")->setChecked(false);
    control<QPushButton>(*screen, "Command1")->click();
    EXPECT_EQ(grid->cellText(0, 2), "AMT");

    ui().clearShown();
    control<QCheckBox>(*screen, "Check1")->setChecked(true);
    control<QPushButton>(*screen, "Command4")->click();
    EXPECT_FALSE(control<QCheckBox>(*screen, "Check1")->isChecked());
    control<QPushButton>(*screen, "Command4")->click();
    EXPECT_EQ(ui().messageTexts(), QStringList({"Posted Successfully\n1 client(s), 3 voucher pair(s) posted.", "Already Posted"}));
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.PARTYTRN WHERE PARTY_CD = 'E-C1'").toLongLong(), 3);

    // A wrong password, or the right one in another case, shows nothing and enables nothing.
    s().settings().setValue(early_payin::kDeletePasswordKey, "Erase1");
    ui().clearShown();
    for (const char* typed : {"nope", "ERASE1"}) {
        control<QLineEdit>(*screen, "Text6")->setText(typed);
        w->Text6_LostFocus();
        EXPECT_FALSE(control<QCheckBox>(*screen, "Check3")->isEnabled());
    }
    control<QLineEdit>(*screen, "Text6")->setText("Erase1");
    w->Text6_LostFocus();
    ASSERT_TRUE(control<QCheckBox>(*screen, "Check3")->isEnabled());
    // The password typed in clear in the settings was sealed when read, and still matches.
    EXPECT_TRUE(Settings::secretKeys().contains(early_payin::kDeletePasswordKey));
    EXPECT_TRUE(s().settings().value(early_payin::kDeletePasswordKey).startsWith("enc:v1:"));
    EXPECT_TRUE(early_payin::deletePasswordMatches(s(), "Erase1"));
    control<QCheckBox>(*screen, "Check3")->setChecked(true);
    control<QLineEdit>(*screen, "Text7")->clear();  // a delete needs no Next Date
    control<QPushButton>(*screen, "Command4")->click();
    control<QPushButton>(*screen, "Command4")->click();
    // The second delete finds nothing left and says so.
    ASSERT_EQ(ui().messageTexts().size(), 2);
    EXPECT_TRUE(ui().messageTexts()[0].startsWith("Successfully Deleted\n")) << ui().messageTexts()[0].toStdString();
    EXPECT_TRUE(ui().messageTexts()[1].endsWith(": nothing was deleted.")) << ui().messageTexts()[1].toStdString();
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.PARTYTRN").toLongLong(), 0);

    control<QCheckBox>(*screen, "Check3")->setChecked(false);
    ui().clearShown();
    control<QPushButton>(*screen, "Command4")->click();
    control<QLineEdit>(*screen, "Text3")->clear();
    control<QPushButton>(*screen, "Command4")->click();
    EXPECT_EQ(ui().messageTexts(), QStringList({"Next Date is Missing", "ControlCode is Missing"}));
    screen->close();
}

TEST_P(EarlyPayinScreen, NextDateByFirmAndSettlement)
{
    logIn();
    using early_payin::lookUpSettlement;
    auto dates = [this](const char* sett) {
        const early_payin::SettlementDates d = lookUpSettlement(s(), sett);
        return QStringList({d.payoutDate, d.periodFrom, d.nextDate}).join('|');
    };
    EXPECT_EQ(dates("N2024110"), "20-06-2024|14-06-2024|18-06-2024");
    EXPECT_EQ(dates("N2024110 "), "||");  // looked up as typed
    EXPECT_EQ(dates("NG2024110"), "20-06-2024|14-06-2024|20-06-2024");
    s().gCompanyName = "KAVRO CAPITAL";
    EXPECT_EQ(dates("N2024110"), "20-06-2024|14-06-2024|20-06-2024");
    EXPECT_EQ(dates("NOSUCH"), "||");
}

namespace {

void writeEpiScreenFile(const QString& path, const QStringList& lines)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write((lines.join("\r\n") + "\r\n").toLatin1());
}

// The data folder moved to a temp folder while it lives (the samples of a PostgreSQL source).
class EpiDataDirInTemp {
public:
    EpiDataDirInTemp() : old_(qgetenv("TAMVEX_DATA_DIR")), had_(qEnvironmentVariableIsSet("TAMVEX_DATA_DIR"))
    {
        qputenv("TAMVEX_DATA_DIR", dir_.filePath("data").toLocal8Bit());
    }
    ~EpiDataDirInTemp()
    {
        if (had_) qputenv("TAMVEX_DATA_DIR", old_);
        else qunsetenv("TAMVEX_DATA_DIR");
    }

private:
    QTemporaryDir dir_;
    QByteArray old_;
    bool had_;
};

const char* kEpiScreenFileHeader = "RECORD TYPE,SYMBOL,SERIES,ISIN,CLIENT CODE,SETTLEMENT TYPE,SETTLEMENT NO,QUANTITY,STATUS";

}  // namespace

TEST_P(EarlyPayinScreen, ImportTheChosenFolderFromTheMenu)
{
    const EpiDataDirInTemp dataDir;
    logIn();
    db().exec("UPDATE SYSADM.SETTFILE SET NSESETTNO = '2024110'");
    db().exec("UPDATE SYSADM.PARA SET EN_7DAYS_CLIENT = 'N'");
    db().exec("INSERT INTO SYSADM.SHAREMST (SH_CODE, SH_SYMBOL, SH_SERIES) VALUES ('S1', 'RELI', 'EQ')");
    db().exec("INSERT INTO SYSADM.PARTYMST (PAR_CODE, SHORTNM) VALUES ('C1', 'UCC1')");
    // The folder box starts in the samples' EarlyPayin folder, where the demo writes its file.
    const QString samples = QDir(kit::importSamplesFolder(s().settings(), s().COMDB)).filePath("EarlyPayin");
    const QString sample = QDir(samples).filePath("EarlyPayin_NSE_14062024.csv");
    writeEpiScreenFile(sample, {kEpiScreenFileHeader, "20,RELI,EQ,INE1,UCC1,M,2024110,100,S", "20,RELI,EQ,INE1,C2,M,2024110,40, F ",
                       "10,RELI,EQ,INE1,C3,M,2024110,5,S"});

    QWidget* screen = openFromMenu(early_payin::kEarlyPayinMenu, "Early_Payin");
    ASSERT_TRUE(screen);
    auto* dir = control<QLineEdit>(*screen, "Dir1");
    auto* fileImp = control<QLineEdit>(*screen, "Text5");
    auto* files = control<QListWidget>(*screen, "file1");
    auto* import = control<QPushButton>(*screen, "Command6");
    auto listed = [files] {
        QStringList names;
        for (int i = 0; i < files->count(); ++i) names << files->item(i)->text();
        return names;
    };
    EXPECT_EQ(dir->text(), QDir::toNativeSeparators(samples));
    EXPECT_EQ(fileImp->text(), dir->text());
    EXPECT_EQ(listed(), QStringList({"EarlyPayin_NSE_14062024.csv"}));
    EXPECT_EQ(control<QComboBox>(*screen, "Combo1")->currentText(), "NSE");
    EXPECT_TRUE(import->isEnabled());

    const char* rows = "SELECT DDATE, SETTNO, CODE, SCRIPCD, QTY, SUCCESS, SYMBOL, SERIES FROM SYSADM.EARLY_PAYIN ORDER BY CODE";
    control<QLineEdit>(*screen, "Text2")->setText("NG2024110");
    control<QLineEdit>(*screen, "Text1")->setText("14-06-2024");
    ui().clearShown();
    import->click();  // "File Import" unticked: nothing is read, and it says so
    EXPECT_EQ(ui().messageTexts(), QStringList{"Tick File Import to read the early pay-in files of the folder: nothing was imported"});

    control<QCheckBox>(*screen, "Check2")->setChecked(true);
    ui().clearShown();
    import->click();
    ASSERT_EQ(ui().messageTexts().size(), 1);
    EXPECT_TRUE(ui().messageTexts()[0].startsWith("File imported Successfully\n")) << ui().messageTexts()[0].toStdString();
    const QStringList imported = test::tableRows(db(), rows);
    // The short name maps to the party code (EN_7DAYS_CLIENT "N"); the record type 10 line is skipped.
    EXPECT_EQ(imported, QStringList({"2024-06-14|NG2024110|C1|S1|100|S|RELI|EQ", "2024-06-14|NG2024110|C2|S1|40|F|RELI|EQ"}));
    EXPECT_EQ(fileImp->text(), QDir::toNativeSeparators(sample));

    // Another folder through the picker: a file with a line that cannot be read refuses the
    // whole import and the table keeps the rows of the last one.
    QTemporaryDir other;
    writeEpiScreenFile(other.filePath("a.csv"), {kEpiScreenFileHeader, "20,RELI,EQ,INE1,C5,M,2024110,7,S"});
    writeEpiScreenFile(other.filePath("b.csv"), {kEpiScreenFileHeader, "20,RELI,EQ,INE1,C6,M,2024110,many,S"});
    ui().pick(other.path());
    control<QPushButton>(*screen, "Drive1")->click();
    EXPECT_EQ(dir->text(), QDir::toNativeSeparators(other.path()));
    EXPECT_EQ(fileImp->text(), dir->text());
    EXPECT_EQ(listed(), QStringList({"a.csv", "b.csv"}));
    ui().clearShown();
    import->click();
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].title, "Validate");
    EXPECT_TRUE(ui().messages[0].text.startsWith("File b.csv")) << ui().messages[0].text.toStdString();
    EXPECT_EQ(test::tableRows(db(), rows), imported);
    EXPECT_EQ(fileImp->text(), QDir::toNativeSeparators(other.filePath("b.csv")));
    EXPECT_TRUE(import->isEnabled());

    // A picker left with Cancel keeps the folder.
    ui().pick(QString());
    control<QPushButton>(*screen, "Drive1")->click();
    EXPECT_EQ(dir->text(), QDir::toNativeSeparators(other.path()));

    // The import needs the Add right of the screen.
    ui().pick(samples);
    control<QPushButton>(*screen, "Drive1")->click();
    db().exec("DELETE FROM SYSADM.EARLY_PAYIN");
    s().gUserRights = std::make_shared<UserRights>(QHash<QString, QString>{{early_payin::kEarlyPayinMenu, "01000"}});
    ui().clearShown();
    import->click();
    EXPECT_EQ(ui().messageTexts(),
              QStringList({"You have no rights to add!\nIt needs the \"ADD\" right of \"Early Payin Posting\" (Utilities > Security)."}));
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.EARLY_PAYIN").toLongLong(), 0);
    screen->close();
}

TAMVEX_ON_ENGINES(EarlyPayinScreen);
