// bench_pledge_statement: the stock pledge statement of every client (the pledged stock work
// table and the balances replaced for the as-on date, then the statement lines read), default
// variant with the pledge-account rows, against one hand-written statement that sums the same
// holdings, deposits and pledges per client and scrip at the rate date's closing rates, and
// the money ledger per account, and reads them (target ratio 4: the build writes two tables and reads them back).
//
//   bench_pledge_statement (--sqlite DIR | --postgres KEYWORDS | --engine sqlite|postgres)
//                   [--clients 200000] [--ledger-rows 20000000] [--date yyyy-MM-dd] [--repeat 3]
//                   [--max-ratio R]
#include "DemoSource.h"
#include "platform/db/Dialect.h"
#include "pledge/statement/PledgeStatement.h"

using namespace tamvex;
using namespace tamvex::bench;

namespace {

const char* const kYardstick =
    "SELECT X.CODE, X.SCRIPCD, X.Y, SUM(X.QTY), MAX(R.CLOS) FROM ("
    " SELECT D.CLIENTCD AS CODE, D.SCRIPCD, 'N' AS Y, NVL(D.CREDIT, 0) - NVL(D.DEBIT, 0) AS QTY FROM SYSADM.DEMATLGR D"
    " WHERE D.TRXTYPE = 'C' AND D.DDATE <= :D"
    " UNION ALL SELECT S.CLIENTCD, S.SCRIPCD, 'Y', NVL(S.DQTYCREDIT, 0) - NVL(S.DQTYDEBIT, 0) FROM SYSADM.SECURITYDEPOSIT S"
    " WHERE S.TRXDATE <= :D"
    " UNION ALL SELECT L.CLIENTTO, L.SCRIPCD, 'Y', NVL(L.DEBIT, 0) - NVL(L.CREDIT, 0) FROM SYSADM.DEMATLGR L"
    " WHERE L.TRXTYPE = 'L' AND L.DDATE <= :D) X"
    " JOIN SYSADM.PARTYMST P ON P.PAR_CODE = X.CODE LEFT JOIN SYSADM.RATEFILE R ON R.RATE_CODE = X.SCRIPCD AND R.RDATE = :R"
    " GROUP BY X.CODE, X.SCRIPCD, X.Y HAVING SUM(X.QTY) <> 0"
    " UNION ALL SELECT T.PARTY_CD, NULL, NULL, SUM(NVL(T.CREDIT, 0) - NVL(T.DEBIT, 0)), NULL FROM SYSADM.PARTYTRN T%1"
    " WHERE T.WDATE <= :D GROUP BY T.PARTY_CD ORDER BY 1";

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
            readRows(s.db().query(QString::fromLatin1(kYardstick).arg(dialect::fullScan(s.db().engine())),
                                  {{"D", day}, {"R", st.rateDate}}));
        };
        const bool over = !compareToYardstick("statement of every client", 4, runs, [&] { lines = pledge::pledgeshow(s, st).size(); },
                                              [] {}, yardstick);
        out(QStringLiteral("statement lines: %1").arg(lines));
        return over && o.limit(p) > 0 ? 1 : 0;
    });
}
