#include "platform/db/Db.h"

#include <QRegularExpression>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "platform/db/Backends.h"
#include "platform/db/ResultImpl.h"
#include "platform/db/numbers/NumberText.h"

namespace tamvex {

void Db::setBusyWait(const LockWait&) {}

QString engineName(Engine e)
{
    return e == Engine::Sqlite ? QStringLiteral("sqlite") : QStringLiteral("postgres");
}

ConnectInfo postgresConnectInfo(const QString& keywords)
{
    ConnectInfo ci;
    ci.engine = Engine::Postgres;
    ci.database = QStringLiteral("postgres");
    bool port = false, dbname = false;
    for (const QString& kv : keywords.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const int eq = int(kv.indexOf(QLatin1Char('=')));
        if (eq < 0) continue;
        const QString k = kv.left(eq), v = kv.mid(eq + 1);
        if (k == QLatin1String("host")) ci.host = v;
        else if (k == QLatin1String("port")) ci.port = v.toInt(), port = true;
        else if (k == QLatin1String("dbname")) ci.database = v, dbname = true;
        else if (k == QLatin1String("user")) ci.user = v;
        else if (k == QLatin1String("password")) ci.password = v;
        else if (k == QLatin1String("service")) ci.service = v;
    }
    if (!ci.service.isEmpty()) {
        if (!port) ci.port = 0;
        if (!dbname) ci.database.clear();
    }
    return ci;
}

DbError::DbError(const QString& text, const QString& sql, const QString& state)
    : std::runtime_error(text.toStdString()), text_(text), sql_(sql), state_(state)
{
}

// ---- number text ----

namespace detail {

namespace {

// A number of at most six decimals below 10^9 (every amount in rupees and paise) straight
// from its whole millionths: the double nearest such a decimal rounds to it at 15
// significant digits, so the text is the one the general path below gives, without printf.
int shortDecimalChars(double a, char* out)
{
    if (!(a < 1e9)) return 0;
    const double millionths = std::nearbyint(a * 1e6);
    if (millionths / 1e6 != a) return 0;
    const long long k = static_cast<long long>(millionths);
    long long whole = k / 1000000;
    int frac = static_cast<int>(k % 1000000);
    char digits[24];
    int n = 0;
    do {
        digits[n++] = char('0' + whole % 10);
        whole /= 10;
    } while (whole > 0);
    int len = 0;
    while (n > 0) out[len++] = digits[--n];
    if (frac != 0) {
        int places = 6;
        while (frac % 10 == 0) {
            frac /= 10;
            --places;
        }
        out[len++] = '.';
        for (int i = places - 1; i >= 0; --i) {
            out[len + i] = char('0' + frac % 10);
            frac /= 10;
        }
        len += places;
    }
    return len;
}

}  // namespace

int shortNumberChars(double v, char* out)
{
    if (v == 0) {
        out[0] = '0';
        return 1;
    }
    const int sign = v < 0 ? 1 : 0;
    const int n = shortDecimalChars(std::fabs(v), out + sign);
    if (n == 0) return 0;
    if (sign) out[0] = '-';
    return sign + n;
}

}  // namespace detail

bool readPlainNumber(const QString& text, double& out)
{
    static const QRegularExpression re(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)$"));
    if (!re.match(text).hasMatch()) return false;
    bool ok = false;
    out = text.toDouble(&ok);
    return ok;
}

QString plainNumberText(double v)
{
    char shortText[detail::kShortNumberChars];
    if (const int n = detail::shortNumberChars(v, shortText)) return QString::fromLatin1(shortText, n);
    if (std::isnan(v)) return QStringLiteral("NaN");
    if (std::isinf(v)) return v < 0 ? QStringLiteral("-Infinity") : QStringLiteral("Infinity");
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(v));  // d.dddddddddddddde+XX
    std::string digits;
    digits += buf[0];
    digits.append(buf + 2, 14);
    const int e10 = std::atoi(buf + 17);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    std::string out;
    if (v < 0) out += '-';
    const int intLen = e10 + 1;
    if (intLen <= 0) {
        out += "0.";
        out.append(size_t(-intLen), '0');
        out += digits;
    } else if (int(digits.size()) <= intLen) {
        out += digits;
        out.append(size_t(intLen - int(digits.size())), '0');
    } else {
        out.append(digits, 0, size_t(intLen));
        out += '.';
        out.append(digits, size_t(intLen), std::string::npos);
    }
    return QString::fromLatin1(out.data(), qsizetype(out.size()));
}

QString oracleNumberText(double v)
{
    QString t = plainNumberText(v);
    if (t.startsWith(QLatin1String("0."))) t.remove(0, 1);
    else if (t.startsWith(QLatin1String("-0."))) t.remove(1, 1);
    return t;
}

// ---- Row ----

Row::Row(std::shared_ptr<const QStringList> columns, std::vector<QVariant> values)
    : columns_(std::move(columns)), values_(std::move(values))
{
}

const QStringList& Row::columns() const
{
    static const QStringList none;
    return columns_ ? *columns_ : none;
}

int Row::indexOf(const QString& column) const
{
    if (!columns_) return -1;
    const QStringList& c = *columns_;
    // Called for every field a row is read by: the length test spares most comparisons.
    const qsizetype n = column.size();
    for (int i = 0; i < c.size(); ++i)
        if (c[i].size() == n && c[i].compare(column, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

int Row::need(const QString& column) const
{
    const int i = indexOf(column);
    if (i < 0) throw DbError(QStringLiteral("No column %1 in the result").arg(column));
    return i;
}

const QVariant& Row::value(int i) const
{
    if (i < 0 || i >= size()) throw DbError(QStringLiteral("Column index %1 out of range").arg(i));
    return values_[size_t(i)];
}

const QVariant& Row::value(const QString& column) const { return value(need(column)); }

bool Row::isNull(int i) const
{
    const QVariant& v = value(i);
    return !v.isValid() || v.isNull();
}

namespace detail {

namespace {

// "yyyy-MM-dd" at the start of a text, read digit by digit (the format parser costs a
// microsecond a value); nullopt when the text starts otherwise.
template <typename Char>
std::optional<QDate> isoDateOf(const Char* s, qsizetype size)
{
    if (size < 10 || s[4] != Char('-') || s[7] != Char('-')) return std::nullopt;
    int v[3] = {0, 0, 0};
    const int starts[3] = {0, 5, 8}, widths[3] = {4, 2, 2};
    for (int k = 0; k < 3; ++k)
        for (int i = starts[k]; i < starts[k] + widths[k]; ++i) {
            const Char c = s[i];
            if (c < Char('0') || c > Char('9')) return std::nullopt;
            v[k] = v[k] * 10 + int(c - Char('0'));
        }
    return QDate(v[0], v[1], v[2]);  // invalid for a day that does not exist, as the parser gives
}

}  // namespace

std::optional<QDate> plainIsoDate(const char* p, qsizetype size) { return isoDateOf(p, size); }

QString valueText(const QVariant& v)
{
    if (!v.isValid() || v.isNull()) return {};
    switch (v.typeId()) {
    case QMetaType::QString: return v.toString();
    case QMetaType::Double:
    case QMetaType::Float: return plainNumberText(v.toDouble());
    case QMetaType::QDate: return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QDateTime: return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    default: return v.toString();
    }
}

double valueNum(const QVariant& v)
{
    if (!v.isValid() || v.isNull()) return 0;
    switch (v.typeId()) {
    case QMetaType::QString: return v.toString().trimmed().toDouble();
    default: return v.toDouble();
    }
}

qint64 valueI64(const QVariant& v)
{
    if (!v.isValid() || v.isNull()) return 0;
    switch (v.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort: return v.toLongLong();
    case QMetaType::QString: {
        const QString s = v.toString().trimmed();
        bool ok = false;
        const qint64 n = s.toLongLong(&ok);
        if (ok) return n;
        return qint64(std::llround(s.toDouble()));
    }
    default: return qint64(std::llround(v.toDouble()));
    }
}

QDate valueDate(const QVariant& v)
{
    if (!v.isValid() || v.isNull()) return {};
    switch (v.typeId()) {
    case QMetaType::QDate: return v.toDate();
    case QMetaType::QDateTime: return v.toDateTime().date();
    case QMetaType::QString: {
        const QString s = v.toString();
        if (const std::optional<QDate> d = isoDateOf(reinterpret_cast<const char16_t*>(s.constData()), s.size())) return *d;
        return QDate::fromString(s.left(10), QStringLiteral("yyyy-MM-dd"));
    }
    default: return {};
    }
}

}  // namespace detail

QString Row::text(int i) const { return detail::valueText(value(i)); }
double Row::num(int i) const { return detail::valueNum(value(i)); }
qint64 Row::i64(int i) const { return detail::valueI64(value(i)); }
QDate Row::date(int i) const { return detail::valueDate(value(i)); }

QByteArrayView RowFields::utf8(int i) const
{
    QByteArray text = row_->text(i).toUtf8();  // throws for a column out of range
    if (texts_.size() < size_t(size())) texts_.resize(size_t(size()));
    return texts_[size_t(i)] = std::move(text);
}

// ---- Result ----

Result::Result(std::unique_ptr<ResultImpl> impl) : impl_(std::move(impl)) {}
Result::Result(Result&&) noexcept = default;
Result& Result::operator=(Result&&) noexcept = default;
Result::~Result() = default;

bool Result::next() { return impl_ && impl_->next(); }

const Row& Result::row() const
{
    static const Row empty;
    return impl_ ? impl_->row() : empty;
}

QStringList Result::columns() const { return impl_ ? impl_->columns() : QStringList(); }

bool Result::step() { return impl_ && impl_->step(); }

const Fields& Result::fields() const
{
    static const RowFields empty;
    return impl_ ? impl_->fields() : empty;
}

// ---- BulkInsert ----

void BulkInsert::addFields(const BulkField* fields, int count)
{
    QVariantList values;
    values.reserve(count);
    for (int i = 0; i < count; ++i) {
        const BulkField& f = fields[i];
        switch (f.kind) {
        case BulkField::Null: values << QVariant(); break;
        case BulkField::Text:
        case BulkField::Plain: values << QVariant(QByteArray(f.data, f.size)); break;
        case BulkField::Integer: values << QVariant(f.integer); break;
        case BulkField::Real: values << QVariant(f.real); break;
        case BulkField::Value: values << *f.value; break;
        }
    }
    add(values);
}

// ---- Db ----

std::unique_ptr<Db> Db::open(const ConnectInfo& info)
{
    switch (info.engine) {
    case Engine::Sqlite: return openSqlite(info);
    case Engine::Postgres: return openPostgres(info);
    }
    throw DbError(QStringLiteral("Unknown database engine"));
}

std::vector<Row> Db::rows(const QString& sql, const Binds& binds)
{
    std::vector<Row> out;
    Result r = query(sql, binds);
    while (r.next()) out.push_back(r.row());
    return out;
}

std::optional<Row> Db::first(const QString& sql, const Binds& binds)
{
    Result r = query(sql, binds);
    if (r.next()) return r.row();
    return std::nullopt;
}

QVariant Db::scalar(const QString& sql, const Binds& binds)
{
    Result r = query(sql, binds);
    if (r.next() && r.row().size() > 0) return r.row().value(0);
    return {};
}

// ---- Transaction ----

Transaction::Transaction(Db& db) : db_(db) { db_.begin(); }

Transaction::~Transaction()
{
    if (done_) return;
    try {
        // Also on a connection the server dropped: the engine unwinds its own count.
        if (db_.transactionDepth() > 0) db_.rollback();
    } catch (...) {
    }
}

void Transaction::commit()
{
    if (done_) throw DbError(QStringLiteral("Transaction already committed"));
    db_.commit();
    done_ = true;
}

}  // namespace tamvex
