#include "supervision/report/lists/Mismatch.h"

#include "core/rules/ReplaceRows.h"
#include "core/screen/ScreenSupport.h"
#include "core/session/Session.h"
#include "platform/db/Db.h"
#include "platform/db/Ddl.h"
#include "platform/db/Dialect.h"
#include "platform/db/Names.h"
#include "platform/db/PlannerSettings.h"
#include "supervision/report/ReportTables.h"
#include "supervision/report/statement/UploadFiles.h"

namespace tamvex::supv {

namespace mismatch_rows {

QString accountFilter(MismatchSide side)
{
    return side == MismatchSide::BankGroup
               ? QStringLiteral("A.GROUPLEVEL3 IN ('CLIENT', 'SETTLEMENT')")
               : QStringLiteral("A.GROUPCODE = 'Sundry Debtors/Creditors' AND A.GROUPCODE = A.GROUPLEVEL1"
                                " AND A.GROUPLEVEL3 IS NULL");
}

// The bank voucher rows of one ledger that some day of the range can list, read in stored
// order: a bank account's rows are a large part of the ledger.
QString ledgerSelect(Session& session, const char* ledger, MismatchSide side)
{
    return QStringLiteral("SELECT T.PARTY_CD, T.WDATE, T.NARR, T.DEBIT, T.CREDIT, T.BILLNO, T.CHQNO, T.VALUE_DATE,"
                          " T.REALDATE, T.ETAX_CLIENT FROM %1 T%2"
                          " WHERE T.TRN_TYPE = 'V' AND T.BILLNO LIKE 'B%' AND T.PARTY_CD IN (SELECT A.PAR_CODE FROM %3 A WHERE %4)"
                          " AND (T.WDATE <= :T OR T.REALDATE <= :T)"
                          " AND (T.REALDATE IS NULL OR T.WDATE > :F OR T.REALDATE > :F)")
        .arg(session.table(QLatin1String(ledger)), dialect::fullScan(session.db().engine()),
             session.table(QStringLiteral("PARTYMST")), accountFilter(side));
}

}  // namespace mismatch_rows

qint64 computeMismatch(Session& session, const QDate& from, const QDate& to, MismatchSide side)
{
    if (!from.isValid() || !to.isValid()) throw kit::Refusal(QStringLiteral("Invalid Date"));
    if (from > to) return 0;
    ensureTable(session, kMismatchTb);
    Db& db = session.db();

    // The days of the range, one bound date each.
    Binds binds{{QStringLiteral("F"), from}, {QStringLiteral("T"), to}};
    QStringList days;
    int n = 0;
    for (QDate d = from; d <= to; d = d.addDays(1), ++n) {
        days << QStringLiteral("SELECT :D%1 AS DAY").arg(n);
        binds.push_back({QStringLiteral("D%1").arg(n), d});
    }
    // A voucher is listed on a day when its posting and real dates fall on either side of it.
    // The ledgers are read once, into V.
    const QString table = session.table(QStringLiteral("MISMATCH_TB"));
    const QString insert =
        QStringLiteral("WITH V AS MATERIALIZED (%2 UNION ALL %3)"
                       " INSERT INTO %1 (TDATE, PARTY_CD, WDATE, NARR, DEBIT, CREDIT, BILLNO, CHQNO, VALUE_DATE, REALDATE,"
                       " CONTROLAC) SELECT D.DAY, V.PARTY_CD, V.WDATE, V.NARR, V.DEBIT, V.CREDIT, V.BILLNO, V.CHQNO,"
                       " V.VALUE_DATE, V.REALDATE, V.ETAX_CLIENT FROM V JOIN (%4) D"
                       " ON (V.WDATE > D.DAY AND V.REALDATE <= D.DAY)"
                       " OR (V.WDATE <= D.DAY AND (V.REALDATE > D.DAY OR V.REALDATE IS NULL))")
            .arg(table, mismatch_rows::ledgerSelect(session, "PARTYTRN", side),
                 mismatch_rows::ledgerSelect(session, "PARTYTRN_OPN", side), days.join(QStringLiteral(" UNION ALL ")));
    Transaction tx(db);
    ddl::workMemory(db, 256);
    RowReplace(session, {QStringLiteral("Show"), runPeriodText(from, to)}).lockPeriod(table, from, to);
    const Binds range{{QStringLiteral("F"), from}, {QStringLiteral("T"), to}};
    const QString inRange = QStringLiteral("TDATE >= :F AND TDATE <= :T");
    // The range's rows go and come back; the rows of other days stay. When those are no more
    // than the rows replaced, and this login may change the table, the index is dropped first
    // and built once over the new rows rather than kept row by row. The owner holds the table
    // against other writers while it counts (SQLite writes one at a time anyway); readers of the
    // table wait for the run's end only when it drops the index.
    const bool owner = ddl::mayChange(db, session.USER, QString::fromLatin1(kMismatchTb.name));
    if (owner && db.engine() == Engine::Postgres) db.exec(QStringLiteral("LOCK TABLE %1 IN EXCLUSIVE MODE").arg(table));
    const qint64 replaced = db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(table, inRange), range).toLongLong();
    Binds upTo = range;
    upTo.push_back({QStringLiteral("K"), replaced + 1});
    const qint64 kept = db.scalar(QStringLiteral("SELECT COUNT(*) FROM (SELECT 1 FROM %1 WHERE TDATE < :F OR TDATE > :T OR TDATE IS NULL"
                                                 " LIMIT :K) K")
                                      .arg(table),
                                  upTo)
                            .toLongLong();
    const bool rebuild = owner && kept <= replaced;
    if (rebuild)
        for (const OwnIndex& index : kMismatchTb.indexes)
            db.exec(QStringLiteral("DROP INDEX IF EXISTS %1").arg(qualified(session.USER, QString::fromLatin1(index.name))));
    // With no other day kept the table empties whole (and on PostgreSQL leaves no dead rows).
    if (rebuild && kept == 0)
        db.exec((db.engine() == Engine::Postgres ? QStringLiteral("TRUNCATE TABLE %1") : QStringLiteral("DELETE FROM %1")).arg(table));
    else
        db.exec(QStringLiteral("DELETE FROM %1 WHERE %2").arg(table, inRange), range);
    // SQLite keeps an index it writes row by row cheaper when the rows come in its order.
    const QString order = !rebuild && db.engine() == Engine::Sqlite ? QStringLiteral(" ORDER BY D.DAY, V.PARTY_CD") : QString();
    const qint64 stored = execFullScan(db, insert + order, binds);
    // PostgreSQL sorts the index's keys with the memory of the run's other sorts.
    if (rebuild && db.engine() == Engine::Postgres) db.exec(QStringLiteral("SET LOCAL maintenance_work_mem = '256MB'"));
    if (rebuild)
        for (const OwnIndex& index : kMismatchTb.indexes)
            ddl::createIndex(db, session.USER, QString::fromLatin1(index.name), QString::fromLatin1(kMismatchTb.name),
                             QString::fromLatin1(index.columns).split(QStringLiteral(", ")), index.skipEmptyFirst);
    tx.commit();
    // Each Show replaces a range's rows: the next one plans its delete on the table as it is now.
    ddl::analyze(db, session.USER, QStringLiteral("MISMATCH_TB"));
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
    const auto day = [](const Row& row, int i) { return row.isNull(i) ? QString() : kit::dateText(row.date(i)); };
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

}  // namespace tamvex::supv
