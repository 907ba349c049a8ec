#include "core/rules/GstRates.h"

#include "core/rules/DateRoutines.h"
#include "core/session/Session.h"
#include "platform/db/Db.h"

namespace tamvex {

namespace {

double rateOf(Session& session, const QString& dateText, const char* taxCode)
{
    const QDate day = ToServerDate(session, dateText);
    const auto row = session.db().first(
        QStringLiteral("SELECT NVL(TAXPER, 0) FROM %1 WHERE DATEFROM <= :D AND DATETO >= :D AND FLAG = 'Y'"
                       " AND TAXCODE = :C ORDER BY DATEFROM DESC LIMIT 1")
            .arg(session.table(QStringLiteral("STAXMASTER"))),
        {{QStringLiteral("D"), day}, {QStringLiteral("C"), QString::fromLatin1(taxCode)}});
    return row ? row->num(0) : 0.0;
}

}  // namespace

double GetCgstRate(Session& session, const QString& dateText) { return rateOf(session, dateText, "CGST"); }
double GetSgstRate(Session& session, const QString& dateText) { return rateOf(session, dateText, "SGST"); }
double GetIgstRate(Session& session, const QString& dateText) { return rateOf(session, dateText, "IGST"); }
double GetUttRate(Session& session, const QString& dateText) { return rateOf(session, dateText, "UTT"); }

}  // namespace tamvex
