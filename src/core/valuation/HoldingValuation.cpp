#include "core/valuation/HoldingValuation.h"

#include <QStringList>
#include <algorithm>

#include "core/valuation/RateDate.h"
#include "platform/db/Names.h"

namespace tamvex::valuation {

QString rateJoins(const RateRows& rows, const QString& scrip)
{
    return QStringLiteral(" LEFT JOIN %1 %3 ON %3.RATE_CODE = %5 AND %3.RDATE = %6"
                          " LEFT JOIN %2 %4 ON %4.CLG_SCRIPCD = %5 AND %4.CDATE = %6")
        .arg(rows.rateFile, rows.clgRate, Ident(rows.r), Ident(rows.c), scrip, rows.date);
}

QString price(const RateRows& rows) { return QStringLiteral("NVL(%1.CLOS, NVL(%2.CLG_RATE, 0))").arg(Ident(rows.r), Ident(rows.c)); }

QString priceOrNull(const RateRows& rows) { return QStringLiteral("NVL(%1.CLOS, %2.CLG_RATE)").arg(Ident(rows.r), Ident(rows.c)); }

QString holdingValue(const QString& quantity, const QString& price, const QString& percentage)
{
    return QStringLiteral("(%1) * (%2) * (%3) / 100.0").arg(quantity, price, percentage);
}

RateKey RateKey::onDate(const QDate& date)
{
    RateKey k;
    k.date = date;
    return k;
}

RateKey RateKey::onDates(const QDate& closing, const QDate& clearing)
{
    RateKey k = onDate(closing);
    k.ownClearingDate = true;
    k.clearingDate = clearing;
    return k;
}

RateKey RateKey::ofSettlements(const QString& closing, const QString& clearing)
{
    RateKey k;
    k.bySettlements = true;
    k.closing = closing;
    k.clearing = clearing;
    return k;
}

RateKey RateKey::settlementsStartingOn(Db& db, const QString& calendar, const QDate& date, const QString& closingKind,
                                       const QString& clearingKind)
{
    return ofSettlements(settlementStartingOn(db, calendar, closingKind, date),
                         settlementStartingOn(db, calendar, clearingKind, date));
}

namespace {

QString closingBind(const ScripRates& rates) { return Ident(rates.bind + QStringLiteral("_CLOS")); }
QString clearingBind(const ScripRates& rates) { return Ident(rates.bind + QStringLiteral("_CLG")); }

// The rows of `table` for the key, one per scrip: the first by `columns` (descending, empty last).
// Every column read is a sort column, so rows tied on all of them are alike and the window form
// and the DISTINCT ON form return the same rows.
QString oneRowPerScrip(const QString& table, const QString& scrip, const QString& keyColumn, const QString& bind,
                       const QStringList& columns, const QString& scrips, bool distinctOn)
{
    QStringList order;
    for (const QString& col : columns) order << col + QStringLiteral(" DESC NULLS LAST");
    const QString cols = columns.join(QStringLiteral(", "));
    const QString scope = scrips.isEmpty() ? QString() : QStringLiteral(" AND %1 IN (%2)").arg(scrip, scrips);
    if (distinctOn)
        return QStringLiteral("SELECT DISTINCT ON (%1) %1, %2 FROM %4 WHERE %5 = :%6%7 ORDER BY %1, %3")
            .arg(scrip, cols, order.join(QStringLiteral(", ")), table, keyColumn, bind, scope);
    return QStringLiteral("SELECT %1, %2 FROM (SELECT %1, %2, ROW_NUMBER() OVER (PARTITION BY %1 ORDER BY %3) AS RATE_ROW"
                          " FROM %4 WHERE %5 = :%6%7) RR WHERE RATE_ROW = 1")
        .arg(scrip, cols, order.join(QStringLiteral(", ")), table, keyColumn, bind, scope);
}

QString closingRows(const ScripRates& rates, bool distinctOn = false)
{
    const bool sett = rates.key.bySettlements;
    return oneRowPerScrip(rates.rateFile, QStringLiteral("RATE_CODE"), sett ? QStringLiteral("RATE_SETTNO") : QStringLiteral("RDATE"),
                          sett ? closingBind(rates) : Ident(rates.bind),
                          {QStringLiteral("CLOS"), QStringLiteral("RATE_VAR"), QStringLiteral("RATE_VAR_NEW"),
                           QStringLiteral("RATE_VAR_NOELM")},
                          rates.scrips, distinctOn);
}

QString clearingRows(const ScripRates& rates, bool distinctOn = false)
{
    const bool sett = rates.key.bySettlements;
    return oneRowPerScrip(rates.clgRate, QStringLiteral("CLG_SCRIPCD"), sett ? QStringLiteral("CLG_SETTNO") : QStringLiteral("CDATE"),
                          sett || rates.key.ownClearingDate ? clearingBind(rates) : Ident(rates.bind),
                          {QStringLiteral("CLG_RATE"), QStringLiteral("RATE_VAR"), QStringLiteral("RATE_VAR_NOELM")}, rates.scrips,
                          distinctOn);
}

// NVL(a, NVL(b, ... last)) over the column expressions.
QString firstOf(const QStringList& exprs, const QString& last)
{
    QString out = last;
    for (auto it = exprs.crbegin(); it != exprs.crend(); ++it)
        out = out.isEmpty() ? *it : QStringLiteral("NVL(%1, %2)").arg(*it, out);
    return out;
}

QStringList haircutColumns(const ScripRates& rates, Haircut source)
{
    const QString r = Ident(rates.r), c = Ident(rates.c);
    auto col = [](const QString& alias, const char* name) { return alias + QLatin1Char('.') + QLatin1String(name); };
    switch (source) {
    case Haircut::RateVar: return {col(r, "RATE_VAR"), col(c, "RATE_VAR")};
    case Haircut::NoElm: return {col(r, "RATE_VAR_NOELM"), col(c, "RATE_VAR_NOELM")};
    case Haircut::VarNew: return {col(r, "RATE_VAR_NEW"), col(c, "RATE_VAR")};
    case Haircut::EnVarNew:
        return {QStringLiteral("CASE WHEN NVL(%1.RATE_VAR_NEW, 0) <> 0 THEN %1.RATE_VAR_NEW ELSE %1.RATE_VAR_NOELM END").arg(r),
                col(c, "RATE_VAR_NOELM")};
    case Haircut::NoElmChain:
        return {col(r, "RATE_VAR_NOELM"), col(r, "RATE_VAR"), col(c, "RATE_VAR_NOELM"), col(c, "RATE_VAR")};
    case Haircut::PositiveVarNew:
        return {QStringLiteral("CASE WHEN %1.RATE_VAR_NEW > 0 THEN %1.RATE_VAR_NEW ELSE %1.RATE_VAR_NOELM END").arg(r),
                col(c, "RATE_VAR")};
    case Haircut::NonZeroNoElm:
        return {QStringLiteral("NULLIF(CASE WHEN NVL(%1.RATE_VAR_NEW, 0) <> 0 THEN %1.RATE_VAR_NEW"
                               " WHEN NVL(%1.RATE_VAR_NOELM, 0) <> 0 THEN %1.RATE_VAR_NOELM ELSE NVL(%1.RATE_VAR, 0) END, 0)")
                    .arg(r),
                col(c, "RATE_VAR_NOELM")};
    }
    return {};
}

}  // namespace

void addRateBinds(const ScripRates& rates, Binds& binds)
{
    if (rates.key.bySettlements) {
        binds.push_back({closingBind(rates), rates.key.closing});
        binds.push_back({clearingBind(rates), rates.key.clearing});
    } else {
        binds.push_back({Ident(rates.bind), rates.key.date});
        if (rates.key.ownClearingDate) binds.push_back({clearingBind(rates), rates.key.clearingDate});
    }
}

QString rateJoins(const ScripRates& rates, const QString& scrip)
{
    return QStringLiteral(" LEFT JOIN (%1) %3 ON %3.RATE_CODE = %5 LEFT JOIN (%2) %4 ON %4.CLG_SCRIPCD = %5")
        .arg(closingRows(rates), clearingRows(rates), Ident(rates.r), Ident(rates.c), scrip);
}

QString rateJoinsDistinctOn(const ScripRates& rates, const QString& scrip)
{
    return QStringLiteral(" LEFT JOIN (%1) %3 ON %3.RATE_CODE = %5 LEFT JOIN (%2) %4 ON %4.CLG_SCRIPCD = %5")
        .arg(closingRows(rates, true), clearingRows(rates, true), Ident(rates.r), Ident(rates.c), scrip);
}

QString rateCtes(const ScripRates& rates)
{
    return QStringLiteral("%3 AS (%1), %4 AS (%2)").arg(closingRows(rates), clearingRows(rates), Ident(rates.r), Ident(rates.c));
}

QString price(const ScripRates& rates)
{
    return QStringLiteral("NVL(%1.CLOS, NVL(%2.CLG_RATE, 0))").arg(Ident(rates.r), Ident(rates.c));
}

QString priceOrNull(const ScripRates& rates)
{
    return QStringLiteral("NVL(%1.CLOS, %2.CLG_RATE)").arg(Ident(rates.r), Ident(rates.c));
}

QString haircut(const ScripRates& rates, Haircut source) { return firstOf(haircutColumns(rates, source), QStringLiteral("0")); }

QString haircutOrNull(const ScripRates& rates, Haircut source) { return firstOf(haircutColumns(rates, source), QString()); }

std::map<QString, double> scripPricesOn(Db& db, const QString& rateFile, const QString& clgRate, const QDate& date)
{
    std::map<QString, double> out;
    if (!date.isValid()) return out;
    const ScripRates rates{rateFile, clgRate, RateKey::onDate(date)};
    Binds binds;
    addRateBinds(rates, binds);
    Result r = db.query(QStringLiteral("WITH %1 SELECT X.SC, %2 FROM (SELECT RATE_CODE AS SC FROM R UNION SELECT CLG_SCRIPCD FROM C) X"
                                       " LEFT JOIN R ON R.RATE_CODE = X.SC LEFT JOIN C ON C.CLG_SCRIPCD = X.SC")
                            .arg(rateCtes(rates), price(rates)),
                        binds);
    while (r.next()) out.emplace(r.row().text(0), r.row().num(1));
    return out;
}

std::map<QString, DatedPrice> scripPricesOnOrBefore(Db& db, const QString& rateFile, const QString& clgRate, const QDate& date,
                                                    const QStringList& scrips)
{
    std::map<QString, DatedPrice> out;
    if (!date.isValid()) return out;
    const std::map<QString, double> onDate = scripPricesOn(db, rateFile, clgRate, date);
    QStringList missing;
    for (const QString& scrip : scrips) {
        if (const auto p = onDate.find(scrip); p != onDate.end() && p->second > 0) out[scrip] = {p->second, date};
        else if (!missing.contains(scrip)) missing << scrip;
    }
    // The scrips without a rate that day, a bounded number of binds a statement; each looked up
    // through the rate tables' (scrip, date) indexes.
    constexpr qsizetype kChunk = 200;
    for (qsizetype at = 0; at < missing.size(); at += kChunk) {
        Binds binds{{QStringLiteral("D"), date}};
        QStringList wanted;
        for (qsizetype i = at; i < std::min(missing.size(), at + kChunk); ++i) {
            const QString name = QStringLiteral("S%1").arg(i - at);
            wanted << QStringLiteral("SELECT :%1 AS SC").arg(name);
            binds.push_back({name, missing[i]});
        }
        Result r = db.query(
            QStringLiteral("SELECT X.SC, X.RD, (SELECT MAX(R.CLOS) FROM %1 R WHERE R.RATE_CODE = X.SC AND R.RDATE = X.RD),"
                           " X.CD, (SELECT MAX(C.CLG_RATE) FROM %2 C WHERE C.CLG_SCRIPCD = X.SC AND C.CDATE = X.CD)"
                           " FROM (SELECT W.SC,"
                           " (SELECT MAX(R.RDATE) FROM %1 R WHERE R.RATE_CODE = W.SC AND R.RDATE < :D AND R.CLOS > 0) AS RD,"
                           " (SELECT MAX(C.CDATE) FROM %2 C WHERE C.CLG_SCRIPCD = W.SC AND C.CDATE < :D AND C.CLG_RATE > 0) AS CD"
                           " FROM (%3) W) X")
                .arg(rateFile, clgRate, wanted.join(QStringLiteral(" UNION ALL "))),
            binds);
        while (r.next()) {
            const Row& x = r.row();
            const QDate closing = x.isNull(1) ? QDate() : x.date(1);
            const QDate clearing = x.isNull(3) ? QDate() : x.date(3);
            if (closing.isValid() && (!clearing.isValid() || closing >= clearing)) out[x.text(0)] = {x.num(2), closing};
            else if (clearing.isValid()) out[x.text(0)] = {x.num(4), clearing};
        }
    }
    return out;
}

}  // namespace tamvex::valuation
