#include "registers/funding/ClientFunding.h"

#include "core/schema/OwnTable.h"
#include "core/schema/ParaOptions.h"
#include "core/session/Session.h"
#include "platform/db/PlannerSettings.h"
#include "registers/funding/PeakDay.h"

namespace tamvex::registers {

const TempTable kFundingClientTmp{"FUNDINGCLIENT_TMP",
                                  "PERIODFROM DATE, PAYINDATE DATE, SETTNO VARCHAR2(15), CLIENTCD VARCHAR2(20),"
                                  " BILL_BALANCE NUMBER(20,2), LEDGER_BALANCE NUMBER(20,2)"};

namespace {

// SQLite's copy of the ledger rows of the work table's clients, up to their last pay-in date.
const TempTable kFundingLedgerTmp{"FUNDINGLEDGER_TMP", "PARTY_CD VARCHAR2(20), WDATE DATE, AMOUNT NUMBER(20,2)",
                                  {{"FUNDINGLEDGER_TMP_IX1", "PARTY_CD, WDATE, AMOUNT"}}};

constexpr const char* kFundingAmount =
    "CASE WHEN LEDGER_BALANCE < BILL_BALANCE THEN BILL_BALANCE ELSE LEDGER_BALANCE END";

// The considered rows with their funding amount, the firm's own clients left out.
QString considered(const QStringList& proClients, Binds& binds)
{
    QString notPro;
    if (!proClients.isEmpty()) {
        QStringList marks;
        for (int i = 0; i < proClients.size(); ++i) {
            const QString name = QStringLiteral("PRO%1").arg(i);
            marks << QLatin1Char(':') + name;
            binds.push_back({name, proClients[i]});
        }
        notPro = QStringLiteral(" AND CLIENTCD NOT IN (%1)").arg(marks.join(QStringLiteral(", ")));
    }
    return QStringLiteral("SELECT PERIODFROM, PAYINDATE, SETTNO, CLIENTCD, BILL_BALANCE, LEDGER_BALANCE, %1 AS FUNDING_AMOUNT"
                          " FROM %2 WHERE LEDGER_BALANCE < 0%3")
        .arg(QLatin1String(kFundingAmount), QLatin1String(kFundingClientTmp.name), notPro);
}

QString settlementPattern(const FundingOptions& o) { return o.exchange.left(1) + QLatin1Char('%'); }

}  // namespace

QDate latestNgPayin(Session& session, const QDate& from, const QDate& to)
{
    const auto row = session.db().first(
        QStringLiteral("SELECT MAX(PAYINDATE) FROM %1 WHERE SETTNO LIKE 'NG%' AND PERIODFROM BETWEEN :F AND :T")
            .arg(session.table(QStringLiteral("SETTFILE"))),
        {{"F", from}, {"T", to}});
    return row ? row->date(0) : QDate();
}

qint64 calculateClientFunding(Session& session, const FundingOptions& o)
{
    Db& db = session.db();
    const bool all = o.exchange == QLatin1String("ALL");
    const QString work = QString::fromLatin1(kFundingClientTmp.name);
    const QDate ngPayin = latestNgPayin(session, o.from, o.to);
    Transaction tx(db);
    emptyTempTable(db, kFundingClientTmp);
    Binds binds{{"F", o.from}, {"T", o.to}};
    QString sett;
    if (!all) {
        sett = QStringLiteral(" AND D.SETTNO LIKE :L");
        binds.push_back({"L", settlementPattern(o)});
    }
    const qint64 rows = db.exec(
        QStringLiteral("INSERT INTO %1 (PERIODFROM, PAYINDATE, SETTNO, CLIENTCD, BILL_BALANCE)"
                       " SELECT S.PERIODFROM, S.PAYINDATE, D.SETTNO, D.CLIENTCD, NVL(D.BALANCE, 0)"
                       " FROM %2 D JOIN %3 S ON S.SETTNO = D.SETTNO"
                       " WHERE S.PERIODFROM BETWEEN :F AND :T AND D.BALANCE < -99999%4"
                       " AND D.CLIENTCD NOT IN (SELECT PAR_CODE FROM %5 WHERE BRANCHIND LIKE 'TM%' AND PAR_CODE IS NOT NULL)")
            .arg(work, session.table(QStringLiteral("DELV100")), session.table(QStringLiteral("SETTFILE")), sett,
                 session.table(QStringLiteral("PARTYMST"))),
        binds);
    if (ngPayin.isValid()) {
        // The running balance of the pay-in date, for clients with a ledger row on that date.
        Binds lb{{"F", o.from}, {"T", o.to}, {"NG", ngPayin}};
        QString seg;
        if (!all) {
            seg = QStringLiteral(" AND L.SEGMENT = :SEG");
            lb.push_back({"SEG", o.exchange});
        }
        const QString ledger = session.table(QStringLiteral("PARTYTRN"));
        if (db.engine() == Engine::Postgres) {
            // One pass over the ledger with the bills' clients hashed: through the client index
            // each ledger row is a page read of its own, which at a large firm's size misses
            // memory.
            const HashedJoins hashed(db);
            db.exec(QStringLiteral("UPDATE %1 SET LEDGER_BALANCE = B.BALANCE FROM (SELECT L.PARTY_CD, W.PAYINDATE,"
                                   " ROUND(SUM(NVL(L.CREDIT, 0) - NVL(L.DEBIT, 0)), 2) AS BALANCE"
                                   " FROM (SELECT DISTINCT CLIENTCD, PAYINDATE FROM %1"
                                   " WHERE PAYINDATE BETWEEN :F AND :NG AND PAYINDATE <= :T) W"
                                   " JOIN %2 L ON L.PARTY_CD = W.CLIENTCD AND L.WDATE <= W.PAYINDATE%3 GROUP BY L.PARTY_CD, W.PAYINDATE"
                                   " HAVING MAX(CASE WHEN L.WDATE = W.PAYINDATE THEN 1 ELSE 0 END) = 1) B"
                                   " WHERE B.PARTY_CD = %1.CLIENTCD AND B.PAYINDATE = %1.PAYINDATE")
                        .arg(work, ledger, seg),
                    lb);
        } else {
            // SQLite has no hashed join. The clients' ledger rows are copied in the ledger's
            // stored order, each page read once, and summed from the copy's index: through the
            // client index each ledger row is a page read of its own. The row ids are listed in
            // order, so that the list grows at its end: listed in client order, a list larger than
            // its cache takes a page miss in its temporary file for each entry.
            const QString rowsOf = QString::fromLatin1(kFundingLedgerTmp.name);
            emptyTempTable(db, kFundingLedgerTmp);
            // Indexed after the load: rows added to an indexed copy cost twice as much.
            db.exec(QStringLiteral("DROP INDEX IF EXISTS temp.%1").arg(QLatin1String(kFundingLedgerTmp.indexes.front().name)));
            db.exec(QStringLiteral("INSERT INTO %1 (PARTY_CD, WDATE, AMOUNT) SELECT L.PARTY_CD, L.WDATE, NVL(L.CREDIT, 0) - NVL(L.DEBIT, 0)"
                                   " FROM %2 L WHERE L.ROWID IN (SELECT K.ROWID FROM (SELECT CLIENTCD, MAX(PAYINDATE) AS LAST FROM %3"
                                   " WHERE PAYINDATE BETWEEN :F AND :NG AND PAYINDATE <= :T GROUP BY CLIENTCD) C"
                                   " JOIN %2 K ON K.PARTY_CD = C.CLIENTCD AND K.WDATE <= C.LAST ORDER BY K.ROWID)%4")
                        .arg(rowsOf, ledger, work, seg),
                    lb);
            indexTempTable(db, kFundingLedgerTmp);
            db.exec(QStringLiteral("UPDATE %1 SET LEDGER_BALANCE = (SELECT ROUND(SUM(L.AMOUNT), 2)"
                                   " FROM %2 L WHERE L.PARTY_CD = %1.CLIENTCD AND L.WDATE <= %1.PAYINDATE)"
                                   " WHERE PAYINDATE BETWEEN :F AND :NG AND PAYINDATE <= :T"
                                   " AND EXISTS (SELECT 1 FROM %2 L WHERE L.PARTY_CD = %1.CLIENTCD AND L.WDATE = %1.PAYINDATE)")
                        .arg(work, rowsOf),
                    {{"F", o.from}, {"T", o.to}, {"NG", ngPayin}});
        }
    }
    tx.commit();
    return rows;
}

QStringList proClientCodes(Session& session)
{
    ensureColumns(session, kParaOptions);
    const auto r = session.db().first(QStringLiteral("SELECT PRO_CLIENT FROM %1 LIMIT 1").arg(session.table(QStringLiteral("PARA"))));
    const QString text = r ? r->text(0) : QString();
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char(','));
}

FundingQuery fundingSummaryQuery(const QStringList& proClients)
{
    FundingQuery q;
    q.sql = QStringLiteral("SELECT PERIODFROM, PAYINDATE, SUM(BILL_BALANCE) AS BILL_BALANCE, SUM(LEDGER_BALANCE) AS LEDGER_BALANCE,"
                           " SUM(FUNDING_AMOUNT) AS FUNDING_AMOUNT FROM (%1) C GROUP BY PERIODFROM, PAYINDATE"
                           " ORDER BY SUM(FUNDING_AMOUNT), PERIODFROM, PAYINDATE")
                .arg(considered(proClients, q.binds));
    return q;
}

FundingQuery fundingDetailsQuery(const QStringList& proClients)
{
    FundingQuery q;
    q.sql = QStringLiteral("SELECT PERIODFROM, PAYINDATE, CLIENTCD, BILL_BALANCE, LEDGER_BALANCE, FUNDING_AMOUNT FROM (%1) C"
                           " ORDER BY PERIODFROM, PAYINDATE, CLIENTCD")
                .arg(considered(proClients, q.binds));
    return q;
}

FundingQuery mtfRunningBalanceQuery(Session& session, const FundingOptions& o)
{
    FundingQuery q;
    q.binds = {{"F", o.from}, {"T", o.to}, {"NG", latestNgPayin(session, o.from, o.to)}};
    QString sett;
    if (o.exchange != QLatin1String("ALL")) {
        sett = QStringLiteral(" AND L.SETTNO LIKE :L");
        q.binds.push_back({"L", settlementPattern(o)});
    }
    q.sql = QStringLiteral(
                "WITH CODES AS (SELECT DISTINCT MGNCODE AS CODE FROM %1 WHERE MGNCODE IS NOT NULL),"
                " R AS (SELECT L.PARTY_CD, L.WDATE, NVL(L.DEBIT, 0) AS DEBIT, NVL(L.CREDIT, 0) AS CREDIT"
                " FROM %2 L JOIN CODES C ON C.CODE = L.PARTY_CD WHERE L.WDATE BETWEEN :F AND :T%3"
                " UNION ALL SELECT C.CODE, D.LEDGER_DATE, 0, 0 FROM CODES C"
                " CROSS JOIN (SELECT DISTINCT LEDGER_DATE FROM %4 WHERE LEDGER_DATE BETWEEN :F AND :T) D),"
                " G AS (SELECT PARTY_CD, WDATE, SUM(DEBIT) AS DEBIT, SUM(CREDIT) AS CREDIT FROM R GROUP BY PARTY_CD, WDATE)"
                " SELECT WDATE, PARTY_CD, DEBIT, CREDIT, RUNNING_BALANCE FROM"
                " (SELECT WDATE, PARTY_CD, DEBIT, CREDIT, ROUND(SUM(CREDIT - DEBIT) OVER (PARTITION BY PARTY_CD ORDER BY WDATE), 2)"
                " AS RUNNING_BALANCE FROM G) X WHERE WDATE <= :NG ORDER BY PARTY_CD, WDATE")
                .arg(session.table(QStringLiteral("PARTYMST")), session.table(QStringLiteral("PARTYTRN")), sett,
                     session.table(QStringLiteral("TMP_DATE")));
    return q;
}

FundingTotals fundingTotals(Session& session, const QStringList& proClients)
{
    Db& db = session.db();
    FundingTotals t;
    Binds binds;
    const QString rows = considered(proClients, binds);
    t.peakDay = peakOfDailyTotals(db,
                                  QStringLiteral("SELECT PERIODFROM AS DAY, SUM(FUNDING_AMOUNT) AS TOTAL FROM (%1) C"
                                                 " GROUP BY PERIODFROM, PAYINDATE")
                                      .arg(rows),
                                  binds)
                    .day;
    t.clients = db.scalar(QStringLiteral("SELECT COUNT(DISTINCT CLIENTCD) FROM (%1) C WHERE FUNDING_AMOUNT < -99999").arg(rows), binds)
                    .toLongLong();
    if (t.peakDay.isValid()) {
        binds.push_back({"PD", t.peakDay});
        t.peakAmount = db.scalar(QStringLiteral("SELECT NVL(SUM(FUNDING_AMOUNT), 0) FROM (%1) C"
                                                " WHERE FUNDING_AMOUNT < -99999 AND PERIODFROM = :PD")
                                     .arg(rows),
                                 binds)
                           .toDouble();
    }
    return t;
}

QString fundingFileName(const QDate& to, const char* suffix)
{
    return to.toString(QStringLiteral("dd-MM-yyyy")) + QLatin1String(suffix);
}

}  // namespace tamvex::registers
