#include "platform/db/DbSqlite.h"

#include <sqlite3.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cmath>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/db/Backends.h"
#include "platform/db/DateText.h"
#include "platform/db/KeyLock.h"
#include "platform/db/Names.h"
#include "platform/db/ResultImpl.h"
#include "platform/db/SqliteFunctions.h"
#include "platform/db/SqliteText.h"

namespace tamvex {

namespace {

QString errText(sqlite3* db) { return QString::fromUtf8(sqlite3_errmsg(db)); }

// The UTF-8 of s into out, reusing out's storage when s is ASCII.
void utf8Into(QByteArray& out, QStringView s)
{
    const qsizetype n = s.size();
    out.resize(n);
    char* p = out.data();
    const char16_t* u = s.utf16();
    for (qsizetype i = 0; i < n; ++i) {
        if (u[i] >= 0x80) {
            out = s.toUtf8();
            return;
        }
        p[i] = char(u[i]);
    }
}

void bindValue(sqlite3_stmt* st, int idx, const QVariant& v)
{
    int rc = SQLITE_OK;
    if (!v.isValid()) {
        rc = sqlite3_bind_null(st, idx);
    } else {
        switch (v.typeId()) {
        case QMetaType::QString: {
            const QString s = v.toString();
            if (s.isEmpty()) {
                rc = sqlite3_bind_null(st, idx);
            } else {
                const QByteArray u = s.toUtf8();
                rc = sqlite3_bind_text(st, idx, u.constData(), int(u.size()), SQLITE_TRANSIENT);
            }
            break;
        }
        case QMetaType::QByteArray: {
            const QByteArray u = v.toByteArray();
            rc = u.isEmpty() ? sqlite3_bind_null(st, idx)
                             : sqlite3_bind_text(st, idx, u.constData(), int(u.size()), SQLITE_TRANSIENT);
            break;
        }
        case QMetaType::QDate: {
            const QDate d = v.toDate();
            if (!d.isValid()) {
                rc = sqlite3_bind_null(st, idx);
            } else {
                char buf[16];
                const int n = isoDateText(buf, sizeof buf, d);
                rc = sqlite3_bind_text(st, idx, buf, n, SQLITE_TRANSIENT);
            }
            break;
        }
        case QMetaType::QDateTime: {
            const QDateTime t = v.toDateTime();
            if (!t.isValid()) {
                rc = sqlite3_bind_null(st, idx);
            } else {
                const QByteArray u = t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUtf8();
                rc = sqlite3_bind_text(st, idx, u.constData(), int(u.size()), SQLITE_TRANSIENT);
            }
            break;
        }
        case QMetaType::Bool: rc = sqlite3_bind_int64(st, idx, v.toBool() ? 1 : 0); break;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Long:
        case QMetaType::ULong:
        case QMetaType::LongLong:
        case QMetaType::ULongLong: rc = sqlite3_bind_int64(st, idx, v.toLongLong()); break;
        case QMetaType::Double:
        case QMetaType::Float: rc = sqlite3_bind_double(st, idx, v.toDouble()); break;
        default: {
            if (v.isNull()) {
                rc = sqlite3_bind_null(st, idx);
            } else {
                const QString s = v.toString();
                if (s.isEmpty()) {
                    rc = sqlite3_bind_null(st, idx);
                } else {
                    const QByteArray u = s.toUtf8();
                    rc = sqlite3_bind_text(st, idx, u.constData(), int(u.size()), SQLITE_TRANSIENT);
                }
            }
        }
        }
    }
    if (rc != SQLITE_OK) throw DbError(errText(sqlite3_db_handle(st)));
}

QVariant columnValue(sqlite3_stmt* st, int i)
{
    switch (sqlite3_column_type(st, i)) {
    case SQLITE_INTEGER: return QVariant(qint64(sqlite3_column_int64(st, i)));
    case SQLITE_FLOAT: return QVariant(sqlite3_column_double(st, i));
    case SQLITE_TEXT: {
        const char* p = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
        return QVariant(QString::fromUtf8(p, sqlite3_column_bytes(st, i)));
    }
    case SQLITE_BLOB: {
        const char* p = static_cast<const char*>(sqlite3_column_blob(st, i));
        return QVariant(QByteArray(p, sqlite3_column_bytes(st, i)));
    }
    default: return {};
    }
}

// Finalizes a statement on scope exit unless released.
struct StmtGuard {
    sqlite3_stmt* st;
    ~StmtGuard()
    {
        if (st) sqlite3_finalize(st);
    }
    sqlite3_stmt* release()
    {
        sqlite3_stmt* s = st;
        st = nullptr;
        return s;
    }
};

// The current row of a statement, read in place: texts as SQLite holds them, numbers as
// they are stored; other values through their QVariant, as Row reads them.
class SqliteFields final : public Fields {
public:
    sqlite3_stmt* st = nullptr;

    int size() const override { return st ? sqlite3_column_count(st) : 0; }
    bool isNull(int i) const override { return type(i) == SQLITE_NULL; }
    QByteArrayView utf8(int i) const override
    {
        switch (type(i)) {
        case SQLITE_NULL: return {};
        case SQLITE_TEXT: return {reinterpret_cast<const char*>(sqlite3_column_text(st, i)), sqlite3_column_bytes(st, i)};
        default: return kept(i, detail::valueText(columnValue(st, i)).toUtf8());
        }
    }
    double num(int i) const override
    {
        switch (type(i)) {
        case SQLITE_NULL: return 0;
        case SQLITE_INTEGER: return double(sqlite3_column_int64(st, i));
        case SQLITE_FLOAT: return sqlite3_column_double(st, i);
        default: return detail::valueNum(columnValue(st, i));
        }
    }
    qint64 i64(int i) const override
    {
        switch (type(i)) {
        case SQLITE_NULL: return 0;
        case SQLITE_INTEGER: return sqlite3_column_int64(st, i);
        case SQLITE_FLOAT: return qint64(std::llround(sqlite3_column_double(st, i)));
        default: return detail::valueI64(columnValue(st, i));
        }
    }
    QDate date(int i) const override
    {
        const int t = type(i);
        if (t == SQLITE_NULL) return {};
        if (t == SQLITE_TEXT) {
            const char* p = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
            if (const std::optional<QDate> d = detail::plainIsoDate(p, sqlite3_column_bytes(st, i))) return *d;
        }
        return detail::valueDate(columnValue(st, i));
    }

private:
    int type(int i) const
    {
        if (!st || i < 0 || i >= sqlite3_column_count(st)) throw DbError(QStringLiteral("Column index %1 out of range").arg(i));
        return sqlite3_column_type(st, i);
    }
    QByteArrayView kept(int i, QByteArray text) const
    {
        if (texts_.size() <= size_t(i)) texts_.resize(size_t(i) + 1);
        return texts_[size_t(i)] = std::move(text);
    }
    mutable std::vector<QByteArray> texts_;  // numbers' texts, of each column read
};

class SqliteResult final : public ResultImpl {
public:
    SqliteResult(sqlite3_stmt* st, QString sql) : st_(st), sql_(std::move(sql))
    {
        fields_.st = st;
        auto cols = std::make_shared<QStringList>();
        const int n = sqlite3_column_count(st_);
        cols->reserve(n);
        for (int i = 0; i < n; ++i) cols->append(QString::fromUtf8(sqlite3_column_name(st_, i)));
        columns_ = std::move(cols);
    }
    ~SqliteResult() override
    {
        if (st_) sqlite3_finalize(st_);
    }

    bool next() override
    {
        if (!advance()) return false;
        const int n = int(columns_->size());
        std::vector<QVariant> values;
        values.reserve(size_t(n));
        for (int i = 0; i < n; ++i) values.push_back(columnValue(st_, i));
        row_ = Row(columns_, std::move(values));
        return true;
    }
    bool step() override
    {
        if (!advance()) return false;
        row_ = Row();
        return true;
    }
    const Fields& fields() const override { return fields_; }
    const Row& row() const override { return row_; }
    QStringList columns() const override { return *columns_; }

private:
    // The statement's next row; false at its end, when the statement is finalized.
    bool advance()
    {
        if (!st_) return false;
        const int rc = sqlite3_step(st_);
        if (rc == SQLITE_ROW) return true;
        const QString msg = rc == SQLITE_DONE ? QString() : errText(sqlite3_db_handle(st_));
        sqlite3_finalize(st_);
        st_ = nullptr;
        fields_.st = nullptr;
        row_ = Row();
        if (rc != SQLITE_DONE) throw DbError(msg, sql_);
        return false;
    }

    sqlite3_stmt* st_;
    QString sql_;
    std::shared_ptr<const QStringList> columns_;
    Row row_;
    SqliteFields fields_;
};

class SqliteBulkInsert final : public BulkInsert {
public:
    SqliteBulkInsert(SqliteDb& db, const QString& table, const QStringList& columns) : db_(db)
    {
        for (const QString& part : table.split(QLatin1Char('.'))) Ident(part);
        if (columns.isEmpty()) throw DbError(QStringLiteral("Bulk insert needs columns"));
        QStringList marks;
        for (const QString& c : columns) {
            Ident(c);
            marks << QStringLiteral("?");
        }
        ncols_ = int(columns.size());
        kept_.resize(size_t(ncols_));
        sql_ = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, columns.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
        st_ = db_.prepare(sql_);
        if (db_.transactionDepth() == 0) {
            try {
                db_.begin();
            } catch (...) {
                sqlite3_finalize(st_);
                throw;
            }
            own_ = true;
        }
    }
    ~SqliteBulkInsert() override
    {
        if (st_) sqlite3_finalize(st_);
        if (own_ && !finished_) {
            try {
                if (db_.isOpen() && db_.transactionDepth() > 0) db_.rollback();
            } catch (...) {
            }
        }
    }

    void add(const QVariantList& values) override
    {
        checkRow(int(values.size()));
        sqlite3_reset(st_);
        for (int i = 0; i < ncols_; ++i) bindKept(i, values[i]);
        step();
    }

    void addFields(const BulkField* fields, int count) override
    {
        checkRow(count);
        sqlite3_reset(st_);
        for (int i = 0; i < ncols_; ++i) {
            const BulkField& f = fields[i];
            int rc = SQLITE_OK;
            switch (f.kind) {
            case BulkField::Null: rc = sqlite3_bind_null(st_, i + 1); break;
            case BulkField::Text:
            case BulkField::Plain: rc = sqlite3_bind_text(st_, i + 1, f.data, int(f.size), SQLITE_STATIC); break;
            case BulkField::Integer: rc = sqlite3_bind_int64(st_, i + 1, f.integer); break;
            case BulkField::Real: rc = sqlite3_bind_double(st_, i + 1, f.real); break;
            case BulkField::Value: bindKept(i, *f.value); break;
            }
            if (rc != SQLITE_OK) throw DbError(errText(db_.handle()), sql_);
        }
        step();
    }

    qint64 finish() override
    {
        if (st_) {
            sqlite3_finalize(st_);
            st_ = nullptr;
        }
        if (own_ && !finished_) db_.commit();
        if (!finished_) db_.countWritten(rows_);
        finished_ = true;
        return rows_;
    }

private:
    // A text or date value bound from the column's own buffer, which lives until the column
    // is bound again (SQLite copies nothing); any other value as bindValue binds it.
    void bindKept(int i, const QVariant& v)
    {
        int rc = SQLITE_OK;
        QByteArray& buf = kept_[size_t(i)];
        if (v.typeId() == QMetaType::QString) {
            const QString* s = static_cast<const QString*>(v.constData());
            if (s->isEmpty()) {
                rc = sqlite3_bind_null(st_, i + 1);
            } else {
                utf8Into(buf, *s);
                rc = sqlite3_bind_text(st_, i + 1, buf.constData(), int(buf.size()), SQLITE_STATIC);
            }
        } else if (v.typeId() == QMetaType::QDate && static_cast<const QDate*>(v.constData())->isValid()) {
            buf.resize(16);
            const int n = isoDateText(buf.data(), 16, *static_cast<const QDate*>(v.constData()));
            rc = sqlite3_bind_text(st_, i + 1, buf.constData(), n, SQLITE_STATIC);
        } else {
            bindValue(st_, i + 1, v);
        }
        if (rc != SQLITE_OK) throw DbError(errText(db_.handle()), sql_);
    }
    void checkRow(int count) const
    {
        if (!st_) throw DbError(QStringLiteral("Bulk insert already finished"), sql_);
        if (count != ncols_)
            throw DbError(QStringLiteral("Bulk insert row has %1 values for %2 columns").arg(count).arg(ncols_), sql_);
    }
    // Runs the bound row (every column is bound anew for each row).
    void step()
    {
        const int rc = sqlite3_step(st_);
        if (rc != SQLITE_DONE) {
            const QString msg = errText(db_.handle());
            sqlite3_reset(st_);
            throw DbError(msg, sql_);
        }
        ++rows_;
    }

    SqliteDb& db_;
    sqlite3_stmt* st_ = nullptr;
    QString sql_;
    int ncols_ = 0;
    std::vector<QByteArray> kept_;  // each column's bound text
    qint64 rows_ = 0;
    bool own_ = false;
    bool finished_ = false;
};

}  // namespace

// ---- data source folder ----

bool createSqliteDataSourceFolder(const QString& folder)
{
    if (folder.isEmpty()) return false;
    const QString path = QDir(folder).absolutePath();
    // The missing folders, innermost first.
    QStringList missing;
    for (QString p = path; !p.isEmpty() && !QFileInfo::exists(p); p = QFileInfo(p).path()) {
        missing.prepend(p);
        if (QFileInfo(p).path() == p) break;
    }
    for (const QString& p : missing)
        if (::mkdir(QFile::encodeName(p).constData(), 0700) != 0 && errno != EEXIST) return false;
    return QFileInfo(path).isDir();
}

// ---- connection ----

SqliteDb::SqliteDb(const ConnectInfo& info)
{
    folder_ = info.folder;
    if (folder_.isEmpty() || !QFileInfo(folder_).isDir())
        throw DbError(QStringLiteral("Data source folder not found: %1").arg(folder_));
    FolderLock::Outcome locked = FolderLock::Outcome::Unlockable;
    sessionLock_ = FolderLock::take(folder_, FolderLock::Kind::Shared, &locked);
    if (locked == FolderLock::Outcome::Held)
        throw DbError(QStringLiteral("The data source %1 is being restored (tamvex-admin restore): open it again when the restore has ended.")
                          .arg(QDir::toNativeSeparators(folder_)));
    sqlite3* db = nullptr;
    // A connection is used by one thread at a time, so SQLite's own lock on every call to it
    // is left out (its sorter's helper threads still work).
    const int rc = sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        const QString msg = db ? errText(db) : QStringLiteral("cannot open SQLite");
        sqlite3_close_v2(db);
        throw DbError(msg);
    }
    db_ = db;
    try {
        sqlite3_busy_timeout(db_, 30000);
        simple("PRAGMA foreign_keys = OFF");
        simple("PRAGMA case_sensitive_like = ON");
        // Large GROUP BY and ORDER BY sorts (a ledger summed up to a date) may use helper threads.
        simple("PRAGMA threads = 4");
        registerOracleFunctions(db_);
        const QDir dir(folder_);
        const QStringList files = dir.entryList(QDir::Files, QDir::Name);
        for (const QString& f : files) {
            if (!f.endsWith(QLatin1String(".db"))) continue;
            const QString base = f.left(f.size() - 3);
            if (!isIdent(base)) continue;
            attach(base, dir.filePath(f));
        }
    } catch (...) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
        sessionLock_.reset();
        throw;
    }
}

SqliteDb::~SqliteDb() { close(); }

void SqliteDb::close()
{
    if (!db_) return;
    clearCache();
    sqlite3_close_v2(db_);  // statements still open keep it alive until finalized
    db_ = nullptr;
    depth_ = 0;
    owners_.clear();
    sessionLock_.reset();
}

sqlite3* SqliteDb::need() const
{
    if (!db_) throw DbError(QStringLiteral("The database connection is closed"));
    return db_;
}

void SqliteDb::fail(const QString& sql) const
{
    failBusy(sql);
    throw DbError(errText(db_), sql);
}

// Another connection kept the write lock past the wait's timeout: the wait's own text.
void SqliteDb::failBusy(const QString& sql) const
{
    if ((sqlite3_errcode(db_) & 0xff) == SQLITE_BUSY && busyWait_ && !busyWait_->timeoutText.isEmpty())
        throw LockTimeout(busyWait_->timeoutText, sql);
}

void SqliteDb::simple(const char* sql)
{
    char* err = nullptr;
    if (sqlite3_exec(need(), sql, nullptr, nullptr, &err) != SQLITE_OK) {
        const QString msg = err ? QString::fromUtf8(err) : errText(db_);
        sqlite3_free(err);
        failBusy(QString::fromUtf8(sql));
        throw DbError(msg, QString::fromUtf8(sql));
    }
    busyEnded();
}

// A wait that was shown is over once the statement that waited has run.
void SqliteDb::busyEnded()
{
    if (!busyShown_) return;
    busyShown_ = false;
    if (busyWait_->waitOver) busyWait_->waitOver();
}

sqlite3_stmt* SqliteDb::prepare(const QString& sql)
{
    sqlite3* db = need();
    const QByteArray u = sqlitetext::forSqlite(sql.toUtf8());
    sqlite3_stmt* st = nullptr;
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(db, u.constData(), int(u.size()), &st, &tail) != SQLITE_OK) fail(sql);
    if (!st) throw DbError(QStringLiteral("Empty statement"), sql);
    for (const char* p = tail; p && p < u.constData() + u.size(); ++p) {
        if (*p != ';' && *p != ' ' && *p != '\t' && *p != '\r' && *p != '\n') {
            sqlite3_finalize(st);
            throw DbError(QStringLiteral("Only one statement may be run at a time"), sql);
        }
    }
    return st;
}

void SqliteDb::bindNamed(sqlite3_stmt* st, const Binds& binds, const QString& sql)
{
    const int n = sqlite3_bind_parameter_count(st);
    for (int i = 1; i <= n; ++i) {
        const char* raw = sqlite3_bind_parameter_name(st, i);
        if (!raw || raw[0] == '?') {
            throw DbError(QStringLiteral("Positional parameter in a statement bound by name"), sql);
        }
        const QString name = QString::fromUtf8(raw + 1);
        const Bind* found = nullptr;
        for (const Bind& b : binds) {
            if (b.name.compare(name, Qt::CaseInsensitive) == 0) {
                found = &b;
                break;
            }
        }
        if (!found) {
            throw DbError(QStringLiteral("No value bound for :%1").arg(name), sql);
        }
        try {
            bindValue(st, i, found->value);
        } catch (const DbError& e) {
            throw DbError(e.text(), sql);
        }
    }
}

void SqliteDb::bindPositional(sqlite3_stmt* st, const QVariantList& values, const QString& sql)
{
    const int n = sqlite3_bind_parameter_count(st);
    for (int i = 1; i <= n; ++i) {
        const char* raw = sqlite3_bind_parameter_name(st, i);
        if (raw && raw[0] != '?') {
            throw DbError(QStringLiteral("Named parameter in a statement bound by position"), sql);
        }
    }
    if (n != values.size()) {
        throw DbError(QStringLiteral("The statement has %1 parameters, %2 values given").arg(n).arg(values.size()), sql);
    }
    try {
        for (int i = 0; i < n; ++i) bindValue(st, i + 1, values[i]);
    } catch (const DbError& e) {
        throw DbError(e.text(), sql);
    }
}

// exec() reuses its prepared statements: taken from the cache while running, reset and
// put back afterwards.
sqlite3_stmt* SqliteDb::take(const QString& sql)
{
    need();
    const auto it = cache_.find(sql);
    if (it == cache_.end()) return prepare(sql);
    sqlite3_stmt* st = it.value();
    cache_.erase(it);
    return st;
}

void SqliteDb::giveBack(const QString& sql, sqlite3_stmt* st)
{
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    if (!db_ || cache_.size() >= kCacheSize || cache_.contains(sql)) {
        sqlite3_finalize(st);
        return;
    }
    cache_.insert(sql, st);
}

void SqliteDb::clearCache()
{
    for (sqlite3_stmt* st : std::as_const(cache_)) sqlite3_finalize(st);
    cache_.clear();
}

qint64 SqliteDb::run(const QString& sql, const std::function<void(sqlite3_stmt*)>& bind)
{
    sqlite3_stmt* st = take(sql);
    struct Back {
        SqliteDb* self;
        const QString& sql;
        sqlite3_stmt* st;
        ~Back() { self->giveBack(sql, st); }
    } back{this, sql, st};
    bind(st);
    const sqlite3_int64 before = sqlite3_total_changes64(db_);
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) fail(sql);
    busyEnded();
    const qint64 changed = sqlite3_total_changes64(db_) != before ? qint64(sqlite3_changes64(db_)) : 0;
    countWritten(changed);
    return changed;
}

qint64 SqliteDb::exec(const QString& sql, const Binds& binds)
{
    return run(sql, [&](sqlite3_stmt* st) { bindNamed(st, binds, sql); });
}

qint64 SqliteDb::exec(const QString& sql, const QVariantList& positional)
{
    return run(sql, [&](sqlite3_stmt* st) { bindPositional(st, positional, sql); });
}

Result SqliteDb::query(const QString& sql, const Binds& binds)
{
    StmtGuard guard{prepare(sql)};
    bindNamed(guard.st, binds, sql);
    return Result(std::make_unique<SqliteResult>(guard.release(), sql));
}

Result SqliteDb::query(const QString& sql, const QVariantList& positional)
{
    StmtGuard guard{prepare(sql)};
    bindPositional(guard.st, positional, sql);
    return Result(std::make_unique<SqliteResult>(guard.release(), sql));
}

std::unique_ptr<BulkInsert> SqliteDb::bulkInsert(const QString& table, const QStringList& columns)
{
    need();
    return std::make_unique<SqliteBulkInsert>(*this, table, columns);
}

// ---- owners ----

void SqliteDb::attach(const QString& owner, const QString& file)
{
    const QString sql = QStringLiteral("ATTACH DATABASE ? AS %1").arg(Ident(owner));
    exec(sql, QVariantList{file});
    owners_.insert(owner);
    exec(QStringLiteral("PRAGMA %1.cache_size = -16384").arg(owner));  // 16 MB of pages per owner
}

void SqliteDb::ensureOwner(const QString& owner)
{
    need();
    Ident(owner);
    if (owners_.contains(owner)) return;
    const QString file = QDir(folder_).filePath(owner + QStringLiteral(".db"));
    // A new owner file is private before SQLite writes to it (an empty file is an empty database).
    const int fd = ::open(QFile::encodeName(file).constData(), O_CREAT | O_EXCL | O_WRONLY, 0600);
    if (fd >= 0) ::close(fd);
    attach(owner, file);
}

bool SqliteDb::hasOwner(const QString& owner)
{
    need();
    if (!isIdent(owner)) return false;
    if (owners_.contains(owner)) return true;
    // Another connection may have made it since this one opened.
    const QString file = QDir(folder_).filePath(owner + QStringLiteral(".db"));
    if (!QFileInfo::exists(file)) return false;
    if (depth_ == 0) attach(owner, file);
    return true;
}

// ---- waits for the write lock ----

void SqliteDb::setBusyWait(const LockWait& wait)
{
    need();
    busyWait_ = std::make_unique<LockWait>(wait);
    sqlite3_busy_handler(db_, &SqliteDb::onBusy, this);
}

// Sleeps in short steps while another connection holds the lock; after a second says so
// through the wait's `waiting`, and gives up (SQLITE_BUSY) when the timeout has passed.
int SqliteDb::onBusy(void* self, int count)
{
    auto* me = static_cast<SqliteDb*>(self);
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (count == 0) {
        me->busySince_ = now;
        me->busyShown_ = false;
    }
    const qint64 waited = now - me->busySince_;
    const LockWait& wait = *me->busyWait_;
    if (waited >= qint64(wait.timeout.count())) {
        me->busyEnded();
        return 0;
    }
    if (waited >= 1000 && wait.waiting) {
        wait.waiting();
        me->busyShown_ = true;
    }
    sqlite3_sleep(count < 10 ? 10 : 50);
    return 1;
}

// ---- transactions ----

void SqliteDb::begin()
{
    need();
    if (depth_ == 0) simple("BEGIN IMMEDIATE");
    else simple(QStringLiteral("SAVEPOINT TX%1").arg(depth_).toUtf8().constData());
    ++depth_;
}

void SqliteDb::commit()
{
    need();
    if (depth_ == 0) throw DbError(QStringLiteral("No transaction is active"));
    if (sqlite3_get_autocommit(db_)) {
        depth_ = 0;
        throw DbError(QStringLiteral("The transaction was already rolled back by the database"));
    }
    if (depth_ == 1) simple("COMMIT");
    else simple(QStringLiteral("RELEASE SAVEPOINT TX%1").arg(depth_ - 1).toUtf8().constData());
    --depth_;
}

void SqliteDb::rollback()
{
    need();
    if (depth_ == 0) throw DbError(QStringLiteral("No transaction is active"));
    if (sqlite3_get_autocommit(db_)) {  // the database already rolled everything back
        --depth_;
        return;
    }
    if (depth_ == 1) {
        try {
            simple("ROLLBACK");
        } catch (...) {
            if (sqlite3_get_autocommit(db_)) depth_ = 0;
            throw;
        }
    } else {
        const QByteArray sp = QStringLiteral("TX%1").arg(depth_ - 1).toUtf8();
        simple(("ROLLBACK TO SAVEPOINT " + sp).constData());
        simple(("RELEASE SAVEPOINT " + sp).constData());
    }
    --depth_;
}

std::unique_ptr<Db> openSqlite(const ConnectInfo& info) { return std::make_unique<SqliteDb>(info); }

}  // namespace tamvex
