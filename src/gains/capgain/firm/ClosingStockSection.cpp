#include "core/session/Session.h"
#include "gains/FirmArrangement.h"
#include "gains/capgain/firm/FirmSections.h"

namespace tamvex::gains {

namespace {

const QColor kStockGrey{204, 204, 205};

// A settlement number as bound: an empty one matches no rate on either engine.
QVariant settlement(const QString& text)
{
    const QString t = text.trimmed();
    return t.isEmpty() ? QVariant() : QVariant(t);
}

}  // namespace

void writeClosingStockSection(StatementWriter& w, Session& session, const LongGridOptions& o, const QDate& today)
{
    const FirmArrangement firm = firmArrangement(*session.con1, o.client.trimmed());
    const QString average = QStringLiteral("ROUND(CASE WHEN P.%1 <> 0 AND P.%2 <> 0 THEN P.%2 * 1.0 / P.%1 ELSE 0 END, 2)");
    const QString sql =
        QStringLiteral(
            "WITH %1, "
            "POSITIONS AS ("
            "SELECT TRN_SCRIP AS SCRIP, TRN_DATE AS BDATE, TRN_CLIENTCD AS CODE, NVL(SUM(TRN_QTY), 0) AS BQTY,"
            " NVL(SUM(TRN_QTY * TRN_MKTRATE), 0) AS BVAL, NVL(SUM(TRN_BALQTY), 0) AS SQTY,"
            " NVL(SUM(TRN_BALQTY * BADLA_RATE), 0) AS SVAL, TRN_SDATE AS SDATE, 'OPB' AS FLG"
            " FROM %2 WHERE FLG2 = 'N' AND TRN_QTY > 0 AND BROKTYPE = 'DL'"
            " GROUP BY TRN_SCRIP, TRN_DATE, TRN_CLIENTCD, TRN_SDATE"
            " UNION ALL "
            "SELECT TRN_SCRIP, TRN_SDATE, TRN_CLIENTCD, NVL(SUM(TRN_BALQTY), 0), NVL(SUM(TRN_BALQTY * BADLA_RATE), 0),"
            " NVL(SUM(TRN_QTY), 0), NVL(SUM(TRN_QTY * TRN_MKTRATE), 0), TRN_DATE, 'OPS'"
            " FROM %2 WHERE FLG2 = 'N' AND TRN_QTY < 0 AND BROKTYPE = 'DL'"
            " GROUP BY TRN_SCRIP, TRN_DATE, TRN_CLIENTCD, TRN_SDATE) "
            "SELECT P.SCRIP, S.SH_NAME, P.CODE, P.BDATE, P.BQTY, P.BVAL, %3 AS AVG_BRATE, P.SQTY, P.SVAL, %4 AS AVG_SRATE,"
            " P.SDATE, P.FLG, M.MRATE, NVL(R.CLOS, NVL(C.CLG_RATE, 0)) AS CLOS"
            " FROM POSITIONS P LEFT JOIN %5 S ON S.SH_CODE = P.SCRIP LEFT JOIN %6 M ON M.TRN_SCRIP = P.SCRIP"
            " LEFT JOIN %7 R ON R.RATE_CODE = P.SCRIP LEFT JOIN %8 C ON C.CLG_SCRIPCD = P.SCRIP"
            " ORDER BY P.SCRIP, P.BDATE NULLS LAST, P.SDATE NULLS LAST, P.BVAL, P.SVAL")
            .arg(firm.sql, QString::fromLatin1(kFirmRows), average.arg(QStringLiteral("BQTY"), QStringLiteral("BVAL")),
                 average.arg(QStringLiteral("SQTY"), QStringLiteral("SVAL")), session.table(QStringLiteral("SHAREMST")),
                 session.table(QStringLiteral("MARKET_31JAN2018")), closingRates(session), clearingRates(session));
    Binds binds = firm.binds;
    binds.push_back({QStringLiteral("NSE"), settlement(o.nseSettlement)});
    binds.push_back({QStringLiteral("BSE"), settlement(o.bseSettlement)});
    const std::vector<Row> rows = session.con1->rows(sql, binds);

    const TotalledSection section{
        QStringLiteral("Closing Stock"),
        {QStringLiteral("Scrip Cd"), QStringLiteral("Scrip Name"), QStringLiteral("BDate"), QStringLiteral("BQty"),
         QStringLiteral("BValue"), QStringLiteral("Avg Buy Rate"), QStringLiteral("SQty"), QStringLiteral("SValue"),
         QStringLiteral("Avg Sell Rate"), QStringLiteral("SDate"), QStringLiteral("Flag"), QStringLiteral("Days"),
         QStringLiteral("FairRate"), QStringLiteral("Close Rate"), QStringLiteral("Close Value")},
        kStockGrey,
        {4, 5, 7, 8},
        QStringLiteral("** Closing Stock Totals")};
    writeTotalledSection(w, section, rows.size(), [&](std::size_t i) {
        const Row& r = rows[i];
        const bool buy = r.text("FLG") == QLatin1String("OPB");
        const QDate bdate = r.date("BDATE");
        // An open buy's age is counted to today, an open sale's is 0.
        const bool aged = !buy || bdate.isValid();
        const qint64 days = buy && aged ? bdate.daysTo(today) : 0;
        const OptDecimal fairRate = buy && aged && days >= 365 ? optNum(r, "MRATE") : std::nullopt;
        const OptDecimal clos = optNum(r, "CLOS");
        const OptDecimal bqty = optNum(r, "BQTY"), sqty = optNum(r, "SQTY");
        const Decimal8 closeValue =
            clos.value_or(Decimal8()) * (bqty.value_or(Decimal8()) + sqty.value_or(Decimal8()));
        w.text(1, r.text("SCRIP"));
        w.text(2, r.text("SH_NAME"));
        w.text(3, firmDate(bdate));
        w.text(4, firmFixed(bqty));
        w.text(5, firmFixed(optNum(r, "BVAL")));
        w.text(6, firmFixed(optNum(r, "AVG_BRATE")));
        w.text(7, firmFixed(sqty));
        w.text(8, firmFixed(optNum(r, "SVAL")));
        w.text(9, firmFixed(optNum(r, "AVG_SRATE")));
        w.text(10, firmDate(r.date("SDATE")));
        w.text(11, r.text("FLG"));
        w.text(12, Decimal8(days).toText(0));
        w.text(13, firmFixed(fairRate));
        w.text(14, firmFixed(clos));
        w.text(15, firmFixed(closeValue));
    });
}

}  // namespace tamvex::gains
