#include "turnover/stpi/StpiSummary.h"

#include <QStringList>

#include "core/schema/ParaOptions.h"
#include "core/session/Session.h"
#include "platform/db/Names.h"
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

QString notIn(const QString& column, const QString& set) { return QStringLiteral(" AND %1 NOT IN (%2)").arg(column, set); }
QString in(const QString& column, const QString& set) { return QStringLiteral(" AND %1 IN (%2)").arg(column, set); }

// The firm's equity codes as bound values: split at each comma, empty parts dropped.
struct ProList {
    QStringList marks;
    QString inList(const QString& column) const
    {
        return marks.isEmpty() ? QStringLiteral(" AND 1 = 0") : QStringLiteral(" AND %1 IN (%2)").arg(column, marks.join(QStringLiteral(", ")));
    }
    QString notInList(const QString& column) const
    {
        return marks.isEmpty() ? QString() : QStringLiteral(" AND %1 NOT IN (%2)").arg(column, marks.join(QStringLiteral(", ")));
    }
};

const char* const kAmounts = "BROK, TURNOVER, NSETAX, CLEARING_CHARGES, SEBIFEE, IPF";

QString equityRow(const char* segment, const char* type, const char* exch, const QString& filter)
{
    return QStringLiteral("SELECT '%1' AS SEGMENT, '%2' AS CLIENT_TYPE, SUM(NVL(PURBROK, 0)) + SUM(NVL(SALEBROK, 0)) AS BROK,"
                          " SUM(NVL(TURNOVER, 0)) AS TURNOVER, SUM(NVL(NSETAX, 0)) AS NSETAX, 0 AS CLEARING_CHARGES,"
                          " SUM(NVL(TAX1, 0)) AS SEBIFEE, 0 AS IPF FROM %3"
                          " WHERE TR_DATE >= :F AND TR_DATE <= :T AND EXCH = '%4'"
                          " AND SUBSTR(SETTNO, 1, 2) IN ('NN', 'NW', 'NA', 'NZ', 'NU', 'NG', 'BG', 'BU')%5")
        .arg(QLatin1String(segment), QLatin1String(type), sys("SCRIPSUM"), QLatin1String(exch), filter);
}

// A bill-and-trade row: the trades' aggregate and the bills' aggregate computed apart and put
// side by side; the row exists when a trade passes.
struct BillTradeFamily {
    QString bills, trades, turnover;       // tables; turnover of one trade
    const char *nsetax, *clearing, *sebi, *ipf;  // bill columns
};

QString billTradeRow(const BillTradeFamily& f, const QString& segment, const char* type, const QString& billWhere,
                     const QString& tradeWhere)
{
    return QStringLiteral("SELECT '%1', '%2', TR.BROK, TR.TURNOVER, BL.NSETAX, BL.CLEARING_CHARGES, BL.SEBIFEE, BL.IPF FROM"
                          " (SELECT SUM(ABS(TRN_BROK)) AS BROK,"
                          " SUM(CASE WHEN TRADESTATUS LIKE '11%' THEN %3 ELSE 0 END) AS TURNOVER, COUNT(*) AS N"
                          " FROM %4 WHERE TRADE_DATE >= :F AND TRADE_DATE <= :T%5) TR CROSS JOIN"
                          " (SELECT SUM(NVL(%6, 0)) AS NSETAX, SUM(NVL(%7, 0)) AS CLEARING_CHARGES, SUM(NVL(%8, 0)) AS SEBIFEE,"
                          " SUM(NVL(%9, 0)) AS IPF FROM %10 WHERE BDATE >= :F AND BDATE <= :T%11) BL WHERE TR.N > 0")
        .arg(segment, QLatin1String(type), f.turnover, f.trades, tradeWhere, QLatin1String(f.nsetax), QLatin1String(f.clearing),
             QLatin1String(f.sebi), QLatin1String(f.ipf))
        .arg(f.bills, billWhere);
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

    QStringList parts;
    const QString cl = QStringLiteral("CLIENTCD");
    for (const auto& [nse, exch, stn] : {std::tuple{true, "N", "N"}, std::tuple{false, "B", "B"}}) {
        const char* segment = nse ? "EQUITY_NSE" : "EQUITY_BSE";
        parts << equityRow(segment, "CLIENT", exch,
                           pro.notInList(cl) + notIn(cl, sets.stationAccount(stn)) + notIn(cl, sets.equityHeld));
        parts << equityRow(segment, "PROP", exch, pro.inList(cl));
    }

    const QString bc = QStringLiteral("CLIENTID"), tc = QStringLiteral("CLIENTCODE");
    const BillTradeFamily currency{curr("CUBILL"), curr("CUTRNMAST"), QStringLiteral("ABS(TRN_QTY) * TRADEPRICE * MULTIPLIER"),
                                   "NSETAX", "TAX1", "TAX2", "TAX3"};
    const QString irf = QStringLiteral(" AND LENGTH(INSTRUMENT_TYPE) >= 4 AND SUBSTR(INSTRUMENT_TYPE, 4, 6) %1 ('IRC', 'IRF')");
    for (const bool irfGroup : {false, true}) {
        for (const char* exch : {"NSE", "BSE"}) {
            const QString segment = QStringLiteral("CDS_") + QLatin1String(exch) + (irfGroup ? QStringLiteral("IRF") : QString());
            const QString group = irf.arg(irfGroup ? QStringLiteral("IN") : QStringLiteral("NOT IN"));
            const QString bill = QStringLiteral(" AND EXCHANGE = '%1'").arg(QLatin1String(exch));
            const QString trade = QStringLiteral(" AND EXCH_NEW = '%1'").arg(QLatin1String(exch)) + group;
            const QString clearing = sets.currencyClearing(exch);
            parts << billTradeRow(currency, segment, "CLIENT",
                                  bill + notIn(bc, sets.excluded) + notIn(bc, sets.currencyPro()) + notIn(bc, clearing),
                                  trade + notIn(tc, sets.currencyPro()) + notIn(tc, clearing) + notIn(tc, sets.excluded));
            parts << billTradeRow(currency, segment, "PRO", bill + notIn(bc, sets.excluded) + in(bc, sets.currencyPro()),
                                  trade + in(tc, sets.currencyPro()) + notIn(tc, sets.excluded));
        }
    }

    const BillTradeFamily derivatives{sys("FOBILL"), sys("FOTRNMAST"), QStringLiteral("ABS(TRN_QTY) * TRADEPRICE"),
                                      "NSETAX", "TAX3", "TAX1", "TAX2"};
    for (const bool bse : {false, true}) {
        const QString segment = bse ? QStringLiteral("FNO_BSE") : QStringLiteral("FNO_NSE");
        const QString bill = bse ? QStringLiteral(" AND EXCHANGE = 'BFO'") : QStringLiteral(" AND EXCHANGE = 'NFO'");
        const QString trade = bse ? QStringLiteral(" AND EXCH_NEW = 'BFO'") : QStringLiteral(" AND EXCH_NEW IS NULL");
        const QString clearing = sets.derivativesClearing(bse);
        parts << billTradeRow(derivatives, segment, "CLIENT",
                              bill + notIn(bc, sets.excluded) + notIn(bc, sets.derivativesPro()) + notIn(bc, clearing),
                              trade + notIn(tc, sets.derivativesPro()) + notIn(tc, clearing) + notIn(tc, sets.excluded));
        parts << billTradeRow(derivatives, segment, "PRO", bill + in(bc, sets.derivativesPro()), trade + in(tc, sets.derivativesPro()));
    }

    // The custodial clients' F&O charges beside their transaction-charge ledger lines.
    parts << QStringLiteral("SELECT 'FNO_NSE', 'CLIENT_CUST', CH.BROK, CH.TURNOVER, LG.NSETAX, 0, CH.SEBIFEE, 0 FROM"
                            " (SELECT SUM(ABS(BROK)) AS BROK, SUM(ABS(TURNOVER)) AS TURNOVER, SUM(NVL(SEBI_CHRG, 0)) AS SEBIFEE"
                            " FROM %1 WHERE TRADE_DATE >= :F AND TRADE_DATE <= :T%2) CH CROSS JOIN"
                            " (SELECT SUM(NVL(CREDIT, 0)) AS NSETAX, COUNT(*) AS N FROM %3"
                            " WHERE VALUE_DATE >= :F AND VALUE_DATE <= :T AND SUBSTR(PARTY_CD, 1, 3) NOT IN ('CGS', 'SGS', 'IGS', 'UTT')"
                            " AND TRN_TYPE = 'F' AND SCRIPCD = 'FTRNX' AND ETAX_CLIENT IN"
                            " (SELECT CLIENTCD FROM %1 WHERE CLIENTCD IS NOT NULL AND CLIENTCD <> 'CNSE')) LG WHERE LG.N > 0")
                 .arg(sys("CUST_FOCHARGES"),
                      notIn(cl, sets.excluded) + notIn(cl, sets.derivativesPro()) + notIn(cl, sets.derivativesClearing(false)),
                      sys("PARTYTRN"));
    q.sql = parts.join(QStringLiteral(" UNION ALL "));
    return q;
}

std::vector<StpiRow> stpiSummary(Session& session, const StpiOptions& options)
{
    const StpiQuery q = stpiSummaryQuery(session, options);
    std::vector<StpiRow> rows;
    Result rs = session.db().query(q.sql, q.binds);
    const auto amount = [](const Row& r, int i) { return r.isNull(i) ? std::nullopt : std::optional<double>(r.num(i)); };
    while (rs.next()) {
        const Row& r = rs.row();
        rows.push_back({r.text(0), r.text(1), amount(r, 2), amount(r, 3), amount(r, 4), amount(r, 5), amount(r, 6), amount(r, 7)});
    }
    return rows;
}

}  // namespace tamvex::stpi
