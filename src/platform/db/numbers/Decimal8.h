// Exact amounts: a fixed-point decimal of 8 places, for sums and roundings that must come
// out as the database's ROUND would give them, never as a double's binary noise does.
#pragma once

#include <QString>
#include <compare>

namespace tamvex {

enum class Rounding {
    HalfAwayFromZero,  // ROUND of both engines: 2.675 -> 2.68, -0.005 -> -0.01
    HalfEven,          // a half to the even digit: 2.665 -> 2.66, 2.675 -> 2.68
};

class Decimal8 {
public:
    static constexpr int kPlaces = 8;

    constexpr Decimal8() = default;
    Decimal8(int whole) : Decimal8(qint64(whole)) {}
    Decimal8(qint64 whole);
    Decimal8(double) = delete;  // fromDouble says how a double is read

    // A double from the database read as its decimal of 15 significant digits (the reading
    // of SQL ROUND and of the Db's number text: 1.005 is 1.005, not 1.00499...), rounded
    // once to `places` (0 to 8). Throws std::range_error for NaN, infinities and sizes of
    // 10^18 or more.
    static Decimal8 fromDouble(double v, int places = kPlaces, Rounding r = Rounding::HalfAwayFromZero);
    // Plain decimal text ("-12.5", ".75", "1200", "+3."), at most 8 decimals; no exponent,
    // no spaces, no separators. Throws std::range_error otherwise.
    static Decimal8 fromText(const QString& text);
    // units / 10^8.
    static Decimal8 fromUnits(__int128 units);

    __int128 units() const { return units_; }
    // The nearest double (its 15-digit text is this decimal when it has at most 15 digits).
    double toDouble() const;
    // Plain text without trailing zeros: "1250.5", "-0.3", "0", "6004.998".
    QString toText() const;
    // Rounded to `places` (0 to 8) and written with exactly that many decimals: "6005.00".
    QString toText(int places, Rounding r = Rounding::HalfAwayFromZero) const;
    // The same text appended to `out`, without a string of its own (lines built field by field).
    void appendText(QString& out, int places, Rounding r = Rounding::HalfAwayFromZero) const;

    // Rounded to `places` (0 to 8) decimals, once, on the exact value.
    Decimal8 rounded(int places, Rounding r = Rounding::HalfAwayFromZero) const;
    // this / d rounded to `places` (0 to 8) decimals, once, on the exact quotient.
    // Throws std::domain_error when d is 0.
    Decimal8 dividedBy(const Decimal8& d, int places, Rounding r = Rounding::HalfAwayFromZero) const;

    bool isZero() const { return units_ == 0; }
    int sign() const { return units_ > 0 ? 1 : units_ < 0 ? -1 : 0; }
    Decimal8 abs() const { return units_ < 0 ? -*this : *this; }

    // Exact, or std::range_error when the result reaches 10^18. A product with more than
    // 8 decimals rounds half away from zero at the 8th.
    Decimal8 operator-() const;
    Decimal8 operator+(const Decimal8& o) const;
    Decimal8 operator-(const Decimal8& o) const;
    Decimal8 operator*(const Decimal8& o) const;
    Decimal8& operator+=(const Decimal8& o) { return *this = *this + o; }
    Decimal8& operator-=(const Decimal8& o) { return *this = *this - o; }

    friend bool operator==(const Decimal8&, const Decimal8&) = default;
    friend std::strong_ordering operator<=>(const Decimal8& a, const Decimal8& b)
    {
        return a.units_ <=> b.units_;
    }

private:
    __int128 units_ = 0;
};

// The database's CEIL of a double, as a whole number: the value's decimal of 15
// significant digits (so a quotient that is whole but for binary noise gives that whole
// number), then the ceiling. Throws std::range_error for NaN, infinities and ceilings
// outside the 32-bit range.
qint32 OracleCeil(double v);

}  // namespace tamvex
