#include "demo/unpaid/DemoUnpaid.h"

#include "platform/db/Db.h"
#include "platform/db/Names.h"
#include "platform/db/Sequences.h"

namespace tamvex {

qint64 addUnpaidDemoRows(Db& db, const QString& owner)
{
    const QString ledger = qualified(owner, QStringLiteral("DEMATLGR"));
    const QString moves = QStringLiteral("SELECT DDATE, CLIENTTO, SCRIPCD, ISINCODE, SETTNO, FLOOR(DEBIT / 2) AS QTY FROM %1"
                                         " WHERE CLIENTCD = 'CUSPA' AND TRXTYPE = 'U' AND DEBIT >= 2"
                                         " AND MOD(TO_NUMBER(SUBSTR(CLIENTTO, 2)), 3) = 0")
                              .arg(ledger);
    const qint64 count = db.scalar(QStringLiteral("SELECT COUNT(*) FROM (%1) M").arg(moves)).toLongLong();
    if (count == 0) return 0;
    const qint64 base = sequences::nextvals(db, owner, QStringLiteral("SYSDBSEQUENCE"), count).front();
    // Each move as a pair under one control number: "CUSPA" gives, the client receives.
    return db.exec(QStringLiteral("INSERT INTO %1 (DDATE, CLIENTCD, CLIENTTO, SCRIPCD, ISINCODE, DEBIT, CREDIT, SETTNO, TRXTYPE,"
                                  " MKTTO, CONTROLNO)"
                                  " SELECT M.DDATE, CASE WHEN L.LEG = 1 THEN 'CUSPA' ELSE M.CLIENTTO END,"
                                  " CASE WHEN L.LEG = 1 THEN M.CLIENTTO ELSE 'CUSPA' END, M.SCRIPCD, M.ISINCODE,"
                                  " CASE WHEN L.LEG = 1 THEN 0 ELSE M.QTY END, CASE WHEN L.LEG = 1 THEN M.QTY ELSE 0 END, M.SETTNO,"
                                  " CASE WHEN L.LEG = 1 THEN 'U' ELSE 'B' END, 'CC', M.CTRL"
                                  " FROM (SELECT M0.*, :BASE + ROW_NUMBER() OVER (ORDER BY M0.CLIENTTO, M0.SETTNO, M0.SCRIPCD) - 1"
                                  " AS CTRL FROM (%2) M0) M CROSS JOIN (SELECT 1 AS LEG UNION ALL SELECT 2) L")
                       .arg(ledger, moves),
                   {{QStringLiteral("BASE"), base}});
}

}  // namespace tamvex
