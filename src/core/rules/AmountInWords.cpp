#include "core/rules/AmountInWords.h"

namespace tamvex {

QString getnumword(int n)
{
    static const char* const kUnits[20] = {"",        "One",     "Two",       "Three",    "Four",    "Five",    "Six",
                                           "Seven",   "Eight",   "Nine",      "Ten",      "Eleven",  "Twelve",  "Thirteen",
                                           "Fourteen", "Fifteen", "Sixteen", "Seventeen", "Eighteen", "Nineteen"};
    static const char* const kTens[10] = {"", "", "Twenty", "Thirty", "Forty", "Fifty", "Sixty", "Seventy", "Eighty", "Ninty"};
    if (n < 0 || n > 99) return {};
    if (n < 20) return QString::fromLatin1(kUnits[n]);
    QString w = QString::fromLatin1(kTens[n / 10]);
    if (n % 10) w += QLatin1Char(' ') + QString::fromLatin1(kUnits[n % 10]);
    return w;
}

QString getstr(const QString& amount)
{
    const int point = amount.indexOf(QLatin1Char('.'));
    QString whole = (point < 0 ? amount : amount.left(point)).trimmed();
    const bool hasPaise = point >= 0;
    const QString paise = hasPaise ? amount.mid(point + 1, 2) : QString();
    // The integer part in its shortest form.
    bool negative = whole.startsWith(QLatin1Char('-'));
    if (negative || whole.startsWith(QLatin1Char('+'))) whole.remove(0, 1);
    while (whole.size() > 1 && whole.startsWith(QLatin1Char('0'))) whole.remove(0, 1);
    if (whole.isEmpty()) whole = QStringLiteral("0");
    int l = whole == QLatin1String("0") ? 1 : int(whole.size());
    if (whole.size() > 11) whole = whole.right(11), l = 11;
    const QString z = whole.rightJustified(11, QLatin1Char('0'));
    const auto part = [&](int a, int b) { return z.mid(a - 1, b - a + 1).toInt(); };
    QString w;
    const auto add = [&](int a, int b, const char* unit) {
        if (part(a, b) != 0) w += QLatin1Char(' ') + getnumword(part(a, b)) + QLatin1Char(' ') + QLatin1String(unit);
    };
    while (l != 0) {
        if (l >= 10) {
            if (part(1, 2) != 0) w = getnumword(part(1, 2)) + QStringLiteral(" Arab");
            l = 9;
        } else if (l >= 8) {
            add(3, 4, "Crore");
            l = 7;
        } else if (l >= 6) {
            add(5, 6, "Lakh");
            l = 5;
        } else if (l >= 4) {
            add(7, 8, "Thousand");
            l = 3;
        } else if (l == 3) {
            add(9, 9, "Hundred");
            l = 2;
        } else {
            if (part(10, 11) != 0) w += QLatin1Char(' ') + getnumword(part(10, 11));
            l = 0;
        }
    }
    if (hasPaise && paise.toInt() != 0) w += QStringLiteral(" AND ") + getnumword(paise.toInt()) + QStringLiteral(" PAISA ");
    return (w + QStringLiteral(" ONLY ")).toUpper();
}

}  // namespace tamvex
