// "Other" and "Separate": one number per client bill (party, date, bill number, dealing
// state) among the client rows with a taxable amount; the bill's tax rows share it.
#include "gst/numbering/GstNumberRegister.h"
#include "gst/numbering/GstNumbering.h"
#include "gst/numbering/GstNumberingRun.h"

namespace tamvex::gst {

QString schemeBills(const GstScheme& scheme, Binds& binds)
{
    using B = GstScheme::Bills;
    switch (scheme.bills) {
    case B::None: return {};
    case B::Oth: return QStringLiteral("P.TRN_TYPE = 'H' AND SUBSTR(P.BILLNO, 1, 3) = 'OTH'");
    case B::OthPrefix:
        binds.push_back({QStringLiteral("BP"), QStringLiteral("OTH/") + scheme.prefix});
        return QStringLiteral("P.TRN_TYPE = 'H' AND SUBSTR(P.BILLNO, 1, LENGTH(:BP)) = :BP");
    case B::Demat: return QStringLiteral("SUBSTR(P.BILLNO, 1, 2) = 'DC'");
    case B::PenaltyFo:
        return QStringLiteral("SUBSTR(P.BILLNO, 1, 4) = 'PEN/' AND P.TRN_TYPE = 'P' AND P.EXCHANGE IS NULL");
    case B::PenaltyExch:
        return QStringLiteral("SUBSTR(P.BILLNO, 1, 4) = 'PEN/' AND P.TRN_TYPE = 'P' AND P.EXCHANGE IS NOT NULL");
    }
    return {};
}

void UPDATEGST(const NumberingRun& run)
{
    Binds binds = run.range();
    const QString bills = schemeBills(run.o.scheme, binds);
    const QString ledger = run.own("PARTYTRN");

    // One bill per client, date, bill number and dealing state; a rerun finds it by its bill
    // number, whatever prefix the run has.
    run.fill(kSchGst, QStringLiteral("CODE, TDATE, BILLNO, DEALING_STATECD"),
             QStringLiteral("SELECT CODE, TDATE, BILLNO, ST, BILLNO, ROW_NUMBER() OVER (ORDER BY TDATE, CODE, BILLNO, ST), OLDNO, OLDSR"
                            " FROM (SELECT P.PARTY_CD CODE, P.WDATE TDATE, P.BILLNO, P.DEALING_STATECD ST,"
                            " MAX(P.GSTBILLNO) OLDNO, MAX(P.GSTNO) OLDSR FROM %1 P"
                            "  WHERE P.WDATE BETWEEN :F AND :T AND %2 AND P.ETAX_CLIENT IS NULL"
                            "  AND NVL(P.GST_TAXABLE_AMT, 0) <> 0 GROUP BY P.PARTY_CD, P.WDATE, P.BILLNO, P.DEALING_STATECD) K")
                 .arg(ledger, bills),
             binds);
    issueGstNumbers(run, kSchGst, QStringLiteral("BILL"), QStringLiteral(":PFX"), {{QStringLiteral("PFX"), run.o.scheme.prefix}});

    const QString match = QStringLiteral("S.CODE = NVL(P.ETAX_CLIENT, P.PARTY_CD) AND S.TDATE = P.WDATE AND S.BILLNO = P.BILLNO");
    refuseTwoStates(run, kSchGst, QStringLiteral("CODE, TDATE, BILLNO"), ledger, QStringLiteral("P"), match,
                    QStringLiteral("P.WDATE BETWEEN :F AND :T AND ") + bills, QStringLiteral("NVL(P.ETAX_CLIENT, P.PARTY_CD), P.WDATE"), binds);
    run.db.exec(QStringLiteral("UPDATE %1 AS P SET (GSTBILLNO, GSTNO) = %2 WHERE P.WDATE BETWEEN :F AND :T AND %3 AND %4")
                    .arg(ledger, workValues(kSchGst, QStringLiteral("S.GSTBILLNO, S.GSTNO"), match, sameState(QStringLiteral("P"))),
                         bills, hasWorkRow(kSchGst, match)),
                binds);
}

}  // namespace tamvex::gst
