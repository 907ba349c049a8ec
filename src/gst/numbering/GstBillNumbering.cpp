// The bills of the bill tables: one number per bill date, client and dealing state (and
// exchange for the commodity bills), written onto the bills and copied onto the ledger rows
// of the bill number.
#include "core/session/Session.h"
#include "gst/numbering/GstNumberRegister.h"
#include "gst/numbering/GstNumbering.h"
#include "gst/numbering/GstNumberingRun.h"

namespace tamvex::gst {

namespace {

const QString kBillTaxSum = QString::fromLatin1(kGstBillTaxSum).arg(QStringLiteral("B"));
const QString kGstCurrExpiry = QStringLiteral("SUBSTR(NVL(%1.BILLNO, '*'), 1, 6) IN ('DLYEXP', 'OPTEXP')");
const QString kGstNhSett = QStringLiteral("SUBSTR(NVL(%1.SETTNO, 'N'), 1, 2) IN ('NH', 'BH', 'NE', 'BE', 'NA', 'BA')");
const QString kGstDly = QStringLiteral("SUBSTR(NVL(%1.BILLNO, '*'), 1, 3) = 'DLY'");
const QString kGstDlyMtm = QStringLiteral("SUBSTR(%1.BILLNO, 1, 6) = 'DLYMTM'");

// One bill source of the work table: its keys (TDATE, CODE, ST[, EX]) and the number its
// bill carries (OLDNO).
struct GstBillKeys {
    QString table, client = QStringLiteral("CLIENTID"), date = QStringLiteral("BDATE"), where;
    bool exchange = false;
    QString select() const
    {
        return QStringLiteral("SELECT B.%1 TDATE, B.%2 CODE, B.DEALING_STATECD ST%3, B.GSTBILLNO OLDNO FROM %4 B"
                              " WHERE B.%1 BETWEEN :F AND :T AND %5")
            .arg(date, client, exchange ? QStringLiteral(", B.EXCHANGE EX") : QString(), table, where);
    }
};

// Fills SCH_GST with the bills (distinct keys) of `sources` in `order`, and numbers them in the
// series `series` under `prefix`.
void fillGstBillKeys(const NumberingRun& run, const QStringList& sources, bool exchange, const QString& order,
                     const char* series, const QString& prefix)
{
    const QString ex = exchange ? QStringLiteral(", EX") : QString();
    run.fill(kSchGst,
             exchange ? QStringLiteral("TDATE, CODE, DEALING_STATECD, EXCH") : QStringLiteral("TDATE, CODE, DEALING_STATECD"),
             QStringLiteral("SELECT TDATE, CODE, ST%1, %2, ROW_NUMBER() OVER (ORDER BY %3, ST), OLDNO, NULL FROM"
                            " (SELECT TDATE, CODE, ST%1, MAX(OLDNO) OLDNO FROM (%4) K GROUP BY TDATE, CODE, ST%1) N")
                 .arg(ex, exchange ? QStringLiteral("NVL(EX, '-')") : QStringLiteral("'-'"), order,
                      sources.join(QStringLiteral(" UNION ALL "))),
             run.range());
    issueGstNumbers(run, kSchGst, QString::fromLatin1(series), prefix);
}

// The bills of `where` whose key is in the work table take its number (`columns` of B).
void numberGstBills(const NumberingRun& run, const QString& table, const GstBillKeys& k, const QString& columns,
                 const QString& values)
{
    const QString key = QStringLiteral("S.CODE = B.%1 AND S.TDATE = B.%2%3")
                            .arg(k.client, k.date, k.exchange ? QStringLiteral(" AND S.EXCH = B.EXCHANGE") : QString());
    refuseTwoStates(run, kSchGst, k.exchange ? QStringLiteral("CODE, TDATE, EXCH") : QStringLiteral("CODE, TDATE"), table,
                    QStringLiteral("B"), key, QStringLiteral("B.%1 BETWEEN :F AND :T AND %2").arg(k.date, k.where),
                    QStringLiteral("B.%1, B.%2").arg(k.client, k.date), run.range());
    run.db.exec(QStringLiteral("UPDATE %1 AS B SET %2 = %3 WHERE B.%4 BETWEEN :F AND :T AND %5"
                               " AND EXISTS (SELECT 1 FROM %6 S WHERE %7)")
                    .arg(table, columns, workValues(kSchGst, values, key, sameState(QStringLiteral("B"))), k.date, k.where,
                         QString::fromLatin1(kSchGst), key),
                run.range());
}

// The ledger rows (alias P) of `rows` whose bill number is among the bills of the range take
// the number of their bill (same number, date, client, and `match`).
void copyGstBillNumbers(const NumberingRun& run, const QString& ledger, const GstBillKeys& k, const QString& rows,
                  const QString& match)
{
    run.db.exec(QStringLiteral("UPDATE %1 AS P SET GSTBILLNO = (SELECT B.GSTBILLNO FROM %2 B WHERE B.BILLNO = P.BILLNO"
                               " AND B.%3 = P.VALUE_DATE AND B.%4 = NVL(P.ETAX_CLIENT, P.PARTY_CD) AND %5"
                               " AND B.GSTBILLNO IS NOT NULL ORDER BY B.GSTBILLNO LIMIT 1)"
                               " WHERE P.VALUE_DATE BETWEEN :F AND :T AND %6"
                               " AND P.BILLNO IN (SELECT B.BILLNO FROM %2 B WHERE B.%3 BETWEEN :F AND :T)")
                    .arg(ledger, k.table, k.date, k.client, match, rows),
                run.range());
}

}  // namespace

void UPDATEGST_EXP(const NumberingRun& run)
{
    const bool cap = run.capital();
    const char* billTable = cap ? "FOBILL" : "COBILL";
    const bool own = run.ownHas(billTable);
    const QString filter = cap ? QStringLiteral("SUBSTR(NVL(%1.BILLNO, '*'), 1, 3) IN ('FEX', 'OPE')") : kGstCurrExpiry;
    const QString unnumbered = QStringLiteral(" AND B.GSTBILLNO IS NULL AND ") + kBillTaxSum + QStringLiteral(" > 0");
    const GstBillKeys bills{own ? run.own(billTable) : QString(), QStringLiteral("CLIENTID"), QStringLiteral("BDATE"),
                         filter.arg(QStringLiteral("B")) + unnumbered};
    const GstBillKeys currBills{run.currency() ? run.curr("CUBILL") : QString(), QStringLiteral("CLIENTID"),
                             QStringLiteral("BDATE"), kGstCurrExpiry.arg(QStringLiteral("B")) + unnumbered};
    QStringList sources;
    if (own) sources << bills.select();
    if (run.currency()) sources << currBills.select();
    if (sources.isEmpty()) return;
    fillGstBillKeys(run, sources, false, QStringLiteral("TDATE, CODE"), "EX", QStringLiteral("'EX'"));

    const QString ledgerRows = QStringLiteral("P.GSTBILLNO IS NULL AND ");
    if (own) {
        numberGstBills(run, bills.table, bills, QStringLiteral("GSTBILLNO"), QStringLiteral("S.GSTBILLNO"));
        const QString match = cap ? QStringLiteral("DECODE(NVL(P.SETTNO, 'N'), 'F', 'NFO', 'X', 'BFO', 'Y', 'MFO') = NVL(B.EXCHANGE, 'NFO')")
                                  : QStringLiteral("P.EXCHANGE = B.EXCHANGE");
        copyGstBillNumbers(run, run.own("PARTYTRN"), GstBillKeys{bills.table, QStringLiteral("CLIENTID"), QStringLiteral("BDATE"), {}}, ledgerRows + filter.arg(QStringLiteral("P")), match);
    }
    if (!run.currency()) return;
    numberGstBills(run, currBills.table, currBills, QStringLiteral("GSTBILLNO"), QStringLiteral("S.GSTBILLNO"));
    copyGstBillNumbers(run, run.curr("PARTYTRN"), GstBillKeys{currBills.table, QStringLiteral("CLIENTID"), QStringLiteral("BDATE"), {}}, ledgerRows + kGstCurrExpiry.arg(QStringLiteral("P")),
                 QStringLiteral("P.EXCHANGE = B.EXCHANGE"));
}

void UPDATEGST_NH(const NumberingRun& run)
{
    if (!run.ownHas("DELV100")) return;
    const QString bills = run.own("DELV100");
    run.db.exec(QStringLiteral("UPDATE %1 AS B SET TDATE = (SELECT T.PERIODFROM FROM %2 T WHERE T.SETTNO = B.SETTNO LIMIT 1)"
                               " WHERE B.TDATE IS NULL")
                    .arg(bills, run.own("SETTFILE")));
    const QString sett = kGstNhSett.arg(QStringLiteral("B")) + QStringLiteral(" AND B.GSTBILLNO IS NULL");
    const GstBillKeys keys{bills, QStringLiteral("CLIENTCD"), QStringLiteral("TDATE"),
                        sett + QStringLiteral(" AND ") + kBillTaxSum + QStringLiteral(" <> 0")};
    fillGstBillKeys(run, {keys.select()}, false, QStringLiteral("TDATE, CODE"), "N", QStringLiteral("'N'"));
    numberGstBills(run, bills, GstBillKeys{bills, keys.client, keys.date, sett}, QStringLiteral("(GSTBILLNO, GSTNO1)"),
                QStringLiteral("S.GSTBILLNO, S.GSTNO"));
    copyGstBillNumbers(run, run.own("PARTYTRN"), keys,
                 QStringLiteral("P.GSTBILLNO IS NULL AND ") + kGstNhSett.arg(QStringLiteral("P")),
                 QStringLiteral("B.SETTNO = P.SETTNO"));
}

void UPDATEGST_BILL(const NumberingRun& run)
{
    if (!run.ownHas("COBILL")) return;
    const QString bills = run.own("COBILL");
    const GstBillKeys keys{bills, QStringLiteral("CLIENTID"), QStringLiteral("BDATE"),
                        kGstDly.arg(QStringLiteral("B")) + QStringLiteral(" AND ") + kBillTaxSum + QStringLiteral(" > 0"), true};
    // The daily bills and the CL TRADE bills are one kind: a bill numbered by either keeps its
    // number in the other.
    fillGstBillKeys(run, {keys.select()}, true, QStringLiteral("EX, TDATE, CODE"), "COBILL",
                    QStringLiteral("CONCAT(SUBSTR(S.EXCH, 1, 2), '/')"));
    numberGstBills(run, bills, keys, QStringLiteral("GSTBILLNO"), QStringLiteral("S.GSTBILLNO"));
    copyGstBillNumbers(run, run.own("PARTYTRN"), keys, kGstDly.arg(QStringLiteral("P")), QStringLiteral("P.EXCHANGE = B.EXCHANGE"));
    if (!run.ownHas("COPARTYCONT")) return;
    const QString key = QStringLiteral("S.TDATE = C.PDATE AND S.CODE = C.PARTY_CD AND S.EXCH = C.EXCHANGE");
    run.db.exec(QStringLiteral("UPDATE %1 AS C SET (GSTBILLNO, GSTNO) = %2 WHERE C.PDATE BETWEEN :F AND :T"
                               " AND EXISTS (SELECT 1 FROM %3 S WHERE %4)")
                    .arg(run.own("COPARTYCONT"), workValues(kSchGst, QStringLiteral("S.GSTBILLNO, S.GSTNO"), key),
                         QString::fromLatin1(kSchGst), key),
                run.range());
}

void UPDATEGST_BILL_CL(const NumberingRun& run)
{
    if (!run.ownHas("COBILL")) return;
    const QString bills = run.own("COBILL");
    const GstBillKeys keys{bills, QStringLiteral("CLIENTID"), QStringLiteral("BDATE"),
                        kGstDlyMtm.arg(QStringLiteral("B")) + QStringLiteral(" AND B.GSTBILLNO IS NULL AND ") + kBillTaxSum +
                            QStringLiteral(" > 0"),
                        true};
    fillGstBillKeys(run, {keys.select()}, true, QStringLiteral("TDATE, CODE, EX"), "COBILL", QStringLiteral("'CL'"));
    numberGstBills(run, bills, keys, QStringLiteral("GSTBILLNO"), QStringLiteral("S.GSTBILLNO"));
    copyGstBillNumbers(run, run.own("PARTYTRN"), keys,
                 QStringLiteral("P.GSTBILLNO IS NULL AND ") + kGstDlyMtm.arg(QStringLiteral("P")),
                 QStringLiteral("P.EXCHANGE = B.EXCHANGE"));
}

}  // namespace tamvex::gst
