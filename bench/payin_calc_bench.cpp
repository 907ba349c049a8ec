// bench_payin_calc: times the pay-in computation of one settlement for the unpaid-securities
// account "CUSPA" against hand-written INSERT ... SELECT statements of the same rows: one
// receipt date (target ratio 2), and the ten receipt dates of a per-date pass (target 1.5).
// Each side first deletes the rows the other left, so both time a delete and the inserts.
// The workload is added to the demo firm under a settlement of its own ("NN99999"): one sale
// owed by every second client, and the unpaid stock kept for it in CUSPA, received on one of
// ten dates from NSDL or CDSL. It is removed at the end.
//
//   bench_payin_calc (--sqlite DIR | --postgres KEYWORDS | --engine sqlite|postgres)
//                    [--clients 200000] [--ledger-rows 20000000] [--repeat 3] [--max-ratio R]
#include "DemoSource.h"
#include "payin/payin_edit/PayinCalc.h"

using namespace tamvex;
using namespace tamvex::bench;

namespace {

const QString kSett = QStringLiteral("NN99999");

// The workload: returns the ten receipt dates.
std::vector<QDate> addWorkload(Db& db)
{
    // The demo's last settlement up to its last ledger date: settlements dated later are other runs' own.
    const QDate last = db.first(QStringLiteral("SELECT MAX(PERIODFROM) FROM SYSADM.SETTFILE"
                                               " WHERE PERIODFROM <= (SELECT MAX(WDATE) FROM SYSADM.PARTYTRN)"))->date(0);
    std::vector<QDate> dates;
    for (const Row& r : db.rows(QStringLiteral("SELECT DISTINCT PERIODFROM FROM SYSADM.SETTFILE WHERE PERIODFROM <= :D"
                                               " ORDER BY PERIODFROM DESC LIMIT 10"),
                                {{QStringLiteral("D"), last}}))
        dates.insert(dates.begin(), r.date(0));
    Transaction tx(db);
    db.exec(QStringLiteral("INSERT INTO SYSADM.SETTFILE (SETTNO, PERIODFROM, PERIODTO, PAYINDATE, PAYOUTDATE) VALUES (:S, :D, :D, :D, :D)"),
            {{QStringLiteral("S"), kSett}, {QStringLiteral("D"), last}});
    if (db.engine() == Engine::Postgres) db.exec(QStringLiteral("SET LOCAL enable_nestloop = off"));
    // Every second client without a power of attorney, with a scrip picked from its number.
    const QString clients = QStringLiteral(
        "SELECT P.CODE, P.K, S.SH_CODE FROM (SELECT PAR_CODE AS CODE, TO_NUMBER(SUBSTR(PAR_CODE, 2)) AS K FROM SYSADM.PARTYMST"
        " WHERE PAR_CODE LIKE 'C%' AND LENGTH(PAR_CODE) = 7 AND SUBSTR(PAR_CODE, 2, 1) BETWEEN '0' AND '9'"
        " AND COALESCE(POAFLAG, 'N') = 'N') P CROSS JOIN (SELECT COUNT(*) AS CNT FROM SYSADM.SHAREMST) C"
        " JOIN (SELECT SH_CODE, ROW_NUMBER() OVER (ORDER BY SH_CODE) - 1 AS RN FROM SYSADM.SHAREMST) S"
        " ON S.RN = MOD(P.K, C.CNT) WHERE MOD(P.K, 2) = 0");
    db.exec(QStringLiteral("INSERT INTO SYSADM.DEMATLGR (DDATE, CLIENTCD, SCRIPCD, DEBIT, CREDIT, SETTNO, TRXTYPE, MKTTO)"
                           " SELECT :D, X.CODE, X.SH_CODE, 10 + MOD(X.K, 90), 0, :S, 'C', 'BENCH' FROM (%1) X")
                .arg(clients),
            {{QStringLiteral("S"), kSett}, {QStringLiteral("D"), last}});
    // Each client's receipt on one of the dates, all in one statement.
    QStringList days;
    Binds binds;
    for (size_t i = 0; i < dates.size(); ++i) {
        days << QStringLiteral("SELECT %1 AS I, :D%1 AS D").arg(i);
        binds.push_back({QStringLiteral("D%1").arg(i), dates[i]});
    }
    binds.push_back({QStringLiteral("N"), qint64(dates.size())});
    db.exec(QStringLiteral("INSERT INTO SYSADM.DEMATLGR (SCROLLNO, DDATE, CLIENTCD, CLIENTTO, SCRIPCD, DEBIT, CREDIT, TRXTYPE, DPCODE,"
                           " MKTTO) SELECT CONCAT('BENCH', D.I), D.D, 'CUSPA', X.CODE, X.SH_CODE, 5 + MOD(X.K, 100), 0, 'U',"
                           " CASE WHEN MOD(X.K, 4) = 0 THEN '01208160' ELSE 'IN300999' END, 'BENCH'"
                           " FROM (%1) X JOIN (%2) D ON D.I = MOD(X.K / 2, :N)")
                .arg(clients, days.join(QStringLiteral(" UNION ALL "))),
            binds);
    tx.commit();
    if (db.engine() == Engine::Postgres) db.exec(QStringLiteral("ANALYZE SYSADM.DEMATLGR"));
    return dates;
}

void removeWorkload(Db& db)
{
    Transaction tx(db);
    db.exec(QStringLiteral("DELETE FROM SYSADM.DEMATLGR WHERE MKTTO = 'BENCH'"));
    db.exec(QStringLiteral("DELETE FROM SYSADM.BENPAYIN WHERE SETTNO = :S"), {{QStringLiteral("S"), kSett}});
    db.exec(QStringLiteral("DELETE FROM SYSADM.SETTFILE WHERE SETTNO = :S"), {{QStringLiteral("S"), kSett}});
    tx.commit();
}

// The same rows written by hand: the settlement's net sales owed, the stock CUSPA holds for
// them and its scrolls received since the date.
const QString kHandWritten = QStringLiteral(
    "INSERT INTO SYSADM.BENPAYIN (CLIENTCD, SCRIPCD, SETTNO, TRNBAL, DEMBAL, BENBAL, BENCODE, RECTYPE, DEMCHARG, HOLDING1,"
    " HOLDING2, DDATE, SCROLLNO, REF_SETTNO)"
    " SELECT O.CLIENTCD, O.SCRIPCD, :S, O.OBL, H.HELD, G.BAL, 'CUSPA', '1', COALESCE(P.DEMAPPLIED, 'N'), 0, 0, :D, G.SCROLLNO, G.KIND"
    " FROM (SELECT CLIENTCD, SCRIPCD, SUM(DEBIT - CREDIT) AS OBL FROM SYSADM.DEMATLGR WHERE SETTNO = :S AND TRXTYPE = 'C'"
    " GROUP BY CLIENTCD, SCRIPCD HAVING SUM(CREDIT - DEBIT) < 0) O"
    " JOIN SYSADM.PARTYMST P ON P.PAR_CODE = O.CLIENTCD AND COALESCE(P.POAFLAG, 'N') = 'N'"
    " JOIN (SELECT CLIENTTO, SCRIPCD, SUM(COALESCE(DEBIT, 0) - COALESCE(CREDIT, 0)) AS HELD FROM SYSADM.DEMATLGR"
    " WHERE CLIENTCD = 'CUSPA' AND TRXTYPE = 'U' GROUP BY CLIENTTO, SCRIPCD) H"
    " ON H.CLIENTTO = O.CLIENTCD AND H.SCRIPCD = O.SCRIPCD AND H.HELD > 0"
    " JOIN (SELECT CLIENTTO, SCRIPCD, SCROLLNO, CASE WHEN DPCODE LIKE '0%' THEN 'C' ELSE 'N' END AS KIND,"
    " SUM(COALESCE(DEBIT, 0) - COALESCE(CREDIT, 0)) AS BAL FROM SYSADM.DEMATLGR"
    " WHERE CLIENTCD = 'CUSPA' AND TRXTYPE = 'U' AND DDATE >= :D"
    " GROUP BY CLIENTTO, SCRIPCD, SCROLLNO, CASE WHEN DPCODE LIKE '0%' THEN 'C' ELSE 'N' END"
    " HAVING SUM(COALESCE(DEBIT, 0) - COALESCE(CREDIT, 0)) > 0) G ON G.CLIENTTO = O.CLIENTCD AND G.SCRIPCD = O.SCRIPCD");

}  // namespace

int main(int argc, char** argv)
{
    return runDemoBench(argc, argv, QStringLiteral("The pay-in computation against hand-written statements."), {},
                        [&](const QCommandLineParser& p, const DemoBenchOptions& o, const ConnectInfo& ci) {
        auto made = openDemo(ci, p, o.demo);
        DemoSession bench(ci);
        Session& s = bench.session;
        Db& db = s.db();
        removeWorkload(db);
        const std::vector<QDate> dates = addWorkload(db);
        const auto calc = [&](const QDate& date, bool refresh) {
            payin::CalcPayinOptions c;
            c.settNo = kSett;
            c.benCode = QStringLiteral("CUSPA");
            c.payinDate = date;
            c.refresh = refresh;
            return payin::calcPayin(s, c);
        };
        const auto handWritten = [&](const std::vector<QDate>& days) {
            Transaction tx(db);
            db.exec(QStringLiteral("DELETE FROM SYSADM.BENPAYIN WHERE SETTNO = :S"), {{QStringLiteral("S"), kSett}});
            // The same planner setting as the computation's (see PayinCalc.cpp).
            if (db.engine() == Engine::Postgres) db.exec(QStringLiteral("SET LOCAL enable_nestloop = off"));
            for (const QDate& d : days) db.exec(kHandWritten, {{QStringLiteral("S"), kSett}, {QStringLiteral("D"), d}});
            tx.commit();
        };
        const auto count = [&] {
            return db.scalar(QStringLiteral("SELECT COUNT(*) FROM SYSADM.BENPAYIN WHERE SETTNO = :S"), {{QStringLiteral("S"), kSett}})
                .toLongLong();
        };

        handWritten({dates.front()});
        const qint64 handRows = count();
        qint64 rows = 0;
        out(QStringLiteral("  yardstick: the rows of the other side deleted, then one hand-written INSERT ... SELECT of the"
                           " same rows for the one receipt date"));
        const bool oneOver = !compareToYardstick(
            "CalcPayin, one receipt date", 2, o.runs(p), [&] { rows = calc(dates.front(), true).inserted; }, [] {},
            [&] { handWritten({dates.front()}); });
        out(QStringLiteral("  %1 rows (by hand %2)").arg(rows).arg(handRows));

        out(QStringLiteral("  yardstick: the rows of the other side deleted, then hand-written INSERT ... SELECT statements of"
                           " the same rows for the ten receipt dates"));
        const bool tenOver = !compareToYardstick(
            "CalcPayin, ten receipt dates", 1.5, o.runs(p),
            [&] {
                payin::deletePayinRows(s, kSett);
                for (const QDate& d : dates) calc(d, false);
            },
            [&] { rows = count(); }, [&] { handWritten(dates); });
        out(QStringLiteral("  %1 rows (by hand %2)").arg(rows).arg(count()));
        removeWorkload(db);
        return (oneOver || tenOver) && o.limit(p) > 0 ? 1 : 0;
    });
}
