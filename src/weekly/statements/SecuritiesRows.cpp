#include "weekly/statements/SecuritiesRows.h"

#include "platform/db/Names.h"
#include "weekly/shared/ScripSymbols.h"
#include "weekly/shared/SecuritiesMovement.h"
#include "weekly/statements/StatementClients.h"
#include "weekly/statements/StatementOptions.h"

namespace tamvex::statements {

SecuritiesQuery securitiesRowsQuery(const StatementOptions& o, qint64 lastSeq)
{
    // The securities ledger and its masters of the fixed schema SYSADM, as the movement table reads them.
    const auto sysadm = [](const char* table) { return qualified(QStringLiteral("SYSADM"), QString::fromLatin1(table)); };
    const QString movement = QString::fromLatin1(weekly::kMovementTable);
    const QString clients = QStringLiteral("(SELECT SEQ, PAR_CODE FROM %1 WHERE SEQ <= :LAST)").arg(QString::fromLatin1(kClientTable));
    const QString printed = QStringLiteral(
        "TRANSACTIONDATE, EXECUTIONDATE, EXCHANGE, CM, UNIQUECLIENTCODE, BACKOFFICECLIENTCODE, CLIENTNAME, CLIENTPAN,"
        " MEMBERDEMATACCOUNTA, MEMBERDEMATACCOUNTB, COUNTERPARTYDEMATACCOUNTA, COUNTERPARTYDEMATACCOUNTB, SETTLEMENTNO,"
        " ISINCODE, SCRIPNAME, QUANTITYDELIVERED, QUANTITYRECEIVED, BALANCEQTY, TRFREFNO, TRANSACTIONTYPE, PURPOSE");
    // The movements, then per ISIN (and scrip name) the closing balance of the rows traded by
    // the end of the period, dated the clear-balance date.
    const QString rows = QStringLiteral("SELECT c.SEQ AS SEQ, 1 AS KIND, a.ISINCODE AS K_ISIN, a.SEQNO AS R1, %1 FROM %2 a"
                                        " JOIN %3 c ON c.PAR_CODE = a.BACKOFFICECLIENTCODE")
                             .arg(printed, movement, clients);
    const QString closing =
        QStringLiteral(
            "SELECT c.SEQ, 1, a.ISINCODE, 999999999, :CLR, :CLR, NULL, NULL, a.UNIQUECLIENTCODE, a.BACKOFFICECLIENTCODE,"
            " a.CLIENTNAME, a.CLIENTPAN, NULL, NULL, NULL, NULL, NULL, a.ISINCODE, a.SCRIPNAME, 0, 0,"
            " ROUND(SUM(CASE WHEN a.QUANTITYRECEIVED IS NULL THEN 0 ELSE a.QUANTITYRECEIVED END"
            " - CASE WHEN a.QUANTITYDELIVERED IS NULL THEN 0 ELSE a.QUANTITYDELIVERED END), 3), NULL, NULL, 'Closing-Balance'"
            " FROM %1 a JOIN %2 c ON c.PAR_CODE = a.BACKOFFICECLIENTCODE WHERE a.TRANSACTIONDATE <= :T"
            " GROUP BY c.SEQ, a.UNIQUECLIENTCODE, a.BACKOFFICECLIENTCODE, a.CLIENTNAME, a.CLIENTPAN, a.ISINCODE, a.SCRIPNAME")
            .arg(movement, clients);
    // Pending obligations: ledger days after the period that are pay-in days of settlements
    // traded in it.
    const QString pending =
        QStringLiteral(
            "SELECT c.SEQ, 2, NULL, 0, CASE WHEN s.PERIODFROM IS NULL THEN d.DDATE ELSE s.PERIODFROM END, d.DDATE,"
            " CASE WHEN d.SETTNO LIKE 'N%' OR d.SETTNO LIKE 'S%' THEN 'NCL' WHEN d.SETTNO LIKE 'B%' THEN 'ICL' END, 'CM',"
            " CASE WHEN p.SHORTNM IS NULL THEN p.PAR_CODE ELSE p.SHORTNM END, d.CLIENTCD, p.PAR_NAME, p.ITAXNO, NULL, NULL,"
            " NULL, NULL, s.NSESETTNO, sh.ISINCODE, CASE WHEN sh.SH_SYMBOL IS NULL THEN n.SYMBOL ELSE sh.SH_SYMBOL END,"
            " d.DEBIT, d.CREDIT, CASE WHEN d.CREDIT IS NULL THEN 0 ELSE d.CREDIT END - CASE WHEN d.DEBIT IS NULL THEN 0"
            " ELSE d.DEBIT END, d.SCROLLNO, 'MKT', CASE WHEN d.SETTNO LIKE 'CORP%' THEN 'CORPACTION' WHEN d.DEBIT > 0"
            " THEN 'PAYIN' ELSE 'PAYOUT' END"
            " FROM %1 d JOIN %2 c ON c.PAR_CODE = d.CLIENTCD JOIN %3 p ON p.PAR_CODE = d.CLIENTCD"
            " JOIN %4 sh ON sh.SH_CODE = d.SCRIPCD LEFT JOIN %5 n ON n.SCRIPCD = d.SCRIPCD LEFT JOIN %6 s ON s.SETTNO = d.SETTNO"
            " WHERE d.DDATE > :T AND d.DDATE IN (SELECT x.PAYINDATE FROM %6 x WHERE x.PERIODFROM >= :F AND x.PERIODFROM <= :T)"
            " AND d.TRXTYPE = 'C' AND d.SCROLLDATE IS NULL AND d.SETTNO IS NOT NULL"
            " AND d.SETTNO NOT IN ('NNSPLT', 'NNBONS', 'NNBONUS', 'MERGER', 'Merger')")
            .arg(sysadm("DEMATLGR"), clients, sysadm("PARTYMST"), sysadm("SHAREMST"),
                 weekly::oneSymbolPerScrip(sysadm("NODFILE")), sysadm("SETTFILE"));
    SecuritiesQuery q;
    q.binds = {{QStringLiteral("F"), o.from},
               {QStringLiteral("T"), o.to},
               {QStringLiteral("CLR"), o.clearDate.isValid() ? o.clearDate : o.to},
               {QStringLiteral("LAST"), lastSeq}};
    q.sql = QStringLiteral("SELECT * FROM (%1 UNION ALL %2 UNION ALL %3) u ORDER BY SEQ, KIND, K_ISIN NULLS LAST, R1,"
                           " EXECUTIONDATE NULLS LAST, SETTLEMENTNO DESC NULLS FIRST, ISINCODE NULLS LAST, SCRIPNAME NULLS LAST,"
                           " UNIQUECLIENTCODE NULLS LAST, TRFREFNO NULLS LAST, QUANTITYDELIVERED NULLS LAST,"
                           " QUANTITYRECEIVED NULLS LAST")
                .arg(rows, closing, pending);
    return q;
}

}  // namespace tamvex::statements
