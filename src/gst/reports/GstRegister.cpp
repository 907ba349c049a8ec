#include "gst/reports/GstRegister.h"

#include "core/screen/ScreenSupport.h"
#include "core/session/Session.h"

namespace tamvex::gst {

Result gstRegister(Session& session, const GstRegisterOptions& o)
{
    if (!session.con3 || session.gCurrLink.isEmpty()) throw kit::Refusal(QStringLiteral("Currency database is not configured"));
    Db& db = *session.con3;
    const QString ledger = session.table(QStringLiteral("PARTYTRN"), session.gCurrLink, session.gCurrDbUser);
    const QString master = session.table(QStringLiteral("CUPARTYMST"), session.gCurrLink, session.gCurrDbUser);
    const QString states = session.table(QStringLiteral("STATEMST"));
    return db.query(QStringLiteral("SELECT T.WDATE AS WDATE, T.PARTY_CD AS CODE, P.PAR_NAME AS NAME, C.NAME AS CLIENT_STATE,"
                                   " T.GSTREG_NO AS GSTNNO, T.INVNO AS INVNO, T.CREDIT AS AMT, D.NAME AS SUPPLY_STATE,"
                                   " T.P_CGST AS CSGT, T.P_SGST AS SGST, T.P_IGST AS IGST, T.P_UTT AS UGST,"
                                   " T.CREDIT + T.P_CGST + T.P_SGST + NVL(T.P_IGST, 0) + NVL(T.P_UTT, 0) AS NET"
                                   " FROM %1 T JOIN %2 P ON P.PAR_CODE = T.PARTY_CD"
                                   " JOIN %3 C ON C.STATEID = T.CLIENT_STATECD JOIN %3 D ON D.STATEID = T.DEALING_STATECD"
                                   " WHERE T.WDATE >= :F AND T.WDATE <= :T AND T.BILLNO LIKE 'OTH%'"
                                   " AND T.CREDIT <> 0 AND T.GST_TAXABLE_AMT <> 0 ORDER BY T.WDATE")
                        .arg(ledger, master, states),
                    {{QStringLiteral("F"), o.from}, {QStringLiteral("T"), o.to}});
}

}  // namespace tamvex::gst
