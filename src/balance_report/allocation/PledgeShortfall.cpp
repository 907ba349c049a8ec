#include "balance_report/allocation/PledgeShortfall.h"

#include <QHash>
#include <QStringList>
#include <vector>

#include "balance_report/allocation/BalanceWork.h"
#include "balance_report/files/RepledgeImport.h"
#include "balance_report/tables/BalanceTables.h"
#include "core/rules/ReplaceRows.h"
#include "core/schema/ClearingImportTables.h"
#include "core/schema/PledgeStatementTables.h"
#include "core/schema/TempTable.h"
#include "core/session/Session.h"
#include "platform/db/Catalog.h"
#include "platform/db/Db.h"
#include "platform/db/Ddl.h"

namespace tamvex::balance {

namespace {

const TempTable kCharges{"WK_BAL_CHARGE", "CODE VARCHAR2(40), CHRG NUMBER(14,2)"};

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
    const Binds d{{QStringLiteral("D"), in.date}};
    Transaction tx(db);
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
            if (!margins.contains(code)) continue;
            Decimal8 charge = margins.value(code) * Decimal8::fromText(QStringLiteral("0.75")) - pledged.value(code);
            if (charge.sign() < 0) charge = Decimal8();
            rows->add({code, charge.rounded(2).toDouble()});
        }
        rows->finish();
    }
    db.exec(QStringLiteral("UPDATE %1 SET CHRG = (SELECT W.CHRG FROM %2 W WHERE W.CODE = %3.CODE)")
                .arg(master, QString::fromLatin1(kCharges.name), QString::fromLatin1(kEnBalMst.name)));

    // The day's rows: the ledger and collateral balance of each code, not below 0.
    db.exec(QStringLiteral("INSERT INTO %1 (WDATE, CLIENTCD, EXCH, BALMAX, ACTYPE)"
                           " SELECT :D, B.CODE, 'UPD', CASE WHEN SUM(B.BAL) > 0 THEN ROUND(SUM(B.BAL), 2) ELSE 0 END, 'C'"
                           " FROM (SELECT CODE, BAL FROM %2 WHERE WDATE = :D UNION ALL SELECT CODE, COLL FROM %3 WHERE WDATE = :D) B"
                           " WHERE B.CODE IS NOT NULL GROUP BY B.CODE")
                .arg(final, session.table(QStringLiteral("DRCRCODE_REAL")), session.table(QStringLiteral("EN_MTFCOLL"))),
            d);
    ddl::analyze(db, session.USER, QString::fromLatin1(kEnPeakFinalN.name));
    if (!in.finBal)
        db.exec(QStringLiteral("UPDATE %1 SET BALMAX = M.CHRG FROM (SELECT CODE, SUM(CHRG) CHRG FROM %2 GROUP BY CODE) M"
                               " WHERE %3.WDATE = :D AND M.CODE = %3.CLIENTCD")
                    .arg(final, master, QString::fromLatin1(kEnPeakFinalN.name)),
                d);

    // Segments: the client's active registration that comes first in the client-percentage
    // master, taken in descending order of percentage (equal percentages by segment code).
    QStringList order;
    for (const Row& r : db.rows(QStringLiteral("SELECT EXC FROM %1 WHERE BAL_RATIO <> 0 AND EXC IS NOT NULL GROUP BY EXC"
                                               " ORDER BY MAX(BAL_RATIO) DESC, EXC")
                                    .arg(session.table(kEnBalRatioCl.name))))
        order << r.text(0);
    const Binds du{{QStringLiteral("D"), in.date}, {QStringLiteral("U"), in.ucc}};
    const QString row = QString::fromLatin1(kEnPeakFinalN.name);
    const QString open = QStringLiteral("%1.WDATE = :D AND %1.EXCH = 'UPD'").arg(row);
    if (!order.isEmpty()) {
        // Each client's best place in that order among its active registrations, then the
        // segment of that place.
        Binds b = du;
        QStringList in1, rank, back;
        for (int i = 0; i < order.size(); ++i) {
            b.push_back({QStringLiteral("S%1").arg(i), order[i]});
            in1 << QStringLiteral(":S%1").arg(i);
            rank << QStringLiteral("WHEN :S%1 THEN %1").arg(i);
            back << QStringLiteral("WHEN %1 THEN :S%1").arg(i);
        }
        db.exec(QStringLiteral("UPDATE %1 SET EXCH = CASE M.PLACE %2 END FROM (SELECT CODE, MIN(CASE SEG %3 END) PLACE FROM %4"
                               " WHERE TDATE = :U AND ACTIVE = 'Y' AND SEG IN (%5) GROUP BY CODE) M"
                               " WHERE M.CODE = %6.CLIENTCD AND %7")
                    .arg(final, back.join(QLatin1Char(' ')), rank.join(QLatin1Char(' ')), ucc, in1.join(QStringLiteral(", ")), row, open),
                b);
    }
    db.exec(QStringLiteral("UPDATE %1 SET EXCH = M.SEG FROM (SELECT CODE, MIN(SEG) SEG FROM %2 WHERE TDATE = :U GROUP BY CODE) M"
                           " WHERE M.CODE = %3.CLIENTCD AND %4")
                .arg(final, ucc, row, open),
            du);
    db.exec(QStringLiteral("UPDATE %1 SET EXCH = NULL WHERE WDATE = :D AND EXCH = 'UPD'").arg(final), d);
    db.exec(QStringLiteral("UPDATE %1 SET ACTYPE = 'P' WHERE WDATE = :D AND CLIENTCD = :MEM").arg(final),
            {{QStringLiteral("D"), in.date}, {QStringLiteral("MEM"), in.memberId}});
    tx.commit();
}

}  // namespace tamvex::balance
