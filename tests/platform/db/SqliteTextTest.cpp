// NVL calls given to SQLite as COALESCE, and everything else left as written.
#include <gtest/gtest.h>

#include "platform/db/SqliteText.h"

using tamvex::sqlitetext::forSqlite;

TEST(SqliteText, NvlCallsBecomeCoalesceAndNothingElseChanges)
{
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"SELECT NVL(A, 0) FROM T", "SELECT COALESCE(A, 0) FROM T"},
        {"SELECT nvl (A,0)+Nvl(\nB, 1)", "SELECT COALESCE (A,0)+COALESCE(\nB, 1)"},
        {"SUM(NVL(NVL(A,B),0))", "SUM(COALESCE(COALESCE(A,B),0))"},
        {"SELECT 'NVL(A,0)', \"NVL(\" FROM T", "SELECT 'NVL(A,0)', \"NVL(\" FROM T"},
        {"SELECT 'it''s NVL(' || NVL(A,'')", "SELECT 'it''s NVL(' || COALESCE(A,'')"},
        {"SELECT NVL2(A,1,0), XNVL(A), NVL_X(A), S.NVL(A), :NVL, NVL FROM T",
         "SELECT NVL2(A,1,0), XNVL(A), NVL_X(A), S.NVL(A), :NVL, NVL FROM T"},
        {"SELECT A -- NVL(A,0)\n, NVL(B,0) /* NVL(C,0) */", "SELECT A -- NVL(A,0)\n, COALESCE(B,0) /* NVL(C,0) */"},
        {"SELECT 'unclosed NVL(", "SELECT 'unclosed NVL("},
        {"SELECT 1", "SELECT 1"},
    };
    for (const auto& c : cases) EXPECT_EQ(forSqlite(QByteArray(c.in)), QByteArray(c.out)) << c.in;
}
