#include "stock/tm_stock/TmStockReport.h"

#include <QStringList>

#include "core/screen/ScreenSupport.h"
#include "core/session/Session.h"
#include "core/valuation/RateDate.h"
#include "platform/db/Db.h"

namespace tamvex::stock {

namespace {

const char* const kTmNormal[] = {"WDATE", "BRANCHIND", "CLIENTCD", "NAME", "SCRIPCD", "SHNAME", "ISINCODE", "RATE", "VAR",
                                 "APP_VAR", "STOCK", "UNUSED_QTY", "APRVD_QTY", "GROSS_VAL", "VAR_VAL", "APP_VAR_VAL",
                                 "ELG_VALUE"};
const char* const kTmExchange[] = {"WDATE", "CLIENTCD", "NAME", "SCRIPCD", "SHNAME", "ISINCODE", "RATE", "VAR", "STOCK",
                                   "GROSS_VAL", "VAR_VAL"};
const char* const kTmClientView[] = {"WDATE", "BRANCHIND", "CLIENTCD", "NAME", "SCRIPCD", "SHNAME", "ISINCODE", "STOCK_CM", "STOCK_FO",
                               "STOCK_CDS", "STOCK_POA", "RATE", "VAR", "APP_VAR", "GROSS_VAL_CM", "GROSS_VAL_FO",
                               "GROSS_VAL_CDS", "GROSS_VAL_POA", "VAR_VAL_CM", "VAR_VAL_FO", "VAR_VAL_CDS", "VAR_VAL_POA",
                               "APP_VAR_VAL_FO", "APP_VAR_VAL_CDS", "APP_VAR_VAL_CM", "APP_VAR_VAL_POA", "APRVD_YN"};

// A column of a view: a column of the valuation, or what it is made of.
QString tmViewColumn(const char* name)
{
    const QString n = QLatin1String(name);
    if (n == QLatin1String("STOCK")) return QStringLiteral("Q.STOCK_FO + Q.STOCK_CDS AS STOCK");
    if (n == QLatin1String("GROSS_VAL") || n == QLatin1String("VAR_VAL") || n == QLatin1String("APP_VAR_VAL"))
        return QStringLiteral("Q.%1_FO + Q.%1_CDS AS %1").arg(n);
    if (n == QLatin1String("ELG_VALUE")) return QStringLiteral("Q.APRVDQTY_APPVAR_VAL AS ELG_VALUE");
    if (n == QLatin1String("APRVD_YN")) return QStringLiteral("COALESCE(Q.EXCH_APP, 'N') AS APRVD_YN");
    return QStringLiteral("Q.") + n;
}

template <size_t N>
QString tmViewColumns(const char* const (&names)[N])
{
    QStringList out;
    for (const char* n : names) out << tmViewColumn(n);
    return out.join(QStringLiteral(", "));
}

// "Y": the flag is "Y"; "N": it is not (an empty flag counting as "N"); else no condition.
QString tmFlagFilter(const QString& choice, const QString& flag)
{
    if (choice == QLatin1String("Y")) return QStringLiteral(" AND %1 = 'Y'").arg(flag);
    if (choice == QLatin1String("N")) return QStringLiteral(" AND COALESCE(%1, 'N') <> 'Y'").arg(flag);
    return {};
}

QString tmExchFilter(const QString& exch)
{
    static const std::pair<const char*, const char*> kStock[] = {{"CM", "STOCK_CM"}, {"FO", "STOCK_FO"}, {"CDS", "STOCK_CDS"}};
    for (const auto& [choice, col] : kStock)
        if (exch == QLatin1String(choice)) return QStringLiteral(" AND Q.%1 <> 0").arg(QLatin1String(col));
    return {};
}

// The latest date of `table` on or before `date`, dd-mm-yyyy; empty when there is none.
QString tmLatestDate(Session& session, const char* table, const QDate& date)
{
    const std::optional<Row> r = session.db().first(
        QStringLiteral("SELECT MAX(WDATE) FROM %1 WHERE WDATE <= :D").arg(session.table(QLatin1String(table))),
        {{QStringLiteral("D"), date}});
    const QDate d = r ? r->date(0) : QDate();
    return d.isValid() ? kit::dateText(d) : QString();
}

}  // namespace

QStringList tmStockViewHeadings(const TmStockView& view)
{
    const auto names = [](const auto& list) {
        QStringList out;
        for (const char* n : list) out << QLatin1String(n);
        return out;
    };
    if (view.tmClient != QLatin1String("TM")) return names(kTmClientView);
    if (view.rptType == QLatin1String("Exchange")) return names(kTmExchange);
    QStringList out = names(kTmNormal);
    out.last() = QStringLiteral("Elg Value");
    return out;
}

TmStockQuery tmStockViewQuery(const TmStockView& view)
{
    TmStockQuery q = Getqry_STK_RPT(view.inputs);
    const bool tm = view.tmClient == QLatin1String("TM");
    QString cols;
    if (!tm) cols = tmViewColumns(kTmClientView);
    else if (view.rptType == QLatin1String("Exchange")) cols = tmViewColumns(kTmExchange);
    else cols = tmViewColumns(kTmNormal);
    QString where = tm ? QStringLiteral("Q.BRANCHIND LIKE 'TM%'") : QStringLiteral("(Q.BRANCHIND IS NULL OR Q.BRANCHIND NOT LIKE 'TM%')");
    if (view.illiquid == QLatin1String("Y")) where += QStringLiteral(" AND Q.ILIQUID_YN = 'Y'");
    else if (view.illiquid == QLatin1String("N")) where += QStringLiteral(" AND COALESCE(Q.ILIQUID_YN, 'N') <> 'Y'");
    where += tmFlagFilter(view.scripAprvd, tm ? QStringLiteral("Q.SCRIP_APP") : QStringLiteral("Q.EXCH_APP"));
    where += tmExchFilter(view.exch);
    q.sql = QStringLiteral("SELECT %1 FROM (%2) Q WHERE %3").arg(cols, q.sql, where);
    return q;
}

TmStockInputs tmStockDates(Session& session, const QString& asOn)
{
    TmStockInputs out;
    out.asOn = asOn;
    const QDate d = kit::boxDate(asOn);
    if (!d.isValid()) return out;
    const QString calendar = session.table(QStringLiteral("SETTFILE"));
    const QDate rateDate = rateDateBefore(session.db(), calendar, QStringLiteral("NG"), d);
    out.rateDate = kit::dateText(rateDate);
    out.nseSettNo = settlementStartingOn(session.db(), calendar, QStringLiteral("NG"), rateDate);
    out.bseSettNo = settlementStartingOn(session.db(), calendar, QStringLiteral("BG"), rateDate);
    out.annexureDate = tmLatestDate(session, "ANNEXURE_ALL", d);
    out.illiquidDate = tmLatestDate(session, "BSE_ILLIQUID", d);
    out.clearingDate = tmLatestDate(session, "CLEARING_MARGIN", d);
    return out;
}

TmStockQuery shortageListing(const QString& asOn, bool shortOnly)
{
    TmStockQuery q;
    q.sql = QStringLiteral(
                "SELECT WDATE, PARTY_CD, PAR_NAME, SURPLUS, LDG_BAL, SPAN, SPAN_BFO, MGN_NCUR, MGN_BCUR, MGN_MCUR, BG, FDR, IFSD,"
                " FDRTP, BGTP, ADLM, STK_VAR_CM, STK_VAR_POA, STK_VAR_FO, STK_VAR_CDS FROM SYSADM.SHORT_RPT_CLIENT WHERE WDATE = :D%1"
                " ORDER BY PARTY_CD")
                .arg(shortOnly ? QStringLiteral(" AND SURPLUS < 0 AND REQ > 0") : QString());
    q.binds = {{QStringLiteral("D"), kit::optionalDate(asOn)}};
    return q;
}

QString tmStockFileName(const TmStockView& view, bool csv)
{
    return QStringLiteral("STOCK_%1_%2_%3_%4%5")
        .arg(view.tmClient, view.rptType, view.inputs.clientCode, view.inputs.asOn, csv ? QStringLiteral(".csv") : QStringLiteral(".xls"));
}

}  // namespace tamvex::stock
