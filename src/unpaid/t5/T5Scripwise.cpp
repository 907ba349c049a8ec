#include "unpaid/t5/T5Scripwise.h"

#include "core/schema/work_tables/SecuritiesWorkTables.h"
#include "core/session/Session.h"
#include "securities/t5/T5Debits.h"

namespace tamvex::unpaid {

qint64 ageT5Debits(Session& session, const AgeingOptions& options, t5::UnpaidLedger ledger)
{
    return t5::computeT5Debits(session, t5::unpaidSecuritiesProfile(session, ledger),
                               {options.payin, options.client, options.ignore, options.caption});
}

Result t5ScripwiseReport(Session& session, const QString& client)
{
    ensureTempTable(session.db(), kT5DebitDetail);
    Binds binds;
    QString one;
    if (!client.isEmpty()) {
        one = QStringLiteral(" WHERE D.CODE = :C");
        binds.push_back({"C", client});
    }
    return session.db().query(
        QStringLiteral("SELECT D.CODE, NVL(P.SHORTNM, D.CODE) AS TR_CODE, D.SCRIP, S.SH_SYMBOL, D.T5_DEBIT"
                       " FROM %1 D JOIN %2 P ON P.PAR_CODE = D.CODE LEFT JOIN %3 S ON S.SH_CODE = D.SCRIP%4"
                       " ORDER BY D.CODE, NVL(D.SCRIP, 'A'), D.T5_DEBIT")
            .arg(QString::fromLatin1(kT5DebitDetail.name), session.table("PARTYMST"), session.table("SHAREMST"), one),
        binds);
}

}  // namespace tamvex::unpaid
