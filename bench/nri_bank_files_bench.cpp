// bench_nri_bank_files: times the Axis and the Indus Bank trade files of a day on which every
// client of the demo firm bought two scrips, and prints each as a ratio to one hand-written
// statement of all the file's trade lines joined to their client summaries, measured in the
// same run on the demo firm.
//
//   bench_nri_bank_files (--sqlite DIR | --postgres KEYWORDS | --engine sqlite|postgres)
//                        [--clients 200000] [--ledger-rows 20000000] [--repeat 3] [--max-ratio R]
//
// The day is a year after the last ledger date, so its trades are the benchmark's own.
#include "DemoSource.h"
#include "platform/db/Ddl.h"
#include "statements/nri/NriTrades.h"

using namespace tamvex;
using namespace tamvex::bench;

int main(int argc, char** argv)
{
    return runDemoBench(
        argc, argv, QStringLiteral("Times the Axis and Indus Bank trade files against one hand-written statement each."), {},
        [](const QCommandLineParser& p, const DemoBenchOptions& opts, const ConnectInfo& ci) {
            auto db = openDemo(ci, p, opts.demo);
            const QDate date = demoAsOn(*db, p, opts.demo).addYears(1);
            DemoSession demo(ci);
            demo.settings.setValue(QStringLiteral("Paths/ProgramFolder"), demo.dir.filePath(QStringLiteral("program")));
            Session& session = demo.session;
            Db& con = session.db();
            const QString sett = QStringLiteral("NUBNCH");
            const Binds day{{QStringLiteral("D"), date}, {QStringLiteral("S"), sett}};
            const auto clear = [&] {
                Transaction tx(con);
                con.exec(QStringLiteral("DELETE FROM SYSADM.TRNMAST WHERE TRN_DATE = :D AND TRN_SETTNO = :S"), day);
                con.exec(QStringLiteral("DELETE FROM SYSADM.SCRIPSUM WHERE TR_DATE = :D AND SETTNO = :S"), day);
                con.exec(QStringLiteral("DELETE FROM SYSADM.PARTYCONT_NEW WHERE PDATE = :D"), {{QStringLiteral("D"), date}});
                con.exec(QStringLiteral("DELETE FROM SYSADM.SETTFILE WHERE SETTNO = :S"), {{QStringLiteral("S"), sett}});
                tx.commit();
            };
            clear();
            qint64 trades = 0;
            {
                Transaction tx(con);
                con.exec(QStringLiteral("INSERT INTO SYSADM.SETTFILE (SETTNO, PERIODFROM, PAYINDATE, PAYOUTDATE, NSESETTNO)"
                                        " VALUES (:S, :D, :D, :D, 'B0001')"),
                         day);
                trades = con.exec(
                    QStringLiteral("INSERT INTO SYSADM.TRNMAST (TRN_CLIENTCD, TRN_DATE, TRN_SCRIP, TRN_SYMBOL, TRN_SETTNO, TRN_DELVSETTNO,"
                                   " TRN_QTY, TRN_MKTRATE, TRN_NETRATE, TRN_BROK, BROKROUND, TRN_TRDNO, TRN_CONTNO)"
                                   " SELECT P.PAR_CODE, :D, S.SH_CODE, S.SH_SYMBOL, :S, :S, 10 + MOD(LENGTH(P.PAR_CODE) * 13, 90), 100,"
                                   " 100.05, 0.5, 0.05, CONCAT(P.PAR_CODE, S.SH_CODE), CONCAT('B', P.PAR_CODE)"
                                   " FROM SYSADM.PARTYMST P CROSS JOIN (SELECT SH_CODE, SH_SYMBOL FROM SYSADM.SHAREMST"
                                   " ORDER BY SH_CODE LIMIT 2) S WHERE P.GROUPLEVEL1 = 'Sundry Debtors/Creditors'"),
                    day);
                con.exec(QStringLiteral("INSERT INTO SYSADM.SCRIPSUM (TR_DATE, SETTNO, CLIENTCD, SCRIPCD, EXCH, NETQTY, NETVALUE, STT,"
                                        " NSETAX, STAMP, CGST, SGST, PURBROK, SALEBROK)"
                                        " SELECT TRN_DATE, TRN_SETTNO, TRN_CLIENTCD, TRN_SCRIP, 'N', SUM(TRN_QTY),"
                                        " ROUND(0 - SUM(TRN_QTY * TRN_MKTRATE), 2), ROUND(SUM(TRN_QTY * TRN_MKTRATE) * 0.001, 2), 0.03,"
                                        " 0.15, 0.05, 0.05, SUM(TRN_BROK), 0 FROM SYSADM.TRNMAST WHERE TRN_DATE = :D AND TRN_SETTNO = :S"
                                        " GROUP BY TRN_DATE, TRN_SETTNO, TRN_CLIENTCD, TRN_SCRIP"),
                         day);
                con.exec(QStringLiteral("INSERT INTO SYSADM.PARTYCONT_NEW (PARTY_CD, PDATE, CONTNO) SELECT DISTINCT TRN_CLIENTCD, TRN_DATE,"
                                        " CONCAT('B', TRN_CLIENTCD) FROM SYSADM.TRNMAST WHERE TRN_DATE = :D AND TRN_SETTNO = :S"),
                         day);
                tx.commit();
            }
            for (const char* t : {"TRNMAST", "SCRIPSUM", "PARTYCONT_NEW", "SETTFILE"}) ddl::analyze(con, QStringLiteral("SYSADM"), QString::fromLatin1(t));
            out(QStringLiteral("%1: Axis and Indus Bank files of %2 trades on %3")
                    .arg(engineName(ci.engine))
                    .arg(trades)
                    .arg(date.toString(Qt::ISODate)));

            statements::nri::NriOptions o;
            o.tradeDate = date;
            const Binds b{{QStringLiteral("x"), QStringLiteral("N")}, {QStringLiteral("d"), date}};
            const QString gst = QStringLiteral("NVL(T.CGST,0) + NVL(T.SGST,0) + NVL(T.IGST,0) + NVL(T.UTT,0)");
            const QString oth = QStringLiteral("NVL(T.NSETAX,0) + NVL(T.TAX1,0) + NVL(T.TAX2,0) + NVL(T.TAX3,0) + NVL(T.DEMATCHRG,0)");
            // Axis: the NRI purchases with a contract of the day, each joined to its client's summary.
            const QString axisHand =
                QStringLiteral("SELECT T.TRN_CLIENTCD, T.TRN_CONTNO, S.ISINCODE, ABS(T.TRN_QTY), T.TRN_MKTRATE, T.BROKROUND,"
                               " 0 - T.TRN_QTY * T.TRN_NETRATE, S.SH_NAME, A.STAX, A.STTAMT, A.OTH, A.BAL, A.DPCODE, A.NUM"
                               " FROM SYSADM.TRNMAST T JOIN SYSADM.SHAREMST S ON S.SH_CODE = T.TRN_SCRIP"
                               " JOIN SYSADM.PARTYMST P ON P.PAR_CODE = T.TRN_CLIENTCD"
                               " JOIN SYSADM.PARTYCONT_NEW PC ON PC.PARTY_CD = T.TRN_CLIENTCD AND PC.PDATE = T.TRN_DATE"
                               " JOIN (SELECT T.CLIENTCD, SUM(") +
                gst + QStringLiteral(") STAX, SUM(T.STT) STTAMT, SUM(") + oth +
                QStringLiteral(") OTH, SUM(T.NETVALUE) - SUM(T.STT) BAL, MAX(P2.DPCODE) DPCODE, MAX(F.NSESETTNO) NUM"
                               " FROM SYSADM.SCRIPSUM T JOIN SYSADM.PARTYMST P2 ON P2.PAR_CODE = T.CLIENTCD"
                               " JOIN SYSADM.SETTFILE F ON F.SETTNO = T.SETTNO AND F.PERIODFROM = T.TR_DATE"
                               " WHERE T.TR_DATE = :d AND SUBSTR(T.SETTNO,1,1) = :x AND T.NETQTY > 0 AND P2.UCICATG = 'NRI' GROUP BY T.CLIENTCD) A"
                               " ON A.CLIENTCD = T.TRN_CLIENTCD WHERE SUBSTR(T.TRN_SETTNO,1,1) = :x AND T.TRN_DATE = :d"
                               " AND P.UCICATG = 'NRI' AND T.TRN_QTY > 0 ORDER BY T.TRN_CLIENTCD, T.TRN_SCRIP");
            // Indus: every trade, joined to its client's summary of its side and settlement type and to
            // the client's clearing debits of the day.
            const QString indusHand =
                QStringLiteral("SELECT T.TRN_CLIENTCD, T.TRN_CONTNO, S.ISINCODE, ABS(T.TRN_QTY), T.TRN_MKTRATE, T.BROKROUND,"
                               " 0 - T.TRN_QTY * T.TRN_NETRATE, P.DPCODE, F.NSESETTNO, F.PAYINDATE, A.GST, A.STTAMT, A.OTH + NVL(L.DEBIT,0), A.BAL"
                               " FROM SYSADM.TRNMAST T JOIN SYSADM.SHAREMST S ON S.SH_CODE = T.TRN_SCRIP"
                               " JOIN SYSADM.PARTYMST P ON P.PAR_CODE = T.TRN_CLIENTCD JOIN SYSADM.SETTFILE F ON F.SETTNO = T.TRN_SETTNO"
                               " JOIN (SELECT T.CLIENTCD, SIGN(T.NETQTY) BS, CASE WHEN SUBSTR(T.SETTNO,1,2) IN ('NU','NG') THEN 'T1'"
                               " ELSE 'T2' END TY, SUM(") +
                gst + QStringLiteral(") GST, SUM(T.STT) STTAMT, SUM(") + oth +
                QStringLiteral(") OTH, SUM(T.NETVALUE) - SUM(T.STT) BAL FROM SYSADM.SCRIPSUM T WHERE T.TR_DATE = :d"
                               " AND SUBSTR(T.SETTNO,1,1) = :x GROUP BY T.CLIENTCD, SIGN(T.NETQTY), CASE WHEN SUBSTR(T.SETTNO,1,2)"
                               " IN ('NU','NG') THEN 'T1' ELSE 'T2' END) A ON A.CLIENTCD = T.TRN_CLIENTCD"
                               " LEFT JOIN (SELECT PARTY_CD, SUM(DEBIT) DEBIT FROM SYSADM.PARTYTRN WHERE BILLNO LIKE 'DC%'"
                               " AND VALUE_DATE = :d AND NVL(SUBSTR(SETTNO,1,1),'N') = :x GROUP BY PARTY_CD) L ON L.PARTY_CD = A.CLIENTCD"
                               " AND (CASE WHEN T.TRN_QTY > 0 THEN 1 ELSE 0 END) = (CASE WHEN A.BS > 0 THEN 1 ELSE 0 END)"
                               " AND A.TY = CASE WHEN SUBSTR(T.TRN_SETTNO,1,2) IN ('NU','NG') THEN 'T1' ELSE 'T2' END"
                               " WHERE SUBSTR(T.TRN_SETTNO,1,1) = :x AND T.TRN_DATE = :d ORDER BY T.TRN_CLIENTCD, T.TRN_SCRIP");
            const auto readAll = [&](const QString& sql, qint64& rows, qint64& clients) {
                rows = clients = 0;
                QString last;
                Result rs = con.query(sql, b);
                while (rs.next()) {
                    ++rows;
                    const QString c = rs.row().text(0);
                    if (c != last) ++clients;
                    last = c;
                }
            };

            int failed = 0;
            for (const statements::nri::Bank bank : {statements::nri::Bank::Axis, statements::nri::Bank::Indus}) {
                const bool axis = bank == statements::nri::Bank::Axis;
                o.axis = axis;
                o.indus = !axis;
                std::vector<double> ours, mine;
                qint64 lines = 0, rows = 0, heads = 0;
                for (int r = 0; r < opts.runs(p); ++r) {
                    mine.push_back(seconds([&] { readAll(axis ? axisHand : indusHand, rows, heads); }));
                    ours.push_back(seconds([&] {
                        const std::optional<statements::nri::BankFile> f = statements::nri::writeBankFile(session, o);
                        lines = f ? f->records : 0;
                    }));
                }
                if (lines != rows + heads)
                    throw DbError(QStringLiteral("the %1 file has %2 lines, the statement %3 trades of %4 clients")
                                      .arg(axis ? QStringLiteral("Axis") : QStringLiteral("Indus"))
                                      .arg(lines)
                                      .arg(rows)
                                      .arg(heads));
                const double ratio = median(ours) / std::max(median(mine), 1e-6);
                out(QStringLiteral("%1 file %2 s (%3 lines), hand-written statement of its trade lines with their client"
                                   " summaries %4 s (%5 rows), ratio %6")
                        .arg(axis ? QStringLiteral("Axis") : QStringLiteral("Indus"))
                        .arg(median(ours), 0, 'f', 3)
                        .arg(lines)
                        .arg(median(mine), 0, 'f', 3)
                        .arg(rows)
                        .arg(ratio, 0, 'f', 2));
                if (opts.limit(p) > 0 && ratio > opts.limit(p)) {
                    out(QStringLiteral("The file took more than %1 times the statement.").arg(opts.limit(p)));
                    failed = 1;
                }
            }
            clear();
            return failed;
        });
}
