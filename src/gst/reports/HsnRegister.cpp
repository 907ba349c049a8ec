#include "gst/reports/HsnRegister.h"

#include "core/session/Session.h"
#include "platform/db/Db.h"

namespace tamvex::gst {

namespace {

// One table's bill groups of the range, joined to the client master.
QString hsnBillGroups(const QString& table, const QString& master, const char* date, const char* billDate, const char* client,
                   const char* amount)
{
    return QStringLiteral("SELECT B.%3 AS WDATE, B.%5 AS CLIENTCD, P.PAR_NAME, B.DEALING_STATECD, B.CLIENT_STATECD, P.GSTREGNO,"
                          " B.GSTBILLNO, SUM(NVL(B.%6, 0)) AS AMT, SUM(NVL(B.TOTAL_CHRG, 0)) AS CHRG, SUM(NVL(B.CGST, 0)) AS CGST,"
                          " SUM(NVL(B.SGST, 0)) AS SGST, SUM(NVL(B.IGST, 0)) AS IGST"
                          " FROM %1 B JOIN %2 P ON P.PAR_CODE = B.%5 WHERE B.%3 >= :F AND B.%3 <= :T"
                          " GROUP BY B.%4, B.%3, B.%5, P.PAR_NAME, B.DEALING_STATECD, B.CLIENT_STATECD, P.GSTREGNO, B.GSTBILLNO"
                          " HAVING SUM(NVL(B.TOTAL_CHRG, 0)) <> 0")
        .arg(table, master, QLatin1String(date), QLatin1String(billDate), QLatin1String(client), QLatin1String(amount));
}

}  // namespace

std::vector<HsnRecord> hsnRegister(Session& s, const HsnRegisterOptions& o)
{
    const QString master = s.table(QStringLiteral("PARTYMST")), states = s.table(QStringLiteral("STATEMST"));
    QStringList bills{hsnBillGroups(s.table(QStringLiteral("DELV100")), master, "TDATE", "DELVDATE", "CLIENTCD", "BALANCE"),
                      hsnBillGroups(s.table(QStringLiteral("FOBILL")), master, "BDATE", "BILLDATE", "CLIENTID", "NETAMT")};
    if (!s.gCurrLink.isEmpty())
        bills << hsnBillGroups(s.table(QStringLiteral("CUBILL"), s.gCurrLink, s.gCurrDbUser), master, "BDATE", "BILLDATE", "CLIENTID",
                            "NETAMT");
    const QString inState = QStringLiteral("(V.CLIENT_STATE = V.DEALING_STATE OR (V.CLIENT_STATE IS NULL AND V.DEALING_STATE IS NULL))");
    const QString sql =
        QStringLiteral(
            "WITH G AS (%1) SELECT * FROM ("
            "SELECT 0 AS PART, V.WDATE, V.CLIENTCD, P.PAR_NAME, D.NAME AS DL_STATE, C.NAME AS STATE, P.GSTREGNO, V.INVNO,"
            " V.NETAMT, V.CONTRA_AMT, CASE WHEN %2 THEN V.GST_AMT / 2.0 ELSE 0 END AS CGST,"
            " CASE WHEN %2 THEN V.GST_AMT / 2.0 ELSE 0 END AS SGST, CASE WHEN %2 THEN 0 ELSE V.GST_AMT END AS IGST,"
            " V.PRD_TYPE, V.HSNCODE"
            " FROM %3 V JOIN %4 P ON P.PAR_CODE = V.CLIENTCD LEFT JOIN %5 C ON C.STATEID = V.CLIENT_STATE"
            " LEFT JOIN %5 D ON D.STATEID = V.DEALING_STATE"
            " WHERE V.VERIFY = 'Y' AND V.WDATE >= :F AND V.WDATE <= :T AND V.REP_TYPE = :R"
            " UNION ALL "
            "SELECT 1, G.WDATE, G.CLIENTCD, G.PAR_NAME, D.NAME, C.NAME, G.GSTREGNO, G.GSTBILLNO, SUM(G.AMT), SUM(G.CHRG),"
            " SUM(G.CGST), SUM(G.SGST), SUM(G.IGST), NULL, NULL"
            " FROM G LEFT JOIN %5 C ON C.STATEID = G.CLIENT_STATECD LEFT JOIN %5 D ON D.STATEID = G.DEALING_STATECD"
            " GROUP BY G.WDATE, G.CLIENTCD, G.PAR_NAME, D.NAME, C.NAME, G.GSTREGNO, G.GSTBILLNO"
            ") R ORDER BY WDATE, PART, CLIENTCD, INVNO")
            .arg(bills.join(QStringLiteral(" UNION ALL ")), inState, s.table(QStringLiteral("HSN_VOUCHER")), master, states);
    Result r = s.db().query(sql, {{QStringLiteral("F"), o.from},
                                  {QStringLiteral("T"), o.to},
                                  {QStringLiteral("R"), o.sale ? QStringLiteral("SALE") : QStringLiteral("PUR")}});
    std::vector<HsnRecord> out;
    while (r.next()) {
        const Row& row = r.row();
        out.push_back({row.date(1), row.text(2), row.text(3), row.text(4), row.text(5), row.text(6), row.text(7), row.value(8),
                       row.value(9), row.value(10), row.value(11), row.value(12), row.text(13), row.text(14)});
    }
    return out;
}

QString hsnExportName(bool sale) { return sale ? QStringLiteral("SALE_VOUCHER_HSN.xls") : QStringLiteral("PUR_VOUCHER_HSN.xls"); }

}  // namespace tamvex::gst
