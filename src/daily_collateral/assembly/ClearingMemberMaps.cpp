#include "daily_collateral/assembly/ClearingMemberMaps.h"

#include "core/session/Session.h"
#include "daily_collateral/chain/CalcRun.h"
#include "platform/db/Db.h"
#include "platform/db/Ddl.h"
#include "platform/db/Names.h"

namespace tamvex::daily::assembly {

namespace {

// The fixed schemas of the commodity and currency back offices.
const QString kMapCommodity = QStringLiteral("COMM");
const QString kMapCurrency = QStringLiteral("CURR");

QString tradingMemberMap(Session& s)
{
    return QStringLiteral("SELECT T.TMID, T.CLIENTID, T.EXCHANGE FROM %1 T WHERE NVL(T.ACTIVE, 'Y') = 'Y'"
                          " UNION SELECT T.TMID, T.CLIENTID, DECODE(T.EXCHANGE, 'NFO', 'FO', 'B', 'CM', T.EXCHANGE) FROM %2 T"
                          " WHERE T.UCCODE IS NULL"
                          " UNION SELECT T.TMID, T.CLIENTID, 'CD' FROM %3 T WHERE T.EXCHANGE = 'NSE'")
        .arg(qualified(kMapCommodity, QStringLiteral("TMMASTER")), s.table(QStringLiteral("TMMASTER")),
             qualified(kMapCurrency, QStringLiteral("TMMASTER")));
}

QString participantMap(Session& s, bool commoditySegments)
{
    QString clients;
    for (const char* seg : {"FO", "NCOM", "BCOM"}) {
        if (!commoditySegments && qstrcmp(seg, "FO") != 0) continue;
        clients += QStringLiteral(" UNION SELECT P.PAR_CODE, P.SHORTNM, '%1' FROM %2 P WHERE P.SHORTNM IS NOT NULL"
                                  " AND NVL(P.ACSTATUS, 'Enable') <> 'Closed' AND P.GROUPLEVEL1 LIKE 'Sun%'")
                       .arg(QString::fromLatin1(seg), s.table(QStringLiteral("PARTYMST")));
    }
    return QStringLiteral("SELECT T.TMID AS TM, T.CLIENTID AS CL, 'CM' AS EX FROM %1 T WHERE T.EXCHANGE = 'B'%2"
                          " UNION SELECT F.PARTY_CD, F.SHORTCODE, F.EXCHANGE FROM %3 F WHERE F.SHORTCODE IS NOT NULL"
                          " AND NVL(F.ENABLEFLAG, 'c') <> 'Closed'"
                          " UNION SELECT F.PARTY_CD, F.SHORTCODE, 'CD' FROM %4 F WHERE F.SHORTCODE IS NOT NULL AND F.EXCHANGE = 'NSE'")
        .arg(s.table(QStringLiteral("TMMASTER")), clients, qualified(kMapCommodity, QStringLiteral("PARTYMST_FIXES")),
             qualified(kMapCurrency, QStringLiteral("CUPARTYMST_FIXES")));
}

// A trading member of a segment is never also a participant there.
QString partyMap()
{
    return QStringLiteral("SELECT C.TM AS PAR_CODE, C.CL AS SHORTNM, C.EX, 'CL' AS TYPE1 FROM CL_MAST C"
                          " WHERE NOT EXISTS (SELECT 1 FROM TM_MAST T WHERE T.CLIENTID = C.TM AND T.EXCHANGE = C.EX)"
                          " UNION SELECT T.CLIENTID, T.TMID, T.EXCHANGE, 'TM' FROM TM_MAST T");
}

void replaceMap(Db& db, const char* table, const QString& layout, const QString& columns, const QString& select)
{
    ddl::dropTempTable(db, QString::fromLatin1(table));
    ddl::createTempTable(db, QString::fromLatin1(table), layout);
    db.exec(QStringLiteral("INSERT INTO %1 (%2) %3").arg(QString::fromLatin1(table), columns, select));
}

}  // namespace

bool mapsCommoditySegments(const CalcRun& run) { return run.fields65() && run.builder == Builder::Zarvo; }

void buildClearingMemberMaps(CalcRun& run)
{
    Session& s = run.session;
    Db& db = s.db();
    replaceMap(db, "TM_MAST", QStringLiteral("TMID VARCHAR2(25), CLIENTID VARCHAR2(25), EXCHANGE VARCHAR2(10)"),
               QStringLiteral("TMID, CLIENTID, EXCHANGE"), tradingMemberMap(s));
    replaceMap(db, "CL_MAST", QStringLiteral("TM VARCHAR2(25), CL VARCHAR2(25), EX VARCHAR2(10)"), QStringLiteral("TM, CL, EX"),
               participantMap(s, mapsCommoditySegments(run)));
    replaceMap(db, kPartyMap, QStringLiteral("PAR_CODE VARCHAR2(25), SHORTNM VARCHAR2(25), EX VARCHAR2(10), TYPE1 VARCHAR2(2)"),
               QStringLiteral("PAR_CODE, SHORTNM, EX, TYPE1"), partyMap());
}

QStringList ambiguousMapPairs(const CalcRun& run)
{
    Session& s = run.session;
    const QString sql = QStringLiteral("WITH TM_MAST AS (%1), CL_MAST AS (%2), Z AS (%3)"
                                       " SELECT Z.PAR_CODE, Z.EX, Z.SHORTNM FROM Z WHERE Z.SHORTNM IS NOT NULL AND EXISTS"
                                       " (SELECT 1 FROM Z Y WHERE Y.PAR_CODE = Z.PAR_CODE AND Y.EX = Z.EX AND Y.SHORTNM IS NOT NULL"
                                       " AND Y.SHORTNM <> Z.SHORTNM) ORDER BY 1, 2, 3")
                            .arg(tradingMemberMap(s), participantMap(s, mapsCommoditySegments(run)), partyMap());
    QStringList out;
    QString pair, codes;
    const auto flush = [&] {
        if (!pair.isEmpty()) out << pair + codes;
    };
    for (const Row& r : s.db().rows(sql)) {
        const QString key = QStringLiteral("%1 in %2: ").arg(r.text(0), r.text(1));
        if (key != pair) {
            flush();
            pair = key;
            codes = r.text(2);
        } else {
            codes += QStringLiteral(", ") + r.text(2);
        }
    }
    flush();
    return out;
}

QList<QPair<QString, QString>> clearingMemberMapSources()
{
    return {{QString(), QStringLiteral("TMMASTER")},
            {QString(), QStringLiteral("PARTYMST")},
            {kMapCommodity, QStringLiteral("TMMASTER")},
            {kMapCommodity, QStringLiteral("PARTYMST_FIXES")},
            {kMapCurrency, QStringLiteral("TMMASTER")},
            {kMapCurrency, QStringLiteral("CUPARTYMST_FIXES")}};
}

}  // namespace tamvex::daily::assembly
