#include "demo/DemoSecurityRegister.h"

#include "platform/db/Db.h"
#include "platform/db/Names.h"

namespace tamvex {

qint64 addSecurityRegisterDemoRows(Db& db, const QString& owner, const std::vector<QDate>& days)
{
    if (days.size() < 12) return 0;
    const auto t = [&](const char* name) { return qualified(owner, QString::fromLatin1(name)); };
    // The first clients' holdings of the year: one (client, scrip) each.
    const QString holders = QStringLiteral(
                                "SELECT L.CLIENTCD, MIN(L.SCRIPCD) AS SCRIPCD FROM %1 L WHERE L.TRXTYPE = 'C' AND L.CLIENTCD IN"
                                " (SELECT PAR_CODE FROM %2 WHERE GROUPCODE LIKE 'Sun%') GROUP BY L.CLIENTCD ORDER BY L.CLIENTCD LIMIT 25")
                                .arg(t("DEMATLGR"), t("PARTYMST"));
    const QString insert = QStringLiteral(
        "INSERT INTO %1 (SCROLLNO, DDATE, SCROLLDATE, CLIENTCD, SCRIPCD, DEBIT, CREDIT, SETTNO, TRXTYPE, CLIENTDP, ACNO)"
        " SELECT CONCAT(:PREFIX, H.CLIENTCD), :D, %4, H.CLIENTCD, H.SCRIPCD, :DEBIT, :CREDIT, NULL, 'C', %5, %6"
        " FROM (%2) H JOIN %3 P ON P.PAR_CODE = H.CLIENTCD");
    qint64 rows = 0;
    // Brought forward: bought before the year began.
    rows += db.exec(insert.arg(t("DEMATLGR"), holders, t("PARTYMST"), QStringLiteral("NULL"), QStringLiteral("NULL"),
                               QStringLiteral("NULL")),
                    {{QStringLiteral("PREFIX"), QStringLiteral("OB")}, {QStringLiteral("D"), days.front().addDays(-20)},
                     {QStringLiteral("DEBIT"), 0.0}, {QStringLiteral("CREDIT"), 250.0}});
    // Delivered to the client's own depository account, then some received back.
    const QString scrolled = insert.arg(t("DEMATLGR"), holders, t("PARTYMST"), QStringLiteral(":D"), QStringLiteral("P.DPCODE"),
                                        QStringLiteral("P.DPACCOUNTNO"));
    rows += db.exec(scrolled, {{QStringLiteral("PREFIX"), QStringLiteral("DL")}, {QStringLiteral("D"), days[5]},
                               {QStringLiteral("DEBIT"), 60.0}, {QStringLiteral("CREDIT"), 0.0}});
    rows += db.exec(scrolled, {{QStringLiteral("PREFIX"), QStringLiteral("RC")}, {QStringLiteral("D"), days[11]},
                               {QStringLiteral("DEBIT"), 0.0}, {QStringLiteral("CREDIT"), 15.0}});
    // Each deposit from the client's depository account.
    rows += db.exec(QStringLiteral("UPDATE %1 AS D SET SEC_DPID = (SELECT P.DPCODE FROM %2 P WHERE P.PAR_CODE = D.CLIENTCD),"
                                   " SEC_DPCLIENTID = (SELECT P.DPACCOUNTNO FROM %2 P WHERE P.PAR_CODE = D.CLIENTCD)"
                                   " WHERE SEC_DPID IS NULL")
                        .arg(t("SECURITYDEPOSIT"), t("PARTYMST")));
    return rows;
}

}  // namespace tamvex
