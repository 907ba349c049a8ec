#include "securities/depository/DepositoryRecord.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace tamvex::depository {

namespace {

// The 15 significant digits of |v| and its decimal exponent: v = d.ddd... x 10^exp.
struct Digits {
    char d[15];
    int exp = 0;
};

Digits digitsOf(double v)
{
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(v));  // d.dddddddddddddde+XX
    Digits out;
    out.d[0] = buf[0];
    for (int i = 0; i < 14; ++i)
        out.d[i + 1] = buf[i + 2];
    out.exp = std::atoi(buf + 17);
    return out;
}

// The decimal digits of a number that is not negative, at the end of `buf`; returns their count.
int digitsAtEnd(qint64 number, char (&buf)[20])
{
    int n = 0;
    do {
        buf[19 - n++] = char('0' + number % 10);
        number /= 10;
    } while (number > 0);
    return n;
}

}  // namespace

DepositoryFileError::DepositoryFileError(const QString& text) : std::runtime_error(text.toStdString()), text_(text) {}

QString rowName(int row) { return row > 0 ? QStringLiteral("Row %1").arg(row) : QStringLiteral("File"); }

void refuse(const QString& where, const QString& field, const QString& why)
{
    throw DepositoryFileError(QStringLiteral("%1, %2: %3").arg(where, field, why));
}

bool holdsControlCharacter(QStringView value)
{
    return std::any_of(value.begin(), value.end(), [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; });
}

void checkValue(const QString& where, const QString& field, const QString& value)
{
    if (holdsControlCharacter(value)) refuse(where, field, QStringLiteral("\"%1\" holds a control character").arg(value.simplified()));
}

qint64 thousandths(double quantity, const QString& where, const QString& field)
{
    if (!std::isfinite(quantity) || quantity < 0)
        refuse(where, field, QStringLiteral("%1 is not a quantity the file can carry").arg(quantity));
    // A quantity of whole thousandths (any of up to three decimals) reads the same from its
    // decimal digits: no need to write them out.
    if (const double t = quantity * 1000; t < 1e15 && t == std::floor(t))
        return qint64(t);
    const Digits g = digitsOf(quantity);
    const int keep = g.exp + 4;  // digits that make the whole thousandths
    if (keep > 18)
        refuse(where, field, QStringLiteral("%1 is too large").arg(quantity, 0, 'f', 3));
    if (keep < 0)
        return 0;
    qint64 n = 0;
    for (int i = 0; i < keep; ++i)
        n = n * 10 + (i < 15 ? g.d[i] - '0' : 0);
    if (keep < 15 && g.d[keep] >= '5')
        ++n;
    return n;
}

qint64 thousandths(double quantity, int row, const QString& field)
{
    if (std::isfinite(quantity) && quantity >= 0)
        if (const double t = quantity * 1000; t < 1e15 && t == std::floor(t))
            return qint64(t);
    return thousandths(quantity, rowName(row), field);
}

QString fixedQuantity(qint64 thousandths, int integerDigits, const QString& where, const QString& field)
{
    const QString text = QString::number(thousandths);
    const int width = integerDigits + 3;
    if (thousandths < 0 || text.size() > width)
        refuse(where, field, QStringLiteral("%1 does not fit %2 whole digits").arg(double(thousandths) / 1000, 0, 'f', 3)
                                 .arg(integerDigits));
    return text.rightJustified(width, QLatin1Char('0'));
}

QString quantityText(double quantity, bool threeDecimals, const QString& where, const QString& field)
{
    if (threeDecimals) {
        const qint64 t = thousandths(quantity, where, field);
        return QStringLiteral("%1.%2").arg(t / 1000).arg(t % 1000, 3, 10, QLatin1Char('0'));
    }
    if (!std::isfinite(quantity))
        refuse(where, field, QStringLiteral("is not a number"));
    if (quantity == 0)
        return QStringLiteral("0");
    const Digits g = digitsOf(quantity);
    int size = 15;
    while (size > 1 && g.d[size - 1] == '0')
        --size;
    if (g.exp > 14 || g.exp < -20)
        refuse(where, field, QStringLiteral("%1 cannot be written out plainly").arg(quantity));
    QString out = quantity < 0 ? QStringLiteral("-") : QString();
    const int point = g.exp + 1;  // digits before the point
    if (point <= 0) {
        out += QStringLiteral("0.") + QString(-point, QLatin1Char('0')) + QString::fromLatin1(g.d, size);
    } else if (size <= point) {
        out += QString::fromLatin1(g.d, size) + QString(point - size, QLatin1Char('0'));
    } else {
        out += QString::fromLatin1(g.d, point) + QLatin1Char('.') + QString::fromLatin1(g.d + point, size - point);
    }
    return out;
}

QString dateText(const QString& where, const QString& field, const QDate& date, const QString& format)
{
    if (!date.isValid())
        refuse(where, field, QStringLiteral("no date"));
    return date.toString(format);
}

void FixedRecord::check(const char* field, const QString& value) const
{
    // The record and field are named only for a refusal: most records hold thousands of values.
    for (const QChar c : value)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            checkValue(where(), QLatin1String(field), value);
}

FixedRecord& FixedRecord::exact(const char* field, const QString& value, int width)
{
    check(field, value);
    if (value.size() != width)
        refuse(where(), QLatin1String(field),
               QStringLiteral("\"%1\" is %2 characters where the file needs %3").arg(value).arg(value.size()).arg(width));
    text_ += value;
    return *this;
}

FixedRecord& FixedRecord::filled(const char* field, const QString& value, int width, QChar fill, bool alignRight)
{
    check(field, value);
    if (value.size() > width)
        refuse(where(), QLatin1String(field), QStringLiteral("\"%1\" is longer than %2 characters").arg(value).arg(width));
    if (alignRight) run(int(width - value.size()), fill);
    text_ += value;
    if (!alignRight) run(int(width - value.size()), fill);
    return *this;
}

FixedRecord& FixedRecord::zeros(const char* field, qint64 number, int width)
{
    char buf[20];
    const int n = number < 0 ? 0 : digitsAtEnd(number, buf);
    if (number < 0 || n > width)
        refuse(where(), QLatin1String(field), QStringLiteral("%1 does not fit %2 digits").arg(number).arg(width));
    run(width - n, QLatin1Char('0'));
    text_ += QLatin1String(buf + 20 - n, n);
    return *this;
}

FixedRecord& FixedRecord::quantity(const char* field, qint64 thousandths, int integerDigits)
{
    char buf[20];
    const int width = integerDigits + 3;
    const int n = thousandths < 0 ? 0 : digitsAtEnd(thousandths, buf);
    if (thousandths < 0 || n > width) {
        text_ += fixedQuantity(thousandths, integerDigits, where(), QLatin1String(field));  // refuses
        return *this;
    }
    run(width - n, QLatin1Char('0'));
    text_ += QLatin1String(buf + 20 - n, n);
    return *this;
}

FixedRecord& FixedRecord::text(const QString& constant)
{
    text_ += constant;
    return *this;
}

}  // namespace tamvex::depository
