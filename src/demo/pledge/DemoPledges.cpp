#include "demo/pledge/DemoPledges.h"

#include "platform/db/Db.h"
#include "platform/db/Names.h"
#include "pledge/entry/PledgePairs.h"

namespace tamvex {

qint64 addPledgeDemoRows(Db& db, const QString& owner, const std::vector<QDate>& days)
{
    if (days.size() < 5) return 0;
    const QDate earlier = days[days.size() - 5], lastDay = days.back();
    using namespace pledge;
    auto t = [&](const char* table) { return qualified(owner, QLatin1String(table)); };
    ensurePledgeColumns(db, owner);
    const auto account = [&](const char* code) {
        return db.first(QStringLiteral("SELECT DPACNO, DPCODE FROM %1 WHERE CLIENTCD = :C").arg(t("SUBCLIENT")),
                        {{QStringLiteral("C"), QLatin1String(code)}});
    };
    const auto bene = account("BEN01"), pledgee = account("PLG-NSE");
    const std::vector<Row> scrips = db.rows(
        QStringLiteral("SELECT SH_CODE, ISINCODE FROM %1 WHERE ISINCODE IS NOT NULL ORDER BY SH_CODE LIMIT 4").arg(t("SHAREMST")));
    const std::vector<Row> clients = db.rows(
        QStringLiteral("SELECT PAR_CODE FROM %1 WHERE PAR_CODE LIKE 'C%' ORDER BY PAR_CODE LIMIT 3").arg(t("PARTYMST")));
    if (!bene || !pledgee || scrips.size() < 4 || clients.size() < 3) return 0;

    // Stock received into the beneficiary account a month before: 5000 of each scrip beyond
    // what the account already gave away.
    const QDate received = days[days.size() > 22 ? days.size() - 22 : 0];
    qint64 n = 0;
    for (const Row& s : scrips) {
        const double balance = db.scalar(QStringLiteral("SELECT NVL(SUM(NVL(DEBIT, 0) - NVL(CREDIT, 0)), 0) FROM %1"
                                                        " WHERE CLIENTCD = 'BEN01' AND SCRIPCD = :S AND TRXTYPE = 'B'")
                                             .arg(t("DEMATLGR")),
                                         {{QStringLiteral("S"), s.text(0)}})
                                   .toDouble();
        n += db.exec(QStringLiteral("INSERT INTO %1 (SCROLLNO, DDATE, SCROLLDATE, CLIENTCD, CLIENTTO, SCRIPCD, ISINCODE, DEBIT,"
                                    " CREDIT, TRXTYPE, DPCODE) VALUES ('BENRCPT', :D, :D, 'BEN01', 'BEN01', :S, :I, :Q, 0, 'B', :A)")
                         .arg(t("DEMATLGR")),
                     {{QStringLiteral("D"), received},
                      {QStringLiteral("S"), s.text(0)},
                      {QStringLiteral("I"), s.text(1)},
                      {QStringLiteral("Q"), 5000.0 - std::min(0.0, balance)},
                      {QStringLiteral("A"), bene->text(0)}});
    }

    PairAccounts a;
    a.clientCd = QStringLiteral("BEN01");
    a.fromBene = bene->text(0);
    a.fromDp = bene->text(1);
    a.toBene = pledgee->text(0);
    a.toDp = pledgee->text(1);
    const auto pledgeOn = [&](const QDate& day, const Row& client, const QString& agreement, std::vector<PairLine> lines,
                              PairKind kind = PairKind::Pledge) {
        a.date = a.scrollDate = day;
        a.clientTo = client.text(0);
        a.agreementNo = agreement;
        n += 2 * postPairs(db, owner, kind, a, lines);
    };
    const auto scrip = [&](int i) { return scrips[size_t(i)]; };
    pledgeOn(earlier, clients[0], QStringLiteral("AGR/001"),
             {{scrip(0).text(0), scrip(0).text(1), 1200, QStringLiteral("DOC-101"), QStringLiteral("1")},
              {scrip(1).text(0), scrip(1).text(1), 750, QStringLiteral("DOC-101"), QStringLiteral("1")}});
    pledgeOn(lastDay, clients[1], QStringLiteral("AGR/002"),
             {{scrip(2).text(0), scrip(2).text(1), 1234, QStringLiteral("DOC-102"), QStringLiteral("2")},
              {scrip(3).text(0), scrip(3).text(1), 500, QString(), QStringLiteral("2")}});
    pledgeOn(lastDay, clients[2], QStringLiteral("AGR/003"),
             {{scrip(1).text(0), scrip(1).text(1), 300, QStringLiteral("DOC-103"), QStringLiteral("3")}});
    // Part of the first pledge released again.
    pledgeOn(lastDay, clients[0], QStringLiteral("AGR/001"),
             {{scrip(0).text(0), scrip(0).text(1), 200, QStringLiteral("DOC-101"), QStringLiteral("1")}}, PairKind::Release);
    return n;
}

}  // namespace tamvex
