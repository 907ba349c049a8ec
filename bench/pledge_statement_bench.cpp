// bench_pledge_statement: the stock pledge statement of every client (the pledged stock work
// table and the balances replaced for the as-on date, then the statement lines read), default
// variant with the pledge-account rows, against a hand-written INSERT ... SELECT of the same
// holdings, deposits and pledges per client and scrip at the rate date's closing rates plus the
// money ledger's GROUP BY per account (target ratio 2); and the pay-in pledge release of the
// settlement with the most open obligations against one hand-written statement (target 1.3).
//
//   bench_pledge_statement (--sqlite DIR | --postgres KEYWORDS | --engine sqlite|postgres)
//                   [--clients 200000] [--ledger-rows 20000000] [--date yyyy-MM-dd] [--repeat 3]
//                   [--max-ratio R]
#include "DemoSource.h"
#include "core/schema/work_tables/TempTable.h"
#include "platform/db/Dialect.h"
#include "platform/ui/Report.h"
#include "pledge/release/PledgeRelease.h"
#include "pledge/statement/PledgeStatement.h"

using namespace tamvex;
using namespace tamvex::bench;

namespace {

const TempTable kYardTable{"PLEDGE_YARD", "CODE VARCHAR2(20), SCRIPCD VARCHAR2(20), Y VARCHAR2(1), QTY NUMBER(15,3), RATE NUMBER(15,4)"};

const char* const kYardstick =
    "INSERT INTO PLEDGE_YARD (CODE, SCRIPCD, Y, QTY, RATE) SELECT X.CODE, X.SCRIPCD, X.Y, SUM(X.QTY), MAX(R.CLOS) FROM ("
    " SELECT D.CLIENTCD AS CODE, D.SCRIPCD, 'N' AS Y, NVL(D.CREDIT, 0) - NVL(D.DEBIT, 0) AS QTY FROM SYSADM.DEMATLGR D"
    " WHERE D.TRXTYPE = 'C' AND D.DDATE <= :D"
    " UNION ALL SELECT S.CLIENTCD, S.SCRIPCD, 'Y', NVL(S.DQTYCREDIT, 0) - NVL(S.DQTYDEBIT, 0) FROM SYSADM.SECURITYDEPOSIT S"
    " WHERE S.TRXDATE <= :D"
    " UNION ALL SELECT L.CLIENTTO, L.SCRIPCD, 'Y', NVL(L.DEBIT, 0) - NVL(L.CREDIT, 0) FROM SYSADM.DEMATLGR L"
    " WHERE L.TRXTYPE = 'L' AND L.DDATE <= :D) X"
    " JOIN SYSADM.PARTYMST P ON P.PAR_CODE = X.CODE LEFT JOIN SYSADM.RATEFILE R ON R.RATE_CODE = X.SCRIPCD AND R.RDATE = :R"
    " GROUP BY X.CODE, X.SCRIPCD, X.Y HAVING SUM(X.QTY) <> 0";
const char* const kBalances =
    "SELECT T.PARTY_CD, SUM(NVL(T.CREDIT, 0) - NVL(T.DEBIT, 0)) FROM SYSADM.PARTYTRN T%1 WHERE T.WDATE <= :D GROUP BY T.PARTY_CD";

const char* const kReleaseYardstick =
    "SELECT O.CLIENTCD, O.SCRIPCD, O.OBL - NVL(B.BEN, 0) AS SHORT, L.PLEDGE FROM"
    " (SELECT CLIENTCD, SCRIPCD, SUM(DEBIT) AS OBL FROM SYSADM.DEMATLGR WHERE SETTNO = :S AND TRXTYPE = 'C'"
    " AND SCROLLDATE IS NULL AND DEBIT > 0 GROUP BY CLIENTCD, SCRIPCD) O"
    " LEFT JOIN (SELECT CLIENTTO, SCRIPCD, SUM(NVL(DEBIT, 0) - NVL(CREDIT, 0)) AS BEN FROM SYSADM.DEMATLGR WHERE TRXTYPE = 'B'"
    " AND SCROLLNO IS NOT NULL GROUP BY CLIENTTO, SCRIPCD) B ON B.CLIENTTO = O.CLIENTCD AND B.SCRIPCD = O.SCRIPCD"
    " JOIN (SELECT CLIENTTO, SCRIPCD, SUM(NVL(DEBIT, 0) - NVL(CREDIT, 0)) AS PLEDGE FROM SYSADM.DEMATLGR"
    " WHERE TRXTYPE IN ('M', 'R') GROUP BY CLIENTTO, SCRIPCD) L ON L.CLIENTTO = O.CLIENTCD AND L.SCRIPCD = O.SCRIPCD"
    " WHERE O.OBL - NVL(B.BEN, 0) > 0";

}  // namespace

int main(int argc, char** argv)
{
    return runDemoBench(argc, argv, QStringLiteral("The stock pledge statement of every client against one hand-written statement."), {},
                        [&](const QCommandLineParser& p, const DemoBenchOptions& o, const ConnectInfo& ci) {
        auto made = openDemo(ci, p, o.demo);
        const QDate day = demoAsOn(*made, p, o.demo);
        DemoSession bench(ci);
        Session& s = bench.session;
        const int runs = o.runs(p);
        pledge::StatementOptions st;
        st.asOn = day;
        st.asOnText = day.toString(QStringLiteral("dd-MM-yyyy"));
        st.rateDate = pledge::statementRateDate(s, day);
        st.includeL = true;
        st.pledgeCodes = QStringLiteral("PLG-NSE");
        st.limit = QStringLiteral("1000000");
        out(QStringLiteral("Statement of %1 at the rates of %2").arg(st.asOnText, st.rateDate.toString(Qt::ISODate)));
        size_t lines = 0;
        const auto yardstick = [&] {
            emptyTempTable(s.db(), kYardTable);
            s.db().exec(QString::fromLatin1(kYardstick), {{"D", day}, {"R", st.rateDate}});
            readRows(s.db().query(QString::fromLatin1(kBalances).arg(dialect::fullScan(s.db().engine())), {{"D", day}}));
        };
        out(QStringLiteral("  yardstick: one INSERT ... SELECT of the same holdings, deposits and pledges per client and scrip"
                           " at the rate date's closing rates, plus the money ledger's GROUP BY per account"));
        bool over = !compareToYardstick("statement of every client", 2, runs, [&] { lines = size_t(pledge::pledgeshowReport(s, st)->rowCount()); },
                                        [] {}, yardstick);
        out(QStringLiteral("statement lines: %1").arg(lines));

        const QString sett = s.db().scalar(QStringLiteral("SELECT SETTNO FROM SYSADM.DEMATLGR WHERE TRXTYPE = 'C' AND SCROLLDATE IS NULL"
                                                          " AND DEBIT > 0 AND SETTNO IS NOT NULL GROUP BY SETTNO"
                                                          " ORDER BY COUNT(*) DESC, SETTNO LIMIT 1"))
                                 .toString();
        qint64 released = 0;
        out(QStringLiteral("  yardstick: one hand-written statement of the same release rows"));
        over |= !compareToYardstick("pay-in pledge release of " + sett.toUtf8(), 1.3, runs,
                                    [&] { released = readRows(pledge::payinReleaseRows(s, {day, sett, {}})); }, [] {},
                                    [&] { readRows(s.db().query(QString::fromLatin1(kReleaseYardstick), {{"S", sett}})); });
        out(QStringLiteral("release rows: %1").arg(released));
        return over && o.limit(p) > 0 ? 1 : 0;
    });
}
