#include "weekly/clearing_member/Staging.h"

#include "core/rules/ReplaceRows.h"
#include "core/schema/import_tables/CpMasterTable.h"
#include "core/session/Session.h"
#include "platform/db/Db.h"
#include "platform/db/Ddl.h"
#include "platform/db/Names.h"
#include "platform/db/PlannerSettings.h"
#include "weekly/clearing_member/ClearingRun.h"
#include "weekly/clearing_member/ClearingTables.h"

namespace tamvex::clearing {

void replaceStagedDay(Session& s, const QDate& day, bool detail, const std::function<void()>& insert)
{
    Db& db = s.db();
    Transaction t(db);
    std::vector<const OwnTable*> tables = {&kFinEnZrv, &kFdrEnZrv, &kBgEnZrv, &kStockEnZrv, &kTfinEnZrv};
    if (detail) tables.push_back(&kStockEnZrvDetail);
    RowReplace staged(s, {QStringLiteral("Show"), runDateText(day)});
    std::vector<TableKey> keys{{s.table(QLatin1String(kEnCp.name)), dateKey(day)}};
    for (const OwnTable* table : tables) keys.emplace_back(s.table(QLatin1String(table->name)), dateKey(day));
    staged.lock(keys);  // the day of every staging table at once
    for (const OwnTable* table : tables) staged.replaceDate(s.table(QLatin1String(table->name)), QStringLiteral("WDATE"), day);
    staged.replaceDate(s.table(QLatin1String(kEnCp.name)), QStringLiteral("UDATE"), day);
    insert();
    t.commit();
}

void describeStagedDays(Session& s)
{
    Transaction t(s.db());
    for (const OwnTable* table : {&kFinEnZrv, &kFdrEnZrv, &kBgEnZrv, &kStockEnZrv, &kTfinEnZrv})
        refreshStatistics(s.db(), s.table(QLatin1String(table->name)), {QStringLiteral("WDATE"), QStringLiteral("CODE")});
    t.commit();
}

void insertDeposits(Session& s, const QString& target, const QString& register_, const QString& kind, const QString& exchange,
                    const QDate& day)
{
    s.db().exec(QStringLiteral("INSERT INTO %1 (WDATE, EXCH, CODE, VALUE) SELECT :D, %3, F.CODE, ROUND(SUM(F.AMT), 2) FROM"
                               " (SELECT TRIM(SUBSTR(HEAD, 2, 15)) AS CODE, SEGMENT,"
                               " CASE WHEN TYPE = 'RELEASE' THEN -NVL(FDRAMT, 0) ELSE NVL(FDRAMT, 0) END AS AMT"
                               " FROM %2 WHERE ENTRY_TYPE = :K AND ENTRYDATE <= :D AND MATUREDATE >= :D) F"
                               " GROUP BY F.CODE, F.SEGMENT HAVING SUM(F.AMT) > 0")
                    .arg(target, register_, exchange),
                {{QStringLiteral("D"), day}, {QStringLiteral("K"), kind}});
}

void insertCustodialParticipants(Session& s, const QDate& day, bool commodity)
{
    s.db().exec(QStringLiteral("INSERT INTO %1 (UDATE, EXCHANGE, CPCODE, CLIENTNAME, PAN)"
                               " SELECT UDATE, EXCHANGE, CPCODE, CLIENTNAME, PAN FROM %2 WHERE UDATE = :D AND EXCHANGE %3 ('MCX', 'NCDEX')")
                    .arg(s.table(QLatin1String(kEnCp.name)), s.table(QLatin1String(kEnCpMaster.name)),
                         commodity ? QStringLiteral("IN") : QStringLiteral("NOT IN")),
                {{QStringLiteral("D"), day}});
}

void createHoldings(Session& s, const QString& table, const QString& keys, int keyCount, const QString& joins, const QString& where,
                    const Period& period)
{
    QStringList groups;
    for (int i = 1; i <= keyCount + 1; ++i) groups << QString::number(i);
    ddl::dropTempTable(s.db(), table);
    ddl::createTempTableAs(s.db(), table,
                           QStringLiteral("SELECT %1, CASE WHEN D.DDATE < :F THEN NULL ELSE D.DDATE END AS DAY,"
                                          " SUM(NVL(D.DEBIT, 0) - NVL(D.CREDIT, 0)) AS QTY FROM %2 D JOIN %3 P ON P.PAR_CODE = D.CLIENTTO%4"
                                          " WHERE D.DDATE <= :T AND P.GROUPCODE LIKE 'Sundry%' AND %5 GROUP BY %6")
                               .arg(keys, s.table(QStringLiteral("DEMATLGR_FO")), s.table(QStringLiteral("PARTYMST")), joins, where,
                                    groups.join(QStringLiteral(", "))),
                           {{QStringLiteral("F"), period.from}, {QStringLiteral("T"), period.to}});
}

void insertCollateralSecurities(Session& s, const QString& holdings, const QDate& day, const QDate& valuation)
{
    s.db().exec(
        QStringLiteral("INSERT INTO %1 (WDATE, EXCH, CODE, VALUE, ACTYPE, SH_TYPE)"
                       " SELECT :D, X.EXCH, X.CODE, ROUND(SUM(X.V), 2), X.ACTYPE, X.SH_TYPE FROM"
                       " (SELECT H.CODE, H.EXCH, H.ACTYPE, NVL(SH.SHARE_TYPE, 'EQ') AS SH_TYPE,"
                       " SUM(H.QTY) * %5 * NVL(%6, 100) / 100 AS V"
                       " FROM %7 H JOIN %2 SH ON SH.SH_CODE = H.SCRIPCD"
                       " LEFT JOIN %3 R ON R.RATE_CODE = H.SCRIPCD AND R.RDATE = :V"
                       " LEFT JOIN %4 C ON C.CLG_SCRIPCD = H.SCRIPCD AND C.CDATE = :V"
                       " WHERE H.DAY IS NULL OR H.DAY <= :D"
                       " GROUP BY H.CODE, H.SCRIPCD, H.SEGMENT, H.EXCH, H.ACTYPE, SH.SHARE_TYPE, R.CLOS, C.CLG_RATE,"
                       " R.RATE_VAR_NOELM, C.RATE_VAR_NOELM HAVING SUM(H.QTY) * %5 <> 0) X"
                       " GROUP BY X.CODE, X.EXCH, X.ACTYPE, X.SH_TYPE")
            .arg(s.table(QLatin1String(kStockEnZrv.name)), s.table(QStringLiteral("SHAREMST")), s.table(QStringLiteral("RATEFILE")),
                 s.table(QStringLiteral("CLGRATE")), QLatin1String(kCollateralRate), QLatin1String(kCollateralHaircut), Ident(holdings)),
        {{QStringLiteral("D"), day}, {QStringLiteral("V"), valuation}});
}

bool activeAt(const QString& flag, std::initializer_list<int> positions)
{
    for (int p : positions)
        if (p <= flag.size() && flag[p - 1] == QLatin1Char('1')) return true;
    return false;
}

}  // namespace tamvex::clearing
