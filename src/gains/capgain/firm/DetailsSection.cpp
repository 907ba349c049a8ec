#include <algorithm>

#include "gains/capgain/firm/FirmSections.h"

namespace tamvex::gains {

namespace {

OptDecimal round2(const OptDecimal& v)
{
    if (!v) return std::nullopt;
    return v->rounded(2);
}

OptDecimal difference(const OptDecimal& a, const OptDecimal& b)
{
    if (!a || !b) return std::nullopt;
    return *a - *b;
}

// Ascending with missing values last (descending: first), 0 for equal.
template <class T>
int compareOpt(const std::optional<T>& a, const std::optional<T>& b)
{
    if (a.has_value() != b.has_value()) return a.has_value() ? -1 : 1;
    if (!a || *a == *b) return 0;
    return *a < *b ? -1 : 1;
}

int compareDate(const QDate& a, const QDate& b)
{
    return compareOpt(a.isValid() ? std::optional<QDate>(a) : std::nullopt, b.isValid() ? std::optional<QDate>(b) : std::nullopt);
}

}  // namespace

void writeDetailsSection(StatementWriter& w, const std::vector<FirmTrade>& trades)
{
    std::vector<const FirmTrade*> order;
    for (const FirmTrade& t : trades) order.push_back(&t);
    // Scrip name, buy date, sale date, buy rate ascending, sale rate descending; the scrip
    // code last so that both engines list equal rows alike.
    std::stable_sort(order.begin(), order.end(), [](const FirmTrade* a, const FirmTrade* b) {
        if (const int c = compareOpt(a->name, b->name)) return c < 0;
        if (const int c = compareDate(a->buyDate, b->buyDate)) return c < 0;
        if (const int c = compareDate(a->saleDate, b->saleDate)) return c < 0;
        if (const int c = compareOpt(a->buyRate, b->buyRate)) return c < 0;
        if (const int c = compareOpt(a->saleRate, b->saleRate)) return c > 0;
        return a->scrip < b->scrip;
    });

    const TotalledSection section{
        QStringLiteral("Capital Gain/Loss Details"),
        {QStringLiteral("Scrip Cd"), QStringLiteral("Scrip Name"), QStringLiteral("BDate"), QStringLiteral("BQty"),
         QStringLiteral("Buy Rate"), QStringLiteral("BValue"), QStringLiteral("SDate"), QStringLiteral("SQty"),
         QStringLiteral("Sell Rate"), QStringLiteral("SValue"), QStringLiteral("Days"), QStringLiteral("Speculation"),
         QStringLiteral("ShortTerm"), QStringLiteral("Long Term(On cost)"), QStringLiteral("Long Term (on Grandfathering Basis)"),
         QStringLiteral("Date31012018")},
        colour::kLavender,
        {4, 6, 8, 10, 12, 13, 14, 15},
        QStringLiteral("** Capital Gain/Loss Details Totals")};
    writeTotalledSection(w, section, order.size(), [&](std::size_t i) {
        const FirmTrade* t = order[i];
        const OptDecimal purchase = t->purchaseValue(), sale = t->saleValue();
        const OptDecimal gain = round2(difference(sale, purchase));
        const bool longTerm = t->longTerm();
        const OptDecimal zero = Decimal8();
        const OptDecimal speculation = t->jobbing ? gain : zero;
        const OptDecimal shortTerm = !t->jobbing && !longTerm ? gain : zero;
        const OptDecimal longOnCost = longTerm ? gain : zero;
        OptDecimal longGrandfathered = longOnCost;
        if (grandfathered(t->buyDate, t->days())) {
            const OptDecimal cost = grandfatheredCost(t->buyDate, t->days(), t->buyRate, t->marketRate, t->saleRate);
            longGrandfathered = difference(sale, cost && t->buyQty ? OptDecimal(*cost * *t->buyQty) : std::nullopt);
        }
        const OptDecimal date31 = longOnCost && *longOnCost != Decimal8() ? t->marketRate : zero;
        w.text(1, t->scrip);
        w.text(2, t->name.value_or(QString()));
        w.text(3, firmDate(t->buyDate));
        w.text(4, firmFixed(t->buyQty));
        w.text(5, firmFixed(t->buyRate));
        w.text(6, firmFixed(round2(purchase)));
        w.text(7, firmDate(t->saleDate));
        w.text(8, firmFixed(t->saleQty));
        w.text(9, firmFixed(t->saleRate));
        w.text(10, firmFixed(round2(sale)));
        w.text(11, firmFixed(t->days() ? OptDecimal(Decimal8(*t->days())) : std::nullopt, 0));
        w.text(12, firmFixed(speculation));
        w.text(13, firmFixed(shortTerm));
        w.text(14, firmFixed(longOnCost));
        w.text(15, firmFixed(longGrandfathered));
        w.text(16, firmFixed(date31));
    });
}

}  // namespace tamvex::gains
