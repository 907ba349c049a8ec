#include "payin/payin_edit/PayinGrid.h"

#include <cmath>

#include "core/session/Session.h"
#include "platform/db/Db.h"

namespace tamvex::payin {

namespace {

// The settlement's rate per scrip, one row per scrip.
QString rateSource(Session& session, const QString& settNo)
{
    const QChar station = settNo.isEmpty() ? QChar() : settNo.front();
    if (station == QLatin1Char('N') || station == QLatin1Char('M') || station == QLatin1Char('S'))
        return QStringLiteral("SELECT RATE_CODE AS CODE, MAX(CLOS) AS RATE FROM %1 WHERE RATE_SETTNO = :S GROUP BY RATE_CODE")
            .arg(session.table(QStringLiteral("RATEFILE")));
    if (station == QLatin1Char('B'))
        return QStringLiteral("SELECT CLG_SCRIPCD AS CODE, MAX(CLG_RATE) AS RATE FROM %1 WHERE CLG_SETTNO = :S GROUP BY CLG_SCRIPCD")
            .arg(session.table(QStringLiteral("CLGRATE")));
    return {};
}

}  // namespace

std::vector<PayinGridRow> payinGridRows(Session& session, const PayinGridOptions& o)
{
    const QString rates = rateSource(session, o.settNo);
    QString sql = QStringLiteral(
                      "SELECT B.CLIENTCD, SUBSTR(P.PAR_NAME, 1, 30), B.SCRIPCD, S.SH_NAME, S.ISINCODE, B.TRNBAL, B.DEMBAL,"
                      " B.BENBAL, B.TRFBAL, B.DEMCHARG, %4, B.OBLI, COALESCE(P.BRANCHIND, 'HO'), B.SEC_DEPOSIT, B.HOLDING1,"
                      " B.HOLDING2, B.BENCODE, B.DDATE FROM %1 B JOIN %2 P ON P.PAR_CODE = B.CLIENTCD JOIN %3 S ON S.SH_CODE = B.SCRIPCD")
                      .arg(session.table(QStringLiteral("BENPAYIN")), session.table(QStringLiteral("PARTYMST")),
                           session.table(QStringLiteral("SHAREMST")), rates.isEmpty() ? QStringLiteral("0") : QStringLiteral("R.RATE"));
    if (!rates.isEmpty()) sql += QStringLiteral(" LEFT JOIN (%1) R ON R.CODE = B.SCRIPCD").arg(rates);
    sql += QStringLiteral(" WHERE B.SETTNO = :S");
    Binds binds{{QStringLiteral("S"), o.settNo}};
    if (!o.client.isEmpty()) {
        sql += QStringLiteral(" AND B.CLIENTCD = :C");
        binds.push_back({QStringLiteral("C"), o.client});
    }
    if (!o.benCode.isEmpty()) {
        sql += QStringLiteral(" AND B.BENCODE = :BEN");
        binds.push_back({QStringLiteral("BEN"), o.benCode});
    }
    if (o.ignoreNil) sql += QStringLiteral(" AND COALESCE(B.TRFBAL, 0) <> 0");
    switch (o.order) {
    case PayinOrder::ClientScrip: sql += QStringLiteral(" ORDER BY B.CLIENTCD, B.SCRIPCD"); break;
    case PayinOrder::ScripNameClient: sql += QStringLiteral(" ORDER BY S.SH_NAME, B.CLIENTCD"); break;
    case PayinOrder::BranchClientScrip:
        sql += QStringLiteral(" ORDER BY COALESCE(P.BRANCHIND, 'HO'), B.CLIENTCD, B.SCRIPCD");
        break;
    case PayinOrder::Isin: sql += QStringLiteral(" ORDER BY S.ISINCODE, B.CLIENTCD"); break;
    }
    sql += QStringLiteral(", B.BENCODE, B.DDATE, B.SCROLLNO");

    std::vector<PayinGridRow> out;
    for (Result r = session.db().query(sql, binds); r.next();) {
        const Row& row = r.row();
        PayinGridRow g;
        g.client = row.text(0);
        g.clientName = row.text(1);
        g.scrip = row.text(2);
        g.scripName = row.text(3);
        g.isin = row.text(4);
        g.settBal = row.num(5);
        g.dematBal = row.num(6);
        g.benBal = row.num(7);
        g.trfBal = row.num(8);
        g.demCharge = row.text(9);
        g.rate = row.num(10);
        g.valuation = std::round(g.trfBal * g.rate * 100) / 100;
        g.obligation = row.num(11);
        g.branch = row.text(12).isEmpty() ? QStringLiteral("HO") : row.text(12);
        g.secDeposit = row.num(13);
        g.holding1 = row.num(14);
        g.holding2 = row.num(15);
        g.benCode = row.text(16);
        g.receiptDate = row.date(17);
        out.push_back(std::move(g));
    }
    return out;
}

}  // namespace tamvex::payin
