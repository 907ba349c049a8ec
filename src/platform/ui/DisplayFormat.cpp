#include "platform/ui/DisplayFormat.h"

#include <QDate>
#include <charconv>
#include <cmath>
#include <string>

#include "platform/db/numbers/NumberText.h"

namespace tamvex {

namespace {

// Number text is read and written with std::from_chars / to_chars: unlike printf and
// strtod they ignore the C library's locale, which a Qt program takes from the
// workstation (a German one would write and read "1234,5").

// The value of decimal text such as "-1234.50"; 0 when it is none.
double decimalValue(const std::string& text)
{
    const char* b = text.data();
    const char* e = b + text.size();
    if (b < e && *b == '+') ++b;
    double v = 0;
    if (std::from_chars(b, e, v).ec != std::errc()) return 0;
    return v;
}

// |v| as plain decimal text with 15 significant digits ("1250", "0.001", "2.675").
std::string plainDecimal(double v)
{
    v = std::fabs(v);
    if (v == 0 || !std::isfinite(v)) return "0";
    char buf[48];
    const char* end = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 14).ptr;
    // d.dddddddddddddde+XX
    std::string digits;
    digits += buf[0];
    digits.append(buf + 2, 14);
    const char* exp = buf + 17;
    if (exp < end && *exp == '+') ++exp;
    int e10 = 0;
    std::from_chars(exp, end, e10);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    std::string out;
    const int intLen = e10 + 1;
    if (intLen <= 0) {
        out = "0.";
        out.append(size_t(-intLen), '0');
        out += digits;
    } else if (int(digits.size()) <= intLen) {
        out = digits;
        out.append(size_t(intLen - int(digits.size())), '0');
    } else {
        out.append(digits, 0, size_t(intLen));
        out += '.';
        out.append(digits, size_t(intLen), std::string::npos);
    }
    return out;
}

// Rounds plain decimal text half up to `decimals` places; returns whole and fraction.
void roundDecimal(const std::string& text, int decimals, std::string& whole, std::string& frac)
{
    const size_t dot = text.find('.');
    whole = dot == std::string::npos ? text : text.substr(0, dot);
    std::string f = dot == std::string::npos ? std::string() : text.substr(dot + 1);
    bool up = false;
    if (int(f.size()) > decimals) {
        up = f[size_t(decimals)] >= '5';
        f.resize(size_t(decimals));
    }
    f.append(size_t(decimals) - f.size(), '0');
    std::string all = whole + f;
    if (up) {
        int i = int(all.size()) - 1;
        for (; i >= 0; --i) {
            if (all[size_t(i)] == '9') {
                all[size_t(i)] = '0';
            } else {
                ++all[size_t(i)];
                break;
            }
        }
        if (i < 0) all.insert(all.begin(), '1');
    }
    whole = all.substr(0, all.size() - size_t(decimals));
    frac = all.substr(all.size() - size_t(decimals));
    while (whole.size() > 1 && whole[0] == '0') whole.erase(whole.begin());
    if (whole.empty()) whole = "0";
}

}  // namespace

FormatKind formatKind(const QString& format)
{
    if (format.isEmpty()) return FormatKind::None;
    bool digit = false;
    for (QChar c : format) {
        if (c == '0' || c == '#') digit = true;
        else if (c == 'd' || c == 'M' || c == 'y') return FormatKind::Date;
    }
    return digit ? FormatKind::Number : FormatKind::None;
}

QString formatNumber(double value, const QString& format)
{
    if (!std::isfinite(value)) return QString::number(value);
    const int dot = format.indexOf('.');
    const QString wholePat = dot < 0 ? format : format.left(dot);
    const QString fracPat = dot < 0 ? QString() : format.mid(dot + 1);
    int decimals = 0, required = 0, minWhole = 0;
    for (QChar c : fracPat) {
        if (c == '0') { ++decimals; required = decimals; }
        else if (c == '#') ++decimals;
    }
    for (QChar c : wholePat)
        if (c == '0') ++minWhole;
    const bool group = wholePat.contains(',');

    std::string whole, frac;
    roundDecimal(plainDecimal(value), decimals, whole, frac);
    while (int(frac.size()) > required && frac.back() == '0') frac.pop_back();
    const bool zero = whole.find_first_not_of('0') == std::string::npos &&
                      frac.find_first_not_of('0') == std::string::npos;
    if (whole == "0" && minWhole == 0) whole.clear();
    if (int(whole.size()) < minWhole) whole.insert(0, size_t(minWhole) - whole.size(), '0');
    if (group && whole.size() > 3) {
        std::string g;
        const int n = int(whole.size());
        for (int i = 0; i < n; ++i) {
            if (i > 0 && (n - i) % 3 == 0) g += ',';
            g += whole[size_t(i)];
        }
        whole = g;
    }
    std::string out = (value < 0 && !zero) ? "-" : "";
    out += whole;
    if (!frac.empty()) out += "." + frac;
    return QString::fromLatin1(out.data(), qsizetype(out.size()));
}

std::optional<double> parseNumber(const QString& text)
{
    QString t = text.trimmed();
    if (t.isEmpty()) return std::nullopt;
    if (t.contains(',')) {
        // Grouping commas only: a first group of one to three digits, then groups of three.
        const qsizetype start = (t[0] == '-' || t[0] == '+') ? 1 : 0;
        qsizetype end = t.indexOf('.');
        if (end < 0) end = t.size();
        const QStringList groups = t.mid(start, end - start).split(',');
        for (qsizetype g = 0; g < groups.size(); ++g) {
            const qsizetype len = groups[g].size();
            if (g == 0 ? (len < 1 || len > 3) : len != 3) return std::nullopt;
        }
        if (t.indexOf(',', end) >= 0) return std::nullopt;
        t.remove(',');
    }
    for (QChar c : t)
        if (!(c.isDigit() || c == '.' || c == '-' || c == '+')) return std::nullopt;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok) return std::nullopt;
    return v;
}

std::optional<QDate> parseDate(const QString& text)
{
    const QString t = text.trimmed().left(10);
    if (t.size() != 10) return std::nullopt;
    QDate d;
    if (t[4] == '-') d = QDate::fromString(t, QStringLiteral("yyyy-MM-dd"));
    else if (t[2] == '-') d = QDate::fromString(t, QStringLiteral("dd-MM-yyyy"));
    else if (t[2] == '/') d = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
    if (!d.isValid()) return std::nullopt;
    return d;
}

std::optional<QDate> dateOf(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::QDate:
        return value.toDate().isValid() ? std::optional<QDate>(value.toDate()) : std::nullopt;
    case QMetaType::QDateTime:
        return value.toDateTime().isValid() ? std::optional<QDate>(value.toDateTime().date()) : std::nullopt;
    case QMetaType::QString: {
        const QString t = value.toString();
        if (t.size() != 10 || t[4] != QLatin1Char('-') || t[7] != QLatin1Char('-')) return std::nullopt;
        const QDate d = QDate::fromString(t, QStringLiteral("yyyy-MM-dd"));
        if (!d.isValid()) return std::nullopt;
        return d;
    }
    default:
        return std::nullopt;
    }
}

QString formatText(const QString& text, const QString& format)
{
    if (text.isEmpty()) return text;
    switch (formatKind(format)) {
    case FormatKind::Number:
        if (auto v = parseNumber(text)) return formatNumber(*v, format);
        return text;
    case FormatKind::Date:
        if (auto d = parseDate(text)) return d->toString(format);
        return text;
    case FormatKind::None:
        break;
    }
    return text;
}

double leadingNumber(QStringView text)
{
    int i = 0;
    const int n = int(text.size());
    while (i < n && (text[i] == ' ' || text[i] == '\t')) ++i;
    std::string s;
    if (i < n && (text[i] == '-' || text[i] == '+')) s += char(text[i++].unicode());
    bool digits = false, point = false;
    for (; i < n; ++i) {
        const QChar c = text[i];
        if (c.isDigit()) {
            s += char(c.unicode());
            digits = true;
        } else if (c == ',' && digits && !point && i + 1 < n && text[i + 1].isDigit()) {
            continue;  // digit grouping
        } else if (c == '.' && !point) {
            s += '.';
            point = true;
        } else {
            break;
        }
    }
    if (!digits) return 0;
    return decimalValue(s);
}

namespace {

// The text of value rounded to `decimals`, from its decimal value (slow, exact at ties).
QString decimalText(double value, int decimals)
{
    QString text = QString::number(roundHalfAway(value, decimals), 'f', decimals);
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0'))) text.chop(1);
        if (text.endsWith(QLatin1Char('.'))) text.chop(1);
    }
    if (text == QLatin1String("-0")) return QStringLiteral("0");
    return text;
}

}  // namespace

QString plainNumberText(double value, int decimals)
{
    // Ledger amounts are whole paise: scaled, they lie far from a rounding tie, and the
    // integer gives the digits. Anything near a tie takes the decimal route.
    static const double kScale[] = {1, 10, 100, 1000, 10000, 100000, 1000000};
    if (decimals < 0 || decimals > 6) return decimalText(value, decimals);
    const double scaled = value * kScale[decimals];
    if (!std::isfinite(scaled) || std::fabs(scaled) > 1e15 || std::fabs(std::fabs(scaled - std::trunc(scaled)) - 0.5) < 1e-6)
        return decimalText(value, decimals);
    const long long n = std::llround(scaled);
    const unsigned long long a = n < 0 ? 0ULL - (unsigned long long)n : (unsigned long long)n;
    const unsigned long long unit = (unsigned long long)kScale[decimals];
    char buf[48];
    char* end = buf;
    if (n < 0) *end++ = '-';
    end = std::to_chars(end, buf + sizeof buf, a / unit).ptr;
    unsigned long long frac = a % unit;
    if (frac != 0) {
        int digits = decimals;
        while (frac % 10 == 0) {
            frac /= 10;
            --digits;
        }
        *end++ = '.';
        for (int i = digits - 1; i >= 0; --i) {
            end[i] = char('0' + frac % 10);
            frac /= 10;
        }
        end += digits;
    }
    return QString::fromLatin1(buf, end - buf);
}

QString amountText(double value)
{
    const double paise = value * 100;
    const double whole = std::nearbyint(paise);
    if (std::fabs(paise - whole) > 1e-6 || std::fabs(whole) > 9e15) return formatNumber(value, QStringLiteral("0.00"));
    const qint64 p = qint64(whole);
    if (p == 0) return QStringLiteral("0.00");
    const qint64 a = p < 0 ? -p : p;
    QString text;
    text.reserve(24);
    if (p < 0) text += QLatin1Char('-');
    text += QString::number(a / 100);
    text += QLatin1Char('.');
    text += QLatin1Char(char('0' + a % 100 / 10));
    text += QLatin1Char(char('0' + a % 10));
    return text;
}

}  // namespace tamvex
