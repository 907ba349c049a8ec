#include "weekly/clearing_member/ClearingRun.h"

#include "core/schema/ParaOptions.h"
#include "core/session/Session.h"
#include "core/session/Settings.h"
#include "platform/db/Db.h"
#include "platform/db/Ddl.h"
#include "platform/db/Names.h"

namespace tamvex::clearing {

QString setting(Session& session, const char* key) { return session.settings().value(QLatin1String(key)); }

QString comm(const char* table) { return qualified(QStringLiteral("COMM"), QLatin1String(table)); }

QString stationClearingMemberId(Session& s)
{
    const auto row = s.db().first(QStringLiteral("SELECT CMID FROM %1 WHERE STN_CODE = 'N' LIMIT 1").arg(s.table(QStringLiteral("STNMAST"))));
    return row ? row->text(0) : s.gCmId;
}

std::optional<QDate> settlementValuationDate(Session& s, const QDate& day)
{
    const auto row = s.db().first(QStringLiteral("SELECT PERIODFROM FROM %1 WHERE SETTNO LIKE 'NG%' AND PERIODFROM < :D"
                                                 " ORDER BY PERIODFROM DESC LIMIT 1")
                                      .arg(s.table(QStringLiteral("SETTFILE"))),
                                  {{QStringLiteral("D"), day}});
    if (!row) return std::nullopt;
    return row->isNull(0) ? day : row->date(0);
}

QDate valuationDate(Session& s, const QDate& day) { return settlementValuationDate(s, day).value_or(day); }

QStringList proCodes(Session& s, const char* column)
{
    ensureParaOptions(s);
    const auto row = s.db().first(QStringLiteral("SELECT %1 FROM %2 LIMIT 1").arg(QLatin1String(column), s.table(QStringLiteral("PARA"))));
    if (!row) return {};
    return row->text(0).split(QLatin1Char(','), Qt::SkipEmptyParts);
}

void fillProCodes(Db& db, const std::vector<std::pair<QString, QStringList>>& lists)
{
    ddl::dropTempTable(db, QStringLiteral("PRO_ZRV"));
    ddl::createTempTable(db, QStringLiteral("PRO_ZRV"), QStringLiteral("EXCH VARCHAR2(10), CODE VARCHAR2(150)"));
    auto b = db.bulkInsert(QStringLiteral("PRO_ZRV"), {QStringLiteral("EXCH"), QStringLiteral("CODE")});
    for (const auto& [exch, codes] : lists)
        for (const QString& c : codes) b->add({exch, c});
    b->finish();
}

QString collateralSegmentSql()
{
    return QStringLiteral(
        "CASE WHEN D.SEGMENT IS NULL OR D.SEGMENT = 'FO' THEN 'FO'"
        " WHEN UPPER(SUBSTR(D.SEGMENT, 1, 2)) IN ('AL', 'FU') THEN 'FO'"
        " WHEN D.SEGMENT = 'CD' OR UPPER(SUBSTR(D.SEGMENT, 1, 2)) = 'CU' THEN 'CD'"
        " WHEN UPPER(SUBSTR(D.SEGMENT, 1, 2)) = 'CO' THEN NVL(D.EXCHANGE_NEW, 'MCX')"
        " ELSE D.SEGMENT END");
}

QString tradingAccountTypeSql()
{
    return QStringLiteral("CASE WHEN UPPER(D.TRADING_CODE) IN ('OWN', 'PRO') OR D.TRADING_CODE = D.TM_ID THEN 'P' ELSE 'C' END");
}

QString ownCollateralSql(Session& s)
{
    return QStringLiteral("(SELECT ENTERBY, SEGMENT_INDICATOR, FINDATE, SUM(CASH_CM) AS CASH_CM, SUM(FDR_CM) AS FDR_CM,"
                          " SUM(BG_CM) AS BG_CM FROM %1 WHERE ACCOUNT_TYPE = 'P' AND UCC IS NULL AND EXP_FLAG IN ('N', 'F')"
                          " AND FINDATE BETWEEN :F AND :T GROUP BY ENTERBY, SEGMENT_INDICATOR, FINDATE)")
        .arg(s.table(QStringLiteral("ZRV_DAILYESCASH")));
}

QString summedRowsSql(const QString& amounts, const QString& unionSql)
{
    QStringList sums;
    for (const QString& a : amounts.split(QStringLiteral(", "))) sums << QStringLiteral("ROUND(SUM(%1), 2) AS %1").arg(a);
    return QStringLiteral("SELECT UCC_CODE, PAR_CODE, TRIM(PAR_NAME) AS PAR_NAME, ITAXNO, WDATE, EXCH, ACTYPE, %1 FROM (%2) U"
                          " GROUP BY UCC_CODE, PAR_CODE, TRIM(PAR_NAME), ITAXNO, WDATE, EXCH, ACTYPE")
        .arg(sums.join(QStringLiteral(", ")), unionSql);
}

QString listedPartySql() { return QStringLiteral("P.GROUPLEVEL1 LIKE 'Sun%' AND NVL(P.ACSTATUS, 'Enable') <> 'Closed'"); }

QString nameCell(const QString& name)
{
    QString n = name;
    return n.replace(QLatin1Char(','), QLatin1Char(' '));
}

void insertSeries(Db& db, const QString& table, const std::vector<SeriesBook::Entry>& entries, const QStringList& partyCodes,
                  int day, const QDate& date)
{
    auto b = db.bulkInsert(table, {QStringLiteral("WDATE"), QStringLiteral("EXCH"), QStringLiteral("CODE"), QStringLiteral("VALUE")});
    for (const SeriesBook::Entry& e : entries)
        if (e.series->has(day))
            b->add({date, e.segment.isEmpty() ? QVariant() : QVariant(e.segment), partyCodes[e.party],
                    double(e.series->at(day)) / 100.0});
    b->finish();
}

}  // namespace tamvex::clearing
