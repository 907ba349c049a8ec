// The MF SEBI exposure (open positions per day of three back offices, netting, expiry, the
// period replaced for every client) and the voucher register (V entries of client accounts in
// three ledgers with their audit columns), with both screens opened from the menu.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>

#include "core/LoginTestHelpers.h"
#include "firms/FirmsScreens.h"
#include "firms/zarvo/reports/MfSebi.h"
#include "firms/zarvo/reports/RegisterScreens.h"
#include "firms/zarvo/reports/VoucherRegister.h"
#include "platform/ui/ReportGrid.h"
#include "support/Controls.h"
#include "support/TableRows.h"
#include "support/TopWindows.h"
#include "support/UserKeys.h"

namespace tamvex::zarvo::reports {
namespace registers_test {

std::string lines(const QStringList& rows) { return rows.join(QLatin1Char('\n')).toStdString(); }

void addPositions(Db& db)
{
    db.exec("INSERT INTO SYSADM.PARTYMST (PAR_CODE, PAR_NAME) VALUES ('MF1', 'FUND'), ('MF2', 'OTHER FUND')");
    db.exec("INSERT INTO CURR.CUPARTYMST (PAR_CODE, PAR_NAME) VALUES ('MF1', 'FUND')");
    db.exec("INSERT INTO COMM.PARTYMST (PAR_CODE, PAR_NAME) VALUES ('MF1', 'FUND')");
    db.exec("INSERT INTO SYSADM.PARTYMST_USERDEF (PARTY_CD, USERDEFINED2, USERDEFINED3) VALUES ('MF1', 'AMC1', 'SCH1'),"
            " ('MF2', 'AMC2', 'SCH2')");
    db.exec("INSERT INTO SYSADM.PARA (FOCMID) VALUES (NULL)");
    db.exec("INSERT INTO SYSADM.CONTRACTS (CONTNAME, EXCHANGE) VALUES ('NIFTYFUT', NULL), ('XFUT', 'NFO'), ('BANKFUT', 'NFO')");
    db.exec("INSERT INTO CURR.CUCONTRACTS (CONTNAME, EXCHANGE) VALUES ('USDINRFUT', 'NSE')");
    db.exec("INSERT INTO COMM.COCONTRACTS (CONTNAME, EXCHANGE) VALUES ('GOLDFUT', 'MCX')");
    const char* trades = "INSERT INTO %1 (CLIENTCODE, TRADE_DATE, EXCHANGE, SYMBOL, SECURITYNAME, EXPIRYDATE, TRN_QTY, MULTIPLIER,"
                         " TRADESTATUS) VALUES %2";
    db.exec(QString(trades).arg("SYSADM.FOTRNMAST_SUMM",
                                "('MF1', '2024-06-10', 'NFO', 'NIFTY', 'NIFTYFUT', '2024-06-12', 50, 1, 'NT'),"
                                " ('MF1', '2024-06-10', 'NFO', 'BANK', 'BANKFUT', '2024-06-27', 25, 1, 'NT'),"
                                " ('MF1', '2024-06-10', 'NFO', 'BANK', 'BANKFUT', '2024-06-27', -25, 1, 'NT'),"
                                " ('MF1', '2024-06-10', 'NFO', 'X', 'XFUT', '2024-06-27', 10, 1, 'NT'),"
                                " ('MF1', '2024-06-11', 'NFO', 'X', 'XFUT', '2024-06-27', -10, 1, 'NT'),"
                                " ('MF1', '2024-06-10', 'NFO', 'X', 'XFUT', '2024-06-27', 99, 1, 'BF'),"
                                " ('MF1', '2024-06-10', 'NFO', 'X', 'XFUT', '2024-06-27', 99, 1, NULL),"
                                " ('MF2', '2024-06-10', 'NFO', 'X', 'XFUT', '2024-06-27', 7, 1, 'NT')"));
    db.exec(QString(trades).arg("CURR.CUTRNMAST_SUMM", "('MF1', '2024-06-11', 'NSE', 'USDINR', 'USDINRFUT', '2024-06-26', 3, 1, 'NT')"));
    db.exec(QString(trades).arg("COMM.COTRNMAST", "('MF1', '2024-06-10', 'MCX', 'GOLD', 'GOLDFUT', '2024-06-11', 2, 100, 'NT')"));
}

class Registers : public test::LoginDbTest {
protected:
    void SetUp() override
    {
        LoginDbTest::SetUp();
        addPositions(db());
        s().settings().setValue(QLatin1String(kCustodianSetting), "CUST9");
    }
    QStringList grid(const QDate& first, const QDate& last)
    {
        QStringList out;
        for (const Row& r : db().rows(mfSebiGridSql(s()), {{"F", first}, {"L", last}}))
            out << QStringList{r.date(0).toString("dd"), r.text(1), r.text(2), r.text(3), r.text(4), r.date(8).toString("dd"),
                               r.text(9), r.text(12)}
                       .join('|');
        return out;
    }
    const QDate d10{2024, 6, 10}, d12{2024, 6, 12};
};

TEST_P(Registers, MfSebiKeepsOpenPositionsPerDay)
{
    EXPECT_EQ(buildMfSebi(s(), d10, d12, "MF1").rows, 12);
    EXPECT_EQ(lines(grid(d10, d12)),
              lines({"10|AMC1|SCH1|EQUITY DERIVATIVE|NIFTY|12|50|CUST9", "10|AMC1|SCH1|EQUITY DERIVATIVE|X|27|10|CUST9",
                     "10|AMC1|SCH1|MCX-COMMODITY DERIVATIVE|GOLD|11|200|CUST9",
                     "11|AMC1|SCH1|CURRENCY DERIVATIVE|USDINR|26|3|CUST9", "11|AMC1|SCH1|EQUITY DERIVATIVE|NIFTY|12|50|CUST9",
                     "11|AMC1|SCH1|MCX-COMMODITY DERIVATIVE|GOLD|11|200|CUST9",
                     "12|AMC1|SCH1|CURRENCY DERIVATIVE|USDINR|26|3|CUST9", "12|AMC1|SCH1|EQUITY DERIVATIVE|NIFTY|12|50|CUST9"}));
    // The X position closed on the 11th stays stored per trade date.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.MF_SEBI WHERE ISS_CODE = 'X'").toLongLong(), 5);
    // Another client's run replaces the period for every client; an empty client leaves it empty.
    EXPECT_EQ(buildMfSebi(s(), d10, d10, "MF2").rows, 1);
    EXPECT_EQ(lines(grid(d10, d10)), lines({"10|AMC2|SCH2|EQUITY DERIVATIVE|X|27|7|CUST9"}));
    EXPECT_EQ(grid(QDate(2024, 6, 11), d12).size(), 5);  // days outside the run are kept
    EXPECT_EQ(buildMfSebi(s(), d10, d12, "").rows, 0);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.MF_SEBI").toLongLong(), 0);
    EXPECT_EQ(buildMfSebi(s(), d12, d10, "MF1").rows, 0);  // first day after the last
    EXPECT_EQ(assetType("NCDEX").size(), 26);
    EXPECT_EQ(assetType("ICEX"), "");
    s().settings().setValue(QLatin1String(kCustodianSetting), "");
    EXPECT_EQ(buildMfSebi(s(), d10, d12, "MF1").message, "The custodian code is not set (setting Firms/ZarvoMfCustodianCode).");
}

TEST_P(Registers, VoucherRegisterListsClientVouchersOfThreeLedgers)
{
    db().exec("INSERT INTO SYSADM.PARTYMST (PAR_CODE, PAR_NAME, GROUPLEVEL1) VALUES ('S1', 'SUNDRY', 'Sundry Debtors/Creditors'),"
              " ('E1', 'EXPENSE', 'Expenditure')");
    const char* trn = "INSERT INTO %1.PARTYTRN (PARTY_CD, WDATE, VALUE_DATE, TRN_TYPE, DEBIT, CREDIT, %2) VALUES %3";
    db().exec(QString(trn).arg("SYSADM", "STATUS, REASON",
                               "('S1', '2024-06-11', '2024-06-11', 'V', 10, 0, 'N', 'typo'), ('E1', '2024-06-11', '2024-06-11', 'V', 1, 0, NULL, NULL),"
                               " ('S1', '2024-06-11', '2024-06-11', 'B', 1, 0, NULL, NULL), ('S1', '2024-06-13', '2024-06-13', 'V', 1, 0, NULL, NULL),"
                               " ('S1', '2024-06-10', '2024-06-12', 'V', 5, 0, NULL, NULL)"));
    db().exec(QString(trn).arg("CURR", "STATUS", "('S1', '2024-06-11', '2024-06-11', 'V', 10, 0, 'N')"));
    db().exec(QString(trn).arg("COMM", "REASON", "('S1', '2024-06-10', '2024-06-10', 'V', 0, 3, 'moved'), ('NONE', '2024-06-10', '2024-06-10', 'V', 0, 3, NULL)"));
    QStringList out;
    for (const Row& r : db().rows(voucherRegisterSql(s()), {{"F", d10}, {"L", d12}}))
        out << QStringList{r.date(0).toString("dd"), r.date(1).toString("dd"), r.text(2), r.text(4), r.text(5), r.text(13), r.text(17)}
                   .join('|');
    EXPECT_EQ(lines(out), lines({"10|10|S1|0|3|STATUS|moved", "10|12|S1|5|0||", "11|11|S1|10|0|N|typo", "11|11|S1|10|0|N|REASON"}));
    EXPECT_TRUE(db().rows(voucherRegisterSql(s()), {{"F", d12}, {"L", d10}}).empty());
}

TEST_P(Registers, ScreensFromTheMenu)
{
    MenuRegistry registry;
    registerFirmsScreens(registry);
    Main window(s(), registry);
    logInAdministrator(window);
    QApplication::processEvents();
    ASSERT_TRUE(window.menuControl("MF_sEBI")->isEnabled());
    window.menuControl("MF_sEBI")->trigger();
    QApplication::processEvents();
    auto* sebi = static_cast<Sebi_MF*>(test::visibleTopWindow("Sebi_MF"));
    ASSERT_TRUE(sebi);
    // A later To stays; an earlier one takes the From.
    auto* sebiTo = test::control<QLineEdit>(*sebi, "Text3");
    EXPECT_EQ(sebiTo->text(), "15-06-2024");
    test::control<QLineEdit>(*sebi, "Text1")->setText("100624");
    sebi->Text1_LostFocus();
    EXPECT_EQ(sebiTo->text(), "15-06-2024");
    sebiTo->setText("09-06-2024");
    sebi->Text1_LostFocus();
    EXPECT_EQ(sebiTo->text(), "10-06-2024");
    test::control<QLineEdit>(*sebi, "Text2")->setText("MF1");
    test::control<QPushButton>(*sebi, "Command2")->click();
    auto* grid = test::control<ReportGrid>(*sebi, "Grid1");
    ASSERT_EQ(grid->rows(), 4);
    EXPECT_EQ(grid->cellText(0, 10), "CONTRACTUAL_QUANTITY");
    test::control<QPushButton>(*sebi, "Command6")->click();
    EXPECT_EQ(ui().messageTexts().last(), "File Successfully Exported : " + QDir(s().programFolder()).filePath("SEBI_MF_10062024.xlsx"));
    sebi->close();

    window.menuControl("vou_det")->trigger();
    QApplication::processEvents();
    auto* vou = static_cast<vou_Zrv*>(test::visibleTopWindow("vou_Zrv"));
    ASSERT_TRUE(vou);
    test::control<QPushButton>(*vou, "Command6")->click();
    EXPECT_EQ(ui().messages.back().title, "Validate");
    // The control number shows as a whole number, the amounts with their paise.
    db().exec("INSERT INTO SYSADM.PARTYMST (PAR_CODE, PAR_NAME, GROUPLEVEL1) VALUES ('S9', 'SUNDRY', 'Sundry Debtors/Creditors')");
    db().exec("INSERT INTO SYSADM.PARTYTRN (PARTY_CD, WDATE, VALUE_DATE, TRN_TYPE, DEBIT, CREDIT, CONTROLNO) VALUES"
              " ('S9', :D, :D, 'V', 1234.5, 0, 9820)",
              {{"D", d10}});
    test::control<QLineEdit>(*vou, "Text1")->setText("10-06-2024");
    test::control<QLineEdit>(*vou, "Text2")->setText("12-06-2024");
    test::control<QPushButton>(*vou, "Command5")->click();
    auto* vouGrid = test::control<ReportGrid>(*vou, "Grid1");
    ASSERT_EQ(vouGrid->rows(), 2);
    EXPECT_EQ(vouGrid->cellText(0, 9), "CONTROLNO");
    EXPECT_EQ(vouGrid->displayText(1, 9), "9820");
    EXPECT_EQ(vouGrid->displayText(1, 5), "1234.50");
    // Esc leaves the list on screen; "Exit" closes it.
    test::userPresses(vouGrid, Qt::Key_Escape);
    EXPECT_TRUE(vou->isVisible());
    test::control<QPushButton>(*vou, "Command2")->click();
    QApplication::processEvents();
    EXPECT_TRUE(!test::visibleTopWindow("vou_Zrv"));
}

TAMVEX_ON_ENGINES(Registers);

}  // namespace registers_test
}  // namespace tamvex::zarvo::reports
