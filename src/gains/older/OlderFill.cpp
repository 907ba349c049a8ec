#include "gains/older/OlderFill.h"

namespace tamvex::gains {

Decimal8 halfEven(const Decimal8& v, int places) { return v.rounded(places, Rounding::HalfEven); }

QString olderNumberText(const Decimal8& v) { return v.toText(); }

QString olderDateText(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("dd-MM-yyyy")) : QString(); }

QString olderFigureText(const Decimal8& v)
{
    QString t = halfEven(v, 2).toText(2);
    if (t.startsWith(QLatin1String("0.")))
        t.remove(0, 1);
    else if (t.startsWith(QLatin1String("-0.")))
        t.remove(1, 1);
    return t;
}

OlderFigures OlderRunTotals::figures() const
{
    OlderFigures f;
    f.jobbing = halfEven(jobbing, 2);
    f.longTerm = halfEven(longTerm, 2);
    f.shortTerm = halfEven(shortTerm, 2);
    f.net = halfEven(longTerm + shortTerm + jobbing, 2);
    f.stock = halfEven(stock, 2);
    f.totalPurchase = halfEven(purchase, 2);
    f.totalSale = halfEven(sale, 2);
    f.ltTurnover = halfEven(ltBuy + ltSale, 2);
    f.ltBuy = halfEven(ltBuy, 2);
    f.ltSale = halfEven(ltSale, 2);
    f.stTurnover = halfEven(stBuy + stSale, 2);
    f.stBuy = halfEven(stBuy, 2);
    f.stSale = halfEven(stSale, 2);
    f.jbTurnover = halfEven(jbTurnover, 2);
    return f;
}

void OlderScripParcels::add(OlderRunTotals& run, OlderTerm term, const Decimal8& q, const Decimal8& p, const Decimal8& s)
{
    const Decimal8 profit = s - p;
    switch (term) {
    case OlderTerm::Jobbing:
        jobbing += profit;
        run.jobbing += profit;
        run.jbTurnover += p + s;
        break;
    case OlderTerm::Long:
        longTerm += profit;
        run.longTerm += profit;
        run.ltBuy += p;
        run.ltSale += s;
        break;
    case OlderTerm::Short:
        shortTerm += profit;
        run.shortTerm += profit;
        run.stBuy += p;
        run.stSale += s;
        break;
    case OlderTerm::None:
        break;
    }
    qty += q;
    purchase += p;
    sale += s;
}

std::optional<QStringList> OlderScripParcels::close(OlderRunTotals& run, bool last)
{
    if ((purchase + sale + jobbing + longTerm + shortTerm).isZero() && !last) return std::nullopt;
    QStringList cells(5, QString());
    for (const Decimal8* v : {&qty, &purchase, &sale, &jobbing, &longTerm, &shortTerm})
        cells << olderNumberText(halfEven(*v, 2));
    cells << QString();
    run.purchase += purchase;
    run.sale += sale;
    *this = {};
    return cells;
}

void OlderScripStock::add(OlderRunTotals& run, const Decimal8& q, const Decimal8& v)
{
    qty += q;
    value += v;
    run.stock += v;
}

QStringList olderProfitCells(OlderTerm term, const Decimal8& profit)
{
    QStringList cells;
    for (OlderTerm t : {OlderTerm::Jobbing, OlderTerm::Long, OlderTerm::Short})
        cells << (term == t ? olderNumberText(halfEven(profit, 2)) : QString());
    return cells;
}

std::vector<std::pair<QString, QString>> OlderFigures::labels() const
{
    const std::pair<const char*, const Decimal8*> figures[] = {
        {"Label17", &jobbing},    {"Label6", &longTerm},    {"Label13", &shortTerm}, {"Label22", &net},
        {"Label14", &stock},      {"Label24", &totalPurchase}, {"Label25", &totalSale}, {"Label31", &ltTurnover},
        {"Label21", &ltBuy},      {"Label27", &ltSale},     {"Label32", &stTurnover}, {"Label35", &stBuy},
        {"Label36", &stSale},     {"Label33", &jbTurnover},
    };
    std::vector<std::pair<QString, QString>> out;
    for (const auto& [label, value] : figures) out.emplace_back(QString::fromLatin1(label), olderFigureText(*value));
    return out;
}

}  // namespace tamvex::gains
