// Debit-balance list and notices, and the securities-in-ban import and notices: the balance
// parts and thresholds, the code lists, the mails as the clients get them, and the record of
// mailed clients (only mails that went).
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include "core/LoginTestHelpers.h"
#include "firms/FirmsScreens.h"
#include "firms/zarvo/reports/ClientNotices.h"
#include "firms/zarvo/reports/DebitScreen.h"
#include "platform/ui/ReportGrid.h"
#include "support/Controls.h"
#include "support/SmtpTestServer.h"
#include "support/TableRows.h"
#include "support/TopWindows.h"

namespace tamvex::zarvo::reports {
namespace notices_test {

std::string lines(const QStringList& rows) { return rows.join(QLatin1Char('\n')).toStdString(); }

const QDate kDay(2024, 6, 14);

class ClientNotices : public test::LoginDbTest {
protected:
    void SetUp() override
    {
        LoginDbTest::SetUp();
        db().exec("INSERT INTO SYSADM.PARTYMST (PAR_CODE, PAR_NAME, SHORTNM, EMAILNO, MARGINACCOUNT, ACSTATUS) VALUES"
                  " ('A1', 'ALPHA', 'A', 'a1@x.test', 'MA', 'Enabled'), ('A2', 'BETA', 'B', 'b@x.test', 'MA', 'Enabled'),"
                  " ('A3', 'GAMMA', NULL, 'g@x.test', NULL, 'Enabled'), ('A4', 'DELTA', 'D', NULL, NULL, 'Enabled'),"
                  " ('A5', 'EPS', 'E', 'e@x.test', NULL, 'Disabled'), ('A6', 'ZETA', 'Z', 'z@x.test', NULL, 'Enabled'),"
                  " ('MA', 'MARGIN', NULL, NULL, NULL, NULL)");
        const char* trn = "INSERT INTO %1.PARTYTRN (PARTY_CD, WDATE, TRN_TYPE, DEBIT, CREDIT) VALUES %2";
        db().exec(QString(trn).arg("SYSADM", "('A1', '2024-06-10', 'V', 500, 0), ('A1', '2024-06-10', 'M', 1000, 0),"
                                             " ('A1', '2024-06-10', NULL, 1000, 0), ('A1', '2024-06-20', 'V', 5000, 0),"
                                             " ('A2', '2024-06-10', 'B', 700, 0), ('A3', '2024-06-10', 'V', 900, 0),"
                                             " ('A4', '2024-06-10', 'V', 800, 0), ('A5', '2024-06-10', 'V', 0, 100),"
                                             " ('A6', '2024-06-10', 'V', 500, 0)"));
        db().exec(QString(trn).arg("CURR", "('MA', '2024-06-11', 'V', 0.01, 0)"));
        s().settings().setValue(QLatin1String(kSignatureFirmSetting), "ZARVO BROKING");
        s().settings().setValue(QLatin1String(kSignatureEmailSetting), "care@zarvo.test");
        s().settings().setValue(QLatin1String(kSignaturePhoneSetting), "022-1234");
    }
    QStringList debits(double threshold, const ClientFilter& f = {}, bool email = false)
    {
        QStringList out;
        for (const DebitRow& r : debitBalances(s(), kDay, f, threshold, email)) out << r.code + '|' + r.balanceText + '|' + r.email;
        return out;
    }
    void mailServer(test::SmtpTestServer& server)
    {
        db().exec("INSERT INTO SYSADM.MSGSETUP (SMTPHOST, SMTPPORT, SSL, SENDERADD) VALUES ('127.0.0.1', :P, '0', 'bo@broker.test')",
                  {{"P", qint64(server.port())}});
    }
    QString banFile(const QByteArray& text)
    {
        const QString path = QDir(dir_.path()).filePath("ban.csv");
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
        return path;
    }
    QStringList mailedCodes() { return test::tableRows(db(), "SELECT CODE FROM SYSADM.CODE_EXP ORDER BY CODE"); }
    QTemporaryDir dir_;
};

TEST_P(ClientNotices, DebitListTakesBothLedgersAndMarginAccounts)
{
    const struct {
        double threshold;
        ClientFilter filter;
        QStringList rows;
    } cases[] = {
        {500, {}, {"A1|-500.01|", "A2|-700.01|", "A4|-800|"}},  // A6 at exactly -500 is not below it
        {0, {}, {"A1|-500.01|", "A2|-700.01|", "A4|-800|", "A6|-500|"}},
        {1000, {}, {}},
        {0, {"A1,A6", ""}, {"A1|-500.01|", "A6|-500|"}},
        {0, {"A1, A6", ""}, {"A1|-500.01|"}},  // a blank after the comma is part of the code
        {0, {"", "A2,A4"}, {"A1|-500.01|", "A6|-500|"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(lines(debits(c.threshold, c.filter)), lines(c.rows)) << c.threshold << c.filter.codes.toStdString();
    EXPECT_EQ(lines(debits(500, {}, true)), lines({"A1|-500.01|a1@x.test", "A2|-700.01|b@x.test"}));
    EXPECT_TRUE(debitBalances(s(), {}, {}, 0, false).empty());
}

TEST_P(ClientNotices, DebitNoticesGoToClientsBelowMinus500)
{
    test::SmtpTestServer server;
    mailServer(server);
    mailDebitNotices(s(), "14-06-2024", {});
    const auto sent = server.messages();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].recipients, QStringList{"<a1@x.test>"});
    EXPECT_TRUE(sent[0].data.contains("Subject: DEBIT BALANCE IN CLIENTID :A1-ALPHA"));
    EXPECT_EQ(ui().messageTexts().last(), "Report Emailed to Clients Successfully\n\n2 mail(s) sent without encryption.");
    const QString body = debitNoticeBody(s(), {"A1", "ALPHA", "a1@x.test", -500.01, "-500.01"}, "14-06-2024");
    const QStringList l = body.split("\r\n");
    ASSERT_EQ(l.size(), 25);  // 24 lines, each ending with CR LF
    EXPECT_EQ(l[0], "Dear Sir/Madam, ");
    EXPECT_EQ(l[2], "CLIENT CODE: A1");
    EXPECT_EQ(l[4], "Date : 14-06-2024");
    EXPECT_TRUE(l[6].startsWith("We would like to bring to your kind attention that a debit balance of Rs. -500.01 is reflected"));
    EXPECT_TRUE(l[6].endsWith("realized in our bank account."));
    EXPECT_EQ(l[16], "ZARVO BROKING");
    EXPECT_EQ(l[18], QString::fromUtf8("P.S. \u2013 Please transfer funds only from your bank account which is linked in our records."));
    EXPECT_EQ(l[22], "(i) email - care@zarvo.test");
    EXPECT_EQ(l[23], "(ii) CALL Customer Care at 022-1234 (Normal Lines)");

    s().settings().setValue(QLatin1String(kSignaturePhoneSetting), "");
    EXPECT_EQ(mailDebitNotices(s(), "14-06-2024", {}).message,
              "The mail signature is not set up: set Firms/ZarvoMailCustomerCare in the settings file.");
}

TEST_P(ClientNotices, BanFileReplacesTheListAndRefusesBadLines)
{
    const QString good = banFile("SR,SYMBOL\r\n\r\n1,NIFTYX,extra\r\n2,ABC\r\n");
    EXPECT_EQ(importSecBan(s(), kDay, good).message, "File imported Successfully\n2 lines read, 2 rows stored.");
    const QStringList two{"2024-06-14|1|NIFTYX", "2024-06-14|2|ABC"};
    const auto ban = [&] { return test::tableRows(db(), "SELECT WDATE, SR, SCRIP FROM SYSADM.SEC_BAN ORDER BY SR"); };
    EXPECT_EQ(lines(ban()), lines(two));
    const struct {
        QByteArray text;
        const char* said;
    } bad[] = {
        {"SR,SYMBOL\r\n1,A\r\n3\r\n", "ban.csv, line 3: it holds no second field (SCRIP); nothing was imported."},
        {"SR,SYMBOL\r\n1," + QByteArray(21, 'X') + "\r\n",
         "ban.csv, line 2, Scrip: \"XXXXXXXXXXXXXXXXXXXXX\" is longer than 20 characters; nothing was imported."},
        {"SR,SYMBOL\r\n1, \r\n", "ban.csv, line 2, Scrip: is blank; nothing was imported."},
        {QByteArrayLiteral("SR,SYMBOL\r\n1,A\r\n2,B\0\r\n"), "ban.csv, line 3: the line holds a NUL byte; nothing was imported."},
        {"SR,SYMBOL\r\n\"1,A\r\n", "ban.csv, line 2, Sr No: \"\"1\" opens a quote that is never closed; nothing was imported."},
        // No line at all, or no text: no list, and the list stays.
        {"", "ban.csv has no data lines: nothing was imported"},
        {"\r\n \r\n", "ban.csv has no data lines: nothing was imported"},
    };
    for (const auto& b : bad) {
        EXPECT_EQ(importSecBan(s(), kDay, banFile(b.text)).message, b.said);
        EXPECT_EQ(lines(ban()), lines(two));
    }
    EXPECT_EQ(importSecBan(s(), kDay, "").message, "File Name is  Missing or Invalid!");

    // A heading alone, blank lines after it or not: a day with no security in the ban period.
    for (const QByteArray& heading : {QByteArray("SR,SYMBOL\r\n"), QByteArray("SR,SYMBOL\r\n\r\n  \r\n")}) {
        importSecBan(s(), kDay, good);
        const auto out = importSecBan(s(), kDay, banFile(heading));
        EXPECT_EQ(out.message, "File imported Successfully\nThe file lists no security: no security is in the ban period.");
        EXPECT_EQ(out.title, "Message");
        EXPECT_TRUE(ban().isEmpty());
    }
}

TEST_P(ClientNotices, BanNoticesReachEachClientOnceUntilRefreshed)
{
    importSecBan(s(), kDay, banFile("SR,SYMBOL\r\n1,NIFTYX\r\n2,ABC\r\n"));
    {
        SmtpSink::Options refusing;
        refusing.refuseRecipients = true;
        test::SmtpTestServer server(refusing);
        mailServer(server);
        mailBanNotices(s(), "14-06-2024", {}, 1000, false);
        EXPECT_EQ(ui().messages.back().title, "Error");
        EXPECT_TRUE(mailedCodes().isEmpty());  // nothing went, nothing recorded
        db().exec("DELETE FROM SYSADM.MSGSETUP");
    }
    test::SmtpTestServer server;
    mailServer(server);
    EXPECT_EQ(mailBanNotices(s(), "13-06-2024", {}, 1000, false).message,
              "The ban list was imported for 14-06-2024, not for 13-06-2024: import the list of the trade date first.");
    EXPECT_EQ(mailBanNotices(s(), "14-06-2024", {}, 0, false).count, 0);
    EXPECT_EQ(mailBanNotices(s(), "14-06-2024", {"", "A6"}, 1000, false).count, 3);
    EXPECT_EQ(lines(mailedCodes()), lines({"A1", "A2", "A3"}));
    const auto sent = server.messages();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_TRUE(sent[0].data.contains("Subject: Securities in Ban For Trade Date 14-06-2024(FO)"));
    EXPECT_EQ(mailBanNotices(s(), "14-06-2024", {}, 1000, false).count, 1);  // only A6 is left
    EXPECT_EQ(mailBanNotices(s(), "14-06-2024", {}, 1000, false).count, 0);
    EXPECT_EQ(mailBanNotices(s(), "14-06-2024", {}, 1000, true).count, 4);
    EXPECT_EQ(ui().messageTexts().last(), "Report Emailed to Clients Successfully\n\n4 mail(s) sent without encryption.");

    const QStringList l = banNoticeBody(s(), {"1,NIFTYX", "2,ABC"}, "14-06-2024").split("\r\n");
    EXPECT_EQ(lines(l.mid(3)), lines({"", "Securities in Ban For Trade Date 14-06-2024:", "", "1,NIFTYX", "2,ABC", "", "",
                                      "With best regards,", "PCM Team", "ZARVO BROKING", ""}));
    db().exec("DELETE FROM SYSADM.SEC_BAN");
    EXPECT_EQ(mailBanNotices(s(), "14-06-2024", {}, 1000, true).message, "No securities in ban: import the ban file first.");
}

TEST_P(ClientNotices, ScreenShowsTheDebitListFromTheMenu)
{
    MenuRegistry registry;
    registerFirmsScreens(registry);
    Main window(s(), registry);
    logInAdministrator(window);
    QApplication::processEvents();
    ASSERT_TRUE(window.menuControl("debit_mail")->isEnabled());
    window.menuControl("debit_mail")->trigger();
    QApplication::processEvents();
    auto* screen = static_cast<Debit_Zrv*>(test::visibleTopWindow("Debit_Zrv"));
    ASSERT_TRUE(screen);
    EXPECT_EQ(test::control<QLineEdit>(*screen, "Text6")->text(), "500");
    EXPECT_EQ(test::control<QLineEdit>(*screen, "Text4")->text(), "1000");
    test::control<QLineEdit>(*screen, "Text1")->setText("140624");
    screen->Text1_LostFocus();
    test::control<QPushButton>(*screen, "Command1")->click();
    auto* grid = test::control<ReportGrid>(*screen, "Grid1");
    ASSERT_EQ(grid->rows(), 4);
    EXPECT_EQ(grid->cellText(0, 3), "BAL");
    EXPECT_EQ(grid->displayText(3, 3), "-800.00");
    screen->close();
}

TAMVEX_ON_ENGINES(ClientNotices);

}  // namespace notices_test

}  // namespace tamvex::zarvo::reports
