#include "weekly/shared/ServerTuning.h"

#include "platform/db/Db.h"

namespace tamvex::weekly {

WithoutJit::WithoutJit(Db& db) : db_(db)
{
    if (db_.engine() != Engine::Postgres) return;
    before_ = db_.scalar(QStringLiteral("SELECT current_setting('jit')")).toString();
    db_.exec(QStringLiteral("SET jit = off"));
}

WithoutJit::~WithoutJit()
{
    if (before_.isEmpty()) return;
    try {
        db_.scalar(QStringLiteral("SELECT set_config('jit', :V, false)"), {{QStringLiteral("V"), before_}});
    } catch (const DbError&) {
        // A broken connection takes its settings with it; an aborted transaction takes back
        // the change made in it.
    }
}

}  // namespace tamvex::weekly
