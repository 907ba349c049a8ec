#include "statements/trades/TradeLists.h"

#include "core/session/Session.h"
#include "platform/ui/DisplayFormat.h"

namespace tamvex::statements::trades {

const char* const kExcelFormatMenu = "excel_frmt";
const char* const kTradeFileMenu = "tr_exp";
const char* const kDefaultClientKey = "Firms/TRADEFILE_DEFAULT_CLIENT";

namespace {

QString in(Session& s, const QString& owner, const char* name, const QString& suffix = {})
{
    return s.table(QString::fromLatin1(name) + suffix, {}, owner);
}

QString sys() { return QStringLiteral("SYSADM"); }

// Trade numbers padded to 8; short order numbers after the day as yyyymmdd, long ones as
// text (never through a number, which loses digits).
QString tradeNo(const char* c)
{
    return QStringLiteral("CASE WHEN LENGTH(%1) >= 8 THEN %1 ELSE LPAD(%1,8,'0') END TRADENO").arg(QLatin1String(c));
}
QString foOrderNo(const char* c)
{
    return QStringLiteral("CASE WHEN LENGTH(%1) < 9 THEN CONCAT(:ymd, LPAD(%1,8,'0')) ELSE LTRIM(%1,'0') END ORDERNO")
        .arg(QLatin1String(c));
}
QString cmOrderNo(const char* c)
{
    return QStringLiteral("CASE WHEN LENGTH(%1) < 9 THEN CONCAT(:ymd, LPAD(%1,8,'0')) WHEN LENGTH(%1) >= 20 THEN %1"
                          " ELSE LPAD(%1,20,'0') END ORDERNO")
        .arg(QLatin1String(c));
}

const char* kStates = "NVL(T.TRADESTATUS,'11') NOT IN ('BF','CF','CL','AS','EX')";

// The option type key of the price join: futures match on "FX".
const char* kOptKey =
    "(CASE WHEN T.INSTRUMENT_TYPE LIKE 'FUT%' THEN 'FX' ELSE T.OPTIONTYPE END) ="
    " (CASE WHEN T.INSTRUMENT_TYPE LIKE 'FUT%' THEN 'FX' ELSE R.OPTIONTYPE END)";

QString currencyOwner(Session& s) { return s.gCurrDbUser.isEmpty() ? sys() : s.gCurrDbUser; }

}  // namespace

QString listName(TradeList list)
{
    static const char* names[] = {"FOTRADE", "CDTRADE", "CMTRADE", "FOPOSITION", "CDPOSITION", "CMPOSITION"};
    return QString::fromLatin1(names[int(list)]);
}

QString tradeListFileName(TradeList list, const QString& dateText)
{
    QString d = dateText;
    d.remove(QLatin1Char('-'));
    return listName(list) + QLatin1Char('_') + d + QStringLiteral(".CSV");
}

QDate closingPriceDate(Session& s, const QDate& day)
{
    if (!day.isValid()) return {};
    const QVariant v = s.db().scalar(QStringLiteral("SELECT MAX(WDATE) FROM ") + s.table(QStringLiteral("FODAILYPRICE")) +
                                         QStringLiteral(" WHERE WDATE <= :d"),
                                     {{QStringLiteral("d"), day}});
    const std::optional<QDate> d = dateOf(v);
    return d ? *d : QDate();
}

Query tradeListQuery(Session& s, const TradeListOptions& o)
{
    const QString sum = o.summary ? QStringLiteral("_SUMM") : QString();
    const QString fo = in(s, sys(), "FOTRNMAST", sum);
    const QString cash = in(s, sys(), "TRNMAST", sum);
    Binds b{{QStringLiteral("d"), o.date.isValid() ? QVariant(o.date) : QVariant()}};
    const bool one = !o.client.isEmpty();
    if (one) b.push_back({QStringLiteral("c"), o.client});
    const QString foOwn = QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM ") + in(s, sys(), "PARA") +
                          QStringLiteral(" A WHERE NVL(A.EXCHANGE,'NFO') = 'NFO' AND A.FOCMID = T.CLIENTCODE)");
    const auto cuOwn = [&s](const QString& owner) {
        return QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM ") + in(s, owner, "CUPARA") +
               QStringLiteral(" A WHERE NVL(A.EXCHANGE,'NSE') = 'NSE' AND A.COMCMID = T.CLIENTCODE)");
    };
    const QString cmOwn = QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM ") + in(s, sys(), "STNMAST") +
                          QStringLiteral(" N WHERE N.STN_CODE = 'N' AND N.ACCODE = T.TRN_CLIENTCD)");
    const QString foClient = one ? QStringLiteral(" AND T.CLIENTCODE = :c") : QString();
    const QString cmClient = one ? QStringLiteral(" AND T.TRN_CLIENTCD = :c") : QString();
    const auto ymd = [&] { b.push_back({QStringLiteral("ymd"), o.date.toString(QStringLiteral("yyyyMMdd"))}); };
    QString sql;
    switch (o.list) {
    case TradeList::FOTRADE:
        ymd();
        sql = QStringLiteral("SELECT TO_CHAR(T.TRADE_DATE,'DD-Mon-YYYY') TRADE_DATE, T.TRADESTATUS, T.INSTRUMENT_TYPE, T.SYMBOL,"
                             " TO_CHAR(T.EXPIRYDATE,'DD MON YYYY') EXPIRY_DATE, T.STRIKEPRICE, T.OPTIONTYPE, T.USERID, T.BUYSELLIND,"
                             " ABS(T.TRN_QTY) QTY, T.TRADEPRICE, T.TRADE_TIME, T.TMID, T.ORDER_TIME, ") +
              tradeNo("T.TRADENO") + QStringLiteral(", ") + foOrderNo("T.ORDERNO") + QStringLiteral(", T.EXCHANGE FROM ") + fo +
              QStringLiteral(" T WHERE T.TRADE_DATE = :d AND ") + kStates + foOwn +
              QStringLiteral(" AND NVL(T.EXCH_NEW,'NFO') = 'NFO'") + foClient + QStringLiteral(" ORDER BY T.CLIENTCODE, T.TRADENO");
        break;
    case TradeList::CDTRADE:
        ymd();
        sql = QStringLiteral("SELECT TO_CHAR(T.TRADE_DATE,'DD-Mon-YYYY') TRADE_DATE, T.TRADESTATUS, T.INSTRUMENT_TYPE, T.SYMBOL,"
                             " TO_CHAR(T.EXPIRYDATE,'DD MON YYYY') EXP_DATE, T.STRIKEPRICE, T.OPTIONTYPE, T.USERID, T.BUYSELLIND,"
                             " ABS(T.UNIT) UNIT, ABS(T.TRN_QTY) QTY, T.TRADEPRICE, T.TRADE_TIME, T.TMID, T.ORDER_TIME, ") +
              tradeNo("T.TRADENO") + QStringLiteral(", ") + foOrderNo("T.ORDERNO") + QStringLiteral(" FROM ") +
              in(s, QStringLiteral("CURR"), "CUTRNMAST", sum) + QStringLiteral(" T WHERE T.TRADE_DATE = :d AND ") + kStates +
              cuOwn(QStringLiteral("CURR")) + QStringLiteral(" AND NVL(T.EXCH_NEW,'NSE') = 'NSE'") + foClient +
              QStringLiteral(" ORDER BY T.CLIENTCODE, T.TRADENO");
        break;
    case TradeList::CMTRADE:
        ymd();
        sql = QStringLiteral("SELECT T.TRN_CLIENTCD, TO_CHAR(T.TRN_DATE,'DD MON YYYY') TRN_DATE, T.TRN_SCRIP, S.ISINCODE, S.SH_SYMBOL,"
                             " S.SH_NAME, T.TRN_SETTNO, CASE WHEN T.TRN_DELVSETTNO LIKE 'N%' THEN 'NSE' WHEN T.TRN_DELVSETTNO LIKE 'B%'"
                             " THEN 'BSE' END EXCH, T.TRN_TRNTYPE, T.TRN_USERID, T.FUND_FLAG, ") +
              tradeNo("T.TRN_TRDNO") + QStringLiteral(", ") + cmOrderNo("T.TRN_ORDNO") +
              QStringLiteral(", T.TRN_TIME, CASE WHEN T.TRN_QTY > 0 THEN '1' ELSE '2' END BUYSELL, T.TRN_QTY, T.TRN_MKTRATE,"
                             " T.TRN_NETRATE, ROUND(ABS(T.TRN_QTY * T.TRN_MKTRATE), 2) VALUE, ROUND(T.TRN_BROK, 2) TRN_BROK FROM ") +
              cash + QStringLiteral(" T JOIN ") + in(s, sys(), "SHAREMST") +
              QStringLiteral(" S ON S.SH_CODE = T.TRN_SCRIP WHERE T.TRN_DATE = :d AND T.TRN_DELVSETTNO LIKE 'N%'") + cmOwn + cmClient +
              QStringLiteral(" ORDER BY T.TRN_CLIENTCD, T.TRN_TRDNO");
        break;
    case TradeList::FOPOSITION:
    case TradeList::CDPOSITION: {
        const bool cd = o.list == TradeList::CDPOSITION;
        const QString owner = cd ? currencyOwner(s) : sys();
        b.push_back({QStringLiteral("cd"), o.closeDate.isValid() ? QVariant(o.closeDate) : QVariant()});
        const QString mult = cd ? QStringLiteral("T.MULTIPLIER") : QStringLiteral("NVL(T.FMULTIPLIER,1)");
        sql = QStringLiteral("SELECT T.SYMBOL, T.INSTRUMENT_TYPE, T.STRIKEPRICE, TO_CHAR(T.EXPIRYDATE,'DD MON YYYY') EXPIRYDATE,"
                             " T.OPTIONTYPE, ") +
              (cd ? QStringLiteral("SUM(T.UNIT) UNIT, ") : QString()) +
              QStringLiteral("SUM(T.TRN_QTY) QTY, NVL(R.CLOSPRICE,0) CPRATE, ABS(SUM(T.TRN_QTY * R.CLOSPRICE * ") + mult +
              QStringLiteral(")) NOTIONAL FROM ") + (cd ? in(s, owner, "CUTRNMAST", sum) : fo) + QStringLiteral(" T LEFT JOIN ") +
              in(s, owner, cd ? "CUDAILYPRICE" : "FODAILYPRICE") +
              QStringLiteral(" R ON R.WDATE = :cd AND R.CONTNAME = T.SECURITYNAME AND NVL(R.STRIKEPRICE,0) = NVL(T.STRIKEPRICE,0) AND ") +
              kOptKey +
              // A contract past its expiry is settled: no open position.
              QStringLiteral(" AND NVL(T.EXCHANGE,'NFO') = NVL(R.EXCHANGE,'NFO') WHERE T.TRADE_DATE <= :d"
                             " AND (T.EXPIRYDATE IS NULL OR T.EXPIRYDATE >= :d) AND ") + kStates +
              (cd ? cuOwn(owner) : foOwn + QStringLiteral(" AND NVL(T.EXCH_NEW,'NFO') = 'NFO'")) + foClient +
              QStringLiteral(" GROUP BY T.SYMBOL, T.INSTRUMENT_TYPE, T.STRIKEPRICE, T.EXPIRYDATE, T.OPTIONTYPE, NVL(R.CLOSPRICE,0)"
                             " HAVING SUM(T.TRN_QTY) <> 0 ORDER BY T.SYMBOL, T.INSTRUMENT_TYPE, T.EXPIRYDATE, T.STRIKEPRICE,"
                             " T.OPTIONTYPE");
        break;
    }
    case TradeList::CMPOSITION:
        sql = QStringLiteral("SELECT T.TRN_CLIENTCD CLIENTCD, S.ISINCODE, S.SH_SYMBOL, S.SH_NAME, 0 DP_HOLDING,"
                             " SUM(CASE WHEN T.TRN_QTY > 0 THEN T.TRN_QTY ELSE 0 END) BUY_QTY,"
                             " ABS(SUM(CASE WHEN T.TRN_QTY < 0 THEN T.TRN_QTY ELSE 0 END)) SELL_QTY, SUM(T.TRN_QTY) NET_QTY,"
                             " NVL(R.CLOS, C.CLG_RATE) CPRATE, ABS(SUM(T.TRN_QTY * NVL(R.CLOS, C.CLG_RATE))) HOLDING_VALUE FROM ") +
              cash + QStringLiteral(" T JOIN ") + in(s, sys(), "SHAREMST") + QStringLiteral(" S ON S.SH_CODE = T.TRN_SCRIP LEFT JOIN ") +
              in(s, sys(), "RATEFILE") + QStringLiteral(" R ON R.RATE_CODE = T.TRN_SCRIP AND R.RDATE = T.TRN_DATE LEFT JOIN ") +
              in(s, sys(), "CLGRATE") +
              QStringLiteral(" C ON C.CLG_SCRIPCD = T.TRN_SCRIP AND C.CDATE = T.TRN_DATE WHERE T.TRN_DATE = :d"
                             " AND T.TRN_DELVSETTNO LIKE 'N%'") +
              cmOwn + cmClient +
              QStringLiteral(" GROUP BY T.TRN_CLIENTCD, S.ISINCODE, S.SH_SYMBOL, S.SH_NAME, NVL(R.CLOS, C.CLG_RATE)"
                             " ORDER BY T.TRN_CLIENTCD, S.SH_SYMBOL");
        break;
    }
    return {sql, b};
}

Query tradeFileQuery(Session& s, const QDate& day, const QString& client)
{
    Binds b{{QStringLiteral("d"), day.isValid() ? QVariant(day) : QVariant()}};
    if (!client.isEmpty()) b.push_back({QStringLiteral("c"), client});
    const QString sql =
        QStringLiteral("SELECT TO_CHAR(T.TRADE_DATE,'DD-MM-YYYY') TRADE_DATE, T.TRADESTATUS, T.INSTRUMENT_TYPE, T.SYMBOL,"
                       " TO_CHAR(T.EXPIRYDATE,'DD-MM-YYYY') EXPIRY_DATE, T.STRIKEPRICE, T.OPTIONTYPE, T.USERID, T.BUYSELLIND,"
                       " T.TRN_QTY, T.TRADEPRICE, T.TRADE_TIME, T.TMID, T.ORDER_TIME, T.TRADENO, T.ORDERNO FROM ") +
        in(s, sys(), "FOTRNMAST") + QStringLiteral(" T WHERE T.TRADE_DATE = :d AND T.TRADESTATUS = '11'") +
        (client.isEmpty() ? QString() : QStringLiteral(" AND T.CLIENTCODE = :c")) +
        QStringLiteral(" ORDER BY T.CLIENTCODE, T.TRADENO");
    return {sql, b};
}

QDate lastTradeDay(Session& s, bool withCash)
{
    const Binds b{{QStringLiteral("t"), s.today()}};
    QDate last;
    const auto latest = [&](const QString& sql) {
        const std::optional<QDate> d = dateOf(s.db().scalar(sql, b));
        if (d && d->isValid() && (!last.isValid() || *d > last)) last = *d;
    };
    latest(QStringLiteral("SELECT MAX(TRADE_DATE) FROM ") + in(s, sys(), "FOTRNMAST") +
           QStringLiteral(" WHERE TRADE_DATE <= :t AND TRADESTATUS = '11'"));
    if (withCash) latest(QStringLiteral("SELECT MAX(TRN_DATE) FROM ") + in(s, sys(), "TRNMAST") + QStringLiteral(" WHERE TRN_DATE <= :t"));
    return last;
}

QString tradeFileName(const QString& dateText) { return QStringLiteral("TRADE_") + dateText + QStringLiteral(".csv"); }

}  // namespace tamvex::statements::trades
