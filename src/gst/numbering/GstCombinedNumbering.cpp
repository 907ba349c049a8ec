// "Combine": one number per client, value date and dealing state over the client's charge
// postings of the day ("INV"), reversals of tax in a series of their own ("IVR"); the
// missing state codes are filled first, and with "Include Fin. Bills" the bills of the day
// take the "INV" number.
#include "core/lookups/MasterLookups.h"
#include "core/session/Session.h"
#include "gst/numbering/GstNumberRegister.h"
#include "gst/numbering/GstNumbering.h"
#include "gst/numbering/GstNumberingRun.h"

namespace tamvex::gst {

namespace {

const QString kCombRevRows = QStringLiteral("UPPER(SUBSTR(P.NARR, 1, 3)) = 'REV'");
const QString kCombNoRevRows = QStringLiteral("UPPER(SUBSTR(P.NARR, 1, 3)) <> 'REV'");
const QString kDayClient = QStringLiteral("NVL(P.ETAX_CLIENT, P.PARTY_CD)");

// The items of `rows` (tax rows of both ledgers) numbered into `work` in the series `prefix`;
// an item keeps the number its tax rows carry from before.
void fillCombItems(const NumberingRun& run, const char* work, const char* prefix, const QString& rows)
{
    const QString taxRows = QStringLiteral("SELECT P.VALUE_DATE TDATE, P.ETAX_CLIENT CODE, P.DEALING_STATECD ST, P.GSTBILLNO OLDNO,"
                                           " P.GSTNO OLDSR FROM %1 P WHERE P.VALUE_DATE BETWEEN :F AND :T AND ") +
                            QString::fromLatin1(kGstTaxAccountRows).arg(QStringLiteral("P")) +
                            QStringLiteral(" AND P.ETAX_CLIENT IS NOT NULL AND ") + rows;
    QString items = taxRows.arg(run.own("PARTYTRN"));
    if (run.currency()) items += QStringLiteral(" UNION ALL ") + taxRows.arg(run.curr("PARTYTRN"));
    run.fill(work, QStringLiteral("TDATE, CODE, DEALING_STATECD"),
             QStringLiteral("SELECT TDATE, CODE, ST, '-', ROW_NUMBER() OVER (ORDER BY TDATE, CODE, ST), OLDNO, OLDSR FROM"
                            " (SELECT TDATE, CODE, ST, MAX(OLDNO) OLDNO, MAX(OLDSR) OLDSR FROM (%1) K GROUP BY TDATE, CODE, ST) N")
                 .arg(items),
             run.range());
    issueGstNumbers(run, work, QString::fromLatin1(prefix), QStringLiteral("'%1'").arg(QLatin1String(prefix)));
}

// The client rows and the rows booked for the client (`rows`) of a ledger take the number
// of the client's item of their value date; a row of a day without one keeps its number.
void numberCombLedger(const NumberingRun& run, const QString& ledger, const char* work, const QString& rows)
{
    const QString match = kDayClient + QStringLiteral(" = S.CODE AND S.TDATE = P.VALUE_DATE");
    refuseTwoStates(run, work, QStringLiteral("CODE, TDATE"), ledger, QStringLiteral("P"), match,
                    QStringLiteral("P.VALUE_DATE BETWEEN :F AND :T AND %1 IN (SELECT CODE FROM %2) AND %3")
                        .arg(kDayClient, QString::fromLatin1(work), rows),
                    kDayClient + QStringLiteral(", P.VALUE_DATE"), run.range());
    run.db.exec(QStringLiteral("UPDATE %1 AS P SET (GSTBILLNO, GSTNO) = %2 WHERE P.VALUE_DATE BETWEEN :F AND :T"
                               " AND %3 IN (SELECT CODE FROM %4) AND %5 AND %6")
                    .arg(ledger,
                         workValues(work, QStringLiteral("S.GSTBILLNO, S.GSTNO"), match, sameState("P")),
                         kDayClient, QString::fromLatin1(work), rows, hasWorkRow(work, match)),
                run.range());
}

// The bills of the numbered clients (alias B) take the number of the client's item of the
// bill's date (`date`); a bill of a day without one keeps its number.
void numberCombBills(const NumberingRun& run, const QString& bills, const QString& client, const QString& date,
                 const QString& inRange)
{
    const QString match = QStringLiteral("S.CODE = B.%1 AND S.TDATE = %2").arg(client, date);
    refuseTwoStates(run, kSchGst, QStringLiteral("CODE, TDATE"), bills, QStringLiteral("B"), match,
                    QStringLiteral("%1 AND B.%2 IN (SELECT CODE FROM %3)").arg(inRange, client, QString::fromLatin1(kSchGst)),
                    QStringLiteral("B.%1, %2").arg(client, date), run.range());
    run.db.exec(QStringLiteral("UPDATE %1 AS B SET (GSTBILLNO, GSTNO1) = %2 WHERE %3 AND B.%4 IN (SELECT CODE FROM %5) AND %6")
                    .arg(bills,
                         workValues(kSchGst, QStringLiteral("S.GSTBILLNO, S.GSTNO"), match, sameState("B")),
                         inRange, client, QString::fromLatin1(kSchGst), hasWorkRow(kSchGst, match)),
                run.range());
}

}  // namespace

QString combineBills(bool includeFinBills)
{
    const QString types = includeFinBills
                              ? QStringLiteral("'DC-', 'PEN', 'OTH', 'CNT', 'RMS', 'DLV', 'FDL', 'FEX', 'OPT', 'OPE', 'DLY'")
                              : QStringLiteral("'DC-', 'PEN', 'OTH', 'CNT', 'RMS'");
    return QStringLiteral("(SUBSTR(NVL(P.BILLNO, '*'), 1, 3) IN (%1) OR P.TRN_TYPE = 'G')").arg(types);
}

void UPDATEGST_COMB(const NumberingRun& run)
{
    Session& s = run.session;
    const QString list = combineBills(run.o.includeFinBills);
    const bool branchState = GetBranchHeadOfficeGst(s) == QLatin1String("B");
    const QString ledger = run.own("PARTYTRN");
    const QString rangeRows = QStringLiteral(" WHERE P.VALUE_DATE BETWEEN :F AND :T AND ") + list;

    // Dealing states: the client's branch's state (with the switch "B" the default state
    // where the branch has none); in commodity mode the parameters row of the row's exchange.
    const QString para = run.capital()
                             ? QStringLiteral("(SELECT A.DEF_STCODE FROM %1 A LIMIT 1)").arg(run.own("PARA"))
                             : QStringLiteral("(SELECT A.DEF_STCODE FROM %1 A WHERE A.EXCHANGE = P.EXCHANGE LIMIT 1)")
                                   .arg(run.own("PARA"));
    const QString state = branchState ? QStringLiteral("NVL(B.STCODE, %1)").arg(para) : QStringLiteral("B.STCODE");
    run.db.exec(QStringLiteral("UPDATE %1 AS P SET DEALING_STATECD = (SELECT %2 FROM %3 M JOIN %4 B ON B.CODE = M.BRANCHIND"
                               " WHERE M.PAR_CODE = %5 LIMIT 1)%6 AND P.DEALING_STATECD IS NULL")
                    .arg(ledger, state, run.own("PARTYMST"), run.own("BRANCHMST"), kDayClient, rangeRows),
                run.range());
    run.db.exec(QStringLiteral("UPDATE %1 AS P SET CLIENT_STATECD = (SELECT M.GSTSTATECODE FROM %2 M WHERE M.PAR_CODE = %3"
                               " LIMIT 1)%4 AND P.CLIENT_STATECD IS NULL")
                    .arg(ledger, run.own("PARTYMST"), kDayClient, rangeRows),
                run.range());

    // "INV": the charge postings.
    const QString charges = list + QStringLiteral(" AND ") + kCombNoRevRows;
    fillCombItems(run, kSchGst, "INV", charges);
    numberCombLedger(run, ledger, kSchGst, charges);
    if (run.currency()) numberCombLedger(run, run.curr("PARTYTRN"), kSchGst, charges);

    // "IVR": reversals of tax.
    const QString reversals = kCombRevRows + QStringLiteral(" AND P.TRN_TYPE = 'H'");
    fillCombItems(run, kSchGst1, "IVR", reversals);
    numberCombLedger(run, ledger, kSchGst1, reversals);
    if (run.currency()) numberCombLedger(run, run.curr("PARTYTRN"), kSchGst1, reversals);

    if (!run.o.includeFinBills) return;
    const QString byBillDate = QStringLiteral("B.BDATE BETWEEN :F AND :T");
    if (!run.capital()) {
        if (run.ownHas("COBILL")) numberCombBills(run, run.own("COBILL"), QStringLiteral("CLIENTID"), QStringLiteral("B.BDATE"), byBillDate);
        return;
    }
    if (s.companyLike(QStringLiteral("ZEMBO")))
        numberCombBills(run, QStringLiteral("COMM.COBILL"), QStringLiteral("CLIENTID"), QStringLiteral("B.BDATE"), byBillDate);
    numberCombBills(run, run.own("FOBILL"), QStringLiteral("CLIENTID"), QStringLiteral("B.BDATE"), byBillDate);
    const QString sett = run.own("SETTFILE");
    numberCombBills(run, run.own("DELV100"), QStringLiteral("CLIENTCD"),
                QStringLiteral("(SELECT T.PERIODFROM FROM %1 T WHERE T.SETTNO = B.SETTNO LIMIT 1)").arg(sett),
                QStringLiteral("B.SETTNO IN (SELECT T.SETTNO FROM %1 T WHERE T.PERIODFROM BETWEEN :F AND :T)").arg(sett));
    if (run.currency())
        numberCombBills(run, run.curr("CUBILL"), QStringLiteral("CLIENTID"), QStringLiteral("B.BDATE"), byBillDate);
}

}  // namespace tamvex::gst
