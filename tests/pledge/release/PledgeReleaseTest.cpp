// The pay-in pledge release (shortfall against pledged quantity) by firm profile and
// depository links, Kavro's unpledge quantity report, and the screen from the Report menu.
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/screen/ScreenSupport.h"
#include "platform/db/Ddl.h"
#include "platform/ui/ReportGrid.h"
#include "pledge/PledgeScreensFixture.h"
#include "pledge/release/PledgeRelease.h"

namespace tamvex::test {
namespace {

const QString kSett = "N2401";

class PledgeReleaseTest : public PledgeScreensTest {
protected:
    void SetUp() override
    {
        PledgeScreensTest::SetUp();
        client("C1", "ANIL", {{"DPCODE", "IN300001"}});
        client("C2", "BINA", {{"DPCODE", "12033200"}, {"DPACCOUNTNO", "ACC2"}, {"POAFLAG", "Y"}});
        client("C3", "CHETAN");
        const QDate d = kAsOn.addDays(-2);
        // C1 X: obligation 100, 30 in the beneficiary account, pledged 50. C1 Y: 100 against 90 pledged.
        obligation("C1", "X", 100);
        lgr("C1", "X", "B", 30, 0, d, {{"SCROLLNO", "7"}, {"SETTNO", "N2300"}});
        lgr("C1", "X", "M", 50, 0, d);
        obligation("C1", "Y", 100);
        lgr("C1", "Y", "R", 95, 5, d);
        // C2 X: obligation 40, 15 paid in directly, 25 free at the NSDL depository, pledged 10.
        obligation("C2", "X", 40);
        lgr("C2", "X", "C", 0, 15, d, {{"SETTNO", kSett}, {"SCROLLNO", "D1"}});
        lgr("C2", "X", "M", 10, 0, d);
        // C3: a shortfall without a pledge.
        obligation("C3", "X", 20);
    }
    void obligation(const QString& client, const QString& scrip, double qty)
    {
        lgr(client, scrip, "C", qty, 0, kAsOn.addDays(-1), {{"SETTNO", kSett}});
    }
    QStringList release(const QDate& date = kAsOn)
    {
        QStringList out;
        Result r = pledge::payinReleaseRows(s(), {date, kSett, {}});
        while (r.next()) {
            const Row& x = r.row();
            out << QStringLiteral("%1=%2=%3=%4=%5=%6")
                       .arg(x.text(0), x.text(1), QString::number(x.num(2)), QString::number(x.num(3)), QString::number(x.num(4)),
                            x.text(5));
        }
        return out;
    }
};

TEST_P(PledgeReleaseTest, ReleasesTheSmallerOfShortfallAndPledge)
{
    const QString nsdl = "NSDLDATA";
    insertRow(db(), nsdl + ".PARA", {{"MAINDPID", "12033200"}});
    insertRow(db(), nsdl + ".HOLDINGMST", {{"CLIENTID", "ACC2"}, {"ISINCODE", "INX000000001"}, {"HOLDING", 25},
                                           {"HOLDINGDATE", kAsOn}, {"BFACTYPE_NEW", "21"}, {"BLOCKLOCKFLAG", "F"}});
    insertRow(db(), nsdl + ".HOLDINGMST", {{"CLIENTID", "ACC2"}, {"ISINCODE", "INX000000001"}, {"HOLDING", 99},
                                           {"HOLDINGDATE", kAsOn}, {"BFACTYPE_NEW", "21"}, {"BLOCKLOCKFLAG", "L"}});
    EXPECT_EQ(release(), QStringList({"C1=X=70=50=50=NSDL", "C1=Y=100=90=90=NSDL", "C2=X=25=10=10=CDSL"}));
    // The NSDL holding covers C2's shortfall; on another date it does not.
    s().gDpLink = nsdl;
    EXPECT_EQ(release(), QStringList({"C1=X=70=50=50=NSDL", "C1=Y=100=90=90=NSDL"}));
    EXPECT_EQ(release(kAsOn.addDays(-1)).size(), 3);
    // Vandu counts its own depository tables, and its F&O pledges as rows of their own.
    s().gCompanyName = "VANDU SHARES";
    lgr("C1", "X", "M", 80, 0, kAsOn, {}, "SYSADM.DEMATLGR_FO");
    insertRow(db(), "SYSADM.CDSL_HOLDINGMST", {{"PARTY_CODE", "C2"}, {"SCRIPCD", "X"}, {"HOLDING", 5}, {"HOLDINGDATE", kAsOn},
                                               {"BLOCKLOCKFLAG", "F"}});
    EXPECT_EQ(release(), QStringList({"C1=X=70=50=50=NSDL", "C1=X=70=80=70=NSDL", "C1=Y=100=90=90=NSDL", "C2=X=20=10=10=CDSL"}));
}

TEST_P(PledgeReleaseTest, KavroUnpledgesWhatTheSaleStillNeeds)
{
    s().gCompanyName = "KAVRO CAPITAL";
    EXPECT_THROW(pledge::unpledgeQuantityRows(s(), {kAsOn, {}, kAsOn}), kit::Refusal);  // no unpaid securities account
    s().settings().setValue("Firms/KavroUnpaidAccount", "CUSA01");
    s().settings().setValue("Firms/KavroMergeFrom", "K1");
    s().settings().setValue("Firms/KavroMergeTo", "K2");
    client("K2", "KIRAN", {{"DPCODE", "12088800"}, {"DPACCOUNTNO", "ACK2"}, {"POAFLAG", "Y"}});
    const QDate payout = kAsOn.addDays(1);
    for (const auto& [sett, day] : {std::pair{"N2402", kAsOn}, {"NA2402", kAsOn}, {"N2403", payout}})
        insertRow(db(), "SYSADM.SETTFILE", {{"SETTNO", sett}, {"PERIODFROM", day}});
    // A sale of 100 (60 booked under the merged code K1), 20 delivered, 10 bought for T+1.
    lgr("K1", "X", "C", 60, 0, kAsOn, {{"SETTNO", "N2402"}});
    lgr("K2", "X", "C", 40, 0, kAsOn, {{"SETTNO", "N2402"}});
    lgr("K2", "X", "C", 500, 0, kAsOn, {{"SETTNO", "NA2402"}});
    lgr("K2", "X", "C", 0, 20, kAsOn, {{"SETTNO", "N2402"}, {"SCROLLNO", "9"}});
    lgr("K2", "X", "C", 0, 10, payout, {{"SETTNO", "N2403"}});
    insertRow(db(), "SYSADM.SUBCLIENT", {{"CLIENTCD", "FIRM"}, {"DPACNO", "POOL1"}, {"DPCODE", "IN300"}});
    auto pledge = [&](double qty) { lgr("POOL1", "X", "M", qty, 0, kAsOn, {{"CLIENTTO", "K2"}, {"ISINCODE", "INX000000001"}}); };
    db().ensureOwner("CDSLDATA");
    ddl::createTable(db(), "CDSLDATA", "PARA", "MAINDPID VARCHAR2(20)");
    ddl::createTable(db(), "CDSLDATA", "HOLDINGMST", "CLIENTID VARCHAR2(20), ISINCODE VARCHAR2(20), HOLDING NUMBER(15,3), BLOCKLOCKFLAG VARCHAR2(5)");
    insertRow(db(), "CDSLDATA.PARA", {{"MAINDPID", "12088800"}});
    auto holding = [&](double qty) {
        insertRow(db(), "CDSLDATA.HOLDINGMST", {{"CLIENTID", "ACK2"}, {"ISINCODE", "INX000000001"}, {"HOLDING", qty}, {"BLOCKLOCKFLAG", "F"}});
    };
    auto report = [&] {
        Result r = pledge::unpledgeQuantityRows(s(), {kAsOn, {}, payout});
        QStringList out;
        while (r.next()) {
            QStringList cells{r.row().text(0), r.row().text(1)};
            for (int i = 2; i < 9; ++i) cells << QString::number(r.row().num(i));
            out << cells.join('=');
        }
        return out;
    };
    holding(30);
    pledge(25);
    EXPECT_EQ(report(), QStringList({"K2=X=100=20=10=0=30=25=25"}));
    pledge(35);
    EXPECT_EQ(report(), QStringList({"K2=X=100=20=10=0=30=60=40"}));
    holding(50);
    EXPECT_EQ(report(), QStringList({"K2=X=100=20=10=0=80=60=0"}));
}

TEST_P(PledgeReleaseTest, ScreenFromTheReportMenuShowsAndExports)
{
    logIn();
    QWidget* screen = openFromMenu("py_repl", "PLEDGE_RELEASE");
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->windowTitle(), "Payin Pledge Release");
    control<QLineEdit>(*screen, "Text1")->setText("14-06-2024");
    control<QLineEdit>(*screen, "Text2")->setText(kSett);
    control<QPushButton>(*screen, "Command2")->click();
    auto* grid = control<ReportGrid>(*screen, "Grid1");
    ASSERT_EQ(grid->rows(), 4);
    EXPECT_EQ(grid->cellText(0, 5), "RELEASE");
    EXPECT_EQ(grid->displayText(1, 5), "50.00");
    ui().clearShown();
    control<QPushButton>(*screen, "Command6")->click();
    const QString path = QDir(s().programFolder()).filePath("Plg_Release.xlsx");
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].text, "File Successfully Exported : " + path);
    EXPECT_TRUE(QFile::exists(path));
    // Without depository links a line under the boxes tells which POA holdings were not
    // counted; no box on every Show.
    ui().clearShown();
    control<QPushButton>(*screen, "Command2")->click();
    EXPECT_TRUE(ui().messageTexts().isEmpty()) << ui().messageTexts().join(" | ").toStdString();
    EXPECT_EQ(control<QLabel>(*screen, "Label1")->text(), "POA holdings are not counted from the NSDL depository (no link set) and the CDSL"
                                                          " depository (no link set).");
    // A settlement without pledges: the old rows go and the user is told.
    control<QLineEdit>(*screen, "Text2")->setText("NX0000000");
    control<QPushButton>(*screen, "Command2")->click();
    EXPECT_FALSE(grid->hasDataRows());
    ASSERT_EQ(ui().messageTexts().size(), 1);
    EXPECT_TRUE(ui().messageTexts()[0].startsWith("No data found for the pay-in pledge release")) << ui().messageTexts()[0].toStdString();
}

TAMVEX_ON_ENGINES(PledgeReleaseTest);

}  // namespace
}  // namespace tamvex::test
