#include "core/import/ImportFields.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <charconv>

#include "core/schema/OwnTable.h"
#include "platform/db/Db.h"
#include "platform/io/Workbook.h"

namespace tamvex::kit {

namespace {

bool isAsciiDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

QString fileNameOf(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    return name.isEmpty() ? path : name;
}

// A number's parts: its sign, its digits before and after the point (leading zeros of the
// whole part dropped), an exponent already applied.
struct Digits {
    bool negative = false;
    QString whole;
    QString part;
};

// Reads the text as the field rule allows; false when it is not a number of that form.
bool splitNumber(QStringView t, const FieldSpec& rule, bool point, Digits& out)
{
    qsizetype i = 0;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+'))) {
        out.negative = t[i] == QLatin1Char('-');
        ++i;
    }
    // The whole part, with commas between groups of three where the layout writes them.
    int group = -1;  // digits since the last comma; -1 before the first comma
    bool comma = false;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (isAsciiDigit(c)) {
            out.whole += c;
            if (group >= 0) ++group;
        } else if (c == QLatin1Char(',') && rule.thousands && !out.whole.isEmpty()) {
            if (group >= 0 && group != 3) return false;
            if (group < 0 && out.whole.size() > 3) return false;
            group = 0;
            comma = true;
        } else {
            break;
        }
    }
    if (comma && group != 3) return false;
    if (i < t.size() && t[i] == QLatin1Char('.')) {
        if (!point) return false;
        for (++i; i < t.size() && isAsciiDigit(t[i]); ++i) out.part += t[i];
    }
    if (out.whole.isEmpty() && out.part.isEmpty()) return false;
    if (i < t.size() && (t[i] == QLatin1Char('e') || t[i] == QLatin1Char('E')) && rule.exponent) {
        ++i;
        bool minus = false;
        if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+'))) minus = t[i++] == QLatin1Char('-');
        int e = 0;
        const qsizetype from = i;
        for (; i < t.size() && isAsciiDigit(t[i]); ++i) {
            e = e * 10 + (t[i].unicode() - '0');
            if (e > 40) return false;
        }
        if (i == from) return false;
        if (minus) {
            const QString all = QString(qMax<qsizetype>(0, e - out.whole.size()), QLatin1Char('0')) + out.whole;
            out.part = all.right(e) + out.part;
            out.whole = all.left(all.size() - e);
        } else {
            const QString more = out.part.leftJustified(e, QLatin1Char('0'));
            out.whole += more.left(e);
            out.part = out.part.mid(e);
        }
    }
    if (i != t.size()) return false;
    qsizetype lead = 0;
    while (lead < out.whole.size() && out.whole[lead] == QLatin1Char('0')) ++lead;
    out.whole = out.whole.mid(lead);
    return true;
}

// The digits rounded half away from zero to `scale` decimals, as plain text.
QString roundedText(Digits d, int scale)
{
    if (d.part.size() > scale) {
        const bool up = d.part[scale] >= QLatin1Char('5');
        d.part.truncate(scale);
        if (up) {
            QString all = d.whole + d.part;
            qsizetype k = all.size() - 1;
            while (k >= 0 && all[k] == QLatin1Char('9')) all[k--] = QLatin1Char('0');
            if (k < 0) all.prepend(QLatin1Char('1'));
            else all[k] = QChar(all[k].unicode() + 1);
            d.whole = all.left(all.size() - scale);
            d.part = all.right(scale);
        }
    }
    QString text = d.negative ? QStringLiteral("-") : QString();
    text += d.whole.isEmpty() ? QStringLiteral("0") : d.whole;
    if (!d.part.isEmpty()) text += QLatin1Char('.') + d.part;
    return text;
}

// A plain decimal that fits without rounding ("-12.5", "300", ".75"), read in place; nullopt
// for any other text, which the full reading then reads or refuses.
std::optional<double> plainNumber(QStringView t, int scale, int wholeDigits)
{
    char buf[48];
    qsizetype n = 0, i = 0;
    if (t.size() >= qsizetype(sizeof buf)) return std::nullopt;
    if (t[0] == QLatin1Char('-')) buf[n++] = '-', ++i;
    else if (t[0] == QLatin1Char('+')) ++i;
    int whole = 0, part = -1;
    bool lead = true;
    for (; i < t.size(); ++i) {
        const char16_t c = t[i].unicode();
        if (c >= u'0' && c <= u'9') {
            if (part >= 0) ++part;
            else if (!(lead && c == u'0')) lead = false, ++whole;
        } else if (c == u'.' && part < 0) {
            part = 0;
        } else {
            return std::nullopt;
        }
        buf[n++] = char(c);
    }
    if (whole == 0 && part <= 0 && (n == 0 || buf[n - 1] == '.' || buf[n - 1] == '-')) return std::nullopt;
    if (whole > qMax(0, wholeDigits) || part > scale) return std::nullopt;
    double value = 0;
    const auto [end, ec] = std::from_chars(buf, buf + n, value);
    if (ec != std::errc() || end != buf + n) return std::nullopt;
    return value == 0 ? 0.0 : value;
}

[[noreturn]] void refuseValue(const FieldPlace& place, const FieldSpec& rule, QStringView text, const QString& why)
{
    throw FieldRefusal(place, rule.caption, QStringLiteral("\"%1\" %2").arg(quotedValue(text), why));
}

bool blank(const FieldPlace& place, const FieldSpec& rule, QStringView t)
{
    if (!t.isEmpty()) return false;
    if (rule.required) throw FieldRefusal(place, rule.caption, QStringLiteral("is blank"));
    return true;
}

}  // namespace

FieldPlace FieldPlace::ofLine(const QString& path, qint64 line) { return {fileNameOf(path), line}; }

FieldPlace FieldPlace::ofCell(const QString& path, const QString& sheet, int row, int column)
{
    return {fileNameOf(path), row, sheet, cellName(row, column)};
}

QString FieldPlace::text() const
{
    if (!cell.isEmpty()) return QStringLiteral("%1, sheet %2, cell %3").arg(file, sheet, cell);
    if (line > 0) return QStringLiteral("%1, line %2").arg(file).arg(line);
    return file;
}

FieldRefusal::FieldRefusal(const FieldPlace& place, const QString& caption, const QString& reason)
    : Refusal(QStringLiteral("%1, %2: %3").arg(place.text(), caption, reason)), place_(place)
{
}

FieldRefusal::FieldRefusal(const FieldPlace& place, const QString& reason)
    : Refusal(QStringLiteral("%1: %2").arg(place.text(), reason)), place_(place)
{
}

FieldSpec FieldSpec::key() const { return needed(); }
FieldSpec FieldSpec::needed() const
{
    FieldSpec s = *this;
    s.required = true;
    return s;
}
FieldSpec FieldSpec::upperCased() const
{
    FieldSpec s = *this;
    s.upper = true;
    return s;
}
FieldSpec FieldSpec::withThousands() const
{
    FieldSpec s = *this;
    s.thousands = true;
    return s;
}
FieldSpec FieldSpec::withExponent() const
{
    FieldSpec s = *this;
    s.exponent = true;
    return s;
}
FieldSpec FieldSpec::abovePositive() const
{
    FieldSpec s = *this;
    s.positive = true;
    return s;
}

FieldSpec amountField(const QString& caption, int precision, int scale)
{
    FieldSpec s;
    s.caption = caption;
    s.kind = FieldKind::Number;
    s.precision = precision;
    s.scale = scale;
    return s;
}

FieldSpec quantityField(const QString& caption, int precision, int scale) { return amountField(caption, precision, scale); }

FieldSpec integerField(const QString& caption, int digits)
{
    FieldSpec s;
    s.caption = caption;
    s.kind = FieldKind::Integer;
    s.precision = digits;
    return s;
}

FieldSpec dateField(const QString& caption, const QStringList& formats)
{
    FieldSpec s;
    s.caption = caption;
    s.kind = FieldKind::Date;
    s.formats = formats;
    return s;
}

FieldSpec codeField(const QString& caption, int width)
{
    FieldSpec s;
    s.caption = caption;
    s.kind = FieldKind::Code;
    s.width = width;
    return s;
}

FieldSpec textField(const QString& caption, int width)
{
    FieldSpec s = codeField(caption, width);
    s.kind = FieldKind::Text;
    return s;
}

FieldSpec columnField(const OwnTable& table, const QString& column, const QString& caption)
{
    for (const OwnColumn& c : layoutColumns(table.layout)) {
        if (c.name.compare(column, Qt::CaseInsensitive) != 0) continue;
        switch (c.kind) {
        case CatalogColumn::Kind::Text: return textField(caption, c.length);
        case CatalogColumn::Kind::Date: return dateField(caption, {QStringLiteral("dd-MM-yyyy")});
        case CatalogColumn::Kind::Number:
            if (c.precision <= 0) return amountField(caption, 18, 6);
            if (c.scale <= 0) return integerField(caption, qMin(c.precision, 18));
            return amountField(caption, c.precision, c.scale);
        default: return textField(caption, 0);
        }
    }
    return textField(caption, 0);
}

QString quotedValue(QStringView value)
{
    return value.size() > 40 ? value.left(40).toString() + QStringLiteral("...") : value.toString();
}

std::optional<double> readNumber(const FieldPlace& place, const FieldSpec& rule, QStringView text)
{
    const QStringView t = text.trimmed();
    if (blank(place, rule, t)) return std::nullopt;
    const int scale = qBound(0, rule.scale, 10);
    const int wholeDigits = qMin(qMin(rule.precision, 18) - scale, 15);
    if (const auto plain = plainNumber(t, scale, wholeDigits)) {
        if (rule.positive && !(*plain > 0)) refuseValue(place, rule, t, QStringLiteral("is not above zero"));
        return *plain;
    }
    Digits d;
    if (!splitNumber(t, rule, true, d)) refuseValue(place, rule, t, QStringLiteral("is not a number"));
    const QString rounded = roundedText(d, scale);
    QStringView whole = rounded;
    if (whole.startsWith(QLatin1Char('-'))) whole = whole.mid(1);
    whole = whole.left(whole.indexOf(QLatin1Char('.')) < 0 ? whole.size() : whole.indexOf(QLatin1Char('.')));
    const qsizetype digits = whole == QLatin1String("0") ? 0 : whole.size();
    if (digits > qMax(0, wholeDigits))
        refuseValue(place, rule, t, QStringLiteral("does not fit its column (at most %1 digits before the point)").arg(qMax(0, wholeDigits)));
    const QByteArray bytes = rounded.toLatin1();
    double value = 0;
    const auto [end, ec] = std::from_chars(bytes.constData(), bytes.constData() + bytes.size(), value);
    if (ec != std::errc() || end != bytes.constData() + bytes.size()) refuseValue(place, rule, t, QStringLiteral("is not a number"));
    if (value == 0) value = 0;  // no -0
    if (rule.positive && !(value > 0)) refuseValue(place, rule, t, QStringLiteral("is not above zero"));
    return value;
}

std::optional<qint64> readInteger(const FieldPlace& place, const FieldSpec& rule, QStringView text)
{
    const QStringView t = text.trimmed();
    if (blank(place, rule, t)) return std::nullopt;
    Digits d;
    if (!splitNumber(t, rule, false, d)) refuseValue(place, rule, t, QStringLiteral("is not a whole number"));
    const int digits = qBound(1, rule.precision, 18);
    if (d.whole.size() > digits) refuseValue(place, rule, t, QStringLiteral("does not fit its column (at most %1 digits)").arg(digits));
    const qint64 value = d.whole.isEmpty() ? 0 : d.whole.toLongLong();
    if (rule.positive && value <= 0) refuseValue(place, rule, t, QStringLiteral("is not above zero"));
    return d.negative ? -value : value;
}

QDate readDate(const FieldPlace& place, const FieldSpec& rule, QStringView text)
{
    const QStringView t = text.trimmed();
    if (blank(place, rule, t)) return {};
    const QString s = t.toString();
    for (const QString& format : rule.formats) {
        const QDate d = QDate::fromString(s, format);
        if (d.isValid() && d.year() >= 1900) return d;
    }
    refuseValue(place, rule, t,
                QStringLiteral("is not a date (%1)")
                    .arg(rule.formats.join(QStringLiteral(" or ")).replace(QLatin1String("M"), QLatin1String("m"))));
}

QString readText(const FieldPlace& place, const FieldSpec& rule, QStringView text)
{
    const QStringView t = text.trimmed();
    if (blank(place, rule, t)) return {};
    if (rule.width > 0 && t.size() > rule.width)
        refuseValue(place, rule, t, QStringLiteral("is longer than %1 characters").arg(rule.width));
    return rule.upper ? t.toString().toUpper() : t.toString();
}

QStringList csvFields(const FieldPlace& place, QStringView line, QChar separator)
{
    QStringList fields;
    qsizetype i = 0;
    const qsizetype n = line.size();
    while (true) {
        if (i < n && line[i] == QLatin1Char('"')) {
            QString f;
            ++i;
            bool closed = false;
            while (i < n) {
                if (line[i] == QLatin1Char('"')) {
                    if (i + 1 < n && line[i + 1] == QLatin1Char('"')) {
                        f += QLatin1Char('"');
                        i += 2;
                        continue;
                    }
                    closed = true;
                    ++i;
                    break;
                }
                f += line[i++];
            }
            if (!closed)
                throw FieldRefusal(place, QStringLiteral("field %1 opens a quote that is never closed").arg(fields.size() + 1));
            if (i < n && line[i] != separator)
                throw FieldRefusal(place, QStringLiteral("field %1 has text after its closing quote").arg(fields.size() + 1));
            fields.push_back(f);
        } else {
            qsizetype at = line.indexOf(separator, i);
            if (at < 0) at = n;
            fields.push_back(line.mid(i, at - i).toString());
            i = at;
        }
        if (i >= n) break;
        ++i;  // the separator
        if (i == n) {
            fields.push_back(QString());
            break;
        }
    }
    return fields;
}

QStringList plainFields(QStringView line, QChar separator)
{
    QStringList fields;
    fields.reserve(line.count(separator) + 1);
    qsizetype start = 0;
    while (true) {
        const qsizetype at = line.indexOf(separator, start);
        if (at < 0) {
            fields.push_back(line.mid(start).toString());
            return fields;
        }
        fields.push_back(line.mid(start, at - start).toString());
        start = at + 1;
    }
}

void refuseOpenQuote(const FieldPlace& place, const QString& caption, QStringView text)
{
    const QStringView v = text.trimmed();
    if (v.startsWith(QLatin1Char('"')) && (v.size() == 1 || !v.endsWith(QLatin1Char('"'))))
        throw FieldRefusal(place, caption, QStringLiteral("\"%1\" opens a quote that is never closed").arg(quotedValue(v)));
}

FieldLine::FieldLine(FieldPlace place, QStringList fields, Quotes quotes)
    : place_(std::move(place)), fields_(std::move(fields)), plain_(quotes == Quotes::AsTheyStand)
{
}

FieldLine::FieldLine(FieldPlace place, QStringView line, QChar separator)
    : place_(std::move(place)), fields_(plainFields(line, separator)), plain_(true)
{
}

void FieldLine::refuse(const QString& reason) const { throw FieldRefusal(place_, reason); }

void FieldLine::needAtLeast(int n) const
{
    if (count() < n) refuse(QStringLiteral("the line has %1 fields where its layout has %2").arg(count()).arg(n));
}

void FieldLine::needExactly(int n) const
{
    if (count() < n) needAtLeast(n);
    if (count() > n)
        refuse(QStringLiteral("the line has %1 fields where its layout has %2 (a number written with a comma?)").arg(count()).arg(n));
}

void FieldLine::needLayout(int n) const
{
    needAtLeast(n);
    layoutFields_ = n;
}

void FieldLine::refuseSplitNumber(int n, const FieldSpec& rule, int layoutFields) const
{
    if (rule.thousands || n < 1 || n + 1 > count() || (layoutFields > 0 && count() <= layoutFields)) return;
    // The first group of a number written with thousands commas: 1 to 999.
    static const QRegularExpression head(QStringLiteral("^\\s*[-+]?[1-9][0-9]{0,2}\\s*$"));
    static const QRegularExpression tail(QStringLiteral("^[0-9]{3}(\\.[0-9]*)?\\s*$"));
    const QString& a = fields_[n - 1];
    const QString& b = fields_[n];
    if (head.match(a).hasMatch() && tail.match(b).hasMatch())
        throw FieldRefusal(place_, rule.caption,
                           QStringLiteral("\"%1,%2\" is a number written with a thousands comma").arg(a.trimmed(), b.trimmed()));
}

QStringView FieldLine::at(int n, const FieldSpec& rule) const
{
    if (n < 1 || n > count())
        throw FieldRefusal(place_, rule.caption, QStringLiteral("is missing (the line has %1 fields)").arg(count()));
    const QStringView t = fields_[n - 1];
    if (plain_) refuseOpenQuote(place_, rule.caption, t);
    return t;
}

QString FieldLine::raw(int n) const
{
    if (n < 1 || n > count()) refuse(QStringLiteral("field %1 is missing (the line has %2 fields)").arg(n).arg(count()));
    return fields_[n - 1];
}

QStringView FieldLine::numberAt(int n, const FieldSpec& rule) const
{
    const QStringView t = at(n, rule);
    if (layoutFields_ > 0 && count() > layoutFields_) refuseSplitNumber(n, rule, layoutFields_);
    return t;
}

std::optional<double> FieldLine::number(int n, const FieldSpec& rule) const { return readNumber(place_, rule, numberAt(n, rule)); }
double FieldLine::amount(int n, const FieldSpec& rule) const { return number(n, rule).value_or(0); }
std::optional<qint64> FieldLine::integer(int n, const FieldSpec& rule) const { return readInteger(place_, rule, numberAt(n, rule)); }
QDate FieldLine::date(int n, const FieldSpec& rule) const { return readDate(place_, rule, at(n, rule)); }
QString FieldLine::text(int n, const FieldSpec& rule) const { return readText(place_, rule, at(n, rule)); }

QString FieldLine::asItStands(int n, const FieldSpec& rule) const
{
    const QStringView v = at(n, rule);
    if (blank(place_, rule, v.trimmed())) return v.toString();
    if (rule.width > 0 && v.size() > rule.width)
        refuseValue(place_, rule, v, QStringLiteral("is longer than %1 characters").arg(rule.width));
    return v.toString();
}

QString storeFailedReason(const std::exception& error)
{
    const auto* db = dynamic_cast<const DbError*>(&error);
    // A connection lost is no fault of the line: the database layer's words say what became of the run.
    if (db && db->text().startsWith(QLatin1String("The connection to the server was lost"))) throw *db;
    qWarning("import: the database refused a row: %s", qPrintable(db ? db->text() : QString::fromLocal8Bit(error.what())));
    return QStringLiteral("the database could not store this line; nothing of this file was stored");
}

QString storeFailedText(const FieldPlace& place, const std::exception& error)
{
    return QStringLiteral("%1: %2").arg(place.text(), storeFailedReason(error));
}

QString noDataLinesText(const QString& path)
{
    return QStringLiteral("%1 has no data lines: nothing was imported").arg(fileNameOf(path));
}

}  // namespace tamvex::kit
