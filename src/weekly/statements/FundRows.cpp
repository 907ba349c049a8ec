#include "weekly/statements/FundRows.h"

#include <cmath>

#include "core/session/Session.h"
#include "core/session/Settings.h"
#include "platform/db/Db.h"
#include "platform/db/Dialect.h"
#include "weekly/exports/ExportText.h"
#include "weekly/shared/BoxLists.h"
#include "weekly/statements/StatementClients.h"
#include "weekly/statements/StatementOptions.h"

namespace tamvex::statements {

namespace fund_rows {

// Every client's statement rows of a large firm, a few hundred MB, sorted in memory.
constexpr int kSortMb = 256;

const QString kBank = QStringLiteral("(t.BILLNO LIKE 'BPV%' OR t.BILLNO LIKE 'BRV%')");
const QString kNotBank = QStringLiteral("(t.BILLNO IS NULL OR (t.BILLNO NOT LIKE 'BPV%' AND t.BILLNO NOT LIKE 'BRV%'))");
const QString kNotMargin = QStringLiteral("(t.TRN_TYPE IS NULL OR t.TRN_TYPE <> 'M')");
const QString kCredit = QStringLiteral("(CASE WHEN t.CREDIT IS NULL THEN 0 ELSE t.CREDIT END)");
const QString kDebit = QStringLiteral("(CASE WHEN t.DEBIT IS NULL THEN 0 ELSE t.DEBIT END)");
const QString kPeriod = QStringLiteral("t.WDATE >= :F AND t.WDATE <= :T");
const QString kBefore = QStringLiteral("t.WDATE < :F");

// "CDS", "COM", "FO" or "CM" from a posting's segment code.
const QString kSegment = QStringLiteral(
    "CASE WHEN SUBSTR(t.SEGMENT, 4, 3) = '-SX' THEN 'CDS' WHEN SUBSTR(t.SEGMENT, 4, 3) = 'COM' THEN 'COM'"
    " WHEN SUBSTR(t.SEGMENT, 2, 2) = 'FO' THEN 'FO' WHEN SUBSTR(t.SEGMENT, 6, 3) = 'COM' THEN 'COM'"
    " WHEN SUBSTR(t.SEGMENT, 2, 3) = 'COM' THEN 'COM' ELSE 'CM' END");
// A bank voucher shows its cheque number.
const QString kBillNo = QStringLiteral("CASE WHEN ") + kBank +
                        QStringLiteral(" AND t.CHQNO IS NOT NULL THEN t.CHQNO ELSE t.BILLNO END");

QString trType(bool dlvBill)
{
    return QStringLiteral(
               "CASE WHEN t.BILLNO LIKE 'BPV%' THEN 'Payment' WHEN t.BILLNO LIKE 'BRV%' THEN 'Receipt'"
               " WHEN t.TRN_TYPE = 'M' THEN 'Margin' WHEN SUBSTR(t.BILLNO, 1, 4) IN ('FDLY', 'OPTD', 'FEXP', 'OPEX', 'DLYM')"
               " THEN 'Bill' ") +
           (dlvBill ? QStringLiteral("WHEN t.BILLNO LIKE 'DLV%' THEN 'Bill' ") : QString()) + QStringLiteral("ELSE 'JV' END");
}

// A voucher realised (on any of its bank rows) in the window.
QString realised(Session& session, const QString& window)
{
    return QStringLiteral("EXISTS (SELECT 1 FROM %1 v WHERE v.WDATE = t.WDATE AND v.BILLNO = t.BILLNO"
                          " AND v.CONTROLNO = t.CONTROLNO AND (v.BILLNO LIKE 'BPV%' OR v.BILLNO LIKE 'BRV%') AND %2)")
        .arg(session.table(QStringLiteral("PARTYTRN")), window);
}

// The conditions every source adds: on the clients c, and on the ledger's rows t.
struct Common {
    QString clients, rows;
    QString all() const { return clients + rows; }
};

// One source of statement rows: a ledger read through the account it belongs to.
struct FundSource {
    QString from;  // the ledger t joined to the clients c
    // The balance before the period, when read otherwise: through this join, or from this
    // ledger summed by account first and the clients joined to the sums.
    QString openingFrom, openingLedger;
    QString where = QStringLiteral("1 = 1");  // on t only when openingLedger is set
    QString opening = kBefore, period = kPeriod;
    QString openingExchange = QStringLiteral("'NSE'");
    QString openingSegment = QStringLiteral("NULL");
    QString exchange = QStringLiteral("t.SEGMENT");
    QString segment = kSegment;
    bool dlvBill = true;
};

QString joined(const QString& ledger, const QString& on, const QString& scan = QString())
{
    return QStringLiteral("%1 t%2 JOIN %3 c ON %4").arg(ledger, scan, QString::fromLatin1(kClientTable), on);
}

// Clients from which the own ledger is read whole for their balances before the period.
constexpr qint64 kWholeLedgerClients = 20000;

// The own ledger's balances before the period. For many clients the ledger is read whole and
// summed by account, the clients joined to the sums: a client looked up for each row took
// 33 s on SQLite and 13 s on PostgreSQL at 20 M rows, against 12 s and 7 s. For a few, on
// SQLite, each client's rows are read through the (PARTY_CD, WDATE) index, the clients
// outside (SQLite keeps a CROSS JOIN's order): its own choice, a walk of the posting date's
// index, took 13 s for one client (0.04 s this way). PostgreSQL plans a few itself.
void ownOpening(Session& session, FundSource& s, const QString& ledger, qint64 clients)
{
    const Engine engine = session.db().engine();
    if (clients >= kWholeLedgerClients)
        s.openingLedger = ledger + QStringLiteral(" t") + dialect::fullScan(engine);
    else if (engine == Engine::Sqlite)
        s.openingFrom = QStringLiteral("%1 c CROSS JOIN %2 t ON c.PAR_CODE = t.PARTY_CD").arg(QString::fromLatin1(kClientTable), ledger);
}

QString sourceSql(const FundSource& s, const Common& common)
{
    const QString amount = kCredit + QStringLiteral(" - ") + kDebit;
    const QString rows =
        QStringLiteral("SELECT c.SEQ AS SEQ, t.WDATE AS WDATE, t.VALUE_DATE AS VALUE_DATE, %1 AS SRCEXCH, %2 AS SEGMENT,"
                       " t.SETTNO AS SETTNO, %3 AS BILLNO, %4 AS TR_TYPE, t.NARR AS NARR, 2 AS FLAG, %5 AS AMOUNT"
                       " FROM %6 WHERE %7 AND %8%9")
            .arg(s.exchange, s.segment, kBillNo, trType(s.dlvBill), amount, s.from, s.where, s.period, common.all());
    const QString opening = QStringLiteral(" UNION ALL SELECT c.SEQ, :F, :F, %1, %2, 'N', 'OP', NULL, 'Opening Bal', 1, ")
                                .arg(s.openingExchange, s.openingSegment);
    if (!s.openingLedger.isEmpty())
        return rows + opening +
               QStringLiteral("ROUND(o.NET, 2) FROM (SELECT t.PARTY_CD AS CODE, SUM(%1) AS NET FROM %2 WHERE %3 AND %4%5"
                              " GROUP BY t.PARTY_CD) o JOIN %6 c ON c.PAR_CODE = o.CODE WHERE ROUND(o.NET, 2) <> 0%7")
                   .arg(amount, s.openingLedger, s.where, s.opening, common.rows, QString::fromLatin1(kClientTable), common.clients);
    return rows + opening +
           QStringLiteral("ROUND(SUM(%1), 2) FROM %2 WHERE %3 AND %4%5 GROUP BY c.SEQ HAVING ROUND(SUM(%1), 2) <> 0")
               .arg(amount, s.openingFrom.isEmpty() ? s.from : s.openingFrom, s.where, s.opening, common.all());
}

// The firm Vandu's bank accounts whose vouchers count by posting date (commodity back office).
QStringList vanduBankAccounts(Session& session)
{
    QStringList codes = weekly::boxCodes(session.settings().value(QStringLiteral("Firms/VanduBankAccounts")));
    codes.removeAll(QString());
    return codes;
}

std::vector<FundSource> capitalSources(Session& session, const StatementOptions& o, qint64 clients)
{
    const QString own = session.table(QStringLiteral("PARTYTRN"));
    const bool realDate = session.gClientPostingDate == QLatin1String("N");
    std::vector<FundSource> sources;
    {  // A own ledger
        FundSource s;
        s.from = joined(own, QStringLiteral("c.PAR_CODE = t.PARTY_CD"));
        ownOpening(session, s, own, clients);
        if (realDate) s.where += QStringLiteral(" AND ") + kNotBank;
        if (!o.includeEpi)
            s.where += QStringLiteral(" AND (t.BILLNO IS NULL OR t.BILLNO NOT LIKE 'EPI%') AND (t.CHQNO IS NULL OR t.CHQNO <> 'EPI')");
        sources.push_back(s);
    }
    if (realDate) {  // B bank vouchers by their real date
        FundSource s;
        s.from = joined(own, QStringLiteral("c.PAR_CODE = t.PARTY_CD"));
        s.where = kBank;
        s.opening = realised(session, QStringLiteral("v.REALDATE < :F"));
        s.period = realised(session, QStringLiteral("v.REALDATE >= :F AND v.REALDATE <= :T"));
        sources.push_back(s);
    }
    auto account = [&](const QString& on) {
        FundSource s;
        s.from = joined(own, on);
        sources.push_back(s);
    };
    if (o.includeMargin) account(QStringLiteral("t.PARTY_CD = c.MARGINACCOUNT"));
    if (o.includeFdr) account(QStringLiteral("t.PARTY_CD = c.FOLINKCODE"));
    if (o.includeEpi)
        account(QStringLiteral("t.PARTY_CD LIKE 'E-%' AND LTRIM(RTRIM(SUBSTR(t.PARTY_CD, 3, 25))) = c.PAR_CODE"));
    if (!o.ignoreMargin) account(QStringLiteral("t.PARTY_CD = c.DAILYMARGINCODE AND c.DAILYMARGINCODE IS NOT NULL"));
    if (!session.gCurrLink.isEmpty()) {  // G currency ledger
        FundSource s;
        s.from = joined(session.table(QStringLiteral("PARTYTRN"), session.gCurrLink, session.gCurrDbUser),
                        QStringLiteral("c.PAR_CODE = t.PARTY_CD"));
        s.dlvBill = false;
        sources.push_back(s);
    }
    if (!session.gComLink.isEmpty() && session.gInclCom == QLatin1String("Y")) {  // H commodity ledger
        FundSource s;
        s.from = joined(session.table(QStringLiteral("PARTYTRN"), session.gComLink, session.gComDbUser),
                        QStringLiteral("c.PAR_CODE = t.PARTY_CD"));
        s.exchange = QStringLiteral("t.EXCHANGE");
        s.openingExchange = QStringLiteral("'COM'");
        s.dlvBill = false;
        sources.push_back(s);
    }
    return sources;
}

std::vector<FundSource> commoditySources(Session& session, const StatementOptions& o, const QString& bankList, qint64 clients)
{
    const QString own = session.table(QStringLiteral("PARTYTRN"));
    const bool realDate = session.gClientPostingDate == QLatin1String("N");
    const bool vandu = session.companyLike(QStringLiteral("VAND"));
    std::vector<FundSource> sources;
    auto add = [&](const QString& on) -> FundSource& {
        FundSource s;
        s.from = joined(own, on);
        s.openingExchange = QStringLiteral("'MCXCOM'");
        s.openingSegment = QStringLiteral("'COM'");
        s.segment = QStringLiteral("'COM'");
        sources.push_back(s);
        return sources.back();
    };
    const QString ownAccount = QStringLiteral("c.PAR_CODE = t.PARTY_CD");
    {  // A own ledger
        FundSource& s = add(ownAccount);
        ownOpening(session, s, own, clients);
        if (realDate) s.where += QStringLiteral(" AND ") + kNotBank;
    }
    if (realDate && vandu) {  // B1 vouchers of the listed bank accounts, by posting date
        FundSource& s = add(ownAccount);
        s.where = kBank + (bankList.isEmpty() ? QStringLiteral(" AND 1 = 0") : QStringLiteral(" AND t.ETAX_CLIENT IN (%1)").arg(bankList));
    }
    if (realDate) {  // B2 the other vouchers, by real date
        FundSource& s = add(ownAccount);
        s.where = kBank;
        if (vandu && !bankList.isEmpty()) s.where += QStringLiteral(" AND (t.ETAX_CLIENT IS NULL OR t.ETAX_CLIENT NOT IN (%1))").arg(bankList);
        s.opening = realised(session, QStringLiteral("v.REALDATE < :F"));
        s.period = realised(session, QStringLiteral("v.REALDATE >= :F AND v.REALDATE <= :T"));
    }
    if (o.includeMargin) {  // C cash-margin accounts of the posting's exchange
        FundSource& s = add(QStringLiteral("1 = 1"));
        s.from = QStringLiteral("%1 t JOIN (SELECT PARTY_CD, EXCHANGE, CASHMARGINACCOUNTCODE FROM %2 GROUP BY PARTY_CD, EXCHANGE,"
                                " CASHMARGINACCOUNTCODE) f ON f.CASHMARGINACCOUNTCODE = t.PARTY_CD AND f.EXCHANGE = t.EXCHANGE"
                                " JOIN %3 c ON c.PAR_CODE = f.PARTY_CD")
                     .arg(own, session.table(QStringLiteral("PARTYMST_FIXES")), QString::fromLatin1(kClientTable));
        s.segment = kSegment;
    }
    if (o.includeFdr) add(QStringLiteral("t.PARTY_CD = c.FDRCODE"));
    if (o.includeEpi) add(QStringLiteral("t.PARTY_CD = c.EXPENSESCODE"));
    return sources;
}

// Pending rows: bank vouchers of the client not cleared by the to date, and bills of the
// period posted after it. Each ledger row once.
QStringList pendingSql(Session& session, const QString& bankList, const QString& common)
{
    const QString shown = QStringLiteral(
        "SELECT c.SEQ, 2, t.WDATE, t.VALUE_DATE, t.SEGMENT, %1, t.SETTNO, %2, %3, t.NARR, 2, %4, %5, %6 FROM %7 WHERE %8%9");
    // Bills posted after the to date are found through the posting date's index: SQLite would
    // otherwise walk the value date's, nearly the whole ledger (about 16 s at 20 M rows).
    const QString bills = dialect::filterOnly(session.db().engine(), QStringLiteral("t.VALUE_DATE")) +
                          QStringLiteral(" <= :T AND t.WDATE > :T");
    QStringList parts;
    if (session.gClientPostingDate == QLatin1String("N")) {
        QString where = kBank + QStringLiteral(" AND t.WDATE <= :T AND (t.REALDATE IS NULL OR t.REALDATE > :T)");
        if (session.gDbMode == QLatin1String("COM") && session.companyLike(QStringLiteral("VAND")) && !bankList.isEmpty())
            where += QStringLiteral(" AND (t.PARTY_CD IS NULL OR t.PARTY_CD NOT IN (%1))").arg(bankList);
        parts << shown.arg(kSegment, kBillNo, trType(true), kDebit + QStringLiteral(" - ") + kCredit, kCredit, kDebit,
                           joined(session.table(QStringLiteral("PARTYTRN")), QStringLiteral("c.PAR_CODE = t.ETAX_CLIENT")),
                           where, common);
    }
    const QString amount = kCredit + QStringLiteral(" - ") + kDebit;
    parts << shown.arg(kSegment, kBillNo, trType(true), amount, kDebit, kCredit,
                       joined(session.table(QStringLiteral("PARTYTRN")), QStringLiteral("c.PAR_CODE = t.PARTY_CD")),
                       bills + QStringLiteral(" AND (SUBSTR(t.BILLNO, 1, 3) IN ('FDL', 'OPT', 'FEX', 'OPE', 'DLY', 'DLV', 'STT',"
                                              " 'FST', 'RMS', 'CST', 'PEN') OR SUBSTR(t.BILLNO, 4, 3) = 'PNL')"),
                       common);
    if (!session.gCurrLink.isEmpty())
        parts << shown.arg(kSegment, kBillNo, trType(true), amount, kDebit, kCredit,
                           joined(session.table(QStringLiteral("PARTYTRN"), session.gCurrLink, session.gCurrDbUser),
                                  QStringLiteral("c.PAR_CODE = t.PARTY_CD")),
                           bills + QStringLiteral(" AND SUBSTR(t.BILLNO, 1, 3) IN ('FDL', 'OPT', 'FEX', 'OPE', 'DLY', 'DLV', 'PEN')"),
                           common);
    return parts;
}

}  // namespace fund_rows

FundQuery fundRowsQuery(Session& session, const StatementOptions& o, qint64 clients)
{
    using namespace fund_rows;
    FundQuery q;
    q.binds = {{QStringLiteral("F"), o.from}, {QStringLiteral("T"), o.clearDate.isValid() ? o.clearDate : o.to}};
    const bool com = session.gDbMode == QLatin1String("COM");
    QString bankList;
    const QStringList banks = vanduBankAccounts(session);
    if (com && session.companyLike(QStringLiteral("VAND")) && !banks.isEmpty())
        bankList = weekly::bindCodes(banks, QStringLiteral("BNK"), q.binds);
    // Every source: clients without the excluded name prefixes; no margin rows when asked.
    const Common common{QStringLiteral(" AND c.NAMEOK = 1"), o.ignoreMargin ? QStringLiteral(" AND ") + kNotMargin : QString()};

    QStringList sources;
    for (const FundSource& s : com ? commoditySources(session, o, bankList, clients) : capitalSources(session, o, clients))
        sources << sourceSql(s, common);
    const QString statement =
        QStringLiteral("SELECT SEQ, 1 AS KIND, WDATE, VALUE_DATE, SRCEXCH, SEGMENT, SETTNO, BILLNO, TR_TYPE, NARR, FLAG,"
                       " ROUND(SUM(AMOUNT), 2) AS AMOUNT, NULL AS DEBIT, NULL AS CREDIT FROM (%1) s"
                       " GROUP BY SEQ, WDATE, FLAG, VALUE_DATE, SRCEXCH, SEGMENT, SETTNO, BILLNO, TR_TYPE, NARR")
            .arg(sources.join(QStringLiteral(" UNION ALL ")));
    q.sql = QStringLiteral("SELECT * FROM (%1 UNION ALL %2) u ORDER BY SEQ, KIND, WDATE NULLS LAST, FLAG, VALUE_DATE NULLS LAST,"
                           " SRCEXCH NULLS LAST, SEGMENT NULLS LAST, SETTNO NULLS LAST, BILLNO NULLS LAST, TR_TYPE NULLS LAST,"
                           " NARR NULLS LAST, AMOUNT, DEBIT NULLS LAST")
                .arg(statement, pendingSql(session, bankList, common.all()).join(QStringLiteral(" UNION ALL ")));
    return q;
}

FundRowsReading::FundRowsReading(Db& db)
{
    if (db.engine() != Engine::Postgres) return;
    tx_.emplace(db);
    sorted_.emplace(db, fund_rows::kSortMb);
}

FundLine FundLines::line(const Row& r)
{
    enum { kSeq, kKind, kWdate, kValueDate, kSrcExch, kSegment, kSettNo, kBillNo, kTrType, kNarr, kFlag, kAmount, kDebit, kCredit };
    FundLine l;
    const bool pending = r.i64(kKind) == kPendingRow;
    l.wdate = exports::dateField(r.value(kWdate));
    l.valueDate = exports::dateField(r.value(kValueDate));
    l.segment = r.text(kSegment);
    l.billNo = r.text(kBillNo);
    l.trType = r.text(kTrType);
    l.narr = r.text(kNarr);
    if (l.billNo.startsWith(QLatin1String("DLV"))) l.settNo = r.text(kSettNo);
    const QString source = r.text(kSrcExch);
    const double amount = r.num(kAmount);
    if (pending) {
        l.debit = std::abs(r.num(kDebit));
        l.credit = r.num(kCredit);
        l.balance = pendingBalance_ += amount;
    } else {
        l.debit = amount < 0 ? -amount : 0;
        l.credit = amount > 0 ? amount : 0;
        l.balance = statementBalance_ += amount;
    }
    // The clearing corporation: by segment, then by the posting's exchange code.
    if (commodity_ && !pending) {
        if (source == QLatin1String("MCXCOM"))
            l.exch = names_.mcx;
        else if (source == QLatin1String("NCDEXCOM"))
            l.exch = names_.ncdex;
        else if (source == QLatin1String("ICEXCOM"))
            l.exch = names_.icex;
        return l;
    }
    if (l.segment == QLatin1String("CM"))
        l.exch = names_.cm;
    else if (l.segment == QLatin1String("FO"))
        l.exch = names_.fo;
    else if (source.startsWith(QLatin1String("MCXCO")))
        l.exch = names_.mcx;
    else if (source == QLatin1String("NCDEXCOM"))
        l.exch = names_.ncdex;
    else if (source == QLatin1String("ICEXCOM"))
        l.exch = names_.icex;
    else if (!pending)
        l.exch = names_.cm;
    return l;
}

}  // namespace tamvex::statements
