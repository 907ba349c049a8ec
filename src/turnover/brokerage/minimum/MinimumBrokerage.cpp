#include "turnover/brokerage/minimum/MinimumBrokerage.h"

#include "core/schema/work_tables/TempTable.h"
#include "core/session/Session.h"
#include "platform/db/Db.h"
#include "platform/db/Names.h"
#include "turnover/brokerage/BrokerageRules.h"

namespace tamvex::brokerage {

namespace {

// One work table per operation, so neither fills the other's layout.
const TempTable kOrderWork{"CAPBROK_OB1",
                           "CODE VARCHAR2(20), ORDNO VARCHAR2(30), SLB_MINBROK NUMBER(15,4), PERUNIT NUMBER(30,12),"
                           " BROKTYPE VARCHAR2(10)",
                           {{"CAPBROK_OB1_IX1", "CODE, ORDNO"}}};
const TempTable kOrderWorkKavro{"CAPBROK_OB2",
                                "CODE VARCHAR2(20), ORDNO VARCHAR2(30), SLB_MINBROK NUMBER(15,4), PERUNIT NUMBER(30,12)",
                                {{"CAPBROK_OB2_IX1", "CODE, ORDNO"}}};
const TempTable kTradeWork{"CAPBROK_TR1", "CODE VARCHAR2(20), PERUNIT NUMBER(15,4), SLB_BROKTYPE VARCHAR2(5)",
                           {{"CAPBROK_TR1_IX1", "CODE, SLB_BROKTYPE"}}};

// The unposted institutional trades of the settlement, of the selective client when set.
QString openTrades(const QString& alias, const MinimumBrokerageOptions& o)
{
    QString sql = QStringLiteral("%1TRN_SETTNO = :S AND %1TRN_QTY = %1TRN_BALQTY AND %1POST100 IS NULL AND NVL(%1TRN_CENTRE, 'A') = 'I'")
                      .arg(alias);
    if (!o.selectiveClient.isEmpty()) sql += QStringLiteral(" AND %1TRN_CLIENTCD = :C").arg(alias);
    return sql;
}

Binds bindsOf(const MinimumBrokerageOptions& o, const QString& code)
{
    Binds b{{QStringLiteral("S"), o.settNo}, {QStringLiteral("D"), o.slabDate}, {QStringLiteral("STN"), code}};
    if (!o.selectiveClient.isEmpty()) b.push_back({QStringLiteral("C"), o.selectiveClient});
    return b;
}

QString tradeTable(Session& session, const MinimumBrokerageOptions& o)
{
    if (o.tradeTable != QLatin1String("TRNMAST") && o.tradeTable != QLatin1String("TRNMAST_CUST"))
        throw DbError(QStringLiteral("The trade table of a brokerage run is TRNMAST or TRNMAST_CUST, not %1").arg(o.tradeTable));
    return session.table(o.tradeTable);
}

// The order-wise work rows: per client and order (and brokerage type), rate A spreads the slab
// minimum over the net quantity (0 when it nets to 0), rate B is the slab percentage of the
// quantity-weighted average rate; the smaller one counts, A alone when B is 0.
QString orderQuery(Session& session, const MinimumBrokerageOptions& o, bool withType)
{
    const QString slabType = session.companyLike(QStringLiteral("KAVR")) ? QStringLiteral("F.TRN_BROKTYPE") : QStringLiteral("'DL'");
    const QString outerType = withType ? QStringLiteral(", BROKTYPE") : QString();
    const QString innerType = withType ? QStringLiteral(", F.TRN_BROKTYPE AS BROKTYPE") : QString();
    const QString groupType = withType ? QStringLiteral(", F.TRN_BROKTYPE") : QString();
    return QStringLiteral(
               "SELECT CODE, ORDNO, SLB_MINBROK, CASE WHEN B = 0 THEN A WHEN A > B THEN B ELSE A END%1 FROM"
               " (SELECT F.TRN_CLIENTCD AS CODE, F.TRN_ORDNO AS ORDNO, S1.SLB_MINBROK%2,"
               " CASE WHEN SUM(F.TRN_QTY) = 0 THEN 0 ELSE ABS(S1.SLB_MINBROK * 1.0 / NULLIF(SUM(F.TRN_QTY), 0)) END AS A,"
               " SUM(ABS(F.TRN_QTY) * F.TRN_MKTRATE) * 1.0 / NULLIF(SUM(ABS(F.TRN_QTY)), 0) * NVL(S1.SLB_FIXEDBRK, 0) / 100 AS B"
               " FROM %4 F JOIN %5 S1 ON S1.SLB_CLIENTCD = F.TRN_CLIENTCD"
               " WHERE %6 AND F.TRN_CLIENTCD IS NOT NULL AND NVL(S1.FLAG_ORDER, 'N') = 'Y' AND S1.DATEFR <= :D AND S1.DATETO >= :D"
               " AND S1.SLB_SCRIPCD IS NULL AND S1.SLB_STN = :STN AND S1.SLB_BROKTYPE = %7"
               " GROUP BY F.TRN_CLIENTCD, F.TRN_ORDNO, S1.SLB_MINBROK, S1.SLB_FIXEDBRK%3) Q")
        .arg(outerType, innerType, groupType, session.table(QStringLiteral("TRNMAST")), session.table(QStringLiteral("SLABMAST")),
             openTrades(QStringLiteral("F."), o), slabType);
}

// Clients with two work rows for one key that the trades look up (a NULL key matches no trade).
QStringList conflicts(Db& db, const QString& work, const QStringList& keys)
{
    QStringList set{QStringLiteral("CODE IS NOT NULL")};
    for (const QString& k : keys) set << k + QStringLiteral(" IS NOT NULL");
    QStringList out;
    Result rs = db.query(QStringLiteral("SELECT CODE FROM (SELECT CODE FROM %1 WHERE %2 GROUP BY CODE, %3 HAVING COUNT(*) > 1) D"
                                        " GROUP BY CODE ORDER BY CODE")
                             .arg(work, set.join(QStringLiteral(" AND ")), keys.join(QStringLiteral(", "))));
    while (rs.next()) out << rs.row().text(0);
    return out;
}

MinimumBrokerageResult orderWise(Session& session, const MinimumBrokerageOptions& o, bool withType)
{
    Db& db = session.db();
    const TempTable& work = withType ? kOrderWork : kOrderWorkKavro;
    const QString workName = Ident(QString::fromLatin1(work.name));
    MinimumBrokerageResult r;
    r.slabStationCode = withType ? slabStationCode(session.gCompanyName, o.settNo) : shortSlabStationCode(o.settNo);
    const QString target = tradeTable(session, o);
    Transaction tx(db);
    emptyTempTable(db, work);
    r.workRows = db.exec(QStringLiteral("INSERT INTO %1 (CODE, ORDNO, SLB_MINBROK, PERUNIT%2) %3")
                             .arg(workName, withType ? QStringLiteral(", BROKTYPE") : QString(), orderQuery(session, o, withType)),
                         bindsOf(o, r.slabStationCode));
    indexTempTable(db, work);
    r.conflictingClients = conflicts(db, workName, withType ? QStringList{QStringLiteral("ORDNO"), QStringLiteral("BROKTYPE")}
                                                          : QStringList{QStringLiteral("ORDNO")});
    if (!r.conflictingClients.isEmpty()) return r;
    const QString v = QStringLiteral("(SELECT W.PERUNIT FROM %1 W WHERE W.CODE = TRN_CLIENTCD AND W.ORDNO = TRN_ORDNO%2)")
                          .arg(workName, withType ? QStringLiteral(" AND W.BROKTYPE = TRN_BROKTYPE") : QString());
    Binds binds{{QStringLiteral("S"), o.settNo}};
    if (!o.selectiveClient.isEmpty()) binds.push_back({QStringLiteral("C"), o.selectiveClient});
    r.tradesUpdated = db.exec(QStringLiteral("UPDATE %1 SET BROKROUND = ABS(%2),"
                                             " TRN_NETRATE = CASE WHEN TRN_QTY < 0 THEN ROUND(TRN_MKTRATE - NVL(%2, 0), 4)"
                                             " ELSE ROUND(TRN_MKTRATE + NVL(%2, 0), 4) END,"
                                             " TRN_BROK = ROUND(ABS(TRN_QTY * %2), 2), BROKRECAL = 'Y'"
                                             " WHERE %3 AND TRN_CLIENTCD IN (SELECT CODE FROM %4)")
                                  .arg(target, v, openTrades(QString(), o), workName),
                              binds);
    tx.commit();
    return r;
}

}  // namespace

QString shortSlabStationCode(const QString& settNo)
{
    const QString code = settNo.left(2);
    if (code == QLatin1String("NP")) return QStringLiteral("NN");
    if (code == QLatin1String("NU") || code == QLatin1String("BU")) return code;
    return slabStationCode(QString(), settNo);
}

MinimumBrokerageResult OB_Brok(Session& session, const MinimumBrokerageOptions& options) { return orderWise(session, options, true); }

MinimumBrokerageResult OB_Brok_KAVRO(Session& session, const MinimumBrokerageOptions& options)
{
    return orderWise(session, options, false);
}

MinimumBrokerageResult TRADE_Brok(Session& session, const MinimumBrokerageOptions& o)
{
    Db& db = session.db();
    const QString workName = Ident(QString::fromLatin1(kTradeWork.name));
    MinimumBrokerageResult r;
    r.slabStationCode = shortSlabStationCode(o.settNo);
    const QString target = tradeTable(session, o);
    Transaction tx(db);
    emptyTempTable(db, kTradeWork);
    r.workRows = db.exec(
        QStringLiteral("INSERT INTO %1 (CODE, PERUNIT, SLB_BROKTYPE)"
                       " SELECT F.TRN_CLIENTCD, S1.SLB_MINBROK, S1.SLB_BROKTYPE FROM %2 F JOIN %3 S1 ON S1.SLB_CLIENTCD = F.TRN_CLIENTCD"
                       " WHERE %4 AND NVL(F.TRN_BROKTYPE, 'NN') = S1.SLB_BROKTYPE AND F.TRN_CLIENTCD IS NOT NULL"
                       " AND NVL(S1.FLAG_TRADE, 'N') = 'Y' AND S1.DATEFR <= :D AND S1.DATETO >= :D AND S1.SLB_SCRIPCD IS NULL"
                       " AND S1.SLB_STN = :STN GROUP BY F.TRN_CLIENTCD, S1.SLB_MINBROK, S1.SLB_BROKTYPE")
            .arg(workName, session.table(QStringLiteral("TRNMAST")), session.table(QStringLiteral("SLABMAST")),
                 openTrades(QStringLiteral("F."), o)),
        bindsOf(o, r.slabStationCode));
    indexTempTable(db, kTradeWork);
    r.conflictingClients = conflicts(db, workName, {QStringLiteral("SLB_BROKTYPE")});
    if (!r.conflictingClients.isEmpty()) return r;
    Binds binds{{QStringLiteral("S"), o.settNo}};
    if (!o.selectiveClient.isEmpty()) binds.push_back({QStringLiteral("C"), o.selectiveClient});
    r.tradesUpdated = db.exec(QStringLiteral("UPDATE %1 SET BROKROUND = 0, TRN_NETRATE = TRN_MKTRATE,"
                                             " TRN_BROK = (SELECT W.PERUNIT FROM %2 W WHERE W.CODE = TRN_CLIENTCD"
                                             " AND W.SLB_BROKTYPE = NVL(TRN_BROKTYPE, 'NN')), BROKRECAL = 'Y'"
                                             " WHERE %3 AND TRN_CLIENTCD IN (SELECT CODE FROM %2)")
                                  .arg(target, workName, openTrades(QString(), o)),
                              binds);
    tx.commit();
    return r;
}

}  // namespace tamvex::brokerage
