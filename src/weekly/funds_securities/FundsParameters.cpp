#include "weekly/funds_securities/FundsParameters.h"

#include "core/session/Session.h"
#include "core/session/SessionLoaders.h"
#include "platform/db/Db.h"

namespace tamvex::fundsec {

FundsParameters loadFundsParameters(Session& session)
{
    LoadFinancialYear(session);
    LoadSeparateDatabases(session);
    FundsParameters p;
    const auto row = session.db().first(
        QStringLiteral("SELECT PRO_CLIENT, CLIENT_POSTINGDATE, IGN_DISCODE, EN_7DAYS_CLIENT, BSE_INITELM, INCL_COM,"
                       " ENH_VOUCHER, IGN_CUSTCODE FROM %1 LIMIT 1")
            .arg(session.table(QStringLiteral("PARA"))));
    if (row) {
        const auto take = [&](int i, QString& into) {
            if (!row->isNull(i) && !row->text(i).isEmpty()) into = row->text(i);
        };
        take(0, p.proClient);
        take(1, p.clientPostingDate);
        take(2, p.ignDisCode);
        take(3, p.en7DaysClient);
        take(4, p.bseInitElm);
        take(5, p.inclCom);
        take(6, p.enhVoucher);
        take(7, p.ignCustCode);
    }
    session.gClientPostingDate = p.clientPostingDate;
    session.gInclCom = p.inclCom;
    session.gEnhVoucher = p.enhVoucher;
    session.gBseInitElm = p.bseInitElm;
    session.gIgnCustCode = p.ignCustCode;
    return p;
}

}  // namespace tamvex::fundsec
