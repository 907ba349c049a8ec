// bench_quarterly: times the quarterly settlement file (its selection and the file write) of a
// quarter in which every client of the demo firm was settled on a few dates, paid from a bank
// and sent its letters, and prints it as a ratio to one hand-written statement giving the same
// lines, written to a file of the same bytes, measured in the same run on the demo firm.
//
//   bench_quarterly (--sqlite DIR | --postgres KEYWORDS | --engine sqlite|postgres)
//                   [--clients 200000] [--ledger-rows 20000000] [--repeat 3] [--max-ratio R]
//                   [--days 3]
//
// The quarter is the one a year after the last ledger date; the benchmark's settled rows,
// payments and log rows are its own and are deleted at the end.
#include <QDir>
#include <QFile>

#include "DemoSource.h"
#include "core/schema/shared_tables/LogTables.h"
#include "core/schema/OwnTable.h"
#include "platform/db/Ddl.h"
#include "platform/db/numbers/NumberText.h"
#include "platform/io/TextFile.h"
#include "postings/quarterly/QuarterlySettlement.h"

using namespace tamvex;
using namespace tamvex::bench;

namespace {

QByteArray bytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString dmy(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("dd-MM-yyyy")) : QString(); }

}  // namespace

int main(int argc, char** argv)
{
    const QCommandLineOption daysOpt{QStringLiteral("days"), QStringLiteral("Settlement dates in the quarter (at most 90)."),
                                     QStringLiteral("N"), QStringLiteral("3")};
    return runDemoBench(
        argc, argv, QStringLiteral("Times the quarterly settlement file against one hand-written statement."), {daysOpt},
        [&](const QCommandLineParser& p, const DemoBenchOptions& opts, const ConnectInfo& ci) {
            auto db = openDemo(ci, p, opts.demo);
            const QDate next = demoAsOn(*db, p, opts.demo).addYears(1);
            const QDate from(next.year(), ((next.month() - 1) / 3) * 3 + 1, 1);
            const QDate to = from.addMonths(3).addDays(-1);
            const int dayCount = std::clamp(p.value(daysOpt).toInt(), 1, 90);
            DemoSession demo(ci);
            Session& session = demo.session;
            QTemporaryDir work;
            demo.settings.setValue(QStringLiteral("Paths/ProgramFolder"), work.filePath(QStringLiteral("program")));
            Db& con = session.db();
            ensureTable(con, QStringLiteral("SYSADM"), kEmailLog);
            ensureTable(con, QStringLiteral("SYSADM"), kSmsLog);
            const Binds range{{QStringLiteral("F"), from}, {QStringLiteral("T"), to}};
            const auto clear = [&] {
                Transaction tx(con);
                con.exec(QStringLiteral("DELETE FROM SYSADM.CM_SETTLED_CLIENTS WHERE TRADE_DATE BETWEEN :F AND :T"), range);
                con.exec(QStringLiteral("DELETE FROM SYSADM.PARTYTRN WHERE WDATE BETWEEN :F AND :T AND BILLNO = 'BPVBNCH'"), range);
                con.exec(QStringLiteral("DELETE FROM SYSADM.DIGITAL_LOGFILE WHERE DOC_DATE BETWEEN :F AND :T"), range);
                con.exec(QStringLiteral("DELETE FROM SYSADM.EMAIL_LOG WHERE DOC_DATE BETWEEN :F AND :T"), range);
                con.exec(QStringLiteral("DELETE FROM SYSADM.SMS_LOG WHERE DOC_DATE BETWEEN :F AND :T"), range);
                tx.commit();
            };
            clear();

            // Every client settled on each date: a fifth without a payment voucher, a fifth paid
            // nothing, the others paid from the firm's bank; letters, mails and messages sent.
            qint64 settled = 0;
            {
                const QString bank =
                    con.scalar(QStringLiteral("SELECT COALESCE(MIN(CASE WHEN GROUPLEVEL1 LIKE 'Bank%' THEN PAR_CODE END), MIN(PAR_CODE))"
                                              " FROM SYSADM.PARTYMST"))
                        .toString();
                Binds b{{QStringLiteral("B"), bank}};
                QStringList days;
                for (int i = 0; i < dayCount; ++i) {
                    const QString name = QStringLiteral("D%1").arg(i);
                    b.push_back({name, from.addDays(i * (90 / dayCount))});
                    days << QStringLiteral("SELECT :%1 AS D").arg(name);
                }
                const QString rows = QStringLiteral(
                                         " FROM (SELECT PAR_CODE, ROW_NUMBER() OVER (ORDER BY PAR_CODE) AS RN FROM SYSADM.PARTYMST"
                                         " WHERE GROUPLEVEL1 = 'Sundry Debtors/Creditors') C CROSS JOIN (")
                                     + days.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(") X");
                Transaction tx(con);
                settled = con.exec(QStringLiteral("INSERT INTO SYSADM.CM_SETTLED_CLIENTS (CODE, TRADE_DATE, DEPOSITBAL, REQUIREDBAL, BPV)"
                                                  " SELECT PAR_CODE, D, MOD(RN * 37, 5000), MOD(RN * 53, 7000) + 0.5,"
                                                  " CASE MOD(RN, 5) WHEN 0 THEN NULL WHEN 1 THEN 0 ELSE -(MOD(RN * 11, 90000) + 0.25) END")
                                       + rows,
                                   b);
                con.exec(QStringLiteral("INSERT INTO SYSADM.PARTYTRN (PARTY_CD, WDATE, VALUE_DATE, TR_DATE, NARR, DEBIT, CREDIT, BILLNO,"
                                        " CONTROLNO, ETAX_CLIENT) SELECT PAR_CODE, D, D, D, 'Settlement payment',"
                                        " MOD(RN * 11, 90000) + 0.25, 0, 'BPVBNCH', 900000000 + RN, :B")
                             + rows + QStringLiteral(" WHERE MOD(RN, 5) > 1"),
                         b);
                con.exec(QStringLiteral("INSERT INTO SYSADM.DIGITAL_LOGFILE (CODE, DOC_DATE, DOC_TYPE, SENDDATE) SELECT PAR_CODE, D,"
                                        " 'SETL_LTR', D")
                             + rows,
                         b);
                for (const char* log : {"EMAIL_LOG", "SMS_LOG"})
                    con.exec(QStringLiteral("INSERT INTO SYSADM.%1 (CLIENTID, DOC_TYPE, SEND_DATE, DOC_DATE, STATUS) SELECT PAR_CODE,"
                                            " 'QUATERLY SETTLEMENT', D, D, 'SEND'")
                                     .arg(QLatin1String(log))
                                 + rows + QStringLiteral(" WHERE MOD(RN, 3) > 0"),
                             b);
                tx.commit();
            }
            for (const char* t : {"CM_SETTLED_CLIENTS", "PARTYTRN", "DIGITAL_LOGFILE", "EMAIL_LOG", "SMS_LOG"})
                ddl::analyze(con, QStringLiteral("SYSADM"), QString::fromLatin1(t));
            out(QStringLiteral("%1: quarterly settlement file of %2 settled rows, %3 to %4")
                    .arg(engineName(ci.engine))
                    .arg(settled)
                    .arg(from.toString(Qt::ISODate), to.toString(Qt::ISODate)));

            const QString fromText = dmy(from);
            const quarterly::QuarterlyOptions options{from, to, QStringLiteral("NSE")};
            QString ourFile;
            qint64 ourLines = 0;
            const auto ours = [&] {
                const QStringList lines = quarterly::quarterlyLines(session, options);
                ourLines = lines.size();
                ourFile = quarterly::writeQuarterlyFile(session, fromText, options.exchange, lines);
            };

            // The lines of the comma layout: the texts from the statement, dates and amounts as the file writes them.
            const QString hand = QStringLiteral(
                "WITH L AS (SELECT C.TRADE_DATE, C.CODE, COALESCE(P.SHORTNM, C.CODE) AS UCC, P.BANKACNO1 AS CACC, P.IFSCCODE AS CIFSC,"
                " P.GROUPLEVEL1 AS GRP, CASE WHEN C.DEPOSITBAL IS NULL OR C.REQUIREDBAL IS NULL THEN NULL"
                " WHEN C.DEPOSITBAL < C.REQUIREDBAL THEN C.DEPOSITBAL ELSE C.REQUIREDBAL END AS SM, ROUND(ABS(C.BPV), 2) AS PAID,"
                " B.BANKACNO1 AS BACC, B.IFSCCODE AS BIFSC, D.SENT AS LETTER, E.SENT AS MAIL, S.SENT AS SMS"
                " FROM SYSADM.CM_SETTLED_CLIENTS C JOIN SYSADM.PARTYMST P ON P.PAR_CODE = C.CODE"
                " LEFT JOIN (SELECT T.PARTY_CD, T.VALUE_DATE, Q.BANKACNO1, Q.IFSCCODE, ROW_NUMBER() OVER"
                " (PARTITION BY T.PARTY_CD, T.VALUE_DATE ORDER BY T.CONTROLNO DESC NULLS LAST, T.ETAX_CLIENT DESC) AS RN"
                " FROM SYSADM.PARTYTRN T JOIN SYSADM.PARTYMST Q ON Q.PAR_CODE = T.ETAX_CLIENT"
                " WHERE T.BILLNO LIKE 'BPV%' AND T.VALUE_DATE BETWEEN :F AND :T) B"
                " ON B.PARTY_CD = C.CODE AND B.VALUE_DATE = C.TRADE_DATE AND B.RN = 1"
                " LEFT JOIN (SELECT CODE, DOC_DATE, MAX(SENDDATE) AS SENT FROM SYSADM.DIGITAL_LOGFILE"
                " WHERE DOC_TYPE = 'SETL_LTR' AND DOC_DATE BETWEEN :F AND :T GROUP BY CODE, DOC_DATE) D"
                " ON D.CODE = C.CODE AND D.DOC_DATE = C.TRADE_DATE"
                " LEFT JOIN (SELECT CLIENTID, DOC_DATE, MAX(SEND_DATE) AS SENT FROM SYSADM.EMAIL_LOG"
                " WHERE DOC_TYPE = 'QUATERLY SETTLEMENT' AND STATUS = 'SEND' AND DOC_DATE BETWEEN :F AND :T GROUP BY CLIENTID, DOC_DATE) E"
                " ON E.CLIENTID = C.CODE AND E.DOC_DATE = C.TRADE_DATE"
                " LEFT JOIN (SELECT CLIENTID, DOC_DATE, MAX(SEND_DATE) AS SENT FROM SYSADM.SMS_LOG"
                " WHERE DOC_TYPE = 'QUATERLY SETTLEMENT' AND STATUS = 'SEND' AND DOC_DATE BETWEEN :F AND :T GROUP BY CLIENTID, DOC_DATE) S"
                " ON S.CLIENTID = C.CODE AND S.DOC_DATE = C.TRADE_DATE"
                " WHERE C.TRADE_DATE BETWEEN :F AND :T AND C.BPV IS NOT NULL),"
                " M AS (SELECT L.*, CASE WHEN SM > 0 THEN SM ELSE 0 END AS RET,"
                " CASE WHEN GRP LIKE 'Sun%' AND SM IS NOT NULL AND SM + PAID <> 0 THEN 1 ELSE 0 END AS INTIM FROM L)"
                " SELECT TRADE_DATE, CONCAT(F.FIRM, UCC), RET, PAID,"
                " CASE WHEN PAID = 0 THEN 'NA,NA,NA,NA,No,FUND RETAINED'"
                " ELSE CONCAT('X', BACC, 'X,', BIFSC, ',X', CACC, 'X,', CIFSC, ',Yes,') END, LETTER,"
                " CASE WHEN INTIM = 1 AND MAIL IS NULL AND SMS IS NULL THEN 'NO' ELSE 'YES' END,"
                " CASE WHEN INTIM = 1 THEN MAIL END, CASE WHEN INTIM = 1 THEN SMS END"
                " FROM M, (SELECT CONCAT(NSETRDID, ',', PANNO, ',') AS FIRM FROM SYSADM.PARA LIMIT 1) F"
                " WHERE RET + PAID <> 0 ORDER BY TRADE_DATE, CODE");
            const QString handPath = work.filePath(QStringLiteral("hand.csv"));
            qint64 handLines = 0;
            const auto yardstick = [&] {
                Result r = con.query(hand, range);
                TextFile file(handPath, Encoding::Windows1252, LineEnd::CrLf);
                file.writeLine(quarterly::headerLine(quarterly::Layout::Comma));
                handLines = 0;
                while (r.next()) {
                    const Row& row = r.row();
                    file.writeLine(dmy(row.date(0)) + QLatin1Char(',') + row.text(1) + QLatin1Char(',') + oracleNumberText(row.num(2)) +
                                   QLatin1Char(',') + oracleNumberText(row.num(3)) + QLatin1Char(',') + row.text(4) +
                                   QStringLiteral(",Yes,") + dmy(row.date(5)) + QLatin1Char(',') + row.text(6) + QLatin1Char(',') +
                                   dmy(row.date(7)) + QLatin1Char(',') + dmy(row.date(8)));
                    ++handLines;
                }
                file.commit();
            };

            // The same file first.
            ours();
            yardstick();
            out(QStringLiteral("  file: %1 lines, statement: %2 lines").arg(ourLines).arg(handLines));
            if (ourLines == 0 || bytes(ourFile) != bytes(handPath)) {
                clear();
                throw DbError(QStringLiteral("the file and the statement's lines differ"));
            }
            out(QStringLiteral("  yardstick: one hand-written statement giving the same lines, written to a file of the same"
                               " bytes"));
            const bool ok =
                compareToYardstick("Quarterly file", opts.limit(p) > 0 ? opts.limit(p) : 1.2, opts.runs(p), ours, [] {}, yardstick);
            clear();
            return ok || opts.limit(p) <= 0 ? 0 : 1;
        });
}
