#include "core/rules/SettlementRoutines.h"

#include "core/rules/DateRoutines.h"
#include "core/session/Session.h"
#include "platform/db/Db.h"
#include "platform/db/Names.h"
#include "platform/db/Sequences.h"
#include "platform/ui/Ui.h"

namespace tamvex {

bool IsSettlementLocked(Session& session, const QString& settNo)
{
    Db& db = session.db();
    const auto lock = db.first(QStringLiteral("SELECT SETT_LOCK_DATE, UNLOCK_SETT FROM %1 LIMIT 1")
                                   .arg(session.table(QStringLiteral("PARAMETERS"))));
    if (!lock) return false;
    const QString unlocked = lock->text(1);
    if (!unlocked.isEmpty() && unlocked == settNo) return false;
    const QDate lockDate = lock->date(0);
    if (!lockDate.isValid()) return false;
    const bool locked =
        db.first(QStringLiteral("SELECT SETTNO FROM %1 WHERE SETTNO = :S AND PERIODFROM <= :D LIMIT 1")
                     .arg(session.table(QStringLiteral("SETTFILE"))),
                 {{QStringLiteral("S"), settNo}, {QStringLiteral("D"), lockDate}})
            .has_value();
    if (locked) session.ui().message(QStringLiteral("This settlement is Locked"));
    return locked;
}

bool IsValidExecutionDate(Session& session, const QString& dateText, const QString& settNo)
{
    const QDate day = ToServerDate(session, dateText);
    const qint64 count =
        session.db()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE SETTNO = :S AND PERIODFROM <= :D AND PAYINDATE >= :D")
                        .arg(qualified(QStringLiteral("SYSADM"), QStringLiteral("SETTFILE"))),
                    {{QStringLiteral("S"), settNo}, {QStringLiteral("D"), day}})
            .toLongLong();
    if (count > 0) return true;
    session.ui().message(QStringLiteral("Invalid Execution Date For The Given Settlement."));
    return false;
}

double NextDpTrxnNumber(Session& session)
{
    return double(sequences::nextval(session.db(), session.USER, QStringLiteral("DPTRXN")));
}

}  // namespace tamvex
