#include "unpaid/allocation/DematAllocation.h"

#include <QRegularExpression>

#include "core/rules/ReplaceRows.h"
#include "core/schema/shared_tables/SecuritiesTables.h"
#include "core/session/Session.h"
#include "core/valuation/HoldingValuation.h"

namespace tamvex::unpaid {

void ensureUnpaidTables(Session& session) { ensureTable(session, kDematAllocation); }

QString payoutSettno(const QString& settno)
{
    static const QRegularExpression twoDigits(QStringLiteral("^[0-9]{2}$"));
    const QString number = settno.mid(4, 2);
    if (!twoDigits.match(number).hasMatch()) return {};
    return settno.left(4) + QString::number(number.toInt() - 1);
}

QDate settlementPayinDate(Session& session, const QString& settno)
{
    if (settno.isEmpty()) return {};
    Result r = session.db().query(QStringLiteral("SELECT PAYINDATE FROM %1 WHERE SETTNO = :S").arg(session.table("SETTFILE")),
                                  {{"S", settno}});
    return r.next() ? r.row().date(0) : QDate();
}

std::optional<UnpaidSettlement> latestUnpaidSettlement(Session& session, const QDate& day)
{
    const QString ledger = session.table("DEMATLGR"), calendar = session.table("SETTFILE");
    const QString pooled = QStringLiteral("L.TRXTYPE = 'U' AND L.CLIENTCD = 'CUSPA'");
    const std::optional<Row> r = session.db().first(
        QStringLiteral("SELECT S.SETTNO, S.PAYINDATE FROM %1 S WHERE S.PAYINDATE = (SELECT MAX(L.DDATE) FROM %2 L"
                       " JOIN %1 X ON X.PAYINDATE = L.DDATE WHERE %3 AND L.DDATE <= :T)"
                       " ORDER BY CASE WHEN EXISTS (SELECT 1 FROM %2 L WHERE L.DDATE = S.PAYINDATE AND %3"
                       " AND NVL(L.REF_SETTNO, L.SETTNO) = S.SETTNO) THEN 0 ELSE 1 END, S.SETTNO DESC LIMIT 1")
            .arg(calendar, ledger, pooled),
        {{"T", day}});
    if (!r) return std::nullopt;
    return UnpaidSettlement{r->text(0), r->date(1)};
}

QDate latestMarginDate(Session& session)
{
    Result r = session.db().query(QStringLiteral("SELECT MAX(WDATE) FROM %1").arg(session.table("FOMARGIN")));
    return r.next() ? r.row().date(0) : QDate();
}

valuation::ScripRates scripRatesOn(const QString& rateFile, const QString& clgRate, const QDate& rateDate, const QString& scrips,
                                   Binds& binds)
{
    valuation::ScripRates rates{rateFile, clgRate, valuation::RateKey::onDate(rateDate)};
    rates.scrips = scrips;
    valuation::addRateBinds(rates, binds);
    return rates;
}

qint64 allocateUnpaid(Session& session, const AllocationOptions& o)
{
    ensureUnpaidTables(session);
    const QString ledger = session.table("DEMATLGR"), shares = session.table("SHAREMST");
    Binds binds{{"P", o.payin}, {"D", o.pendingFrom}};
    QString pool;
    if (!o.client.isEmpty()) {
        pool += QStringLiteral(" AND L.CLIENTTO = :C");
        binds.push_back({"C", o.client});
    }
    // An empty piece matches no client; bound as NULL it would leave every client out.
    QStringList ignored;
    for (const QString& code : o.ignore.split(QLatin1Char(','))) {
        if (code.isEmpty()) continue;
        const QString name = QStringLiteral("I%1").arg(ignored.size());
        ignored << QLatin1Char(':') + name;
        binds.push_back({name, code});
    }
    if (!ignored.isEmpty()) pool += QStringLiteral(" AND L.CLIENTTO NOT IN (%1)").arg(ignored.join(QStringLiteral(", ")));
    QString poa;
    if (o.type == QLatin1String("POA") || o.type == QLatin1String("NON-POA")) {
        poa = QStringLiteral(" AND NVL(Q.POAFLAG, 'N') = :POA");
        binds.push_back({"POA", o.type == QLatin1String("POA") ? QStringLiteral("Y") : QStringLiteral("N")});
    }
    const valuation::ScripRates rates =
        scripRatesOn(session.table("RATEFILE"), session.table("CLGRATE"), o.rateDate, QStringLiteral("SELECT SCRIPCD FROM POOL"), binds);

    const QString sql = QStringLiteral(
        "INSERT INTO %1 (WDATE, CLIENTCD, SCRIPCD, ISINCODE, CREDIT, DEBIT, TRANSFER, TYPE, SETTNO, SERIES, SYMBOL, CL_RATE)"
        " WITH POOL AS (SELECT NVL(L.REF_SETTNO, L.SETTNO) AS SETTNO, L.CLIENTTO, L.SCRIPCD, M.ISINCODE, M.SH_SERIES,"
        " M.SH_SYMBOL, SUM(NVL(L.DEBIT, 0)) AS RECEIVED, SUM(NVL(L.CREDIT, 0)) AS MOVED"
        " FROM %2 L JOIN %3 M ON M.SH_CODE = L.SCRIPCD"
        " WHERE L.DDATE = :P AND L.TRXTYPE = 'U' AND L.CLIENTCD = 'CUSPA'%4"
        " GROUP BY NVL(L.REF_SETTNO, L.SETTNO), L.CLIENTTO, L.SCRIPCD, M.ISINCODE, M.SH_SERIES, M.SH_SYMBOL"
        " HAVING SUM(NVL(L.DEBIT, 0)) - SUM(NVL(L.CREDIT, 0)) <> 0),"
        // Pending sales meet only pool lines, whose scrips are in the master already; a test of the
        // master here leads SQLite to walk the ledger's client index once per scrip.
        " PENDING AS (SELECT D.CLIENTCD, D.SCRIPCD, SUM(D.DEBIT) AS QTY FROM %2 D"
        " WHERE D.DDATE >= :D AND D.TRXTYPE = 'C' AND D.DEBIT > 0 AND D.SCROLLNO IS NULL"
        " GROUP BY D.CLIENTCD, D.SCRIPCD),"
        // One rate per scrip first: SQLite scans the rate rows once per line when they are joined
        // to the lines themselves.
        " RATED AS (SELECT X.SCRIPCD, %7 AS PRICE FROM (SELECT DISTINCT SCRIPCD FROM POOL) X%8)"
        " SELECT :P, P.CLIENTTO, P.SCRIPCD, P.ISINCODE, ROUND(P.RECEIVED, 2), ROUND(NVL(S.QTY, 0), 2), ROUND(P.MOVED, 2),"
        " 'B', P.SETTNO, P.SH_SERIES, P.SH_SYMBOL, ROUND(RT.PRICE, 2)"
        " FROM POOL P JOIN %5 Q ON Q.PAR_CODE = P.CLIENTTO%6"
        " LEFT JOIN PENDING S ON S.CLIENTCD = P.CLIENTTO AND S.SCRIPCD = P.SCRIPCD"
        " LEFT JOIN RATED RT ON RT.SCRIPCD = P.SCRIPCD")
                            .arg(session.table("DEMAT_ALLOCATION"), ledger, shares, pool, session.table("PARTYMST"), poa,
                                 valuation::priceOrNull(rates), valuation::rateJoins(rates, QStringLiteral("X.SCRIPCD")));

    Transaction tx(session.db());
    RowReplace replace(session, RunName{QStringLiteral("Calculation-1"), runDateText(o.payin)});
    replace.replaceDate(session.table("DEMAT_ALLOCATION"), QStringLiteral("WDATE"), o.payin);
    const qint64 rows = session.db().exec(sql, binds);
    tx.commit();
    return rows;
}

Result sellingReport(Session& session, const SellingReportOptions& o)
{
    ensureUnpaidTables(session);
    Binds binds{{"P", o.payin}};
    QString client, filter;
    if (!o.client.isEmpty()) {
        client = QStringLiteral(" AND A.CLIENTCD = :C");
        binds.push_back({"C", o.client});
    }
    if (o.filter == QLatin1String("To be Sell Only"))
        filter = QStringLiteral(" AND L.TO_BE_SELL <> 0");
    else if (o.filter == QLatin1String("Net Qty Only"))
        filter = QStringLiteral(" AND L.SETTLEMENT_BUYING - (L.PENDING_SETTNO + L.TO_BE_SELL + L.TRANSFER) <> 0");
    const QString sql = QStringLiteral(
        "WITH L AS (SELECT A.SETTNO, A.CLIENTCD, A.SCRIPCD, A.ISINCODE, A.SERIES, A.SYMBOL, MAX(A.CL_RATE) AS RATE,"
        " SUM(CASE WHEN A.TYPE = 'B' THEN NVL(A.CREDIT, 0) ELSE 0 END) AS SETTLEMENT_BUYING,"
        " SUM(CASE WHEN A.TYPE = 'B' THEN NVL(A.DEBIT, 0) ELSE 0 END) AS PENDING_SETTNO,"
        " SUM(CASE WHEN A.TYPE = 'B' THEN NVL(A.TRANSFER, 0) ELSE 0 END) AS TRANSFER,"
        " SUM(CASE WHEN A.TYPE = 'T_S' THEN NVL(A.DEBIT, 0) ELSE 0 END) AS TO_BE_SELL"
        " FROM %1 A WHERE A.WDATE = :P%2 GROUP BY A.SETTNO, A.CLIENTCD, A.SCRIPCD, A.ISINCODE, A.SERIES, A.SYMBOL),"
        " T AS (SELECT CLIENTCD, MAX(ACTUAL_DEBIT) AS T5_DEBIT FROM %1 WHERE WDATE = :P AND FIN_DEBIT <> 0 GROUP BY CLIENTCD)"
        " SELECT L.SETTNO, L.CLIENTCD, L.SCRIPCD, L.ISINCODE, L.SERIES, L.SYMBOL, NVL(T.T5_DEBIT, 0) AS T5_DEBIT, L.RATE,"
        " L.SETTLEMENT_BUYING, L.PENDING_SETTNO, L.TRANSFER AS \"PAYIN/OFF-MKT\", L.TO_BE_SELL,"
        " L.SETTLEMENT_BUYING - (L.PENDING_SETTNO + L.TO_BE_SELL + L.TRANSFER) AS NET"
        " FROM L LEFT JOIN T ON T.CLIENTCD = L.CLIENTCD"
        " WHERE L.SETTLEMENT_BUYING - (L.PENDING_SETTNO + L.TRANSFER) >= 0%3"
        " ORDER BY L.SETTNO, L.CLIENTCD, L.SCRIPCD")
                            .arg(session.table("DEMAT_ALLOCATION"), client, filter);
    return session.db().query(sql, binds);
}

}  // namespace tamvex::unpaid
