#include "daily_collateral/tables/DemoDailyReport.h"

#include "core/tables/HoldingParameterTable.h"
#include "core/tables/OwnTable.h"
#include "daily_collateral/tables/ReportTables.h"
#include "platform/db/Db.h"
#include "platform/db/KeyLock.h"
#include "platform/db/Names.h"

namespace tamvex::daily {

DemoDailyReportSummary createDemoDailyReport(Db& db, const QString& owner)
{
    const auto t = [&](const char* table) { return qualified(owner, QString::fromLatin1(table)); };
    for (const OwnTable* table : {&kEnDailyRep, &kEnDailyReport, &kEnDailyReport1, &kEnDailyReportFinal, &kHoldPara})
        ensureTable(db, owner, *table);

    DemoDailyReportSummary out;
    if (const auto last = db.first(QStringLiteral("SELECT MAX(WDATE) FROM %1").arg(t("FOMARGIN")))) out.date = last->date(0);
    if (!out.date.isValid()) return out;

    Transaction tx(db);
    if (!db.first(QStringLiteral("SELECT 1 FROM %1 LIMIT 1").arg(t("HOLD_PARA"))))
        db.exec(QStringLiteral("INSERT INTO %1 (MEM_PANNO) SELECT P.PANNO FROM %2 P LIMIT 1").arg(t("HOLD_PARA"), t("PARA")));
    lockTableKey(db, t("EN_DAILY_REPORT_FINAL"), dateKey(out.date));
    db.exec(QStringLiteral("DELETE FROM %1 WHERE WDATE = :D").arg(t("EN_DAILY_REPORT_FINAL")), {{QStringLiteral("D"), out.date}});

    // Every client with an F&O margin that day: an FO row whose ledger balance covers the
    // margin, part retained by the firm and the rest placed with the clearing corporation,
    // and a CM row for the clients with ledger entries in the week, their week's movement as balance.
    QStringList zeros;
    for (int n = 13; n <= 63; ++n)
        if (!isWordField(n) && n != 22 && n != 46) zeros << reportField(n);
    const QString columns = QStringLiteral("WDATE, CMPAN, TMPAN, UCC_CODE, PAR_CODE, PAR_NAME, CLPAN, ACTYPE, EXCH,"
                                           " A10, A11, A12, A22, A46, A52, A64, ") +
                            zeros.join(QStringLiteral(", "));
    QStringList zeroList;
    for (qsizetype i = 0; i < zeros.size(); ++i) zeroList << QStringLiteral("0");
    const QString zeroValues = zeroList.join(QStringLiteral(", "));
    const QString insert = QStringLiteral("INSERT INTO %1 (%2) SELECT :D, F.PANNO, F.PANNO, P.PAR_CODE, P.PAR_CODE, P.PAR_NAME,"
                                          " P.ITAXNO, 'C', %3, ROUND(%4, 2), ROUND(%4, 2), ROUND(%5, 2), ROUND(%4 * 0.2, 2),"
                                          " ROUND(%4, 2) - ROUND(%4 * 0.2, 2), %6, 'NA', %7 FROM %8 P"
                                          " JOIN (SELECT PANNO FROM %9 LIMIT 1) F ON 1 = 1 ");
    const QString final = t("EN_DAILY_REPORT_FINAL");
    db.exec(insert.arg(final, columns, QStringLiteral("'FO'"), QStringLiteral("M.TOTALMGN * 1.15"),
                       QStringLiteral("M.PEAKMGN * 1.15"), QStringLiteral("'NA'"), zeroValues, t("PARTYMST"), t("PARA")) +
                QStringLiteral("JOIN %1 M ON M.CLIENTCD = P.PAR_CODE WHERE M.WDATE = :D AND M.EXCHANGE = 'NFO'").arg(t("FOMARGIN")),
            {{QStringLiteral("D"), out.date}});
    db.exec(insert.arg(final, columns, QStringLiteral("'CM'"), QStringLiteral("B.BAL"), QStringLiteral("B.BAL * 1.05"),
                       QStringLiteral("'NON MTF'"), zeroValues, t("PARTYMST"), t("PARA")) +
                QStringLiteral("JOIN (SELECT L.PARTY_CD, SUM(NVL(L.CREDIT, 0) - NVL(L.DEBIT, 0)) AS BAL FROM %1 L"
                               " WHERE L.WDATE >= :W AND L.WDATE <= :D GROUP BY L.PARTY_CD) B ON B.PARTY_CD = P.PAR_CODE"
                               " WHERE P.GROUPCODE = :G")
                    .arg(t("PARTYTRN")),
            {{QStringLiteral("D"), out.date}, {QStringLiteral("W"), out.date.addDays(-7)},
             {QStringLiteral("G"), QStringLiteral("Sundry Debtors/Creditors")}});
    out.rows = db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE WDATE = :D").arg(final), {{QStringLiteral("D"), out.date}})
                   .toLongLong();
    tx.commit();
    return out;
}

}  // namespace tamvex::daily
