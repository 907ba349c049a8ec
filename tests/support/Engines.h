// Runs database tests on the engine (or engines) that TAMVEX_TEST_ENGINE names.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/db/Db.h"

namespace tamvex::test {

// TAMVEX_TEST_ENGINE: "sqlite" (default), "postgres", or "sqlite,postgres".
std::vector<Engine> enginesUnderTest();
std::string engineParamName(const ::testing::TestParamInfo<Engine>& info);

// What a prepared data source holds: `prepare` run once on an empty one.
using Prepare = std::function<void(Db&)>;

// A fresh, empty data source: a temp folder on SQLite, a new database on PostgreSQL
// (server from TAMVEX_PG). Removed when destroyed (a database a little later).
class TempDataSource {
public:
    explicit TempDataSource(Engine engine);
    // A fresh copy of a data source that `prepare` filled: it runs once per process, engine
    // and `key` (one key, one prepare), so tests that all start from the same tables (the
    // back-office schema) do not each build them. Each copy is the test's own.
    TempDataSource(Engine engine, const QString& key, const Prepare& prepare);
    ~TempDataSource();
    TempDataSource(const TempDataSource&) = delete;
    TempDataSource& operator=(const TempDataSource&) = delete;

    Engine engine() const { return info_.engine; }
    const ConnectInfo& info() const { return info_; }
    std::unique_ptr<Db> connect() const;  // a new connection to this data source

private:
    void copyOf(const ConnectInfo& from);
    ConnectInfo info_;
    QString dropName_;  // postgres database to drop
    QString tempDir_;   // sqlite folder to remove
};

// Base fixture: a fresh data source and one open connection per test.
class DbTest : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override;
    // For fixtures whose tests all start from the same tables: the data source starts as a
    // copy of what `prepare` made of an empty one (see TempDataSource).
    void SetUpFrom(const QString& key, const Prepare& prepare);
    void TearDown() override;
    Db& db() { return *db_; }
    TempDataSource& source() { return *source_; }
    Engine engine() const { return GetParam(); }

private:
    std::unique_ptr<TempDataSource> source_;
    std::unique_ptr<Db> db_;
};

// Removes the prepared data sources of this process and the databases of the last tests
// (the test main calls it at the end).
void cleanUpDataSources();

}  // namespace tamvex::test

// Instantiates a DbTest-derived suite once per engine under test.
#define TAMVEX_ON_ENGINES(Suite)                                                      \
    INSTANTIATE_TEST_SUITE_P(Engine, Suite,                                           \
                             ::testing::ValuesIn(::tamvex::test::enginesUnderTest()), \
                             ::tamvex::test::engineParamName)
