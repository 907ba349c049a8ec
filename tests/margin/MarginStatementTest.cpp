// The clientwise margin report: its defaults (settlements of the date, the exchange's switch),
// the PCR-data check that opens the calculation, and View of the statement from the PCR rows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "core/SessionFixture.h"
#include "core/session/UserRights.h"
#include "margin/pcr/PcrTables.h"
#include "margin/statement/ClientMarginReportScreen.h"
#include "margin/statement/MarginStatement.h"
#include "support/Controls.h"

using namespace tamvex;
using tamvex::test::closeNextModal;
using tamvex::test::control;

namespace {

QStringList reportRows(const Report& r)
{
    QStringList out;
    for (const QVariantList& row : r.rows()) {
        QStringList cells;
        for (const char* f : {"TDATE", "CODE", "NAME", "HOLDINGVAL", "MARGIN", "MG13", "FINANCIAL", "TOTAL", "SEC_VALUE", "CITY"}) {
            const QVariant& v = row[r.fieldIndex(QString::fromLatin1(f))];
            cells << (v.isNull() ? QStringLiteral("~") : v.toString());
        }
        out << cells.join('|');
    }
    return out;
}

}  // namespace

class MarginStatement : public test::SessionDbTest {
protected:
    void SetUp() override
    {
        SessionDbTest::SetUp();
        s().gUserRights = std::make_shared<UserRights>(UserRights::unrestricted());
        db().exec("INSERT INTO SYSADM.PARA (COMPANY, FINYRFROM, FINYRTO, FOLDERS, STATIONCODE) VALUES ('X', :F, :T, '/exports', 'N')",
                  {{"F", QDate(2024, 4, 1)}, {"T", QDate(2025, 3, 31)}});
        db().exec("INSERT INTO SYSADM.STNMAST (STN_CODE, STN_NAME) VALUES ('N', 'NATIONAL STOCK EXCHANGE'),"
                  " ('B', 'MUMBAI STOCK EXCHANGE'), ('M', 'MCX')");
        // Settlements: 13-06 (Thursday) and 14-06 (Friday); none starts on the 15th.
        db().exec("INSERT INTO SYSADM.SETTFILE (SETTNO, PERIODFROM) VALUES ('NG2024113', :A), ('BG2024113', :A),"
                  " ('NG2024114', :B), ('BG2024114', :B)",
                  {{"A", QDate(2024, 6, 13)}, {"B", QDate(2024, 6, 14)}});
        db().exec("INSERT INTO SYSADM.PARTYMST (PAR_CODE, PAR_NAME, CITY) VALUES ('C1', 'ONE', 'PUNE')");
        margin::ensurePcrTables(s());
        db().exec("INSERT INTO SYSADM.DORVAPCR (TDATE, CODE, NAME, HOLDINGVAL, MARGIN, MTMVALUE, NSEBAL, SEC_VALUE, MG02_MARGIN,"
                  " FOBAL, INITMARGIN, SECURITYBAL) VALUES (:A, 'C1', 'ONE', 100, 10, -2, 50, 7, 30, 5, 8, 0),"
                  " (:B, 'C1', 'ONE', 200, 20, -4, 60, 9, 40, 6, 16, 0)",
                  {{"A", QDate(2024, 6, 13)}, {"B", QDate(2024, 6, 14)}});
    }
};

TEST_P(MarginStatement, DefaultsFollowTheDateAndTheExchange)
{
    MG02Frm screen(s());
    EXPECT_EQ(control<QLineEdit>(screen, "DTP1")->text(), "15-06-2024");
    EXPECT_EQ(control<QLineEdit>(screen, "Text4")->text(), "14-06-2024");  // the latest settlement start before
    EXPECT_EQ(control<QLineEdit>(screen, "Text2")->text(), "");           // no NG settlement starts on the 15th
    EXPECT_EQ(control<QLineEdit>(screen, "Text6")->text(), "NG2024114");
    EXPECT_EQ(control<QLineEdit>(screen, "Text5")->text(), "BG2024114");
    EXPECT_EQ(control<QLineEdit>(screen, "Text7")->text(), "/exports");
    EXPECT_EQ(control<QComboBox>(screen, "Combo1")->currentText(), "NATIONAL STOCK EXCHANGE");
    EXPECT_TRUE(control<QCheckBox>(screen, "Check4")->isChecked());
    EXPECT_TRUE(control<QRadioButton>(screen, "Option1")->isChecked());
    EXPECT_TRUE(control<QRadioButton>(screen, "Option4")->isChecked());

    // A date where no NG settlement starts keeps the box as it was.
    auto* date = control<QLineEdit>(screen, "DTP1");
    date->setText("14-06-2024");
    screen.showsettno();
    EXPECT_EQ(control<QLineEdit>(screen, "Text2")->text(), "NG2024114");
    EXPECT_EQ(control<QLineEdit>(screen, "Text4")->text(), "13-06-2024");
    date->setText("15-06-2024");
    screen.showsettno();
    EXPECT_EQ(control<QLineEdit>(screen, "Text2")->text(), "NG2024114");

    // MCX unticks "Show Calculated Data"; NSE ticks it again.
    auto* exchange = control<QComboBox>(screen, "Combo1");
    for (const auto& [name, ticked] : {std::pair{"MCX", false}, {"NATIONAL STOCK EXCHANGE", true}}) {
        exchange->setCurrentIndex(exchange->findText(name));
        emit exchange->activated(exchange->currentIndex());
        EXPECT_EQ(control<QCheckBox>(screen, "Check4")->isChecked(), ticked) << name;
    }
}

TEST_P(MarginStatement, ViewReadsThePcrRowsOfBothDaysOrOpensTheCalculation)
{
    MG02Frm screen(s());
    // The 15th has no PCR rows: the calculation opens instead.
    QString modal;
    closeNextModal(&modal);
    control<QPushButton>(screen, "Command1")->click();
    EXPECT_EQ(ui().messageTexts(), QStringList{"First Calculate Data for Margin Report"});
    EXPECT_EQ(modal, "PCRType");
    EXPECT_EQ(screen.lastReport(), nullptr);

    control<QLineEdit>(screen, "DTP1")->setText("14-06-2024");
    screen.showsettno();
    control<QRadioButton>(screen, "Option5")->setChecked(true);  // SPAN + MTM
    closeNextModal(&modal);
    control<QPushButton>(screen, "Command1")->click();
    EXPECT_EQ(modal, "FrmMG13");
    ASSERT_TRUE(screen.lastReport());
    EXPECT_EQ(reportRows(*screen.lastReport()),
              (QStringList{"2024-06-13|C1|ONE|100|38|8|55|155|7|PUNE", "2024-06-14|C1|ONE|200|56|16|66|266|9|PUNE"}));

    // Without the holding value and with the initial margin.
    control<QCheckBox>(screen, "Check6")->setChecked(false);
    control<QRadioButton>(screen, "Option6")->setChecked(true);
    closeNextModal(&modal);
    control<QPushButton>(screen, "Command1")->click();
    EXPECT_EQ(reportRows(*screen.lastReport()),
              (QStringList{"2024-06-13|C1|ONE|0|38|8|55|55|7|PUNE", "2024-06-14|C1|ONE|0|56|16|66|66|9|PUNE"}));

    // Every client from the PCR rows needs "Show Calculated Data"; without it a client is asked for.
    ui().clearShown();
    control<QCheckBox>(screen, "Check4")->setChecked(false);
    control<QPushButton>(screen, "Command1")->click();
    EXPECT_EQ(ui().messageTexts(), QStringList{"Client Code is Missing!"});
}

TEST_P(MarginStatement, TheBsePcrTableByTheExchangeName)
{
    margin::StatementOptions o;
    o.exchangeCode = "B";
    o.exchangeName = "MUMBAI STOCK EXCHANGE";
    EXPECT_EQ(margin::statementPcrTable(o), "DORVAPCR_BSE");
    o.exchangeName = "BSE";
    EXPECT_EQ(margin::statementPcrTable(o), "DORVAPCR");
    o.exchangeCode = "M";
    o.exchangeName = "MUMBAI STOCK EXCHANGE";
    EXPECT_EQ(margin::statementPcrTable(o), "DORVAPCR");
}

TAMVEX_ON_ENGINES(MarginStatement);
