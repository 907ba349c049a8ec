#include "weekly/funds_securities/balance/ClientFund.h"

#include "core/session/Session.h"
#include "platform/db/Ddl.h"
#include "platform/db/Names.h"
#include "weekly/funds_securities/balance/CommoditySecurities.h"
#include "weekly/funds_securities/balance/FundsSql.h"
#include "weekly/funds_securities/FundsTables.h"
#include "weekly/shared/ActiveClients.h"

namespace tamvex::fundsec {

namespace {

constexpr int kFundSortMegabytes = 64;

// The measures of the date per client code, each source grouped by code and joined to the
// client master P: the balance B (XBAL, BAL), the securities F and the commodities V.
QString fundMeasures(Session& session, const ClientFundSource& s)
{
    QString pledgedQty = QStringLiteral("SUM(CASE WHEN F.PLEDGEABLE = 'Y' THEN NVL(F.STOCK, 0) ELSE 0 END)");
    QString pledgedValue = QStringLiteral("SUM(CASE WHEN F.PLEDGEABLE = 'Y' THEN NVL(F.STOCKVAL, 0) ELSE 0 END)");
    QString pledgedIsins = QStringLiteral("COUNT(DISTINCT CASE WHEN F.PLEDGEABLE = 'Y' THEN F.ISINCODE END)");
    switch (s.pledged) {
    case ClientFundSource::Pledged::Full: break;
    case ClientFundSource::Pledged::HalfValue: pledgedValue += QStringLiteral(" * 0.5"); break;
    case ClientFundSource::Pledged::NoValue: pledgedValue = QStringLiteral("0"); break;
    case ClientFundSource::Pledged::None: pledgedQty = pledgedValue = pledgedIsins = QStringLiteral("0"); break;
    }
    const QString qty = s.quantity == ClientFundSource::Quantity::HeldOnly
                            ? QStringLiteral("SUM(CASE WHEN F.PLEDGEABLE = 'N' THEN NVL(F.STOCK, 0) ELSE 0 END)")
                            : QStringLiteral("SUM(NVL(F.STOCK, 0))");
    QString joins =
        QStringLiteral(" LEFT JOIN (SELECT B.CODE, SUM(NVL(B.%1, 0)) AS XBAL, SUM(NVL(B.BAL, 0)) AS BAL FROM %2 B"
                       " WHERE B.WDATE = :ASON GROUP BY B.CODE) B ON B.CODE = P.PAR_CODE"
                       " LEFT JOIN (SELECT F.CODE, COUNT(DISTINCT F.ISINCODE) AS ISIN, %3 AS QTY, %4 AS QTYPLEDGE, %5 AS STOCKVAL,"
                       " %6 AS ISINPLEDGE FROM %7 F WHERE F.WDATE = :ASON GROUP BY F.CODE) F ON F.CODE = P.PAR_CODE")
            .arg(Ident(s.exchangeColumn), s.balanceTable, qty, pledgedQty, pledgedValue, pledgedIsins,
                 session.table(QLatin1String(kSecurityFund.name)));
    if (s.physical)
        joins += QStringLiteral(" LEFT JOIN (SELECT V.CODE, SUM(V.QTY) AS COM_SHARE FROM %1 V GROUP BY V.CODE) V ON V.CODE = P.PAR_CODE")
                     .arg(QLatin1String(kPhysicalTable));
    return joins;
}

QString fundNilTest(const ClientFundSource& s)
{
    QString t = QStringLiteral("%1 = 0 AND BAL = 0 AND ISIN = 0 AND QTY = 0 AND ISINPLEDGE = 0 AND QTYPLEDGE = 0"
                               " AND VALUE = 0")
                    .arg(Ident(s.exchangeAs));
    if (s.comShare) t += QStringLiteral(" AND COM_SHARE = 0");
    return t;
}

}  // namespace

void buildClientFund(Session& session, const ClientFundSource& s)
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
    // A client of the master with a balance row, securities (or commodities) of the date.
    where.prepend(s.physical ? QStringLiteral("(B.CODE IS NOT NULL OR F.CODE IS NOT NULL OR V.CODE IS NOT NULL)")
                             : QStringLiteral("(B.CODE IS NOT NULL OR F.CODE IS NOT NULL)"));
    const QString select =
        QStringLiteral("SELECT %1 AS CODE, P.PAR_NAME, P.ITAXNO, %2 AS EMAILNO, P.MOBILENOS, NVL(B.XBAL, 0) AS %3,"
                       " NVL(B.BAL, 0) AS BAL, NVL(F.ISIN, 0) AS ISIN, NVL(F.QTY, 0) AS QTY, NVL(F.QTYPLEDGE, 0) AS QTYPLEDGE,"
                       " NVL(F.STOCKVAL, 0) AS VALUE, %4 AS TRDATE, P.BRANCHIND, NVL(F.ISINPLEDGE, 0) AS ISINPLEDGE,%5"
                       " P.PAR_CODE AS ORG_CODE FROM %6 P%7%8"
                       " LEFT JOIN (SELECT CODE, MAX(TRADE_DATE) AS TRDATE FROM %9 WHERE TRADE_DATE <= :ASON GROUP BY CODE) S"
                       " ON S.CODE = P.PAR_CODE WHERE %10")
            .arg(code, sql::firstEmail(QStringLiteral("P")), Ident(s.exchangeAs), trdate,
                 s.comShare ? (s.physical ? QStringLiteral(" NVL(V.COM_SHARE, 0) AS COM_SHARE,") : QStringLiteral(" 0 AS COM_SHARE,"))
                            : QString(),
                 s.master, fundMeasures(session, s), p2Join, s.settledTable, where.join(QStringLiteral(" AND ")));
    Db& db = session.db();
    const QString table = QLatin1String(kClientFundTable);
    Transaction tx(db);
    ddl::workMemory(db, kFundSortMegabytes);  // each client's securities rows grouped in memory
    ddl::dropTempTable(db, table);
    ddl::createTempTableAs(db, table, select, binds);
    tx.commit();
}

qint64 readClientFund(Session& session, const ClientFundSource& s, bool balanceRows, bool nilRows, bool byCode,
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
