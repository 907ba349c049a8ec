#include "demo/postings/DemoEarlyPayin.h"

#include "core/schema/OwnTable.h"
#include "core/schema/ParaOptions.h"
#include "core/schema/shared_tables/SecuritiesTables.h"
#include "platform/db/Db.h"
#include "platform/db/Names.h"

namespace tamvex {

qint64 addEarlyPayinDemoRows(Db& db, const QString& owner, const QDate& day)
{
    auto t = [&](const char* name) { return qualified(owner, QString::fromLatin1(name)); };
    ensureColumns(db, owner, kParaOptions);
    ensureTable(db, owner, kEarlyPayin);
    qint64 rows = db.exec(QStringLiteral("INSERT INTO %1 (PAR_CODE, PAR_NAME, GROUPCODE, GROUPLEVEL1, BRANCHIND)"
                                         " SELECT 'EPICTRL', 'EARLY PAYIN CONTROL', 'Current Assets', 'Current Assets', 'HO'"
                                         " WHERE NOT EXISTS (SELECT 1 FROM %1 WHERE PAR_CODE = 'EPICTRL')")
                              .arg(t("PARTYMST")));
    rows += db.exec(QStringLiteral("UPDATE %1 SET EARLY_CONTROLAC = 'EPICTRL', EARLY_FILE = 'N', EARLY_SCROLL = 'N'").arg(t("PARA")));
    if (!day.isValid()) return rows;
    // The exchange file's rows of the clients who deliver early (the securities ledger already
    // holds their deliveries, which "BLOCK" values): each of the day's sales delivered in full.
    const QString sales = QStringLiteral("SELECT TRN_CLIENTCD AS CODE, TRN_SCRIP AS SCRIP, TRN_SETTNO AS SETTNO, 0 - SUM(TRN_QTY) AS QTY"
                                         " FROM %1 WHERE TRN_DATE = :D AND TRN_QTY < 0 AND NVL(TRN_BROKTYPE, 'DL') = 'DL'"
                                         " AND TRN_CLIENTCD LIKE 'C%' AND MOD(TO_NUMBER(SUBSTR(TRN_CLIENTCD, 2)), 3) = 2"
                                         " GROUP BY TRN_CLIENTCD, TRN_SCRIP, TRN_SETTNO")
                              .arg(t("TRNMAST_SUMM"));
    const Binds d{{QStringLiteral("D"), day}};
    rows += db.exec(QStringLiteral("INSERT INTO %1 (DDATE, SETTNO, CODE, SCRIPCD, QTY, SUCCESS)"
                                   " SELECT :D, S.SETTNO, S.CODE, S.SCRIP, S.QTY, 'S' FROM (%2) S")
                        .arg(t("EARLY_PAYIN"), sales),
                    d);
    return rows;
}

}  // namespace tamvex
