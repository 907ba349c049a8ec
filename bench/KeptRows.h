// Firm rows a benchmark overwrites, put back when it ends: the benchmarks run one after
// another on shared demo data sources, each of which must hold afterwards what it held before.
#pragma once

#include <QStringList>
#include <initializer_list>
#include <list>
#include <utility>

#include "BenchSupport.h"
#include "platform/db/Catalog.h"
#include "platform/db/Ddl.h"

namespace tamvex::bench {

// The rows of SYSADM.<table> that `where` picks (every row when it is empty), copied aside into
// SYSADM.<keep> (KEEP_<table> unless named) when made. When it goes, the bench failing on
// the way too, the rows `where` picks then are replaced by the copy, which is dropped; of a table
// that did not exist, they are deleted. A copy that a killed run left behind holds the rows from
// before that run and is kept as it is.
class KeptRows {
public:
    KeptRows(Db& db, const QString& table, const QString& where = {}, const Binds& binds = {}, const QString& keep = {})
        : db_(db), table_(table), keep_(keep.isEmpty() ? QStringLiteral("KEEP_") + table : keep),
          where_(where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where), binds_(binds)
    {
        Catalog catalog(db_);
        if (!catalog.tableExists(kOwner, table_)) {
            state_ = State::Absent;
            return;
        }
        if (!catalog.tableExists(kOwner, keep_)) {
            Transaction tx(db_);
            ddl::createTableAs(db_, kOwner, keep_, QStringLiteral("SELECT * FROM SYSADM.%1 LIMIT 0").arg(table_));
            db_.exec(QStringLiteral("INSERT INTO SYSADM.%1 SELECT * FROM SYSADM.%2%3").arg(keep_, table_, where_), binds_);
            tx.commit();
        }
        state_ = State::Copied;
    }

private:
    enum class State { None, Absent, Copied };
    inline static const QString kOwner = QStringLiteral("SYSADM");

    void putBack()
    {
        if (state_ == State::None) return;
        if (state_ == State::Absent) {
            if (Catalog(db_).tableExists(kOwner, table_)) db_.exec(QStringLiteral("DELETE FROM SYSADM.%1%2").arg(table_, where_), binds_);
            return;
        }
        // Named columns: the bench may have added some to the table since.
        QStringList columns;
        for (const CatalogColumn& c : Catalog(db_).columns(kOwner, keep_)) columns << c.name;
        const QString list = columns.join(QStringLiteral(", "));
        Transaction tx(db_);
        db_.exec(QStringLiteral("DELETE FROM SYSADM.%1%2").arg(table_, where_), binds_);
        db_.exec(QStringLiteral("INSERT INTO SYSADM.%1 (%2) SELECT %2 FROM SYSADM.%3").arg(table_, list, keep_));
        ddl::dropTable(db_, kOwner, keep_);
        tx.commit();
    }

    Db& db_;
    QString table_, keep_, where_;
    Binds binds_;
    State state_ = State::None;
    AtEnd back_{[this] { putBack(); }};
};

// The rows of several tables, each {table, where}, kept as KeptRows keeps them; `binds` serve
// every where.
class KeptTables {
public:
    KeptTables(Db& db, std::initializer_list<std::pair<const char*, const char*>> tables, const Binds& binds = {})
    {
        for (const auto& [table, where] : tables) kept_.emplace_back(db, QLatin1String(table), QLatin1String(where), binds);
    }

private:
    std::list<KeptRows> kept_;
};

}  // namespace tamvex::bench
