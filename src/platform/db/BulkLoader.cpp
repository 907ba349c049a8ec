#include "platform/db/BulkLoader.h"

#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/db/DateText.h"
#include "platform/db/Ddl.h"
#include "platform/db/Names.h"
#include "platform/io/NewFiles.h"
#include "platform/io/TextFile.h"

namespace tamvex {

namespace {

enum class Kind { Text, Number, Date };

// ---------------------------------------------------------------------------------------
// Text (UTF-8, as LineReader gives it)

qsizetype charCount(const char* p, qsizetype n)
{
    qsizetype count = 0;
    for (qsizetype i = 0; i < n; ++i)
        if ((static_cast<unsigned char>(p[i]) & 0xC0) != 0x80)
            ++count;
    return count;
}

QString shown(const char* p, qsizetype n) { return QString::fromUtf8(p, qMin<qsizetype>(n, 60)); }

// ---------------------------------------------------------------------------------------
// Numbers, written out exactly

// A decimal number as its significant digits (no leading or trailing zeros) and the
// place of the decimal point among them: 1250 is "125" with point 4, 0.05 is "5" with
// point -1, zero has no digits.
struct Decimal {
    static constexpr int kMaxDigits = 40;
    bool negative = false;
    bool exponent = false;  // written with one ("1.5E2")
    char digits[kMaxDigits];
    int size = 0;
    int point = 0;
};

enum class NumberRead { Ok, NotNumber, TooLong };

NumberRead parseDecimal(const char* p, qsizetype n, Decimal& d)
{
    qsizetype i = 0;
    while (i < n && (p[i] == ' ' || p[i] == '\t'))
        ++i;
    while (n > i && (p[n - 1] == ' ' || p[n - 1] == '\t'))
        --n;
    d = Decimal();
    if (i < n && (p[i] == '+' || p[i] == '-'))
        d.negative = p[i++] == '-';
    int before = 0;        // digits read before the point, leading zeros included
    int leadZeros = 0;     // zeros before the first significant digit
    int pendingZeros = 0;  // zeros after the last significant digit so far
    bool dot = false, any = false, significant = false;
    for (; i < n; ++i) {
        const char c = p[i];
        if (c >= '0' && c <= '9') {
            any = true;
            if (!dot)
                ++before;
            if (c == '0') {
                if (significant)
                    ++pendingZeros;
                else
                    ++leadZeros;
                continue;
            }
            if (d.size + pendingZeros + 1 > Decimal::kMaxDigits)
                return NumberRead::TooLong;
            while (pendingZeros > 0) {
                d.digits[d.size++] = '0';
                --pendingZeros;
            }
            d.digits[d.size++] = c;
            significant = true;
        } else if (c == '.' && !dot) {
            dot = true;
        } else {
            break;
        }
    }
    if (!any)
        return NumberRead::NotNumber;
    int exponent = 0;
    if (i < n && (p[i] == 'e' || p[i] == 'E')) {
        ++i;
        d.exponent = true;
        bool neg = false;
        if (i < n && (p[i] == '+' || p[i] == '-'))
            neg = p[i++] == '-';
        if (i >= n)
            return NumberRead::NotNumber;
        for (; i < n; ++i) {
            if (p[i] < '0' || p[i] > '9' || exponent > 1000)
                return NumberRead::NotNumber;
            exponent = exponent * 10 + (p[i] - '0');
        }
        if (neg)
            exponent = -exponent;
    }
    if (i != n)
        return NumberRead::NotNumber;
    if (d.size == 0) {
        d.negative = false;
        return NumberRead::Ok;
    }
    d.point = before - leadZeros + exponent;
    return NumberRead::Ok;
}

// Rounds to `scale` digits after the point, half away from zero.
void roundDecimal(Decimal& d, int scale)
{
    const int keep = d.point + scale;  // digits kept
    if (d.size <= keep)
        return;
    if (keep < 0) {
        d = Decimal();
        return;
    }
    const bool up = d.digits[keep] >= '5';
    d.size = keep;
    if (up) {
        int i = keep - 1;
        while (i >= 0 && d.digits[i] == '9')
            --i;
        if (i >= 0) {
            ++d.digits[i];
            d.size = i + 1;
        } else {
            d.digits[0] = '1';
            d.size = 1;
            ++d.point;
        }
    }
    while (d.size > 0 && d.digits[d.size - 1] == '0')
        --d.size;
    if (d.size == 0)
        d = Decimal();
}

int integerDigits(const Decimal& d) { return d.size == 0 ? 0 : std::max(d.point, 0); }

double magnitude(const Decimal& d)
{
    double v = 0;
    for (int i = 0; i < d.point; ++i)
        v = v * 10 + (i < d.size ? d.digits[i] - '0' : 0);
    return v;
}

// The number written out in plain notation into buf (room for kTextRoom characters);
// its length, or -1 when it does not fit.
constexpr int kTextRoom = 64;
int decimalText(const Decimal& d, char* buf)
{
    if (d.size == 0) {
        buf[0] = '0';
        return 1;
    }
    const int needed = 1 + std::max(d.point, d.size) + (d.point <= 0 ? 2 - d.point : 1);
    if (needed > kTextRoom)
        return -1;
    int n = 0;
    if (d.negative)
        buf[n++] = '-';
    if (d.point <= 0) {
        buf[n++] = '0';
        buf[n++] = '.';
        for (int i = 0; i < -d.point; ++i)
            buf[n++] = '0';
        memcpy(buf + n, d.digits, size_t(d.size));
        n += d.size;
    } else if (d.size <= d.point) {
        memcpy(buf + n, d.digits, size_t(d.size));
        n += d.size;
        for (int i = d.size; i < d.point; ++i)
            buf[n++] = '0';
    } else {
        memcpy(buf + n, d.digits, size_t(d.point));
        n += d.point;
        buf[n++] = '.';
        memcpy(buf + n, d.digits + d.point, size_t(d.size - d.point));
        n += d.size - d.point;
    }
    return n;
}

// The number as the database takes it, when its own text will not do. For COPY: the plain
// notation, in buf while the row is sent. For SQLite: a whole number as an integer, a
// number of up to 15 digits as the double that prints back as those digits, anything
// longer as its exact text. Text that does not fit buf is kept in `held`.
void decimalField(const Decimal& d, bool copy, char* buf, QByteArray& held, BulkField& out)
{
    if (!copy && d.size <= d.point && d.point <= 18) {
        qint64 v = 0;
        for (int i = 0; i < d.point; ++i)
            v = v * 10 + (i < d.size ? d.digits[i] - '0' : 0);
        out.kind = BulkField::Integer;
        out.integer = d.negative ? -v : v;
        return;
    }
    if (!copy && d.size == 0) {
        out.kind = BulkField::Integer;
        out.integer = 0;
        return;
    }
    out.kind = BulkField::Plain;
    const int n = decimalText(d, buf);
    if (n < 0) {  // hundreds of zeros: written the long way
        held.clear();
        if (d.negative)
            held += '-';
        if (d.point <= 0)
            held += "0." + QByteArray(-d.point, '0') + QByteArray(d.digits, d.size);
        else if (d.size <= d.point)
            held += QByteArray(d.digits, d.size) + QByteArray(d.point - d.size, '0');
        else
            held += QByteArray(d.digits, d.point) + '.' + QByteArray(d.digits + d.point, d.size - d.point);
        out.data = held.constData();
        out.size = held.size();
        return;
    }
    if (!copy && d.size <= 15) {
        double v = 0;
        const auto r = std::from_chars(buf, buf + n, v);
        if (r.ec == std::errc()) {
            out.kind = BulkField::Real;
            out.real = v;
            return;
        }
    }
    out.data = buf;
    out.size = n;
}

// ---------------------------------------------------------------------------------------
// Dates read with an Oracle-style mask

class DateMask {
public:
    DateMask() = default;
    explicit DateMask(const QString& mask)
    {
        const QString m = mask.toUpper();
        qsizetype i = 0;
        auto take = [&](const char* t) {
            if (m.mid(i).startsWith(QLatin1String(t))) {
                i += qsizetype(strlen(t));
                return true;
            }
            return false;
        };
        while (i < m.size()) {
            const QChar c = m[i];
            if (c == QLatin1Char('"')) {
                const qsizetype end = m.indexOf(QLatin1Char('"'), i + 1);
                if (end < 0)
                    throw DbError(QStringLiteral("Unsupported date format: %1").arg(mask));
                parts_.push_back({Part::Literal, m.mid(i + 1, end - i - 1)});
                i = end + 1;
            } else if (!c.isLetterOrNumber()) {
                if (parts_.empty() || parts_.back().kind != Part::Separator)
                    parts_.push_back({Part::Separator, {}});
                ++i;
            } else if (take("YYYY") || take("RRRR")) {
                parts_.push_back({Part::Year4, {}});
            } else if (take("YY")) {
                parts_.push_back({Part::Year2, {}});
            } else if (take("RR")) {
                parts_.push_back({Part::YearRR, {}});
            } else if (take("MONTH") || take("MON")) {
                parts_.push_back({Part::MonthName, {}});
            } else if (take("MM")) {
                parts_.push_back({Part::Month, {}});
            } else if (take("DD")) {
                parts_.push_back({Part::Day, {}});
            } else if (take("HH24") || take("HH12") || take("HH") || take("MI") || take("SS")) {
                parts_.push_back({Part::Ignored2, {}});
            } else if (take("AM") || take("PM")) {
                parts_.push_back({Part::Meridian, {}});
            } else {
                throw DbError(QStringLiteral("Unsupported date format: %1").arg(mask));
            }
        }
    }

    bool parse(const char* p, qsizetype n, QDate& out) const
    {
        qsizetype i = 0;
        while (i < n && p[i] == ' ')
            ++i;
        while (n > i && p[n - 1] == ' ')
            --n;
        int y = -1, mo = -1, d = -1;
        auto digits = [&](int maxLen, int& v) {
            v = 0;
            int k = 0;
            while (k < maxLen && i < n && p[i] >= '0' && p[i] <= '9') {
                v = v * 10 + (p[i++] - '0');
                ++k;
            }
            return k;
        };
        for (const Part& part : parts_) {
            switch (part.kind) {
            case Part::Separator:
                while (i < n && !isalnum(static_cast<unsigned char>(p[i])))
                    ++i;
                break;
            case Part::Literal: {
                const QByteArray lit = part.text.toUtf8();
                if (n - i < lit.size() || qstrnicmp(p + i, lit.constData(), lit.size()) != 0)
                    return false;
                i += lit.size();
                break;
            }
            case Part::Year4: {
                const int k = digits(4, y);
                if (k == 0)
                    return false;
                if (k <= 2)
                    y += 2000;
                break;
            }
            case Part::Year2:
                if (digits(2, y) == 0)
                    return false;
                y += 2000;
                break;
            case Part::YearRR: {
                const int k = digits(4, y);
                if (k == 0)
                    return false;
                if (k <= 2)
                    y += y < 50 ? 2000 : 1900;
                break;
            }
            case Part::Month:
                if (digits(2, mo) == 0)
                    return false;
                break;
            case Part::Day:
                if (digits(2, d) == 0)
                    return false;
                break;
            case Part::MonthName: {
                static const char* names[] = {"JANUARY", "FEBRUARY", "MARCH",     "APRIL",   "MAY",      "JUNE",
                                              "JULY",    "AUGUST",   "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"};
                qsizetype len = 0;
                while (i + len < n && isalpha(static_cast<unsigned char>(p[i + len])))
                    ++len;
                mo = -1;
                for (int k = 0; k < 12 && mo < 0; ++k) {
                    const qsizetype full = qsizetype(strlen(names[k]));
                    if ((len == 3 || len == full) && qstrnicmp(p + i, names[k], len) == 0)
                        mo = k + 1;
                }
                if (mo < 0)
                    return false;
                i += len;
                break;
            }
            case Part::Ignored2: {
                int v;
                if (digits(2, v) == 0)
                    return false;
                break;
            }
            case Part::Meridian:
                if (n - i < 2)
                    return false;
                i += 2;
                break;
            }
        }
        if (i != n || y < 0 || mo < 0 || d < 0)
            return false;
        out = QDate(y, mo, d);
        return out.isValid();
    }

private:
    struct Part {
        enum Kind { Separator, Literal, Year4, Year2, YearRR, Month, MonthName, Day, Ignored2, Meridian } kind;
        QString text;
    };
    std::vector<Part> parts_;
};

// ---------------------------------------------------------------------------------------
// The table's columns

struct ColumnInfo {
    QString name;
    Kind kind = Kind::Text;
    int length = -1;     // characters, text
    int precision = -1;  // digits, numbers
    int scale = -1;
    double intMax = 0;   // integer types
    bool notNull = false;
};

ColumnInfo describeType(const QString& name, const QString& declared, bool notNull)
{
    ColumnInfo c;
    c.name = name.toUpper();
    c.notNull = notNull;
    const QString t = declared.toLower();
    static const QRegularExpression args(QStringLiteral("\\(\\s*(\\d+)\\s*(?:,\\s*(-?\\d+)\\s*)?\\)"));
    const QRegularExpressionMatch m = args.match(t);
    if (t.contains(QLatin1String("char")) || t.contains(QLatin1String("text")) || t.contains(QLatin1String("clob"))) {
        c.kind = Kind::Text;
        if (m.hasMatch())
            c.length = m.captured(1).toInt();
    } else if (t.startsWith(QLatin1String("date")) || t.startsWith(QLatin1String("timestamp"))) {
        c.kind = Kind::Date;
    } else if (t.contains(QLatin1String("int"))) {
        c.kind = Kind::Number;
        c.scale = 0;
        c.intMax = t.contains(QLatin1String("small")) || t == QLatin1String("int2") ? 32767.0
                   : t.contains(QLatin1String("big")) || t == QLatin1String("int8") ? 9223372036854775807.0
                                                                                     : 2147483647.0;
    } else if (t.contains(QLatin1String("num")) || t.contains(QLatin1String("dec")) || t.contains(QLatin1String("real"))
               || t.contains(QLatin1String("doub")) || t.contains(QLatin1String("floa"))) {
        c.kind = Kind::Number;
        if (m.hasMatch() && (t.contains(QLatin1String("num")) || t.contains(QLatin1String("dec")))) {
            c.precision = m.captured(1).toInt();
            c.scale = m.captured(2).isEmpty() ? 0 : m.captured(2).toInt();
        }
    }
    return c;
}

// The columns of OWNER.TABLE, or of this connection's temporary TABLE when owner is empty.
std::vector<ColumnInfo> describeTable(Db& db, const QString& owner, const QString& table)
{
    std::vector<ColumnInfo> out;
    if (db.engine() == Engine::Sqlite) {
        if (!owner.isEmpty() && !db.hasOwner(owner))
            return out;
        // SQLite keeps INTEGER columns' values whole by itself; declared integer types
        // are read as numbers without a range of their own.
        for (const Row& r : db.rows(QStringLiteral("SELECT c.name, c.type, c.\"notnull\" FROM pragma_table_info(:T, :O) c"),
                                    {{"T", table}, {"O", owner.isEmpty() ? QStringLiteral("temp") : owner}})) {
            ColumnInfo c = describeType(r.text(0), r.text(1), r.i64(2) != 0);
            if (c.intMax > 0)
                c.intMax = 9223372036854775807.0;
            out.push_back(c);
        }
    } else {
        for (const Row& r : db.rows(
                 QStringLiteral("SELECT a.attname, pg_catalog.format_type(a.atttypid, a.atttypmod),"
                                " CASE WHEN a.attnotnull THEN 1 ELSE 0 END"
                                " FROM pg_catalog.pg_attribute a"
                                " JOIN pg_catalog.pg_class c ON c.oid = a.attrelid"
                                " JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace"
                                " WHERE n.oid = CASE WHEN :O IS NULL THEN pg_catalog.pg_my_temp_schema()"
                                " ELSE (SELECT oid FROM pg_catalog.pg_namespace WHERE nspname = lower(:O)) END"
                                " AND c.relname = lower(:T)"
                                " AND a.attnum > 0 AND NOT a.attisdropped ORDER BY a.attnum"),
                 {{"O", owner}, {"T", table}}))
            out.push_back(describeType(r.text(0), r.text(1), r.i64(2) != 0));
    }
    return out;
}

// One field as it is loaded.
struct FieldPlan {
    int slot = -1;  // position among the inserted columns; -1: not loaded
    Kind kind = Kind::Text;
    QString column;
    int length = -1, precision = -1, scale = -1;
    double intMax = 0;
    bool notNull = false;
    bool trim = false;
    // A number into a column of a declared scale, which takes it as written and keeps it
    // to that scale: the file's text goes as it is.
    bool decimalColumn = false;
    DateMask mask;
    QString maskText;
};

}  // namespace

// ---------------------------------------------------------------------------------------

struct BulkLoader::Impl {
    Db& db;
    BulkLoadOptions o;
    std::vector<FieldPlan> plan;
    bool copy = false;  // PostgreSQL's COPY: fields go as text
    // Per field, the current record's bytes when they are not the line's own: a number or
    // a date written out, an enclosed field without its doubled enclosures.
    mutable std::vector<std::array<char, kTextRoom>> scratch;
    mutable std::vector<QByteArray> held;
    QStringList insertColumns;
    QVariantList constantValues;
    int recordSlot = -1;  // the record-number column among the inserted ones

    Impl(Db& d, BulkLoadOptions opts) : db(d), o(std::move(opts)) {}
    // Checks one record and puts its fields into the row; false with the reason when it is
    // rejected. `ascii`: the record has no byte above 0x7F.
    bool convert(const char* line, qsizetype n, bool ascii, BulkField* row, QString& why, bool& allEmpty) const;
};

BulkLoader::BulkLoader(Db& db, BulkLoadOptions options) : d(std::make_unique<Impl>(db, std::move(options)))
{
    BulkLoadOptions& o = d->o;
    if (!o.owner.isEmpty())
        Ident(o.owner);
    Ident(o.table);
    const QString name = o.owner.isEmpty() ? o.table : o.owner + QLatin1Char('.') + o.table;
    if (o.fields.empty())
        throw DbError(QStringLiteral("The load of %1 names no fields").arg(name));
    if (o.separator == '\n' || o.separator == '\r' || (o.enclosure && o.enclosure == o.separator))
        throw DbError(QStringLiteral("The load of %1 has an unusable separator").arg(name));
    const std::vector<ColumnInfo> cols = describeTable(db, o.owner, o.table);
    if (cols.empty())
        throw DbError(QStringLiteral("There is no table %1 to load").arg(name));
    auto find = [&](const QString& column) -> const ColumnInfo& {
        for (const ColumnInfo& c : cols)
            if (c.name.compare(column, Qt::CaseInsensitive) == 0)
                return c;
        throw DbError(QStringLiteral("The table %1 has no column %2").arg(name, column));
    };
    auto addColumn = [&](const QString& column) {
        const QString n = Ident(column.toUpper());
        if (d->insertColumns.contains(n))
            throw DbError(QStringLiteral("The column %1 is loaded twice").arg(n));
        d->insertColumns << n;
        return int(d->insertColumns.size() - 1);
    };
    for (const LoadField& f : o.fields) {
        FieldPlan p;
        p.trim = f.trim || o.trimAll;
        if (!f.column.isEmpty()) {
            const ColumnInfo& c = find(f.column);
            p.slot = addColumn(f.column);
            p.column = c.name;
            p.notNull = c.notNull;
            switch (f.type) {
            case LoadField::Type::FromTable: p.kind = c.kind; break;
            case LoadField::Type::Text: p.kind = Kind::Text; break;
            case LoadField::Type::Number: p.kind = Kind::Number; break;
            case LoadField::Type::Date: p.kind = Kind::Date; break;
            }
            if (p.kind == Kind::Text && c.kind == Kind::Text)
                p.length = c.length;
            if (p.kind == Kind::Number && c.kind == Kind::Number) {
                p.precision = c.precision;
                p.scale = c.scale;
                p.intMax = c.intMax;
                p.decimalColumn = c.intMax == 0 && c.scale >= 0;
            }
            if (p.kind != c.kind && c.kind != Kind::Text)
                throw DbError(QStringLiteral("The column %1 of %2 cannot take a %3")
                                  .arg(c.name, name,
                                       p.kind == Kind::Text ? QStringLiteral("text") : p.kind == Kind::Number ? QStringLiteral("number") : QStringLiteral("date")));
            if (p.kind == Kind::Date) {
                p.maskText = f.dateFormat.isEmpty() ? QStringLiteral("DD-MON-RR") : f.dateFormat;
                p.mask = DateMask(p.maskText);
            }
        }
        d->plan.push_back(std::move(p));
    }
    d->copy = db.engine() == Engine::Postgres;
    d->scratch.resize(d->plan.size());
    d->held.resize(d->plan.size());
    if (!o.recordNumberColumn.isEmpty()) {
        const ColumnInfo& c = find(o.recordNumberColumn);
        if (c.kind != Kind::Number)
            throw DbError(QStringLiteral("The column %1 of %2 cannot take a record number").arg(c.name, name));
        d->recordSlot = addColumn(o.recordNumberColumn);
    }
    for (const Bind& b : o.constants) {
        find(b.name);
        addColumn(b.name);
        d->constantValues << b.value;
    }
}

BulkLoader::~BulkLoader() = default;

bool BulkLoader::Impl::convert(const char* line, qsizetype n, bool ascii, BulkField* row, QString& why, bool& allEmpty) const
{
    const char sep = o.separator;
    const char q = o.enclosure;
    const char* p = line;
    const char* const e = line + n;
    bool more = true;  // another field follows
    allEmpty = true;
    for (size_t fi = 0; fi < plan.size(); ++fi) {
        const FieldPlan& f = plan[fi];
        const char* b = nullptr;
        qsizetype len = 0;
        if (more) {
            const char* s = p;
            bool enclosed = false;
            if (q) {
                const char* t = s;
                while (t < e && (*t == ' ' || *t == '\t'))
                    ++t;
                if (t < e && *t == q) {
                    enclosed = true;
                    const char* c = t + 1;
                    bool doubled = false;
                    while (true) {
                        const char* hit = static_cast<const char*>(memchr(c, q, size_t(e - c)));
                        if (!hit) {
                            why = QStringLiteral("field %1 has no closing %2").arg(fi + 1).arg(QLatin1Char(q));
                            return false;
                        }
                        if (hit + 1 < e && hit[1] == q) {
                            doubled = true;
                            c = hit + 2;
                            continue;
                        }
                        b = t + 1;
                        len = hit - b;
                        if (doubled) {
                            QByteArray& h = held[fi];
                            h = QByteArray(b, len);
                            h.replace(QByteArray(2, q), QByteArray(1, q));
                            b = h.constData();
                            len = h.size();
                        }
                        c = hit + 1;
                        while (c < e && (*c == ' ' || *c == '\t'))
                            ++c;
                        if (c == e) {
                            more = false;
                        } else if (*c == sep) {
                            p = c + 1;
                        } else {
                            why = QStringLiteral("field %1 has text after its closing %2").arg(fi + 1).arg(QLatin1Char(q));
                            return false;
                        }
                        break;
                    }
                } else {
                    s = t;  // with an optional enclosure, leading blanks of a plain field go
                }
            }
            if (!enclosed) {
                const char* hit = static_cast<const char*>(memchr(s, sep, size_t(e - s)));
                b = s;
                if (hit) {
                    len = hit - s;
                    p = hit + 1;
                } else {
                    len = e - s;
                    more = false;
                }
            }
        } else if (!o.trailingNullCols) {
            why = QStringLiteral("too few fields: %1 of %2").arg(fi).arg(plan.size());
            return false;
        }
        if (f.slot < 0)
            continue;
        if (f.trim && len > 0) {
            while (len > 0 && *b == ' ') {
                ++b;
                --len;
            }
            while (len > 0 && b[len - 1] == ' ')
                --len;
        }
        BulkField& out = row[f.slot];
        if (len == 0) {
            if (f.notNull) {
                why = QStringLiteral("column %1 needs a value").arg(f.column);
                return false;
            }
            out.kind = BulkField::Null;
            continue;
        }
        switch (f.kind) {
        case Kind::Text: {
            if (f.length >= 0 && len > f.length && (ascii || charCount(b, len) > f.length)) {
                why = QStringLiteral("column %1: \"%2\" is longer than %3 characters").arg(f.column, shown(b, len)).arg(f.length);
                return false;
            }
            out.kind = BulkField::Text;
            out.data = b;
            out.size = len;
            break;
        }
        case Kind::Number: {
            Decimal dec;
            const NumberRead read = parseDecimal(b, len, dec);
            if (read != NumberRead::Ok) {
                why = read == NumberRead::TooLong
                          ? QStringLiteral("column %1: \"%2\" has more than %3 digits").arg(f.column, shown(b, len)).arg(Decimal::kMaxDigits)
                          : QStringLiteral("column %1: \"%2\" is not a number").arg(f.column, shown(b, len));
                return false;
            }
            const bool plainlyWritten = !dec.exponent;
            if (f.scale >= 0)
                roundDecimal(dec, f.scale);
            const int whole = integerDigits(dec);
            const bool tooLarge = (f.precision > 0 && whole > f.precision - std::max(f.scale, 0))
                                  || (f.intMax > 0 && (whole > 19 || magnitude(dec) > f.intMax)) || whole > 300;
            if (tooLarge) {
                why = QStringLiteral("column %1: %2 is too large").arg(f.column, shown(b, len).trimmed());
                return false;
            }
            if (copy && plainlyWritten && f.decimalColumn) {
                // The column rounds it as it was checked above.
                while (*b == ' ' || *b == '\t') {
                    ++b;
                    --len;
                }
                while (b[len - 1] == ' ' || b[len - 1] == '\t')
                    --len;
                out.kind = BulkField::Plain;
                out.data = b;
                out.size = len;
            } else {
                decimalField(dec, copy, scratch[fi].data(), held[fi], out);
            }
            break;
        }
        case Kind::Date: {
            QDate day;
            if (!f.mask.parse(b, len, day)) {
                why = QStringLiteral("column %1: \"%2\" is not a date in the format %3").arg(f.column, shown(b, len), f.maskText);
                return false;
            }
            // yyyy-mm-dd, as both engines take a date
            char* t = scratch[fi].data();
            out.kind = BulkField::Plain;
            out.data = t;
            out.size = isoDateText(t, kTextRoom, day);
            break;
        }
        }
        allEmpty = false;
    }
    if (more && o.moreFieldsRejected) {
        const qsizetype fields = qsizetype(plan.size()) + 1 + std::count(p, e, sep);
        why = QStringLiteral("too many fields: %1 where the layout has %2").arg(fields).arg(plan.size());
        return false;
    }
    return true;
}

BulkLoadReport BulkLoader::load(const QString& path)
{
    const BulkLoadOptions& o = d->o;
    const QString name = o.owner.isEmpty() ? o.table : o.owner + QLatin1Char('.') + o.table;
    BulkLoadReport report;
    std::unique_ptr<LineReader> in;
    try {
        in = std::make_unique<LineReader>(path, o.encoding);
    } catch (const TextFileError& e) {
        throw DbError(e.text());
    }

    std::unique_ptr<QSaveFile> bad;
    auto reject = [&](qint64 lineNo, const QString& why, QByteArrayView text) {
        ++report.rejected;
        if (report.rejections.size() < 1000)
            report.rejections.push_back({lineNo, why, text.toByteArray()});
        if (o.badFile.isEmpty())
            return;
        if (!bad) {
            bad = std::make_unique<QSaveFile>(o.badFile);
            if (!bad->open(QIODevice::WriteOnly))
                throw DbError(QStringLiteral("Cannot write %1: %2").arg(o.badFile, bad->errorString()));
            privateWhenNew(*bad, o.badFile);
        }
        bad->write(QStringLiteral("Line %1: %2\n").arg(lineNo).arg(why).toUtf8());
        bad->write(text.data(), text.size());
        bad->write("\n", 1);
    };

    const int ncols = int(d->insertColumns.size());
    std::vector<BulkField> row(static_cast<size_t>(ncols));
    const int firstConstant = ncols - int(d->constantValues.size());
    for (int i = 0; i < int(d->constantValues.size()); ++i) {
        row[size_t(firstConstant + i)].kind = BulkField::Value;
        row[size_t(firstConstant + i)].value = &d->constantValues[i];
    }
    const bool keepEmpty = !d->constantValues.isEmpty() && !o.skipEmptyLines;
    if (d->recordSlot >= 0)
        row[size_t(d->recordSlot)].kind = BulkField::Integer;

    Transaction tx(d->db);
    if (o.truncate) {
        if (o.owner.isEmpty())
            ddl::truncateTemp(d->db, o.table);
        else
            ddl::truncate(d->db, o.owner, o.table);
    }
    // A temporary table is found by its bare name first, on both engines.
    std::unique_ptr<BulkInsert> insert =
        d->db.bulkInsert(o.owner.isEmpty() ? o.table : qualified(o.owner, o.table), d->insertColumns);

    QByteArray converted, filtered;
    QString why;
    try {
        while (true) {
            bool got;
            try {
                got = in->next();
            } catch (const TextFileError& e) {
                throw DbError(e.text());
            }
            if (!got)
                break;
            report.lines = in->number();
            if (o.progress && report.lines % 65536 == 0)
                o.progress(report.lines);
            if (report.lines <= o.skip || (in->isEmpty() && o.skipEmptyLines)) {
                ++report.skipped;
                continue;
            }
            const QString fault = in->fault();
            if (!fault.isEmpty()) {
                reject(report.lines, fault, in->bytes());
                continue;
            }
            QByteArrayView rec = in->utf8(converted);
            if (o.lineFilter) {
                filtered = rec.toByteArray();
                o.lineFilter(filtered);
                rec = filtered;
            }
            bool allEmpty = false;
            if (!d->convert(rec.data(), rec.size(), in->isAscii(), row.data(), why, allEmpty)) {
                reject(report.lines, why, in->bytes());
                continue;
            }
            if (allEmpty && !keepEmpty) {
                ++report.discarded;
                continue;
            }
            if (report.rejected > 0 && o.abortOnReject)
                continue;  // checked for the report, not sent
            if (d->recordSlot >= 0)
                row[size_t(d->recordSlot)].integer = report.lines;
            insert->addFields(row.data(), ncols);
            ++report.loaded;
        }
        if (report.rejected > 0 && o.abortOnReject) {
            insert.reset();  // the savepoint rolls back, truncation included
            report.aborted = true;
            report.loaded = 0;
        } else {
            insert->finish();
            insert.reset();
            tx.commit();
        }
    } catch (const DbError& e) {
        insert.reset();
        throw DbError(QStringLiteral("%1 was not loaded into %2: %3").arg(path, name, e.text()), e.sql());
    }
    if (o.progress)
        o.progress(report.lines);
    if (bad) {
        if (!bad->commit())
            throw DbError(QStringLiteral("Cannot write %1: %2").arg(o.badFile, bad->errorString()));
    } else if (!o.badFile.isEmpty()) {
        QFile::remove(o.badFile);  // no rejected record: no bad file from an earlier load
    }
    return report;
}

}  // namespace tamvex
