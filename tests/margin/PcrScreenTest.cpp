// The PCR screen offscreen: its load (financial year, the F&O database, the firm switch), the
// question of "Use Party Stock", and a run from Proceed with the statement screen's exchange.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include "core/SessionFixture.h"
#include "core/schema/import_tables/MarginFileTables.h"
#include "core/session/UserRights.h"
#include "margin/pcr/PcrCalculationScreen.h"
#include "platform/db/Catalog.h"
#include "platform/db/Ddl.h"
#include "support/Controls.h"
#include "support/TableRows.h"

using namespace tamvex;
using tamvex::test::control;

class PcrScreen : public test::SessionDbTest {
protected:
    void SetUp() override
    {
        SessionDbTest::SetUp();
        s().gUserRights = std::make_shared<UserRights>(UserRights::unrestricted());
        db().exec("INSERT INTO SYSADM.PARA (COMPANY, FINYRFROM, FINYRTO) VALUES ('X', :F, :T)",
                  {{"F", QDate(2024, 4, 1)}, {"T", QDate(2025, 3, 31)}});
        if (!Catalog(db()).tableExists("SYSTEM", "DBMAST")) {
            db().ensureOwner("SYSTEM");
            ddl::createTable(db(), "SYSTEM", "DBMAST",
                             "EXCHANGE VARCHAR2(10), SEP_DB VARCHAR2(1), LINKNAME VARCHAR2(30), DBUSER VARCHAR2(30), DBNAME VARCHAR2(30)");
        }
        ensureTable(s(), kMarginMg02);
        db().exec("INSERT INTO SYSADM.PARTYMST (PAR_CODE, PAR_NAME, GROUPCODE) VALUES ('C1', 'ONE', 'Sundry Debtors')");
        db().exec("INSERT INTO SYSADM.MARGIN_MG02 (MARGIN_DATE, RECORD_TYPE, CLIENTCD, MARGIN_TOTAL) VALUES (:D, '30', 'C1', 12.5)",
                  {{"D", QDate(2024, 6, 14)}});
    }
    QString exchange = "NATIONAL STOCK EXCHANGE";
};

TEST_P(PcrScreen, LoadsItsBoxesAndRunsFromProceed)
{
    s().gCompanyName = "TERVO SECURITIES";
    PCRType screen(s(), [this] { return exchange; });
    ASSERT_TRUE(screen.loaded());
    EXPECT_EQ(screen.windowTitle(), "PCR Calculation");
    EXPECT_EQ(control<QLineEdit>(screen, "Text1")->text(), "01-04-2024");
    EXPECT_EQ(control<QLineEdit>(screen, "Text2")->text(), "31-03-2025");
    EXPECT_TRUE(control<QCheckBox>(screen, "Check2")->isChecked());
    EXPECT_TRUE(control<QCheckBox>(screen, "Check9")->isChecked());  // the firm Tervo
    EXPECT_FALSE(control<QCheckBox>(screen, "Check1")->isChecked());
    EXPECT_FALSE(control<QCheckBox>(screen, "Check1")->isEnabled());
    EXPECT_TRUE(Catalog(db()).tableExists("SYSADM", "DORVAPCR_BSE"));

    // "Use Party Stock" asks first; No changes nothing.
    control<QCheckBox>(screen, "Check3")->setChecked(true);
    ui().answer(Answer::No);
    control<QPushButton>(screen, "Command1")->click();
    ASSERT_EQ(ui().questions.size(), 1u);
    EXPECT_EQ(ui().questions[0].text, "Are You Sure Margin Posting is Completed");
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.DORVAPCR").toLongLong(), 0);

    control<QCheckBox>(screen, "Check3")->setChecked(false);
    control<QPushButton>(screen, "Command1")->click();
    EXPECT_EQ(ui().messageTexts(), QStringList{"Data Calculated Successfully"});
    EXPECT_EQ(control<QLineEdit>(screen, "Text6")->text(), "14-06-2024");
    EXPECT_EQ(test::tableRows(db(), "SELECT CODE, MG02_MARGIN FROM SYSADM.DORVAPCR"), QStringList{"C1|12.5"});

    // The statement screen on "MUMBAI STOCK EXCHANGE" makes it a BSE run (no BSE margins here).
    exchange = "MUMBAI STOCK EXCHANGE";
    EXPECT_TRUE(screen.options().bse);
}

TEST_P(PcrScreen, AnFoDatabaseWithoutALinkRefusesTheScreen)
{
    db().exec("INSERT INTO SYSTEM.DBMAST (EXCHANGE, SEP_DB, LINKNAME, DBNAME) VALUES ('FO', 'Y', NULL, 'FODB')");
    EXPECT_FALSE(showPcrType(s(), {}, nullptr));
    EXPECT_EQ(ui().messageTexts(), QStringList{"Database Link for FO Database Not Defined!"});
    db().exec("UPDATE SYSTEM.DBMAST SET LINKNAME = 'FODATA'");
    PCRType screen(s(), {});
    EXPECT_TRUE(control<QCheckBox>(screen, "Check1")->isChecked());
    EXPECT_EQ(screen.options().foLink, "FODATA");
}

TAMVEX_ON_ENGINES(PcrScreen);
