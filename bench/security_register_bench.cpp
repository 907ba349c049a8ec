// bench_security_register: the register of securities over the whole firm for the financial
// year of the as-on date (Capital, Posting Date, with openings): building the statement,
// fetching its rows and keeping each client and scrip's running balance, against one
// hand-written UNION ALL statement returning the same rows in the same order (target ratio
// 1.3), and the same with valuation (target 1.5).
//
//   bench_security_register (--sqlite DIR | --postgres KEYWORDS | --engine sqlite|postgres)
//                   [--clients 200000] [--ledger-rows 20000000] [--date yyyy-MM-dd] [--repeat 3]
//                   [--max-ratio R]
#include "DemoSource.h"
#include "registers/security_register/SecurityRegisterQuery.h"

using namespace tamvex;
using namespace tamvex::bench;

namespace {

// The movements and the openings, joined to the masters, in the register's order.
const char* const kYardstick =
    "SELECT '1' AS SLNO, D.DDATE, D.SCRIPCD, S.SH_NAME, D.SETTNO, NVL(D.DEBIT, 0) AS DEBIT, NVL(D.CREDIT, 0) AS CREDIT,"
    " D.SCROLLNO, D.ACNO, S.ISINCODE, D.CLIENTDP, D.CLIENTCD, P.PAR_NAME"
    " FROM SYSADM.DEMATLGR D JOIN SYSADM.SHAREMST S ON S.SH_CODE = D.SCRIPCD JOIN SYSADM.PARTYMST P ON P.PAR_CODE = D.CLIENTCD"
    " WHERE D.TRXTYPE = 'C' AND D.DDATE BETWEEN :F AND :T"
    " UNION ALL"
    " SELECT '0', :F, D.SCRIPCD, S.SH_NAME, NULL, 0, SUM(NVL(D.CREDIT, 0) - NVL(D.DEBIT, 0)), NULL, NULL, S.ISINCODE, NULL,"
    " D.CLIENTCD, P.PAR_NAME"
    " FROM SYSADM.DEMATLGR D JOIN SYSADM.SHAREMST S ON S.SH_CODE = D.SCRIPCD JOIN SYSADM.PARTYMST P ON P.PAR_CODE = D.CLIENTCD"
    " WHERE D.TRXTYPE = 'C' AND D.DDATE < :F GROUP BY D.CLIENTCD, P.PAR_NAME, D.SCRIPCD, S.SH_NAME, S.ISINCODE"
    " HAVING SUM(NVL(D.CREDIT, 0) - NVL(D.DEBIT, 0)) <> 0"
    " ORDER BY 12, 4, 1, 2";

}  // namespace

int main(int argc, char** argv)
{
    return runDemoBench(argc, argv, QStringLiteral("The register of securities against one UNION ALL statement."), {},
                        [&](const QCommandLineParser& p, const DemoBenchOptions& o, const ConnectInfo& ci) {
        auto made = openDemo(ci, p, o.demo);
        const QDate day = demoAsOn(*made, p, o.demo);
        DemoSession bench(ci);
        Session& s = bench.session;
        Db& db = s.db();
        const int runs = o.runs(p);
        registers::SecurityRegisterOptions reg;
        reg.from = QDate(day.month() >= 4 ? day.year() : day.year() - 1, 4, 1);
        reg.to = reg.from.addYears(1).addDays(-1);
        out(QStringLiteral("Register of %1 to %2").arg(reg.from.toString(Qt::ISODate), reg.to.toString(Qt::ISODate)));

        qint64 rows = 0;
        const auto build = [&](const registers::SecurityRegisterOptions& x) {
            double balance = 0;
            QString client, scrip;
            rows = 0;
            registers::forEachSecurityRegisterRow(s, x, [&](const registers::SecurityRegisterRow& r) {
                if (r.clientcd != client || r.SH_NAME != scrip) balance = 0;
                client = r.clientcd;
                scrip = r.SH_NAME;
                balance += r.Credit - r.Debit;
                ++rows;
            });
        };
        const auto yardstick = [&] { readRows(db.query(QString::fromLatin1(kYardstick), {{"F", reg.from}, {"T", reg.to}})); };
        out(QStringLiteral("  yardstick: one hand-written UNION ALL statement returning the same rows in the same order"));
        bool over = !compareToYardstick("register, Capital, Posting Date", 1.3, runs, [&] { build(reg); }, [] {}, yardstick);
        out(QStringLiteral("register rows: %1").arg(rows));
        registers::SecurityRegisterOptions valued = reg;
        valued.valuation = true;  // at the rates of the year's last NSE and BSE settlements
        for (const char* kind : {"NG", "BG"}) {
            const QString last = db.scalar(QStringLiteral("SELECT MAX(SETTNO) FROM SYSADM.SETTFILE WHERE SETTNO LIKE :K"
                                                          " AND PERIODFROM <= :T"),
                                           {{"K", QString::fromLatin1(kind) + QLatin1Char('%')}, {"T", reg.to}})
                                     .toString();
            (QLatin1String(kind) == QLatin1String("NG") ? valued.nseSettlement : valued.bseSettlement) = last;
        }
        out(QStringLiteral("valued at %1 and %2").arg(valued.nseSettlement, valued.bseSettlement));
        out(QStringLiteral("  yardstick: the same hand-written UNION ALL statement as the register without valuation"));
        over |= !compareToYardstick("register with valuation", 1.5, runs, [&] { build(valued); }, [] {}, yardstick);
        return over && o.limit(p) > 0 ? 1 : 0;
    });
}
