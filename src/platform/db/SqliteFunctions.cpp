#include "platform/db/SqliteFunctions.h"

#include <sqlite3.h>

#include <QDate>
#include <QString>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <utility>

#include "platform/db/DateText.h"
#include "platform/db/Db.h"
#include "platform/db/ResultImpl.h"
#include "platform/db/numbers/NumberText.h"

namespace tamvex {

namespace {

// A function's own error, reported to SQLite as the statement's error.
struct FnError {
    std::string msg;
};

[[noreturn]] void fnError(const char* fn, const char* what)
{
    throw FnError{std::string(fn) + ": " + what};
}

using Fn = void (*)(sqlite3_context*, int, sqlite3_value**);

void trampoline(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    const Fn f = reinterpret_cast<Fn>(sqlite3_user_data(ctx));
    try {
        f(ctx, argc, argv);
    } catch (const FnError& e) {
        sqlite3_result_error(ctx, e.msg.c_str(), -1);
    } catch (const std::bad_alloc&) {
        sqlite3_result_error_nomem(ctx);
    } catch (const std::exception& e) {
        sqlite3_result_error(ctx, e.what(), -1);
    }
}

bool isNull(sqlite3_value* v) { return sqlite3_value_type(v) == SQLITE_NULL; }

// ---- numbers ----

struct Num {
    bool isInt = true;
    qint64 i = 0;
    double d = 0;
    double value() const { return isInt ? double(i) : d; }
};

// Parses blank-trimmed decimal text ("12", "-1.5", ".5", "1e3"); false when not a number.
bool parseNumber(const char* s, int len, Num& out)
{
    int b = 0, e = len;
    while (b < e && (s[b] == ' ' || s[b] == '\t' || s[b] == '\r' || s[b] == '\n')) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r' || s[e - 1] == '\n')) --e;
    if (b == e) return false;
    int p = b;
    if (s[p] == '+' || s[p] == '-') ++p;
    int digits = 0;
    bool plain = true;
    while (p < e && s[p] >= '0' && s[p] <= '9') ++p, ++digits;
    if (p < e && s[p] == '.') {
        plain = false;
        ++p;
        while (p < e && s[p] >= '0' && s[p] <= '9') ++p, ++digits;
    }
    if (digits == 0) return false;
    if (p < e && (s[p] == 'e' || s[p] == 'E')) {
        plain = false;
        ++p;
        if (p < e && (s[p] == '+' || s[p] == '-')) ++p;
        int ed = 0;
        while (p < e && s[p] >= '0' && s[p] <= '9') ++p, ++ed;
        if (ed == 0) return false;
    }
    if (p != e) return false;
    const std::string text(s + b, size_t(e - b));
    if (plain) {
        errno = 0;
        char* end = nullptr;
        const long long n = std::strtoll(text.c_str(), &end, 10);
        if (errno == 0 && end && *end == 0) {
            out.isInt = true;
            out.i = n;
            return true;
        }
    }
    out.isInt = false;
    out.d = std::strtod(text.c_str(), nullptr);
    return true;
}

// The argument as a number; false for NULL; an error for text that is not a number.
bool getNum(sqlite3_value* v, Num& out, const char* fn)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL: return false;
    case SQLITE_INTEGER:
        out.isInt = true;
        out.i = sqlite3_value_int64(v);
        return true;
    case SQLITE_FLOAT:
        out.isInt = false;
        out.d = sqlite3_value_double(v);
        return true;
    default: {
        const char* s = reinterpret_cast<const char*>(sqlite3_value_text(v));
        if (!s || !parseNumber(s, sqlite3_value_bytes(v), out)) fnError(fn, "invalid number");
        return true;
    }
    }
}

// Integer part of a numeric argument (Oracle truncates positions and lengths).
bool getInt(sqlite3_value* v, qint64& out, const char* fn)
{
    Num n;
    if (!getNum(v, n, fn)) return false;
    if (n.isInt) {
        out = n.i;
    } else {
        const double t = std::trunc(n.d);
        if (std::isnan(t)) fnError(fn, "invalid number");
        out = t >= 9.2e18 ? std::numeric_limits<qint64>::max()
              : t <= -9.2e18 ? std::numeric_limits<qint64>::min()
                             : qint64(t);
    }
    return true;
}

// A decimal: value = (neg ? -1 : 1) * d1.d2d3... * 10^e10, digits without trailing zeros.
struct Dec {
    bool neg = false;
    std::string digits = "0";
    int e10 = 0;
    bool zero() const { return digits == "0"; }
};

void trimDec(Dec& d)
{
    size_t lead = 0;
    while (lead + 1 < d.digits.size() && d.digits[lead] == '0') ++lead, --d.e10;
    d.digits.erase(0, lead);
    while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
    if (d.digits.empty() || d.digits == "0") {
        d.digits = "0";
        d.e10 = 0;
        d.neg = false;
    }
}

// 15 significant digits: the decimal a double stands for (1.005 -> 1.005).
Dec toDec(double v)
{
    Dec d;
    if (v == 0 || !std::isfinite(v)) return d;
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(v));
    d.neg = v < 0;
    d.digits.assign(1, buf[0]);
    d.digits.append(buf + 2, 14);
    d.e10 = std::atoi(buf + 17);
    trimDec(d);
    return d;
}

Dec toDec(qint64 v)
{
    Dec d;
    if (v == 0) return d;
    d.neg = v < 0;
    const unsigned long long m = d.neg ? 0ULL - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
    d.digits = std::to_string(m);
    d.e10 = int(d.digits.size()) - 1;
    trimDec(d);
    return d;
}

Dec toDec(const Num& n) { return n.isInt ? toDec(n.i) : toDec(n.d); }

// Keeps `places` digits after the decimal point (negative: to the left of it);
// half away from zero unless truncating.
void roundDec(Dec& d, int places, bool truncate)
{
    if (d.zero()) return;
    const long keep = long(d.e10) + 1 + places;  // digits that stay
    if (keep >= long(d.digits.size())) return;
    bool up = !truncate && keep >= 0 && d.digits[size_t(keep)] >= '5';
    if (keep <= 0) {
        if (keep == 0 && up) {
            d.digits = "1";
            d.e10 = -places;
        } else {
            d = Dec();
        }
        return;
    }
    d.digits.resize(size_t(keep));
    if (up) {
        long i = keep - 1;
        while (i >= 0 && d.digits[size_t(i)] == '9') d.digits[size_t(i--)] = '0';
        if (i < 0) {
            d.digits.insert(d.digits.begin(), '1');
            ++d.e10;
        } else {
            ++d.digits[size_t(i)];
        }
    }
    trimDec(d);
}

double decToDouble(const Dec& d)
{
    if (d.zero()) return 0;
    std::string s = d.neg ? "-" : "";
    s += d.digits[0];
    s += '.';
    s.append(d.digits, 1, std::string::npos);
    s += 'e' + std::to_string(d.e10);
    return std::strtod(s.c_str(), nullptr);
}

// Digits before the point ("" for zero) and exactly `places` after it.
void decParts(const Dec& d, int places, std::string& intPart, std::string& frac)
{
    intPart.clear();
    frac.clear();
    if (!d.zero()) {
        const int intLen = d.e10 + 1;
        for (int k = 0; k < intLen; ++k) intPart += k < int(d.digits.size()) ? d.digits[size_t(k)] : '0';
        for (int k = 0; k < places; ++k) {
            const int idx = intLen + k;
            frac += idx >= 0 && idx < int(d.digits.size()) ? d.digits[size_t(idx)] : '0';
        }
    } else {
        frac.assign(size_t(places), '0');
    }
}

// A whole double as an integer result when it fits, else as a double.
void resultWhole(sqlite3_context* ctx, double v)
{
    if (v >= -9.0e18 && v <= 9.0e18) sqlite3_result_int64(ctx, sqlite3_int64(v));
    else sqlite3_result_double(ctx, v);
}

void resultNum(sqlite3_context* ctx, const Num& n)
{
    if (n.isInt) sqlite3_result_int64(ctx, n.i);
    else sqlite3_result_double(ctx, n.d);
}

// ---- text ----

// The argument as text: numbers without trailing zeros.
QString textOf(sqlite3_value* v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL: return {};
    case SQLITE_INTEGER: return QString::number(sqlite3_value_int64(v));
    case SQLITE_FLOAT: return plainNumberText(sqlite3_value_double(v));
    default: {
        const char* s = reinterpret_cast<const char*>(sqlite3_value_text(v));
        return QString::fromUtf8(s, sqlite3_value_bytes(v));
    }
    }
}

void resultText(sqlite3_context* ctx, const QString& s)
{
    if (s.isEmpty()) {  // Oracle: empty text is NULL
        sqlite3_result_null(ctx);
        return;
    }
    const QByteArray u = s.toUtf8();
    sqlite3_result_text(ctx, u.constData(), int(u.size()), SQLITE_TRANSIENT);
}

void resultLatin1(sqlite3_context* ctx, const std::string& s)
{
    if (s.empty()) sqlite3_result_null(ctx);
    else sqlite3_result_text(ctx, s.data(), int(s.size()), SQLITE_TRANSIENT);
}

// ---- dates ----

struct DateTime {
    QDate date;
    int hh = 0, mi = 0, ss = 0;
};

int digitsAt(const char* s, int pos, int n)
{
    int v = 0;
    for (int k = 0; k < n; ++k) {
        const char c = s[pos + k];
        if (c < '0' || c > '9') return -1;
        v = v * 10 + (c - '0');
    }
    return v;
}

// "yyyy-MM-dd" text, optionally followed by " HH:MM:SS" (or "T").
bool parseDateText(const char* s, int len, DateTime& out)
{
    if (len < 10 || s[4] != '-' || s[7] != '-') return false;
    const int y = digitsAt(s, 0, 4), m = digitsAt(s, 5, 2), d = digitsAt(s, 8, 2);
    if (y < 0 || m < 0 || d < 0) return false;
    out.date = QDate(y, m, d);
    if (!out.date.isValid()) return false;
    out.hh = out.mi = out.ss = 0;
    if (len >= 19 && (s[10] == ' ' || s[10] == 'T') && s[13] == ':' && s[16] == ':') {
        out.hh = digitsAt(s, 11, 2);
        out.mi = digitsAt(s, 14, 2);
        out.ss = digitsAt(s, 17, 2);
        if (out.hh < 0 || out.mi < 0 || out.ss < 0) return false;
    } else if (len > 10) {
        for (int k = 10; k < len; ++k)
            if (s[k] != ' ') return false;
    }
    return true;
}

bool looksLikeDate(sqlite3_value* v)
{
    if (sqlite3_value_type(v) != SQLITE_TEXT) return false;
    const char* s = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return sqlite3_value_bytes(v) >= 10 && s[4] == '-' && s[7] == '-';
}

bool getDate(sqlite3_value* v, DateTime& out, const char* fn)
{
    if (isNull(v)) return false;
    if (sqlite3_value_type(v) != SQLITE_TEXT) fnError(fn, "not a date");
    const char* s = reinterpret_cast<const char*>(sqlite3_value_text(v));
    if (!parseDateText(s, sqlite3_value_bytes(v), out)) fnError(fn, "not a date");
    return true;
}

void resultDate(sqlite3_context* ctx, const QDate& d)
{
    char buf[16];
    const int n = isoDateText(buf, sizeof buf, d);
    sqlite3_result_text(ctx, buf, n, SQLITE_TRANSIENT);
}

const char* const kMonths[12] = {"JANUARY", "FEBRUARY", "MARCH",     "APRIL",   "MAY",      "JUNE",
                                 "JULY",    "AUGUST",   "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"};
const char* const kDays[7] = {"MONDAY", "TUESDAY", "WEDNESDAY", "THURSDAY", "FRIDAY", "SATURDAY", "SUNDAY"};

// ---- comparison (DECODE, GREATEST, LEAST) ----

// Orders two non-NULL values: numbers numerically (numeric text counts as a number when
// the other side is a number), text byte-wise, numbers before other text.
int compareValues(sqlite3_value* a, sqlite3_value* b)
{
    const int ta = sqlite3_value_type(a), tb = sqlite3_value_type(b);
    const bool na = ta == SQLITE_INTEGER || ta == SQLITE_FLOAT;
    const bool nb = tb == SQLITE_INTEGER || tb == SQLITE_FLOAT;
    if (na || nb) {
        Num x, y;
        bool okx = true, oky = true;
        try {
            getNum(a, x, "");
        } catch (const FnError&) {
            okx = false;
        }
        try {
            getNum(b, y, "");
        } catch (const FnError&) {
            oky = false;
        }
        if (okx && oky) {
            if (x.isInt && y.isInt) return x.i < y.i ? -1 : x.i > y.i ? 1 : 0;
            const double dx = x.value(), dy = y.value();
            return dx < dy ? -1 : dx > dy ? 1 : 0;
        }
        return okx ? -1 : 1;
    }
    const int la = sqlite3_value_bytes(a), lb = sqlite3_value_bytes(b);
    const void* pa = sqlite3_value_text(a);
    const void* pb = sqlite3_value_text(b);
    const int c = std::memcmp(pa, pb, size_t(std::min(la, lb)));
    if (c != 0) return c < 0 ? -1 : 1;
    return la < lb ? -1 : la > lb ? 1 : 0;
}

// ---- the functions ----

void fnNvl(sqlite3_context* ctx, int, sqlite3_value** a) { sqlite3_result_value(ctx, isNull(a[0]) ? a[1] : a[0]); }

void fnNvl2(sqlite3_context* ctx, int, sqlite3_value** a) { sqlite3_result_value(ctx, isNull(a[0]) ? a[2] : a[1]); }

void fnDecode(sqlite3_context* ctx, int n, sqlite3_value** a)
{
    if (n < 3) fnError("DECODE", "needs at least three arguments");
    int i = 1;
    for (; i + 1 < n; i += 2) {
        const bool xn = isNull(a[0]), sn = isNull(a[i]);
        if ((xn && sn) || (!xn && !sn && compareValues(a[0], a[i]) == 0)) {
            sqlite3_result_value(ctx, a[i + 1]);
            return;
        }
    }
    if (i < n) sqlite3_result_value(ctx, a[i]);
    else sqlite3_result_null(ctx);
}

void fnGreatestLeast(sqlite3_context* ctx, int n, sqlite3_value** a, bool greatest)
{
    sqlite3_value* best = nullptr;
    for (int i = 0; i < n; ++i) {
        if (isNull(a[i])) continue;
        if (!best) {
            best = a[i];
            continue;
        }
        const int c = compareValues(a[i], best);
        if (greatest ? c > 0 : c < 0) best = a[i];
    }
    if (best) sqlite3_result_value(ctx, best);
    else sqlite3_result_null(ctx);
}
void fnGreatest(sqlite3_context* ctx, int n, sqlite3_value** a) { fnGreatestLeast(ctx, n, a, true); }
void fnLeast(sqlite3_context* ctx, int n, sqlite3_value** a) { fnGreatestLeast(ctx, n, a, false); }

void fnConcat(sqlite3_context* ctx, int n, sqlite3_value** a)
{
    QString out;
    for (int i = 0; i < n; ++i)
        if (!isNull(a[i])) out += textOf(a[i]);
    resultText(ctx, out);
}

void fnReplace2(sqlite3_context* ctx, int, sqlite3_value** a)
{
    if (isNull(a[0])) return sqlite3_result_null(ctx);
    QString s = textOf(a[0]);
    if (!isNull(a[1])) {
        const QString search = textOf(a[1]);
        if (!search.isEmpty()) s.remove(search);
    }
    resultText(ctx, s);
}

void fnToNumber(sqlite3_context* ctx, int, sqlite3_value** a)
{
    if (sqlite3_value_type(a[0]) == SQLITE_TEXT && sqlite3_value_bytes(a[0]) == 0) return sqlite3_result_null(ctx);
    Num n;
    if (!getNum(a[0], n, "TO_NUMBER")) return sqlite3_result_null(ctx);
    resultNum(ctx, n);
}

void roundOrTrunc(sqlite3_context* ctx, int argc, sqlite3_value** a, bool truncate, const char* fn)
{
    Num x;
    if (!getNum(a[0], x, fn)) return sqlite3_result_null(ctx);
    qint64 places = 0;
    if (argc > 1 && !getInt(a[1], places, fn)) return sqlite3_result_null(ctx);
    if (places > 400) places = 400;
    if (places < -400) places = -400;
    if (x.isInt) {
        if (places >= 0) return sqlite3_result_int64(ctx, x.i);
        if (places <= -19) return sqlite3_result_int64(ctx, 0);
        qint64 p = 1;
        for (int k = 0; k < -places; ++k) p *= 10;
        qint64 q = x.i / p;
        const qint64 r = x.i % p;
        if (!truncate && (r >= 0 ? r : -r) * 2 >= p) q += x.i < 0 ? -1 : 1;
        qint64 out;
        if (!__builtin_mul_overflow(q, p, &out)) return sqlite3_result_int64(ctx, out);
        return sqlite3_result_double(ctx, double(q) * double(p));
    }
    if (!std::isfinite(x.d)) return sqlite3_result_double(ctx, x.d);
    if (double direct; !truncate && roundHalfAwayDirect(x.d, int(places), direct))
        return sqlite3_result_double(ctx, direct == 0 ? 0.0 : direct);  // no negative zero
    Dec d = toDec(x.d);
    roundDec(d, int(places), truncate);
    sqlite3_result_double(ctx, decToDouble(d));
}

void fnRound(sqlite3_context* ctx, int argc, sqlite3_value** a) { roundOrTrunc(ctx, argc, a, false, "ROUND"); }

void fnTrunc(sqlite3_context* ctx, int argc, sqlite3_value** a)
{
    if (!looksLikeDate(a[0])) return roundOrTrunc(ctx, argc, a, true, "TRUNC");
    DateTime dt;
    getDate(a[0], dt, "TRUNC");
    QString fmt = QStringLiteral("DD");
    if (argc > 1) {
        if (isNull(a[1])) return sqlite3_result_null(ctx);
        fmt = textOf(a[1]).trimmed().toUpper();
    }
    QDate d = dt.date;
    if (fmt == QLatin1String("MM") || fmt == QLatin1String("MON") || fmt == QLatin1String("MONTH"))
        d = QDate(d.year(), d.month(), 1);
    else if (fmt == QLatin1String("YYYY") || fmt == QLatin1String("YY") || fmt == QLatin1String("YEAR"))
        d = QDate(d.year(), 1, 1);
    else if (fmt != QLatin1String("DD"))
        fnError("TRUNC", "unsupported date format");
    resultDate(ctx, d);
}

void ceilFloor(sqlite3_context* ctx, sqlite3_value** a, bool ceil, const char* fn)
{
    Num x;
    if (!getNum(a[0], x, fn)) return sqlite3_result_null(ctx);
    if (x.isInt) return sqlite3_result_int64(ctx, x.i);
    if (!std::isfinite(x.d)) return sqlite3_result_double(ctx, x.d);
    const double v = decToDouble(toDec(x.d));  // 0.1 * 3 is 0.3, not a hair above it
    resultWhole(ctx, ceil ? std::ceil(v) : std::floor(v));
}
void fnCeil(sqlite3_context* ctx, int, sqlite3_value** a) { ceilFloor(ctx, a, true, "CEIL"); }
void fnFloor(sqlite3_context* ctx, int, sqlite3_value** a) { ceilFloor(ctx, a, false, "FLOOR"); }

void fnMod(sqlite3_context* ctx, int, sqlite3_value** a)
{
    Num x, y;
    if (!getNum(a[0], x, "MOD") || !getNum(a[1], y, "MOD")) return sqlite3_result_null(ctx);
    if (x.isInt && y.isInt) {
        if (y.i == 0) return sqlite3_result_int64(ctx, x.i);
        if (y.i == -1) return sqlite3_result_int64(ctx, 0);
        return sqlite3_result_int64(ctx, x.i % y.i);
    }
    const double dx = x.value(), dy = y.value();
    if (dy == 0) return resultNum(ctx, x);
    const double q = std::trunc(decToDouble(toDec(dx / dy)));
    const double r = dx - dy * q;
    // Clear the binary noise below the operands' 15 significant digits.
    const double scale = std::max(std::fabs(dx), std::fabs(dy));
    const int places = 14 - int(std::floor(std::log10(scale)));
    Dec d = toDec(r);
    roundDec(d, places, false);
    sqlite3_result_double(ctx, decToDouble(d));
}

void fnSign(sqlite3_context* ctx, int, sqlite3_value** a)
{
    Num x;
    if (!getNum(a[0], x, "SIGN")) return sqlite3_result_null(ctx);
    const double v = x.value();
    sqlite3_result_int64(ctx, x.isInt ? (x.i > 0) - (x.i < 0) : (v > 0) - (v < 0));
}

void fnAddMonths(sqlite3_context* ctx, int, sqlite3_value** a)
{
    DateTime dt;
    qint64 n = 0;
    if (!getDate(a[0], dt, "ADD_MONTHS") || !getInt(a[1], n, "ADD_MONTHS")) return sqlite3_result_null(ctx);
    const QDate d = dt.date;
    const qint64 total = qint64(d.year()) * 12 + (d.month() - 1) + n;
    const int y = int(total >= 0 ? total / 12 : (total - 11) / 12);
    const int m = int(total - qint64(y) * 12) + 1;
    if (y < 1 || y > 9999) fnError("ADD_MONTHS", "date out of range");
    const int last = QDate(y, m, 1).daysInMonth();
    const int day = (d.day() == d.daysInMonth() || d.day() > last) ? last : d.day();
    resultDate(ctx, QDate(y, m, day));
}

void fnLastDay(sqlite3_context* ctx, int, sqlite3_value** a)
{
    DateTime dt;
    if (!getDate(a[0], dt, "LAST_DAY")) return sqlite3_result_null(ctx);
    resultDate(ctx, QDate(dt.date.year(), dt.date.month(), dt.date.daysInMonth()));
}

void fnInstr(sqlite3_context* ctx, int argc, sqlite3_value** a)
{
    for (int i = 0; i < argc; ++i)
        if (isNull(a[i])) return sqlite3_result_null(ctx);
    const QString s = textOf(a[0]), sub = textOf(a[1]);
    qint64 pos = 1, occ = 1;
    if (argc > 2) getInt(a[2], pos, "INSTR");
    if (argc > 3) getInt(a[3], occ, "INSTR");
    if (occ < 1) fnError("INSTR", "occurrence must be at least 1");
    if (sub.isEmpty()) return sqlite3_result_null(ctx);
    const qint64 len = s.size();
    if (pos == 0 || pos > len || -pos > len) return sqlite3_result_int64(ctx, 0);
    qsizetype found = -1;
    if (pos > 0) {
        qsizetype from = qsizetype(pos - 1);
        for (qint64 k = 0; k < occ; ++k) {
            found = s.indexOf(sub, from);
            if (found < 0) break;
            from = found + 1;
        }
    } else {
        qsizetype from = qsizetype(len + pos);
        for (qint64 k = 0; k < occ; ++k) {
            found = from < 0 ? -1 : s.lastIndexOf(sub, from);
            if (found < 0) break;
            from = found - 1;
        }
    }
    sqlite3_result_int64(ctx, found < 0 ? 0 : found + 1);
}

bool isAscii(const unsigned char* b, qint64 n)
{
    for (qint64 i = 0; i < n; ++i)
        if (b[i] >= 0x80) return false;
    return true;
}

// Oracle's SUBSTR over a text of len characters: the first character taken (from 0) and how
// many; none when the position falls outside the text. A count below 0 means the rest.
std::pair<qint64, qint64> substrPart(qint64 len, qint64 pos, qint64 count)
{
    if (pos == 0) pos = 1;
    if (pos < 0) pos = len + pos + 1;
    if (pos < 1 || pos > len) return {0, 0};
    const qint64 rest = len - (pos - 1);
    return {pos - 1, count < 0 ? rest : std::min(count, rest)};
}

void fnSubstr(sqlite3_context* ctx, int argc, sqlite3_value** a)
{
    for (int i = 0; i < argc; ++i)
        if (isNull(a[i])) return sqlite3_result_null(ctx);
    qint64 pos = 0, count = -1;
    getInt(a[1], pos, "SUBSTR");
    if (argc > 2) {
        getInt(a[2], count, "SUBSTR");
        if (count < 1) return sqlite3_result_null(ctx);
    }
    // ASCII text (codes, dates, settlement numbers): a byte is a character, so the part is cut
    // from the stored bytes without a round trip through QString.
    if (sqlite3_value_type(a[0]) == SQLITE_TEXT) {
        const auto* b = sqlite3_value_text(a[0]);
        const qint64 n = sqlite3_value_bytes(a[0]);
        if (isAscii(b, n)) {
            const auto [from, size] = substrPart(n, pos, count);
            if (size <= 0) return sqlite3_result_null(ctx);
            return sqlite3_result_text(ctx, reinterpret_cast<const char*>(b) + from, int(size), SQLITE_TRANSIENT);
        }
    }
    const QString s = textOf(a[0]);
    const auto [from, size] = substrPart(s.size(), pos, count);
    if (size <= 0) return sqlite3_result_null(ctx);
    resultText(ctx, s.mid(qsizetype(from), qsizetype(size)));
}

void pad(sqlite3_context* ctx, int argc, sqlite3_value** a, bool left, const char* fn)
{
    for (int i = 0; i < argc; ++i)
        if (isNull(a[i])) return sqlite3_result_null(ctx);
    const QString s = textOf(a[0]);
    qint64 n = 0;
    getInt(a[1], n, fn);
    const QString with = argc > 2 ? textOf(a[2]) : QStringLiteral(" ");
    if (n < 1 || s.isEmpty() || with.isEmpty()) return sqlite3_result_null(ctx);
    if (n > 100000000) fnError(fn, "length too large");
    if (s.size() >= n) return resultText(ctx, s.left(qsizetype(n)));
    QString fill;
    const qsizetype need = qsizetype(n) - s.size();
    fill.reserve(need);
    while (fill.size() < need) fill += with;
    fill.truncate(need);
    resultText(ctx, left ? fill + s : s + fill);
}
void fnLpad(sqlite3_context* ctx, int argc, sqlite3_value** a) { pad(ctx, argc, a, true, "LPAD"); }
void fnRpad(sqlite3_context* ctx, int argc, sqlite3_value** a) { pad(ctx, argc, a, false, "RPAD"); }

// TO_DATE(text, format): DD, MM, YYYY, YY, MON (or the full month name) and separators.
void fnToDate(sqlite3_context* ctx, int, sqlite3_value** a)
{
    if (isNull(a[0]) || isNull(a[1])) return sqlite3_result_null(ctx);
    const QByteArray in = textOf(a[0]).trimmed().toUtf8();
    const QByteArray fmt = textOf(a[1]).trimmed().toUpper().toUtf8();
    if (in.isEmpty()) return sqlite3_result_null(ctx);
    int y = -1, m = -1, d = -1;
    int p = 0;
    const int n = int(in.size());
    auto isAlnum = [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    auto readDigits = [&](int width) {
        int v = 0, k = 0;
        while (k < width && p < n && in[p] >= '0' && in[p] <= '9') v = v * 10 + (in[p++] - '0'), ++k;
        if (k == 0) fnError("TO_DATE", "the text does not match the format");
        return v;
    };
    int f = 0;
    const int fn = int(fmt.size());
    while (f < fn) {
        const char* fp = fmt.constData() + f;
        auto at = [&](const char* tok) { return std::strncmp(fp, tok, std::strlen(tok)) == 0; };
        if (at("YYYY")) {
            y = readDigits(4);
            f += 4;
        } else if (at("YY")) {
            const int yy = readDigits(2);
            y = yy < 70 ? 2000 + yy : 1900 + yy;
            f += 2;
        } else if (at("MONTH") || at("MON")) {
            int b = p;
            while (p < n && ((in[p] >= 'A' && in[p] <= 'Z') || (in[p] >= 'a' && in[p] <= 'z'))) ++p;
            const QByteArray word = in.mid(b, p - b).toUpper();
            m = -1;
            for (int k = 0; k < 12; ++k) {
                const QByteArray full(kMonths[k]);
                if (word == full || (word.size() == 3 && full.startsWith(word))) m = k + 1;
            }
            if (m < 0) fnError("TO_DATE", "not a valid month");
            f += at("MONTH") ? 5 : 3;
        } else if (at("MM")) {
            m = readDigits(2);
            f += 2;
        } else if (at("DD")) {
            d = readDigits(2);
            f += 2;
        } else if (isAlnum(*fp)) {
            fnError("TO_DATE", "unsupported format");
        } else {
            // A separator in the format matches any one separator in the text.
            if (p >= n || isAlnum(in[p])) fnError("TO_DATE", "the text does not match the format");
            ++p;
            ++f;
        }
    }
    if (p != n) fnError("TO_DATE", "the text does not match the format");
    if (y < 0 || m < 0 || d < 0) fnError("TO_DATE", "the format lacks a day, month or year");
    const QDate date(y, m, d);
    if (!date.isValid() || y < 1) fnError("TO_DATE", "not a valid date");
    resultDate(ctx, date);
}

std::string cased(const char* name, int len, int style)  // style 0 UPPER, 1 Capital, 2 lower
{
    std::string s(name, size_t(len));
    for (size_t k = 0; k < s.size(); ++k) {
        if (style == 2 || (style == 1 && k > 0)) s[k] = char(std::tolower(static_cast<unsigned char>(s[k])));
    }
    return s;
}

std::string formatDate(const DateTime& dt, const QString& format)
{
    const QByteArray fb = format.toUtf8();
    const char* f = fb.constData();
    const int n = int(fb.size());
    std::string out;
    bool fm = false;
    char buf[16];
    auto num = [&](int v, int width) {  // FM drops the leading zeros
        if (fm) std::snprintf(buf, sizeof buf, "%d", v);
        else std::snprintf(buf, sizeof buf, "%0*d", width, v);
        out += buf;
    };
    int i = 0;
    while (i < n) {
        auto at = [&](const char* tok) {
            const int l = int(std::strlen(tok));
            if (i + l > n) return false;
            for (int k = 0; k < l; ++k)
                if (std::toupper(static_cast<unsigned char>(f[i + k])) != tok[k]) return false;
            return true;
        };
        // Case of a name follows the code: MON -> JAN, Mon -> Jan, mon -> jan.
        auto style = [&]() {
            const bool u0 = std::isupper(static_cast<unsigned char>(f[i]));
            const bool u1 = std::isupper(static_cast<unsigned char>(f[i + 1]));
            return !u0 ? 2 : u1 ? 0 : 1;
        };
        if (f[i] == '"') {
            int j = i + 1;
            while (j < n && f[j] != '"') out += f[j++];
            i = j + 1;
        } else if (at("FM")) {
            fm = !fm;
            i += 2;
        } else if (at("YYYY")) {
            num(dt.date.year(), 4);
            i += 4;
        } else if (at("YY")) {
            std::snprintf(buf, sizeof buf, "%02d", dt.date.year() % 100);
            out += buf;
            i += 2;
        } else if (at("MONTH")) {
            const char* name = kMonths[dt.date.month() - 1];
            std::string s = cased(name, int(std::strlen(name)), style());
            if (!fm) s.resize(9, ' ');
            out += s;
            i += 5;
        } else if (at("MON")) {
            out += cased(kMonths[dt.date.month() - 1], 3, style());
            i += 3;
        } else if (at("MM")) {
            num(dt.date.month(), 2);
            i += 2;
        } else if (at("MI")) {
            num(dt.mi, 2);
            i += 2;
        } else if (at("DD")) {
            num(dt.date.day(), 2);
            i += 2;
        } else if (at("DY")) {
            out += cased(kDays[dt.date.dayOfWeek() - 1], 3, style());
            i += 2;
        } else if (at("HH24")) {
            num(dt.hh, 2);
            i += 4;
        } else if (at("SS")) {
            num(dt.ss, 2);
            i += 2;
        } else {
            out += f[i++];
        }
    }
    return out;
}

// Number formats of 9, 0, '.', ',' with an optional leading FM, as Oracle lays them out:
// one column more than the format for the sign, '#' when the number does not fit.
bool isNumberFormat(const QString& fmt)
{
    QString f = fmt;
    if (f.startsWith(QLatin1String("FM"), Qt::CaseInsensitive)) f = f.mid(2);
    if (f.isEmpty()) return false;
    int points = 0;
    for (QChar c : f) {
        if (c == QLatin1Char('.')) ++points;
        else if (c != QLatin1Char('9') && c != QLatin1Char('0') && c != QLatin1Char(',')) return false;
    }
    return points <= 1;
}

std::string formatNumber(const Num& x, const QString& format)
{
    QByteArray f = format.toLatin1();
    bool fm = false;
    if (f.size() >= 2 && std::toupper(static_cast<unsigned char>(f[0])) == 'F' && std::toupper(static_cast<unsigned char>(f[1])) == 'M') {
        fm = true;
        f = f.mid(2);
    }
    const int point = int(f.indexOf('.'));
    const QByteArray intFmt = point < 0 ? f : f.left(point);
    const QByteArray fracFmt = point < 0 ? QByteArray() : f.mid(point + 1);
    if (fracFmt.contains(',')) throw FnError{"TO_CHAR: bad number format"};
    const int places = int(fracFmt.size());

    Dec d = toDec(x);
    roundDec(d, places, false);
    std::string intDigits, frac;
    decParts(d, places, intDigits, frac);
    const bool neg = d.neg;

    int intPositions = 0, firstZero = -1;
    for (char c : intFmt) {
        if (c == '9' || c == '0') {
            if (c == '0' && firstZero < 0) firstZero = intPositions;
            ++intPositions;
        }
    }
    if (int(intDigits.size()) > intPositions) return std::string(size_t(f.size()) + 1, '#');
    const int forced = firstZero < 0 ? 0 : intPositions - firstZero;
    int shown = std::max(int(intDigits.size()), forced);
    if (shown == 0 && places == 0) shown = 1;
    const std::string padded = std::string(size_t(shown - int(intDigits.size())), '0') + intDigits;

    // Integer part, right to left over the format.
    std::string region;
    int digitIdx = 0;  // digit positions counted from the right
    for (int k = int(intFmt.size()) - 1; k >= 0; --k) {
        const char c = intFmt[k];
        if (c == ',') {
            if (digitIdx < shown) region.insert(region.begin(), ',');
            else break;
        } else {
            if (digitIdx < shown) {
                region.insert(region.begin(), padded[size_t(shown - 1 - digitIdx)]);
            } else {
                break;
            }
            ++digitIdx;
        }
    }
    std::string fracOut = frac;
    if (fm) {  // FM drops the trailing zeros that '9' positions would show
        int k = places - 1;
        while (k >= 0 && fracFmt[k] == '9' && fracOut[size_t(k)] == '0') --k;
        fracOut.resize(size_t(k + 1));
    }
    std::string body = region;
    if (point >= 0) body += '.' + fracOut;
    if (fm) return (neg ? "-" : "") + body;
    const int intWidth = int(intFmt.size());
    std::string out(size_t(intWidth - int(region.size())), ' ');
    out += neg ? '-' : ' ';
    out += body;
    return out;
}

void fnToChar(sqlite3_context* ctx, int argc, sqlite3_value** a)
{
    if (isNull(a[0])) return sqlite3_result_null(ctx);
    if (argc == 1) {
        const int t = sqlite3_value_type(a[0]);
        if (t == SQLITE_INTEGER || t == SQLITE_FLOAT) return resultText(ctx, textOf(a[0]));
        return sqlite3_result_value(ctx, a[0]);
    }
    if (isNull(a[1])) return sqlite3_result_null(ctx);
    const QString fmt = textOf(a[1]);
    const int t = sqlite3_value_type(a[0]);
    const bool numeric = t == SQLITE_INTEGER || t == SQLITE_FLOAT;
    if (isNumberFormat(fmt)) {
        Num x;
        getNum(a[0], x, "TO_CHAR");
        return resultLatin1(ctx, formatNumber(x, fmt));
    }
    if (numeric) fnError("TO_CHAR", "bad number format");
    DateTime dt;
    getDate(a[0], dt, "TO_CHAR");
    resultLatin1(ctx, formatDate(dt, fmt));
}

struct Def {
    const char* name;
    int args;
    Fn fn;
};

const Def kFunctions[] = {
    {"NVL", 2, fnNvl},
    {"NVL2", 3, fnNvl2},
    {"DECODE", -1, fnDecode},
    {"GREATEST", -1, fnGreatest},
    {"LEAST", -1, fnLeast},
    {"CONCAT", -1, fnConcat},
    {"REPLACE", 2, fnReplace2},
    {"TO_NUMBER", 1, fnToNumber},
    {"TO_DATE", 2, fnToDate},
    {"TO_CHAR", 1, fnToChar},
    {"TO_CHAR", 2, fnToChar},
    {"ROUND", 1, fnRound},
    {"ROUND", 2, fnRound},
    {"TRUNC", 1, fnTrunc},
    {"TRUNC", 2, fnTrunc},
    {"CEIL", 1, fnCeil},
    {"FLOOR", 1, fnFloor},
    {"MOD", 2, fnMod},
    {"SIGN", 1, fnSign},
    {"ADD_MONTHS", 2, fnAddMonths},
    {"LAST_DAY", 1, fnLastDay},
    {"INSTR", 2, fnInstr},
    {"INSTR", 3, fnInstr},
    {"INSTR", 4, fnInstr},
    {"SUBSTR", 2, fnSubstr},
    {"SUBSTR", 3, fnSubstr},
    {"LPAD", 2, fnLpad},
    {"LPAD", 3, fnLpad},
    {"RPAD", 2, fnRpad},
    {"RPAD", 3, fnRpad},
};

}  // namespace

void registerOracleFunctions(sqlite3* db)
{
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    for (const Def& d : kFunctions) {
        const int rc = sqlite3_create_function_v2(db, d.name, d.args, flags, reinterpret_cast<void*>(d.fn),
                                                  trampoline, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK)
            throw DbError(QStringLiteral("Cannot register %1: %2").arg(QString::fromLatin1(d.name), QString::fromUtf8(sqlite3_errmsg(db))));
    }
}

}  // namespace tamvex
