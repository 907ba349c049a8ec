#include "weekly/funds_securities/isin_detail/IsinDetails.h"

#include <QLocale>
#include <QStringList>

#include "core/lookups/MasterLookups.h"
#include "core/rules/DayCoverage.h"
#include "core/session/Session.h"
#include "platform/db/Names.h"
#include "platform/ui/DisplayFormat.h"
#include "weekly/funds_securities/balance/FundsSql.h"
#include "weekly/funds_securities/FundsTables.h"
#include "weekly/funds_securities/upload/FundsText.h"
#include "weekly/funds_securities/sheets/GridLayouts.h"

namespace tamvex::fundsec {

namespace {

QString detailMoney(const Row& r, const char* column) { return amountText(r.num(QLatin1String(column))); }
QString detailWhole(const Row& r, const char* column) { return formatNumber(r.num(QLatin1String(column)), QStringLiteral("0")); }

bool isCommodityDetail(const QString& exchange)
{
    return exchange == QLatin1String("MCXCOM") || exchange == QLatin1String("NCDEX") || exchange == QLatin1String("NMCE") ||
           exchange == QLatin1String("ICEX");
}

// The firm Vandu's holdings by segment, whatever the date and the options.
std::vector<Row> stockReportRows(Session& session, bool clientCodes)
{
    const auto sys = [](const char* t) { return qualified(QStringLiteral("SYSADM"), QLatin1String(t)); };
    const QString code = clientCodes ? QStringLiteral("K.CLIENTCD") : QStringLiteral("P.SHORTNM");
    return session.db().rows(
        QStringLiteral("SELECT %1 AS CODE, P.PAR_NAME, P.ITAXNO, K.ISINCODE, K.SHNAME AS SH_NAME,"
                       " SUM(NVL(K.STOCK_CM, 0) + NVL(K.STOCK_FO, 0) + NVL(K.STOCK_CDS, 0)) AS STOCK,"
                       " SUM(NVL(K.STOCK_FO, 0) + NVL(K.STOCK_CDS, 0)) AS PLEDGE,"
                       " ROUND(SUM((NVL(K.STOCK_FO, 0) + NVL(K.STOCK_CDS, 0)) * K.RATE * (100 - NVL(K.VAR, 0)) / 100.0), 2)"
                       " AS STOCKVAL FROM %2 K JOIN %3 P ON P.PAR_CODE = K.CLIENTCD"
                       " WHERE K.BRANCHIND IS NOT NULL AND K.BRANCHIND NOT LIKE 'TM%'"
                       " GROUP BY %1, P.PAR_NAME, P.ITAXNO, K.ISINCODE, K.SHNAME ORDER BY 1 NULLS LAST, 4")
            .arg(code, sys("STK_RPT"), sys("PARTYMST")));
}

}  // namespace

std::vector<Row> detailRows(Session& session, const DetailQuery& q)
{
    Binds binds{{QStringLiteral("ASON"), q.asOn}};
    const QString master = qualified(q.clientOwner, QStringLiteral("PARTYMST"));
    QStringList where{sql::clientAccount(QStringLiteral("P"))};
    QString p2;
    if (q.fixes) {
        p2 = sql::fixesJoin(QStringLiteral("P"), qualified(q.clientOwner, QStringLiteral("PARTYMST_FIXES")), QStringLiteral("'MCX'"));
        if (q.closedOut && q.closedByFlag) where << QStringLiteral("P2.CLOSED = 0");
    }
    if (q.closedOut && !q.closedByFlag) where << sql::notClosedBy(QStringLiteral("P"), QStringLiteral(":ASON"));
    if (q.ignoreDisabled) where << sql::notDisabled(QStringLiteral("P"));
    if (q.excludeTm) where << sql::notTmBranch(QStringLiteral("P"));
    if (q.mcxCurrencyOnly)
        where << QStringLiteral("P.PAR_CODE IN (SELECT U.PARTY_CD FROM %1 U WHERE U.EXCHANGE = 'MCX')")
                     .arg(session.table(QStringLiteral("CUPARTYMST_FIXES"), session.gCurrLink, session.gCurrDbUser));
    if (!q.uccExchange.isEmpty()) {
        where << QStringLiteral("P.PAR_CODE IN (SELECT U.CODE FROM %1 U WHERE U.EXCH = :UX)").arg(session.table(QStringLiteral("UCC_CODE")));
        binds.push_back({QStringLiteral("UX"), q.uccExchange});
    }
    if (q.requireShort) where << q.shortName + QStringLiteral(" IS NOT NULL");

    const QString code = q.clientCodes ? QStringLiteral("P.PAR_CODE")
                         : q.shortFallback ? QStringLiteral("NVL(%1, P.PAR_CODE)").arg(q.shortName)
                                           : q.shortName;
    const QString stock = q.stock == DetailQuery::Stock::All ? QStringLiteral("SUM(A.FREE) + SUM(A.PLEDGE)") : QStringLiteral("SUM(A.FREE)");
    QString value = q.freeValue ? QStringLiteral("SUM(A.FREEVAL)") : QStringLiteral("SUM(A.PLGVAL)");
    if (q.value == DetailQuery::Value::Half) value += QStringLiteral(" * 0.5");
    if (q.value == DetailQuery::Value::None) value = QStringLiteral("0");
    const QString pledged = QStringLiteral("F.PLEDGEABLE = 'Y'");
    const QString inner =
        QStringLiteral("SELECT %1 AS CODE, P.PAR_NAME, P.ITAXNO, A.ISINCODE, A.SH_NAME, %2 AS STOCK, %3 AS STOCKVAL,"
                       " SUM(A.PLEDGE) AS PLEDGE, SUM(A.PLGVAL) AS PLG_VALUE, P.PAR_CODE AS ORG_CODE FROM ("
                       "SELECT F.CODE, F.ISINCODE, F.SH_NAME, CASE WHEN %4 THEN 0 ELSE NVL(F.STOCK, 0) END AS FREE,"
                       " CASE WHEN %4 THEN 0 ELSE NVL(F.STOCKVAL, 0) END AS FREEVAL,"
                       " CASE WHEN %4 THEN NVL(F.STOCK, 0) ELSE 0 END AS PLEDGE,"
                       " CASE WHEN %4 THEN NVL(F.STOCKVAL, 0) ELSE 0 END AS PLGVAL FROM %5 F WHERE F.WDATE = :ASON%6) A"
                       " JOIN %7 P ON P.PAR_CODE = A.CODE%8 WHERE %9"
                       " GROUP BY %1, P.PAR_CODE, P.PAR_NAME, P.ITAXNO, A.ISINCODE, A.SH_NAME")
            .arg(code, stock, value, pledged, session.table(QLatin1String(kSecurityFund.name)),
                 q.nullPledgeableCounts ? QString() : QStringLiteral(" AND F.PLEDGEABLE IS NOT NULL"), master, p2,
                 where.join(QStringLiteral(" AND ")));
    if (q.symbol == DetailQuery::Symbol::None && !q.settlement)
        return session.db().rows(inner + QStringLiteral(" ORDER BY 1 NULLS LAST, 4"), binds);

    QString columns = QStringLiteral("D.CODE, D.PAR_NAME, D.ITAXNO, D.ISINCODE, D.SH_NAME, D.STOCK, D.STOCKVAL, D.PLEDGE,"
                                     " D.PLG_VALUE, D.ORG_CODE");
    QString select = columns, from = QStringLiteral(" FROM (%1) D").arg(inner);
    if (q.symbol != DetailQuery::Symbol::None) {
        const QString symbol = q.symbol == DetailQuery::Symbol::ShareMst ? QStringLiteral("S.SH_SYMBOL")
                                                                         : QStringLiteral("NVL(S.SH_SYMBOL, N.SYMBOL)");
        select += QStringLiteral(", %1 AS SH_SYMBOL").arg(symbol);
        columns += QStringLiteral(", ") + symbol;
        from += QStringLiteral(" JOIN %1 S ON S.ISINCODE = D.ISINCODE").arg(session.table(QStringLiteral("SHAREMST")));
        if (q.symbol == DetailQuery::Symbol::ShareMstOrNod)
            from += QStringLiteral(" LEFT JOIN %1 N ON N.SCRIPCD = S.SH_CODE AND N.STNCODE = 'B'").arg(session.table(QStringLiteral("NODFILE")));
    }
    if (q.settlement) {
        select += QStringLiteral(", T.TRDATE");
        columns += QStringLiteral(", T.TRDATE");
        from += QStringLiteral(" LEFT JOIN (SELECT CODE, MAX(TRADE_DATE) AS TRDATE FROM %1 WHERE TRADE_DATE <= :ASON"
                               " GROUP BY CODE) T ON T.CODE = D.ORG_CODE")
                    .arg(session.table(QStringLiteral("CM_SETTLED_CLIENTS")));
    }
    return session.db().rows(QStringLiteral("SELECT %1%2 GROUP BY %3 ORDER BY 1 NULLS LAST, 4, 11").arg(select, from, columns),
                             binds);
}

bool readsStoredSecurities(Session& session, const IsinRequest& r)
{
    const bool capitalMarket = r.dbMode != QLatin1String("COM") && !isCommodityDetail(r.exchange);
    return !(capitalMarket && session.companyLike(QStringLiteral("VAND")));
}

void requireStoredSecurities(Session& session, const IsinRequest& r)
{
    if (readsStoredSecurities(session, r)) requireDays(session, DayFile::IsinDetails, r.asOn, r.asOn);
}

IsinResult showIsinDetail(Session& session, const IsinRequest& r)
{
    IsinResult out;
    out.request = r;
    out.sheet = isinLayout(r.dbMode, r.exchange);
    const bool com = r.dbMode == QLatin1String("COM");
    const FundsParameters& p = r.parameters;
    const bool vanduFirm = session.companyLike(QStringLiteral("XAN")) || session.companyLike(QStringLiteral("VAND"));
    const QString mapped = r.exchange == QLatin1String("MCXCOM") ? QStringLiteral("MCX") : r.exchange;
    const QString dmy = r.asOnText;

    DetailQuery q;
    q.asOn = r.asOn;
    q.clientCodes = p.en7DaysClient == QLatin1String("Y");
    q.requireShort = p.en7DaysClient == QLatin1String("N");
    q.closedOut = session.gInclClosed == QLatin1String("N");
    q.ignoreDisabled = p.ignDisCode == QLatin1String("Y");
    std::vector<Row> rows;

    if (!com && !isCommodityDetail(r.exchange)) {
        // SHOWDATA: the capital-market exchanges.
        if (r.exchange == QLatin1String("NSE") || r.exchange == QLatin1String("BSE")) {
            LoadStationDetails(session, r.exchange == QLatin1String("NSE") ? QStringLiteral("N") : QStringLiteral("B"));
            out.memberId = session.gMemberId;
        }
        if (session.companyLike(QStringLiteral("VAND"))) {
            rows = stockReportRows(session, q.clientCodes);
        } else {
            q.clientOwner = session.USER;
            q.shortFallback = false;
            q.nullPledgeableCounts = false;
            q.mcxCurrencyOnly = r.mcxCurrencyOnly;
            if (r.uccOnly) q.uccExchange = r.exchange;
            if (session.companyLike(QStringLiteral("HELVO"))) {
                q.value = DetailQuery::Value::Half;
            } else if (session.companyLike(QStringLiteral("SORLEN S"))) {
                q.stock = DetailQuery::Stock::FreeOnly;
            } else if (session.companyLike(QStringLiteral("HESK"))) {
                q.stock = DetailQuery::Stock::FreeOnly;
                q.value = DetailQuery::Value::None;
            }
            rows = detailRows(session, q);
        }
        GridSheet& g = out.sheet;
        for (const Row& row : rows) {
            QStringList f;
            if (r.exchange == QLatin1String("MCX")) f << row.text(QStringLiteral("PAR_NAME"));
            f << row.text(QStringLiteral("CODE"));
            if (r.exchange == QLatin1String("MCX")) f << row.text(QStringLiteral("ITAXNO"));
            f << row.text(QStringLiteral("ISINCODE")) << row.text(QStringLiteral("SH_NAME")) << row.text(QStringLiteral("STOCK"))
              << row.text(QStringLiteral("PLEDGE")) << detailMoney(row, "STOCKVAL");
            if (r.exchange == QLatin1String("BSE")) f << QStringLiteral("A");
            g.addRow(f);
        }
        return out;
    }

    // The commodity family.
    q.fixes = true;
    q.closedByFlag = true;
    q.shortName = QStringLiteral("P2.SHORTCODE");
    q.excludeTm = !r.includeTm;
    QString memberSql;
    QString memberExchange = r.exchange;
    if (com) {
        q.clientOwner = session.USER;
        if (r.uccOnly) q.uccExchange = r.exchange;
        memberSql = QStringLiteral("SELECT NSETRDID FROM %1 WHERE EXCHANGE = :X LIMIT 1").arg(session.table(QStringLiteral("PARA")));
    } else {
        q.freeValue = r.exchange == QLatin1String("ICEX");
        q.settlement = true;
        if (r.uccOnly) q.uccExchange = mapped;
        if (vanduFirm) {
            q.clientOwner = session.USER;
            q.fixes = false;
            q.closedByFlag = false;
            q.shortName = QStringLiteral("P.SHORTNM");
            q.symbol = DetailQuery::Symbol::ShareMstOrNod;
            memberSql = QStringLiteral("SELECT NSETRDID FROM %1 WHERE EXCHANGE = :X LIMIT 1").arg(session.table(QStringLiteral("PARA_FIXES")));
            if (r.exchange == QLatin1String("MCXCOM")) memberExchange = QStringLiteral("MCXCO");
        } else {
            q.clientOwner = session.gComDbUser;
            q.symbol = DetailQuery::Symbol::ShareMst;
            memberSql = QStringLiteral("SELECT NSETRDID FROM %1 WHERE EXCHANGE = :X LIMIT 1")
                            .arg(qualified(session.gComDbUser, QStringLiteral("PARA")));
            memberExchange = mapped;
        }
    }
    if (const auto id = session.db().first(memberSql, {{QStringLiteral("X"), memberExchange}})) out.memberId = id->text(0);
    rows = detailRows(session, q);

    GridSheet& g = out.sheet;
    for (const Row& row : rows) {
        QStringList f;
        if (r.exchange == QLatin1String("ICEX")) {
            if (com) {
                f << dmy << row.text(QStringLiteral("CODE")) << QStringLiteral("C") << row.text(QStringLiteral("SH_NAME"))
                  << row.text(QStringLiteral("ISINCODE")) << row.text(QStringLiteral("STOCK")) << detailMoney(row, "STOCKVAL")
                  << row.text(QStringLiteral("PLEDGE")) << QStringLiteral("0") << QStringLiteral("0");
            } else {
                const QDate settled = row.date(QStringLiteral("TRDATE"));
                f << QString(dmy).replace(QLatin1Char('-'), QLatin1Char('/')) << row.text(QStringLiteral("CODE")) << QStringLiteral("C")
                  << row.text(QStringLiteral("SH_SYMBOL")) << row.text(QStringLiteral("ISINCODE")) << row.text(QStringLiteral("STOCK"))
                  << detailMoney(row, "STOCKVAL") << row.text(QStringLiteral("PLEDGE")) << detailMoney(row, "PLG_VALUE")
                  << (settled.isValid() ? settled.toString(QStringLiteral("dd/MM/yyyy")) : QString());
            }
        } else {
            f << row.text(QStringLiteral("PAR_NAME")) << row.text(QStringLiteral("CODE")) << row.text(QStringLiteral("ITAXNO"))
              << row.text(QStringLiteral("ISINCODE")) << row.text(QStringLiteral("SH_NAME"));
            if (com)
                f << row.text(QStringLiteral("STOCK")) << row.text(QStringLiteral("PLEDGE")) << detailMoney(row, "STOCKVAL");
            else
                f << detailWhole(row, "STOCK") << detailWhole(row, "PLEDGE") << detailMoney(row, "PLG_VALUE");
        }
        g.addRow(f);
    }
    return out;
}

std::vector<Row> mcxWorkbookDetails(Session& session, const IsinRequest& r)
{
    const FundsParameters& p = r.parameters;
    const bool vandu = session.USER == QLatin1String("SYSADM") && session.companyLike(QStringLiteral("VAND"));
    DetailQuery q;
    q.asOn = r.asOn;
    q.clientOwner = vandu ? session.USER : session.gComDbUser;
    q.fixes = !vandu;
    q.closedByFlag = !vandu;
    q.shortName = vandu ? QStringLiteral("P.SHORTNM") : QStringLiteral("P2.SHORTCODE");
    q.clientCodes = p.en7DaysClient == QLatin1String("Y");
    q.requireShort = p.en7DaysClient == QLatin1String("N");
    q.closedOut = session.gInclClosed == QLatin1String("N");
    q.ignoreDisabled = p.ignDisCode == QLatin1String("Y");
    q.excludeTm = !r.includeTm;
    if (r.uccOnly) q.uccExchange = r.exchange == QLatin1String("MCXCOM") ? QStringLiteral("MCX") : r.exchange;
    return detailRows(session, q);
}

QString isinFileName(Session& session, const IsinResult& result)
{
    const IsinRequest& r = result.request;
    if (r.dbMode == QLatin1String("COM") || r.exchange == QLatin1String("MCXCOM")) return QStringLiteral("DETAILS.csv");
    if (r.exchange == QLatin1String("NCDEX"))
        return QStringLiteral("NCDEX_%1_WEEKLYDAYWISE_FUNDSECBALDTL_%2.csv").arg(result.memberId, r.asOn.toString(QStringLiteral("ddMMyyyy")));
    if (r.exchange == QLatin1String("ICEX"))
        return QStringLiteral("%1_CFSC_Details_%2.csv").arg(result.memberId, r.asOn.toString(QStringLiteral("ddMMyy")));
    if (r.exchange == QLatin1String("NSE"))
        return QStringLiteral("%1_%2_%3_B_01.csv")
            .arg(result.memberId, QLocale::c().toString(r.asOn, QStringLiteral("MMM")).toUpper(), r.asOn.toString(QStringLiteral("yy")));
    if (r.exchange == QLatin1String("BSE"))
        return QStringLiteral("%1_CFS_Details_%2.csv").arg(result.memberId, session.today().toString(QStringLiteral("ddMMyyyy")));
    return QStringLiteral("Details.csv");
}

}  // namespace tamvex::fundsec
