// The PostgreSQL backend itself: parameter rewriting and typing, streaming, COPY, connect
// errors, transactions, and the Oracle-compatible functions compared with SQLite's.
// Skipped when the engine under test is SQLite.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <cstdlib>

#include "platform/db/Db.h"
#include "platform/db/PostgresSetup.h"
#include "support/Engines.h"

using namespace tamvex;
using tamvex::test::DbTest;
using tamvex::test::TempDataSource;

namespace {

class PostgresTest : public DbTest {
protected:
    void SetUp() override
    {
        if (GetParam() != Engine::Postgres) GTEST_SKIP() << "tests the PostgreSQL backend";
        DbTest::SetUp();
        db().ensureOwner("P");
    }
};

// What an expression gives: its text, "<NULL>", or "<ERROR>".
QString outcome(Db& db, const QString& expr, const Binds& binds = {})
{
    try {
        const auto row = db.first("SELECT " + expr + " AS V", binds);
        if (!row) return "<NO ROW>";
        return row->isNull(0) ? QString("<NULL>") : row->text(0);
    } catch (const DbError&) {
        return "<ERROR>";
    }
}

}  // namespace

TEST_P(PostgresTest, NamedBindsSkipLiteralsCommentsQuotesAndCasts)
{
    // None of the :NOPE below is a parameter; a mistaken one fails with "No value bound".
    const auto row = db().first(
        "SELECT ':NOPE' AS L1, 'it''s :NOPE' AS L2, E'\\':NOPE' AS L3, $$ :NOPE $$ AS L4,"
        " :A AS V, :A::VARCHAR(5) AS C, CAST(:A AS VARCHAR(5)) AS W, 7::NUMERIC AS N,"
        " \"x:NOPE\".Q AS Q /* :NOPE /* nested :NOPE */ */ -- :NOPE\n"
        " FROM (SELECT 1 AS Q) \"x:NOPE\" WHERE :A = :A",
        {{"A", QString("ab")}});
    ASSERT_TRUE(row);
    EXPECT_EQ(row->text("L1"), ":NOPE");
    EXPECT_EQ(row->text("L2"), "it's :NOPE");
    EXPECT_EQ(row->text("L3"), "':NOPE");
    EXPECT_EQ(row->text("L4"), " :NOPE ");
    EXPECT_EQ(row->text("V"), "ab");
    EXPECT_EQ(row->text("C"), "ab");
    EXPECT_EQ(row->text("W"), "ab");
    EXPECT_EQ(row->i64("N"), 7);
    EXPECT_EQ(row->i64("Q"), 1);

    // A name used twice is one parameter: both places see the same value.
    EXPECT_EQ(db().scalar("SELECT :N * 10 + :n", {{"N", qint64(4)}}).toLongLong(), 44);
    // Positional markers outside literals only.
    Result r = db().query("SELECT '?' AS Q, ? AS V, ?::VARCHAR(3) AS W", QVariantList{qint64(5), QString("x")});
    ASSERT_TRUE(r.next());
    EXPECT_EQ(r.row().text("Q"), "?");
    EXPECT_EQ(r.row().i64("V"), 5);
    EXPECT_EQ(r.row().text("W"), "x");
    EXPECT_THROW(db().query("SELECT ? AS V", QVariantList{}), DbError);
    EXPECT_THROW(db().query("SELECT :A AS V, ? AS W", {{"A", 1}}), DbError);
}

TEST_P(PostgresTest, ConnectionsUseIsoDatesAndNoJitCompilation)
{
    EXPECT_EQ(db().scalar("SELECT current_setting('DateStyle')").toString(), "ISO, MDY");
    EXPECT_EQ(db().scalar("SELECT current_setting('jit')").toString(), "off");
}

TEST_P(PostgresTest, ValuesComeBackAsQtTypesWithUpperCaseColumnNames)
{
    const auto row = db().first(
        "SELECT CAST(5 AS INTEGER) AS i, CAST(9007199254740993 AS NUMERIC(18)) AS big, CAST(2.50 AS NUMERIC(10,2)) AS amt,"
        " CAST(0.1 AS DOUBLE PRECISION) AS f, TRUE AS b, CAST('2024-02-29' AS DATE) AS d,"
        " CAST('2024-02-29 13:45:10' AS TIMESTAMP) AS ts, 'täxt' AS s, CAST(NULL AS DATE) AS n");
    ASSERT_TRUE(row);
    EXPECT_EQ(row->columns(), (QStringList{"I", "BIG", "AMT", "F", "B", "D", "TS", "S", "N"}));
    EXPECT_EQ(row->value("I").typeId(), QMetaType::LongLong);
    EXPECT_EQ(row->value("BIG").toLongLong(), 9007199254740993LL);
    EXPECT_EQ(row->value("AMT").typeId(), QMetaType::Double);
    EXPECT_EQ(row->text("AMT"), "2.5");
    EXPECT_DOUBLE_EQ(row->num("F"), 0.1);
    EXPECT_EQ(row->value("B"), QVariant(true));
    EXPECT_EQ(row->value("D"), QVariant(QDate(2024, 2, 29)));
    EXPECT_EQ(row->value("TS").toDateTime(), QDateTime(QDate(2024, 2, 29), QTime(13, 45, 10)));
    EXPECT_EQ(row->text("S"), QString::fromUtf8("täxt"));
    EXPECT_FALSE(row->value("N").isValid());
}

// A NULL has no type of its own: it takes the column's where it stands, and text where
// nothing tells (a bare select, CONCAT, a first IS NULL test) — in or out of a transaction.
TEST_P(PostgresTest, NullBindsFitWhereverTheyStand)
{
    db().exec("CREATE TABLE P.N (S VARCHAR(10), A NUMERIC(12,2), D DATE, K NUMERIC(10))");
    for (int inTx = 0; inTx < 2; ++inTx) {
        SCOPED_TRACE(inTx ? "in a transaction" : "no transaction");
        if (inTx) db().begin();
        const QVariant null;
        db().exec("INSERT INTO P.N (S, A, D, K) VALUES (:S, :A, :D, :K)",
                  {{"S", QString("")}, {"A", null}, {"D", null}, {"K", null}});
        db().exec("UPDATE P.N SET A = :A, D = :D WHERE S IS NULL", {{"A", null}, {"D", null}});
        db().exec("INSERT INTO P.N (S, A) VALUES (?, ?)", QVariantList{QString("x"), null});
        EXPECT_EQ(db().rows("SELECT S FROM P.N WHERE (:D IS NULL OR D = :D)", {{"D", null}}).size(), size_t(2 + 2 * inTx));
        EXPECT_EQ(db().rows("SELECT S FROM P.N WHERE (:D IS NULL OR D = :D)", {{"D", QDate(2024, 1, 1)}}).size(), 0u);
        EXPECT_EQ(outcome(db(), ":X", {{"X", null}}), "<NULL>");
        EXPECT_EQ(outcome(db(), "CONCAT(:X, :Y)", {{"X", null}, {"Y", QString("")}}), "<NULL>");
        EXPECT_EQ(outcome(db(), "CONCAT(:X, 'b')", {{"X", null}}), "b");
        EXPECT_EQ(outcome(db(), "NVL(:X, 'N')", {{"X", null}}), "N");
        EXPECT_EQ(outcome(db(), "NVL(:X, 0) + 1", {{"X", null}}), "1");
        EXPECT_EQ(outcome(db(), "NVL2(:X, 'Y', 'N')", {{"X", null}}), "N");
        EXPECT_EQ(outcome(db(), "ROUND(:X, 2)", {{"X", null}}), "<NULL>");
        EXPECT_EQ(outcome(db(), "ADD_MONTHS(:X, 1)", {{"X", null}}), "<NULL>");
        EXPECT_EQ(outcome(db(), "DECODE(:X, NULL, 'none', 'some')", {{"X", null}}), "none");
        // A real error still comes through, and (in a transaction) the work so far stays.
        EXPECT_THROW(db().exec("INSERT INTO P.NOSUCH (S) VALUES (:S)", {{"S", null}}), DbError);
        if (inTx) {
            db().rollback();
            EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM P.N").toLongLong(), 2);
        }
    }
}

TEST_P(PostgresTest, OracleFunctionsResolveForLiteralsColumnsAndBinds)
{
    db().exec("CREATE TABLE P.F (I INTEGER, N NUMERIC(12,2), K NUMERIC(10), S VARCHAR(10), D DATE)");
    db().exec("INSERT INTO P.F (I, N, K, S, D) VALUES (1, 12.5, 42, 'Y', :D)", {{"D", QDate(2024, 1, 31)}});
    db().exec("INSERT INTO P.F (I) VALUES (2)");
    struct Case {
        const char* expr;
        Binds binds;
        const char* want;
    };
    const Case cases[] = {
        {"MOD(7, 2.5)", {}, "2"},
        {"ROUND(5, 1)", {}, "5"},
        {"NVL(NULL, 3)", {}, "3"},
        {"MAX(NVL(N, 0))", {}, "12.5"},
        {"MIN(NVL(N, 0))", {}, "0"},
        {"MAX(DECODE(I, 1, 'A', 'B'))", {}, "B"},
        {"MAX(DECODE(S, 'Y', 1, 0))", {}, "1"},
        {"MAX(DECODE(K, 42, N, 0))", {}, "12.5"},
        {"MAX(NVL(K, I))", {}, "42"},
        {"MAX(LPAD(K, 5, '0'))", {}, "00042"},
        {"MAX(CONCAT(S, N))", {}, "Y12.5"},
        {"MAX(TO_CHAR(D, 'DD-MM-YYYY'))", {}, "31-01-2024"},
        {"MAX(ADD_MONTHS(D, 1))", {}, "2024-02-29"},
        {"MAX(SUBSTR(S, 1, 1))", {}, "Y"},
        {"NVL(:X, 'N')", {{"X", QString("Q")}}, "Q"},
        {"TO_DATE(:D, 'DD-MM-YYYY')", {{"D", QString("29-02-2024")}}, "2024-02-29"},
        {"LPAD(:S, 5, '0')", {{"S", QString("42")}}, "00042"},
        {"DECODE(:S, 'Y', 1, 0)", {{"S", QString("Y")}}, "1"},
        {"ADD_MONTHS(:D, 1)", {{"D", QDate(2024, 1, 31)}}, "2024-02-29"},
        {"ROUND(:A, 2)", {{"A", 2.675}}, "2.68"},
        {"ROUND(:A, :N)", {{"A", 1.005}, {"N", qint64(2)}}, "1.01"},
        {"ROUND(:A, -1)", {{"A", qint64(125)}}, "130"},
        {"TRUNC(:A, 1)", {{"A", -2.55}}, "-2.5"},
        {"MOD(:A, :B)", {{"A", qint64(7)}, {"B", qint64(0)}}, "7"},
        {"SUBSTR(:S, :P, :L)", {{"S", QString("abcdef")}, {"P", qint64(-3)}, {"L", qint64(2)}}, "de"},
        {"INSTR(:S, 'c', :P)", {{"S", QString("abcabc")}, {"P", qint64(-1)}}, "6"},
        {"TO_CHAR(:A, 'FM9,999.00')", {{"A", 1234.5}}, "1,234.50"},
        {"TO_CHAR(:A)", {{"A", qint64(12)}}, "12"},
        {"TO_NUMBER(:S) + 1", {{"S", QString(" 2.5 ")}}, "3.5"},
        {"TRUNC(:D, 'MM')", {{"D", QDate(2024, 3, 15)}}, "2024-03-01"},
        {"LAST_DAY(:D)", {{"D", QDate(2023, 2, 3)}}, "2023-02-28"},
        {"CONCAT(:A, :B, 'c')", {{"A", QString("a")}, {"B", qint64(2)}}, "a2c"},
        {"GREATEST(:A, 3)", {{"A", qint64(5)}}, "5"},
        {"REPLACE(:S, '-')", {{"S", QString("a-b")}}, "ab"},
        {"CEIL(:A)", {{"A", 0.1 * 3}}, "1"},
        {"FLOOR(:A * 10)", {{"A", 0.1 * 3}}, "3"},
    };
    for (const Case& c : cases) EXPECT_EQ(outcome(db(), QString(c.expr) + " FROM P.F", c.binds), c.want) << c.expr;
}

TEST_P(PostgresTest, StatementWhileAResultStreamsBuffersItFirst)
{
    db().exec("CREATE TABLE P.S (N NUMERIC(10), T VARCHAR(20))");
    db().exec("INSERT INTO P.S (N, T) SELECT G, CONCAT('row', G) FROM generate_series(1, 5000) G");
    Result r = db().query("SELECT N, T FROM P.S ORDER BY N");
    for (int i = 1; i <= 10; ++i) {
        ASSERT_TRUE(r.next());
        EXPECT_EQ(r.row().i64("N"), i);
    }
    // Other statements on the same connection, while r is half read.
    EXPECT_EQ(db().exec("UPDATE P.S SET T = 'changed' WHERE N > 100"), 4900);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM P.S WHERE T = 'changed'").toLongLong(), 4900);
    Result other = db().query("SELECT N FROM P.S WHERE N <= 3 ORDER BY N");
    ASSERT_TRUE(other.next());
    // r still yields every remaining row, as it was when it started.
    qint64 next = 11, seen = 10;
    while (r.next()) {
        EXPECT_EQ(r.row().i64("N"), next++);
        EXPECT_EQ(r.row().text("T"), QString("row%1").arg(r.row().i64("N")));
        ++seen;
    }
    EXPECT_EQ(seen, 5000);
    int others = 1;
    while (other.next()) ++others;
    EXPECT_EQ(others, 3);

    // An error the server meets part way keeps its place after the rows before it.
    Result bad = db().query("SELECT 100 / (G - 50) AS Q FROM generate_series(1, 5000) G");
    ASSERT_TRUE(bad.next());
    db().exec("UPDATE P.S SET T = 'x' WHERE N = 1");
    int good = 1;
    EXPECT_THROW(
        {
            while (bad.next()) ++good;
        },
        DbError);
    EXPECT_LE(good, 49);
    // A result dropped half read leaves the connection usable.
    {
        Result dropped = db().query("SELECT N FROM P.S");
        ASSERT_TRUE(dropped.next());
    }
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM P.S").toLongLong(), 5000);

    // A huge result dropped after one row does not hold the connection for its rest...
    QElapsedTimer clock;
    clock.start();
    {
        Result huge = db().query("SELECT A.G * B.G AS X FROM generate_series(1, 10000) A(G), generate_series(1, 10000) B(G)");
        ASSERT_TRUE(huge.next());
    }
    EXPECT_EQ(db().scalar("SELECT 1").toLongLong(), 1);
    EXPECT_LT(clock.elapsed(), 20000);
    // ...and one dropped inside a transaction leaves the transaction whole.
    db().begin();
    db().exec("UPDATE P.S SET T = 'in tx' WHERE N = 2");
    {
        Result some = db().query("SELECT G FROM generate_series(1, 20000) G");
        ASSERT_TRUE(some.next());
    }
    db().commit();
    EXPECT_EQ(db().scalar("SELECT T FROM P.S WHERE N = 2").toString(), "in tx");
}

TEST_P(PostgresTest, CopyKeepsEveryCharacterNullAndDate)
{
    db().exec("CREATE TABLE P.C (ID NUMERIC(10), S VARCHAR(100), A NUMERIC(20,6), F DOUBLE PRECISION, D DATE, B BIGINT)");
    const QStringList texts{QString("tab\there"),     QString("line\nbreak"),       QString("cr\r\nlf"),
                            QString("back\\slash"),   QString("\\N"),               QString("\\."),
                            QString::fromUtf8("ünï"), QString("  spaces  "),        QString("quote'\"")};
    const QList<double> nums{0.1, -1250.5, 1e-6, 12345678.901234, 0};
    auto bulk = db().bulkInsert("P.C", {"ID", "S", "A", "F", "D", "B"});
    int id = 0;
    for (const QString& t : texts)
        bulk->add({++id, t, nums[id % nums.size()], nums[id % nums.size()], QDate(2024, 2, id), qint64(9007199254740993LL)});
    bulk->add({++id, QString(""), QVariant(), QVariant(), QDate(), QVariant()});  // all NULL
    EXPECT_EQ(bulk->finish(), id);

    const auto rows = db().rows("SELECT ID, S, A, F, D, B FROM P.C ORDER BY ID");
    ASSERT_EQ(rows.size(), size_t(id));
    for (int i = 0; i < int(texts.size()); ++i) {
        SCOPED_TRACE(texts[i].toStdString());
        EXPECT_EQ(rows[i].text("S"), texts[i]);
        EXPECT_DOUBLE_EQ(rows[i].num("A"), nums[(i + 1) % nums.size()]);
        EXPECT_DOUBLE_EQ(rows[i].num("F"), nums[(i + 1) % nums.size()]);
        EXPECT_EQ(rows[i].date("D"), QDate(2024, 2, i + 1));
        EXPECT_EQ(rows[i].i64("B"), 9007199254740993LL);
    }
    for (const char* col : {"S", "A", "F", "D", "B"}) EXPECT_TRUE(rows.back().isNull(col)) << col;
}

TEST_P(PostgresTest, CopyOfManyRowsIsAllOrNothing)
{
    db().exec("CREATE TABLE P.M (ID NUMERIC(10) PRIMARY KEY, S VARCHAR(200))");
    const QString filler(150, QChar('x'));
    {
        auto bulk = db().bulkInsert("P.M", {"ID", "S"});
        for (int i = 1; i <= 60000; ++i) bulk->add({i, filler});  // several chunks
        EXPECT_EQ(bulk->finish(), 60000);
    }
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM P.M").toLongLong(), 60000);

    // A bad row in the last chunk: none of the rows before it stay.
    db().exec("DELETE FROM P.M");
    {
        auto bulk = db().bulkInsert("P.M", {"ID", "S"});
        for (int i = 1; i <= 40000; ++i) bulk->add({i, filler});
        bulk->add({1, QString("duplicate key")});
        EXPECT_THROW(bulk->finish(), DbError);
    }
    EXPECT_EQ(db().transactionDepth(), 0);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM P.M").toLongLong(), 0);
    EXPECT_THROW(db().bulkInsert("P.M", {"ID", "S; DROP TABLE P.M"}), DbError);
    EXPECT_THROW(db().bulkInsert("P.M", {"ID"})->add({1, 2}), DbError);
}

TEST_P(PostgresTest, FailedConnectSaysWhyWithoutThePassword)
{
    ConnectInfo ci = source().info();
    // The server names the role in its answer; the role here is the password itself.
    ci.user = "Zq7Secret";
    ci.password = "Zq7Secret";
    try {
        Db::open(ci);
        FAIL() << "connected as a role that does not exist";
    } catch (const DbError& e) {
        EXPECT_FALSE(e.text().isEmpty());
        EXPECT_FALSE(e.text().contains("Zq7Secret")) << e.text().toStdString();
        EXPECT_FALSE(QString::fromUtf8(e.what()).contains("Zq7Secret"));
    }
    ci = source().info();
    ci.port = 1;  // nothing listens there
    ci.password = "Pw-9f31";
    try {
        Db::open(ci);
        FAIL() << "connected to a closed port";
    } catch (const DbError& e) {
        EXPECT_FALSE(e.text().isEmpty());
        EXPECT_FALSE(e.text().contains("Pw-9f31"));
    }
}

TEST_P(PostgresTest, NestedTransactionsAndRollbackAfterAnError)
{
    db().exec("CREATE TABLE P.T (N NUMERIC(5) PRIMARY KEY)");
    db().begin();
    db().exec("INSERT INTO P.T (N) VALUES (1)");
    {
        Transaction inner(db());
        db().exec("INSERT INTO P.T (N) VALUES (2)");
        EXPECT_EQ(db().transactionDepth(), 2);
    }  // rolled back to its savepoint
    {
        Transaction inner(db());
        db().exec("INSERT INTO P.T (N) VALUES (3)");
        EXPECT_THROW(db().exec("INSERT INTO P.T (N) VALUES (1)"), DbError);
        EXPECT_THROW(inner.commit(), DbError);  // the failed work cannot be committed
    }
    db().exec("INSERT INTO P.T (N) VALUES (4)");  // the outer transaction goes on
    db().commit();
    QStringList kept;
    for (const Row& r : db().rows("SELECT N FROM P.T ORDER BY N")) kept << r.text(0);
    EXPECT_EQ(kept, (QStringList{"1", "4"}));

    // An error in the outermost transaction: COMMIT reports it rather than pretend.
    db().begin();
    db().exec("INSERT INTO P.T (N) VALUES (5)");
    EXPECT_THROW(db().exec("INSERT INTO P.T (N) VALUES (5)"), DbError);
    EXPECT_THROW(db().commit(), DbError);
    EXPECT_EQ(db().transactionDepth(), 0);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM P.T WHERE N = 5").toLongLong(), 0);
    // And the caller's rollback after an error works.
    {
        Transaction t(db());
        db().exec("INSERT INTO P.T (N) VALUES (6)");
        EXPECT_THROW(db().exec("SELECT 1 / 0"), DbError);
    }
    EXPECT_EQ(db().transactionDepth(), 0);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM P.T").toLongLong(), 2);
}

TEST_P(PostgresTest, OwnersTempTablesAndTheFunctionsShareOneSearchPath)
{
    EXPECT_FALSE(db().hasOwner("NEWOWNER"));
    db().ensureOwner("NEWOWNER");
    db().ensureOwner("NEWOWNER");
    EXPECT_TRUE(db().hasOwner("NEWOWNER"));
    EXPECT_THROW(db().ensureOwner("bad name"), DbError);
    db().exec("CREATE TEMP TABLE WORK1 (D DATE, S VARCHAR(10))");
    db().exec("INSERT INTO WORK1 (D, S) VALUES (TO_DATE('31-01-2024', 'DD-MM-YYYY'), NVL(:S, 'n'))",
              {{"S", QVariant()}});
    EXPECT_EQ(outcome(db(), "TO_CHAR(ADD_MONTHS(D, 1), 'DD-MON-YYYY') FROM WORK1"), "29-FEB-2024");
    EXPECT_EQ(outcome(db(), "S FROM WORK1"), "n");
    // Another connection does not see this one's temp table.
    auto other = source().connect();
    EXPECT_THROW(other->exec("SELECT COUNT(*) FROM WORK1"), DbError);
}

TEST_P(PostgresTest, SetupRepairsAStaleDatabaseButNeverTakesANewerOneBack)
{
    const QString mark = db().scalar("SELECT obj_description(oid, 'pg_namespace') FROM pg_namespace"
                                     " WHERE nspname = 'tamvex_sql'").toString();
    ASSERT_TRUE(mark.startsWith("tamvex-sql "));
    installPostgresFunctions(db());  // up to date: nothing to do
    db().exec("DROP FUNCTION TAMVEX_SQL.LAST_DAY(date)");
    EXPECT_EQ(outcome(db(), "LAST_DAY(CURRENT_DATE)"), "<ERROR>");

    // Set up by a newer program: left alone.
    db().exec("COMMENT ON SCHEMA TAMVEX_SQL IS 'tamvex-sql 9999 0'");
    installPostgresFunctions(db());
    EXPECT_EQ(outcome(db(), "LAST_DAY(CURRENT_DATE)"), "<ERROR>");

    // Set up by an older one: brought up to date, under the same mark as a fresh database.
    db().exec("COMMENT ON SCHEMA TAMVEX_SQL IS 'tamvex-sql 0 0'");
    installPostgresFunctions(db());
    EXPECT_EQ(outcome(db(), "LAST_DAY(:D)", {{"D", QDate(2024, 2, 3)}}), "2024-02-29");
    EXPECT_EQ(db().scalar("SELECT obj_description(oid, 'pg_namespace') FROM pg_namespace"
                          " WHERE nspname = 'tamvex_sql'").toString(),
              mark);
    EXPECT_EQ(db().transactionDepth(), 0);
}

// The functions answer as SQLite's do, over a grid of inputs.
TEST_P(PostgresTest, FunctionsAnswerAsOnSqlite)
{
    TempDataSource liteSource(Engine::Sqlite);
    auto lite = liteSource.connect();

    QStringList exprs;
    const QStringList numbers{"0", "0.5", "-0.5", "1.005", "2.675", "-2.675", "1250.5", "1234567.891", "0.125",
                              "99999.995", "7", "-7", "12345", "0.0001", "-0.049", "1e-7", "2.5", "-2.5"};
    for (const QString& x : numbers) {
        for (const char* n : {"-2", "-1", "0", "1", "2", "3"}) {
            exprs << QString("ROUND(%1, %2)").arg(x, n) << QString("TRUNC(%1, %2)").arg(x, n);
        }
        exprs << QString("ROUND(%1)").arg(x) << QString("TRUNC(%1)").arg(x) << QString("CEIL(%1)").arg(x)
              << QString("FLOOR(%1)").arg(x) << QString("SIGN(%1)").arg(x) << QString("TO_CHAR(%1)").arg(x)
              << QString("MOD(%1, 3)").arg(x) << QString("MOD(%1, -2.5)").arg(x) << QString("MOD(%1, 0)").arg(x)
              << QString("CONCAT('n', %1)").arg(x) << QString("LPAD(%1, 8, '*')").arg(x);
        for (const char* f : {"9999.99", "FM9999.99", "0.00", "999,999.00", "FM999,990.00", "9", "0", ".99", "9.9",
                              "00000", "99,99,999.99", "FM9,999", "FM0.0000", "9,999,999,999.999", "0,000.00",
                              "FM9,99,99,999.00", "FM99990.0", "9,99,99,99,999.99", "99.9,9", ",999.9", "9,"})
            exprs << QString("TO_CHAR(%1, '%2')").arg(x, f);
    }
    const QStringList dates{"2024-01-05", "2024-02-29", "2023-12-31", "2024-09-30", "2000-03-01", "1999-07-14"};
    for (const QString& d : dates) {
        const QString lit = QString("TO_DATE('%1', 'YYYY-MM-DD')").arg(d);
        for (const char* f : {"DD-MM-YYYY", "DD/MM/YYYY", "YYYY-MM-DD", "YYYYMMDD", "DDMMYYYY", "DD-MON-YYYY",
                              "DD-MON-YY", "DD.MM.YYYY", "MM/DD/YYYY", "DD-MM-YY", "DD/MM/YY", "YYYY", "MM", "DD",
                              "MON-YYYY", "MON-YY", "YYYYMM", "MMYYYY", "Mon DD, YYYY", "DD-Mon-YYYY", "fmDD-MM-YYYY",
                              "Month", "MONTH YYYY", "FMMonth DD", "DY", "Dy", "dy", "mon", "\"Q\"YYYY",
                              "DD-MM-YYYY HH24:MI:SS", "DD \"of\" MONTH", "yyyy/mm/dd", "FMDD FMMM", "DDMMYY",
                              "YYMMDD", "DD/MON/YYYY", "DD MON YYYY", "DD Mon YYYY", "DD-Mon-YY", "Mon-YYYY",
                              "Mon YYYY", "Month YYYY", "HH24:MI:SS", "HH24:MI", "DD/MM/YYYY HH24:MI:SS",
                              "YYYY-MM-DD HH24:MI:SS"})
            exprs << QString("TO_CHAR(%1, '%2')").arg(lit, f);
        for (const char* n : {"-13", "-1", "0", "1", "11", "12", "1.7"})
            exprs << QString("ADD_MONTHS(%1, %2)").arg(lit, n);
        exprs << QString("LAST_DAY(%1)").arg(lit) << QString("TRUNC(%1, 'MM')").arg(lit)
              << QString("TRUNC(%1, 'YYYY')").arg(lit) << QString("TRUNC(%1, 'XX')").arg(lit)
              << QString("TO_CHAR(%1)").arg(lit) << QString("TO_CHAR(%1, '999')").arg(lit);
    }
    const QList<std::pair<const char*, const char*>> toDates{
        {"31-01-2024", "DD-MM-YYYY"}, {"1-2-2024", "DD-MM-YYYY"},   {"01/02/2024", "DD-MM-YYYY"},
        {" 31-01-2024 ", "DD-MM-YYYY"}, {"31-01-2024x", "DD-MM-YYYY"}, {"31-01", "DD-MM-YYYY"},
        {"31-JANUARY-2024", "DD-MON-YYYY"}, {"31-Jan-69", "DD-MON-YY"}, {"31-Jan-70", "DD-MON-YY"},
        {"31-SEPT-2024", "DD-MON-YYYY"}, {"20240229", "YYYYMMDD"},   {"20230229", "YYYYMMDD"},
        {"2024-1-5", "YYYY-MM-DD"},     {"0000-01-01", "YYYY-MM-DD"}, {"31-01-2024", "DD-MM-YYYY HH24"},
        {"31 01 2024", "DD MM YYYY"},   {"31012024", "DD-MM-YYYY"},   {"12/31/2024", "MM/DD/YYYY"},
        {"31.12.2024", "dd.mm.yyyy"},   {"15-JAN-2024", "DD-MONTH-YYYY"}, {"", "DD-MM-YYYY"},
        {"31/02/2024", "DD-MM-YYYY"},   {"00-01-2024", "DD-MM-YYYY"}, {"01-13-2024", "DD-MM-YYYY"},
        {"01-01-0000", "DD-MM-YYYY"},   {"2024/02/30", "YYYY-MM-DD"}, {"2024.02.29", "YYYY-MM-DD"},
        {"29a02-2024", "DD-MM-YYYY"},   {"2024-02-29", "DD-MM-YYYY"}, {"31-12-2024", "DD.MM.YYYY"}};
    for (const auto& [text, fmt] : toDates) exprs << QString("TO_DATE('%1', '%2')").arg(text, fmt);
    for (const char* s : {"12", " 12.5 ", "+5", "-.5", "5.", "1e3", "abc", "1,2", " ", "1.2.3", "--1", ".", "0012"})
        exprs << QString("TO_NUMBER('%1')").arg(s) << QString("TO_CHAR('%1', '999.99')").arg(s);
    for (const char* p : {"-8", "-7", "-6", "-3", "-1", "0", "1", "2", "6", "7"}) {
        exprs << QString("SUBSTR('abcdef', %1)").arg(p);
        for (const char* len : {"-1", "0", "1", "3", "10"}) exprs << QString("SUBSTR('abcdef', %1, %2)").arg(p, len);
        for (const char* occ : {"0", "1", "2", "3"}) {
            exprs << QString("INSTR('abcabcab', 'ab', %1, %2)").arg(p, occ)
                  << QString("INSTR('aaaa', 'aa', %1, %2)").arg(p, occ);
        }
        exprs << QString("LPAD('abc', %1)").arg(p) << QString("RPAD('abc', %1, 'xy')").arg(p)
              << QString("LPAD('abc', %1, '12')").arg(p);
    }
    exprs << "DECODE(2, 1, 'a', 2, 'b', 'c')" << "DECODE(2.0, 2, 'two')" << "DECODE('x', 'X', 1, 0)"
          << "DECODE(NULL, NULL, 'n', 'v')" << "NVL2(NULL, 1, 2)" << "NVL2('a', 1, 2)" << "REPLACE('aXbX', 'X')"
          << "REPLACE('X', 'X')" << "REPLACE('abc', 'b', NULL)" << "CONCAT('a', 1.50, 'b')" << "CONCAT(NULL, 2)"
          << "LTRIM('xxa', 'x')" << "RTRIM('axx', 'x')" << "TO_CHAR(123456789012345)" << "TO_CHAR(-0.5)" << "TO_CHAR(0.12345678901234567)"
          << "TO_CHAR(1234567890123456789)" << "TO_CHAR(100000000000000000000.5)" << "CONCAT('x', 1.123456789012345678)"
          << "GREATEST(1, 2.5)" << "LEAST('b', 'a', 'c')" << "INSTR('abc', 'c', 1, 0)" << "INSTR('', 'a')";

    std::vector<std::pair<QString, Binds>> cases;
    for (const QString& e : exprs) cases.push_back({e, {}});

    // The same over bound values, computed doubles with their binary noise included.
    const QList<QVariant> values{0.1 * 3,   1.15 * 100, 2.675,     1.005,      -2.5,      0.1 + 0.7, 4.35 * 100,
                                 12345.675, 0.29 * 100, 1e-7,      qint64(7),  qint64(-1250), qint64(0), QVariant(),
                                 QString("")};
    for (const QVariant& v : values) {
        for (const char* e : {"ROUND(:X, 2)", "ROUND(:X)", "TRUNC(:X, 2)", "TRUNC(:X)", "CEIL(:X)", "FLOOR(:X)",
                              "MOD(:X, 3)", "TO_CHAR(:X)", "TO_CHAR(:X, 'FM999990.00')", "TO_CHAR(:X, '9,999.9')",
                              "NVL(:X, 0) * 2", "DECODE(:X, 7, 'seven', NULL, 'none', 'other')", "SIGN(:X)",
                              "CONCAT('v', :X)"})
            cases.push_back({e, {{"X", v}}});
    }
    for (const char* s : {"31-01-2024", "1-2-2024", "29-02-2023", "abc", "", "2024"}) {
        for (const char* e : {"TO_DATE(:S, 'DD-MM-YYYY')", "LPAD(:S, 12, '.')", "RPAD(:S, 3)", "SUBSTR(:S, -4)",
                              "SUBSTR(:S, 2, 3)", "INSTR(:S, '-')", "INSTR(:S, '-', -1)", "REPLACE(:S, '-')",
                              "NVL2(:S, 'y', 'n')", "CONCAT(:S, :S)", "LENGTH(:S)"})
            cases.push_back({e, {{"S", QString(s)}}});
    }
    for (const QDate& d : {QDate(2024, 1, 31), QDate(2024, 2, 29), QDate(2023, 11, 30), QDate()}) {
        for (const char* e : {"ADD_MONTHS(:D, 1)", "ADD_MONTHS(:D, -12)", "LAST_DAY(:D)", "TRUNC(:D, 'MM')",
                              "TRUNC(:D)", "TO_CHAR(:D, 'DD-MON-YYYY')", "TO_CHAR(:D, 'Dy, DD Month YYYY')",
                              "TO_CHAR(:D)", "NVL(:D, TO_DATE('01-01-2000', 'DD-MM-YYYY'))",
                              "DECODE(:D, NULL, 'none', 'some')", "GREATEST(:D, TO_DATE('15-02-2024', 'DD-MM-YYYY'))"})
            cases.push_back({e, {{"D", d}}});
    }

    int mismatches = 0;
    for (const auto& [e, binds] : cases) {
        const QString want = outcome(*lite, e, binds), got = outcome(db(), e, binds);
        if (want != got) {
            ADD_FAILURE() << e.toStdString()
                          << (binds.empty() ? std::string() : " with " + binds[0].value.toString().toStdString())
                          << ": sqlite '" << want.toStdString() << "', postgres '" << got.toStdString() << "'";
            if (++mismatches > 40) break;
        }
    }
    EXPECT_EQ(mismatches, 0) << "of " << cases.size();
}

TAMVEX_ON_ENGINES(PostgresTest);
