#include "turnover/brokerage/TradeSummary.h"

#include "core/rules/ReplaceRows.h"
#include "core/session/Session.h"

namespace tamvex::brokerage {

namespace {

// The group keys, as written to the summary.
const char* const kSummaryKeys1 = "TRN_SCRIP, TRN_SYMBOL, TRN_DATE, TRN_SETTNO, TRN_CLIENTCD";
const char* const kSummaryKeys2 = "TRN_DELVSETTNO, TRN_BRANCH, TRN_USERID, TRN_BROKTYPE, TRN_CENTRE, TRN_ORGCLIENTID";
const char* const kSummarySums =
    "TRN_BROK, TRN_NSETAX, TRN_STAMP, TRN_STAX_NSETAX, TRN_STAX_STAMP, TRN_OTHCHRG, TRN_STAX_OTH, TRN_STAX_BROK,"
    " TRN_TAX1, TRN_STAX_TAX1, TRN_TAX2, TRN_STAX_TAX2, TRN_TAX3, TRN_STAX_TAX3";
const char* const kSummaryKeys3 = "TRN_TRNTYPE, TRN_SERIES, REMARKPRO, INTRO_BY, BRCODE, RM_CODE, FUND_FLAG, TYPE";

QString sums()
{
    QStringList out;
    for (const QString& c : QString::fromLatin1(kSummarySums).split(QLatin1Char(',')))
        out << QStringLiteral("SUM(%1)").arg(c.trimmed());
    return out.join(QStringLiteral(", "));
}

// The quantity-weighted rate, to 9 decimals; a group whose quantities add up to 0 has none.
QString averageRate(const char* column)
{
    return QStringLiteral("ROUND(SUM(%1 * TRN_QTY) * 1.0 / NULLIF(SUM(TRN_QTY), 0), 9)").arg(QLatin1String(column));
}

}  // namespace

QString summaryTable(Session& session) { return session.table(QStringLiteral("TRNMAST_SUMM")); }

qint64 rebuildTradeSummary(Session& session, RowReplace& replace, const QString& tradeTable, const QString& settNo,
                           const QString& client)
{
    QString where = QStringLiteral("TRN_SETTNO = :SETTNO AND NVL(TRN_CENTRE, 'A') = 'I'");
    Binds binds{{QStringLiteral("SETTNO"), settNo}};
    if (!client.isEmpty()) {
        where += QStringLiteral(" AND TRN_CLIENTCD = :CLIENT");
        binds.push_back({QStringLiteral("CLIENT"), client});
    }
    replace.replace(summaryTable(session), settNo, where, binds);
    const QString k1 = QLatin1String(kSummaryKeys1), k2 = QLatin1String(kSummaryKeys2), k3 = QLatin1String(kSummaryKeys3);
    return session.db().exec(
        QStringLiteral("INSERT INTO %1 (%2, TRN_QTY, TRN_MKTRATE, TRN_NETRATE, %3, %4, TRN_CTCLID, TRN_SLNO, TRN_BALQTY, %5)"
                       " SELECT %2, SUM(TRN_QTY), %6, %7, %3, %8, TRN_CTCLID, 1, SUM(TRN_BALQTY), %5 FROM %9 WHERE %10"
                       " GROUP BY %2, %3, TRN_CTCLID, SIGN(TRN_QTY), %5")
            .arg(summaryTable(session), k1, k2, QLatin1String(kSummarySums), k3, averageRate("TRN_MKTRATE"),
                 averageRate("TRN_NETRATE"), sums(), session.table(tradeTable))
            .arg(where),
        binds);
}

}  // namespace tamvex::brokerage
