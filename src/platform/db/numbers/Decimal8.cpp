#include "platform/db/numbers/Decimal8.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <stdexcept>
#include <string>

namespace tamvex {

namespace {

using Int128 = __int128;

constexpr Int128 tenTo(int n)
{
    Int128 p = 1;
    for (int i = 0; i < n; ++i) p *= 10;
    return p;
}

constexpr Int128 kUnitsPerOne = tenTo(Decimal8::kPlaces);
constexpr Int128 kUnitsLimit = tenTo(18 + Decimal8::kPlaces);  // |value| < 10^18

[[noreturn]] void decimalOutOfRange(const char* what)
{
    throw std::range_error(std::string("Decimal8: ") + what + " out of range");
}

Int128 checkedUnits(Int128 units)
{
    if (units <= -kUnitsLimit || units >= kUnitsLimit) decimalOutOfRange("value");
    return units;
}

void checkDecimalPlaces(int places)
{
    if (places < 0 || places > Decimal8::kPlaces) throw std::range_error("Decimal8: places must be 0 to 8");
}

// num / den (den > 0) rounded to a whole number.
Int128 roundedQuotient(Int128 num, Int128 den, Rounding r)
{
    Int128 q = num / den;
    const Int128 rem = num % den;
    const Int128 twice = (rem < 0 ? -rem : rem) * 2;
    const bool away = twice > den || (twice == den && (r == Rounding::HalfAwayFromZero || q % 2 != 0));
    if (away) q += num < 0 ? -1 : 1;
    return q;
}

// A finite non-zero double as the decimal of its 15 significant digits:
// |v| = digits * 10^exponent, digits below 10^15.
struct Digits15 {
    bool negative = false;
    qint64 digits = 0;
    int exponent = 0;
};

Digits15 digits15(double v)
{
    Digits15 d;
    char buf[48];
    // As printf's "%.14e" (to_chars with a precision is specified so), without its cost.
    const auto end = std::to_chars(buf, buf + sizeof buf - 1, std::fabs(v), std::chars_format::scientific, 14).ptr;
    *end = '\0';  // d.dddddddddddddde+XX
    std::string digits(1, buf[0]);
    digits.append(buf + 2, 14);
    d.negative = v < 0;
    d.digits = std::stoll(digits);
    d.exponent = std::atoi(buf + 17) - 14;
    return d;
}

std::string wholeDigits(Int128 n)  // n >= 0
{
    if (n <= Int128(std::numeric_limits<quint64>::max())) {
        char buf[24];
        const auto end = std::to_chars(buf, buf + sizeof buf, quint64(n)).ptr;
        return std::string(buf, end);
    }
    std::string s;
    do {
        s.insert(s.begin(), char('0' + int(n % 10)));
        n /= 10;
    } while (n > 0);
    return s;
}

}  // namespace

Decimal8::Decimal8(qint64 whole) : units_(checkedUnits(Int128(whole) * kUnitsPerOne)) {}

Decimal8 Decimal8::fromUnits(__int128 units)
{
    Decimal8 d;
    d.units_ = checkedUnits(units);
    return d;
}

Decimal8 Decimal8::fromDouble(double v, int places, Rounding r)
{
    checkDecimalPlaces(places);
    if (!std::isfinite(v)) decimalOutOfRange("number");
    if (v == 0) return {};
    const Digits15 d = digits15(v);
    if (d.exponent + 14 >= 18) decimalOutOfRange("number");
    const int shift = d.exponent + places;  // digits * 10^shift counts units of 10^-places
    Int128 n = d.digits;
    if (shift >= 0) n *= tenTo(shift);
    else n = -shift > 20 ? 0 : roundedQuotient(n, tenTo(-shift), r);
    return fromUnits((d.negative ? -n : n) * tenTo(kPlaces - places));
}

Decimal8 Decimal8::fromText(const QString& text)
{
    const auto refuse = [&]() -> Decimal8 {
        throw std::range_error("Decimal8: not a plain number: " + text.toStdString());
    };
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+')))
        negative = text[i++] == QLatin1Char('-');
    Int128 units = 0;
    int digits = 0, decimals = -1;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c == '.' && decimals < 0) {
            decimals = 0;
            continue;
        }
        if (c < '0' || c > '9') return refuse();
        if (decimals >= 0 && ++decimals > kPlaces) return refuse();
        units = units * 10 + (c - '0');
        if (units >= kUnitsLimit) return refuse();
        ++digits;
    }
    if (digits == 0) return refuse();
    units *= tenTo(kPlaces - (decimals < 0 ? 0 : decimals));
    return fromUnits(negative ? -units : units);
}

double Decimal8::toDouble() const
{
    constexpr Int128 exact = Int128(1) << 53;  // doubles hold these integers exactly
    if (units_ > -exact && units_ < exact) return double(units_) / double(kUnitsPerOne);
    return std::strtod(toText().toLatin1().constData(), nullptr);
}

QString Decimal8::toText() const
{
    if (units_ == 0) return QStringLiteral("0");
    QString t = toText(kPlaces, Rounding::HalfAwayFromZero);
    const qsizetype dot = t.indexOf(QLatin1Char('.'));
    qsizetype n = t.size();
    while (n > dot + 1 && t[n - 1] == QLatin1Char('0')) --n;
    t.truncate(n == dot + 1 ? dot : n);
    return t;
}

QString Decimal8::toText(int places, Rounding r) const
{
    QString t;
    appendText(t, places, r);
    return t;
}

void Decimal8::appendText(QString& out, int places, Rounding r) const
{
    checkDecimalPlaces(places);
    // Most amounts already have no more decimals than asked: nothing to round.
    constexpr Int128 small = Int128(1) << 62;
    const qint64 step = qint64(tenTo(kPlaces - places));
    const bool exact = units_ > -small && units_ < small && qint64(units_) % step == 0;
    const Int128 u = exact ? units_ : rounded(places, r).units_;
    const Int128 a = u < 0 ? -u : u;
    if (a <= Int128(std::numeric_limits<quint64>::max())) {
        // The same text in 64-bit arithmetic.
        constexpr quint64 one = quint64(kUnitsPerOne);
        char buf[40];
        char* p = buf;
        if (u < 0) *p++ = '-';
        p = std::to_chars(p, buf + sizeof buf, quint64(a) / one).ptr;
        if (places > 0) {
            quint64 frac = quint64(a) % one;
            char digits[kPlaces];
            for (int i = kPlaces - 1; i >= 0; --i, frac /= 10) digits[i] = char('0' + frac % 10);
            *p++ = '.';
            for (int i = 0; i < places; ++i) *p++ = digits[i];
        }
        out.append(QLatin1StringView(buf, qsizetype(p - buf)));
        return;
    }
    std::string s = u < 0 ? "-" : "";
    s += wholeDigits(a / kUnitsPerOne);
    if (places > 0) {
        std::string frac = wholeDigits(a % kUnitsPerOne + kUnitsPerOne).substr(1);  // 8 digits
        s += '.';
        s.append(frac, 0, size_t(places));
    }
    out.append(QLatin1StringView(s.data(), qsizetype(s.size())));
}

Decimal8 Decimal8::rounded(int places, Rounding r) const
{
    checkDecimalPlaces(places);
    const Int128 step = tenTo(kPlaces - places);
    return fromUnits(roundedQuotient(units_, step, r) * step);
}

Decimal8 Decimal8::dividedBy(const Decimal8& d, int places, Rounding r) const
{
    checkDecimalPlaces(places);
    if (d.units_ == 0) throw std::domain_error("Decimal8: division by zero");
    Int128 num = units_ * tenTo(places), den = d.units_;
    if (den < 0) num = -num, den = -den;
    const Int128 q = roundedQuotient(num, den, r);
    const Int128 limit = tenTo(18 + places);
    if (q <= -limit || q >= limit) decimalOutOfRange("quotient");
    return fromUnits(q * tenTo(kPlaces - places));
}

Decimal8 Decimal8::operator-() const { return fromUnits(-units_); }
Decimal8 Decimal8::operator+(const Decimal8& o) const { return fromUnits(units_ + o.units_); }
Decimal8 Decimal8::operator-(const Decimal8& o) const { return fromUnits(units_ - o.units_); }

Decimal8 Decimal8::operator*(const Decimal8& o) const
{
    // Operands stay below 10^26 units: a product that does not fit 128 bits is out of
    // range anyway.
    Int128 p;
    if (__builtin_mul_overflow(units_, o.units_, &p)) decimalOutOfRange("product");
    return fromUnits(roundedQuotient(p, kUnitsPerOne, Rounding::HalfAwayFromZero));
}

qint32 OracleCeil(double v)
{
    if (!std::isfinite(v)) decimalOutOfRange("ceiling of a number");
    if (v == 0) return 0;
    const Digits15 d = digits15(v);
    if (d.exponent + 14 >= 10) decimalOutOfRange("ceiling");
    Int128 whole;
    if (d.exponent >= 0) {
        whole = Int128(d.digits) * tenTo(d.exponent);
        if (d.negative) whole = -whole;
    } else {
        const Int128 p = tenTo(std::min(-d.exponent, 20));
        whole = Int128(d.digits) / p;
        const bool fraction = Int128(d.digits) % p != 0;
        if (d.negative) whole = -whole;  // towards zero is up
        else if (fraction) ++whole;
    }
    if (whole < std::numeric_limits<qint32>::min() || whole > std::numeric_limits<qint32>::max())
        decimalOutOfRange("ceiling");
    return qint32(whole);
}

}  // namespace tamvex
