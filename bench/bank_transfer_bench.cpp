// bench_bank_transfer: times the bank transfer import and posting of a file of the demo
// firm's clients (their registered bank accounts, one line in twenty on an unknown account,
// booked on the suspense code) and prints it as a ratio to the bulk load of the file into a
// staging table plus one set-based posting: one INSERT ... SELECT of the vouchers and one of
// their ledger pairs, measured in the same run on the demo firm.
//
//   bench_bank_transfer (--sqlite DIR | --postgres KEYWORDS | --engine sqlite|postgres)
//                       [--clients 200000] [--ledger-rows 20000000] [--lines 50000]
//                       [--repeat 3] [--max-ratio R]
//
// The transfers are dated a year after the last ledger date, so their vouchers are the
// benchmark's own.
#include <QDir>

#include "DemoSource.h"
#include "core/session/Settings.h"
#include "demo/exchange_files/DemoBankTransfers.h"
#include "exchange_files/bank/BankTransferImport.h"
#include "platform/db/BulkLoader.h"
#include "platform/db/Ddl.h"
#include "platform/io/TextFile.h"

using namespace tamvex;
using namespace tamvex::bench;

int main(int argc, char** argv)
{
    const QCommandLineOption linesOption(QStringLiteral("lines"), QStringLiteral("Lines of the bank file."), QStringLiteral("N"),
                                         QStringLiteral("50000"));
    return runDemoBench(
        argc, argv, QStringLiteral("Times the bank transfer import against a bulk load and one set-based posting."), {linesOption},
        [&](const QCommandLineParser& p, const DemoBenchOptions& opts, const ConnectInfo& ci) {
            auto db = openDemo(ci, p, opts.demo);
            const QDate date = demoAsOn(*db, p, opts.demo).addYears(1);
            DemoSession demo(ci);
            Session& session = demo.session;
            Db& con = session.db();
            {
                Transaction tx(con);
                addBankTransferDemoRows(con, QStringLiteral("SYSADM"));
                tx.commit();
            }
            session.settings().setValue(bank::kDefaultBrokerIdKey, QStringLiteral("VANDU"));
            session.settings().setValue(bank::kSuspenseEquityKey, QStringLiteral("SUSPEQ"));
            const QString account = con.scalar(QStringLiteral("SELECT PAR_CODE FROM SYSADM.PARTYMST WHERE BROKERID = 'VANDU'"
                                                              " AND SEG = 'EQUITY'"))
                                        .toString();
            if (account.isEmpty()) throw DbError(QStringLiteral("the demo firm has no bank account of broker id VANDU"));

            // The file: the clients in turn, each with its first registered account.
            const qint64 n = std::max(1, p.value(linesOption).toInt());
            std::vector<std::pair<QString, QString>> clients;
            for (const Row& r : con.rows(QStringLiteral("SELECT B.CLIENTCODE, MIN(B.BANKACNO) FROM SYSADM.BANKDETAILS B"
                                                        " JOIN SYSADM.PARTYMST P ON P.PAR_CODE = B.CLIENTCODE"
                                                        " WHERE P.GROUPLEVEL1 = 'Sundry Debtors/Creditors' AND B.BANKACNO IS NOT NULL"
                                                        " GROUP BY B.CLIENTCODE ORDER BY B.CLIENTCODE")))
                clients.emplace_back(r.text(0), r.text(1));
            if (clients.empty()) throw DbError(QStringLiteral("the demo firm has no client bank account"));
            QTemporaryDir folder;
            const QString path = QDir(folder.path()).filePath(QStringLiteral("IBT_BENCH.csv"));
            {
                QStringList lines{QStringLiteral("CLIENT CODE|BRANCH|SEGMENT|AMOUNT|BROKER ID|UTR NO|REMARKS|ACCOUNT NO|DATE")};
                lines.reserve(n + 1);
                const QString day = date.toString(QStringLiteral("dd-MM-yyyy"));
                for (qint64 i = 0; i < n; ++i) {
                    const auto& c = clients[size_t(i) % clients.size()];
                    lines << QStringLiteral("%1|HO|EQUITY|%2||UTR%3|NEFT|%4|%5")
                                 .arg(c.first)
                                 .arg(1000 + double(i) + 0.25, 0, 'f', 2)
                                 .arg(i, 8, 10, QLatin1Char('0'))
                                 .arg(i % 20 == 7 ? QStringLiteral("999999") : c.second, day);
                }
                TextFile f(path);
                f.writeLines(lines);
                f.commit();
            }
            out(QStringLiteral("%1: bank transfer file of %2 lines (%3 clients) on %4")
                    .arg(engineName(ci.engine))
                    .arg(n)
                    .arg(clients.size())
                    .arg(date.toString(Qt::ISODate)));

            const Binds day{{QStringLiteral("D"), date}};
            const auto clear = [&] {
                Transaction tx(con);
                con.exec(QStringLiteral("DELETE FROM SYSADM.PARTYTRN WHERE WDATE = :D AND BILLNO LIKE 'BRV%'"), day);
                con.exec(QStringLiteral("DELETE FROM SYSADM.VOUFILE WHERE VOUDATE = :D AND VOUTYPE = 'BRV'"), day);
                tx.commit();
            };
            // Vouchers waiting from before are posted first, so each run posts its own alone.
            bank::postImportedBankVouchers(session);
            ddl::createTempTable(con, QStringLiteral("IBT_BENCH_STAGE"),
                                 QStringLiteral("LINE_NO NUMBER(10), CLIENT VARCHAR2(20), BRANCH VARCHAR2(20), SEG VARCHAR2(20),"
                                                " AMOUNT NUMBER(15,2), BROKER VARCHAR2(100), CHQ VARCHAR2(20), REF VARCHAR2(100),"
                                                " ACNO VARCHAR2(30), TRDATE DATE"));
            const qint64 control = con.scalar(QStringLiteral("SELECT COALESCE(MAX(CONTROLNO), 0) FROM SYSADM.PARTYTRN")).toLongLong();
            const Binds hand{{QStringLiteral("D"), date},
                             {QStringLiteral("E"), session.today()},
                             {QStringLiteral("K"), control},
                             {QStringLiteral("B"), account}};
            qint64 handVouchers = 0, handLegs = 0;
            const auto yardstick = [&] {
                Transaction tx(con);
                BulkLoadOptions o;
                o.table = QStringLiteral("IBT_BENCH_STAGE");
                for (const char* c : {"CLIENT", "BRANCH", "SEG", "AMOUNT", "BROKER", "CHQ", "REF", "ACNO"})
                    o.fields.emplace_back(QString::fromLatin1(c));
                o.fields.emplace_back(QStringLiteral("TRDATE"), LoadField::Type::Date, QStringLiteral("DD-MM-YYYY"));
                o.separator = '|';
                o.skip = 1;
                o.truncate = true;
                o.recordNumberColumn = QStringLiteral("LINE_NO");
                o.abortOnReject = true;
                o.encoding = FileText::Windows1252;
                if (BulkLoader(con, std::move(o)).load(path).loaded != n) throw DbError(QStringLiteral("the bulk load missed lines"));
                handVouchers = con.exec(
                    QStringLiteral(
                        "INSERT INTO SYSADM.VOUFILE (VOUTYPE, VOUDATE, VOUNO, CLIENTCODE, NARR, CREDIT, DEBIT, BANKCASHCD, CONTROLNO,"
                        " USERID, SETTNO, ENTRYDATE, FLAG, CHQNO, BRANCHCODE, ACNO)"
                        " SELECT 'BRV', S.TRDATE, CONCAT('BRVB', S.LINE_NO),"
                        " CASE WHEN EXISTS (SELECT 1 FROM SYSADM.BANKDETAILS B WHERE B.CLIENTCODE = S.CLIENT AND B.BANKACNO = S.ACNO)"
                        " THEN S.CLIENT ELSE 'SUSPEQ' END, CONCAT('TRF FROM ', S.CLIENT, '-', S.ACNO, '-', S.REF), S.AMOUNT, 0, :B,"
                        " :K + S.LINE_NO, 'ADMIN', 'NSE', :E, 'Y', S.CHQ, S.BRANCH, S.ACNO FROM IBT_BENCH_STAGE S"
                        " WHERE NOT EXISTS (SELECT 1 FROM SYSADM.VOUFILE V WHERE V.CREDIT = S.AMOUNT AND V.VOUDATE = S.TRDATE"
                        " AND (V.CLIENTCODE = S.CLIENT OR (V.CLIENTCODE = 'SUSPEQ' AND V.NARR LIKE CONCAT('TRF FROM ', S.CLIENT, '-%'))))"),
                    hand);
                handLegs = con.exec(
                    QStringLiteral(
                        "INSERT INTO SYSADM.PARTYTRN (PARTY_CD, WDATE, VALUE_DATE, NARR, DEBIT, CREDIT, BILLNO, SBILLNO, TRN_TYPE,"
                        " TRN_FLAG, POSTED, CONTROLNO, SETTNO, SEGMENT, ETAX_CLIENT, BRANCHCODE, CHQNO, USERID, VOU_ACNO)"
                        " SELECT CASE WHEN L.LEG = 1 THEN V.CLIENTCODE ELSE V.BANKCASHCD END, V.VOUDATE, V.VOUDATE, V.NARR,"
                        " CASE WHEN L.LEG = 2 THEN V.CREDIT ELSE 0 END, CASE WHEN L.LEG = 1 THEN V.CREDIT ELSE 0 END, V.VOUNO, V.VOUNO,"
                        " 'V', 'V', 'Y', V.CONTROLNO, V.SETTNO, 'NSE', CASE WHEN L.LEG = 1 THEN V.BANKCASHCD END, V.BRANCHCODE,"
                        " V.CHQNO, V.USERID, V.ACNO FROM SYSADM.VOUFILE V CROSS JOIN (SELECT 1 AS LEG UNION ALL SELECT 2) L"
                        " WHERE V.VOUDATE = :D AND V.VOUTYPE = 'BRV'"),
                    day);
                tx.commit();
            };
            bank::BankImportResult result;
            const auto ours = [&] { result = bank::importBankTransfers(session, {path}); };
            // Count and sums of vouchers and legs, to see that both wrote the same.
            const auto totals = [&] {
                const Row v = *con.first(QStringLiteral("SELECT COUNT(*), SUM(CREDIT), SUM(CASE WHEN CLIENTCODE = 'SUSPEQ' THEN 1 ELSE 0 END)"
                                                        " FROM SYSADM.VOUFILE WHERE VOUDATE = :D AND VOUTYPE = 'BRV'"),
                                         day);
                const Row t = *con.first(QStringLiteral("SELECT COUNT(*), SUM(DEBIT), SUM(CREDIT) FROM SYSADM.PARTYTRN"
                                                        " WHERE WDATE = :D AND BILLNO LIKE 'BRV%'"),
                                         day);
                return QStringLiteral("%1 vouchers (%2 on suspense) of %3, %4 legs of %5 / %6")
                    .arg(v.i64(0))
                    .arg(v.i64(2))
                    .arg(v.num(1), 0, 'f', 2)
                    .arg(t.i64(0))
                    .arg(t.num(1), 0, 'f', 2)
                    .arg(t.num(2), 0, 'f', 2);
            };
            clear();
            yardstick();
            const QString handTotals = totals();
            clear();
            ours();
            const QString ourTotals = totals();
            out(QStringLiteral("  ours: %1 booked, %2 duplicate, %3 without account; %4").arg(result.booked).arg(result.duplicates).arg(result.noAccount).arg(ourTotals));
            if (ourTotals != handTotals || result.booked != n || handVouchers != n || handLegs != 2 * n)
                throw DbError(QStringLiteral("the import and the yardstick disagree: %1 against %2").arg(ourTotals, handTotals));

            std::vector<double> oursTimes, mine;
            for (int r = 0; r < opts.runs(p); ++r) {
                clear();
                mine.push_back(seconds(yardstick));
                clear();
                oursTimes.push_back(seconds(ours));
            }
            clear();
            const double ratio = median(oursTimes) / std::max(median(mine), 1e-6);
            out(QStringLiteral("bank transfer import %1 s (%2 vouchers), bulk load and set-based posting %3 s, ratio %4")
                    .arg(median(oursTimes), 0, 'f', 3)
                    .arg(result.booked)
                    .arg(median(mine), 0, 'f', 3)
                    .arg(ratio, 0, 'f', 2));
            if (opts.limit(p) > 0 && ratio > opts.limit(p)) {
                out(QStringLiteral("The import took more than %1 times the yardstick.").arg(opts.limit(p)));
                return 1;
            }
            return 0;
        });
}
