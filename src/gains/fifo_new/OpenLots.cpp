#include "gains/fifo_new/OpenLots.h"

#include "core/session/Session.h"
#include "platform/db/Db.h"

namespace tamvex::gains {

namespace {

// BEFORE: what the newer purchases of the holding cover already; a purchase is open while
// that is short of the holding. Quantities carry three decimals.
const char* const kOpenLotsSql =
    "WITH H AS (SELECT TRN_CLIENTCD, TRN_SCRIP, ROUND(SUM(TRN_QTY), 3) AS HELD FROM SYSADM.TRNMAST"
    " WHERE TRN_DATE <= :D GROUP BY TRN_CLIENTCD, TRN_SCRIP HAVING ROUND(SUM(TRN_QTY), 3) > 0),"
    " P AS (SELECT T.TRN_CLIENTCD, T.TRN_SCRIP, H.HELD, T.TRN_DATE, T.TRN_QTY, T.TRN_SLNO,"
    " ROUND(SUM(T.TRN_QTY) OVER (PARTITION BY T.TRN_CLIENTCD, T.TRN_SCRIP"
    " ORDER BY T.TRN_DATE DESC, T.TRN_SLNO DESC NULLS LAST, T.TRN_QTY DESC"
    " ROWS BETWEEN UNBOUNDED PRECEDING AND CURRENT ROW) - T.TRN_QTY, 3) AS BEFORE"
    " FROM SYSADM.TRNMAST T JOIN H ON H.TRN_CLIENTCD = T.TRN_CLIENTCD AND H.TRN_SCRIP = T.TRN_SCRIP"
    " WHERE T.TRN_DATE <= :D AND T.TRN_QTY > 0)"
    " SELECT TRN_CLIENTCD, TRN_SCRIP, HELD, TRN_DATE, TRN_QTY,"
    " CASE WHEN TRN_QTY < HELD - BEFORE THEN TRN_QTY ELSE ROUND(HELD - BEFORE, 3) END AS OPEN_QTY"
    " FROM P WHERE BEFORE < HELD"
    " ORDER BY TRN_CLIENTCD, TRN_SCRIP, TRN_DATE DESC, TRN_SLNO DESC NULLS LAST, TRN_QTY DESC";

}  // namespace

std::vector<OpenLot> openLots(Session& session, const OpenLotsOptions& options)
{
    std::vector<OpenLot> lots;
    if (!options.date.isValid()) return lots;
    Result rs = session.db().query(QString::fromLatin1(kOpenLotsSql), {{QStringLiteral("D"), options.date}});
    while (rs.next()) {
        const Row& r = rs.row();
        lots.push_back({r.text(0), r.text(1), r.num(2), r.date(3), r.num(4), r.num(5)});
    }
    return lots;
}

}  // namespace tamvex::gains
