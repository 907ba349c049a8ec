#include "daily_margin/calc/DepositAllocation.h"

namespace tamvex::dmargin {

namespace {

bool pledgeExchange(const QString& exch)
{
    return exch == QLatin1String("MCX") || exch == QLatin1String("NCDEX") || exch == QLatin1String("ICEX");
}

QString listedRank(const QString& exch)
{
    static const char* const kCodes[][2] = {{"NSE-SX", "B1"}, {"MCX", "B2"}, {"NCDEX", "B3"},
                                            {"NCOM", "B4"},   {"BCOM", "B5"}, {"ICEX", "B6"}};
    for (const auto& c : kCodes)
        if (exch == QLatin1String(c[0])) return QString::fromLatin1(c[1]);
    return exch;
}

}  // namespace

QString mainRank(const QString& exch)
{
    if (exch == QLatin1String("NSE")) return QStringLiteral("A");
    if (exch == QLatin1String("NFO")) return QStringLiteral("B");
    return listedRank(exch);
}

QString peakRank(const QString& exch)
{
    if (exch == QLatin1String("NFO")) return QStringLiteral("A");
    if (exch == QLatin1String("NSE")) return QStringLiteral("C");
    return listedRank(exch);
}

QString firstRank(const QString& exch)
{
    const QString r = mainRank(exch);
    return r == QLatin1String("B4") || r == QLatin1String("B5") || r == QLatin1String("B6") ? exch : r;
}

std::vector<Allotted> simpleWalk(const std::vector<double>& amounts, double deposit)
{
    std::vector<Allotted> out;
    double left = deposit;
    for (double a : amounts) {
        Allotted x;
        if (left > a) {
            x.allocation = a;
            left -= a;
        } else {
            x.allocation = left;
            left = 0;
        }
        x.remaining = left;
        out.push_back(x);
    }
    return out;
}

std::vector<Allotted> depositWalk(const std::vector<RequirementRow>& rows, double deposit, double pledge,
                                  std::optional<double> nseEpi)
{
    std::vector<Allotted> out;
    double r = deposit, q = pledge;
    for (const RequirementRow& row : rows) {
        const bool epiRow = nseEpi && row.exch == QLatin1String("NSE");
        const bool pledged = !epiRow && pledgeExchange(row.exch);
        const double p = epiRow ? *nseEpi : pledged ? q : 0;
        const double t = row.total;
        Allotted x;
        if (r + p > t) {
            x.allocation = t;
            if (t <= p) {
                if (pledged) q = p - t;
            } else {
                r = r + p - t;
                if (pledged) q = 0;
            }
        } else {
            x.allocation = r + p;
            r = 0;
            if (pledged) q = 0;
        }
        x.remaining = r;
        out.push_back(x);
    }
    return out;
}

std::vector<PeakCharge> peakWalk(const std::vector<double>& peaks, double shortfall)
{
    std::vector<PeakCharge> out;
    double s = shortfall;
    for (double k : peaks) {
        if (s == 0) break;
        if (s <= k) {
            out.push_back({false, s});
            s = 0;
        } else {
            out.push_back({true, 0});
            s -= k;
        }
    }
    return out;
}

}  // namespace tamvex::dmargin
