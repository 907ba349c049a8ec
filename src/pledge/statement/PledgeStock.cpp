#include "pledge/statement/PledgeStock.h"

#include <QStringList>

#include "core/rules/ReplaceRows.h"
#include "core/schema/shared_tables/SecuritiesTables.h"
#include "core/schema/work_tables/TempTable.h"
#include "core/screen/ScreenSupport.h"
#include "core/session/Session.h"
#include "core/session/Settings.h"
#include "core/valuation/HoldingValuation.h"
#include "platform/db/Db.h"
#include "platform/db/Names.h"
#include "platform/db/PackedRows.h"
#include "pledge/statement/PledgeFirms.h"
#include "pledge/statement/StatementClients.h"

namespace tamvex::pledge {

const char* const kQxplLinkKey = "Firms/QxplLinkName";

namespace stocksql {

// How a part values its group: the haircut once, twice, or (QXPL) the half of the value.
enum class Value2 { Haircut, HaircutTwice, Half };

struct Part {
    QString from;       // qualified source table, alias D
    QString dateCol;    // D.<col> <= as-on date
    QString code;       // client code expression
    QString qty;        // quantity expression (per row)
    QString pledgeable; // expression
    QString where;      // further conditions
    QString collateral; // " AND <code> IN (...)" or empty
    Value2 value2 = Value2::Haircut;
    bool qxpl = false;  // rates of the QXPL back office (CLOSRATE by ISIN)
    bool dpCode = false;  // D.DPCODE is a grouping column (Vandu)
    // The 'N' groups count only for a code whose 'Y' groups do not sum to 0 (the ledger's
    // stock and pledges in one pass: a client's stock shows while it has open pledges).
    bool whilePledged = false;
};

QString dr(const char* col) { return QStringLiteral("NVL(D.%1, 0)").arg(QLatin1String(col)); }

struct Tables {
    QString ledger, deposits, shares, parties, rateFile, clgRate;
    QString qxplLedger, qxplShares, qxplRates;
};

// Each scrip of the master with its rate and haircut, worked out once (a few hundred rows) and
// looked up by the groups through an index: joined to the groups, the rate rows were scanned
// once a group.
const TempTable kScripRates{"PLEDGE_SCRIP_RATES",
                            "SH_CODE VARCHAR2(20), ISINCODE VARCHAR2(20), SH_NAME VARCHAR2(100), RATE NUMBER(15,4), HAIR NUMBER(15,4)",
                            {{"PLEDGE_SCRIP_RATES_IX1", "SH_CODE"}}};

void fillScripRates(Db& db, const Tables& t, const valuation::ScripRates& rates, const Binds& binds)
{
    emptyTempTable(db, kScripRates);
    db.exec(QStringLiteral("INSERT INTO %1 (SH_CODE, ISINCODE, SH_NAME, RATE, HAIR) SELECT SH.SH_CODE, SH.ISINCODE, SH.SH_NAME, %2, %3"
                           " FROM %4 SH%5")
                .arg(QLatin1String(kScripRates.name), valuation::price(rates),
                     valuation::haircutOrNull(rates, valuation::Haircut::RateVar), t.shares,
                     valuation::rateJoins(rates, QStringLiteral("SH.SH_CODE"))),
            binds);
    indexTempTable(db, kScripRates);
}

// The part's quantities summed per client and scrip (and pledgee account, for Vandu) first,
// then valued: the client master and the scrips' rates are joined to the groups.
QString partSelect(const Part& p, const Tables& t, const ListedClients& clients)
{
    QString shares, rate, hair, joins;
    if (p.qxpl) {
        shares = t.qxplShares;
        joins = QStringLiteral(" LEFT JOIN (SELECT ISINCODE, MAX(RATE) AS RATE FROM %1 WHERE WDATE = :RDATE GROUP BY ISINCODE) Q"
                               " ON Q.ISINCODE = SH.ISINCODE")
                    .arg(t.qxplRates);
        rate = QStringLiteral("Q.RATE");
    } else {
        shares = QLatin1String(kScripRates.name);
        rate = QStringLiteral("SH.RATE");
        hair = QStringLiteral("SH.HAIR");
    }
    const QString qty = QStringLiteral("G.QTY");
    const QString value = QStringLiteral("ROUND(%1 * %2, 2)").arg(qty, rate);
    QString value2;
    switch (p.value2) {
    case Value2::Haircut: value2 = QStringLiteral("ROUND(%1 * %2 / 100.0 * %3, 2)").arg(qty, hair, rate); break;
    case Value2::HaircutTwice:
        value2 = QStringLiteral("ROUND(%1 * %2 / 100.0 * %2 / 100.0 * %3, 2)").arg(qty, hair, rate);
        break;
    case Value2::Half: value2 = QStringLiteral("%1 / 2.0").arg(value); break;
    }
    // A constant is no grouping column (PostgreSQL refuses one): it is written outside.
    const bool constant = p.pledgeable.startsWith(QLatin1Char('\''));
    const QString innerPledgeable = constant ? QString() : QStringLiteral(", ") + p.pledgeable;
    const QString pledgeable = constant ? p.pledgeable : QStringLiteral("G.PLEDGEABLE");
    const QString dp = p.dpCode ? QStringLiteral(", D.DPCODE") : QString();
    // The ledger is grouped first; the client master is joined to the groups.
    QString group = QStringLiteral("SELECT %1 AS CODE, D.SCRIPCD%2%3%4, SUM(%5) AS QTY FROM %6 D"
                                   " WHERE D.%7 <= :ASON%8%9%10 GROUP BY %1, D.SCRIPCD%2%3 HAVING SUM(%5) <> 0")
                        .arg(p.code, dp, innerPledgeable, constant ? QString() : QStringLiteral(" AS PLEDGEABLE"), p.qty, p.from,
                             p.dateCol, p.where, clients.in(p.code), p.collateral);
    QString held;
    if (p.whilePledged) {
        group = QStringLiteral("SELECT X.*, SUM(CASE WHEN X.PLEDGEABLE = 'Y' THEN X.QTY ELSE 0 END) OVER (PARTITION BY X.CODE)"
                               " AS PLEDGED FROM (%1) X")
                    .arg(group);
        held = QStringLiteral(" AND (G.PLEDGEABLE = 'Y' OR G.PLEDGED <> 0)");
    }
    return QStringLiteral("SELECT :ASON, G.CODE, SH.ISINCODE, %1, ROUND(%2, 2), ROUND(%3, 2), %4, G.SCRIPCD, SH.SH_NAME, %5%6"
                          " FROM (%7) G JOIN %8 P ON P.PAR_CODE = G.CODE JOIN %9 SH ON SH.SH_CODE = G.SCRIPCD%10 WHERE %11%12")
        .arg(pledgeable, qty, rate, value, value2, p.dpCode ? QStringLiteral(", G.DPCODE") : QString(), group, t.parties, shares,
             joins, ledgerClient(QStringLiteral("P")), held);
}

QString depositBalance(const Tables& t, const QString& code, const QString& refno)
{
    return QStringLiteral(" AND %1 IN (SELECT %2 FROM %3 S WHERE S.TRXDATE <= :ASON%4 GROUP BY %2"
                          " HAVING SUM(NVL(S.DQTYCREDIT, 0) - NVL(S.DQTYDEBIT, 0)) <> 0)")
        .arg(QStringLiteral("%1"), code, t.deposits, refno);
}

QString pledgeBalance(const Tables& t)
{
    return QStringLiteral(" AND %1 IN (SELECT NVL(L.MAINCODE, L.CLIENTTO) FROM %2 L WHERE L.TRXTYPE = 'L' AND L.DDATE <= :ASON"
                          " GROUP BY NVL(L.MAINCODE, L.CLIENTTO) HAVING SUM(NVL(L.CREDIT, 0) - NVL(L.DEBIT, 0)) <> 0)")
        .arg(QStringLiteral("%1"), t.ledger);
}

std::vector<Part> secParts(Session& session, const StockOptions& o, const Tables& t)
{
    const QString y = QStringLiteral("'Y'"), n = QStringLiteral("'N'");
    const QString mainOrClient = QStringLiteral("NVL(D.MAINCODE, D.CLIENTCD)");
    const QString mainOrClientTo = QStringLiteral("NVL(D.MAINCODE, D.CLIENTTO)");
    const QString ridedOnly = QStringLiteral(" AND S.REFNO = 'RIDED'");
    const bool hesko = heskoDepositsOnly(session);
    const QString credit = dr("CREDIT") + QStringLiteral(" - ") + dr("DEBIT");
    const QString debit = dr("DEBIT") + QStringLiteral(" - ") + dr("CREDIT");
    const QString deposit = QStringLiteral("NVL(D.DQTYCREDIT, 0) - NVL(D.DQTYDEBIT, 0)");
    std::vector<Part> parts;
    auto collateral = [&](const QString& code, bool byClientOnly) {
        const QString filter = o.includeL ? pledgeBalance(t)
                                          : depositBalance(t,
                                                           byClientOnly ? QStringLiteral("S.CLIENTCD")
                                                                        : QStringLiteral("NVL(S.MAINCODE, S.CLIENTCD)"),
                                                           !byClientOnly && hesko ? ridedOnly : QString());
        return filter.arg(code);
    };
    if (o.qxpl) {
        const QString exch = QStringLiteral("NVL(D.EXCHANGE, 'NS')");
        const QString prBalance =
            QStringLiteral(" AND D.CLIENTCD IN (SELECT X.CLIENTCD FROM %1 X WHERE NVL(X.EXCHANGE, 'NS') = 'PR' AND X.DDATE <= :ASON"
                           " GROUP BY X.CLIENTCD HAVING SUM(NVL(X.CREDIT, 0) - NVL(X.DEBIT, 0)) <> 0)")
                .arg(t.qxplLedger);
        parts.push_back({t.qxplLedger, QStringLiteral("DDATE"), QStringLiteral("D.CLIENTCD"), credit, n,
                         QStringLiteral(" AND D.TRXTYPE = 'C' AND %1 <> 'PR'").arg(exch), prBalance, Value2::Half, true});
        parts.push_back({t.qxplLedger, QStringLiteral("DDATE"), QStringLiteral("D.CLIENTCD"), credit, y,
                         QStringLiteral(" AND D.TRXTYPE = 'C' AND %1 = 'PR'").arg(exch), {}, Value2::Half, true});
        if (o.includeL)
            parts.push_back({t.qxplLedger, QStringLiteral("DDATE"), mainOrClientTo, debit, y, QStringLiteral(" AND D.TRXTYPE = 'L'"),
                             {}, Value2::Half, true});
        return parts;
    }
    if (o.tvn) {
        parts.push_back({t.ledger, QStringLiteral("DDATE"), mainOrClientTo, debit, n, QStringLiteral(" AND D.TRXTYPE = 'B'"),
                         collateral(mainOrClientTo, true), Value2::HaircutTwice});
        parts.push_back({t.deposits, QStringLiteral("TRXDATE"), mainOrClient, deposit, y, {}, {}, Value2::HaircutTwice});
    } else if (o.includeL) {
        // The 'C' stock and the 'L' pledges in one pass over the ledger.
        const QString isPledge = QStringLiteral("D.TRXTYPE = 'L'");
        Part ledger{t.ledger, QStringLiteral("DDATE"),
                    QStringLiteral("CASE WHEN %1 THEN %2 ELSE %3 END").arg(isPledge, mainOrClientTo, mainOrClient),
                    QStringLiteral("CASE WHEN %1 THEN %2 ELSE %3 END").arg(isPledge, debit, credit),
                    QStringLiteral("CASE WHEN %1 THEN %2 ELSE %3 END").arg(isPledge, y, n), QStringLiteral(" AND D.TRXTYPE IN ('C', 'L')"),
                    {}, Value2::Haircut};
        ledger.whilePledged = true;
        parts.push_back(ledger);
        parts.push_back({t.deposits, QStringLiteral("TRXDATE"), mainOrClient, deposit, y,
                         hesko ? QStringLiteral(" AND D.REFNO = 'RIDED'") : QString(), {}, Value2::Haircut});
        return parts;
    } else {
        parts.push_back({t.ledger, QStringLiteral("DDATE"), mainOrClient, credit, n, QStringLiteral(" AND D.TRXTYPE = 'C'"),
                         collateral(mainOrClient, false), Value2::Haircut});
        parts.push_back({t.deposits, QStringLiteral("TRXDATE"), mainOrClient, deposit, y,
                         hesko ? QStringLiteral(" AND D.REFNO = 'RIDED'") : QString(), {}, Value2::Haircut});
    }
    if (o.includeL)
        parts.push_back({t.ledger, QStringLiteral("DDATE"), mainOrClientTo, debit, y, QStringLiteral(" AND D.TRXTYPE = 'L'"), {},
                         Value2::Haircut});
    return parts;
}

std::vector<Part> vanduParts(const Tables& t)
{
    const QString debit = dr("DEBIT") + QStringLiteral(" - ") + dr("CREDIT");
    const QString lastPledge =
        QStringLiteral(" AND D.CLIENTTO IN (SELECT L.CLIENTTO FROM %1 L WHERE L.TRXTYPE = 'L' AND L.DDATE = :ASON)").arg(t.ledger);
    Part p{t.ledger, QStringLiteral("DDATE"), QStringLiteral("D.CLIENTTO"), debit,
           QStringLiteral("CASE WHEN D.TRXTYPE = 'L' THEN 'Y' ELSE 'N' END"), QStringLiteral(" AND D.TRXTYPE IN ('B', 'L')"),
           lastPledge, Value2::HaircutTwice};
    p.dpCode = true;
    return {p};
}

Tables tablesOf(Session& session, const QString& link)
{
    Tables t;
    t.ledger = session.table(QStringLiteral("DEMATLGR"));
    t.deposits = session.table(QStringLiteral("SECURITYDEPOSIT"));
    t.shares = session.table(QStringLiteral("SHAREMST"));
    t.parties = session.table(QStringLiteral("PARTYMST"));
    t.rateFile = session.table(QStringLiteral("RATEFILE"));
    t.clgRate = session.table(QStringLiteral("CLGRATE"));
    if (!link.isEmpty()) {
        t.qxplLedger = session.table(QStringLiteral("DEMATLGR"), link, session.USER);
        t.qxplShares = session.table(QStringLiteral("SHAREMST"), link, session.USER);
        t.qxplRates = session.table(QStringLiteral("CLOSRATE"), link, session.USER);
    }
    return t;
}

}  // namespace stocksql

QString qxplLink(Session& session)
{
    const QString key = QString::fromLatin1(kQxplLinkKey);
    const QString link = session.settings().value(key).trimmed().toUpper();
    if (link.isEmpty())
        throw kit::Refusal(QStringLiteral("The QXPL back office is not set: enter its link in the setting %1.").arg(key));
    if (!isIdent(link) || !session.db().hasOwner(link))
        throw kit::Refusal(QStringLiteral("The QXPL back office %1 (setting %2) is not in this data source.").arg(link, key));
    return link;
}

qint64 insertSelected(Db& db, const QString& table, const QStringList& columns, const QString& select, const Binds& binds)
{
    if (db.engine() != Engine::Postgres)
        return db.exec(QStringLiteral("INSERT INTO %1 (%2) %3").arg(table, columns.join(QStringLiteral(", ")), select), binds);
    // The rows are read in full first: the COPY needs the connection.
    PackedRows rows;
    Result r = db.query(select, binds);
    while (r.next()) {
        if (r.row().size() != columns.size())
            throw DbError(QStringLiteral("The selected rows have %1 values for %2 columns").arg(r.row().size()).arg(columns.size()));
        rows.add(r.row());
    }
    std::unique_ptr<BulkInsert> in = db.bulkInsert(table, columns);
    rows.writeTo(*in);
    return in->finish();
}

void ensurePledgeStockColumns(Session& session)
{
    ensureColumns(session, kDematLgrMainCode);
    ensureColumns(session, kSecurityDepositMainCode);
}

QString securityPledgeTable(Session& session)
{
    ensureTable(session, kSecurityPledge);
    return session.table(QString::fromLatin1(kSecurityPledge.name));
}

qint64 buildPledgedStock(Session& session, RowReplace& replace, const StockOptions& o, const ListedClients& clients)
{
    const QString table = securityPledgeTable(session);
    Db& db = session.db();
    Binds d{{QStringLiteral("ASON"), o.asOn}};
    replace.replace(table, dateKey(o.asOn), QStringLiteral("WDATE = :ASON") + clients.in(QStringLiteral("CODE")), d);
    const stocksql::Tables t = stocksql::tablesOf(session, o.qxplLink);
    const bool vandu = vanduFirm(session);
    std::vector<stocksql::Part> parts = vandu ? stocksql::vanduParts(t) : stocksql::secParts(session, o, t);
    if (o.qxpl && !vandu && t.qxplLedger.isEmpty()) throw kit::Refusal(QStringLiteral("The QXPL back office is not set."));
    if (parts.empty()) return 0;
    valuation::ScripRates rates{t.rateFile, t.clgRate, valuation::RateKey::onDate(o.rateDate)};
    QStringList selects;
    bool rated = false;
    for (const stocksql::Part& p : parts) {
        selects << stocksql::partSelect(p, t, clients);
        rated |= !p.qxpl;
    }
    Binds binds = d;
    valuation::addRateBinds(rates, binds);
    if (rated) stocksql::fillScripRates(db, t, rates, binds);
    QStringList columns{"WDATE", "CODE", "ISINCODE", "PLEDGEABLE", "STOCK", "RATE", "STOCKVAL", "SH_CODE", "SH_NAME", "VALUE2"};
    if (vandu) columns << QStringLiteral("DPCODE");
    const qint64 n = insertSelected(db, table, columns, selects.join(QStringLiteral(" UNION ALL ")), binds);
    if (vandu) {
        const QString mine = QStringLiteral(" WHERE WDATE = :ASON") + clients.in(QStringLiteral("CODE"));
        // The pledgee's depository: of several accounts of one number, the greatest name.
        db.exec(QStringLiteral("UPDATE %1 SET DPNAME = (SELECT MAX(M.DPNAME) FROM %2 S JOIN %3 M ON M.DPCODE = S.DPCODE"
                               " WHERE S.DPACNO = %1.DPCODE)%4 AND PLEDGEABLE = 'Y'")
                    .arg(table, session.table(QStringLiteral("SUBCLIENT")), session.table(QStringLiteral("DPMASTER")), mine),
                d);
        db.exec(QStringLiteral("UPDATE %1 SET DPNAME = (SELECT MAX(Y.DPNAME) FROM %1 Y WHERE Y.WDATE = %1.WDATE AND Y.CODE = %1.CODE"
                               " AND Y.SH_CODE = %1.SH_CODE AND Y.PLEDGEABLE = 'Y')%2 AND PLEDGEABLE = 'N'")
                    .arg(table, mine),
                d);
    }
    return n;
}

double totalPledgedValue(Session& session, const QDate& asOn, const ListedClients& clients)
{
    const QString sql = QStringLiteral("SELECT NVL(SUM(S.STOCKVAL), 0) FROM %1 S JOIN %2 P ON P.PAR_CODE = S.CODE"
                                       " WHERE S.WDATE = :ASON AND S.PLEDGEABLE = 'Y' AND %3%4")
                            .arg(securityPledgeTable(session), session.table(QStringLiteral("PARTYMST")),
                                 statementClient(QStringLiteral("P"), QStringLiteral(":ASON")), clients.in(QStringLiteral("S.CODE")));
    return session.db().scalar(sql, {{QStringLiteral("ASON"), asOn}}).toDouble();
}

}  // namespace tamvex::pledge
