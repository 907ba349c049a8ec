#include "weekly/funds_securities/ClientFund.h"

#include "core/Session.h"
#include "platform/db/Ddl.h"
#include "platform/db/Names.h"
#include "weekly/funds_securities/CommoditySecurities.h"
#include "weekly/funds_securities/FundsSql.h"
#include "weekly/funds_securities/FundsTables.h"
#include "weekly/shared/ActiveClients.h"

namespace tamvex::fundsec {

namespace {

// The measures, in the work table's order after BAL (the exchange's balance stands first).
QString fundFeeds(Session& session, const ClientFundSpec& s)
{
    QString pledgedQty = QStringLiteral("SUM(CASE WHEN F.PLEDGEABLE = 'Y' THEN NVL(F.STOCK, 0) ELSE 0 END)");
    QString pledgedValue = QStringLiteral("SUM(CASE WHEN F.PLEDGEABLE = 'Y' THEN NVL(F.STOCKVAL, 0) ELSE 0 END)");
    QString pledgedIsins = QStringLiteral("COUNT(DISTINCT CASE WHEN F.PLEDGEABLE = 'Y' THEN F.ISINCODE END)");
    switch (s.pledged) {
    case ClientFundSpec::Pledged::Full: break;
    case ClientFundSpec::Pledged::HalfValue: pledgedValue += QStringLiteral(" * 0.5"); break;
    case ClientFundSpec::Pledged::NoValue: pledgedValue = QStringLiteral("0"); break;
    case ClientFundSpec::Pledged::None: pledgedQty = pledgedValue = pledgedIsins = QStringLiteral("0"); break;
    }
    const QString qty = s.quantity == ClientFundSpec::Quantity::HeldOnly
                            ? QStringLiteral("SUM(CASE WHEN F.PLEDGEABLE = 'N' THEN NVL(F.STOCK, 0) ELSE 0 END)")
                            : QStringLiteral("SUM(NVL(F.STOCK, 0))");
    QString feeds =
        QStringLiteral("SELECT B.CODE, NVL(B.%1, 0) AS XBAL, NVL(B.BAL, 0) AS BAL, 0 AS ISIN, 0 AS QTY, 0 AS QTYPLEDGE,"
                       " 0 AS STOCKVAL, 0 AS ISINPLEDGE, 0 AS COM_SHARE FROM %2 B WHERE B.WDATE = :ASON"
                       " UNION ALL SELECT F.CODE, 0, 0, COUNT(DISTINCT F.ISINCODE), %3, %4, %5, %6, 0 FROM %7 F"
                       " WHERE F.WDATE = :ASON GROUP BY F.CODE")
            .arg(Ident(s.exchangeColumn), s.balanceTable, qty, pledgedQty, pledgedValue, pledgedIsins,
                 session.table(QLatin1String(kSecurityFund.name)));
    if (s.physical)
        feeds += QStringLiteral(" UNION ALL SELECT V.CODE, 0, 0, 0, 0, 0, 0, 0, V.QTY FROM %1 V").arg(QLatin1String(kPhysicalTable));
    return feeds;
}

QString fundNilTest(const ClientFundSpec& s)
{
    QString t = QStringLiteral("%1 = 0 AND BAL = 0 AND ISIN = 0 AND QTY = 0 AND ISINPLEDGE = 0 AND QTYPLEDGE = 0"
                               " AND VALUE = 0")
                    .arg(Ident(s.exchangeAs));
    if (s.comShare) t += QStringLiteral(" AND COM_SHARE = 0");
    return t;
}

}  // namespace

void buildClientFund(Session& session, const ClientFundSpec& s)
{
    Binds binds = s.binds;
    binds.push_back({QStringLiteral("ASON"), s.asOn});
    QString p2Join;
    QStringList where{sql::clientAccount(QStringLiteral("P"))};
    if (!s.fixes.isEmpty()) {
        p2Join = sql::fixesJoin(QStringLiteral("P"), s.fixes, QStringLiteral(":FX"));
        binds.push_back({QStringLiteral("FX"), s.fixesExchange});
        if (s.fixesNotClosed) where << QStringLiteral("P2.CLOSED = 0");
    }
    where << s.conditions;
    const QString code = s.clientCodes ? QStringLiteral("P.PAR_CODE") : QStringLiteral("NVL(%1, P.PAR_CODE)").arg(s.shortName);
    const QString trdate = s.settledDefault.isValid() ? QStringLiteral("NVL(S.TRDATE, :NOSETTLE)") : QStringLiteral("S.TRDATE");
    if (s.settledDefault.isValid()) binds.push_back({QStringLiteral("NOSETTLE"), s.settledDefault});
    // The measures summed per code first; a client's master row (its code is the key) joins once.
    const QString select =
        QStringLiteral("SELECT %1 AS CODE, P.PAR_NAME, P.ITAXNO, %2 AS EMAILNO, P.MOBILENOS, F.XBAL AS %3, F.BAL, F.ISIN, F.QTY,"
                       " F.QTYPLEDGE, F.VALUE, %4 AS TRDATE, P.BRANCHIND, F.ISINPLEDGE, %5P.PAR_CODE AS ORG_CODE FROM ("
                       "SELECT F.CODE, SUM(F.XBAL) AS XBAL, SUM(F.BAL) AS BAL, SUM(F.ISIN) AS ISIN, SUM(F.QTY) AS QTY,"
                       " SUM(F.QTYPLEDGE) AS QTYPLEDGE, SUM(F.STOCKVAL) AS VALUE, SUM(F.ISINPLEDGE) AS ISINPLEDGE,"
                       " SUM(F.COM_SHARE) AS COM_SHARE FROM (%6) F GROUP BY F.CODE) F JOIN %7 P ON P.PAR_CODE = F.CODE%8"
                       " LEFT JOIN (SELECT CODE, MAX(TRADE_DATE) AS TRDATE FROM %9 WHERE TRADE_DATE <= :ASON GROUP BY CODE) S"
                       " ON S.CODE = P.PAR_CODE WHERE %10")
            .arg(code, sql::firstEmail(QStringLiteral("P")), Ident(s.exchangeAs), trdate, s.comShare ? QStringLiteral("F.COM_SHARE, ") : QString(),
                 fundFeeds(session, s), s.master, p2Join, s.settledTable, where.join(QStringLiteral(" AND ")));
    Db& db = session.db();
    const QString table = QLatin1String(kClientFundTable);
    ddl::dropTempTable(db, table);
    ddl::createTempTableAs(db, table, select, binds);
}

qint64 readClientFund(Session& session, const ClientFundSpec& s, bool balanceRows, bool nilRows, bool byCode,
                      const std::function<void(const Row&)>& each)
{
    QStringList kinds;
    if (balanceRows) kinds << QStringLiteral("NOT (%1)").arg(fundNilTest(s));
    if (nilRows)
        kinds << QStringLiteral("(%1 AND ORG_CODE IN (SELECT CODE FROM %2))").arg(fundNilTest(s), QLatin1String(weekly::kActiveClientsTable));
    if (kinds.isEmpty()) return 0;
    const QString nilFirst = QStringLiteral("CASE WHEN %1 THEN 1 ELSE 0 END, ").arg(fundNilTest(s));
    Result rows = session.db().query(QStringLiteral("SELECT CODE, PAR_NAME, ITAXNO, EMAILNO, MOBILENOS, %1, BAL, ISIN, QTY, QTYPLEDGE,"
                                                    " VALUE, TRDATE, BRANCHIND, ISINPLEDGE%2 FROM %3 WHERE %4 ORDER BY %5CODE")
                                         .arg(Ident(s.exchangeAs), s.comShare ? QStringLiteral(", COM_SHARE") : QString(),
                                              QLatin1String(kClientFundTable), kinds.join(QStringLiteral(" OR ")),
                                              byCode ? QString() : nilFirst));
    qint64 n = 0;
    while (rows.next()) {
        each(rows.row());
        ++n;
    }
    return n;
}

FundColumns::FundColumns(const Row& r, const QString& exchangeAs)
    : code(r.indexOf(QStringLiteral("CODE"))), name(r.indexOf(QStringLiteral("PAR_NAME"))), pan(r.indexOf(QStringLiteral("ITAXNO"))),
      email(r.indexOf(QStringLiteral("EMAILNO"))), mobile(r.indexOf(QStringLiteral("MOBILENOS"))), exchange(r.indexOf(exchangeAs)),
      bal(r.indexOf(QStringLiteral("BAL"))), isin(r.indexOf(QStringLiteral("ISIN"))), qty(r.indexOf(QStringLiteral("QTY"))),
      isinPledge(r.indexOf(QStringLiteral("ISINPLEDGE"))), qtyPledge(r.indexOf(QStringLiteral("QTYPLEDGE"))),
      value(r.indexOf(QStringLiteral("VALUE"))), trdate(r.indexOf(QStringLiteral("TRDATE"))), branch(r.indexOf(QStringLiteral("BRANCHIND"))),
      comShare(r.indexOf(QStringLiteral("COM_SHARE")))
{
}

}  // namespace tamvex::fundsec
