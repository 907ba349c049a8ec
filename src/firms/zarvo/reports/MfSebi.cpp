#include "firms/zarvo/reports/MfSebi.h"

#include "core/rules/ReplaceRows.h"
#include "core/session/Session.h"
#include "core/session/Settings.h"
#include "platform/db/Db.h"
#include "platform/db/Names.h"

namespace tamvex::zarvo::reports {

const OwnTable kMfSebi{"MF_SEBI",
                       "EXP_DATE DATE, AMCCODE VARCHAR2(100), SCH_CODE VARCHAR2(100), ASS_TYPE VARCHAR2(26), ISS_CODE VARCHAR2(30),"
                       " ISS_NAME VARCHAR2(30), SEC VARCHAR2(120), ISIN VARCHAR2(20), MAT_DATE DATE, CON_QTY NUMBER,"
                       " FACE_VALUE VARCHAR2(20), SEC_CODE VARCHAR2(30), CUST_CODE VARCHAR2(20), WDATE DATE",
                       {{"MF_SEBI_IX1", "WDATE"}},
                       "MF SEBI"};
const char* const kCustodianSetting = "Firms/ZarvoMfCustodianCode";

QString assetType(const QString& exchange)
{
    if (exchange == QLatin1String("NFO")) return QStringLiteral("EQUITY DERIVATIVE");
    if (exchange == QLatin1String("NSE") || exchange == QLatin1String("BSE")) return QStringLiteral("CURRENCY DERIVATIVE");
    if (exchange == QLatin1String("MCX")) return QStringLiteral("MCX-COMMODITY DERIVATIVE");
    if (exchange == QLatin1String("NCDEX")) return QStringLiteral("NCDEX-COMMODITY DERIVATIVE");
    return {};
}

MfSebiOutcome buildMfSebi(Session& session, const QDate& first, const QDate& last, const QString& client)
{
    ensureTable(session, kMfSebi);
    if (!first.isValid() || !last.isValid() || last < first) return {};
    const QString custodian = session.settings().value(QLatin1String(kCustodianSetting)).trimmed();
    if (custodian.isEmpty())
        return {QStringLiteral("The custodian code is not set (setting %1).").arg(QLatin1String(kCustodianSetting)),
                QStringLiteral("Validate")};
    Db& db = *session.con1;
    const QString comm = QStringLiteral("COMM"), curr = QStringLiteral("CURR");
    const auto own = [&](const char* t) { return session.table(QLatin1String(t)); };
    const auto in = [&](const QString& schema, const char* t) { return qualified(schema, QLatin1String(t)); };

    // The positions of trade dates up to the last day whose contracts expire on or after the
    // first day; each day below takes those traded by it and not yet expired.
    struct Group {
        QDate trade, expiry;
        QString exchange, symbol, contract;
        double qty = 0;
    };
    std::vector<Group> groups;
    const QString set = QStringLiteral(
        "SELECT T.TRADE_DATE, T.EXCHANGE, T.SYMBOL, T.SECURITYNAME, T.EXPIRYDATE, SUM(%5) FROM %1 T"
        " JOIN %2 M ON M.PAR_CODE = T.CLIENTCODE"
        " JOIN %3 C ON C.CONTNAME = T.SECURITYNAME AND NVL(C.EXCHANGE, 'NFO') = NVL(T.EXCHANGE, 'NFO')"
        " WHERE T.CLIENTCODE = :C AND T.TRADESTATUS IS NOT NULL AND T.TRADESTATUS NOT IN ('BF', 'CF')"
        " AND T.TRADE_DATE <= :L AND T.EXPIRYDATE >= :F"
        " AND NOT EXISTS (SELECT 1 FROM %4 P WHERE P.%6 = T.CLIENTCODE)"
        " GROUP BY T.TRADE_DATE, T.CLIENTCODE, T.EXCHANGE, M.PAR_NAME, T.SECURITYNAME, T.EXPIRYDATE, T.SYMBOL"
        " ORDER BY T.TRADE_DATE, T.EXCHANGE, T.SYMBOL, T.SECURITYNAME, T.EXPIRYDATE");
    const Binds binds{{QStringLiteral("C"), client}, {QStringLiteral("F"), first}, {QStringLiteral("L"), last}};
    const auto gather = [&](const QString& sql) {
        if (client.isEmpty()) return;
        for (const Row& r : db.rows(sql, binds)) groups.push_back({r.date(0), r.date(4), r.text(1), r.text(2), r.text(3), r.num(5)});
    };
    gather(set.arg(own("FOTRNMAST_SUMM"), own("PARTYMST"), own("CONTRACTS"), own("PARA"), QStringLiteral("T.TRN_QTY"),
                   QStringLiteral("FOCMID")));
    gather(set.arg(in(curr, "CUTRNMAST_SUMM"), in(curr, "CUPARTYMST"), in(curr, "CUCONTRACTS"), in(curr, "CUPARA"),
                   QStringLiteral("T.TRN_QTY"), QStringLiteral("COMCMID")));
    gather(set.arg(in(comm, "COTRNMAST"), in(comm, "PARTYMST"), in(comm, "COCONTRACTS"), in(comm, "PARA"),
                   QStringLiteral("T.TRN_QTY * NVL(T.MULTIPLIER, 0)"), QStringLiteral("COMCMID")));

    const std::optional<Row> userDef = client.isEmpty() ? std::nullopt
                                                         : db.first(QStringLiteral("SELECT USERDEFINED2, USERDEFINED3 FROM %1 WHERE PARTY_CD = :C LIMIT 1")
                                                                        .arg(own("PARTYMST_USERDEF")),
                                                                    {{QStringLiteral("C"), client}});
    const QString table = own("MF_SEBI");
    Transaction tx(db);
    RowReplace(session, {QStringLiteral("Show"), runPeriodText(first, last)})
        .replacePeriod(table, first, last, QStringLiteral("WDATE >= :F AND WDATE <= :L"),
                       {{QStringLiteral("F"), first}, {QStringLiteral("L"), last}});
    qint64 written = 0;
    if (userDef) {
        auto bulk = db.bulkInsert(table, {QStringLiteral("WDATE"), QStringLiteral("EXP_DATE"), QStringLiteral("AMCCODE"),
                                          QStringLiteral("SCH_CODE"), QStringLiteral("ASS_TYPE"), QStringLiteral("ISS_CODE"),
                                          QStringLiteral("ISS_NAME"), QStringLiteral("SEC"), QStringLiteral("MAT_DATE"),
                                          QStringLiteral("CON_QTY"), QStringLiteral("SEC_CODE"), QStringLiteral("CUST_CODE")});
        const auto text = [](const QString& v) { return v.isEmpty() ? QVariant() : QVariant(v); };
        for (QDate d = first; d <= last; d = d.addDays(1))
            for (const Group& g : groups) {
                if (g.trade > d || g.expiry < d || g.qty == 0) continue;
                bulk->add({d, g.trade, text(userDef->text(0)), text(userDef->text(1)), text(assetType(g.exchange)), text(g.symbol),
                           text(g.symbol), text(g.contract), g.expiry, g.qty, text(g.symbol), custodian});
                ++written;
            }
        bulk->finish();
    }
    tx.commit();
    return {QString(), QString(), written};
}

QString mfSebiGridSql(Session& session)
{
    return QStringLiteral("SELECT WDATE AS EXPOSURE_DATE, AMCCODE, SCH_CODE AS SCHEMECODE, ASS_TYPE AS ASSET_TYPE,"
                          " ISS_CODE AS ISSUER_CODE, ISS_NAME AS ISSUER_NAME, SEC AS SECURITYNAME, ISIN, MAT_DATE AS MATURITY_DATE,"
                          " SUM(CON_QTY) AS CONTRACTUAL_QUANTITY, FACE_VALUE, SEC_CODE AS SECURITY_CODE, CUST_CODE AS CUSTODIAN_CODE"
                          " FROM %1 WHERE WDATE >= :F AND WDATE <= :L"
                          " GROUP BY WDATE, AMCCODE, SCH_CODE, ASS_TYPE, ISS_CODE, ISS_NAME, SEC, ISIN, MAT_DATE, FACE_VALUE, SEC_CODE,"
                          " CUST_CODE HAVING SUM(CON_QTY) <> 0"
                          " ORDER BY WDATE, ASS_TYPE, ISS_CODE, SEC, MAT_DATE")
        .arg(session.table(QStringLiteral("MF_SEBI")));
}

}  // namespace tamvex::zarvo::reports
