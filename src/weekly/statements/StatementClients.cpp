#include "weekly/statements/StatementClients.h"

#include "core/session/Session.h"
#include "core/session/Settings.h"
#include "platform/db/Ddl.h"
#include "weekly/exports/ActiveClients.h"
#include "weekly/fin_bank/FinBankSchema.h"
#include "weekly/statements/StatementOptions.h"

namespace tamvex::statements {

namespace statement_clients {

QVariant dateOrNull(const QDate& d) { return d.isValid() ? QVariant(d) : QVariant(); }

}  // namespace statement_clients

ClientConditions clientConditions(Session& session, const StatementOptions& o)
{
    const bool com = session.gDbMode == QLatin1String("COM");
    ClientConditions c;
    QString& w = c.sql;
    auto bind = [&](const char* name, const QVariant& value) { c.binds.push_back({QString::fromLatin1(name), value}); };
    if (!o.codeFrom.isEmpty()) {
        w += QStringLiteral(" AND p.PAR_CODE >= :CF AND p.PAR_CODE <= :CT");
        bind("CF", o.codeFrom);
        bind("CT", o.codeTo);
    }
    if (!o.group.isEmpty()) {
        w += QStringLiteral(" AND p.GROUPLEVEL1 = :GRP");
        bind("GRP", o.group);
    }
    if (o.settlementCodes)
        w += QStringLiteral(" AND p.PAR_CODE IN (SELECT CODE FROM %1 WHERE CODE IS NOT NULL)")
                 .arg(session.table(QStringLiteral("SETTLEMENT_LIST")));
    if (!o.financialReporting && !o.uccOnly)
        w += QStringLiteral(" AND p.PAR_CODE IN (SELECT CODE FROM %1)").arg(QString::fromLatin1(exports::kActiveClientTable));
    // The firm Vandu leaves out its trading members, its FII branch and an excluded code and
    // branch of the installation (no exclusion while unset).
    if (session.companyLike(QStringLiteral("VAND"))) {
        w += QStringLiteral(" AND p.BRANCHIND NOT LIKE 'TM%' AND p.BRANCHIND NOT LIKE '%FII%'");
        const QString code = session.settings().value(QStringLiteral("Firms/VanduExcludedClient"));
        const QString branch = session.settings().value(QStringLiteral("Firms/VanduExcludedBranch"));
        if (!code.isEmpty()) {
            w += QStringLiteral(" AND p.PAR_CODE <> :XCODE");
            bind("XCODE", code);
        }
        if (!branch.isEmpty()) {
            w += QStringLiteral(" AND p.BRANCHIND <> :XBRANCH");
            bind("XBRANCH", branch);
        }
    }
    if (o.panMandatory) w += QStringLiteral(" AND p.ITAXNO IS NOT NULL");
    if (o.emailMandatory) w += QStringLiteral(" AND p.EMAILNO IS NOT NULL");
    if (o.onlyBlankEmail) w += QStringLiteral(" AND p.EMAILNO IS NULL");
    if (o.unexported)
        w += QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM %1 x WHERE x.CODE = p.PAR_CODE)")
                 .arg(session.table(QStringLiteral("FIN_ROS_CODE")));
    if (o.financialReporting) {
        w += QStringLiteral(" AND p.PAR_CODE IN (SELECT PAR_CODE FROM %1 WHERE TDATE >= :F AND TDATE <= :T)")
                 .arg(session.table(QString::fromLatin1(finbank::kVevevedFinCode.name)));
    }
    if (!com) {
        if (session.gIgnCustCode == QLatin1String("Y"))
            w += QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM %1 x WHERE x.PAR_CODE = p.PAR_CODE AND x.CPCODE IS NOT NULL)")
                     .arg(session.table(QStringLiteral("PARTYMST")));
        if (!o.includeClosed)
            w += QStringLiteral(
                     " AND NOT EXISTS (SELECT 1 FROM %1 x WHERE x.PAR_CODE = p.PAR_CODE AND x.ACSTATUS = 'Closed'"
                     " AND (CASE WHEN x.ACSTATUSDATE IS NULL THEN x.INTRODATE ELSE x.ACSTATUSDATE END) <= :F)")
                     .arg(session.table(QStringLiteral("PARTYMST")));
        if (o.uccOnly)
            w += QStringLiteral(" AND (CASE WHEN p.SHORTNM IS NULL THEN p.PAR_CODE ELSE p.SHORTNM END) IN"
                                " (SELECT CODE FROM %1 WHERE EXCH IN ('NSE', 'BSE', 'FO'))")
                     .arg(session.table(QStringLiteral("UCC_CODE")));
    } else {
        if (!o.includeClosed)
            w += QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM %1 x WHERE x.PARTY_CD = p.PAR_CODE AND x.EXCHANGE = 'MCX'"
                                " AND x.ENABLEFLAG = 'Closed')")
                     .arg(session.table(QStringLiteral("PARTYMST_FIXES")));
        if (o.uccOnly)
            w += QStringLiteral(
                     " AND p.PAR_CODE IN (SELECT u.CODE FROM %1 u JOIN %2 x ON u.CODE = (CASE WHEN x.SHORTCODE IS NULL"
                     " THEN x.PARTY_CD ELSE x.SHORTCODE END) AND u.EXCH = x.EXCHANGE WHERE u.EXCH IN ('MCX', 'NCDEX', 'ICEX')"
                     " AND u.TDATE >= :F AND u.TDATE <= :T)")
                     .arg(session.table(QStringLiteral("UCC_CODE")), session.table(QStringLiteral("PARTYMST_FIXES")));
    }
    if (w.contains(QLatin1String(":F"))) bind("F", statement_clients::dateOrNull(o.from));
    if (w.contains(QLatin1String(":T"))) bind("T", statement_clients::dateOrNull(o.to));
    return c;
}

std::vector<StatementClient> listClients(Session& session, const StatementOptions& o)
{
    Db& db = session.db();
    const ClientConditions c = clientConditions(session, o);
    const QString table = QString::fromLatin1(kClientTable);
    ddl::dropTempTable(db, table);
    ddl::createTempTableAs(
        db, table,
        QStringLiteral(
            "SELECT ROW_NUMBER() OVER (ORDER BY p.PAR_CODE) AS SEQ, p.PAR_CODE, p.PAR_NAME, p.BRANCHIND, p.EMAILNO,"
            " CASE WHEN p.SHORTNM IS NULL THEN p.PAR_CODE ELSE p.SHORTNM END AS UCC, p.ITAXNO, p.PAR_ADD1, p.PAR_ADD2,"
            " p.PAR_ADD3, p.PAR_ADD4, p.CITY, p.STATE, p.PINCODE, p.MOBILENOS, p.MARGINACCOUNT, p.FOLINKCODE,"
            " p.FODAILYMARGINCODE, p.FDRCODE, p.EXPENSESCODE,"
            // A daily-margin account of its own, apart from the client's: a column of a few
            // values, so that the planner looks up their ledger rows rather than reading it whole.
            " CASE WHEN p.FODAILYMARGINCODE <> p.PAR_CODE THEN p.FODAILYMARGINCODE END AS DAILYMARGINCODE,"
            " CASE WHEN p.PAR_NAME LIKE 'DM-%' OR p.PAR_NAME LIKE 'SM-%' OR p.PAR_NAME LIKE 'AP-%' OR p.PAR_NAME LIKE 'SB-%'"
            " THEN 0 ELSE 1 END AS NAMEOK FROM %1 p WHERE p.PAR_CODE IS NOT NULL%2")
            .arg(session.table(QStringLiteral("PARTYMST")), c.sql),
        c.binds);
    db.exec(QStringLiteral("CREATE INDEX %1_IX1 ON %1 (PAR_CODE)").arg(table));
    // The daily-margin accounts are a few among the clients: with their index and the table's
    // statistics SQLite too starts from them and looks their ledger rows up, rather than
    // reading the ledger's earlier rows by date for them.
    db.exec(QStringLiteral("CREATE INDEX %1_IX2 ON %1 (DAILYMARGINCODE)").arg(table));
    db.exec(QStringLiteral("ANALYZE ") + table);

    std::vector<StatementClient> clients;
    Result rs = db.query(QStringLiteral("SELECT SEQ, PAR_CODE, PAR_NAME, BRANCHIND, EMAILNO, UCC, ITAXNO, PAR_ADD1, PAR_ADD2,"
                                        " PAR_ADD3, PAR_ADD4, CITY, STATE, PINCODE, MOBILENOS FROM %1 ORDER BY SEQ")
                             .arg(table));
    while (rs.next()) {
        const Row& r = rs.row();
        StatementClient k;
        k.seq = int(r.i64(0));
        k.code = r.text(1);
        k.name = r.text(2);
        k.branch = r.text(3);
        k.rawEmail = r.text(4);
        k.email = QString(k.rawEmail).replace(QLatin1Char(','), QLatin1Char(';'));
        k.ucc = r.text(5);
        k.pan = r.text(6);
        k.add1 = r.text(7);
        k.add2 = r.text(8);
        k.add3 = r.text(9);
        k.add4 = r.text(10);
        k.city = r.text(11);
        k.state = r.text(12);
        k.pincode = r.text(13);
        k.mobile = r.text(14);
        clients.push_back(std::move(k));
    }
    return clients;
}

void dropClientTable(Session& session) { ddl::dropTempTable(session.db(), QString::fromLatin1(kClientTable)); }

}  // namespace tamvex::statements
