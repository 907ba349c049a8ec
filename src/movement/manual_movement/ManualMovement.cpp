#include "movement/manual_movement/ManualMovement.h"

#include "core/session/Session.h"
#include "core/valuation/HoldingValuation.h"
#include "movement/holding_block/FoMarginMovement.h"
#include "platform/db/Db.h"
#include "platform/db/Sequences.h"
#include "platform/ui/DisplayFormat.h"

namespace tamvex::movement {

std::vector<ManualHolding> manualHoldings(Session& session, const ManualOptions& o)
{
    std::vector<ManualHolding> out;
    if (o.client.isEmpty()) return out;
    Db& db = session.db();
    valuation::ScripRates rates;
    rates.rateFile = session.table(QStringLiteral("RATEFILE"));
    rates.clgRate = session.table(QStringLiteral("CLGRATE"));
    rates.key = valuation::RateKey::settlementsStartingOn(db, session.table(QStringLiteral("SETTFILE")), o.closeRateDate,
                                                         QStringLiteral("NN"), QStringLiteral("BR"));
    Binds binds{{QStringLiteral("HD"), o.holdingDate}, {QStringLiteral("CL"), o.client}};
    valuation::addRateBinds(rates, binds);
    // CDSL holdings whatever their kind, NSDL free holdings ("21F", "22F"); duplicates kept.
    const QString sql = QStringLiteral(
        "WITH H AS (SELECT DPID, CLIENTID, PARTY_CODE AS CLIENT, SCRIPCD AS SCRIP, HOLDING FROM %1"
        " WHERE HOLDINGDATE = :HD AND SCRIPCD IS NOT NULL AND PARTY_CODE = :CL"
        " UNION ALL SELECT DPID, CLIENTID, PARTY_CODE, SCRIP_CODE, HOLDING FROM %2"
        " WHERE WDATE = :HD AND SCRIP_CODE IS NOT NULL AND PARTY_CODE = :CL"
        " AND CONCAT(BFACTYPE_NEW, BLOCKLOCKFLAG) IN ('22F', '21F'))"
        " SELECT CLIENT, PAR_NAME, SCRIP, SH_NAME, DPID, CLIENTID, ISINCODE, SUM(HOLDING) AS QTY, ROUND(%3, 2) AS VAL FROM ("
        "SELECT H.CLIENT, P.PAR_NAME, H.SCRIP, S.SH_NAME, H.DPID, H.CLIENTID, S.ISINCODE, H.HOLDING,"
        " %4 AS RATE, %5 AS HAIRCUT FROM H JOIN %6 S ON S.SH_CODE = H.SCRIP JOIN %7 P ON P.PAR_CODE = H.CLIENT%8) X"
        " GROUP BY CLIENT, PAR_NAME, SCRIP, SH_NAME, DPID, CLIENTID, ISINCODE, RATE, HAIRCUT"
        " ORDER BY 9 DESC, SCRIP, DPID, CLIENTID");
    Result r = db.query(sql.arg(session.table(QStringLiteral("CDSL_HOLDINGMST")), session.table(QStringLiteral("DPHOLDINGMST")),
                                valuation::holdingValue(QStringLiteral("SUM(HOLDING)"), QStringLiteral("RATE"), QStringLiteral("HAIRCUT")),
                                valuation::price(rates), valuation::haircut(rates, valuation::Haircut::RateVar),
                                session.table(QStringLiteral("SHAREMST")), session.table(QStringLiteral("PARTYMST")),
                                valuation::rateJoins(rates, QStringLiteral("H.SCRIP"))),
                        binds);
    while (r.next()) {
        const Row& x = r.row();
        out.push_back({x.text(0), x.text(1), x.text(2), x.text(3), x.text(4), x.text(5), x.text(6), x.num(7), x.num(8)});
    }
    return out;
}

QStringList manualCells(const ManualHolding& h)
{
    return {h.client, h.clientName, h.scrip, h.scripName, h.dpId, h.clientId, h.isin, QString::number(h.holding, 'f', 2),
            amountText(h.value), QStringLiteral("0"), QStringLiteral("0")};
}

qint64 saveManualMoves(Session& session, const ManualSaveOptions& o, const std::vector<ManualMove>& moves)
{
    std::vector<const ManualMove*> moved;
    for (const ManualMove& m : moves)
        if (m.qty > 0) moved.push_back(&m);
    if (moved.empty()) return 0;
    ensureMovementTable(session);
    Db& db = session.db();
    Transaction tx(db);
    const std::vector<qint64> controls =
        sequences::nextvals(db, session.USER, QStringLiteral("SYSDBSEQUENCE"), qint64(moved.size()));
    auto rows = db.bulkInsert(session.table(QStringLiteral("DEMATLGR_POA")),
                              {"SCROLLNO", "DDATE", "CLIENTCD", "SCRIPCD", "DEBIT", "CREDIT", "SCROLLDATE", "DPCODE", "CLIENTDP", "ACNO",
                               "CONTROLNO", "ISINCODE", "TRXTYPE", "MKTTO", "CLIENTTO"});
    for (std::size_t i = 0; i < moved.size(); ++i) {
        const ManualMove& m = *moved[i];
        rows->add({QStringLiteral("POA-BEN"), o.holdingDate, o.target.clientCode, m.scrip, m.qty, 0.0, o.execDate,
                   o.target.dpAccount, m.dpId, m.clientId, controls[i], m.isin, QStringLiteral("B"), QStringLiteral("PB"), m.client});
    }
    const qint64 n = rows->finish();
    tx.commit();
    return n;
}

}  // namespace tamvex::movement
