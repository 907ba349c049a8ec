// One database connection, on SQLite (C API) or PostgreSQL (libpq), behind one interface.
//
// Values travel as QVariant holding QString, QDate, qint64, double or nothing (NULL).
// Empty text binds as NULL. Parameters are named (":NAME" in the SQL text, bound with
// Binds) or positional ("?", bound with a QVariantList); never both in one statement.
// Every database error throws DbError carrying the database's own text.
#pragma once

#include <QByteArrayView>
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <optional>
#include <initializer_list>
#include <stdexcept>
#include <vector>

namespace tamvex {

enum class Engine { Sqlite, Postgres };

QString engineName(Engine e);  // "sqlite" / "postgres"

struct ConnectInfo;
// A PostgreSQL server from libpq keywords: "host=h port=p dbname=d user=u password=x service=s"
// (other keywords are ignored; dbname defaults to "postgres", and with a service to the
// service's own, as the port does).
ConnectInfo postgresConnectInfo(const QString& keywords);

struct LockWait;
struct ReconnectWait;

class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& text, const QString& sql = {}, const QString& state = {});
    QString text() const { return text_; }  // the database's message
    QString sql() const { return sql_; }    // the statement, for logs (never holds bound values)
    QString state() const { return state_; }  // PostgreSQL's SQLSTATE ("42501"), when the server gave one
private:
    QString text_;
    QString sql_;
    QString state_;
};

// A named bind: {"CODE", code}. The name is written without the colon.
struct Bind {
    QString name;
    QVariant value;
};
using Binds = std::vector<Bind>;

// Where a connection goes. Secrets stay in memory and in the settings file only.
struct ConnectInfo {
    Engine engine = Engine::Sqlite;
    QString folder;    // sqlite: the data source folder (one file per owner)
    QString host;      // postgres
    int port = 5432;   // postgres
    QString database;  // postgres
    QString user;      // postgres account
    QString password;  // postgres password; empty: libpq looks in the user's ~/.pgpass
    QString service;   // postgres: a libpq service (pg_service.conf) giving what the fields above leave empty
};

// One result row. Accessors by index or by column name (case-insensitive).
class Row {
public:
    Row() = default;
    Row(std::shared_ptr<const QStringList> columns, std::vector<QVariant> values);

    int size() const { return int(values_.size()); }
    const QStringList& columns() const;
    int indexOf(const QString& column) const;  // -1 when absent

    const QVariant& value(int i) const;
    const QVariant& value(const QString& column) const;
    bool isNull(int i) const;
    bool isNull(const QString& column) const { return isNull(need(column)); }

    QString text(int i) const;  // NULL -> ""; numbers without trailing ".0"; dates yyyy-MM-dd
    QString text(const QString& column) const { return text(need(column)); }
    double num(int i) const;  // NULL -> 0
    double num(const QString& column) const { return num(need(column)); }
    qint64 i64(int i) const;  // NULL -> 0
    qint64 i64(const QString& column) const { return i64(need(column)); }
    QDate date(int i) const;  // NULL -> invalid date; accepts yyyy-MM-dd text (SQLite)
    QDate date(const QString& column) const { return date(need(column)); }

private:
    int need(const QString& column) const;  // throws DbError when absent
    std::shared_ptr<const QStringList> columns_;
    std::vector<QVariant> values_;
};

// The current row of a result read in place (Result::step), for results of many rows: the
// values Row gives, read from the engine's own bytes without a QVariant each. What utf8()
// gives stays valid until the next step.
class Fields {
public:
    virtual ~Fields() = default;
    virtual int size() const = 0;
    virtual bool isNull(int i) const = 0;
    // Row::text in UTF-8: a text column's bytes as the engine holds them (NULL: empty).
    virtual QByteArrayView utf8(int i) const = 0;
    virtual double num(int i) const = 0;  // as Row::num
    virtual qint64 i64(int i) const = 0;  // as Row::i64
    virtual QDate date(int i) const = 0;  // as Row::date
    QString text(int i) const { return QString::fromUtf8(utf8(i)); }
};

// A streamed result. Rows are fetched one by one; on PostgreSQL a statement issued while
// a result is still open first buffers that result's remaining rows.
class ResultImpl;
class Result {
public:
    explicit Result(std::unique_ptr<ResultImpl> impl);
    Result(Result&&) noexcept;
    Result& operator=(Result&&) noexcept;
    ~Result();

    bool next();              // advance; false at the end
    const Row& row() const;   // the current row
    QStringList columns() const;

    // Advances as next() does without making row(): the row is read through fields().
    bool step();
    const Fields& fields() const;

private:
    std::unique_ptr<ResultImpl> impl_;
};

// One value of a row given as bytes already checked against its column, as the bulk
// loader hands them over: PostgreSQL's COPY takes the bytes as they are, SQLite binds them.
struct BulkField {
    enum Kind : quint8 {
        Null,
        Text,     // UTF-8 text (COPY escapes what it must)
        Plain,    // a number or a yyyy-mm-dd date written plainly: nothing to escape
        Integer,  // `integer`
        Real,     // `real`
        Value,    // `*value`, as add() takes it
    };
    Kind kind = Null;
    const char* data = nullptr;  // Text, Plain
    qsizetype size = 0;
    qint64 integer = 0;
    double real = 0;
    const QVariant* value = nullptr;
};

// Writes many rows into one table fast: COPY on PostgreSQL, one prepared INSERT on SQLite.
// Runs inside the caller's transaction when there is one.
class BulkInsert {
public:
    virtual ~BulkInsert() = default;
    virtual void add(const QVariantList& values) = 0;  // one row, in the column order given
    // One row of `count` fields, in the column order given; the bytes are read before it returns.
    virtual void addFields(const BulkField* fields, int count);
    virtual qint64 finish() = 0;                       // flush; rows written
};

// One connection; used by one thread at a time.
class Db {
public:
    virtual ~Db() = default;

    // Opens a connection; throws DbError when it cannot.
    static std::unique_ptr<Db> open(const ConnectInfo& info);

    virtual Engine engine() const = 0;
    virtual bool isOpen() const = 0;
    virtual void close() = 0;

    // Runs one statement; returns the rows changed (0 for DDL).
    virtual qint64 exec(const QString& sql, const Binds& binds = {}) = 0;
    virtual qint64 exec(const QString& sql, const QVariantList& positional) = 0;

    virtual Result query(const QString& sql, const Binds& binds = {}) = 0;
    virtual Result query(const QString& sql, const QVariantList& positional) = 0;

    // Binds written in place ({{"CODE", code}}): without these, one such bind would be
    // ambiguous between Binds and QVariantList.
    qint64 exec(const QString& sql, std::initializer_list<Bind> binds) { return exec(sql, Binds(binds)); }
    Result query(const QString& sql, std::initializer_list<Bind> binds) { return query(sql, Binds(binds)); }

    // Conveniences over query().
    std::vector<Row> rows(const QString& sql, const Binds& binds = {});
    std::optional<Row> first(const QString& sql, const Binds& binds = {});
    QVariant scalar(const QString& sql, const Binds& binds = {});  // first column of first row; null when none

    virtual std::unique_ptr<BulkInsert> bulkInsert(const QString& table, const QStringList& columns) = 0;

    // Owners (schemas): SQLite attaches <folder>/<OWNER>.db, PostgreSQL creates the schema.
    virtual void ensureOwner(const QString& owner) = 0;
    virtual bool hasOwner(const QString& owner) = 0;

    // Transactions nest: the outermost begins/commits, inner ones use savepoints.
    virtual void begin() = 0;
    virtual void commit() = 0;
    virtual void rollback() = 0;
    virtual int transactionDepth() const = 0;

    // How a statement waits for a lock that another connection holds on the whole data
    // source (SQLite's write lock; PostgreSQL waits per row and key, see KeyLock.h).
    virtual void setBusyWait(const LockWait& wait);

    // Makes again a connection that the server dropped, outside a transaction, trying as the
    // reconnect wait says; true when the connection works (SQLite: while it is open).
    virtual bool reconnect() { return isOpen(); }
    // How reconnect(), and a statement that finds its connection dropped, wait for the server.
    virtual void setReconnectWait(const ReconnectWait&) {}

    // Rows that INSERT, UPDATE and DELETE statements and bulk inserts wrote on this connection
    // so far (rolled back or not): a run compares it before and after.
    virtual qint64 rowsWritten() const { return rowsWritten_; }
    // The engines add what each statement wrote.
    void countWritten(qint64 rows) { rowsWritten_ += rows; }

private:
    qint64 rowsWritten_ = 0;
};

// RAII transaction: rolls back unless commit() was called.
class Transaction {
public:
    explicit Transaction(Db& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();

private:
    Db& db_;
    bool done_ = false;
};

}  // namespace tamvex
