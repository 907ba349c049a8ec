#include "weekly/funds_securities/balance/SecuritiesBalance.h"

#include <QStringList>

#include "core/rules/ReplaceRows.h"
#include "core/session/Session.h"
#include "core/session/Settings.h"
#include "platform/db/Ddl.h"
#include "platform/db/Names.h"
#include "platform/db/PlannerSettings.h"
#include "weekly/funds_securities/balance/BalanceRequest.h"
#include "weekly/funds_securities/balance/FundsSql.h"
#include "weekly/funds_securities/FundsTables.h"

namespace tamvex::fundsec {

namespace {

const QString kSecSysadm = QStringLiteral("SYSADM");
constexpr int kSecSortMegabytes = 128;

// How a feed values VALUE2.
enum class SecValue2 { Once, Twice, Full };

// One feed: the ledger rows grouped per reporting client (CODE) and scrip (SH_CODE) into
// STOCK (and NET where the kept groups are chosen by another sum).
struct SecFeed {
    QString grouped;
    const char* pledgeable;
    SecValue2 value2;
    QString keep;                                    // condition on G
    QString rates = QStringLiteral("WK_FUND_RATES");
    QString clients = QStringLiteral("WK_FUND_CLIENTS");
    QString clientColumn = QStringLiteral("CODE");  // E.<column> = G.CODE
};

QString secFeedSql(const SecFeed& f)
{
    QString v2;
    switch (f.value2) {
    case SecValue2::Once: v2 = QStringLiteral("ROUND(G.STOCK * R.H / 100.0 * R.RATE, 2)"); break;
    case SecValue2::Twice: v2 = QStringLiteral("ROUND(G.STOCK * R.H / 100.0 * R.H / 100.0 * R.RATE, 2)"); break;
    case SecValue2::Full: v2 = QStringLiteral("ROUND(G.STOCK * R.RATE, 2)"); break;
    }
    return QStringLiteral("SELECT :ASON, E.CODE, R.ISINCODE, '%1', ROUND(G.STOCK, 2), ROUND(R.RATE, 2),"
                          " ROUND(G.STOCK * R.RATE, 2), G.SH_CODE, R.SH_NAME, %2 FROM (%3) G"
                          " JOIN %4 R ON R.SH_CODE = G.SH_CODE JOIN %5 E ON E.%6 = G.CODE WHERE %7")
        .arg(QLatin1String(f.pledgeable), v2, f.grouped, f.rates, f.clients, f.clientColumn, f.keep);
}

// Ledger rows D (of a table, or a join that names D) grouped per client code expression and scrip.
QString secGrouped(const QString& code, const QString& table, const QString& qty, const QString& where,
                   const QString& net = {})
{
    const QString from = table.contains(QLatin1Char(' ')) ? table : table + QStringLiteral(" D");
    return QStringLiteral("SELECT %1 AS CODE, D.SCRIPCD AS SH_CODE, SUM(%2) AS STOCK%3 FROM %4 WHERE %5"
                          " GROUP BY %1, D.SCRIPCD")
        .arg(code, qty, net.isEmpty() ? QString() : QStringLiteral(", SUM(%1) AS NET").arg(net), from, where);
}

const QString kSecCreditLessDebit = QStringLiteral("NVL(D.CREDIT, 0) - NVL(D.DEBIT, 0)");
const QString kSecDebitLessCredit = QStringLiteral("NVL(D.DEBIT, 0) - NVL(D.CREDIT, 0)");
const QString kSecDeposits = QStringLiteral("NVL(D.DQTYCREDIT, 0) - NVL(D.DQTYDEBIT, 0)");

// The run's temporary tables and the feeds that read them.
class SecRun {
public:
    SecRun(Session& session, const BalanceRequest& r) : s_(session), r_(r), db_(session.db())
    {
        if (!r.asOn.isValid()) throw DbError(QStringLiteral("Invalid As On Date"));
        binds_ = {{QStringLiteral("ASON"), r.asOn}, {QStringLiteral("RD"), r.rateDate.isValid() ? QVariant(r.rateDate) : QVariant()}};
        pro_ = sql::proCodes(r.proClient);
    }

    QString own(const char* table) const { return s_.table(QLatin1String(table)); }
    QString sys(const char* table) const { return qualified(kSecSysadm, QLatin1String(table)); }
    bool poolOwnerApart() const { return s_.USER != kSecSysadm; }

    // Scrips with their ISIN, name, rate and haircut at the rate date.
    void buildRates(const QString& table, const QString& owner)
    {
        const auto t = [&](const char* n) { return qualified(owner, QLatin1String(n)); };
        ddl::dropTempTable(db_, table);
        ddl::createTempTableAs(db_, table, sql::scripRates(t("SHAREMST"), t("RATEFILE"), "RDATE", t("CLGRATE"), false, "H"),
                               {binds_[1]});
        ddl::createTempIndex(db_, table + QStringLiteral("_IX1"), table, {QStringLiteral("SH_CODE")});
        ddl::analyze(db_, {}, table);
    }

    // The eligible clients of a master, with their margin accounts; the closed-account test
    // on the owner's master.
    void buildClients(const QString& table, const QString& masterOwner)
    {
        const QString master = qualified(masterOwner, QStringLiteral("PARTYMST"));
        Binds binds;
        QString sql = QStringLiteral("SELECT P.PAR_CODE AS CODE, P.MARGINACCOUNT FROM %1 P WHERE ").arg(master) +
                      sql::clientGroup(QStringLiteral("P")) + sql::notProCode(QStringLiteral("P.PAR_CODE"), pro_, binds) +
                      QStringLiteral(" AND P.PAR_CODE NOT IN (SELECT M.MARGINACCOUNT FROM %1 M WHERE M.MARGINACCOUNT IS NOT NULL)")
                          .arg(master);
        if (s_.gInclClosed == QLatin1String("N")) {
            binds.push_back(binds_[0]);
            if (masterOwner == s_.USER)
                sql += QStringLiteral(" AND ") + sql::notClosedBy(QStringLiteral("P"), QStringLiteral(":ASON"));
            else
                sql += QStringLiteral(" AND P.PAR_CODE NOT IN (SELECT O.PAR_CODE FROM %1 O WHERE NOT ").arg(own("PARTYMST")) +
                       sql::notClosedBy(QStringLiteral("O"), QStringLiteral(":ASON")) + QLatin1Char(')');
        }
        ddl::dropTempTable(db_, table);
        ddl::createTempTableAs(db_, table, sql, binds);
        ddl::createTempIndex(db_, table + QStringLiteral("_IX1"), table, {QStringLiteral("CODE")});
        ddl::createTempIndex(db_, table + QStringLiteral("_IX2"), table, {QStringLiteral("MARGINACCOUNT")});
        // Without statistics the planner takes the codes for a few hundred and expects each feed's
        // join with them to multiply its rows.
        ddl::analyze(db_, {}, table);
    }

    void prepare(bool pool)
    {
        buildRates(QStringLiteral("WK_FUND_RATES"), s_.USER);
        buildClients(QStringLiteral("WK_FUND_CLIENTS"), s_.USER);
        if (pool && poolOwnerApart()) {
            buildRates(QStringLiteral("WK_FUND_POOL_RATES"), kSecSysadm);
            buildClients(QStringLiteral("WK_FUND_POOL_CLIENTS"), kSecSysadm);
        }
    }

    QString keep(bool honoursIgnore) const
    {
        return honoursIgnore && r_.ignoreNegative ? QStringLiteral("G.STOCK > 0") : QStringLiteral("G.STOCK <> 0");
    }
    QString dated(const char* column) const { return QStringLiteral("D.%1 <= :ASON").arg(QLatin1String(column)); }

    QString depositFeed(const QString& where, SecValue2 v2) const
    {
        return secFeedSql({secGrouped(QStringLiteral("NVL(D.MAINCODE, D.CLIENTCD)"), own("SECURITYDEPOSIT"), kSecDeposits,
                                      dated("TRXDATE") + where),
                           "Y", v2, keep(true)});
    }

    QStringList baseFeeds() const
    {
        if (r_.qxpl) return qxplFeeds();
        const QString demat = own("DEMATLGR");
        if (r_.tvn)
            return {secFeedSql({secGrouped(QStringLiteral("NVL(D.MAINCODE, D.CLIENTTO)"), demat, kSecDebitLessCredit,
                                           dated("DDATE") + QStringLiteral(" AND D.TRXTYPE = 'B'")),
                                "N", SecValue2::Twice, keep(true)}),
                    depositFeed({}, SecValue2::Twice)};
        return {secFeedSql({secGrouped(QStringLiteral("NVL(D.MAINCODE, D.CLIENTCD)"), demat, kSecCreditLessDebit,
                                       dated("DDATE") + QStringLiteral(" AND D.TRXTYPE = 'C'")),
                            "N", SecValue2::Once, keep(true)}),
                depositFeed(s_.companyLike(QStringLiteral("HESK")) ? QStringLiteral(" AND D.REFNO = 'RIDED'") : QString(),
                            SecValue2::Once)};
    }

    // Q1 and Q2: the other back office behind the QXPL link, valued (Q2 only) by ISIN there.
    QStringList qxplFeeds() const
    {
        const QString link = Ident(s_.settings().value(QStringLiteral("Firms/QxplLink"), QStringLiteral("QXPL1213")));
        const auto at = [&](const char* t) { return s_.table(QLatin1String(t), link, s_.USER); };
        const auto grouped = [&](const char* exchangeTest) {
            return secGrouped(QStringLiteral("D.CLIENTCD"), at("DEMATLGR"), kSecCreditLessDebit,
                              dated("DDATE") + QStringLiteral(" AND D.TRXTYPE = 'C' AND NVL(D.EXCHANGE, 'NS') %1 'PR'")
                                                   .arg(QLatin1String(exchangeTest)));
        };
        const QString from = QStringLiteral(" FROM (%1) G JOIN %2 S ON S.SH_CODE = G.SH_CODE JOIN WK_FUND_CLIENTS E"
                                            " ON E.CODE = G.CODE");
        return {QStringLiteral("SELECT :ASON, E.CODE, S.ISINCODE, 'N', ROUND(G.STOCK, 2), 0, 0, G.SH_CODE, S.SH_NAME, 0") +
                    from.arg(grouped("<>"), at("SHAREMST")) + QStringLiteral(" WHERE G.STOCK <> 0"),
                QStringLiteral("SELECT :ASON, E.CODE, S.ISINCODE, 'Y', ROUND(G.STOCK, 2), ROUND(Q.RATE, 2),"
                               " ROUND(G.STOCK * Q.RATE, 2), G.SH_CODE, S.SH_NAME, ROUND(G.STOCK * Q.RATE, 2)") +
                    from.arg(grouped("="), at("SHAREMST")) +
                    QStringLiteral(" LEFT JOIN (SELECT ISINCODE, MAX(RATE) AS RATE FROM %1 WHERE WDATE = :RD"
                                   " GROUP BY ISINCODE) Q ON Q.ISINCODE = S.ISINCODE WHERE G.STOCK <> 0")
                        .arg(at("CLOSRATE"))};
    }

    QStringList kavroFeeds() const
    {
        SecFeed k1{secGrouped(QStringLiteral("D.CLIENTCD"), own("SECURITYDEPOSIT"), kSecDeposits, dated("TRXDATE")), "Y",
                   SecValue2::Full, keep(true)};
        SecFeed k2{secGrouped(QStringLiteral("D.CLIENTCD"), own("DEMATLGR"), kSecCreditLessDebit,
                              dated("DDATE") + QStringLiteral(" AND D.TRXTYPE = 'C'")),
                   "N", SecValue2::Full, keep(true)};
        k1.clientColumn = k2.clientColumn = QStringLiteral("MARGINACCOUNT");
        return {secFeedSql(k1), secFeedSql(k2)};
    }

    QString pledgeFeed() const
    {
        return secFeedSql({secGrouped(QStringLiteral("NVL(D.MAINCODE, D.CLIENTTO)"), own("DEMATLGR"), kSecDebitLessCredit,
                                      dated("DDATE") + QStringLiteral(" AND D.TRXTYPE = 'L'")),
                           "Y", SecValue2::Once, keep(true)});
    }

    // P1 to P4: SYSADM's pool movements of settlements still open on the as-on date.
    QStringList poolFeeds() const
    {
        const QString table = sys("DEMATLGR") + QStringLiteral(" D JOIN ") + sys("SETTFILE") +
                              QStringLiteral(" S ON S.SETTNO = D.SETTNO");
        const QString pool = QStringLiteral(" AND NVL(D.MKTTO, '*') <> 'CC' AND NVL(D.ACTYPE, '*') <> 'P'");
        const QString openOn = QStringLiteral("D.DDATE <= :ASON AND S.PAYOUTDATE > :ASON");
        const QString paidBy = QStringLiteral("D.DDATE > :ASON AND S.PAYOUTDATE <= :ASON");
        QStringList out;
        for (const QString& dates : {openOn, paidBy})
            for (const bool received : {true, false}) {
                SecFeed f{secGrouped(received ? QStringLiteral("NVL(D.MAINCODE, D.CLIENTTO)") : QStringLiteral("NVL(D.MAINCODE, D.CLIENTCD)"),
                                     table, QStringLiteral("ABS(NVL(D.DEBIT, 0) - NVL(D.CREDIT, 0))"),
                                     dates + QStringLiteral(" AND D.TRXTYPE = '%1'").arg(received ? QLatin1Char('B') : QLatin1Char('C')) +
                                         pool,
                                     kSecCreditLessDebit),
                          "N", SecValue2::Twice, QStringLiteral("G.NET <> 0")};
                if (poolOwnerApart()) {
                    f.rates = QStringLiteral("WK_FUND_POOL_RATES");
                    f.clients = QStringLiteral("WK_FUND_POOL_CLIENTS");
                }
                out << secFeedSql(f);
            }
        return out;
    }

    QStringList jaxmFeeds() const
    {
        const auto accounts = [&](const char* kinds) {
            return QStringLiteral(" AND D.CLIENTCD IN (SELECT A.CLIENTCD FROM %1 A WHERE A.BENTYPE IN (%2))")
                .arg(own("SUBCLIENT"), QLatin1String(kinds));
        };
        const QString code = QStringLiteral("NVL(D.MAINCODE, D.CLIENTTO)");
        const QString positive = QStringLiteral("G.STOCK > 0");
        return {secFeedSql({secGrouped(code, own("DEMATLGR"), kSecDebitLessCredit,
                                       dated("DDATE") + QStringLiteral(" AND D.TRXTYPE = 'B'") + accounts("'CLIENT'")),
                            "N", SecValue2::Once, positive}),
                secFeedSql({secGrouped(code, own("DEMATLGR"), kSecDebitLessCredit,
                                       dated("DDATE") + accounts("'MARGIN', 'PLEDGE'")),
                            "Y", SecValue2::Once, positive})};
    }

    // Replaces the date's rows with the feeds' rows in one transaction.
    qint64 replace(const QStringList& feeds)
    {
        const QString target = s_.table(QLatin1String(kSecurityFund.name));
        Transaction tx(db_);
        RowReplace(s_, {QStringLiteral("Show"), runDateText(r_.asOn)}).replaceDate(target, QStringLiteral("WDATE"), r_.asOn);
        // Each client's ledger rows grouped by a sort held in memory.
        const qint64 n = execSortedGrouping(
            db_,
            QStringLiteral("INSERT INTO %1 (WDATE, CODE, ISINCODE, PLEDGEABLE, STOCK, RATE, STOCKVAL, SH_CODE, SH_NAME, VALUE2) ")
                    .arg(target) +
                feeds.join(QStringLiteral(" UNION ALL ")),
            binds_, kSecSortMegabytes);
        // The client balance reads the date's rows next.
        refreshStatistics(db_, target, {QStringLiteral("WDATE"), QStringLiteral("CODE")});
        tx.commit();
        return n;
    }

private:
    Session& s_;
    const BalanceRequest& r_;
    Db& db_;
    Binds binds_;
    QStringList pro_;
};

void startSecurities(Session& session, const BalanceRequest& request)
{
    ensureTable(session, kSecurityFund);
    ensureColumns(session, kDematMainCode);
    ensureColumns(session, kDepositMainCode);
    session.gAsOnDate = request.rateDate.isValid() ? request.rateDate.toString(QStringLiteral("dd-MM-yyyy")) : QString();
}

}  // namespace

qint64 SEC(Session& session, const BalanceRequest& request)
{
    if (request.jaxm) return SEC_JAXM(session, request);
    startSecurities(session, request);
    SecRun run(session, request);
    run.prepare(request.pool);
    QStringList feeds = run.baseFeeds();
    if (request.kavro) feeds << run.kavroFeeds();
    if (request.onlyLPledge) feeds << run.pledgeFeed();
    if (request.pool) feeds << run.poolFeeds();
    return run.replace(feeds);
}

qint64 SEC_JAXM(Session& session, const BalanceRequest& request)
{
    startSecurities(session, request);
    SecRun run(session, request);
    run.prepare(request.pool);
    QStringList feeds = run.jaxmFeeds();
    if (request.pool) feeds << run.poolFeeds();
    return run.replace(feeds);
}

}  // namespace tamvex::fundsec
