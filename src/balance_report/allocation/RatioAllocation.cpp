#include "balance_report/allocation/RatioAllocation.h"

#include "balance_report/allocation/BalanceWork.h"
#include "balance_report/allocation/BankSplit.h"
#include "balance_report/tables/BalanceTables.h"
#include "core/rules/ReplaceRows.h"
#include "core/schema/import_tables/ClearingImportTables.h"
#include "core/session/Session.h"
#include "platform/db/Db.h"
#include "platform/db/Ddl.h"
#include "platform/db/Names.h"
#include "platform/db/PlannerSettings.h"

namespace tamvex::balance {

namespace {

// The segment rows of the date: the clients' credit balances by their own percentages
// (or the master's) in the segments they are actively registered in, and the firm's own
// rows; the firm's codes folded into the member id; percentages rescaled to 100 per code;
// each row's share of its code's balance.
void segmentRows(Session& s, const RatioInputs& in)
{
    Binds b{{QStringLiteral("D"), in.date}, {QStringLiteral("MEM"), in.memberId}};
    const QString pro = listCondition(QStringLiteral("L.CODE"), in.proClient, QStringLiteral("P"), b);
    const QString ledger = s.table(Ident(in.ledgerTable));
    const QString master = s.table(kEnBalRatio.name), own = s.table(kEnBalRatioCl.name), ucc = s.table(kUccCode.name);
    // A client's ledger rows of the date with a credit balance, with its own percentages (or
    // the master's when it has none) and the code it is registered under.
    const QString party = s.table(QStringLiteral("PARTYMST"));
    const QString credit = QStringLiteral("L.WDATE = :D AND L.BAL > 0 AND EXISTS (SELECT 1 FROM %1 Z WHERE Z.BAL_RATIO <> 0)").arg(master);
    const QString code = QStringLiteral("CASE WHEN %1 THEN :MEM ELSE L.CODE END").arg(pro);
    const QString percentages =
        QStringLiteral("SELECT R.EXC EXC, %1 CODE, R.BAL_RATIO RATIO, NVL(P.SHORTNM, L.CODE) UCODE FROM %2 R JOIN %3 L ON L.CODE = R.CL"
                       " JOIN %4 P ON P.PAR_CODE = L.CODE WHERE R.BAL_RATIO <> 0 AND %5"
                       " UNION ALL SELECT R.EXC, %1, R.BAL_RATIO, NVL(P.SHORTNM, L.CODE) FROM %3 L JOIN %4 P ON P.PAR_CODE = L.CODE"
                       " JOIN %6 R ON R.BAL_RATIO <> 0 WHERE %5 AND NOT EXISTS (SELECT 1 FROM %2 C WHERE C.CL = L.CODE AND C.BAL_RATIO <> 0)")
            .arg(code, own, ledger, party, credit, master);
    // Those of the segments the client is actively registered in (the registrations read
    // once for both kinds), and the firm's own rows.
    const QString gathered =
        QStringLiteral("SELECT A.EXC, A.CODE, A.RATIO FROM (%1) A WHERE EXISTS (SELECT 1 FROM %2 U WHERE U.TDATE = :D AND U.ACTIVE = 'Y'"
                       " AND U.SEG = A.EXC AND U.CODE = A.UCODE) UNION ALL SELECT EXC, :MEM, 0 FROM %3 WHERE BAL_RATIO <> 0")
            .arg(percentages, ucc, master);
    // Summed per segment and code, percentages rescaled to 100 per code, balances joined,
    // shares taken: each value rounded as the table stores it, and the next step works on
    // the stored value.
    const QString grouped = QStringLiteral("SELECT G.EXC, G.CODE, ROUND(SUM(G.RATIO), 2) RATIO FROM (%1) G GROUP BY G.EXC, G.CODE")
                                .arg(gathered);
    const QString rescaled = QStringLiteral("SELECT X.EXC, X.CODE, CASE WHEN SUM(X.RATIO) OVER (PARTITION BY X.CODE) <> 0"
                                            " THEN ROUND(X.RATIO * 100.0 / SUM(X.RATIO) OVER (PARTITION BY X.CODE), 2) ELSE X.RATIO END RATIO"
                                            " FROM (%1) X")
                                 .arg(grouped);
    s.db().exec(QStringLiteral("INSERT INTO %1 (WDATE, EXCH, CLIENTCD, PEAK, FINBAL, TOTRPLG, RPLG, REQ_PEAK, BAL_DEPOSIT, BAL_REM,"
                               " BAL_ALLO, BAL_RATIO, BAL_FINAL, SHORTAGE)"
                               " SELECT :D, Y.EXC, Y.CODE, 0, B.TOTAL, 0, NULL, NULL, 0, B.TOTAL, ROUND(Y.RATIO / 100.0 * B.TOTAL, 2), Y.RATIO,"
                               " ROUND(Y.RATIO / 100.0 * B.TOTAL, 2), NULL FROM (%2) Y LEFT JOIN %3 B ON B.WDATE = :D AND B.CLIENTCD = Y.CODE")
                    .arg(s.table(kEnPeakBalN.name), rescaled, s.table(kEnBalRplg.name)),
                b);
}

}  // namespace

void showdata_SUMV(Session& session, const RatioInputs& in)
{
    for (const OwnTable* t : {&kEnBalRplg, &kEnPeakBalN, &kEnPeakFinalN, &kEnPeakUnallo, &kEnBalRatio, &kEnBalRatioCl, &kEnBalMst, &kUccCode})
        ensureTable(session, *t);
    requireBalanceTables(session, {in.ledgerTable});
    Db& db = session.db();
    const Binds d{{QStringLiteral("D"), in.date}};
    Transaction tx(db);
    ddl::workMemory(db, 64);  // the codes are grouped and rescaled in memory
    RowReplace replace(session, {QStringLiteral("Calc"), runDateText(in.date)});
    const std::vector<const OwnTable*> replaced{&kEnPeakBalN, &kEnBalRplg, &kEnPeakFinalN, &kEnPeakUnallo};
    std::vector<TableKey> keys;
    for (const OwnTable* t : replaced) keys.emplace_back(session.table(t->name), dateKey(in.date));
    replace.lock(keys);
    for (const OwnTable* t : replaced) replace.replaceDate(session.table(t->name), QStringLiteral("WDATE"), in.date);

    db.exec(QStringLiteral("INSERT INTO %1 (WDATE, CLIENTCD, TBAL, T1BAL, RPLG, TOTAL)"
                           " SELECT :D, CODE, 0, CASE WHEN SUM(BAL) < 0 THEN 0 ELSE ROUND(SUM(BAL), 2) END, NULL,"
                           " CASE WHEN SUM(BAL) < 0 THEN 0 ELSE ROUND(SUM(BAL), 2) END FROM %2 WHERE WDATE = :D GROUP BY CODE")
                .arg(session.table(kEnBalRplg.name), session.table(Ident(in.ledgerTable))),
            d);
    // The server misjudges the registrations met per segment and would walk the ledger once
    // for each of them: the segment rows are joined by hashing.
    {
        const HashedJoins hashed(db);
        segmentRows(session, in);
    }
    FINALALLO(session, in.date, in.mtmT1);

    // The result: the charge of the master as the floor of what is reported, the firm's rows "P".
    const QString final = session.table(kEnPeakFinalN.name), peak = session.table(kEnPeakBalN.name);
    db.exec(QStringLiteral("INSERT INTO %1 (WDATE, EXCH, CLIENTCD, PEAK, FINBAL, TOTRPLG, RPLG, REQ_PEAK, BAL_DEPOSIT, BAL_REM,"
                           " BAL_ALLO, BAL_RATIO, BAL_FINAL, SHORTAGE, SAVED_BAL, BALMAX, ACTYPE, BANK)"
                           " SELECT N.WDATE, N.EXCH, N.CLIENTCD, N.PEAK, N.FINBAL, N.TOTRPLG, N.RPLG, N.REQ_PEAK, N.BAL_DEPOSIT,"
                           " N.BAL_REM, N.BAL_ALLO, N.BAL_RATIO, N.BAL_FINAL, N.SHORTAGE, M.CHRG,"
                           " CASE WHEN N.BAL_FINAL IS NULL THEN NULL ELSE GREATEST(N.BAL_FINAL, NVL(M.CHRG, 0)) END,"
                           " CASE WHEN N.CLIENTCD = :MEM THEN 'P' ELSE 'C' END, N.BANK"
                           " FROM %2 N LEFT JOIN (SELECT CODE, EXCH, MAX(CHRG) CHRG FROM %3 GROUP BY CODE, EXCH) M"
                           " ON M.CODE = N.CLIENTCD AND M.EXCH = N.EXCH WHERE N.WDATE = :D")
                .arg(final, peak, session.table(kEnBalMst.name)),
            {{QStringLiteral("D"), in.date}, {QStringLiteral("MEM"), in.memberId}});

    // The firm's own rows take the segment's cash left after the clients (a row without a
    // balance stays empty).
    const std::optional<BrokerCash> cash = brokerCash(session, in.date);
    for (const Row& r : db.rows(QStringLiteral("SELECT EXCH, SUM(NVL(BALMAX, 0)) NET FROM %1 WHERE WDATE = :D AND EXCH IS NOT NULL"
                                               " GROUP BY EXCH")
                                    .arg(final),
                                d)) {
        const QString exch = r.text(0);
        Decimal8 add = -paise(r.value(1));
        if (cash) add += cash->cash.value(exch) + cash->nonFunded.value(exch);
        db.exec(QStringLiteral("UPDATE %1 SET BAL_FINAL = ROUND(BAL_FINAL + :A, 2), BALMAX = ROUND(BAL_FINAL + :A, 2)"
                               " WHERE WDATE = :D AND EXCH = :S AND CLIENTCD = :MEM")
                    .arg(final),
                {{QStringLiteral("A"), add.toDouble()},
                 {QStringLiteral("D"), in.date},
                 {QStringLiteral("S"), exch},
                 {QStringLiteral("MEM"), in.memberId}});
    }
    tx.commit();
}

}  // namespace tamvex::balance
