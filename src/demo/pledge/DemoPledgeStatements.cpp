#include "demo/pledge/DemoPledgeStatements.h"

#include "platform/db/Db.h"
#include "platform/db/Names.h"
#include "platform/db/Sequences.h"

namespace tamvex {

qint64 addPledgeStatementDemoRows(Db& db, const QString& owner, const std::vector<QDate>& days)
{
    if (days.empty()) return 0;
    const auto t = [&](const char* name) { return qualified(owner, QString::fromLatin1(name)); };
    const QDate last = days.back();
    const QString sett = db.scalar(QStringLiteral("SELECT MAX(SETTNO) FROM %1 WHERE SETTNO LIKE 'NN%' AND PERIODFROM <= :D")
                                       .arg(t("SETTFILE")),
                                   {{QStringLiteral("D"), last}})
                             .toString();
    if (sett.isEmpty()) return 0;
    // The last clients with a depository account (the first ones serve other demo rows).
    const std::vector<Row> clients =
        db.rows(QStringLiteral("SELECT PAR_CODE FROM %1 WHERE GROUPCODE = 'Sundry Debtors/Creditors' AND DPCODE IS NOT NULL"
                               " ORDER BY PAR_CODE DESC LIMIT 6")
                    .arg(t("PARTYMST")));
    const std::vector<Row> scrips =
        db.rows(QStringLiteral("SELECT SH_CODE, ISINCODE FROM %1 WHERE ISINCODE IS NOT NULL ORDER BY SH_CODE LIMIT 2").arg(t("SHAREMST")));
    if (scrips.empty()) return 0;
    // Each open obligation is booked as a pair with the market's leg, on a control number.
    std::vector<qint64> controls;
    for (size_t i = 0; i < clients.size(); ++i) controls.push_back(sequences::nextval(db, owner, QStringLiteral("SYSDBSEQUENCE")));
    auto b = db.bulkInsert(t("DEMATLGR"), {"SCROLLNO", "DDATE", "CLIENTCD", "CLIENTTO", "SCRIPCD", "ISINCODE", "DEBIT", "CREDIT",
                                           "SETTNO", "TRXTYPE", "CONTROLNO"});
    qint64 rows = 0;
    for (size_t i = 0; i < clients.size(); ++i) {
        const QString code = clients[i].text(0);
        const Row& s = scrips[i % scrips.size()];
        const double obligation = 100 + 10.0 * double(i);
        // The obligation still open, some stock in the beneficiary account, and a margin pledge.
        b->add({QVariant(), last, code, code, s.text(0), s.text(1), obligation, 0.0, sett, QStringLiteral("C"), controls[i]});
        b->add({QVariant(), last, QStringLiteral("CMKT"), QStringLiteral("CMKT"), s.text(0), s.text(1), 0.0, obligation, sett,
                QStringLiteral("C"), controls[i]});
        if (i % 2 == 0)
            b->add({QStringLiteral("DEMOBEN"), last.addDays(-7), code, code, s.text(0), s.text(1), 20.0, 0.0, QVariant(),
                    QStringLiteral("B"), QVariant()});
        b->add({QStringLiteral("MPLG"), last.addDays(-7), QStringLiteral("PLG-MRG"), code, s.text(0), s.text(1), 40.0 + 30.0 * double(i),
                0.0, QVariant(), i % 3 == 2 ? QStringLiteral("R") : QStringLiteral("M"), QVariant()});
        rows += i % 2 == 0 ? 4 : 3;
    }
    b->finish();
    return rows;
}

}  // namespace tamvex
