// bench_qze_trial: the QZE branch trial net (branch-wise, over the equity and currency ledgers)
// against one hand-written GROUP BY (target 1.5), and the interest base per client against
// one hand-written statement (target 1.5). Its input: a twin account "QZB-<code>" in one of
// thirty-seven "...BR" branches for every tenth client, with a copy of that client's ledger rows, and
// five days of per-client figures in PCRSETTLE_CM; all removed at the end.
//
//   bench_qze_trial (--sqlite DIR | --postgres KEYWORDS | --engine sqlite|postgres)
//                   [--clients 200000] [--ledger-rows 20000000] [--repeat 3] [--max-ratio R]
#include <QStringList>
#include <algorithm>

#include "DemoSource.h"
#include "firms/qze/reco/BranchReco.h"
#include "firms/qze/trial/TrialNet.h"

using namespace tamvex;
using namespace tamvex::bench;

namespace {

QStringList sortedRows(Result rs)
{
    QStringList out;
    while (rs.next()) {
        QStringList cells;
        for (int i = 0; i < rs.row().size(); ++i) cells << rs.row().text(i);
        out << cells.join(QLatin1Char('|'));
    }
    std::sort(out.begin(), out.end());
    return out;
}

const QDate kFirstDay(2099, 1, 1);

void removeInput(Db& db)
{
    Transaction tx(db);
    db.exec(QStringLiteral("DELETE FROM SYSADM.PARTYTRN WHERE BILLNO = 'QZBENCH' AND PARTY_CD LIKE 'QZB-%'"));
    db.exec(QStringLiteral("DELETE FROM SYSADM.PARTYMST WHERE PAR_CODE LIKE 'QZB-%'"));
    db.exec(QStringLiteral("DELETE FROM SYSADM.PCRSETTLE_CM WHERE TRADE_DATE >= :F AND TRADE_DATE <= :T"),
            {{QStringLiteral("F"), kFirstDay}, {QStringLiteral("T"), kFirstDay.addDays(4)}});
    tx.commit();
}

void makeInput(Db& db)
{
    removeInput(db);
    Transaction tx(db);
    db.exec(QStringLiteral("INSERT INTO SYSADM.PARTYMST (PAR_CODE, PAR_NAME, BRANCHIND, GROUPCODE, GROUPLEVEL1, GROUPLEVEL3, ACSTATUS)"
                           " SELECT CONCAT('QZB-', PAR_CODE), PAR_NAME, CONCAT(CONCAT('QB', CAST(MOD(K, 37) AS VARCHAR(3))), 'BR'), GROUPCODE,"
                           " GROUPLEVEL1, GROUPLEVEL3, 'Enabled' FROM (SELECT PAR_CODE, PAR_NAME, GROUPCODE, GROUPLEVEL1, GROUPLEVEL3,"
                           " ROW_NUMBER() OVER (ORDER BY PAR_CODE) AS K FROM SYSADM.PARTYMST WHERE LENGTH(PAR_CODE) <= 16) C"
                           " WHERE MOD(K, 10) = 0"));
    db.exec(QStringLiteral("INSERT INTO SYSADM.PARTYTRN (PARTY_CD, WDATE, VALUE_DATE, NARR, DEBIT, CREDIT, BILLNO, SEGMENT, TRN_TYPE)"
                           " SELECT P.PAR_CODE, T.WDATE, T.VALUE_DATE, T.NARR, T.DEBIT, T.CREDIT, 'QZBENCH', T.SEGMENT,"
                           " T.TRN_TYPE FROM SYSADM.PARTYMST P JOIN SYSADM.PARTYTRN T ON T.PARTY_CD = SUBSTR(P.PAR_CODE, 5)"
                           " WHERE P.PAR_CODE LIKE 'QZB-%'"));
    db.exec(QStringLiteral("INSERT INTO SYSADM.PCRSETTLE_CM (TRADE_DATE, CODE, CMBAL, CMFUND, COM_SEC_CR, PLEDGED_VALUE, EPI_CREDIT,"
                           " INITMARGIN, MTMVALUE) SELECT D.WD, P.PAR_CODE, ROUND(P.BAL, 2), MOD(P.K, 7) * 1000, MOD(P.K, 3) * 250,"
                           " MOD(P.K, 5) * 400, 0, MOD(P.K, 11) * 300, MOD(P.K, 13) * 10 FROM (SELECT L.PARTY_CD AS PAR_CODE,"
                           " SUM(NVL(L.CREDIT, 0) - NVL(L.DEBIT, 0)) AS BAL, ROW_NUMBER() OVER (ORDER BY L.PARTY_CD) AS K"
                           " FROM SYSADM.PARTYTRN L GROUP BY L.PARTY_CD) P CROSS JOIN (SELECT :D0 AS WD UNION ALL SELECT :D1"
                           " UNION ALL SELECT :D2 UNION ALL SELECT :D3 UNION ALL SELECT :D4) D"),
            {{QStringLiteral("D0"), kFirstDay}, {QStringLiteral("D1"), kFirstDay.addDays(1)}, {QStringLiteral("D2"), kFirstDay.addDays(2)},
             {QStringLiteral("D3"), kFirstDay.addDays(3)}, {QStringLiteral("D4"), kFirstDay.addDays(4)}});
    tx.commit();
    if (db.engine() == Engine::Postgres)
        for (const char* table : {"PARTYMST", "PARTYTRN", "PCRSETTLE_CM"}) db.exec(QStringLiteral("ANALYZE SYSADM.") + QLatin1String(table));
}

// The branches' nets in one grouped statement: the equity ledger summed per account of the
// branches, then by branch with the currency balances.
QString handTrial()
{
    const QString notIn = QStringLiteral("P.PAR_CODE NOT LIKE '%FOM' AND P.PAR_CODE NOT LIKE '%FXM' AND P.PAR_CODE NOT LIKE '%BMR'"
                                         " AND P.PAR_CODE NOT LIKE '%BMC' AND P.PAR_CODE NOT LIKE '%MG02' AND P.PAR_CODE NOT LIKE 'DM%'"
                                         " AND P.BRANCHIND LIKE '%BR'");
    return QStringLiteral(
               "SELECT BRANCH, BRNAME, ROUND(SUM(AMT), 2) AS NET FROM ("
               "SELECT P.BRANCHIND AS BRANCH, B.NAME AS BRNAME, A.AMT FROM (SELECT T.PARTY_CD, SUM(CASE WHEN T.NARR LIKE 'Op.Bal%'"
               " AND T.TRN_TYPE = 'O' THEN NVL(T.CREDIT, 0) - NVL(T.DEBIT, 0) WHEN T.WDATE <= :D AND (T.NARR IS NULL OR T.NARR NOT LIKE"
               " 'Op.B%') AND (T.TRN_TYPE IS NULL OR T.TRN_TYPE <> 'M') THEN NVL(T.CREDIT, 0) - NVL(T.DEBIT, 0) ELSE 0 END) AS AMT"
               " FROM SYSADM.PARTYTRN T WHERE T.PARTY_CD IN (SELECT P.PAR_CODE FROM SYSADM.PARTYMST P WHERE %1) GROUP BY T.PARTY_CD) A"
               " JOIN SYSADM.PARTYMST P ON P.PAR_CODE = A.PARTY_CD LEFT JOIN SYSADM.BRANCHMST B ON B.CODE = P.BRANCHIND"
               " UNION ALL SELECT P.BRANCHIND, B.NAME, F.OPBAL FROM CURR.CUPARTYMST P JOIN CURR.CUPARTYMST_FIXES F"
               " ON F.PARTY_CD = P.PAR_CODE LEFT JOIN SYSADM.BRANCHMST B ON B.CODE = P.BRANCHIND WHERE F.OPBAL <> 0 AND %1"
               " UNION ALL SELECT P.BRANCHIND, B.NAME, NVL(T.CREDIT, 0) - NVL(T.DEBIT, 0) FROM CURR.CUPARTYMST P"
               " JOIN CURR.PARTYTRN T ON T.PARTY_CD = P.PAR_CODE LEFT JOIN SYSADM.BRANCHMST B ON B.CODE = P.BRANCHIND"
               " WHERE T.WDATE <= :D AND (T.NARR IS NULL OR T.NARR <> 'Op.Balance') AND (T.TRN_TYPE IS NULL OR T.TRN_TYPE <> 'M')"
               " AND %1) X GROUP BY BRANCH, BRNAME HAVING ROUND(SUM(AMT), 2) <> 0")
        .arg(notIn);
}

const char* kHandInterest =
    "SELECT G.TRADE_DATE, P.BRANCHIND, G.CODE, ROUND(LEAST(G.DEP, G.FINBAL), 2) FROM (SELECT TRADE_DATE, CODE, CMBAL AS FINBAL,"
    " SUM(CMBAL + CMFUND + COM_SEC_CR + PLEDGED_VALUE + EPI_CREDIT - INITMARGIN - MTMVALUE) AS DEP FROM SYSADM.PCRSETTLE_CM"
    " WHERE TRADE_DATE BETWEEN :F AND :T GROUP BY TRADE_DATE, CODE, CMBAL) G JOIN SYSADM.PARTYMST P ON P.PAR_CODE = G.CODE"
    " WHERE ROUND(G.FINBAL + G.DEP, 2) <> 0";

}  // namespace

int main(int argc, char** argv)
{
    return runDemoBench(argc, argv, QStringLiteral("The QZE branch trial net and interest base against hand-written statements."), {},
                        [&](const QCommandLineParser& p, const DemoBenchOptions& o, const ConnectInfo& ci) {
        auto made = openDemo(ci, p, o.demo);
        const QDate asOn = demoAsOn(*made, p, o.demo);
        makeInput(*made);
        DemoSession bench(ci);
        Session& s = bench.session;
        Db& db = s.db();
        const QString asOnText = asOn.toString(QStringLiteral("dd-MM-yyyy"));
        out(QStringLiteral("%1: trial net as on %2").arg(engineName(ci.engine), asOnText));

        qze::trial::TrialOptions t;
        t.asOn = asOnText;
        t.branchWise = true;
        const Binds day{{QStringLiteral("D"), asOn}};
        const QStringList ours = sortedRows(qze::trial::trialNet(s, t)), hand = sortedRows(db.query(handTrial(), day));
        out(QStringLiteral("  %1 branches (by hand %2)").arg(ours.size()).arg(hand.size()));
        if (ours != hand || ours.isEmpty()) {
            out(QStringLiteral("The trial net and the hand-written statement disagree."));
            return 2;
        }
        qint64 rows = 0;
        out(QStringLiteral("  yardstick: one hand-written GROUP BY of the branch trial net"));
        const bool trialOver = !compareToYardstick(
            "trial net", 1.5, o.runs(p), [&] { rows = readRows(qze::trial::trialNet(s, t)); }, [] {},
            [&] { rows = readRows(db.query(handTrial(), day)); });

        const qze::reco::InterestOptions i{kFirstDay.toString(QStringLiteral("dd-MM-yyyy")),
                                           kFirstDay.addDays(4).toString(QStringLiteral("dd-MM-yyyy")), false};
        const Binds period{{QStringLiteral("F"), kFirstDay}, {QStringLiteral("T"), kFirstDay.addDays(4)}};
        const QStringList oursI = sortedRows(qze::reco::interestBase(s, i)),
                          handI = sortedRows(db.query(QString::fromLatin1(kHandInterest), period));
        out(QStringLiteral("  %1 client days of interest base (by hand %2)").arg(oursI.size()).arg(handI.size()));
        if (oursI != handI || oursI.isEmpty()) {
            out(QStringLiteral("The interest base and the hand-written statement disagree."));
            removeInput(db);
            return 2;
        }
        out(QStringLiteral("  yardstick: one hand-written statement of the interest base per client"));
        const bool interestOver = !compareToYardstick(
            "interest base", 1.5, o.runs(p), [&] { rows = readRows(qze::reco::interestBase(s, i)); }, [] {},
            [&] { rows = readRows(db.query(QString::fromLatin1(kHandInterest), period)); });
        removeInput(db);
        return (trialOver || interestOver) && o.limit(p) > 0 ? 1 : 0;
    });
}
