#include "demo/registers/DemoSecurityRegister.h"

#include "platform/db/Db.h"
#include "platform/db/Names.h"

namespace tamvex {

qint64 addSecurityRegisterDemoRows(Db& db, const QString& owner, qint64& nextControl, const std::vector<QDate>& days)
{
    if (days.size() < 12) return 0;
    const auto t = [&](const char* name) { return qualified(owner, QString::fromLatin1(name)); };
    // The first clients' holdings of the year: one (client, scrip) each, with the client's
    // own depository account.
    const std::vector<Row> holders = db.rows(
        QStringLiteral("SELECT H.CLIENTCD, H.SCRIPCD, P.DPCODE, P.DPACCOUNTNO FROM (SELECT L.CLIENTCD, MIN(L.SCRIPCD) AS SCRIPCD"
                       " FROM %1 L WHERE L.TRXTYPE = 'C' AND L.CLIENTCD IN (SELECT PAR_CODE FROM %2 WHERE GROUPCODE LIKE 'Sun%')"
                       " GROUP BY L.CLIENTCD ORDER BY L.CLIENTCD LIMIT 25) H JOIN %2 P ON P.PAR_CODE = H.CLIENTCD"
                       " ORDER BY H.CLIENTCD")
            .arg(t("DEMATLGR"), t("PARTYMST")));
    auto b = db.bulkInsert(t("DEMATLGR"), {"SCROLLNO", "DDATE", "SCROLLDATE", "CLIENTCD", "SCRIPCD", "DEBIT", "CREDIT", "TRXTYPE",
                                           "CLIENTDP", "ACNO", "CONTROLNO"});
    qint64 rows = 0;
    // Each movement in two legs under one control number: the client's and the firm's
    // beneficiary account's.
    const auto move = [&](const Row& h, const QString& scroll, const QDate& day, bool scrolled, double in, double out) {
        const qint64 control = nextControl++;
        const QVariant dp = scrolled ? h.value(2) : QVariant(), acNo = scrolled ? h.value(3) : QVariant();
        const QVariant scrollDate = scrolled ? QVariant(day) : QVariant();
        b->add({scroll + h.text(0), day, scrollDate, h.text(0), h.text(1), out, in, QStringLiteral("C"), dp, acNo, control});
        b->add({scroll + h.text(0), day, scrollDate, QStringLiteral("BEN01"), h.text(1), in, out, QStringLiteral("C"), dp, acNo,
                control});
        rows += 2;
    };
    for (const Row& h : holders) {
        move(h, QStringLiteral("OB"), days.front().addDays(-20), false, 250, 0);  // brought forward
        move(h, QStringLiteral("DL"), days[5], true, 0, 60);                      // delivered to the client's account
        move(h, QStringLiteral("RC"), days[11], true, 15, 0);                     // some received back
    }
    b->finish();
    // Each deposit from the client's depository account.
    rows += db.exec(QStringLiteral("UPDATE %1 AS D SET SEC_DPID = (SELECT P.DPCODE FROM %2 P WHERE P.PAR_CODE = D.CLIENTCD),"
                                   " SEC_DPCLIENTID = (SELECT P.DPACCOUNTNO FROM %2 P WHERE P.PAR_CODE = D.CLIENTCD)"
                                   " WHERE SEC_DPID IS NULL")
                        .arg(t("SECURITYDEPOSIT"), t("PARTYMST")));
    return rows;
}

}  // namespace tamvex
