#include "supervision/report/lists/Mismatch.h"

#include "core/Session.h"
#include "platform/db/Db.h"
#include "supervision/report/ReportTables.h"
#include "supervision/report/ScreenSupport.h"
#include "supervision/report/statement/UploadFiles.h"

namespace tamvex::report {

MismatchDays mismatchDays(const QDate& posted, const QDate& real)
{
    if (!real.isValid()) return {posted, QDate()};
    if (posted > real) return {real, posted.addDays(-1)};
    if (posted < real) return {posted, real.addDays(-1)};
    return {posted, posted.addDays(-1)};
}

namespace mismatch_rows {

struct Voucher {
    QVariantList values;  // PARTY_CD ... CONTROLAC, as MISMATCH_TB takes them after TDATE
    QDate first;
    QDate last;
};

QString accountFilter(MismatchSide side)
{
    return side == MismatchSide::BankGroup
               ? QStringLiteral("A.GROUPLEVEL3 IN ('CLIENT', 'SETTLEMENT')")
               : QStringLiteral("A.GROUPCODE = 'Sundry Debtors/Creditors' AND A.GROUPCODE = A.GROUPLEVEL1"
                                " AND A.GROUPLEVEL3 IS NULL");
}

// The bank voucher rows of one ledger that some day of the range lists.
QString ledgerSelect(Session& session, const char* ledger, MismatchSide side)
{
    return QStringLiteral("SELECT T.PARTY_CD, T.WDATE, T.NARR, T.DEBIT, T.CREDIT, T.BILLNO, T.CHQNO, T.VALUE_DATE,"
                          " T.REALDATE, T.ETAX_CLIENT FROM %1 T JOIN %2 A ON A.PAR_CODE = T.PARTY_CD"
                          " WHERE T.TRN_TYPE = 'V' AND T.BILLNO LIKE 'B%' AND %3"
                          " AND (T.WDATE <= :T OR T.REALDATE <= :T)"
                          " AND (T.REALDATE IS NULL OR T.WDATE > :F OR T.REALDATE > :F)")
        .arg(session.table(QLatin1String(ledger)), session.table(QStringLiteral("PARTYMST")), accountFilter(side));
}

}  // namespace mismatch_rows

qint64 computeMismatch(Session& session, const QDate& from, const QDate& to, MismatchSide side)
{
    if (!from.isValid() || !to.isValid()) throw Refusal(QStringLiteral("Invalid Date"));
    if (from > to) return 0;
    ensureTable(session, kMismatchTb);
    Db& db = session.db();

    // One reading of both ledgers; each voucher keeps the days of the range that list it.
    std::vector<mismatch_rows::Voucher> vouchers;
    Result r = db.query(mismatch_rows::ledgerSelect(session, "PARTYTRN", side) + QStringLiteral(" UNION ALL ") +
                            mismatch_rows::ledgerSelect(session, "PARTYTRN_OPN", side),
                        {{QStringLiteral("F"), from}, {QStringLiteral("T"), to}});
    while (r.next()) {
        const Row& row = r.row();
        const MismatchDays days = mismatchDays(row.date(1), row.date(8));
        mismatch_rows::Voucher v;
        v.first = std::max(days.first, from);
        v.last = days.last.isValid() ? std::min(days.last, to) : to;
        if (v.first > v.last) continue;
        for (int i = 0; i < row.size(); ++i) v.values << row.value(i);
        vouchers.push_back(std::move(v));
    }

    const QString table = session.table(QStringLiteral("MISMATCH_TB"));
    Transaction tx(db);
    db.exec(QStringLiteral("DELETE FROM %1 WHERE TDATE >= :F AND TDATE <= :T").arg(table),
            {{QStringLiteral("F"), from}, {QStringLiteral("T"), to}});
    auto insert = db.bulkInsert(table, {QStringLiteral("TDATE"), QStringLiteral("PARTY_CD"), QStringLiteral("WDATE"),
                                        QStringLiteral("NARR"), QStringLiteral("DEBIT"), QStringLiteral("CREDIT"),
                                        QStringLiteral("BILLNO"), QStringLiteral("CHQNO"), QStringLiteral("VALUE_DATE"),
                                        QStringLiteral("REALDATE"), QStringLiteral("CONTROLAC")});
    for (const mismatch_rows::Voucher& v : vouchers)
        for (QDate d = v.first; d <= v.last; d = d.addDays(1)) insert->add(QVariantList{d} + v.values);
    const qint64 stored = insert->finish();
    tx.commit();
    return stored;
}

QStringList mismatchHeadings()
{
    return {QStringLiteral("TDATE"),  QStringLiteral("CODE"),   QStringLiteral("WDATE"),      QStringLiteral("NARR"),
            QStringLiteral("DEBIT"),  QStringLiteral("CREDIT"), QStringLiteral("BILLNO"),     QStringLiteral("VALUE DATE"),
            QStringLiteral("REAL DATE"), QStringLiteral("CONTROL A/C")};
}

std::vector<QStringList> mismatchRows(Session& session, const QDate& from, const QDate& to)
{
    ensureTable(session, kMismatchTb);
    std::vector<QStringList> out;
    Result r = session.db().query(QStringLiteral("SELECT TDATE, PARTY_CD, WDATE, NARR, DEBIT, CREDIT, BILLNO, VALUE_DATE,"
                                                 " REALDATE, CONTROLAC FROM %1 WHERE TDATE >= :F AND TDATE <= :T"
                                                 " ORDER BY TDATE, PARTY_CD, WDATE")
                                      .arg(session.table(QStringLiteral("MISMATCH_TB"))),
                                  {{QStringLiteral("F"), from}, {QStringLiteral("T"), to}});
    const auto day = [](const Row& row, int i) { return row.isNull(i) ? QString() : dateText(row.date(i)); };
    while (r.next()) {
        const Row& row = r.row();
        out.push_back({day(row, 0), row.text(1), day(row, 2), row.text(3), plainAmount(row.num(4)), plainAmount(row.num(5)),
                       row.text(6), day(row, 7), day(row, 8), row.text(9)});
    }
    return out;
}

QString mismatchExportName(const QDate& to)
{
    return QStringLiteral("Enh_Mismatch_Record_") + to.toString(QStringLiteral("ddMMyyyy")) + QStringLiteral(".xls");
}

}  // namespace tamvex::report
