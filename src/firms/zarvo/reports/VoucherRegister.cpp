#include "firms/zarvo/reports/VoucherRegister.h"

#include "core/session/Session.h"
#include "platform/db/Names.h"

namespace tamvex::zarvo::reports {

QString voucherRegisterSql(Session& session)
{
    const QString clients = session.table(QStringLiteral("PARTYMST"));
    const QString part =
        QStringLiteral("SELECT T.WDATE, T.VALUE_DATE, T.PARTY_CD, T.NARR, T.DEBIT, T.CREDIT, T.BILLNO, T.TRN_TYPE, T.CONTROLNO,"
                       " T.SETTNO, T.SEGMENT, T.EXCHANGE, T.USERID, %2 AS STATUS, T.CHNGDATE, T.CHNGTIME, T.MACHINEIP, %3 AS REASON"
                       " FROM %1 T WHERE T.WDATE >= :F AND T.WDATE <= :L AND T.TRN_TYPE = 'V' AND T.PARTY_CD IN"
                       " (SELECT PAR_CODE FROM %4 WHERE GROUPLEVEL1 = 'Sundry Debtors/Creditors')");
    return part.arg(session.table(QStringLiteral("PARTYTRN")), QStringLiteral("T.STATUS"), QStringLiteral("T.REASON"), clients)
           + QStringLiteral(" UNION ALL ")
           + part.arg(qualified(QStringLiteral("CURR"), QStringLiteral("PARTYTRN")), QStringLiteral("T.STATUS"),
                      QStringLiteral("'REASON'"), clients)
           + QStringLiteral(" UNION ALL ")
           + part.arg(qualified(QStringLiteral("COMM"), QStringLiteral("PARTYTRN")), QStringLiteral("'STATUS'"),
                      QStringLiteral("T.REASON"), clients)
           + QStringLiteral(" ORDER BY 1, 2, 3");
}

}  // namespace tamvex::zarvo::reports
