#include "demo/postings/DemoShareAllocation.h"

#include <algorithm>

#include "platform/db/Db.h"
#include "platform/db/Names.h"
#include "platform/db/Sequences.h"

namespace tamvex {

qint64 addShareAllocationDemoRows(Db& db, const QString& owner, const std::vector<QDate>& days, const QDate& today)
{
    if (days.empty()) return 0;
    const QDate last = days.back();
    const auto t = [&](const char* name) { return qualified(owner, QString::fromLatin1(name)); };
    // The settlement the screen starts with on that day.
    const std::optional<Row> sett = db.first(
        QStringLiteral("SELECT SETTNO FROM %1 WHERE SETTNO LIKE 'NN%' AND PERIODFROM <= :D ORDER BY PERIODFROM DESC, SETTNO DESC LIMIT 1")
            .arg(t("SETTFILE")),
        {{QStringLiteral("D"), today}});
    if (!sett) return 0;
    const QString settNo = sett->text(0);
    // Clients with a UCC and a demat account, past the first ones that other demo rows use.
    const std::vector<Row> clients = db.rows(
        QStringLiteral("SELECT P.PAR_CODE, P.SHORTNM, P.DPCODE, P.DPACCOUNTNO FROM %1 P WHERE P.GROUPCODE = 'Sundry Debtors/Creditors'"
                       " AND P.SHORTNM IS NOT NULL AND P.DPCODE IS NOT NULL AND P.DPACCOUNTNO IS NOT NULL"
                       " AND EXISTS (SELECT 1 FROM %2 S WHERE S.CLIENTCD = P.PAR_CODE) ORDER BY P.PAR_CODE LIMIT 3 OFFSET 12")
            .arg(t("PARTYMST"), t("SUBCLIENT")));
    const std::vector<Row> scrips = db.rows(
        QStringLiteral("SELECT SH_CODE, ISINCODE FROM %1 WHERE ISINCODE IS NOT NULL ORDER BY SH_CODE LIMIT 2 OFFSET 2").arg(t("SHAREMST")));
    if (clients.empty() || scrips.empty()) return 0;

    // What the ledgers already meet of a client's obligation in a scrip: the beneficiary
    // stock, the settlement's direct deliveries and the free holdings of the day.
    const auto alreadyMet = [&](const QString& client, const QString& scrip) {
        const Binds b{{QStringLiteral("C"), client}, {QStringLiteral("SC"), scrip}, {QStringLiteral("S"), settNo},
                      {QStringLiteral("D"), today}};
        const double beni = db.scalar(QStringLiteral("SELECT SUM(NVL(DEBIT, 0) - NVL(CREDIT, 0)) FROM %1 WHERE TRXTYPE = 'B'"
                                                     " AND CLIENTTO = :C AND SCRIPCD = :SC")
                                          .arg(t("DEMATLGR")),
                                      b)
                                .toDouble()
                            + db.scalar(QStringLiteral("SELECT SUM(CREDIT) FROM %1 WHERE TRXTYPE IN ('B', 'C') AND SETTNO = :S"
                                                       " AND SCROLLNO IS NOT NULL AND CREDIT > 0 AND (CLIENTTO = :C OR CLIENTCD = :C)"
                                                       " AND SCRIPCD = :SC")
                                            .arg(t("DEMATLGR")),
                                        b)
                                  .toDouble();
        const double poa = db.scalar(QStringLiteral("SELECT SUM(HOLDING) FROM %1 WHERE PARTY_CODE = :C AND SCRIP_CODE = :SC AND WDATE = :D")
                                         .arg(t("DPHOLDINGMST")),
                                     b)
                               .toDouble()
                           + db.scalar(QStringLiteral("SELECT SUM(HOLDING) FROM %1 WHERE PARTY_CODE = :C AND SCRIPCD = :SC"
                                                      " AND HOLDINGDATE = :D")
                                           .arg(t("CDSL_HOLDINGMST")),
                                       b)
                                 .toDouble();
        return std::max(0.0, beni) + std::max(0.0, poa);
    };

    // Per client: the pledge entries (type, quantity) that the obligation of 100 is met from.
    const std::vector<std::vector<std::pair<const char*, double>>> pledges = {
        {{"R", 60}, {"R", 70}}, {{"R", 30}, {"M", 50}}, {{"M", 80}, {"R", 80}}};
    std::vector<double> obligations;
    for (size_t i = 0; i < clients.size(); ++i)
        obligations.push_back(100 + alreadyMet(clients[i].text(0), scrips[i % scrips.size()].text(0)));
    const std::vector<qint64> controls =
        sequences::nextvals(db, owner, QStringLiteral("SYSDBSEQUENCE"), qint64(clients.size()));
    auto b = db.bulkInsert(t("DEMATLGR"), {"SCROLLNO", "DDATE", "CLIENTCD", "CLIENTTO", "SCRIPCD", "ISINCODE", "DEBIT", "CREDIT",
                                           "SETTNO", "TRXTYPE", "CONTROLNO", "TRADING_CODE", "DPM_ID", "CLIENTDP", "ACNO"});
    qint64 rows = 0;
    int ref = 0;
    for (size_t i = 0; i < clients.size(); ++i) {
        const Row& c = clients[i];
        const QString code = c.text(0);
        const Row& s = scrips[i % scrips.size()];
        const double obligation = obligations[i];
        const qint64 control = controls[i];
        // The open obligation, booked as a pair with the market's leg.
        b->add({QVariant(), last, code, code, s.text(0), s.text(1), obligation, 0.0, settNo, QStringLiteral("C"), control,
                QVariant(), QVariant(), QVariant(), QVariant()});
        b->add({QVariant(), last, QStringLiteral("CMKT"), QStringLiteral("CMKT"), s.text(0), s.text(1), 0.0, obligation, settNo,
                QStringLiteral("C"), control, QVariant(), QVariant(), QVariant(), QVariant()});
        rows += 2;
        for (const auto& [type, qty] : pledges[i % pledges.size()]) {
            b->add({QStringLiteral("PLG%1").arg(++ref, 4, 10, QLatin1Char('0')), last.addDays(-7), code, code, s.text(0),
                    s.text(1), qty, 0.0, QVariant(), QString::fromLatin1(type), QVariant(), c.text(1),
                    QStringLiteral("DPM%1").arg(ref, 6, 10, QLatin1Char('0')), c.text(2), c.text(3)});
            ++rows;
        }
    }
    b->finish();
    return rows;
}

}  // namespace tamvex
