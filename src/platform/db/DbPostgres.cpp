#include "platform/db/DbPostgres.h"

#include <QCoreApplication>
#include <QSysInfo>

#include <functional>
#include <type_traits>
#include <libpq-fe.h>

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <chrono>
#include <charconv>
#include <cmath>
#include <cstring>
#include <deque>
#include <poll.h>

#include "platform/db/Backends.h"
#include "platform/db/DateText.h"
#include "platform/db/Names.h"
#include "platform/db/ReconnectWait.h"
#include "platform/db/ResultImpl.h"
#include "platform/db/numbers/NumberText.h"

namespace tamvex {

namespace pg {

namespace {

// Our functions ahead of the built-ins they replace; TEMP tables are found first anyway.
const char* const kSearchPath = "public,tamvex_sql,pg_catalog";

// The statement with ":NAME" (named) or "?" (positional) markers turned into $1..$n.
// String literals, quoted identifiers, comments, dollar quotes and "::" casts are left alone.
// names: for named markers, the upper-cased name of each $n (a name used twice is one $n).
struct Rewritten {
    QByteArray sql;
    QStringList names;
    int count = 0;
};

bool identChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$'); }
bool asciiLetter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u == '_';
}
bool asciiNameChar(QChar c)
{
    const char16_t u = c.unicode();
    return asciiLetter(c) || (u >= '0' && u <= '9') || u == '$';
}

Rewritten rewrite(const QString& sql, bool named)
{
    Rewritten r;
    QString out;
    out.reserve(sql.size() + 16);
    const qsizetype n = sql.size();
    qsizetype i = 0;
    auto copyTo = [&](qsizetype end) {
        if (end > n) end = n;
        out += QStringView(sql).mid(i, end - i);
        i = end;
    };
    while (i < n) {
        const QChar c = sql[i];
        const QChar next = i + 1 < n ? sql[i + 1] : QChar();
        if (c == QLatin1Char('\'')) {
            // E'...' strings take backslash escapes.
            const bool esc = i > 0 && (sql[i - 1] == QLatin1Char('E') || sql[i - 1] == QLatin1Char('e')) &&
                             (i < 2 || !identChar(sql[i - 2]));
            qsizetype j = i + 1;
            while (j < n) {
                if (esc && sql[j] == QLatin1Char('\\')) {
                    j += 2;
                    continue;
                }
                if (sql[j] == QLatin1Char('\'')) {
                    if (j + 1 < n && sql[j + 1] == QLatin1Char('\'')) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            copyTo(j + 1);
        } else if (c == QLatin1Char('"')) {
            qsizetype j = i + 1;
            while (j < n) {
                if (sql[j] == QLatin1Char('"')) {
                    if (j + 1 < n && sql[j + 1] == QLatin1Char('"')) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            copyTo(j + 1);
        } else if (c == QLatin1Char('-') && next == QLatin1Char('-')) {
            const qsizetype j = sql.indexOf(QLatin1Char('\n'), i);
            copyTo(j < 0 ? n : j);
        } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            int depth = 1;
            qsizetype j = i + 2;
            while (j < n && depth > 0) {
                if (sql[j] == QLatin1Char('/') && j + 1 < n && sql[j + 1] == QLatin1Char('*')) {
                    ++depth;
                    j += 2;
                } else if (sql[j] == QLatin1Char('*') && j + 1 < n && sql[j + 1] == QLatin1Char('/')) {
                    --depth;
                    j += 2;
                } else {
                    ++j;
                }
            }
            copyTo(j);
        } else if (c == QLatin1Char('$') && (i == 0 || !identChar(sql[i - 1]))) {
            // $tag$ ... $tag$ (a $ inside a name or $1 is not a quote)
            qsizetype j = i + 1;
            while (j < n && (asciiLetter(sql[j]) || (j > i + 1 && sql[j].isDigit()))) ++j;
            if (j < n && sql[j] == QLatin1Char('$')) {
                const QString tag = sql.mid(i, j - i + 1);
                const qsizetype close = sql.indexOf(tag, j + 1);
                copyTo(close < 0 ? n : close + tag.size());
            } else {
                copyTo(i + 1);
            }
        } else if (c == QLatin1Char(':') && next == QLatin1Char(':')) {
            copyTo(i + 2);  // a cast
        } else if (c == QLatin1Char(':') && asciiLetter(next)) {
            if (!named) throw DbError(QStringLiteral("Named parameter in a statement bound by position"), sql);
            qsizetype j = i + 1;
            while (j < n && asciiNameChar(sql[j])) ++j;
            const QString name = sql.mid(i + 1, j - i - 1).toUpper();
            qsizetype idx = r.names.indexOf(name);
            if (idx < 0) {
                r.names.append(name);
                idx = r.names.size() - 1;
            }
            out += QLatin1Char('$') + QString::number(idx + 1);
            i = j;
        } else if (c == QLatin1Char('?')) {
            if (named) throw DbError(QStringLiteral("Positional parameter in a statement bound by name"), sql);
            out += QLatin1Char('$') + QString::number(++r.count);
            ++i;
        } else {
            out += c;
            ++i;
        }
    }
    if (named) r.count = int(r.names.size());
    r.sql = out.toUtf8();
    return r;
}

// A double goes as the decimal its 15 significant digits stand for (1.15 * 100 is 115,
// not 114.99999999999999), which is how the SQLite functions read numbers too.
QByteArray decimalText(double v)
{
    char shortText[detail::kShortNumberChars];
    if (const int n = detail::shortNumberChars(v, shortText)) return QByteArray(shortText, n);
    return plainNumberText(v).toLatin1();
}

QByteArray dateText(const QDate& d)
{
    char buf[16];
    return QByteArray(buf, isoDateText(buf, sizeof buf, d));
}


Rewritten rewriteNamed(const QString& sql) { return rewrite(sql, true); }
Rewritten rewritePositional(const QString& sql) { return rewrite(sql, false); }

// Bytes as a field of COPY text format: what COPY reads as an escape is escaped.
void appendCopyText(QByteArray& out, const char* p, qsizetype n)
{
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char ch = p[i];
        if (ch != '\\' && ch != '\t' && ch != '\n' && ch != '\r') continue;
        out.append(p + start, i - start);
        out += ch == '\\' ? "\\\\" : ch == '\t' ? "\\t" : ch == '\n' ? "\\n" : "\\r";
        start = i + 1;
    }
    out.append(p + start, n - start);
}

// One value as a field of COPY text format (NULL as \N).
void appendCopyField(QByteArray& out, const QVariant& v)
{
    auto text = [&out](const QByteArray& u) {
        if (u.isEmpty()) out += "\\N";
        else appendCopyText(out, u.constData(), u.size());
    };
    if (!v.isValid()) {
        out += "\\N";
        return;
    }
    switch (v.typeId()) {
    case QMetaType::QString: text(v.toString().toUtf8()); break;
    case QMetaType::QByteArray: text(v.toByteArray()); break;
    case QMetaType::QDate: {
        const QDate d = v.toDate();
        out += d.isValid() ? dateText(d) : QByteArrayLiteral("\\N");
        break;
    }
    case QMetaType::QDateTime: {
        const QDateTime t = v.toDateTime();
        out += t.isValid() ? t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).toLatin1() : QByteArrayLiteral("\\N");
        break;
    }
    case QMetaType::Bool: out += v.toBool() ? 't' : 'f'; break;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: out += QByteArray::number(v.toLongLong()); break;
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = v.toDouble();
        char shortText[detail::kShortNumberChars];
        if (const int n = detail::shortNumberChars(d, shortText)) out.append(shortText, n);
        else out += decimalText(d);
        break;
    }
    default:
        if (v.isNull()) out += "\\N";
        else text(v.toString().toUtf8());
    }
}

}  // namespace
}  // namespace pg

namespace {

constexpr Oid kBool = 16, kInt8 = 20, kInt2 = 21, kInt4 = 23, kText = 25, kFloat4 = 700, kFloat8 = 701,
              kDate = 1082, kTimestamp = 1114, kTimestampTz = 1184, kNumeric = 1700;

QString pgMessage(const PGresult* res, PGconn* conn)
{
    QString msg;
    if (res) {
        const char* primary = PQresultErrorField(res, PG_DIAG_MESSAGE_PRIMARY);
        msg = QString::fromUtf8(primary ? primary : PQresultErrorMessage(res));
    }
    if (msg.trimmed().isEmpty() && conn) msg = QString::fromUtf8(PQerrorMessage(conn));
    msg = msg.trimmed();
    if (msg.isEmpty()) msg = QStringLiteral("PostgreSQL error");
    return msg;
}

QString sqlState(const PGresult* res)
{
    const char* s = res ? PQresultErrorField(res, PG_DIAG_SQLSTATE) : nullptr;
    return s ? QString::fromLatin1(s) : QString();
}

bool failed(const PGresult* res)
{
    if (!res) return true;
    const ExecStatusType st = PQresultStatus(res);
    return st == PGRES_FATAL_ERROR || st == PGRES_BAD_RESPONSE || st == PGRES_NONFATAL_ERROR;
}

// A NULL whose type the server could not work out from the statement.
bool typingError(const PGresult* res)
{
    const QString s = sqlState(res);
    return s == QLatin1String("42P18") || s == QLatin1String("42725") || s == QLatin1String("42P08") ||
           s == QLatin1String("42804") || s == QLatin1String("42883");
}

struct ResultGuard {
    PGresult* r;
    ~ResultGuard() { PQclear(r); }
};

// ---- values ----

QDate parseDate(const char* p, int len)
{
    if (len == 10 && p[4] == '-' && p[7] == '-') {
        auto num = [p](int at, int n) {
            int v = 0;
            for (int k = 0; k < n; ++k) v = v * 10 + (p[at + k] - '0');
            return v;
        };
        return QDate(num(0, 4), num(5, 2), num(8, 2));
    }
    return QDate::fromString(QString::fromLatin1(p, len), Qt::ISODate);
}

QVariant fromText(Oid type, const char* p, int len)
{
    switch (type) {
    case kBool: return QVariant(len > 0 && p[0] == 't');
    case kInt2:
    case kInt4:
    case kInt8: {
        qint64 v = 0;
        std::from_chars(p, p + len, v);
        return QVariant(v);
    }
    case kNumeric: {
        // A whole number stays exact (NUMBER(18) keys, sums of them).
        if (!std::memchr(p, '.', size_t(len))) {
            qint64 v = 0;
            const auto res = std::from_chars(p, p + len, v);
            if (res.ec == std::errc() && res.ptr == p + len) return QVariant(v);
        }
        [[fallthrough]];
    }
    case kFloat4:
    case kFloat8: {
        double v = 0;
        const auto res = std::from_chars(p, p + len, v);
        if (res.ec != std::errc()) v = QByteArray(p, len).toDouble();
        return QVariant(v);
    }
    case kDate: return QVariant(parseDate(p, len));
    case kTimestamp:
    case kTimestampTz: {
        QString s = QString::fromLatin1(p, len);
        if (s.size() > 10 && s[10] == QLatin1Char(' ')) s[10] = QLatin1Char('T');
        if (type == kTimestampTz && s.size() >= 3 && (s[s.size() - 3] == QLatin1Char('+') || s[s.size() - 3] == QLatin1Char('-')))
            s += QStringLiteral(":00");  // "+05" -> "+05:00"
        QDateTime t = QDateTime::fromString(s, Qt::ISODateWithMs);
        return QVariant(t);
    }
    default: return QVariant(QString::fromUtf8(p, len));
    }
}

// The parameters of one statement, typed as the server should see them.
struct Params {
    std::vector<Oid> types;
    std::vector<QByteArray> data;
    std::vector<const char*> values;
    std::vector<int> loose;  // NULLs without a type of their own

    void add(const QVariant& v)
    {
        Oid type = kText;
        QByteArray d;
        bool null = false, untyped = false;
        if (!v.isValid()) {
            null = untyped = true;
        } else {
            switch (v.typeId()) {
            case QMetaType::QString: d = v.toString().toUtf8(); break;
            case QMetaType::QByteArray: d = v.toByteArray(); break;
            case QMetaType::QDate: {
                const QDate x = v.toDate();
                type = kDate;
                if (x.isValid()) d = pg::dateText(x);
                else null = true;
                break;
            }
            case QMetaType::QDateTime: {
                const QDateTime x = v.toDateTime();
                type = kTimestamp;
                if (x.isValid()) d = x.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")).toLatin1();
                else null = true;
                break;
            }
            case QMetaType::Bool:
                type = kBool;
                d = v.toBool() ? "t" : "f";
                break;
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::Short:
            case QMetaType::UShort:
            case QMetaType::Long:
            case QMetaType::ULong:
            case QMetaType::LongLong:
            case QMetaType::ULongLong:
                type = kInt8;
                d = QByteArray::number(v.toLongLong());
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                type = kNumeric;
                d = pg::decimalText(v.toDouble());
                break;
            default:
                if (v.isNull()) null = untyped = true;
                else d = v.toString().toUtf8();
            }
            // Empty text is NULL, as the back office expects.
            if (!null && type == kText && d.isEmpty()) null = untyped = true;
        }
        if (untyped) {
            loose.push_back(int(types.size()));
            type = 0;
        }
        types.push_back(type);
        data.push_back(null ? QByteArray() : d);
        values.push_back(nullptr);
    }

    void finish()
    {
        for (size_t k = 0; k < data.size(); ++k) values[k] = data[k].isNull() ? nullptr : data[k].constData();
    }

    void typeLoose(Oid type)
    {
        for (int k : loose) types[size_t(k)] = type;
    }

    QByteArray looseKey(const QByteArray& sql) const
    {
        QByteArray key = sql;
        key += '\x01';
        for (int k : loose) key += QByteArray::number(k) + ',';
        return key;
    }
};

class PgResult;

// The connection, shared with the results and bulk inserts that use it.
struct PgConn {
    PGconn* conn = nullptr;
    PgResult* streaming = nullptr;  // a result still reading rows from the server
    int depth = 0;
    QHash<QByteArray, Oid> looseType;  // statement + NULL positions -> the type those NULLs go as
    std::function<void()> endCopy;     // ends a bulk insert's open COPY before another statement
    bool lostInRun = false;            // the server went away inside a transaction that has not unwound yet

    ~PgConn()
    {
        if (conn) PQfinish(conn);
    }
    PGconn* need() const
    {
        if (!conn) throw DbError(QStringLiteral("The database connection is closed"));
        return conn;
    }
    void settle();   // buffers the rows of a streaming result so the connection is free
    void abandon();  // drops them

    // Dropped by the server, or left half made by a try to connect again.
    bool lost() const { return conn && PQstatus(conn) != CONNECTION_OK; }
    // Connects again with the same keywords: once, or `patient`ly as the reconnect wait says;
    // false when the server is still away.
    bool restore(bool patient);
    // A step of a run that failed because the connection went: the run has lost its work.
    void failIfLostInRun(const QString& sql);

    ReconnectWait wait;
    // Temporary tables by upper-case name: this connection's, and those of an earlier one
    // that this one has not made again (a statement that needs one cannot work).
    QSet<QString> temp, lostTemp;
    void noteTempTables(const QString& sql);
    bool needsLostTemp(const QString& sql) const;

private:
    using Clock = std::chrono::steady_clock;
    bool attempt(Clock::time_point started, Clock::time_point until, bool& waited);
    void waitingSince(Clock::time_point started, bool& waited);
};

const char* const kConnectionLost = kConnectionNotRestored;
const char* const kLostInRun = "The connection to the server was lost during the run: nothing of it was saved";
const char* const kTempLost =
    "The connection to the server was lost after Show, and the rows Show prepared went with it: press Show again";

// The current row of a single-row result, read in place: texts as the server sent them,
// numbers and dates from their text; other values through their QVariant, as Row reads them.
class PgFields final : public Fields {
public:
    const PGresult* r = nullptr;
    const std::vector<Oid>* types = nullptr;

    int size() const override { return int(types->size()); }
    bool isNull(int i) const override { return check(i), PQgetisnull(r, 0, i) != 0; }
    QByteArrayView utf8(int i) const override
    {
        if (isNull(i)) return {};
        const Oid t = (*types)[size_t(i)];
        if (!plain(t)) return kept(i, detail::valueText(value(i)).toUtf8());
        return {PQgetvalue(r, 0, i), PQgetlength(r, 0, i)};
    }
    double num(int i) const override
    {
        if (isNull(i)) return 0;
        qint64 whole = 0;
        double v = 0;
        switch (number(i, whole, v)) {
        case 1: return double(whole);
        case 2: return v;
        default: return detail::valueNum(value(i));
        }
    }
    qint64 i64(int i) const override
    {
        if (isNull(i)) return 0;
        qint64 whole = 0;
        double v = 0;
        switch (number(i, whole, v)) {
        case 1: return whole;
        case 2: return qint64(std::llround(v));
        default: return detail::valueI64(value(i));
        }
    }
    QDate date(int i) const override
    {
        if (isNull(i)) return {};
        if ((*types)[size_t(i)] == kDate) return parseDate(PQgetvalue(r, 0, i), PQgetlength(r, 0, i));
        return detail::valueDate(value(i));
    }

private:
    // Types whose text is the value's text as Row gives it.
    static bool plain(Oid t)
    {
        switch (t) {
        case kBool:
        case kInt2:
        case kInt4:
        case kInt8:
        case kNumeric:
        case kFloat4:
        case kFloat8:
        case kDate:
        case kTimestamp:
        case kTimestampTz: return false;
        default: return true;
        }
    }
    void check(int i) const
    {
        if (!r || i < 0 || i >= size()) throw DbError(QStringLiteral("Column index %1 out of range").arg(i));
    }
    QVariant value(int i) const { return fromText((*types)[size_t(i)], PQgetvalue(r, 0, i), PQgetlength(r, 0, i)); }
    // A number column's value as fromText reads it: 1 whole, 2 a double; 0 another type.
    int number(int i, qint64& whole, double& v) const
    {
        const Oid t = (*types)[size_t(i)];
        const char* p = PQgetvalue(r, 0, i);
        const int len = PQgetlength(r, 0, i);
        switch (t) {
        case kInt2:
        case kInt4:
        case kInt8: std::from_chars(p, p + len, whole); return 1;
        case kNumeric:
            if (!std::memchr(p, '.', size_t(len))) {
                const auto res = std::from_chars(p, p + len, whole);
                if (res.ec == std::errc() && res.ptr == p + len) return 1;
            }
            [[fallthrough]];
        case kFloat4:
        case kFloat8: {
            const auto res = std::from_chars(p, p + len, v);
            if (res.ec != std::errc()) v = QByteArray(p, len).toDouble();
            return 2;
        }
        default: return 0;
        }
    }
    QByteArrayView kept(int i, QByteArray text) const
    {
        if (texts_.size() <= size_t(i)) texts_.resize(size_t(i) + 1);
        return texts_[size_t(i)] = std::move(text);
    }
    mutable std::vector<QByteArray> texts_;  // other values' texts, of each column read
};

class PgResult final : public ResultImpl {
public:
    PgResult(std::shared_ptr<PgConn> conn, PGresult* first, QString sql) : conn_(std::move(conn)), sql_(std::move(sql))
    {
        fields_.types = &types_;
        auto cols = std::make_shared<QStringList>();
        const int n = PQnfields(first);
        types_.resize(size_t(n));
        for (int i = 0; i < n; ++i) {
            cols->append(QString::fromUtf8(PQfname(first, i)).toUpper());
            types_[size_t(i)] = PQftype(first, i);
        }
        columns_ = std::move(cols);
        const ExecStatusType st = PQresultStatus(first);
        take(first);
        PQclear(first);
        if (st == PGRES_SINGLE_TUPLE) {
            streaming_ = true;
            conn_->streaming = this;
        } else {
            discardRest();
        }
    }
    ~PgResult() override
    {
        PQclear(current_);
        if (streaming_) {
            dropRest();
            conn_->streaming = nullptr;
        }
    }

    bool next() override { return fetch(true); }
    bool step() override { return fetch(false); }
    const Fields& fields() const override
    {
        if (current_) return fields_;
        return ResultImpl::fields();
    }
    const Row& row() const override { return row_; }
    QStringList columns() const override { return *columns_; }

    // Reads the remaining rows into memory; an error is kept for after them.
    void buffer()
    {
        while (PGresult* r = PQgetResult(conn_->conn)) {
            if (failed(r) && error_.isEmpty()) error_ = pgMessage(r, conn_->conn);
            else take(r);
            PQclear(r);
        }
        streaming_ = false;
        conn_->streaming = nullptr;
    }
    void abandon()  // the connection is closing: nothing more is read
    {
        streaming_ = false;
        conn_->streaming = nullptr;
    }

private:
    // The next row: into row_, or (not `build`) kept as current_ for fields(), where a
    // buffered row goes into row_ all the same.
    bool fetch(bool build)
    {
        if (current_) {
            PQclear(current_);
            current_ = nullptr;
            fields_.r = nullptr;
        }
        if (!buffered_.empty()) {
            row_ = Row(columns_, std::move(buffered_.front()));
            buffered_.pop_front();
            return true;
        }
        if (streaming_) {
            PGresult* r = PQgetResult(conn_->conn);
            if (r && PQresultStatus(r) == PGRES_SINGLE_TUPLE) {
                if (build) {
                    row_ = Row(columns_, values(r, 0));
                    PQclear(r);
                } else {
                    row_ = Row();
                    current_ = r;
                    fields_.r = r;
                }
                return true;
            }
            const bool bad = r && failed(r);
            const QString msg = bad ? pgMessage(r, conn_->conn) : QString();
            const QString state = bad ? sqlState(r) : QString();
            PQclear(r);
            if (r) discardRest();
            streaming_ = false;
            conn_->streaming = nullptr;
            row_ = Row();
            if (bad) {
                conn_->failIfLostInRun(sql_);
                throw DbError(msg, sql_, state);
            }
            return false;
        }
        row_ = Row();
        if (!error_.isEmpty()) {
            const QString msg = error_;
            error_.clear();
            throw DbError(msg, sql_);
        }
        return false;
    }

    std::vector<QVariant> values(PGresult* r, int row) const
    {
        const int n = int(types_.size());
        std::vector<QVariant> out;
        out.reserve(size_t(n));
        for (int i = 0; i < n; ++i) {
            if (PQgetisnull(r, row, i)) out.emplace_back();
            else out.push_back(fromText(types_[size_t(i)], PQgetvalue(r, row, i), PQgetlength(r, row, i)));
        }
        return out;
    }
    void take(PGresult* r)
    {
        const ExecStatusType st = PQresultStatus(r);
        if (st != PGRES_SINGLE_TUPLE && st != PGRES_TUPLES_OK) return;
        const int rows = PQntuples(r);
        for (int k = 0; k < rows; ++k) buffered_.push_back(values(r, k));
    }
    void discardRest()
    {
        if (!conn_->conn) return;
        while (PGresult* r = PQgetResult(conn_->conn)) PQclear(r);
    }
    // A result left half read: a few more rows are cheaper to read than to cancel; a long
    // rest is cancelled, unless in a transaction (a cancelled statement would abort it).
    void dropRest()
    {
        PGconn* c = conn_->conn;
        if (!c) return;
        for (int k = 0; k < 1000; ++k) {
            PGresult* r = PQgetResult(c);
            if (!r) return;
            const bool more = PQresultStatus(r) == PGRES_SINGLE_TUPLE;
            PQclear(r);
            if (!more) {
                discardRest();
                return;
            }
        }
        if (PQtransactionStatus(c) == PQTRANS_ACTIVE && conn_->depth == 0) {
            if (PGcancel* cancel = PQgetCancel(c)) {
                char err[256];
                PQcancel(cancel, err, int(sizeof err));
                PQfreeCancel(cancel);
            }
        }
        discardRest();
    }

    std::shared_ptr<PgConn> conn_;
    QString sql_;
    std::shared_ptr<const QStringList> columns_;
    std::vector<Oid> types_;
    std::deque<std::vector<QVariant>> buffered_;
    QString error_;
    bool streaming_ = false;
    Row row_;
    PGresult* current_ = nullptr;  // the row step() read, while fields() shows it
    PgFields fields_;
};

void PgConn::settle()
{
    if (endCopy) {
        auto end = std::move(endCopy);
        endCopy = nullptr;
        end();
    }
    if (streaming) streaming->buffer();
}

void PgConn::abandon()
{
    if (streaming) streaming->abandon();
}

void PgConn::failIfLostInRun(const QString& sql)
{
    if (!lost() || depth == 0) return;
    lostInRun = true;
    throw DbError(QString::fromLatin1(kLostInRun), sql);
}

bool PgConn::restore(bool patient)
{
    abandon();
    endCopy = nullptr;
    looseType.clear();
    lostTemp.unite(temp);  // the old connection's go with it, whether the new one comes or not
    temp.clear();
    const Clock::time_point started = Clock::now();
    const Clock::time_point until = started + (patient ? wait.timeout : std::chrono::milliseconds(0));
    // One try takes as long as a first connect may (connect_timeout).
    constexpr std::chrono::seconds kOneTry(10);
    bool waited = false, ok = false;
    for (;;) {
        ok = attempt(started, std::max(until, Clock::now() + kOneTry), waited);
        if (ok || Clock::now() + wait.pause > until) break;
        const Clock::time_point next = Clock::now() + wait.pause;
        while (Clock::now() < next) {
            ::poll(nullptr, 0, 100);
            waitingSince(started, waited);
        }
    }
    if (waited && wait.waitOver) wait.waitOver();
    if (ok && wait.restored) wait.restored();
    return ok;
}

// One try, polled a tenth of a second at a time so that a slow answer keeps the windows painted.
bool PgConn::attempt(Clock::time_point started, Clock::time_point until, bool& waited)
{
    if (!PQresetStart(conn)) return false;
    for (;;) {
        const PostgresPollingStatusType st = PQresetPoll(conn);
        if (st == PGRES_POLLING_OK) return PQstatus(conn) == CONNECTION_OK;
        if (st == PGRES_POLLING_FAILED || Clock::now() >= until) return false;
        pollfd p{PQsocket(conn), short(st == PGRES_POLLING_WRITING ? POLLOUT : POLLIN), 0};
        if (p.fd >= 0) ::poll(&p, 1, 100);
        waitingSince(started, waited);
    }
}

// A wait shown only once it lasts: a quick reconnect shows nothing.
void PgConn::waitingSince(Clock::time_point started, bool& waited)
{
    if (!wait.waiting || Clock::now() - started < std::chrono::milliseconds(300)) return;
    waited = true;
    wait.waiting();
}

namespace {

// The name after CREATE TEMP TABLE [IF NOT EXISTS] or DROP TABLE [IF EXISTS] pg_temp., upper case.
QString tempName(const QString& sql, qsizetype from)
{
    QStringView rest = QStringView(sql).mid(from).trimmed();
    for (const char* skip : {"IF NOT EXISTS ", "IF EXISTS ", "pg_temp."}) {
        const QLatin1StringView w{skip};
        if (rest.startsWith(w, Qt::CaseInsensitive)) rest = rest.mid(w.size()).trimmed();
    }
    qsizetype n = 0;
    while (n < rest.size() && pg::asciiNameChar(rest[n])) ++n;
    return rest.left(n).toString().toUpper();
}

}  // namespace

void PgConn::noteTempTables(const QString& sql)
{
    static const QLatin1StringView create("CREATE TEMP TABLE "), drop("DROP TABLE IF EXISTS pg_temp.");
    if (sql.startsWith(create, Qt::CaseInsensitive)) {
        const QString name = tempName(sql, create.size());
        if (name.isEmpty()) return;
        temp.insert(name);
        lostTemp.remove(name);
    } else if (sql.startsWith(drop, Qt::CaseInsensitive)) {
        const QString name = tempName(sql, drop.size());
        temp.remove(name);
        lostTemp.remove(name);
    }
}

bool PgConn::needsLostTemp(const QString& sql) const
{
    if (lostTemp.isEmpty()) return false;
    const QString upper = sql.toUpper();
    for (const QString& name : lostTemp) {
        for (qsizetype at = upper.indexOf(name); at >= 0; at = upper.indexOf(name, at + 1)) {
            const qsizetype end = at + name.size();
            if ((at == 0 || !pg::asciiNameChar(upper[at - 1])) && (end == upper.size() || !pg::asciiNameChar(upper[end])))
                return true;
        }
    }
    return false;
}

class PgDb;

class PgBulkInsert final : public BulkInsert {
public:
    PgBulkInsert(PgDb& db, std::shared_ptr<PgConn> conn, const QString& table, const QStringList& columns);
    ~PgBulkInsert() override;
    void add(const QVariantList& values) override;
    void addFields(const BulkField* fields, int count) override;
    qint64 finish() override;

private:
    void checkRow(int count) const;
    void flush();
    void openCopy();
    void endCopy(const char* abortMessage);

    PgDb& db_;
    std::shared_ptr<PgConn> conn_;
    QByteArray copySql_;
    QByteArray buf_;
    int ncols_ = 0;
    qint64 rows_ = 0;
    bool own_ = false;
    bool finished_ = false;
    bool copyOpen_ = false;
};

// The connection's application_name, which every login may read of every session: the
// program and the workstation, "tamvex on ws3.firm.lan" (ASCII, at most 63 bytes).
QByteArray sessionName()
{
    QString program = QCoreApplication::applicationName();
    if (program.isEmpty()) program = QStringLiteral("tamvex");
    QByteArray name = QStringLiteral("%1 on %2").arg(program, QSysInfo::machineHostName()).toLatin1();
    for (char& c : name)
        if (c < 32 || c > 126) c = '?';
    return name.left(63);
}

class PgDb final : public Db {
public:
    explicit PgDb(const ConnectInfo& info) : conn_(std::make_shared<PgConn>())
    {
        const QByteArray host = info.host.toUtf8(), port = QByteArray::number(info.port), db = info.database.toUtf8(),
                         user = info.user.toUtf8(), password = info.password.toUtf8(), service = info.service.toUtf8();
        // No JIT: compiling a report's wide statements costs more than it saves at a firm's sizes.
        const QByteArray options = QByteArray("-c DateStyle=ISO -c jit=off -c search_path=") + pg::kSearchPath;
        std::vector<const char*> keys, values;
        auto put = [&](const char* k, const QByteArray& v) {
            if (v.isEmpty()) return;
            keys.push_back(k);
            values.push_back(v.constData());
        };
        put("service", service);  // first: the keywords after it override the service's
        put("host", host);
        put("port", info.port > 0 ? port : QByteArray());
        put("dbname", db);
        put("user", user);
        put("password", password);
        const QByteArray timeout("10"), encoding("UTF8"), app = sessionName();
        put("connect_timeout", timeout);
        put("client_encoding", encoding);
        put("options", options);
        put("application_name", app);
        keys.push_back(nullptr);
        values.push_back(nullptr);
        PGconn* c = PQconnectdbParams(keys.data(), values.data(), 0);
        if (!c || PQstatus(c) != CONNECTION_OK) {
            QString msg = c ? QString::fromUtf8(PQerrorMessage(c)).trimmed() : QStringLiteral("out of memory");
            if (c) PQfinish(c);
            if (!info.password.isEmpty()) msg.replace(info.password, QStringLiteral("********"));
            if (msg.isEmpty()) msg = QStringLiteral("cannot connect to the PostgreSQL server");
            throw DbError(msg);
        }
        PQsetNoticeProcessor(c, [](void*, const char*) {}, nullptr);  // "already exists, skipping" and the like
        conn_->conn = c;
    }
    ~PgDb() override { close(); }

    using Db::exec;
    using Db::query;

    Engine engine() const override { return Engine::Postgres; }
    bool isOpen() const override { return conn_->conn && PQstatus(conn_->conn) == CONNECTION_OK; }
    bool reconnect() override
    {
        if (isOpen()) return true;
        if (!conn_->conn || conn_->depth > 0) return false;  // closed, or a lost run still unwinding
        return conn_->restore(true);
    }
    void setReconnectWait(const ReconnectWait& wait) override { conn_->wait = wait; }
    void close() override
    {
        if (!conn_->conn) return;
        conn_->abandon();
        PQfinish(conn_->conn);
        conn_->conn = nullptr;
        conn_->depth = 0;
    }

    qint64 exec(const QString& sql, const Binds& binds = {}) override
    {
        const pg::Rewritten rw = pg::rewriteNamed(sql);
        Params p = named(rw, binds, sql);
        return execRewritten(rw.sql, p, sql);
    }
    qint64 exec(const QString& sql, const QVariantList& positional) override
    {
        const pg::Rewritten rw = pg::rewritePositional(sql);
        Params p = positionalParams(rw, positional, sql);
        return execRewritten(rw.sql, p, sql);
    }
    Result query(const QString& sql, const Binds& binds = {}) override
    {
        const pg::Rewritten rw = pg::rewriteNamed(sql);
        Params p = named(rw, binds, sql);
        return queryRewritten(rw.sql, p, sql);
    }
    Result query(const QString& sql, const QVariantList& positional) override
    {
        const pg::Rewritten rw = pg::rewritePositional(sql);
        Params p = positionalParams(rw, positional, sql);
        return queryRewritten(rw.sql, p, sql);
    }

    std::unique_ptr<BulkInsert> bulkInsert(const QString& table, const QStringList& columns) override
    {
        conn_->need();
        return std::make_unique<PgBulkInsert>(*this, conn_, table, columns);
    }

    void ensureOwner(const QString& owner) override
    {
        try {
            exec(QStringLiteral("CREATE SCHEMA IF NOT EXISTS %1").arg(Ident(owner)));
        } catch (const DbError&) {
            // Another connection creating it at the same moment can make IF NOT EXISTS fail.
            if (conn_->depth > 0 || !hasOwner(owner)) throw;
        }
    }
    bool hasOwner(const QString& owner) override
    {
        Ident(owner);
        return first(QStringLiteral("SELECT 1 FROM pg_catalog.pg_namespace WHERE nspname = :O"),
                     {{QStringLiteral("O"), owner.toLower()}})
            .has_value();
    }

    void begin() override
    {
        if (conn_->lostInRun) throw DbError(QString::fromLatin1(kLostInRun));
        if (conn_->depth == 0) simple("BEGIN");
        else simple("SAVEPOINT TAMVEX_SP" + QByteArray::number(conn_->depth));
        ++conn_->depth;
    }
    void commit() override
    {
        conn_->need();
        if (conn_->depth == 0) throw DbError(QStringLiteral("No transaction is active"));
        if (conn_->lost()) conn_->lostInRun = true;  // whatever step of the run noticed it
        if (conn_->lostInRun) {
            unwindLostRun();
            throw DbError(QString::fromLatin1(kLostInRun), QStringLiteral("COMMIT"));
        }
        if (conn_->depth > 1) {
            simple("RELEASE SAVEPOINT TAMVEX_SP" + QByteArray::number(conn_->depth - 1));
            --conn_->depth;
            return;
        }
        conn_->settle();
        conn_->depth = 0;  // the transaction ends whether COMMIT works or not
        PGresult* r = PQexec(conn_->conn, "COMMIT");
        ResultGuard g{r};
        // The server gone as COMMIT went out: the run is lost, and said so as every lost run is.
        if (failed(r) && conn_->lost()) throw DbError(QString::fromLatin1(kLostInRun), QStringLiteral("COMMIT"));
        if (failed(r)) throw DbError(pgMessage(r, conn_->conn), QStringLiteral("COMMIT"));
        if (qstrcmp(PQcmdStatus(r), "ROLLBACK") == 0)
            throw DbError(QStringLiteral("The transaction was rolled back after an error"), QStringLiteral("COMMIT"));
    }
    void rollback() override
    {
        conn_->need();
        if (conn_->depth == 0) throw DbError(QStringLiteral("No transaction is active"));
        if (conn_->lost()) conn_->lostInRun = true;
        if (conn_->lostInRun) {  // the server ended the transaction when the connection went
            unwindLostRun();
            return;
        }
        if (conn_->depth == 1) {
            conn_->depth = 0;
            simple("ROLLBACK");
            return;
        }
        --conn_->depth;
        const QByteArray sp = "TAMVEX_SP" + QByteArray::number(conn_->depth);
        simple("ROLLBACK TO SAVEPOINT " + sp);
        simple("RELEASE SAVEPOINT " + sp);
    }
    int transactionDepth() const override { return conn_->depth; }

private:
    Params named(const pg::Rewritten& rw, const Binds& binds, const QString& sql) const
    {
        Params p;
        for (const QString& name : rw.names) {
            const Bind* found = nullptr;
            for (const Bind& b : binds) {
                if (b.name.compare(name, Qt::CaseInsensitive) == 0) {
                    found = &b;
                    break;
                }
            }
            if (!found) throw DbError(QStringLiteral("No value bound for :%1").arg(name), sql);
            p.add(found->value);
        }
        p.finish();
        return p;
    }
    Params positionalParams(const pg::Rewritten& rw, const QVariantList& values, const QString& sql) const
    {
        if (rw.count != values.size())
            throw DbError(QStringLiteral("The statement has %1 parameters, %2 values given").arg(rw.count).arg(values.size()), sql);
        Params p;
        for (const QVariant& v : values) p.add(v);
        p.finish();
        return p;
    }

    void simple(const QByteArray& sql)
    {
        reconnecting(QString::fromUtf8(sql), [&] {
            PGconn* c = conn_->need();
            conn_->settle();
            PGresult* r = PQexec(c, sql.constData());
            ResultGuard g{r};
            if (failed(r)) throw DbError(pgMessage(r, c), QString::fromUtf8(sql), sqlState(r));
        });
    }

    // A statement on a connection the server has dropped (a restart, a network break): outside
    // a transaction the connection is made again once and the statement runs again; inside
    // one the run has lost its work, so it fails, and every statement of it fails until the
    // run's transactions have unwound (none of them may run on the new connection).
    template <class F>
    std::invoke_result_t<F&> reconnecting(const QString& sql, F&& run)
    {
        if (conn_->lostInRun) throw DbError(QString::fromLatin1(kLostInRun), sql);
        if (conn_->lost() && conn_->depth == 0 && !conn_->restore(true)) throw DbError(QString::fromLatin1(kConnectionLost), sql);
        try {
            return run();
        } catch (const DbError&) {
            if (!conn_->lost()) throw;
            if (conn_->depth > 0) {
                conn_->lostInRun = true;
                throw DbError(QString::fromLatin1(kLostInRun), sql);
            }
            if (!conn_->restore(true)) throw DbError(QString::fromLatin1(kConnectionLost), sql);
        }
        return run();
    }

    void unwindLostRun()
    {
        if (--conn_->depth > 0) return;
        conn_->lostInRun = false;
        conn_->restore(false);  // one try: the next action waits for a server still away
    }

    // NULLs without a type go untyped, so the server takes the type from where they stand
    // (a column, a comparison). Where it cannot (a bare select, CONCAT, "(:D IS NULL OR
    // D = :D)"), the first of text, numeric, date, timestamp that the statement accepts is
    // used: the value is NULL whatever its type. What a statement needs is learnt once per
    // connection by preparing it (inside a savepoint in a transaction, so a failed try
    // costs nothing).
    void typeLooseNulls(const QByteArray& text, Params& p)
    {
        if (p.loose.empty()) return;
        const QByteArray key = p.looseKey(text);
        auto it = conn_->looseType.constFind(key);
        if (it == conn_->looseType.constEnd()) {
            PGconn* c = conn_->conn;
            const bool inTx = PQtransactionStatus(c) != PQTRANS_IDLE;
            std::optional<Oid> works;
            for (const Oid t : {Oid(0), kText, kNumeric, kDate, kTimestamp}) {
                p.typeLoose(t);
                if (inTx) simple("SAVEPOINT TAMVEX_PROBE");
                PGresult* r = PQprepare(c, "", text.constData(), int(p.types.size()), p.types.data());
                const bool bad = failed(r), typing = bad && typingError(r);
                PQclear(r);
                if (inTx) {
                    if (bad) simple("ROLLBACK TO SAVEPOINT TAMVEX_PROBE");
                    simple("RELEASE SAVEPOINT TAMVEX_PROBE");
                }
                if (!bad) works = t;
                if (!typing) break;  // it works, or fails for a reason types do not change
            }
            if (!works) {
                p.typeLoose(0);  // the real run reports the error
                return;
            }
            if (conn_->looseType.size() > 2000) conn_->looseType.clear();
            it = conn_->looseType.insert(key, *works);
        }
        p.typeLoose(*it);
    }

    qint64 execRewritten(const QByteArray& text, Params& p, const QString& sql)
    {
        return reconnecting(sql, [&] { return execOnce(text, p, sql); });
    }
    qint64 execOnce(const QByteArray& text, Params& p, const QString& sql)
    {
        PGconn* c = conn_->need();
        conn_->settle();
        typeLooseNulls(text, p);
        PGresult* r = PQexecParams(c, text.constData(), int(p.types.size()), p.types.data(), p.values.data(), nullptr,
                                   nullptr, 0);
        ResultGuard g{r};
        if (failed(r)) {
            lostTempCheck(r, sql);
            throw DbError(pgMessage(r, c), sql, sqlState(r));
        }
        conn_->noteTempTables(sql);
        const ExecStatusType st = PQresultStatus(r);
        if (st == PGRES_COPY_IN || st == PGRES_COPY_OUT || st == PGRES_COPY_BOTH) {
            if (st == PGRES_COPY_IN) PQputCopyEnd(c, "COPY is not run through exec");
            while (PGresult* more = PQgetResult(c)) PQclear(more);
            throw DbError(QStringLiteral("COPY is not run through exec"), sql);
        }
        const char* n = PQcmdTuples(r);
        const qint64 changed = n && *n ? QByteArray(n).toLongLong() : 0;
        if (changed > 0 && writes(PQcmdStatus(r))) countWritten(changed);
        return changed;
    }
    // INSERT, UPDATE, DELETE or MERGE by the command tag ("SELECT 3" counts no rows written).
    static bool writes(const char* tag)
    {
        return tag && (std::strncmp(tag, "INSERT", 6) == 0 || std::strncmp(tag, "UPDATE", 6) == 0 ||
                       std::strncmp(tag, "DELETE", 6) == 0 || std::strncmp(tag, "MERGE", 5) == 0);
    }

    // A missing table that was a temporary table of the connection the server dropped.
    void lostTempCheck(const PGresult* r, const QString& sql) const
    {
        if (sqlState(r) == QLatin1String("42P01") && conn_->needsLostTemp(sql))
            throw DbError(QString::fromLatin1(kTempLost), sql);
    }

    Result queryRewritten(const QByteArray& text, Params& p, const QString& sql)
    {
        return reconnecting(sql, [&] { return queryOnce(text, p, sql); });
    }
    Result queryOnce(const QByteArray& text, Params& p, const QString& sql)
    {
        PGconn* c = conn_->need();
        conn_->settle();
        typeLooseNulls(text, p);
        if (!PQsendQueryParams(c, text.constData(), int(p.types.size()), p.types.data(), p.values.data(), nullptr,
                               nullptr, 0))
            throw DbError(pgMessage(nullptr, c), sql);
        PQsetSingleRowMode(c);
        PGresult* r = PQgetResult(c);
        if (!r || failed(r)) {
            const QString msg = pgMessage(r, c);
            const QString state = sqlState(r);
            const bool tempGone = r && state == QLatin1String("42P01") && conn_->needsLostTemp(sql);
            PQclear(r);
            while (PGresult* more = PQgetResult(c)) PQclear(more);
            if (tempGone) throw DbError(QString::fromLatin1(kTempLost), sql);
            throw DbError(msg, sql, state);
        }
        return Result(std::make_unique<PgResult>(conn_, r, sql));
    }

    friend class PgBulkInsert;
    std::shared_ptr<PgConn> conn_;
};

// ---- COPY ----

constexpr qsizetype kCopyChunk = 4 * 1024 * 1024;

PgBulkInsert::PgBulkInsert(PgDb& db, std::shared_ptr<PgConn> conn, const QString& table, const QStringList& columns)
    : db_(db), conn_(std::move(conn))
{
    for (const QString& part : table.split(QLatin1Char('.'))) Ident(part);
    if (columns.isEmpty()) throw DbError(QStringLiteral("Bulk insert needs columns"));
    for (const QString& c : columns) Ident(c);
    ncols_ = int(columns.size());
    copySql_ = QStringLiteral("COPY %1 (%2) FROM STDIN").arg(table, columns.join(QLatin1Char(','))).toUtf8();
    buf_.reserve(kCopyChunk + 64 * 1024);
    // Like the SQLite backend: without a caller's transaction, all rows or none.
    if (conn_->depth == 0) {
        db_.begin();
        own_ = true;
    }
}

PgBulkInsert::~PgBulkInsert()
{
    if (copyOpen_) {
        try {
            endCopy("bulk insert abandoned");
        } catch (...) {
        }
    }
    if (own_ && !finished_) {
        try {
            if (db_.transactionDepth() > 0) db_.rollback();  // also one the lost connection ended
        } catch (...) {
        }
    }
}

void PgBulkInsert::checkRow(int count) const
{
    if (finished_) throw DbError(QStringLiteral("Bulk insert already finished"), QString::fromUtf8(copySql_));
    if (count != ncols_)
        throw DbError(QStringLiteral("Bulk insert row has %1 values for %2 columns").arg(count).arg(ncols_),
                      QString::fromUtf8(copySql_));
}

void PgBulkInsert::addFields(const BulkField* fields, int count)
{
    checkRow(count);
    for (int i = 0; i < ncols_; ++i) {
        if (i) buf_ += '\t';
        const BulkField& f = fields[i];
        switch (f.kind) {
        case BulkField::Null: buf_ += "\\N"; break;
        case BulkField::Text: pg::appendCopyText(buf_, f.data, f.size); break;
        case BulkField::Plain: buf_.append(f.data, f.size); break;
        case BulkField::Integer: buf_ += QByteArray::number(f.integer); break;
        case BulkField::Real: {
            // Most amounts have a short text: written straight into the buffer.
            char shortText[detail::kShortNumberChars];
            if (const int n = detail::shortNumberChars(f.real, shortText)) buf_.append(shortText, n);
            else buf_ += pg::decimalText(f.real);
            break;
        }
        case BulkField::Value: pg::appendCopyField(buf_, *f.value); break;
        }
    }
    buf_ += '\n';
    if (buf_.size() >= kCopyChunk) flush();
}

void PgBulkInsert::add(const QVariantList& values)
{
    checkRow(int(values.size()));
    for (int i = 0; i < ncols_; ++i) {
        if (i) buf_ += '\t';
        pg::appendCopyField(buf_, values[i]);
    }
    buf_ += '\n';
    if (buf_.size() >= kCopyChunk) flush();
}

// One COPY stays open while rows come, fed a chunk at a time; another statement on the
// connection ends it first (PgConn::settle), and the next chunk opens a new one.
void PgBulkInsert::openCopy()
{
    PGconn* c = conn_->need();
    conn_->settle();
    PGresult* r = PQexec(c, copySql_.constData());
    ResultGuard g{r};
    if (PQresultStatus(r) != PGRES_COPY_IN) {
        const QString msg = pgMessage(r, c);
        while (PGresult* more = PQgetResult(c)) PQclear(more);
        conn_->failIfLostInRun(QString::fromUtf8(copySql_));
        throw DbError(msg, QString::fromUtf8(copySql_), sqlState(r));
    }
    copyOpen_ = true;
    conn_->endCopy = [this] { endCopy(nullptr); };
}

void PgBulkInsert::endCopy(const char* abortMessage)
{
    if (!copyOpen_) return;
    copyOpen_ = false;
    conn_->endCopy = nullptr;
    PGconn* c = conn_->need();
    PQputCopyEnd(c, abortMessage);
    QString error;
    while (PGresult* r = PQgetResult(c)) {
        if (failed(r)) {
            if (error.isEmpty()) error = pgMessage(r, c);
        } else if (PQresultStatus(r) == PGRES_COMMAND_OK) {
            const char* n = PQcmdTuples(r);
            rows_ += n && *n ? QByteArray(n).toLongLong() : 0;
        }
        PQclear(r);
    }
    if (!error.isEmpty() && !abortMessage) {
        conn_->failIfLostInRun(QString::fromUtf8(copySql_));
        throw DbError(error, QString::fromUtf8(copySql_));
    }
}

void PgBulkInsert::flush()
{
    if (buf_.isEmpty()) return;
    if (!copyOpen_) openCopy();
    PGconn* c = conn_->need();
    if (PQputCopyData(c, buf_.constData(), int(buf_.size())) != 1) {
        const QString msg = QString::fromUtf8(PQerrorMessage(c)).trimmed();
        endCopy("client could not send the data");
        conn_->failIfLostInRun(QString::fromUtf8(copySql_));
        throw DbError(msg.isEmpty() ? QStringLiteral("could not send COPY data") : msg, QString::fromUtf8(copySql_));
    }
    buf_.resize(0);  // keeps the capacity for the next chunk
}

qint64 PgBulkInsert::finish()
{
    if (!finished_) {
        flush();
        endCopy(nullptr);
        if (own_) db_.commit();
        finished_ = true;
        db_.countWritten(rows_);
    }
    return rows_;
}

}  // namespace

std::unique_ptr<Db> openPostgres(const ConnectInfo& info) { return std::make_unique<PgDb>(info); }

}  // namespace tamvex
