// Charge postings without a bill in a bill table: the CEQ charges of the NZ/BZ settlements,
// the F&O and currency customer charges, and the NINT settlements. The client's own rows and
// the rows booked for the client take one number.
#include "core/session/Session.h"
#include "gst/numbering/GstNumberRegister.h"
#include "gst/numbering/GstNumbering.h"
#include "gst/numbering/GstNumberingRun.h"

namespace tamvex::gst {

namespace {

const QString kChargeClient = QStringLiteral("NVL(P.ETAX_CLIENT, P.PARTY_CD)");
const QString kChargeInRange = QStringLiteral("P.VALUE_DATE BETWEEN :F AND :T AND ");

// Rows of `rows` booked on their own account for themselves become the client's own rows.
void gstOwnRowsAsClientRows(const NumberingRun& run, const QString& rows)
{
    run.db.exec(QStringLiteral("UPDATE %1 AS P SET ETAX_CLIENT = NULL WHERE %2%3 AND P.ETAX_CLIENT = P.PARTY_CD")
                    .arg(run.own("PARTYTRN"), kChargeInRange, rows),
                run.range());
}

// Keys (VALUE_DATE, client, dealing state) of `keyRows` in both ledgers, numbered per year
// and state in the series `prefix`; the number the key's rows carry from before is kept.
void fillGstChargeKeys(const NumberingRun& run, const char* prefix, const QString& client, const QString& mainRows,
              const QString& currRows)
{
    const QString keys = QStringLiteral("SELECT P.VALUE_DATE TDATE, %1 CODE, P.DEALING_STATECD ST, P.GSTBILLNO OLDNO,"
                                        " P.GSTNO OLDSR FROM %2 P WHERE %3%4");
    QString sources = keys.arg(client, run.own("PARTYTRN"), kChargeInRange, mainRows);
    if (run.currency()) sources += QStringLiteral(" UNION ALL ") + keys.arg(client, run.curr("PARTYTRN"), kChargeInRange, currRows);
    run.fill(kSchGst, QStringLiteral("TDATE, CODE, DEALING_STATECD"),
             QStringLiteral("SELECT TDATE, CODE, ST, '-', ROW_NUMBER() OVER (ORDER BY TDATE, CODE, ST), OLDNO, OLDSR FROM"
                            " (SELECT TDATE, CODE, ST, MAX(OLDNO) OLDNO, MAX(OLDSR) OLDSR FROM (%1) K GROUP BY TDATE, CODE, ST) N")
                 .arg(sources),
             run.range());
    issueGstNumbers(run, kSchGst, QString::fromLatin1(prefix), QStringLiteral("'%1'").arg(QLatin1String(prefix)));
}

// The rows of `rows` in a ledger take the number of their client's key of their value date;
// a row without one keeps its number.
void numberGstChargeRows(const NumberingRun& run, const QString& ledger, const QString& rows, const QString& extraMatch = {},
                const QString& prefer = {})
{
    const QString match = QStringLiteral("S.CODE = %1 AND S.TDATE = P.VALUE_DATE%2").arg(kChargeClient, extraMatch);
    if (prefer.isEmpty())
        refuseTwoStates(run, kSchGst, QStringLiteral("CODE, TDATE"), ledger, QStringLiteral("P"), match, kChargeInRange + rows,
                        kChargeClient + QStringLiteral(", P.VALUE_DATE"), run.range());
    run.db.exec(QStringLiteral("UPDATE %1 AS P SET (GSTBILLNO, GSTNO) = %2 WHERE %3%4 AND %5")
                    .arg(ledger,
                         workValues(kSchGst, QStringLiteral("S.GSTBILLNO, S.GSTNO"), match,
                                    prefer.isEmpty() ? sameState(QStringLiteral("P")) : prefer),
                         kChargeInRange, rows, hasWorkRow(kSchGst, match)),
                run.range());
}

}  // namespace

void UPDATEGST_NZ(const NumberingRun& run)
{
    const QString nz = QStringLiteral("SUBSTR(NVL(P.SETTNO, 'N'), 1, 2) IN ('NZ', 'BZ') AND P.BILLNO = 'CEQ'");
    const QString exchange = run.capital() ? QStringLiteral(" AND P.EXCHANGE IS NULL") : QStringLiteral(" AND P.EXCHANGE IS NOT NULL");
    gstOwnRowsAsClientRows(run, nz);
    // Every client row is its own key: its settlement and control number tell it apart.
    run.fill(kSchGst, QStringLiteral("CODE, TDATE, EXCHANGE, CONTROLNO, DEALING_STATECD"),
             QStringLiteral("SELECT CODE, TDATE, EX, CONTROLNO, ST, CONCAT(EX, '/', CONTROLNO),"
                            " ROW_NUMBER() OVER (ORDER BY TDATE, EX, CONTROLNO, CODE, ST), OLDNO, OLDSR FROM"
                            " (SELECT P.PARTY_CD CODE, P.VALUE_DATE TDATE, NVL(P.SETTNO, 'N') EX, P.CONTROLNO, P.DEALING_STATECD ST,"
                            " MAX(P.GSTBILLNO) OLDNO, MAX(P.GSTNO) OLDSR FROM %1 P WHERE %2%3 AND P.ETAX_CLIENT IS NULL%4"
                            " GROUP BY P.PARTY_CD, P.VALUE_DATE, NVL(P.SETTNO, 'N'), P.CONTROLNO, P.DEALING_STATECD) N")
                 .arg(run.own("PARTYTRN"), kChargeInRange, nz, exchange),
             run.range());
    issueGstNumbers(run, kSchGst, QStringLiteral("Z"), QStringLiteral("'Z'"));
    // A client's CEQ rows of one day and settlement are told apart by their control number,
    // which the rows booked for the client share.
    numberGstChargeRows(run, run.own("PARTYTRN"), nz + exchange, QStringLiteral(" AND S.EXCHANGE = NVL(P.SETTNO, 'N')"),
               QStringLiteral("CASE WHEN S.CONTROLNO = P.CONTROLNO THEN 0 ELSE 1 END"));
}

void UPDATEGST_FOCUST(const NumberingRun& run)
{
    const QString fo = QStringLiteral("P.TRN_TYPE = 'C' AND P.SCRIPCD = 'F&O' AND P.BILLNO IS NULL");
    const QString cds = QStringLiteral("P.TRN_TYPE = 'C' AND P.SCRIPCD = 'CDS' AND P.BILLNO IS NULL");
    const QString own = QStringLiteral(" AND P.ETAX_CLIENT IS NULL");
    gstOwnRowsAsClientRows(run, fo);
    fillGstChargeKeys(run, "FZ", QStringLiteral("P.PARTY_CD"), fo + own, cds + own);
    numberGstChargeRows(run, run.own("PARTYTRN"), fo);
    if (run.currency()) numberGstChargeRows(run, run.curr("PARTYTRN"), cds);
}

void UPDATEGST_NINT(const NumberingRun& run)
{
    const QString nint = QStringLiteral("SUBSTR(NVL(P.SETTNO, 'N'), 1, 4) = 'NINT'");
    const QString taxRows = nint + QStringLiteral(" AND ") + QString::fromLatin1(kGstTaxAccountRows).arg(QStringLiteral("P")) +
                            QStringLiteral(" AND P.ETAX_CLIENT IS NOT NULL");
    fillGstChargeKeys(run, "NINT", QStringLiteral("P.ETAX_CLIENT"), taxRows, taxRows);
    const QString numbered = nint + QStringLiteral(" AND ") + kChargeClient + QStringLiteral(" IN (SELECT CODE FROM ") +
                             QString::fromLatin1(kSchGst) + QStringLiteral(")");
    numberGstChargeRows(run, run.own("PARTYTRN"), numbered);
    if (run.currency()) numberGstChargeRows(run, run.curr("PARTYTRN"), numbered);
}

}  // namespace tamvex::gst
