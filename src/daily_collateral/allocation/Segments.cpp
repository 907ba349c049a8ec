#include "daily_collateral/allocation/Segments.h"

#include <cmath>

namespace tamvex::daily::allo {

namespace {
const char* const kSegmentCodes[kSegs] = {"FO", "CM", "CD", "MCX", "NCDEX", "ICEX", "NCOM", "BCOM", "SLB"};
constexpr double kMicros = 1e6;
}  // namespace

QString segCode(Seg s) { return QString::fromLatin1(kSegmentCodes[s]); }

int segOf(const QString& code)
{
    for (int i = 0; i < kSegs; ++i)
        if (code == QLatin1String(kSegmentCodes[i])) return i;
    return -1;
}

Money money(double r) { return std::llround(r * kMicros); }

Money money(const QVariant& v) { return v.isNull() ? 0 : money(v.toDouble()); }

double rupees(Money m) { return double(m) / kMicros; }

Money toPaise(Money m)
{
    constexpr Money unit = 10000;  // millionths in a paisa
    const Money whole = m / unit, rest = m % unit;
    if (rest >= unit / 2) return (whole + 1) * unit;
    if (rest <= -unit / 2) return (whole - 1) * unit;
    return whole * unit;
}

QVariant columnValue(Money m) { return m == kUnset ? QVariant() : QVariant(rupees(m)); }

}  // namespace tamvex::daily::allo
