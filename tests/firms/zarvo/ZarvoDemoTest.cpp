// The demo firm gives every Zarvo screen something to work on: the day's sample files import
// and post, and the reports of the last week list rows.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "core/SessionFixture.h"
#include "demo/DemoFixture.h"
#include "demo/firms/DemoZarvo.h"
#include "firms/zarvo/conc/ConcMargin.h"
#include "firms/zarvo/reports/ClientNotices.h"
#include "firms/zarvo/reports/Crystallization.h"
#include "firms/zarvo/reports/McxDetail.h"
#include "firms/zarvo/reports/MfSebi.h"
#include "firms/zarvo/reports/VoucherRegister.h"

namespace tamvex::zarvo {
namespace demo_test {

class ZarvoDemo : public test::SessionDbTest {};

TEST_P(ZarvoDemo, SamplesImportAndReportsListRows)
{
    createDemoData(db(), test::demoOptions(40, 2000));
    addZarvoSettings(s().settings());
    QTemporaryDir dir;
    const QDate day = test::kDemoToday;
    ASSERT_EQ(writeZarvoSamples(db(), "SYSADM", dir.path(), day), 4);
    const QString folder = QDir(dir.path()).filePath("zarvo");
    const QString ddmm = day.toString("ddMMyyyy");

    conc::ConcImportOptions o;
    o.date = day;
    o.path = QDir(folder).filePath("MCX_CONC_CLI_" + ddmm + ".xlsx");
    const conc::ConcOutcome cli = conc::importConc(s(), o);
    EXPECT_TRUE(cli.message.startsWith("Margin File Imported Successfully\n")) << cli.message.toStdString();
    EXPECT_GE(cli.rows, 2);
    o.fileType = "CONC";
    o.path = QDir(folder).filePath("MCX_CONC_" + ddmm + ".xlsx");
    EXPECT_TRUE(conc::importConc(s(), o).message.startsWith("Margin File Imported Successfully\n"));
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.FOMARGIN_CONC WHERE CLIENTCD IS NULL AND MARGIN <> 0").toLongLong(), 0);
    conc::ConcPostOptions p;
    p.date = p.postingDate = day;
    p.reverseDate = test::kDemoLastDay;
    EXPECT_EQ(conc::postConc(s(), p).message, "Posting successfully completed");
    EXPECT_GT(db().scalar("SELECT COUNT(*) FROM SYSADM.PARTYTRN WHERE BILLNO = 'F&OMarg'").toLongLong(), 2);

    EXPECT_TRUE(reports::importMcxDetail(s(), day, QDir(folder).filePath("MCX_DETAIL_" + ddmm + ".csv")).message.startsWith("Successfully Imported\n"));
    EXPECT_EQ(reports::importSecBan(s(), day, QDir(folder).filePath("SEC_BAN_" + ddmm + ".csv")).count, 3);

    const QDate weekAgo = test::kDemoLastDay.addDays(-7);
    EXPECT_FALSE(reports::crystallization(s(), {weekAgo, test::kDemoLastDay, "ALL", false}).empty());
    EXPECT_FALSE(reports::debitBalances(s(), test::kDemoLastDay, {}, 500, false).empty());
    EXPECT_FALSE(db().rows(reports::voucherRegisterSql(s()), {{"F", weekAgo}, {"L", test::kDemoLastDay}}).empty());
    const QString fund = db().scalar("SELECT PARTY_CD FROM SYSADM.PARTYMST_USERDEF WHERE USERDEFINED2 = 'AMC01'").toString();
    ASSERT_FALSE(fund.isEmpty());
    EXPECT_GT(reports::buildMfSebi(s(), weekAgo, test::kDemoLastDay, fund).rows, 0);
}

TAMVEX_ON_ENGINES(ZarvoDemo);

}  // namespace demo_test
}  // namespace tamvex::zarvo
