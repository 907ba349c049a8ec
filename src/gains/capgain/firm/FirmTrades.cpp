#include "core/session/Session.h"
#include "gains/FirmArrangement.h"
#include "gains/capgain/firm/FirmSections.h"

namespace tamvex::gains {

std::optional<qint64> FirmTrade::days() const
{
    if (!buyDate.isValid() || !saleDate.isValid()) return std::nullopt;
    return buyDate.daysTo(saleDate);
}

namespace {

OptDecimal times(const OptDecimal& a, const OptDecimal& b)
{
    if (!a || !b) return std::nullopt;
    return *a * *b;
}

}  // namespace

OptDecimal FirmTrade::purchaseValue() const { return times(buyQty, buyRate); }
OptDecimal FirmTrade::saleValue() const { return times(saleQty, saleRate); }

OptDecimal optNum(const Row& r, const char* col)
{
    if (r.isNull(col)) return std::nullopt;
    return Decimal8::fromDouble(r.num(col));
}

std::optional<QString> optText(const Row& r, const char* col)
{
    if (r.isNull(col)) return std::nullopt;
    return r.text(col);
}

QString firmDate(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("dd-MM-yyyy")) : QString(); }

QString firmFixed(const OptDecimal& v, int places) { return (v ? *v : Decimal8()).toText(places); }

std::vector<FirmTrade> firmTrades(Session& session, const QString& client)
{
    const FirmArrangement firm = firmArrangement(*session.con1, client);
    // Sold parcels grouped by scrip, buy date and rate, sale date and rate; jobbing lines one by one.
    const QString sql =
        QStringLiteral(
            "WITH %1, "
            "FIRM_TRADES AS ("
            "SELECT 'SQ' AS KIND, F.TRN_SCRIP AS SCRIP, F.TRN_CLIENTCD AS CODE, F.TRN_DATE AS BDATE, F.TRN_SDATE AS SDATE,"
            " SUM(F.TRN_QTY) AS BQTY, F.TRN_MKTRATE AS BRATE, SUM(F.TRN_BALQTY) AS SQTY, F.BADLA_RATE AS SRATE, M.MRATE"
            " FROM %2 F LEFT JOIN %3 M ON M.TRN_SCRIP = F.TRN_SCRIP WHERE F.FLG1 = 'NW'"
            " GROUP BY F.TRN_SCRIP, F.TRN_CLIENTCD, F.TRN_DATE, F.TRN_SDATE, F.TRN_MKTRATE, F.BADLA_RATE, M.MRATE"
            " UNION ALL "
            "SELECT 'JOB', TRN_SCRIP, TRN_CLIENTCD, TRN_DATE, TRN_SDATE, TRN_BALQTY, BADLA_RATE, TRN_QTY, TRN_MKTRATE, 0"
            " FROM %2 WHERE BROKTYPE <> 'DL' AND FLG1 = 'O') "
            "SELECT T.*, S.SH_NAME FROM FIRM_TRADES T LEFT JOIN %4 S ON S.SH_CODE = T.SCRIP")
            .arg(firm.sql, QString::fromLatin1(kFirmRows), session.table(QStringLiteral("MARKET_31JAN2018")),
                 session.table(QStringLiteral("SHAREMST")));
    std::vector<FirmTrade> out;
    for (const Row& r : session.con1->rows(sql, firm.binds)) {
        FirmTrade t;
        t.jobbing = r.text("KIND") == QLatin1String("JOB");
        t.scrip = r.text("SCRIP");
        t.code = r.text("CODE");
        t.name = optText(r, "SH_NAME");
        t.buyDate = r.date("BDATE");
        t.saleDate = r.date("SDATE");
        t.buyQty = optNum(r, "BQTY");
        t.buyRate = optNum(r, "BRATE");
        t.saleQty = optNum(r, "SQTY");
        t.saleRate = optNum(r, "SRATE");
        t.marketRate = optNum(r, "MRATE");
        out.push_back(std::move(t));
    }
    return out;
}

}  // namespace tamvex::gains
