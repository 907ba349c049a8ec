#include "core/DemoFinBank.h"

#include <map>

#include "core/tables/DailyCollateralTables.h"
#include "platform/db/Db.h"
#include "platform/db/Ddl.h"
#include "platform/db/Names.h"

namespace tamvex {

qint64 addFinBankDemoData(Db& db, const QString& owner, const std::vector<QDate>& days)
{
    if (days.empty()) return 0;
    const auto t = [&](const char* name) { return qualified(owner, QLatin1String(name)); };
    const char* const accounts[][3] = {{"HDFCCLT", "50200012345678", "HDFC0000240"},
                                       {"ICICICLT", "000405012345", "ICIC0000004"},
                                       {"HDFCCLG", "50200087654321", "HDFC0000240"},
                                       {"AXISOWN", "917020012345678", "UTIB0000009"}};
    for (const auto& a : accounts)
        db.exec(QStringLiteral("UPDATE %1 SET BANKACNO1 = :N, IFSCCODE = :I WHERE PAR_CODE = :C").arg(t("PARTYMST")),
                {{QStringLiteral("N"), QLatin1String(a[1])}, {QStringLiteral("I"), QLatin1String(a[2])}, {QStringLiteral("C"), QLatin1String(a[0])}});
    // The 14022022 ledger file reads the option MTM (none in the demo).
    ensureTable(db, owner, kEnOptMtm);
    // The layout the supervision set-up gives TRIAL_LIST.
    ddl::ensureTable(db, owner, QStringLiteral("TRIAL_LIST"),
                     QStringLiteral("RWNM NUMBER(14), WDATE DATE, CODE VARCHAR2(20), DETAIL VARCHAR2(100), AMT NUMBER(14,2),"
                                    " ORD NUMBER(14), NAME VARCHAR2(50)"));
    const QDate last = days.back();
    const QDate first = last.addDays(-5);
    // Per bank account: the balance before the six days, then each day's movement.
    struct Bank {
        QString cls, name;
        double opening = 0;
        std::map<QDate, double> moves;
    };
    std::map<QString, Bank> banks;
    Result rs = db.query(QStringLiteral("SELECT P.PAR_CODE, P.GROUPLEVEL3, P.PAR_NAME, CASE WHEN T.WDATE < :F THEN NULL ELSE T.WDATE END,"
                                        " SUM(NVL(T.CREDIT, 0) - NVL(T.DEBIT, 0)) FROM %1 T JOIN %2 P ON P.PAR_CODE = T.PARTY_CD"
                                        " WHERE P.GROUPLEVEL1 = 'Bank Accounts' AND P.GROUPLEVEL3 IS NOT NULL AND T.WDATE <= :L"
                                        " GROUP BY P.PAR_CODE, P.GROUPLEVEL3, P.PAR_NAME, CASE WHEN T.WDATE < :F THEN NULL ELSE T.WDATE END")
                             .arg(t("PARTYTRN"), t("PARTYMST")),
                         {{QStringLiteral("F"), first}, {QStringLiteral("L"), last}});
    while (rs.next()) {
        const Row& r = rs.row();
        Bank& b = banks[r.text(0)];
        b.cls = r.text(1);
        b.name = r.text(2);
        if (r.isNull(3))
            b.opening += r.num(4);
        else
            b.moves[r.date(3)] += r.num(4);
    }
    auto rows = db.bulkInsert(t("TRIAL_LIST"), {QStringLiteral("WDATE"), QStringLiteral("DETAIL"), QStringLiteral("CODE"),
                                                QStringLiteral("NAME"), QStringLiteral("AMT")});
    for (auto& [code, b] : banks) {
        double balance = b.opening;
        for (QDate d = first; d <= last; d = d.addDays(1)) {
            balance += b.moves[d];
            rows->add({d, b.cls, code, b.name, qRound64(balance * 100) / 100.0});
        }
    }
    // The clients' debit and credit balances of the last day.
    const auto net = db.first(QStringLiteral("SELECT SUM(CASE WHEN B < 0 THEN B ELSE 0 END), SUM(CASE WHEN B > 0 THEN B ELSE 0 END)"
                                             " FROM (SELECT SUM(NVL(T.CREDIT, 0) - NVL(T.DEBIT, 0)) AS B FROM %1 T JOIN %2 P"
                                             " ON P.PAR_CODE = T.PARTY_CD WHERE P.GROUPCODE = 'Sundry Debtors/Creditors'"
                                             " AND T.WDATE <= :L GROUP BY T.PARTY_CD) X")
                                  .arg(t("PARTYTRN"), t("PARTYMST")),
                              {{QStringLiteral("L"), last}});
    const QString summary = QStringLiteral("Net Debtors/Creditors Summary");
    if (net) {
        rows->add({last, summary, QStringLiteral("#"), QStringLiteral("Debtors"), qRound64(net->num(0) * 100) / 100.0});
        rows->add({last, summary, QStringLiteral("#"), QStringLiteral("Creditors"), qRound64(net->num(1) * 100) / 100.0});
    }
    return rows->finish();
}

}  // namespace tamvex
