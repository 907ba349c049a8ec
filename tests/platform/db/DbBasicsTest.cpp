#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/db/Db.h"
#include "platform/db/Dialect.h"
#include "platform/db/PackedRows.h"
#include "support/Engines.h"

using namespace tamvex;
using tamvex::test::DbTest;

namespace {

class DbBasics : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        db().ensureOwner("T");
        db().exec(dialect::ddl(engine(), "CREATE TABLE T.V (S VARCHAR2(20), N NUMBER(15,2), I NUMBER(18), D DATE)"));
    }
    qint64 count(const QString& where = "1 = 1", const Binds& b = {})
    {
        return db().scalar("SELECT COUNT(*) FROM T.V WHERE " + where, b).toLongLong();
    }
};

}  // namespace

TEST_P(DbBasics, BindsEachTypeAndReadsItBack)
{
    db().exec("INSERT INTO T.V (S, N, I, D) VALUES (:S, :N, :I, :D)",
              {{"S", QString("abc")}, {"N", 1250.5}, {"I", qint64(9007199254740993LL)}, {"D", QDate(2024, 1, 31)}});
    db().exec("INSERT INTO T.V (S, N, I, D) VALUES (:S, :N, :I, :D)",
              {{"S", QString("int")}, {"N", 7}, {"I", int(-3)}, {"D", QDate(2024, 2, 29)}});
    const auto rows = db().rows("SELECT S, N, I, D FROM T.V ORDER BY S");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].text("S"), "abc");
    EXPECT_DOUBLE_EQ(rows[0].num("N"), 1250.5);
    EXPECT_EQ(rows[0].text("N"), "1250.5");
    EXPECT_EQ(rows[0].i64("I"), 9007199254740993LL);
    EXPECT_EQ(rows[0].date("D"), QDate(2024, 1, 31));
    EXPECT_EQ(rows[0].text("D"), "2024-01-31");
    EXPECT_EQ(rows[1].text("N"), "7");
    EXPECT_EQ(rows[1].i64("I"), -3);
    // Dates compare as dates in SQL.
    EXPECT_EQ(count("D > :A AND D <= :B", {{"A", QDate(2024, 1, 31)}, {"B", QDate(2024, 3, 1)}}), 1);
    EXPECT_EQ(count("D = :D", {{"D", QDate(2024, 1, 31)}}), 1);
}

TEST_P(DbBasics, EmptyTextNullAndInvalidDateBindAsNull)
{
    db().exec("INSERT INTO T.V (S, N, I, D) VALUES (:S, :N, :I, :D)",
              {{"S", QString("")}, {"N", QVariant()}, {"I", QVariant()}, {"D", QDate()}});
    db().exec("INSERT INTO T.V (S) VALUES (:S)", {{"S", QString()}});
    EXPECT_EQ(count("S IS NULL AND N IS NULL AND I IS NULL AND D IS NULL"), 2);
    const auto r = db().first("SELECT S, N, D FROM T.V");
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->isNull("S"));
    EXPECT_EQ(r->text("S"), "");
    EXPECT_EQ(r->num("N"), 0);
    EXPECT_FALSE(r->date("D").isValid());
    // An empty text bound in a comparison matches nothing, as NULL does.
    EXPECT_EQ(count("S = :S", {{"S", QString("")}}), 0);
}

TEST_P(DbBasics, NamedAndPositionalParameters)
{
    db().exec("INSERT INTO T.V (S, N) VALUES (?, ?)", QVariantList{QString("p1"), 1.5});
    db().exec("INSERT INTO T.V (S, N) VALUES (?, ?)", QVariantList{QString("p2"), qint64(2)});
    // A name used twice is one value.
    db().exec("INSERT INTO T.V (S, N, I) VALUES (:X, :V, :V)", {{"X", QString("n1")}, {"V", qint64(5)}});
    EXPECT_EQ(count("N = I"), 1);
    auto r = db().query("SELECT S FROM T.V WHERE N >= ? ORDER BY S", QVariantList{2});
    QStringList seen;
    while (r.next()) seen << r.row().text(0);
    EXPECT_EQ(seen, (QStringList{"n1", "p2"}));
    // A missing named value is an error, not a silent NULL.
    EXPECT_THROW(db().exec("INSERT INTO T.V (S, N) VALUES (:S, :N)", {{"S", QString("x")}}), DbError);
    EXPECT_THROW(db().exec("INSERT INTO T.V (S, N) VALUES (?, ?)", QVariantList{QString("x")}), DbError);
    EXPECT_EQ(count("S = 'x'"), 0);
    // Markers inside text are text.
    EXPECT_EQ(db().scalar("SELECT CONCAT('a:B?', :C)", {{"C", QString("c")}}).toString(), "a:B?c");
}

TEST_P(DbBasics, ErrorsCarryTheDatabaseTextAndSqlButNotValues)
{
    const QString sql = "SELECT * FROM T.NOSUCHTABLE WHERE S = :S";
    try {
        db().rows(sql, {{"S", QString("SECRET-VALUE")}});
        FAIL() << "no error";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.text().contains("nosuchtable", Qt::CaseInsensitive)) << e.text().toStdString();
        EXPECT_EQ(e.sql(), sql);
        EXPECT_FALSE(QString::fromStdString(e.what()).contains("SECRET-VALUE"));
    }
    try {
        db().exec("INSERT INTO T.V (NOPE) VALUES (:S)", {{"S", QString("SECRET-VALUE")}});
        FAIL() << "no error";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.text().contains("nope", Qt::CaseInsensitive)) << e.text().toStdString();
        EXPECT_FALSE(e.sql().contains("SECRET-VALUE"));
        EXPECT_FALSE(e.text().contains("SECRET-VALUE"));
    }
    EXPECT_THROW(db().exec("THIS IS NOT SQL"), DbError);
    // The connection still works after errors.
    EXPECT_EQ(count(), 0);
}

TEST_P(DbBasics, ExecReturnsRowsChanged)
{
    for (int i = 0; i < 5; ++i) db().exec("INSERT INTO T.V (S, N) VALUES (:S, :N)", {{"S", QString("r%1").arg(i)}, {"N", i}});
    EXPECT_EQ(db().exec("UPDATE T.V SET N = N + 1 WHERE N >= :N", {{"N", 2}}), 3);
    EXPECT_EQ(db().exec("DELETE FROM T.V WHERE N > 100"), 0);
    EXPECT_EQ(db().exec(dialect::ddl(engine(), "CREATE TABLE T.W (X NUMBER)")), 0);
    EXPECT_EQ(db().exec("DELETE FROM T.V"), 5);
}

TEST_P(DbBasics, ConveniencesOnEmptyResults)
{
    EXPECT_FALSE(db().first("SELECT S FROM T.V"));
    EXPECT_FALSE(db().scalar("SELECT S FROM T.V").isValid());
    EXPECT_TRUE(db().rows("SELECT S FROM T.V").empty());
    EXPECT_TRUE(db().scalar("SELECT MAX(N) FROM T.V").isNull());
    auto r = db().query("SELECT S AS CODE, N AS AMOUNT FROM T.V");
    EXPECT_EQ(r.columns().size(), 2);
    EXPECT_EQ(r.columns()[0].toUpper(), "CODE");
    EXPECT_FALSE(r.next());
    EXPECT_FALSE(r.next());
}

TEST_P(DbBasics, StreamsALargeResult)
{
    const int n = 60000;
    {
        auto bulk = db().bulkInsert("T.V", {"S", "N", "I", "D"});
        for (int i = 0; i < n; ++i)
            bulk->add({QString("C%1").arg(i, 6, 10, QChar('0')), i * 0.5, qint64(i), QDate(2024, 1, 1).addDays(i % 366)});
        EXPECT_EQ(bulk->finish(), n);
    }
    auto r = db().query("SELECT S, N, I, D FROM T.V ORDER BY S");
    qint64 rows = 0, sumI = 0;
    double sumN = 0;
    while (r.next()) {
        const Row& row = r.row();
        if (rows == 12345) {
            EXPECT_EQ(row.text("S"), "C012345");
            EXPECT_EQ(row.date("D"), QDate(2024, 1, 1).addDays(12345 % 366));
        }
        sumI += row.i64("I");
        sumN += row.num("N");
        ++rows;
    }
    EXPECT_EQ(rows, n);
    EXPECT_EQ(sumI, qint64(n) * (n - 1) / 2);
    EXPECT_DOUBLE_EQ(sumN, double(n) * (n - 1) / 4);
}

TEST_P(DbBasics, StatementWhileAResultIsOpen)
{
    for (int i = 0; i < 50; ++i) db().exec("INSERT INTO T.V (S, N) VALUES (:S, :N)", {{"S", QString("r%1").arg(i)}, {"N", i}});
    db().exec(dialect::ddl(engine(), "CREATE TABLE T.W (S VARCHAR2(20), N NUMBER)"));
    auto r = db().query("SELECT S, N FROM T.V ORDER BY N");
    int seen = 0;
    while (r.next()) {
        db().exec("INSERT INTO T.W (S, N) VALUES (:S, :N)", {{"S", r.row().text("S")}, {"N", r.row().num("N") * 2}});
        EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM T.W").toLongLong(), seen + 1);
        ++seen;
    }
    EXPECT_EQ(seen, 50);
    EXPECT_EQ(db().scalar("SELECT SUM(N) FROM T.W").toLongLong(), 2 * 49 * 50 / 2);
    // A result abandoned half way does not disturb the connection.
    {
        auto half = db().query("SELECT S FROM T.V ORDER BY S");
        ASSERT_TRUE(half.next());
    }
    EXPECT_EQ(db().exec("DELETE FROM T.W"), 50);
}

// step() reads each value in place: what fields() gives must be what row() gives, for stored
// and computed columns of each kind, also once another statement made the result buffer its rest.
TEST_P(DbBasics, StepReadsTheValuesRowGives)
{
    struct Case {
        QVariant s, n, i, d;
    };
    const Case cases[] = {
        {QString("abc"), 1250.5, qint64(9007199254740993LL), QDate(2024, 1, 31)},
        {QString("Zürich €"), 7, qint64(-3), QDate(2024, 2, 29)},
        {QVariant(), QVariant(), QVariant(), QVariant()},
        {QString("x,y"), -0.25, qint64(0), QDate(1999, 12, 31)},
        {QString("0042"), 0.1, qint64(12), QDate(2030, 6, 1)},
    };
    for (int k = 0; k < 40; ++k) {
        const Case& c = cases[k % std::size(cases)];
        db().exec("INSERT INTO T.V (S, N, I, D) VALUES (:S, :N, :I, :D)", {{"S", c.s}, {"N", c.n}, {"I", c.i}, {"D", c.d}});
    }
    const QString sql = "SELECT S, N, I, D, COALESCE(N, 0) - COALESCE(I, 0) AS Q, SUBSTR(S, 1, 1) AS F, I * 2 AS J,"
                        " CASE WHEN S IS NULL THEN NULL ELSE D END AS E FROM T.V ORDER BY I, S";
    const std::vector<Row> rows = db().rows(sql);
    ASSERT_EQ(rows.size(), 40u);
    for (const bool interrupted : {false, true}) {
        Result r = db().query(sql);
        size_t at = 0;
        while (r.step()) {
            // Half way, another statement: PostgreSQL buffers the rest of the open result.
            if (interrupted && at == 20) {
                EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM T.V").toLongLong(), 40);
            }
            ASSERT_LT(at, rows.size());
            const Row& want = rows[at];
            const Fields& f = r.fields();
            ASSERT_EQ(f.size(), want.size());
            for (int i = 0; i < want.size(); ++i) {
                SCOPED_TRACE(QString("row %1 column %2%3").arg(at).arg(i).arg(interrupted ? " after a statement" : "").toStdString());
                EXPECT_EQ(f.isNull(i), want.isNull(i));
                EXPECT_EQ(f.text(i), want.text(i));
                EXPECT_EQ(f.utf8(i).toByteArray(), want.text(i).toUtf8());
                EXPECT_EQ(f.num(i), want.num(i));
                EXPECT_EQ(f.i64(i), want.i64(i));
                if (i == 3 || i == 7) {
                    EXPECT_EQ(f.date(i), want.date(i));
                }
            }
            ++at;
        }
        EXPECT_EQ(at, rows.size());
        EXPECT_FALSE(r.step());
    }
    // Texts read of several columns stay valid together until the next step.
    Result r = db().query("SELECT S, N, S FROM T.V WHERE S = :S", {{"S", QString("Zürich €")}});
    ASSERT_TRUE(r.step());
    const QByteArrayView a = r.fields().utf8(0), n = r.fields().utf8(1), b = r.fields().utf8(2);
    EXPECT_EQ(QString::fromUtf8(a), "Zürich €");
    EXPECT_EQ(n.toByteArray(), "7");
    EXPECT_EQ(QString::fromUtf8(b), "Zürich €");
    EXPECT_THROW(r.fields().utf8(3), DbError);
}

TEST_P(DbBasics, TransactionRollsBackOnExceptionAndCommits)
{
    try {
        Transaction t(db());
        db().exec("INSERT INTO T.V (S) VALUES (:S)", {{"S", QString("lost")}});
        EXPECT_EQ(db().transactionDepth(), 1);
        throw std::runtime_error("fail");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(db().transactionDepth(), 0);
    EXPECT_EQ(count(), 0);
    {
        Transaction t(db());
        db().exec("INSERT INTO T.V (S) VALUES (:S)", {{"S", QString("kept")}});
        t.commit();
    }
    EXPECT_EQ(count("S = 'kept'"), 1);
    // Committed work is visible to another connection.
    auto other = source().connect();
    EXPECT_EQ(other->scalar("SELECT COUNT(*) FROM T.V").toLongLong(), 1);
    // A database error inside the transaction also rolls it back.
    try {
        Transaction t(db());
        db().exec("DELETE FROM T.V");
        db().exec("INSERT INTO T.V (NOPE) VALUES (1)");
        t.commit();
    } catch (const DbError&) {
    }
    EXPECT_EQ(count(), 1);
}

TEST_P(DbBasics, TransactionsNest)
{
    {
        Transaction outer(db());
        db().exec("INSERT INTO T.V (S) VALUES ('A')");
        {
            Transaction inner(db());
            EXPECT_EQ(db().transactionDepth(), 2);
            db().exec("INSERT INTO T.V (S) VALUES ('B')");
        }  // inner rolled back: B gone, A stays
        EXPECT_EQ(db().transactionDepth(), 1);
        EXPECT_EQ(count(), 1);
        {
            Transaction inner(db());
            db().exec("INSERT INTO T.V (S) VALUES ('C')");
            inner.commit();
        }
        outer.commit();
    }
    EXPECT_EQ(db().transactionDepth(), 0);
    EXPECT_EQ(count("S IN ('A', 'C')"), 2);
    EXPECT_EQ(count(), 2);
    {
        Transaction outer(db());
        {
            Transaction inner(db());
            db().exec("INSERT INTO T.V (S) VALUES ('D')");
            inner.commit();
        }
    }  // outer rolled back takes the committed inner work with it
    EXPECT_EQ(count("S = 'D'"), 0);
    EXPECT_THROW(db().commit(), DbError);
}

TEST_P(DbBasics, BulkInsertOwnTransactionAndCallers)
{
    {
        auto bulk = db().bulkInsert("T.V", {"S", "N", "D"});
        bulk->add({QString("a"), 1.25, QDate(2024, 3, 1)});
        bulk->add({QString(""), QVariant(), QDate()});
        bulk->add({QString("c"), qint64(3), QDate(2024, 3, 3)});
        EXPECT_THROW(bulk->add({QString("too few")}), DbError);
        EXPECT_EQ(bulk->finish(), 3);
    }
    EXPECT_EQ(db().transactionDepth(), 0);
    EXPECT_EQ(source().connect()->scalar("SELECT COUNT(*) FROM T.V").toLongLong(), 3);
    EXPECT_EQ(count("S IS NULL AND N IS NULL AND D IS NULL"), 1);
    EXPECT_EQ(db().scalar("SELECT SUM(N) FROM T.V").toDouble(), 4.25);
    // Inside the caller's transaction: rolled back with it.
    {
        Transaction t(db());
        auto bulk = db().bulkInsert("T.V", {"S"});
        for (int i = 0; i < 10; ++i) bulk->add({QString("t%1").arg(i)});
        EXPECT_EQ(bulk->finish(), 10);
        EXPECT_EQ(db().transactionDepth(), 1);
        EXPECT_EQ(count(), 13);
    }
    EXPECT_EQ(count(), 3);
    EXPECT_THROW(db().bulkInsert("T.V", {"S; DROP TABLE T.V"}), DbError);
}

// Rows read, kept packed (over more than one chunk) and written again are the rows read:
// texts beyond ASCII, NULLs and empty texts as NULL, numbers, dates.
TEST_P(DbBasics, PackedRowsWriteBackWhatWasRead)
{
    {
        auto bulk = db().bulkInsert("T.V", {"S", "N", "I", "D"});
        bulk->add({QString("Zo\u00e9 \u20ac"), 12.34, qint64(1234567890123), QDate(2024, 3, 1)});
        bulk->add({QVariant(), QVariant(), QVariant(), QVariant()});
        for (int i = 0; i < 40000; ++i) bulk->add({QString("row %1 of many").arg(i), i / 100.0, qint64(i), QDate(2024, 1, 1).addDays(i % 400)});
        bulk->finish();
    }
    db().exec(dialect::ddl(engine(), "CREATE TABLE T.W (S VARCHAR2(20), N NUMBER(15,2), I NUMBER(18), D DATE)"));
    PackedRows rows;
    for (const Row& r : db().rows("SELECT S, N, I, D FROM T.V")) rows.add(r);
    EXPECT_EQ(rows.rows(), 40002);
    auto into = db().bulkInsert("T.W", {"S", "N", "I", "D"});
    rows.writeTo(*into);
    EXPECT_EQ(into->finish(), 40002);
    for (const char* sql : {"SELECT S, N, I, D FROM T.V EXCEPT SELECT S, N, I, D FROM T.W",
                            "SELECT S, N, I, D FROM T.W EXCEPT SELECT S, N, I, D FROM T.V"})
        EXPECT_EQ(db().scalar(QString("SELECT COUNT(*) FROM (%1) X").arg(sql)).toLongLong(), 0) << sql;
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM T.W WHERE S IS NULL AND N IS NULL AND I IS NULL AND D IS NULL").toLongLong(), 1);
}

TEST_P(DbBasics, OwnersAreCreatedAndSeenByNewConnections)
{
    auto early = source().connect();  // opened before the owner exists
    EXPECT_FALSE(db().hasOwner("ACC"));
    db().ensureOwner("ACC");
    db().ensureOwner("ACC");
    EXPECT_TRUE(db().hasOwner("ACC"));
    EXPECT_TRUE(db().hasOwner("T"));
    EXPECT_FALSE(db().hasOwner("NOPE"));
    EXPECT_THROW(db().ensureOwner("acc"), DbError);
    EXPECT_THROW(db().ensureOwner("A B"), DbError);
    db().exec(dialect::ddl(engine(), "CREATE TABLE ACC.LEDGER (CODE VARCHAR2(10))"));
    db().exec("INSERT INTO ACC.LEDGER (CODE) VALUES (:C)", {{"C", QString("X1")}});
    if (engine() == Engine::Sqlite) {
        EXPECT_TRUE(QFileInfo::exists(QDir(source().info().folder).filePath("ACC.db")));
    }

    auto later = source().connect();
    EXPECT_TRUE(later->hasOwner("ACC"));
    EXPECT_EQ(later->scalar("SELECT CODE FROM ACC.LEDGER").toString(), "X1");
    EXPECT_TRUE(early->hasOwner("ACC"));
    EXPECT_EQ(early->scalar("SELECT CODE FROM ACC.LEDGER").toString(), "X1");
    // Tables of one owner are apart from another's.
    if (engine() == Engine::Sqlite) {  // files that are not owner names are left alone
        for (const char* name : {"junk.db", "BAD NAME.db", "NOTES.txt"}) {
            QFile f(QDir(source().info().folder).filePath(name));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        auto third = source().connect();
        EXPECT_TRUE(third->hasOwner("ACC"));
        EXPECT_FALSE(third->hasOwner("NOTES"));
    }
    db().ensureOwner("ACC2");
    db().exec(dialect::ddl(engine(), "CREATE TABLE ACC2.LEDGER (CODE VARCHAR2(10))"));
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM ACC2.LEDGER").toLongLong(), 0);
}

TEST_P(DbBasics, LikeIsCaseSensitive)
{
    db().exec("INSERT INTO T.V (S) VALUES ('ABC')");
    db().exec("INSERT INTO T.V (S) VALUES ('abc')");
    EXPECT_EQ(count("S LIKE :P", {{"P", QString("A%")}}), 1);
    EXPECT_EQ(count("S LIKE :P", {{"P", QString("a%")}}), 1);
    EXPECT_EQ(count("S LIKE :P", {{"P", QString("%B%")}}), 1);
    EXPECT_EQ(count("S LIKE 'X%'"), 0);
    EXPECT_EQ(count("UPPER(S) LIKE 'AB%'"), 2);
}

TEST_P(DbBasics, OneStatementPerCall)
{
    EXPECT_THROW(db().exec("INSERT INTO T.V (S) VALUES ('a'); INSERT INTO T.V (S) VALUES ('b')"), DbError);
    EXPECT_EQ(count(), 0);
    EXPECT_EQ(db().exec("INSERT INTO T.V (S) VALUES ('a');"), 1);
}

TEST_P(DbBasics, ClosedConnectionThrows)
{
    auto other = source().connect();
    EXPECT_TRUE(other->isOpen());
    other->close();
    EXPECT_FALSE(other->isOpen());
    EXPECT_THROW(other->exec("DELETE FROM T.V"), DbError);
}

TEST_P(DbBasics, RepeatedStatementsSurviveErrorsAndSchemaChanges)
{
    const QString ins = "INSERT INTO T.V (S, N) VALUES (:S, :N)";
    for (int i = 0; i < 3; ++i) db().exec(ins, {{"S", QString("a%1").arg(i)}, {"N", i}});
    EXPECT_THROW(db().exec(ins, {{"S", QString("missing N")}}), DbError);
    EXPECT_THROW(db().exec("INSERT INTO T.V (NOPE) VALUES (:S)", {{"S", QString("x")}}), DbError);
    db().exec(dialect::ddl(engine(), "ALTER TABLE T.V ADD COLUMN X VARCHAR2(5)"));
    db().exec(ins, {{"S", QString("b")}, {"N", 9}});
    EXPECT_EQ(count(), 4);
    EXPECT_EQ(count("S = 'b' AND N = 9 AND X IS NULL"), 1);
    // A failed statement inside a transaction undoes it; the statements run again after.
    try {
        Transaction t(db());
        db().exec(ins, {{"S", QString("c")}, {"N", 1}});
        db().exec("INSERT INTO T.V (NOPE) VALUES (1)");
        t.commit();
    } catch (const DbError&) {
    }
    EXPECT_EQ(db().transactionDepth(), 0);
    EXPECT_EQ(count(), 4);
    db().exec(ins, {{"S", QString("d")}, {"N", 2}});
    EXPECT_EQ(count(), 5);
}

TEST_P(DbBasics, TransactionOnAClosedConnectionDoesNotThrow)
{
    auto other = source().connect();
    {
        Transaction t(*other);
        other->exec("INSERT INTO T.V (S) VALUES ('x')");
        other->close();
    }
    EXPECT_EQ(count(), 0);
}

TAMVEX_ON_ENGINES(DbBasics);

TEST(DbOpen, SqliteNeedsAnExistingFolder)
{
    ConnectInfo ci;
    ci.engine = Engine::Sqlite;
    ci.folder = QDir::tempPath() + "/tamvex-no-such-folder-4711";
    EXPECT_THROW(Db::open(ci), DbError);
}
