#include "core/rules/Numbers.h"

#include <algorithm>

#include "core/rules/DateRoutines.h"
#include "core/session/Session.h"
#include "platform/db/Db.h"
#include "platform/db/KeyLock.h"
#include "platform/db/Sequences.h"

namespace tamvex {

namespace {

enum class BillForm { None, Dlv, Cust, Padded };

BillForm billForm(const QString& type)
{
    if (type == QLatin1String("DLV")) return BillForm::Dlv;
    if (type == QLatin1String("CUST")) return BillForm::Cust;
    for (const char* p : {"BPV", "BRV", "CPV", "CRV", "JV", "CN", "DN"})
        if (type.startsWith(QLatin1String(p))) return BillForm::Padded;
    return BillForm::None;
}

}  // namespace

double NextSysDbSequence(Session& session)
{
    return double(sequences::nextval(session.db(), session.USER, QStringLiteral("SYSDBSEQUENCE")));
}

namespace {

// Advances the type's counter by count in one atomic step; the last number drawn.
qint64 drawBillNumbers(Session& session, const QString& billType, qint64 start, qint64 count)
{
    Db& db = session.db();
    const QString table = session.table(QStringLiteral("BILLNOFILE"));
    Transaction tx(db);
    // The lock also covers the first use of a type, when there is no row to lock yet.
    lockUntilCommit(db, QStringLiteral("BILLNOFILE|%1|%2").arg(session.USER, billType));
    const std::vector<Row> drawn = db.rows(
        QStringLiteral("UPDATE %1 SET LASTNO = CASE WHEN LASTNO IS NULL THEN :START ELSE LASTNO + :K END"
                       " WHERE BILLTYPE = :T RETURNING LASTNO")
            .arg(table),
        {{QStringLiteral("START"), start + count - 1}, {QStringLiteral("K"), count}, {QStringLiteral("T"), billType}});
    qint64 n = start + count - 1;
    if (drawn.empty()) {
        db.exec(QStringLiteral("INSERT INTO %1 (BILLTYPE, LASTNO) VALUES (:T, :N)").arg(table),
                {{QStringLiteral("T"), billType}, {QStringLiteral("N"), n}});
    } else {
        n = 0;
        for (const Row& r : drawn) n = std::max(n, r.i64(0));
        if (drawn.size() > 1)  // the same type entered twice: keep its rows in step
            db.exec(QStringLiteral("UPDATE %1 SET LASTNO = :N WHERE BILLTYPE = :T").arg(table),
                    {{QStringLiteral("N"), n}, {QStringLiteral("T"), billType}});
    }
    tx.commit();
    return n;
}

QString billText(BillForm form, qint64 n, const QDate& date)
{
    switch (form) {
    case BillForm::Dlv: return QStringLiteral("DLV%1-%2").arg(n).arg(date.toString(QStringLiteral("ddMM")));
    case BillForm::Cust: return QString::number(n);
    case BillForm::Padded: return QStringLiteral("%1").arg(n, 7, 10, QLatin1Char('0'));
    case BillForm::None: break;
    }
    return {};
}

}  // namespace

QString NextBillNumber(Session& session, const QString& billType, const QDate& date)
{
    const QStringList numbers = NextBillNumbers(session, billType, date, 1);
    return numbers.value(0);
}

QStringList NextBillNumbers(Session& session, const QString& billType, const QDate& date, qint64 count)
{
    const BillForm form = billForm(billType);
    if (form == BillForm::None || count <= 0) return {};
    const qint64 start = form == BillForm::Cust ? 800001 : 1;
    const qint64 last = drawBillNumbers(session, billType, start, count);
    QStringList out;
    out.reserve(count);
    for (qint64 n = last - count + 1; n <= last; ++n) out << billText(form, n, date);
    return out;
}

qint64 NextGstNumber(Session& session, const QString& prefix, const QString& stateCode, const QString& dateText,
                     const QString&, const QString&)
{
    return NextGstNumbers(session, prefix, {stateCode}, dateText).at(stateCode);
}

std::map<QString, qint64> NextGstNumbers(Session& session, const QString& prefix, const QStringList& stateCodes,
                                         const QString& dateText)
{
    const QDate day = ToServerDate(session, dateText);
    const QDate first(day.year(), day.month(), 1);
    const QDate last = first.addMonths(1).addDays(-1);
    Db& db = session.db();
    std::map<QString, qint64> next;
    for (const QString& state : stateCodes) next.emplace(state, 1);
    if (next.empty()) return next;
    if (db.transactionDepth() > 0)
        for (const auto& [state, n] : next)
            lockUntilCommit(db, QStringLiteral("GSTNO|%1|%2|%3|%4")
                                    .arg(session.USER, prefix, state, first.toString(QStringLiteral("MM-yyyy"))));

    Binds binds{{QStringLiteral("F"), first}, {QStringLiteral("L"), last}};
    QString billCondition = QStringLiteral("BILLNO IS NOT NULL");
    if (!prefix.isEmpty()) {
        billCondition = QStringLiteral("SUBSTR(BILLNO, 1, :N) = :P");
        binds.push_back({QStringLiteral("N"), qint64(prefix.size())});
        binds.push_back({QStringLiteral("P"), prefix});
    }
    // One state: its rows only; several: one pass over the month, grouped.
    QString stateCondition = QStringLiteral("DEALING_STATECD IS NOT NULL");
    if (next.size() == 1) {
        stateCondition = QStringLiteral("DEALING_STATECD = :S");
        binds.push_back({QStringLiteral("S"), next.begin()->first});
    }
    for (const Row& r : db.rows(QStringLiteral("SELECT DEALING_STATECD, MAX(GSTNO) FROM %1 WHERE VALUE_DATE >= :F"
                                               " AND VALUE_DATE <= :L AND %2 AND %3 GROUP BY DEALING_STATECD")
                                    .arg(session.table(QStringLiteral("PARTYTRN")), stateCondition, billCondition),
                                binds)) {
        const auto it = next.find(r.text(0));
        if (it != next.end() && !r.isNull(1)) it->second = qint64(r.num(1)) + 1;
    }
    return next;
}

}  // namespace tamvex
