#include "balance_report/allocation/PledgeShortfall.h"

#include <QHash>
#include <QStringList>
#include <vector>

#include "balance_report/allocation/BalanceWork.h"
#include "balance_report/files/RepledgeImport.h"
#include "balance_report/tables/BalanceTables.h"
#include "core/rules/ReplaceRows.h"
#include "core/schema/import_tables/ClearingImportTables.h"
#include "core/schema/import_tables/PledgeStatementTables.h"
#include "core/schema/work_tables/TempTable.h"
#include "core/session/Session.h"
#include "platform/db/Catalog.h"
#include "platform/db/Db.h"
#include "platform/db/Ddl.h"

namespace tamvex::balance {

namespace {

const TempTable kCharges{"WK_BAL_CHARGE", "CODE VARCHAR2(40), CHRG NUMBER(14,2)", {{"WK_BAL_CHARGE_IX1", "CODE"}}};

// The peak margin of each master client on the margin date: NSE cash and F&O, and the
// currency business; a client without rows in either has none.
QHash<QString, Decimal8> peakMargins(Session& s, const QDate& m)
{
    QHash<QString, Decimal8> out;
    const QString listed = QStringLiteral("CLIENTCD IN (SELECT CODE FROM %1)").arg(s.table(kEnBalMst.name));
    QStringList parts{QStringLiteral("SELECT CLIENTCD, SUM(PEAKMGN) FROM %1 WHERE WDATE = :M AND EXCHANGE IN ('NSE', 'NFO') AND %2"
                                     " GROUP BY CLIENTCD")
                          .arg(s.table(QStringLiteral("FOMARGIN")), listed)};
    const QString curOwner = s.gCurrDbUser.isEmpty() ? QStringLiteral("CURR") : s.gCurrDbUser;
    if (Catalog(s.db()).tableExists(curOwner, QStringLiteral("CUMARGIN")))
        parts << QStringLiteral("SELECT CLIENTCD, SUM(PEAKMGN) FROM %1 WHERE WDATE = :M AND %2 GROUP BY CLIENTCD")
                     .arg(s.table(QStringLiteral("CUMARGIN"), s.gCurrLink, curOwner), listed);
    for (const QString& sql : parts)
        for (const Row& r : s.db().rows(sql, {{QStringLiteral("M"), m}})) {
            if (r.isNull(1)) continue;
            out[r.text(0)] += Decimal8::fromDouble(r.num(1), 8);
        }
    return out;
}

// The pledged value of each master client on the margin date, the value after limits read
// by its leading number.
QHash<QString, Decimal8> pledgedValues(Session& s, const QDate& m)
{
    QHash<QString, Decimal8> out;
    for (const OwnTable* t : {&kSecPledge, &kCSecPledge}) {
        ensureTable(s, *t);
        for (const Row& r : s.db().rows(QStringLiteral("SELECT CPUCC, NET_VALUE_AFTR_LIMITS FROM %1 WHERE TDATE = :M"
                                                       " AND CPUCC IN (SELECT CODE FROM %2)")
                                             .arg(s.table(t->name), s.table(kEnBalMst.name)),
                                         {{QStringLiteral("M"), m}})) {
            const QString n = leadingNumber(r.text(1));
            if (!n.isEmpty()) out[r.text(0)] += Decimal8::fromText(n);
        }
    }
    return out;
}

}  // namespace

QDate marginDate(Session& session, const QDate& date)
{
    const QDate weekBefore = date.addDays(-7);
    const auto r = session.db().first(QStringLiteral("SELECT MAX(WDATE) FROM %1 WHERE WDATE <= :D").arg(session.table(QStringLiteral("FOMARGIN"))),
                                      {{QStringLiteral("D"), weekBefore}});
    const QDate m = r ? r->date(0) : QDate();
    return m.isValid() ? m : weekBefore;
}

void showdata_KAVRO(Session& session, const ShortfallInputs& in)
{
    for (const OwnTable* t : {&kEnPeakFinalN, &kEnBalMst, &kEnBalRatioCl, &kUccCode}) ensureTable(session, *t);
    requireBalanceTables(session, {QStringLiteral("DRCRCODE_REAL"), QStringLiteral("EN_MTFCOLL"), QStringLiteral("FOMARGIN")});
    Db& db = session.db();
    const QString final = session.table(kEnPeakFinalN.name), master = session.table(kEnBalMst.name);
    const QString ucc = session.table(kUccCode.name);
    Transaction tx(db);
    ddl::workMemory(db, 64);  // the codes are grouped in memory
    RowReplace replace(session, {QStringLiteral("Calc"), runDateText(in.date)});
    replace.replaceDate(final, QStringLiteral("WDATE"), in.date);
    replace.lock(master, {});

    // The charges: 75% of the peak margin less the pledged value, not below 0; nothing for a
    // client with neither.
    const QDate m = marginDate(session, in.date);
    const QHash<QString, Decimal8> margins = peakMargins(session, m);
    const QHash<QString, Decimal8> pledged = pledgedValues(session, m);
    emptyTempTable(db, kCharges);
    {
        auto rows = db.bulkInsert(QString::fromLatin1(kCharges.name), {QStringLiteral("CODE"), QStringLiteral("CHRG")});
        for (const Row& r : db.rows(QStringLiteral("SELECT DISTINCT CODE FROM %1 WHERE CODE IS NOT NULL").arg(master))) {
            const QString code = r.text(0);
            if (!margins.contains(code)) {
                rows->add({code, QVariant()});
                continue;
            }
            Decimal8 charge = margins.value(code) * Decimal8::fromText(QStringLiteral("0.75")) - pledged.value(code);
            if (charge.sign() < 0) charge = Decimal8();
            rows->add({code, charge.rounded(2).toDouble()});
        }
        rows->finish();
    }
    indexTempTable(db, kCharges);
    // Every code has its row there (empty without a margin); a row without a code loses its charge.
    db.exec(QStringLiteral("UPDATE %1 SET CHRG = W.CHRG FROM %2 W WHERE W.CODE = %3.CODE")
                .arg(master, QString::fromLatin1(kCharges.name), QString::fromLatin1(kEnBalMst.name)));
    db.exec(QStringLiteral("UPDATE %1 SET CHRG = NULL WHERE CODE IS NULL AND CHRG IS NOT NULL").arg(master));

    // The day's rows in one statement: the ledger and collateral balance of each code, not
    // below 0 (without "FIN BAL" a master client's charges instead); its segment is its active
    // registration that comes first in the client-percentage master, taken in descending
    // order of percentage (equal percentages by segment code), else its smallest registered
    // segment.
    QStringList order;
    for (const Row& r : db.rows(QStringLiteral("SELECT EXC FROM %1 WHERE BAL_RATIO <> 0 AND EXC IS NOT NULL GROUP BY EXC"
                                               " ORDER BY MAX(BAL_RATIO) DESC, EXC")
                                    .arg(session.table(kEnBalRatioCl.name))))
        order << r.text(0);
    Binds b{{QStringLiteral("D"), in.date}, {QStringLiteral("U"), in.ucc}, {QStringLiteral("MEM"), in.memberId}};
    QString place = QStringLiteral("NULL"), segment = QStringLiteral("U.SEG");
    if (!order.isEmpty()) {
        QStringList rank, back;
        for (int i = 0; i < order.size(); ++i) {
            b.push_back({QStringLiteral("S%1").arg(i), order[i]});
            rank << QStringLiteral("WHEN :S%1 THEN %1").arg(i);
            back << QStringLiteral("WHEN %1 THEN :S%1").arg(i);
        }
        place = QStringLiteral("MIN(CASE WHEN ACTIVE = 'Y' THEN CASE SEG %1 END END)").arg(rank.join(QLatin1Char(' ')));
        segment = QStringLiteral("COALESCE(CASE U.PLACE %1 END, U.SEG)").arg(back.join(QLatin1Char(' ')));
    }
    const QString amount = in.finBal ? QStringLiteral("B.BAL") : QStringLiteral("CASE WHEN M.CODE IS NULL THEN B.BAL ELSE M.CHRG END");
    db.exec(QStringLiteral("INSERT INTO %1 (WDATE, CLIENTCD, EXCH, BALMAX, ACTYPE)"
                           " SELECT :D, B.CODE, %2, %3, CASE WHEN B.CODE = :MEM THEN 'P' ELSE 'C' END"
                           " FROM (SELECT CODE, CASE WHEN SUM(BAL) > 0 THEN ROUND(SUM(BAL), 2) ELSE 0 END BAL"
                           " FROM (SELECT CODE, BAL FROM %4 WHERE WDATE = :D UNION ALL SELECT CODE, COLL FROM %5 WHERE WDATE = :D) L"
                           " WHERE CODE IS NOT NULL GROUP BY CODE) B"
                           " LEFT JOIN (SELECT CODE, SUM(CHRG) CHRG FROM %6 GROUP BY CODE) M ON M.CODE = B.CODE"
                           " LEFT JOIN (SELECT CODE, %7 PLACE, MIN(SEG) SEG FROM %8 WHERE TDATE = :U GROUP BY CODE) U ON U.CODE = B.CODE")
                .arg(final, segment, amount, session.table(QStringLiteral("DRCRCODE_REAL")), session.table(QStringLiteral("EN_MTFCOLL")),
                     master, place, ucc),
            b);
    tx.commit();
}

}  // namespace tamvex::balance
