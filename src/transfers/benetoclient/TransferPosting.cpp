#include "transfers/benetoclient/TransferPosting.h"

#include <QTime>
#include <QtDebug>
#include <map>
#include <set>

#include "core/rules/Postings.h"
#include "core/schema/BackOfficeSchema.h"
#include "core/schema/shared_tables/LogTables.h"
#include "core/schema/OwnTable.h"
#include "core/schema/work_tables/TempTable.h"
#include "core/session/Session.h"
#include "platform/db/Db.h"
#include "securities/depository/TransferReasons.h"

namespace tamvex::transfers {

namespace {

// The lines of one save, per connection: what the holding check and the edit updates join.
const TempTable kTransferLines{"TRF_LINES",
                               "BEN VARCHAR2(20), CL VARCHAR2(20), SC VARCHAR2(20), QTY NUMBER(15,3), SLIP VARCHAR2(20)"};

// A leg's text columns whose values must fit the ledger (SQLite would keep what PostgreSQL
// refuses); the first that does not is named.
class LedgerWidths {
public:
    LedgerWidths()
    {
        for (const OwnColumn& c : layoutColumns(kDematLgrLayout))
            if (c.kind == CatalogColumn::Kind::Text) widths_[c.name] = c.length;
    }
    void check(std::initializer_list<std::pair<const char*, const QString*>> values) const
    {
        for (const auto& [column, value] : values) {
            const auto w = widths_.find(QString::fromLatin1(column));
            if (w != widths_.end() && value->size() > w->second)
                throw DbError(QStringLiteral("%1 \"%2\" is longer than %3 characters").arg(QString::fromLatin1(column), *value).arg(w->second));
        }
    }

private:
    std::map<QString, int> widths_;
};

// The lines' accounts, clients and scrips into this connection's TRF_LINES.
template <class Line>
void loadLines(Db& db, const std::vector<Line>& lines, const std::function<QString(const Line&)>& slip)
{
    emptyTempTable(db, kTransferLines);
    auto bulk = db.bulkInsert(QString::fromLatin1(kTransferLines.name), {"BEN", "CL", "SC", "QTY", "SLIP"});
    for (const Line& l : lines) bulk->add({l.beneficiary, l.client, l.scrip, l.qty, slip(l)});
    bulk->finish();
}

// Refuses when a touched holding is now below zero. Line by line (CROSS JOIN keeps the lines
// outside on SQLite), each line's rows found through its client, scrip and account
// (DEMATLGR_IX5). PostgreSQL compares the account as an expression: it cannot see that a firm
// account holds every client's rows of a scrip and would otherwise walk them (DEMATLGR_IX1).
void requireHoldings(Session& session)
{
    Db& db = session.db();
    const QString net = QStringLiteral("SUM(NVL(D.DEBIT, 0) - NVL(D.CREDIT, 0))");
    const QString account = db.engine() == Engine::Postgres ? QStringLiteral("D.CLIENTCD || ''") : QStringLiteral("D.CLIENTCD");
    Result r = db.query(
        QStringLiteral("SELECT T.BEN, T.CL, T.SC, %1 FROM (SELECT DISTINCT BEN, CL, SC FROM %2) T CROSS JOIN %3 D"
                       " WHERE D.CLIENTTO = T.CL AND D.SCRIPCD = T.SC AND %4 = T.BEN AND D.TRXTYPE = 'B'"
                       " GROUP BY T.BEN, T.CL, T.SC HAVING %1 < -0.0005 ORDER BY T.BEN, T.CL, T.SC")
            .arg(net, QString::fromLatin1(kTransferLines.name), session.table(QStringLiteral("DEMATLGR")), account));
    QStringList shortOf;
    while (r.next() && shortOf.size() < 10)
        shortOf << QStringLiteral("%1 / %2 / %3: short by %4")
                       .arg(r.row().text(1), r.row().text(2), r.row().text(0))
                       .arg(-r.row().num(3), 0, 'f', 3);
    if (!shortOf.isEmpty())
        throw TransferRefused(QStringLiteral("The holding no longer covers the quantity (client / scrip / account):\n") +
                              shortOf.join(QLatin1Char('\n')));
}

// The error in hand as a failed save at `step`; a refusal stays what it is. `sql` names the
// statement when the error does not.
[[noreturn]] void rethrowAsSaveError(int step, int row, const QString& sql)
{
    try {
        throw;
    } catch (const TransferRefused&) {
        throw;
    } catch (const DbError& e) {
        throw TransferSaveError(step, row, e.text(), sql.isEmpty() ? e.sql() : sql);
    } catch (const std::exception& e) {
        throw TransferSaveError(step, row, QString::fromUtf8(e.what()), sql);
    }
}

QStringList accountsOf(const auto& lines)
{
    std::set<QString> accounts;
    for (const auto& l : lines) accounts.insert(l.beneficiary);
    return QStringList(accounts.begin(), accounts.end());
}

}  // namespace

const QStringList& transferReasons() { return depository::transferReasons(); }

QString transferReasonCode(const QString& reason) { return reason.left(2).remove(QLatin1Char('-')); }

TransferSaveError::TransferSaveError(int s, int r, const QString& t, const QString& sql)
    : std::runtime_error(t.toStdString()), step(s), row(r), text(t), statement(sql)
{
}

void lockBeneficiaryAccounts(Session& session, const QStringList& accounts, const LockWait& wait)
{
    const QString ledger = session.table(QStringLiteral("DEMATLGR"));
    std::vector<TableKey> keys;
    for (const QString& a : accounts) keys.push_back({ledger, QStringLiteral("BENE|") + a});
    lockTableKeys(session.db(), keys, wait);
}

qint64 postTransfers(Session& session, const TransferPostOptions& o, const std::vector<TransferLine>& lines)
{
    if (lines.empty()) return 0;
    Db& db = session.db();
    static const LedgerWidths widths;
    const QString reason = transferReasonCode(o.reason);
    ensureTempTable(db, kTransferLines);
    int step = 3, row = 0;
    try {
        Transaction tx(db);
        lockBeneficiaryAccounts(session, accountsOf(lines), o.wait);
        std::vector<postings::Movement> moves;
        moves.reserve(lines.size());
        for (const TransferLine& l : lines) {
            step = 4;
            row = l.row;
            postings::Movement m;
            m.debitAccount = l.client;
            m.creditAccount = l.beneficiary;
            m.qty = l.qty;
            m.scrollNo = l.slip;
            m.ddate = o.transferDate;
            m.scripCd = l.scrip;
            m.isinCode = l.isin;
            m.debitTrxType = QStringLiteral("C");
            m.creditTrxType = QStringLiteral("B");
            step = 5;
            widths.check({{"CLIENTCD", &l.beneficiary}, {"CLIENTTO", &l.client}, {"SCRIPCD", &l.scrip}, {"ISINCODE", &l.isin},
                          {"SCROLLNO", &l.slip}, {"CLIENTDP", &o.beneDpId}, {"ACNO", &o.beneClientId},
                          {"TRF_REASON", &reason}, {"PURPOSE", &o.purpose}, {"CONSIDERATION", &o.consideration}});
            m.creditLeg = {l.client, o.beneDpId, o.beneClientId, {}};
            step = 6;
            widths.check({{"CLIENTCD", &l.client}, {"CLIENTTO", &l.beneficiary}, {"CLIENTDP", &l.dpCode}, {"ACNO", &l.acNo}});
            m.debitLeg = {l.beneficiary, l.dpCode, l.acNo, {}};
            m.both = {{QStringLiteral("MKTTO"), QStringLiteral("CC")},
                      {QStringLiteral("TRF_REASON"), reason},
                      {QStringLiteral("PURPOSE"), o.purpose},
                      {QStringLiteral("CONSIDERATION"), o.consideration}};
            moves.push_back(std::move(m));
        }
        const qint64 pairs = postings::postMovements(db, session.USER, moves);
        loadLines<TransferLine>(db, lines, [](const TransferLine& l) { return l.slip; });
        requireHoldings(session);
        tx.commit();
        return pairs;
    } catch (...) {
        rethrowAsSaveError(step, row, {});
    }
}

qint64 saveTransferEdits(Session& session, const TransferKey& key, const std::vector<TransferEditLine>& lines,
                         const LockWait& wait)
{
    if (lines.empty()) return 0;
    Db& db = session.db();
    static const LedgerWidths widths;
    const QString ledger = session.table(QStringLiteral("DEMATLGR"));
    const QString lineTable = QString::fromLatin1(kTransferLines.name);
    ensureTempTable(db, kTransferLines);
    int step = 3;
    const QString* sql = nullptr;
    const Binds binds{{QStringLiteral("TD"), key.date}, {QStringLiteral("REF"), key.reference}};
    // The beneficiary legs of the transfer that a line names, with its account.
    const QString benLeg = QStringLiteral("B.DDATE = :TD AND B.TRXTYPE = 'B' AND B.SCROLLNO = :REF");
    const QString match = QStringLiteral("T.CL = B.CLIENTTO AND T.SC = B.SCRIPCD AND T.BEN = B.CLIENTCD");
    const QString clientSql =
        QStringLiteral("UPDATE %1 AS X SET DEBIT = (SELECT MAX(T.QTY) FROM %1 B JOIN %2 T ON %3 WHERE %4 AND B.CONTROLNO = X.CONTROLNO),"
                       " SCROLLNO = (SELECT MAX(T.SLIP) FROM %1 B JOIN %2 T ON %3 WHERE %4 AND B.CONTROLNO = X.CONTROLNO)"
                       " WHERE X.TRXTYPE = 'C' AND X.DDATE = :TD AND X.SCROLLNO = :REF AND X.CONTROLNO IN"
                       " (SELECT B.CONTROLNO FROM %1 B JOIN %2 T ON %3 WHERE %4)")
            .arg(ledger, lineTable, match, benLeg);
    const QString benSql = QStringLiteral("UPDATE %1 AS B SET CREDIT = (SELECT MAX(T.QTY) FROM %2 T WHERE %3),"
                                          " SCROLLNO = (SELECT MAX(T.SLIP) FROM %2 T WHERE %3)"
                                          " WHERE %4 AND EXISTS (SELECT 1 FROM %2 T WHERE %3)")
                               .arg(ledger, lineTable, match, benLeg);
    try {
        Transaction tx(db);
        lockBeneficiaryAccounts(session, accountsOf(lines), wait);
        for (const TransferEditLine& l : lines) widths.check({{"SCROLLNO", &l.slip}});
        loadLines<TransferEditLine>(db, lines, [](const TransferEditLine& l) { return l.slip; });
        step = 4;
        // The client legs first: they are found through the beneficiary legs as booked.
        sql = &clientSql;
        db.exec(clientSql, binds);
        sql = &benSql;
        const qint64 changed = db.exec(benSql, binds);
        sql = nullptr;
        requireHoldings(session);
        tx.commit();
        return changed;
    } catch (...) {
        rethrowAsSaveError(step, 0, sql ? *sql : QString());
    }
}

void logSaveError(Session& session, const QString& option, const QString& statement)
{
    try {
        ensureTable(session, kErrorLog);
        session.db().exec(QStringLiteral("INSERT INTO %1 (ERRORDATE, ERROR_TIME, OPTION1, LOGINUSER, ERRORSTRING)"
                                         " VALUES (:D, :T, :O, :U, :S)")
                              .arg(session.table(QStringLiteral("ERROR_LOG"))),
                          {{QStringLiteral("D"), session.today()},
                           {QStringLiteral("T"), QTime::currentTime().toString(QStringLiteral("HH:mm:ss"))},
                           {QStringLiteral("O"), option},
                           {QStringLiteral("U"), session.gUserId.toUpper()},
                           {QStringLiteral("S"), statement.left(4000)}});
    } catch (const std::exception& e) {
        qWarning().noquote() << "ERROR_LOG:" << option << e.what() << statement;
    }
}

}  // namespace tamvex::transfers
