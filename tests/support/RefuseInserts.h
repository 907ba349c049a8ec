// A trigger that makes an insert fail, for tests of runs that must leave the earlier rows
// when a statement fails half-way.
#pragma once

#include "platform/db/Db.h"

namespace tamvex::test {

// Every insert into owner.table whose new row meets `when` (a condition on NEW) fails.
inline void refuseInserts(Db& db, const QString& owner, const QString& table, const QString& when)
{
    const QString name = QStringLiteral("REFUSE_") + table;
    if (db.engine() == Engine::Postgres) {
        db.exec(QStringLiteral("CREATE FUNCTION %1.%2() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN"
                               " IF %3 THEN RAISE EXCEPTION 'refused'; END IF; RETURN NEW; END $$")
                    .arg(owner, name, when));
        db.exec(QStringLiteral("CREATE TRIGGER %2 BEFORE INSERT ON %1.%3 FOR EACH ROW EXECUTE FUNCTION %1.%2()").arg(owner, name, table));
    } else {
        db.exec(QStringLiteral("CREATE TRIGGER %1.%2 BEFORE INSERT ON %3 WHEN %4 BEGIN SELECT RAISE(ABORT, 'refused'); END")
                    .arg(owner, name, table, when));
    }
}

}  // namespace tamvex::test
