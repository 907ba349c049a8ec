// JIT planning is off on the session's connection only while the movement statement runs,
// and its value comes back whatever it was.
#include "../exports/ExportFixture.h"
#include "platform/db/Db.h"
#include "platform/db/PlannerSettings.h"
#include "weekly/shared/SecuritiesMovement.h"

namespace tamvex::test {
namespace {

class MovementPlanning : public ExportTest {
protected:
    static QString jit(Db& on) { return on.scalar("SELECT current_setting('jit')").toString(); }
};

TEST_P(MovementPlanning, JitOffOnlyInTheScopeAndOnTheSessionsConnection)
{
    Db& con = s().db();
    if (con.engine() == Engine::Sqlite) {
        const WithoutJit planning(con);  // nothing to change
        SUCCEED();
        return;
    }
    const QString other = jit(db());
    for (const char* before : {"on", "off"}) {
        SCOPED_TRACE(before);
        con.exec(QStringLiteral("SET jit = %1").arg(QLatin1String(before)));
        {
            const WithoutJit planning(con);
            EXPECT_EQ(jit(con), "off");
            EXPECT_EQ(jit(db()), other);
        }
        EXPECT_EQ(jit(con), before);
    }

    // Building the table leaves the connection as it found it, also when it fails.
    con.exec(QStringLiteral("SET jit = on"));
    weekly::MovementOptions o;
    o.from = o.to = day(2024, 4, 1);
    weekly::buildSecuritiesMovement(s(), o);
    EXPECT_EQ(jit(con), "on");
    o.sourceOwner = QStringLiteral("NOSUCHOWNER");
    EXPECT_THROW(weekly::buildSecuritiesMovement(s(), o), DbError);
    EXPECT_EQ(jit(con), "on");
}

TAMVEX_ON_ENGINES(MovementPlanning);

}  // namespace
}  // namespace tamvex::test
