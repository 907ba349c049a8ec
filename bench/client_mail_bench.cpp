// bench_client_mail: times the client mail screen's work on the demo firm.
// - The balance file import of --lines lines (the demo's clients over and over) as a ratio to
//   its bulk load plus one join with the client master (target 2).
// - --messages e-mails and SMS against loopback SMTP and HTTP servers: the time each run adds
//   per message beyond sending the same messages alone (target 5 ms).
//
//   bench_client_mail (--sqlite DIR | --postgres KEYWORDS | --engine sqlite|postgres)
//                     [--clients 200000] [--ledger-rows 20000000] [--lines 200000] [--messages 1000]
//                     [--repeat 3] [--max-ratio R]
#include <QDir>
#include <QFile>

#include "DemoSource.h"
#include "core/mail/HttpSetup.h"
#include "core/mail/MailRun.h"
#include "core/mail/MailSetup.h"
#include "platform/io/Http.h"
#include "platform/io/HttpSink.h"
#include "platform/io/SmtpSink.h"
#include "statements/clientmail/ClientMail.h"

using namespace tamvex;
using namespace tamvex::bench;
namespace cm = tamvex::statements::clientmail;

int main(int argc, char** argv)
{
    const QCommandLineOption linesOption(QStringLiteral("lines"), QStringLiteral("Lines of the balance file."), QStringLiteral("N"),
                                         QStringLiteral("200000"));
    const QCommandLineOption messagesOption(QStringLiteral("messages"), QStringLiteral("Mails and SMS sent."), QStringLiteral("N"),
                                            QStringLiteral("1000"));
    return runDemoBench(
        argc, argv, QStringLiteral("Times the balance file import and the mail and SMS runs."), {linesOption, messagesOption},
        [&](const QCommandLineParser& p, const DemoBenchOptions& opts, const ConnectInfo& ci) {
            auto db = openDemo(ci, p, opts.demo);
            const QDate date = demoAsOn(*db, p, opts.demo).addYears(1);
            DemoSession demo(ci);
            Session& session = demo.session;
            session.setToday(date);
            Db& con = session.db();
            cm::ensureMailTables(session);
            const qint64 lines = std::max(1, p.value(linesOption).toInt());
            const int messages = std::max(1, p.value(messagesOption).toInt());
            const Binds day{{QStringLiteral("D"), date}};

            // The balance file: the clients' codes in turn.
            QStringList codes;
            for (const Row& r : con.rows(QStringLiteral("SELECT PAR_CODE FROM SYSADM.PARTYMST WHERE GROUPLEVEL1 = 'Sundry Debtors/Creditors'"
                                                        " ORDER BY PAR_CODE")))
                codes << r.text(0);
            if (codes.isEmpty()) throw DbError(QStringLiteral("the demo has no clients"));
            const QString path = demo.dir.filePath(QStringLiteral("balance.csv"));
            {
                QFile f(path);
                f.open(QIODevice::WriteOnly);
                f.write("DATE,CODE,NAME,AMT,AMT,BANK/REFNO\r\n");
                for (qint64 i = 0; i < lines; ++i)
                    f.write(QStringLiteral("31-03-2024,\"%1\",Client %2,%3.50,%3.50,UTR%2\r\n")
                                .arg(codes[int(i % codes.size())])
                                .arg(i)
                                .arg(i % 100000)
                                .toLatin1());
            }
            const auto clear = [&] {
                Transaction tx(con);
                con.exec(QStringLiteral("DELETE FROM SYSADM.SETTOF_FILE WHERE WDATE = :D"), day);
                tx.commit();
            };
            con.exec(QStringLiteral("CREATE TEMP TABLE BENCH_BAL (CODE VARCHAR(100), NAME VARCHAR(100), AMT NUMERIC, BAL NUMERIC,"
                                    " BANK VARCHAR(100))"));
            qint64 handRows = 0;
            const auto yardstick = [&] {
                Transaction tx(con);
                con.exec(QStringLiteral("DELETE FROM BENCH_BAL"));
                con.exec(QStringLiteral("DELETE FROM SYSADM.SETTOF_FILE WHERE WDATE = :D"), day);
                QFile f(path);
                f.open(QIODevice::ReadOnly);
                f.readLine();
                auto bulk = con.bulkInsert(QStringLiteral("BENCH_BAL"), {"CODE", "NAME", "AMT", "BAL", "BANK"});
                while (!f.atEnd()) {
                    const QList<QByteArray> x = f.readLine().trimmed().split(',');
                    bulk->add({QString::fromLatin1(x[1]).remove(QLatin1Char('"')), QString::fromLatin1(x[2]), x[3].toDouble(),
                               x[4].toDouble(), QString::fromLatin1(x[5])});
                }
                bulk->finish();
                handRows = con.exec(QStringLiteral("INSERT INTO SYSADM.SETTOF_FILE (WDATE, CODE, EMAILNO, NAME, AMT, BAL, BANK, MOBILE)"
                                                   " SELECT :D, B.CODE, P.EMAILNO, B.NAME, B.AMT, B.BAL, B.BANK, P.MOBILENOS FROM BENCH_BAL B"
                                                   " LEFT JOIN SYSADM.PARTYMST P ON P.PAR_CODE = B.CODE"),
                                    day);
                tx.commit();
            };
            clear();
            const cm::BalanceImport first = cm::importSettofFile(session, path, date, {});
            yardstick();
            out(QStringLiteral("%1: balance file of %2 lines: import %3 rows, statement %4 rows")
                    .arg(engineName(ci.engine)).arg(lines).arg(first.rows).arg(handRows));
            if (!first.done || first.rows != lines || handRows != lines) {
                clear();
                throw DbError(QStringLiteral("the import and the statement disagree"));
            }
            const double target = opts.limit(p) > 0 ? opts.limit(p) : 2.0;
            out(QStringLiteral("  yardstick: its bulk load plus one join with the client master"));
            bool ok = compareToYardstick("balance import", target, opts.runs(p), [&] { cm::importSettofFile(session, path, date, {}); },
                                         [] {}, yardstick);
            clear();

            // The mails and SMS, against loopback servers.
            std::vector<cm::MailRow> rows;
            for (int i = 0; i < messages; ++i) {
                const QString code = codes[i % codes.size()];
                rows.push_back({code.toLower() + QStringLiteral("@bench.test"), code, QStringLiteral("Client %1").arg(i),
                                QStringLiteral("1250.50"), QStringLiteral("UTR%1").arg(i), QStringLiteral("98%1").arg(10000000 + i, 8, 10, QLatin1Char('0')),
                                QStringLiteral("1")});
            }
            const QString body = QStringLiteral("Dear ~name~, your balance as on 31-03-2024 is Rs ~bal~ (~bank~). Code ~code~.");
            SmtpSink smtp(SmtpSink::Options{});
            HttpSink http(HttpSink::Reply{});
            // The firm's mail settings are put back at the end.
            const std::vector<Row> kept = con.rows(QStringLiteral("SELECT * FROM SYSADM.MSGSETUP"));
            con.exec(QStringLiteral("DELETE FROM SYSADM.MSGSETUP"));
            con.exec(QStringLiteral("INSERT INTO SYSADM.MSGSETUP (SMTPHOST, SMTPPORT, SSL, SENDERADD) VALUES ('127.0.0.1', :P, '0', 'bo@bench.test')"),
                     {{QStringLiteral("P"), qint64(smtp.port())}});
            const std::optional<MailSettings> settings = loadMailSettings(session);
            if (!settings) throw DbError(QStringLiteral("no mail settings"));
            std::vector<double> ourMail, bareMail, ourSms, bareSms;
            const QString url = QStringLiteral("http://127.0.0.1:%1/API/SendSMS.aspx?UserID=b&Phone=~numb~&Text=~msg~").arg(http.port());
            for (int r = 0; r < opts.runs(p); ++r) {
                ourMail.push_back(seconds([&] { cm::runClientMails(session, {rows, body, QStringLiteral("BALANCE"), {}, date, true}); }));
                bareMail.push_back(seconds([&] {
                    std::vector<OutgoingMail> mails;
                    for (const cm::MailRow& m : rows) {
                        OutgoingMail o;
                        o.message.to = {m.email};
                        o.message.subject = QStringLiteral("BALANCE");
                        o.message.body = cm::fillBody(body, m);
                        mails.push_back(std::move(o));
                    }
                    sendMails(session.ui(), *settings, std::move(mails));
                }));
                cm::SmsRunOptions s;
                s.rows = rows;
                s.body = body;
                s.urlTemplate = url;
                s.subject = QStringLiteral("BALANCE");
                s.docDate = date;
                ourSms.push_back(seconds([&] { cm::runClientSms(session, s); }));
                bareSms.push_back(seconds([&] {
                    const HttpOptions o = httpOptions(session.settings());
                    for (const cm::MailRow& m : rows) httpGet(cm::smsUrl(url, m.mobile, cm::fillBody(body, m), false, {}, {}), o);
                }));
            }
            const qint64 mailed = con.scalar(QStringLiteral("SELECT COUNT(*) FROM SYSADM.EMAIL_LOG WHERE STATUS = 'SEND' AND SEND_DATE = :D"), day).toLongLong();
            const qint64 texted = con.scalar(QStringLiteral("SELECT COUNT(*) FROM SYSADM.SMS_LOG WHERE STATUS = 'SEND' AND SEND_DATE = :D"), day).toLongLong();
            {
                Transaction tx(con);
                for (const char* log : {"EMAIL_LOG", "SMS_LOG"})
                    con.exec(QStringLiteral("DELETE FROM SYSADM.%1 WHERE SEND_DATE = :D").arg(QLatin1String(log)), day);
                con.exec(QStringLiteral("DELETE FROM SYSADM.MSGSETUP"));
                if (!kept.empty()) {
                    auto back = con.bulkInsert(QStringLiteral("SYSADM.MSGSETUP"), kept.front().columns());
                    for (const Row& r : kept) {
                        QVariantList v;
                        for (int i = 0; i < r.size(); ++i) v << r.value(i);
                        back->add(v);
                    }
                    back->finish();
                }
                tx.commit();
            }
            const double mailMs = (median(ourMail) - median(bareMail)) * 1000.0 / messages;
            const double smsMs = (median(ourSms) - median(bareSms)) * 1000.0 / messages;
            out(QStringLiteral("%1 mails: %2 s against %3 s sent alone, %4 ms added per mail (target 5); %5 logged as sent")
                    .arg(messages).arg(median(ourMail), 0, 'f', 3).arg(median(bareMail), 0, 'f', 3).arg(mailMs, 0, 'f', 2).arg(mailed));
            out(QStringLiteral("%1 SMS: %2 s against %3 s sent alone, %4 ms added per SMS (target 5); %5 logged as sent")
                    .arg(messages).arg(median(ourSms), 0, 'f', 3).arg(median(bareSms), 0, 'f', 3).arg(smsMs, 0, 'f', 2).arg(texted));
            if (mailed != qint64(messages) * opts.runs(p) || texted != qint64(messages) * opts.runs(p))
                throw DbError(QStringLiteral("not every message was logged as sent"));
            ok = ok && mailMs <= 5 && smsMs <= 5;
            return ok || opts.limit(p) <= 0 ? 0 : 1;
        });
}
