// The PMLA and client mail screens opened from their menu entries and driven as a user would.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include "core/session/Settings.h"

#include "platform/ui/EditGrid.h"
#include "platform/ui/ReportGrid.h"
#include "statements/StatementsScreens.h"
#include "statements/clientmail/ClientMailScreen.h"
#include "support/Controls.h"
#include "support/HttpTestServer.h"
#include "support/InsertRow.h"
#include "support/MenuScreens.h"
#include "support/SmtpTestServer.h"
#include "support/TopWindows.h"

namespace tamvex::statements {
namespace {

using test::control;

class StatementsScreens : public test::MenuScreensTest<> {
protected:
    void registerScreens(MenuRegistry& registry) override { registerStatementsScreens(registry); }
    QString file(const char* name, const QByteArray& text)
    {
        const QString path = tmp_.filePath(QString::fromLatin1(name));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(text);
        return path;
    }
    QTemporaryDir tmp_;
};

TEST_P(StatementsScreens, PmlaImportsShowsAndExports)
{
    test::insertRow(db(), "SYSADM.PARTYMST", {{"PAR_CODE", "C1"}, {"ITAXNO", "PANC1"}});
    test::insertRow(db(), "SYSADM.FOTRNMAST_SUMM", {{"CLIENTCODE", "C1"}, {"TRADE_DATE", QDate(2024, 3, 1)}, {"SYMBOL", "NIFTY"},
                                                    {"SECURITYNAME", "FUTIDXNIFTY28MAR2024"}, {"OPTIONTYPE", "FX"},
                                                    {"TRN_QTY", 50.0}, {"TRADESTATUS", "11"}});
    test::insertRow(db(), "SYSADM.TRNMAST", {{"TRN_CLIENTCD", "C1"}, {"TRN_DATE", QDate(2024, 6, 14)}, {"TRN_QTY", 1.0}});
    test::insertRow(db(), "SYSADM.TRNMAST", {{"TRN_CLIENTCD", "C1"}, {"TRN_DATE", QDate(2024, 6, 17)}, {"TRN_QTY", 1.0}});
    QWidget* w = openFromMenu("pmla_report", "PMLA");
    ASSERT_TRUE(w) << (ui().messages.empty() ? std::string() : ui().messages.back().text.toStdString());
    EXPECT_EQ(w->windowTitle(), "PMLA");
    EXPECT_EQ(control<QComboBox>(*w, "Combo2")->currentText(), "ALLCAP");
    EXPECT_EQ(control<QComboBox>(*w, "Combo1")->currentText(), "FO");
    // The dates open on the latest trade day up to today (15-06-2024).
    EXPECT_EQ(control<QLineEdit>(*w, "Text1")->text(), "14-06-2024");
    EXPECT_EQ(control<QLineEdit>(*w, "Text3")->text(), "14-06-2024");
    control<QLineEdit>(*w, "Text1")->setText("01-03-2024");
    control<QLineEdit>(*w, "Text3")->setText("01-03-2024");
    control<QLineEdit>(*w, "Text4")->setText(file("fo.csv", "H\nFUTIDXNIFTY28-MAR-2024,1,2,3,4,5,6,7,8,1000,11,12\n"));
    control<QPushButton>(*w, "Command3")->click();
    EXPECT_EQ(ui().messages.back().text, "File imported Successfully\n1 line read, 1 row stored.");
    EXPECT_EQ(control<QLineEdit>(*w, "Text5")->text(), "2");
    control<QComboBox>(*w, "Combo2")->setCurrentText("FOFUT");
    control<QPushButton>(*w, "Command2")->click();
    auto* grid = control<ReportGrid>(*w, "Grid1");
    ASSERT_EQ(grid->rows(), 2);
    EXPECT_EQ(grid->cols(), 21);
    EXPECT_EQ(grid->columnFormat(20), "0.0000");
    EXPECT_EQ(grid->columnFormat(18), "0");
    EXPECT_EQ(grid->displayText(1, 20), "5.0000");
    control<QPushButton>(*w, "Command6")->click();
    EXPECT_TRUE(ui().messages.back().text.startsWith("File Successfully Exported : ")) << ui().messages.back().text.toStdString();
    EXPECT_TRUE(QFile::exists(QDir(s().programFolder()).filePath("PMLA_01032024.xlsx")));
    // A VOL% that is no number is refused.
    control<QLineEdit>(*w, "Text2")->setText("X");
    control<QPushButton>(*w, "Command2")->click();
    EXPECT_EQ(ui().messages.back().title, "Validate");
    EXPECT_EQ(grid->rows(), 2);
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(w, &esc);
    QApplication::processEvents();
    EXPECT_FALSE(test::visibleTopWindow("PMLA"));
}

TEST_P(StatementsScreens, EmailImportsSelectsAndMails)
{
    test::insertRow(db(), "SYSADM.PARTYMST", {{"PAR_CODE", "C1"}, {"EMAILNO", "C1@Mail.test"}, {"MOBILENOS", "9800000001"}});
    test::SmtpTestServer server;
    db().exec("INSERT INTO SYSADM.MSGSETUP (SMTPHOST, SMTPPORT, SSL, SENDERADD) VALUES ('127.0.0.1', :P, '0', 'bo@broker.test')",
              {{"P", qint64(server.port())}});
    QWidget* w = openFromMenu("email_bre", "FrmEmail_brenik");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), "Email");
    EXPECT_EQ(control<QLineEdit>(*w, "TXTDATE")->text(), "15-06-2024");
    EXPECT_EQ(control<QLineEdit>(*w, "Text4")->text(), "QUATERLY SETTLEMENT");
    EXPECT_FALSE(control<QLineEdit>(*w, "txttid")->isVisible());
    control<QLineEdit>(*w, "Text1")->setText(file("bal.csv", "H\n30-06-2024,C1,Asha,1,250,HDFC\n30-06-2024,C2,Ravi,1,10,SBI\n"));
    control<QPushButton>(*w, "Command1")->click();
    auto* grid = control<EditGrid>(*w, "Grid1");
    ASSERT_EQ(grid->rows(), 3);
    EXPECT_EQ(grid->cellText(1, 1), "c1@mail.test");
    EXPECT_EQ(grid->cellText(1, 6), "9800000001");
    EXPECT_EQ(control<QLineEdit>(*w, "txtdocdate")->text(), "30-06-2024");
    // Select All turns "0" into "1" and back.
    control<QPushButton>(*w, "Command9")->click();
    EXPECT_EQ(grid->cellText(1, 7), "1");
    control<QPushButton>(*w, "Command9")->click();
    EXPECT_EQ(grid->cellText(1, 7), "0");
    control<QPlainTextEdit>(*w, "txtbody")->setPlainText("Dear ~name~, balance ~bal~");
    control<QPushButton>(*w, "Command11")->click();
    EXPECT_EQ(ui().messages.back().text, "Saved");
    control<QCheckBox>(*w, "chksmtp")->setChecked(true);
    control<QPushButton>(*w, "Command6")->click();
    ASSERT_EQ(server.messages().size(), 1u);
    EXPECT_TRUE(server.messages()[0].data.contains("Dear Asha, balance 250.00"));
    // C2 has no address: logged as not sent, and the run says so.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.EMAIL_LOG WHERE STATUS = 'SEND'").toInt(), 1);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.EMAIL_LOG WHERE STATUS = 'FAILED'").toInt(), 1);
    EXPECT_EQ(ui().messages.back().title, "Error");
    // Send SMS to the chosen rows with a mobile number: the row taken shows OK, the password
    // stays out of the Final API box.
    test::HttpTestServer gateway;
    s().settings().setValue(clientmail::kGatewayPasswordSetting, "pw9");
    control<QPushButton>(*w, "Command9")->click();
    control<QPlainTextEdit>(*w, "txtapi")->setPlainText(gateway.url("/API/SendSMS.aspx?UserPassword=~pwd~&Phone=~numb~&Text=~msg~"));
    control<QPushButton>(*w, "Command8")->click();
    ASSERT_EQ(gateway.targets().size(), 1);
    EXPECT_TRUE(gateway.targets()[0].contains("UserPassword=pw9&Phone=9800000001&Text=Dear%20Asha")) << gateway.targets()[0].toStdString();
    EXPECT_EQ(grid->rowHeading(1), "OK");
    EXPECT_TRUE(control<QLineEdit>(*w, "txtfinalapi")->text().contains("UserPassword=****"));
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.SMS_LOG WHERE STATUS = 'SEND'").toInt(), 1);
    // The quarterly tick shows the template id and puts in the quarterly text.
    control<QCheckBox>(*w, "Check1")->click();
    EXPECT_TRUE(control<QLineEdit>(*w, "txttid")->isVisible());
    EXPECT_TRUE(control<QPlainTextEdit>(*w, "txtbody")->toPlainText().endsWith("as on 15-06-2024 to your account. SORLEN STOCK"));
    control<QPushButton>(*w, "Command2")->click();
    QApplication::processEvents();
    EXPECT_FALSE(test::visibleTopWindow("FrmEmail_brenik"));
}

TAMVEX_ON_ENGINES(StatementsScreens);

}  // namespace
}  // namespace tamvex::statements
