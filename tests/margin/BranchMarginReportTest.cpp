// The branch margin report: margin of the date against cash, CUSA, DP-POA and pool stock per
// client; what each source leaves out; the branch filter; the settlements of the date; the
// screen's Show and Export, and its menu entry.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

#include "core/LoginTestHelpers.h"
#include "core/SessionFixture.h"
#include "core/schema/BackOfficeSchema.h"
#include "core/schema/import_tables/MarginFileTables.h"
#include "core/session/UserRights.h"
#include "margin/MarginScreens.h"
#include "margin/branch/BranchMarginReport.h"
#include "margin/branch/BranchMarginScreen.h"
#include "platform/ui/ReportGrid.h"
#include "support/Controls.h"

using namespace tamvex;
using namespace tamvex::margin;
using tamvex::test::control;

namespace {

const QDate kMarginDay(2024, 6, 14);

QStringList reportRows(Result rows)
{
    QStringList out;
    while (rows.next()) {
        QStringList cells;
        for (int i = 0; i < rows.row().size(); ++i) cells << rows.row().text(i);
        out << cells.join('|');
    }
    return out;
}

void branchReportRows(Db& db)
{
    const QDate before(2024, 6, 13), after(2024, 6, 15);
    const Binds d{{"A", before}, {"D", kMarginDay}, {"E", after}};
    db.exec("INSERT INTO SYSADM.PARTYMST (PAR_CODE, PAR_NAME, BRANCHIND, DPACCOUNTNO, DPCODE, POAFLAG) VALUES"
            " ('C1', 'ONE', 'B1', '1201', 'IN300', 'Y'), ('C2', 'TWO', 'B2', '1202', 'IN300', 'N'),"
            " ('C3', 'THREE', 'B1', NULL, NULL, NULL), ('C4', 'FOUR', 'B1', NULL, NULL, NULL)");
    db.exec("INSERT INTO SYSADM.SETTFILE (SETTNO, PERIODFROM, PERIODTO, PAYOUTDATE) VALUES"
            " ('NN2024165', :A, :A, :E), ('NN2024166', :D, :D, :E), ('BR2024165', :A, :A, :E)",
            d);
    db.exec("INSERT INTO SYSADM.SHAREMST (SH_CODE, ISINCODE) VALUES ('S1', 'INE1')");
    db.exec("INSERT INTO SYSADM.RATEFILE (RATE_CODE, RATE_SETTNO, CLOS, RATE_VAR) VALUES ('S1', 'NN2024165', 100, 80)");
    db.exec("INSERT INTO SYSADM.CLGRATE (CLG_SCRIPCD, CLG_SETTNO, CLG_RATE, RATE_VAR) VALUES ('S1', 'BR2024165', 99, 70)");
    // Margin: "N012024" ends on the day (characters 4-7 against 3-6 of NN2024166).
    db.exec("INSERT INTO SYSADM.MARGIN_MG02 (MARGIN_DATE, RECORD_TYPE, CLIENTCD, SYMBOL, SETTNO, SETT_TYPE, MTM_PL, MARGIN_AMT) VALUES"
            " (:D, '10', 'C1', 'INFY', 'N012024', 'N', -30, 100), (:D, '10', 'C1', 'TCS', 'N012024', 'N', 20, 50),"
            " (:D, '10', 'C2', 'INFY', 'N012024', 'N', 0, 40), (:D, '10', 'C4', 'INFY', 'N012024', 'N', NULL, 10),"
            " (:D, '10', 'C2', 'INFY', 'N019999', 'N', 0, 999), (:D, '30', 'C2', NULL, 'N012024', 'N', 0, 500),"
            " (:D, '10', 'C3', 'INFY', 'N012024', 'N', 0, 0), (:A, '10', 'C3', 'INFY', 'N012024', 'N', 0, 60)",
            d);
    // Cash: C1 1000 in credit (F&O, a later day and a row without segment left out), C4 in debit.
    db.exec("INSERT INTO SYSADM.PARTYTRN (PARTY_CD, WDATE, DEBIT, CREDIT, SEGMENT) VALUES"
            " ('C1', :A, 0, 1000, 'NSE'), ('C1', :A, 0, 500, 'NFO'), ('C1', :E, 0, 77, 'NSE'), ('C1', :A, 0, 5, NULL),"
            " ('C4', :A, 300, 0, 'BSE'), ('C3', :A, 0, 900, 'NSE')",
            d);
    // CUSA 10 of S1 for C1; pool 7 of S1 for C1 in the rate settlement (a CC row, one without a
    // scroll number and one of another settlement left out).
    db.exec("INSERT INTO SYSADM.DEMATLGR (CLIENTCD, CLIENTTO, TRXTYPE, SCRIPCD, DEBIT, CREDIT, DDATE, SETTNO, SCROLLNO, MKTTO) VALUES"
            " ('CUSA1', 'C1', 'B', 'S1', 10, 0, :A, NULL, NULL, NULL), ('CUSA1', 'C3', 'B', 'S1', 10, 0, :A, NULL, NULL, NULL),"
            " ('POOL', 'C1', 'B', 'S1', 7, 0, :A, 'NN2024165', 'X1', NULL), ('POOL', 'C1', 'B', 'S1', 3, 0, :A, 'NN2024165', 'X2', 'CC'),"
            " ('POOL', 'C1', 'B', 'S1', 4, 0, :A, 'NN2024165', NULL, NULL), ('POOL', 'C1', 'B', 'S1', 2, 0, :A, 'NN2024166', 'X3', NULL)",
            d);
    // DP-POA: 5 of S1 for C1 at the firm's NSDL participant; C2 has no power of attorney.
    db.exec("INSERT INTO NSDLDATA.PARA (MAINDPID) VALUES ('IN300')");
    db.exec("INSERT INTO NSDLDATA.HOLDINGMST (CLIENTID, ISINCODE, HOLDING) VALUES ('1201', 'INE1', 5), ('1202', 'INE1', 8)");
}

}  // namespace

class BranchMarginReport : public test::SessionDbTest {
protected:
    void SetUp() override
    {
        SessionDbTest::SetUp();
        ensureTable(s(), kMarginMg02);
        branchReportRows(db());
        s().gDpLink = nsdlSchema();
    }
    BranchMarginOptions day(const QString& branch = {}) const
    {
        return {kMarginDay, kMarginDay, branch, "NN2024165", "BR2024165"};
    }
};

TEST_P(BranchMarginReport, SetsEachClientsMarginAgainstItsCollateral)
{
    EXPECT_EQ(branchReportSettlements(s(), kMarginDay).rate, "NN2024165");
    EXPECT_EQ(branchReportSettlements(s(), kMarginDay).clearing, "BR2024165");
    EXPECT_TRUE(branchReportSettlements(s(), QDate(2024, 6, 1)).rate.isEmpty());
    const QStringList all = reportRows(branchMarginRows(s(), day()));
    EXPECT_EQ(all, (QStringList{"C1|B1|1000|30|150|180|10|1000|800|5|500|400|7|700|560|2760|2580",
                                "C4|B1|0|0|10|10|0|0|0|0|0|0|0|0|0|0|-10",
                                "C2|B2|0|0|40|40|0|0|0|0|0|0|0|0|0|0|-40"}));
    EXPECT_EQ(reportRows(branchMarginRows(s(), day("B2"))), QStringList{all[2]});
    // Without a closing rate the clearing rate values the stock; without either, 0.
    db().exec("DELETE FROM SYSADM.RATEFILE");
    EXPECT_TRUE(reportRows(branchMarginRows(s(), day("B1"))).first().startsWith("C1|B1|1000|30|150|180|10|990|693|5|495|346.5|7|693|485.1|"));
    EXPECT_TRUE(reportRows(branchMarginRows(s(), {kMarginDay, kMarginDay, "B1", "", ""})).first().startsWith("C1|B1|1000|30|150|180|10|0|0|5|0|0|0|"));
}

TEST_P(BranchMarginReport, TheScreenShowsAndExports)
{
    s().gUserRights = std::make_shared<UserRights>(UserRights::unrestricted());
    s().setToday(kMarginDay);
    std::unique_ptr<QWidget> screen(openMarginRep(s(), nullptr));
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->windowTitle(), "margin_rep");
    EXPECT_EQ(control<QLineEdit>(*screen, "Text1")->text(), "14-06-2024");
    EXPECT_EQ(control<QLineEdit>(*screen, "Text3")->text(), "");
    QMetaObject::invokeMethod(screen.get(), "Text1_LostFocus");
    EXPECT_EQ(control<QLineEdit>(*screen, "Text3")->text(), "NN2024165");
    // Export before Show writes nothing and says so.
    control<QPushButton>(*screen, "Command6")->click();
    EXPECT_EQ(ui().messageTexts().last(), "No data to export for the MG02 report");
    control<QLineEdit>(*screen, "Text5")->setText("B1");
    control<QPushButton>(*screen, "Command5")->click();
    auto* grid = control<ReportGrid>(*screen, "Grid1");
    ASSERT_EQ(grid->rows(), 3);
    EXPECT_EQ(grid->cellText(0, 17), "MARGIN_SHORT_EXCESS");
    EXPECT_EQ(grid->cellText(1, 1), "C1");
    control<QPushButton>(*screen, "Command6")->click();
    const QString file = QDir(s().programFolder()).filePath("MG02_REPORT.xlsx");
    EXPECT_EQ(ui().messageTexts().last(), "File Successfully Exported : " + file);
    EXPECT_TRUE(QFileInfo::exists(file));
}

TAMVEX_ON_ENGINES(BranchMarginReport);
