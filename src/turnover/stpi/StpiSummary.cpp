#include "turnover/stpi/StpiSummary.h"

#include <QStringList>
#include <cmath>

#include "core/schema/ParaOptions.h"
#include "core/session/Session.h"
#include "platform/db/Names.h"
#include "platform/db/numbers/Rounding.h"
#include "turnover/stpi/StpiExclusions.h"

namespace tamvex::stpi {

namespace {

QString sys(const char* table) { return qualified(QStringLiteral("SYSADM"), QString::fromLatin1(table)); }
QString curr(const char* table) { return qualified(QStringLiteral("CURR"), QString::fromLatin1(table)); }

// The code sets of the client filters, each a subquery without NULLs (a NULL in a NOT IN
// list would exclude every row).
struct CodeSets {
    QString excluded;      // X
    QString equityHeld;    // H
    QString stationAccount(const char* stn) const
    {
        return QStringLiteral("SELECT ACCODE FROM %1 WHERE STN_CODE = '%2' AND ACCODE IS NOT NULL").arg(sys("STNMAST"), QLatin1String(stn));
    }
    QString currencyPro() const
    {
        return QStringLiteral("SELECT PROCODE FROM %1 WHERE (EXCHANGE = 'NSE' OR EXCHANGE IS NULL) AND PROCODE IS NOT NULL")
            .arg(curr("CUPARA"));
    }
    QString currencyClearing(const char* exch) const
    {
        return QStringLiteral("SELECT COMCMID FROM %1 WHERE (EXCHANGE = '%2' OR EXCHANGE IS NULL) AND COMCMID IS NOT NULL")
            .arg(curr("CUPARA"), QLatin1String(exch));
    }
    QString derivativesPro() const
    {
        return QStringLiteral("SELECT FOPROCODE FROM %1 WHERE (EXCHANGE = 'NFO' OR EXCHANGE IS NULL) AND FOPROCODE IS NOT NULL")
            .arg(sys("PARAMETERS"));
    }
    QString derivativesClearing(bool bse) const
    {
        return QStringLiteral("SELECT FOCMID FROM %1 WHERE (EXCHANGE = '%2' OR EXCHANGE IS NULL) AND FOCMID IS NOT NULL")
            .arg(bse ? sys("PARA_FIXES") : sys("PARA"), bse ? QLatin1String("BFO") : QLatin1String("NFO"));
    }
};

QString notIn(const QString& column, const QString& set) { return QStringLiteral("%1 NOT IN (%2)").arg(column, set); }
QString in(const QString& column, const QString& set) { return QStringLiteral("%1 IN (%2)").arg(column, set); }

// The firm's equity codes as bound values: split at each comma, empty parts dropped.
struct ProList {
    QStringList marks;
    QString inList(const QString& column) const
    {
        return marks.isEmpty() ? QStringLiteral("1 = 0") : QStringLiteral("%1 IN (%2)").arg(column, marks.join(QStringLiteral(", ")));
    }
    QString notInList(const QString& column) const
    {
        return marks.isEmpty() ? QStringLiteral("1 = 1") : QStringLiteral("%1 NOT IN (%2)").arg(column, marks.join(QStringLiteral(", ")));
    }
};

const char* const kAmounts = "BROK, TURNOVER, NSETAX, CLEARING_CHARGES, SEBIFEE, IPF";

// The four equity rows, always there: SCRIPSUM read once, each row classed by exchange and
// client type, the sums put beside the fixed list of rows.
QString equityPart(const ProList& pro, const CodeSets& sets)
{
    const QString c = QStringLiteral("CLIENTCD");
    const QString client = QStringLiteral("%1 AND %2 AND ((EXCH = 'N' AND %3) OR (EXCH = 'B' AND %4))")
                               .arg(pro.notInList(c), notIn(c, sets.equityHeld), notIn(c, sets.stationAccount("N")),
                                    notIn(c, sets.stationAccount("B")));
    return QStringLiteral(
               "SELECT K.SEGMENT, K.CLIENT_TYPE, E.BROK, E.TURNOVER, E.NSETAX, 0 AS CLEARING_CHARGES, E.SEBIFEE, 0 AS IPF FROM"
               " (SELECT 'EQUITY_NSE' AS SEGMENT, 'CLIENT' AS CLIENT_TYPE, 'N' AS EXCH UNION ALL SELECT 'EQUITY_NSE', 'PROP', 'N'"
               " UNION ALL SELECT 'EQUITY_BSE', 'CLIENT', 'B' UNION ALL SELECT 'EQUITY_BSE', 'PROP', 'B') K LEFT JOIN"
               " (SELECT EXCH, TYP, SUM(NVL(PURBROK, 0)) + SUM(NVL(SALEBROK, 0)) AS BROK, SUM(NVL(TURNOVER, 0)) AS TURNOVER,"
               " SUM(NVL(NSETAX, 0)) AS NSETAX, SUM(NVL(TAX1, 0)) AS SEBIFEE FROM"
               " (SELECT EXCH, PURBROK, SALEBROK, TURNOVER, NSETAX, TAX1,"
               " CASE WHEN %1 THEN 'PROP' WHEN %2 THEN 'CLIENT' END AS TYP FROM %3"
               " WHERE TR_DATE >= :F AND TR_DATE <= :T AND EXCH IN ('N', 'B')"
               " AND SUBSTR(SETTNO, 1, 2) IN ('NN', 'NW', 'NA', 'NZ', 'NU', 'NG', 'BG', 'BU')) S"
               " WHERE TYP IS NOT NULL GROUP BY EXCH, TYP) E ON E.EXCH = K.EXCH AND E.TYP = K.CLIENT_TYPE")
        .arg(pro.inList(c), client, sys("SCRIPSUM"));
}

// A family of bill-and-trade rows: its trades and its bills each read once, classed by
// exchange ("NSE", "BSE"), instrument group and client type ("CLIENT", "PRO"), summed per
// class; the bills' sums go beside the trades' sums of their exchange and type, so a row
// exists where a trade passes and the bills count once.
struct Family {
    QString trades, tradeExchange, tradeGroup, tradeType, turnover;
    QString bills, billExchange, billType;
    const char *nsetax, *clearing, *sebi, *ipf;  // bill columns
    QString segment;                             // of TR.EX and TR.GRP
};

QString familyPart(const Family& f)
{
    return QStringLiteral(
               "SELECT %1, TR.TYP, TR.BROK, TR.TURNOVER, BL.NSETAX, BL.CLEARING_CHARGES, BL.SEBIFEE, BL.IPF FROM"
               " (SELECT EX, GRP, TYP, SUM(ABS(TRN_BROK)) AS BROK, SUM(CASE WHEN TRADESTATUS LIKE '11%' THEN %2 ELSE 0 END) AS TURNOVER"
               " FROM (SELECT %3 AS EX, %4 AS GRP, %5 AS TYP, TRN_BROK, TRADESTATUS, TRN_QTY, TRADEPRICE, MULTIPLIER FROM %6"
               " WHERE TRADE_DATE >= :F AND TRADE_DATE <= :T) T"
               " WHERE EX IS NOT NULL AND GRP IS NOT NULL AND TYP IS NOT NULL GROUP BY EX, GRP, TYP) TR LEFT JOIN")
               .arg(f.segment, f.turnover, f.tradeExchange, f.tradeGroup, f.tradeType, f.trades) +
           QStringLiteral(
               " (SELECT EX, TYP, SUM(NVL(%1, 0)) AS NSETAX, SUM(NVL(%2, 0)) AS CLEARING_CHARGES, SUM(NVL(%3, 0)) AS SEBIFEE,"
               " SUM(NVL(%4, 0)) AS IPF FROM (SELECT %5 AS EX, %6 AS TYP, %1, %2, %3, %4 FROM %7"
               " WHERE BDATE >= :F AND BDATE <= :T) B WHERE EX IS NOT NULL AND TYP IS NOT NULL GROUP BY EX, TYP) BL"
               " ON BL.EX = TR.EX AND BL.TYP = TR.TYP")
               .arg(QLatin1String(f.nsetax), QLatin1String(f.clearing), QLatin1String(f.sebi), QLatin1String(f.ipf), f.billExchange,
                    f.billType, f.bills);
}

}  // namespace

QStringList stpiColumns() { return QString::fromLatin1("SEGMENT, CLIENT_TYPE, %1").arg(QLatin1String(kAmounts)).split(QStringLiteral(", ")); }

QString loadProClientCodes(Session& session)
{
    ensureParaOptions(session);
    const auto r = session.db().first(QStringLiteral("SELECT PRO_CLIENT FROM %1 LIMIT 1").arg(session.table(QStringLiteral("PARA"))));
    return r ? r->text(0) : QString();
}

StpiQuery stpiSummaryQuery(Session& session, const StpiOptions& o)
{
    StpiQuery q;
    q.binds = {{QStringLiteral("F"), o.from.isValid() ? QVariant(o.from) : QVariant(QDate())},
               {QStringLiteral("T"), o.to.isValid() ? QVariant(o.to) : QVariant(QDate())}};
    ProList pro;
    for (const QString& code : o.proClientCodes.split(QLatin1Char(','))) {
        if (code.isEmpty()) continue;
        const QString name = QStringLiteral("P%1").arg(pro.marks.size());
        pro.marks << QLatin1Char(':') + name;
        q.binds.push_back({name, code});
    }
    const QString exclusions = session.table(QString::fromLatin1(kStpiExclusions.name));
    CodeSets sets;
    sets.excluded = QStringLiteral("SELECT CODE FROM %1 WHERE KIND = '%2' AND CODE IS NOT NULL").arg(exclusions, QLatin1String(kExcludedClient));
    sets.equityHeld =
        QStringLiteral("SELECT CODE FROM %1 WHERE KIND = '%2' AND CODE IS NOT NULL").arg(exclusions, QLatin1String(kExcludedEquityAccount));

    QStringList parts{equityPart(pro, sets)};

    // Currency: own business by CP (the NSE row serves both exchanges), the clearing codes of
    // each exchange left out of its clients; interest-rate instruments in rows of their own.
    const auto currencyType = [&](const char* code, const char* exch) {
        const QString c = QLatin1String(code), e = QLatin1String(exch);
        return QStringLiteral("CASE WHEN %1 AND %2 THEN 'PRO' WHEN %3 AND %2 AND ((%4 = 'NSE' AND %5) OR (%4 = 'BSE' AND %6))"
                              " THEN 'CLIENT' END")
            .arg(in(c, sets.currencyPro()), notIn(c, sets.excluded), notIn(c, sets.currencyPro()), e,
                 notIn(c, sets.currencyClearing("NSE")), notIn(c, sets.currencyClearing("BSE")));
    };
    Family currency;
    currency.trades = curr("CUTRNMAST");
    currency.tradeExchange = QStringLiteral("CASE WHEN EXCH_NEW IN ('NSE', 'BSE') THEN EXCH_NEW END");
    currency.tradeGroup = QStringLiteral("CASE WHEN LENGTH(INSTRUMENT_TYPE) >= 4 THEN CASE WHEN SUBSTR(INSTRUMENT_TYPE, 4, 6)"
                                         " IN ('IRC', 'IRF') THEN 'IRF' ELSE 'CUR' END END");
    currency.tradeType = currencyType("CLIENTCODE", "EXCH_NEW");
    currency.turnover = QStringLiteral("ABS(TRN_QTY) * TRADEPRICE * MULTIPLIER");
    currency.bills = curr("CUBILL");
    currency.billExchange = QStringLiteral("CASE WHEN EXCHANGE IN ('NSE', 'BSE') THEN EXCHANGE END");
    currency.billType = currencyType("CLIENTID", "EXCHANGE");
    currency.nsetax = "NSETAX";
    currency.clearing = "TAX1";
    currency.sebi = "TAX2";
    currency.ipf = "TAX3";
    currency.segment = QStringLiteral("CASE WHEN TR.EX = 'NSE' AND TR.GRP = 'IRF' THEN 'CDS_NSEIRF' WHEN TR.EX = 'NSE' THEN 'CDS_NSE'"
                                      " WHEN TR.GRP = 'IRF' THEN 'CDS_BSEIRF' ELSE 'CDS_BSE' END");
    parts << familyPart(currency);

    // Derivatives: an NSE trade has no EXCH_NEW, a BSE trade "BFO"; own business by FP.
    const auto derivativesType = [&](const char* code, const QString& nse, const QString& bse) {
        const QString c = QLatin1String(code);
        return QStringLiteral("CASE WHEN %1 THEN 'PRO' WHEN %2 AND %3 AND ((%4 AND %5) OR (%6 AND %7)) THEN 'CLIENT' END")
            .arg(in(c, sets.derivativesPro()), notIn(c, sets.derivativesPro()), notIn(c, sets.excluded), nse,
                 notIn(c, sets.derivativesClearing(false)), bse, notIn(c, sets.derivativesClearing(true)));
    };
    Family derivatives;
    derivatives.trades = sys("FOTRNMAST");
    derivatives.tradeExchange = QStringLiteral("CASE WHEN EXCH_NEW IS NULL THEN 'NSE' WHEN EXCH_NEW = 'BFO' THEN 'BSE' END");
    derivatives.tradeGroup = QStringLiteral("'ALL'");
    derivatives.tradeType = derivativesType("CLIENTCODE", QStringLiteral("EXCH_NEW IS NULL"), QStringLiteral("EXCH_NEW = 'BFO'"));
    derivatives.turnover = QStringLiteral("ABS(TRN_QTY) * TRADEPRICE");
    derivatives.bills = sys("FOBILL");
    derivatives.billExchange = QStringLiteral("CASE WHEN EXCHANGE = 'NFO' THEN 'NSE' WHEN EXCHANGE = 'BFO' THEN 'BSE' END");
    derivatives.billType = derivativesType("CLIENTID", QStringLiteral("EXCHANGE = 'NFO'"), QStringLiteral("EXCHANGE = 'BFO'"));
    derivatives.nsetax = "NSETAX";
    derivatives.clearing = "TAX3";
    derivatives.sebi = "TAX1";
    derivatives.ipf = "TAX2";
    derivatives.segment = QStringLiteral("CASE WHEN TR.EX = 'NSE' THEN 'FNO_NSE' ELSE 'FNO_BSE' END");
    parts << familyPart(derivatives);

    const QString cl = QStringLiteral("CLIENTCD");
    // The custodial clients' F&O charges beside their transaction-charge ledger lines; without
    // custodial clients the ledger is not read.
    parts << QStringLiteral("SELECT 'FNO_NSE', 'CLIENT_CUST', CH.BROK, CH.TURNOVER, LG.NSETAX, 0, CH.SEBIFEE, 0 FROM"
                            " (SELECT SUM(ABS(BROK)) AS BROK, SUM(ABS(TURNOVER)) AS TURNOVER, SUM(NVL(SEBI_CHRG, 0)) AS SEBIFEE"
                            " FROM %1 WHERE TRADE_DATE >= :F AND TRADE_DATE <= :T%2) CH CROSS JOIN"
                            " (SELECT SUM(NVL(CREDIT, 0)) AS NSETAX, COUNT(*) AS N FROM %3"
                            " WHERE EXISTS (SELECT 1 FROM %1 WHERE CLIENTCD IS NOT NULL AND CLIENTCD <> 'CNSE') AND VALUE_DATE >= :F AND VALUE_DATE <= :T AND SUBSTR(PARTY_CD, 1, 3) NOT IN ('CGS', 'SGS', 'IGS', 'UTT')"
                            " AND TRN_TYPE = 'F' AND SCRIPCD = 'FTRNX' AND ETAX_CLIENT IN"
                            " (SELECT CLIENTCD FROM %1 WHERE CLIENTCD IS NOT NULL AND CLIENTCD <> 'CNSE')) LG WHERE LG.N > 0")
                 .arg(sys("CUST_FOCHARGES"),
                      QStringLiteral(" AND %1 AND %2 AND %3")
                          .arg(notIn(cl, sets.excluded), notIn(cl, sets.derivativesPro()), notIn(cl, sets.derivativesClearing(false))),
                      sys("PARTYTRN"));
    q.sql = parts.join(QStringLiteral(" UNION ALL "));
    return q;
}

std::vector<StpiRow> stpiSummary(Session& session, const StpiOptions& options)
{
    const StpiQuery q = stpiSummaryQuery(session, options);
    std::vector<StpiRow> rows;
    Result rs = session.db().query(q.sql, q.binds);
    // Sums to the paisa: SQLite adds binary fractions.
    const auto amount = [](const Row& r, int i) {
        return r.isNull(i) ? std::nullopt : std::optional<double>(toPaisa(r.num(i)));
    };
    while (rs.next()) {
        const Row& r = rs.row();
        rows.push_back({r.text(0), r.text(1), amount(r, 2), amount(r, 3), amount(r, 4), amount(r, 5), amount(r, 6), amount(r, 7)});
    }
    return rows;
}

}  // namespace tamvex::stpi
