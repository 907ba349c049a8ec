// The Zarvo daily screens from their menu entries: Daily Activity (settlements from the from
// date, Export and E-Mail), Nav Export (Export, the TM deposit import and its grid) and Adhoc
// Imp/Post (Import and Posting).
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

#include "firms/FirmsScreens.h"
#include "firms/zarvo/daily/DailyScreens.h"
#include "platform/ui/ReportGrid.h"
#include "support/Controls.h"
#include "support/InsertRow.h"
#include "support/MenuScreens.h"
#include "support/SmtpTestServer.h"

namespace tamvex::test::zarvo_daily_screens {

class ZarvoDailyScreens : public MenuScreensTest<> {
protected:
    void registerScreens(MenuRegistry& registry) override { registerFirmsScreens(registry); }
    void ins(const QString& table, const std::map<QString, QVariant>& v) { insertRow(db(), table, v); }
    QString last() { return ui().messageTexts().isEmpty() ? QString() : ui().messageTexts().last(); }
};

TEST_P(ZarvoDailyScreens, DailyActivityExportsAndMails)
{
    const QDate day(2024, 6, 14);
    s().gComDbUser = "COMM";
    ins("COMM.PARTYMST", {{"PAR_CODE", "C1"}, {"PAR_NAME", "ONE"}, {"EMAILNO", "c1@x.test"}, {"EMAILENABLED", "Y"}});
    ins("COMM.PARA", {{"EXCHANGE", "MCX"}});
    ins("COMM.PARAMETERS", {{"COMP_OFF_NAME", "CO"}});
    ins("COMM.COTRNMAST_SUMM", {{"CLIENTCODE", "C1"}, {"TRADE_DATE", day}, {"EXCHANGE", "MCX"}, {"TRADESTATUS", "11"},
                                {"SYMBOL", "GOLD"}, {"INSTRUMENT_TYPE", "FUTCOM"}, {"OPTIONTYPE", "FF"}, {"STRIKEPRICE", 0},
                                {"TRN_QTY", 1}, {"TRADEPRICE", 10}, {"MULTIPLIER", 1}});
    QWidget* w = openFromMenu("dl_act", "Daily_Activity");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Daily Activity");
    EXPECT_EQ(control<QComboBox>(*w, "Combo1")->currentText(), "ALL");
    QLineEdit* from = control<QLineEdit>(*w, "Text1");
    EXPECT_EQ(from->text(), "15-06-2024");
    from->setText("14-06-2024");
    control<QLineEdit>(*w, "Text2")->setText("14-06-2024");
    control<QPushButton>(*w, "Command1")->click();
    EXPECT_EQ(last(), "Successfully Generated\n1 statement in " + QDir::toNativeSeparators(s().programFolder()));
    EXPECT_TRUE(QFileInfo::exists(QDir(s().programFolder()).filePath("Daily_Activity_C1_MCX_14062024.html")));

    SmtpTestServer server;
    db().exec("INSERT INTO SYSADM.MSGSETUP (SMTPHOST, SMTPPORT, SSL, SENDERADD) VALUES ('127.0.0.1', :P, '0', 'bo@broker.test')",
              {{"P", qint64(server.port())}});
    control<QPushButton>(*w, "Command3")->click();
    EXPECT_EQ(last(), "Daily Report Emailed to Clients Successfully\n\n1 mail(s) sent without encryption.");
    const auto sent = server.messages();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(sent[0].data.contains("Subject: Daily_Activity (ALL) FOR 14-06-2024-C1"));
    EXPECT_TRUE(sent[0].data.contains("Daily_Activity_C1_MCX_14062024.html"));
    EXPECT_EQ(control<QLineEdit>(*w, "Text3")->text(), "C1");

    // A range without trades writes nothing and says so.
    from->setText("13-06-2024");
    control<QLineEdit>(*w, "Text2")->setText("13-06-2024");
    control<QPushButton>(*w, "Command1")->click();
    EXPECT_EQ(last(), "No commodity trades in the range: no statement was written.");
}

TEST_P(ZarvoDailyScreens, NavExportAndTmDeposit)
{
    ins("SYSADM.PARTYMST", {{"PAR_CODE", "TM1"}, {"SHORTNM", "M1"}});
    QWidget* w = openFromMenu("navexport", "Nav_exp");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Nav Export");
    control<QLineEdit>(*w, "Text1")->setText("13-06-2024");
    control<QLineEdit>(*w, "Text3")->setText("14-06-2024");
    control<QPushButton>(*w, "Command3")->click();
    // Every day's file named.
    EXPECT_EQ(last(), "Exported Successfully : " + QDir::toNativeSeparators(QDir(s().programFolder()).filePath("NAV_13062024.txt")) +
                          "\n" + QDir::toNativeSeparators(QDir(s().programFolder()).filePath("NAV_14062024.txt")));
    EXPECT_EQ(control<QLineEdit>(*w, "Text1")->text(), "14-06-2024");
    for (const char* f : {"NAV_13062024.txt", "NAV_14062024.txt"})
        EXPECT_TRUE(QFileInfo::exists(QDir(s().programFolder()).filePath(f))) << f;

    const QString path = QDir(s().programFolder()).filePath("tm.csv");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("Level 6\r\nSeg,Short,Name,Dep\r\nFO,M1,MEMBER,100\r\n");
    f.close();
    control<QLineEdit>(*w, "Text4")->setText("14-06-2024");
    control<QLineEdit>(*w, "Text6")->setText(path);
    control<QPushButton>(*w, "Command2")->click();
    EXPECT_EQ(last(), "File imported Successfully\n1 line read, 1 row stored.");
    EXPECT_EQ(control<QLineEdit>(*w, "Text5")->text(), "2");
    static_cast<Nav_exp*>(w)->SHOWDATA();
    auto* grid = control<ReportGrid>(*w, "Grid1");
    ASSERT_EQ(grid->rows(), 2);
    EXPECT_EQ(grid->cellText(1, 3), "TM1");
}

TEST_P(ZarvoDailyScreens, AdhocImportsAndPosts)
{
    ins("SYSADM.PARTYMST", {{"PAR_CODE", "C1"}});
    QWidget* w = openFromMenu("ad_chrg", "Adhoc_Imp");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Adhoc Imp/Post");
    EXPECT_EQ(control<QLineEdit>(*w, "Text5")->text(), "EPC");
    EXPECT_EQ(control<QComboBox>(*w, "Combo3")->currentText(), "MCX");
    QStringList fields(20);
    fields[0] = "15062024";
    fields[2] = "C1";
    fields[8] = "D";
    fields[16] = "25";
    fields[18] = "15062024";
    fields[19] = "FEE";
    const QString path = QDir(s().programFolder()).filePath("adhoc.csv");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write((fields.join(',') + "\r\n").toUtf8());
    f.close();
    control<QLineEdit>(*w, "Text4")->setText(path);
    control<QPushButton>(*w, "Command3")->click();
    EXPECT_EQ(last(), "File imported Successfully\n1 line read, 1 row stored.");
    control<QPushButton>(*w, "Command4")->click();
    EXPECT_EQ(last(), "ADHOC Posted Successfully: 2 ledger rows");
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.PARTYTRN WHERE BILLNO = 'ADHOC-C1'").toLongLong(), 2);
    control<QCheckBox>(*w, "Check1")->setChecked(true);
    control<QPushButton>(*w, "Command4")->click();
    EXPECT_EQ(last(), "ADHOC Posting for 15-06-2024 Cancelled Successfully\n2 ledger row(s) deleted.");
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.PARTYTRN").toLongLong(), 0);
}

TAMVEX_ON_ENGINES(ZarvoDailyScreens);

}  // namespace tamvex::test::zarvo_daily_screens
