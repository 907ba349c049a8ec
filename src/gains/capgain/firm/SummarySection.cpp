#include <algorithm>
#include <map>

#include "gains/capgain/firm/FirmSections.h"

namespace tamvex::gains {

namespace {

// A sum that stays missing until a value is added, as SQL's SUM.
struct Sum {
    Decimal8 value;
    bool any = false;
    void add(const OptDecimal& v)
    {
        if (!v) return;
        value += *v;
        any = true;
    }
    void add(const Sum& s)
    {
        if (s.any) add(s.value);
    }
    OptDecimal get() const { return any ? OptDecimal(value) : std::nullopt; }
    Sum rounded(int places) const { return any ? Sum{Decimal8::fromText(value.toText(places)), true} : Sum{}; }
};

OptDecimal minus(const OptDecimal& a, const OptDecimal& b)
{
    if (!a || !b) return std::nullopt;
    return *a - *b;
}

struct TermSums {
    Sum buyQty, purchase, saleQty, sale;
};

struct ScripLine {
    QString scrip;
    std::optional<QString> name;
    TermSums lt, st, job;
};

}  // namespace

void writeSummarySection(StatementWriter& w, const std::vector<FirmTrade>& trades, int before)
{
    // Per scrip and client: delivery sums per term (purchase at the grandfathered cost), each
    // value rounded to the paisa, and the jobbing sums unrounded.
    std::map<std::pair<QString, QString>, ScripLine> lines;
    for (const FirmTrade& t : trades) {
        ScripLine& l = lines[{t.scrip, t.code}];
        l.scrip = t.scrip;
        l.name = t.name;
        TermSums& s = t.jobbing ? l.job : t.longTerm() ? l.lt : l.st;
        s.buyQty.add(t.buyQty);
        s.saleQty.add(t.saleQty);
        s.sale.add(t.saleValue());
        if (t.jobbing) {
            s.purchase.add(t.purchaseValue());
        } else {
            const OptDecimal cost = grandfatheredCost(t.buyDate, t.days(), t.buyRate, t.marketRate, t.saleRate);
            s.purchase.add(cost && t.buyQty ? OptDecimal(*cost * *t.buyQty) : std::nullopt);
        }
    }
    std::vector<const ScripLine*> order;
    for (auto& [key, l] : lines) {
        for (TermSums* s : {&l.lt, &l.st}) {
            s->purchase = s->purchase.rounded(2);
            s->sale = s->sale.rounded(2);
        }
        order.push_back(&l);
    }
    // By scrip name, scrips without one last.
    std::stable_sort(order.begin(), order.end(), [](const ScripLine* a, const ScripLine* b) {
        if (a->name.has_value() != b->name.has_value()) return a->name.has_value();
        return a->name && *a->name < *b->name;
    });

    const TotalledSection section{QStringLiteral("Capital Gain/Loss Summary"),
                                  {QStringLiteral("Scrip Code"), QStringLiteral("Scrip Name"), QStringLiteral("BQty"),
                                   QStringLiteral("PurValue"), QStringLiteral("SQty"), QStringLiteral("SellValue"),
                                   QStringLiteral("Speculation"), QStringLiteral("Short Term"), QStringLiteral("Long Term")},
                                  colour::kLightYellow,
                                  {3, 4, 5, 6, 7, 8, 9},
                                  QStringLiteral("** Capital Gain/Loss Summary Totals"),
                                  before};
    // A term's sale value less its purchase value; none (shown 0.00) without either.
    const auto gain = [](const TermSums& s) { return minus(s.sale.get(), s.purchase.get()); };
    writeTotalledSection(w, section, order.size(), [&](std::size_t i) {
        const ScripLine* l = order[i];
        Sum buyQty, purchase, saleQty, sale;
        for (const TermSums* s : {&l->lt, &l->st, &l->job}) {
            buyQty.add(s->buyQty);
            purchase.add(s->purchase);
            saleQty.add(s->saleQty);
            sale.add(s->sale);
        }
        w.text(1, l->scrip);
        w.text(2, l->name.value_or(QString()));
        w.text(3, firmFixed(buyQty.get(), 0));
        w.text(4, firmFixed(purchase.get()));
        w.text(5, firmFixed(saleQty.get()));
        w.text(6, firmFixed(sale.get()));
        w.text(7, firmFixed(gain(l->job)));
        w.text(8, firmFixed(gain(l->st)));
        w.text(9, firmFixed(gain(l->lt)));
    });
}

}  // namespace tamvex::gains
