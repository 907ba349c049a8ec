#include "demo/gains/DemoLongTermFooter.h"

#include "platform/db/Db.h"
#include "platform/db/Names.h"

namespace tamvex {

qint64 addLongTermFooterDemoRows(Db& db, const QString& owner)
{
    return db.exec(QStringLiteral("INSERT INTO %1 (REPORTTYPE, REPORTFOOTER) SELECT :T, :F"
                                  " WHERE NOT EXISTS (SELECT 1 FROM %1 WHERE REPORTTYPE = :T)")
                       .arg(qualified(owner, QStringLiteral("REPORTMSG"))),
                   {{QStringLiteral("T"), QStringLiteral("Long Term")},
                    {QStringLiteral("F"),
                     QStringLiteral("Gains are worked out first in, first out from the trades funded under the margin"
                                    " trading facility, at the rates of the contract notes, and are given for information"
                                    " only. Please verify them with your tax adviser before filing your return.")}});
}

}  // namespace tamvex
