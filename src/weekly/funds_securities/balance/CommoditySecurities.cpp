#include "weekly/funds_securities/balance/CommoditySecurities.h"

#include <QStringList>

#include "core/rules/ReplaceRows.h"
#include "core/session/Session.h"
#include "core/session/Settings.h"
#include "platform/db/Ddl.h"
#include "platform/db/Names.h"
#include "weekly/funds_securities/balance/BalanceRequest.h"
#include "weekly/funds_securities/balance/FundsSql.h"
#include "weekly/funds_securities/FundsTables.h"

namespace tamvex::fundsec {

namespace {

enum class ComSecForm { Mirzo, Vandu, General, Qzc };

const QString kComRates = QStringLiteral("WK_FUND_COM_RATES");

qint64 comSecurities(Session& session, const BalanceRequest& r, ComSecForm form)
{
    if (!r.asOn.isValid()) throw DbError(QStringLiteral("Invalid As On Date"));
    ensureTable(session, kSecurityFund);
    Db& db = session.db();
    const Bind asOn{QStringLiteral("ASON"), r.asOn};
    const Bind rateDate{QStringLiteral("RD"), r.rateDate.isValid() ? QVariant(r.rateDate) : QVariant()};
    const auto own = [&](const char* t) { return session.table(QLatin1String(t)); };

    // Scrips with their rate and haircut at the rate date.
    QString rates;
    if (form == ComSecForm::General) {
        const auto nse = [&](const char* t) { return session.table(QLatin1String(t), session.gNseLink, session.gNseDbUser); };
        rates = sql::scripRates(nse("SHAREMST"), nse("RATEFILE"), "RDATE", nse("CLGRATE"), true, "VAR");
    } else {
        const QString scrips = form == ComSecForm::Qzc ? own("SHAREMST") : qualified(session.gNseDbUser, QStringLiteral("SHAREMST"));
        rates = sql::scripRates(scrips, own("RATEFILE"), "RATE_DATE", {}, true, "VAR");
    }
    ddl::dropTempTable(db, kComRates);
    ddl::createTempTableAs(db, kComRates, rates, {rateDate});
    ddl::createTempIndex(db, kComRates + QStringLiteral("_IX1"), kComRates, {QStringLiteral("SH_CODE")});

    const QString grouped =
        form == ComSecForm::Vandu
            ? QStringLiteral("SELECT D.CLIENTTO AS CODE, D.SCRIPCD AS SH_CODE, SUM(NVL(D.DEBIT, 0) - NVL(D.CREDIT, 0)) AS STOCK"
                             " FROM %1 D WHERE D.TRXTYPE = 'B' AND D.DDATE <= :ASON GROUP BY D.CLIENTTO, D.SCRIPCD")
                  .arg(own("DEMATLGR_COMM"))
            : QStringLiteral("SELECT D.CLIENTCD AS CODE, D.SCRIPCD AS SH_CODE,"
                             " SUM(NVL(D.DQTYCREDIT, 0) - NVL(D.DQTYDEBIT, 0)) AS STOCK FROM %1 D WHERE D.TRXDATE <= :ASON"
                             " GROUP BY D.CLIENTCD, D.SCRIPCD")
                  .arg(own("SECURITYDEPOSIT"));
    const QString target = session.table(QLatin1String(kSecurityFund.name));
    const QString insert =
        QStringLiteral("INSERT INTO %1 (WDATE, CODE, ISINCODE, PLEDGEABLE, STOCK, RATE, VAR, STOCKVAL, SH_CODE, SH_NAME)"
                       " SELECT :ASON, G.CODE, R.ISINCODE, 'N', ROUND(G.STOCK, 2), ROUND(R.RATE, 2), ROUND(R.VAR, 2),"
                       " ROUND(G.STOCK * R.RATE, 2), G.SH_CODE, R.SH_NAME FROM (%2) G JOIN %3 R ON R.SH_CODE = G.SH_CODE"
                       " JOIN %4 P ON P.PAR_CODE = G.CODE WHERE %5 AND G.STOCK %6 0")
            .arg(target, grouped, kComRates, own("PARTYMST"), sql::clientGroup(QStringLiteral("P")),
                 r.ignoreNegative ? QStringLiteral(">") : QStringLiteral("<>"));

    if (form != ComSecForm::Qzc)
        session.gAsOnDate = r.rateDate.isValid() ? r.rateDate.toString(QStringLiteral("dd-MM-yyyy")) : QString();
    Transaction tx(db);
    RowReplace(session, {QStringLiteral("Show"), runDateText(r.asOn)}).replaceDate(target, QStringLiteral("WDATE"), r.asOn);
    const qint64 n = db.exec(insert, {asOn});
    tx.commit();
    return n;
}

}  // namespace

qint64 SEC_COM(Session& session, const BalanceRequest& request)
{
    const ComSecForm form = session.companyLike(QStringLiteral("MIRZO"))   ? ComSecForm::Mirzo
                            : session.companyLike(QStringLiteral("VANDU")) ? ComSecForm::Vandu
                                                                           : ComSecForm::General;
    return comSecurities(session, request, form);
}

qint64 SEC_COM_QZC(Session& session, const BalanceRequest& request)
{
    return comSecurities(session, request, ComSecForm::Qzc);
}

qint64 PHY_DATA(Session& session, const BalanceRequest& request)
{
    if (!request.asOn.isValid() || !session.gFinYearFromDate.isValid())
        throw DbError(QStringLiteral("Invalid date of the physical positions"));
    Binds binds{{QStringLiteral("FY"), session.gFinYearFromDate}, {QStringLiteral("ASON"), request.asOn}};
    const QStringList excluded =
        session.settings().value(QStringLiteral("Firms/PhysicalExcludedParties")).split(QLatin1Char(','), Qt::SkipEmptyParts);
    QStringList codes;
    for (const QString& c : excluded) codes << c.trimmed();
    const QString notExcluded =
        codes.isEmpty() ? QString() : QStringLiteral(" AND P.PAR_CODE NOT ") + sql::inList(QStringLiteral("PX"), codes, binds);
    const QString entries = qualified(QStringLiteral("COMM"), QStringLiteral("PHY_ENTRY"));
    const QString master = qualified(QStringLiteral("COMM"), QStringLiteral("PARTYMST"));
    const auto side = [&](const char* party, const char* sign) {
        return QStringLiteral("SELECT P.PAR_CODE AS PARTY, E.SYMBOL, CASE WHEN E.BUYSELL IN ('BUY', 'SELL') THEN %1NVL(E.QTY, 0)"
                              " ELSE 0 END AS Q FROM %2 E JOIN %3 P ON P.PAR_CODE = E.%4 WHERE E.EXCHANGE = 'PHY'"
                              " AND E.ENTRYDATE >= :FY AND E.ENTRYDATE <= :ASON AND P.BRANCHIND IS NOT NULL"
                              " AND SUBSTR(P.BRANCHIND, 1, 4) <> 'PURC'")
                   .arg(QLatin1String(sign), entries, master, QLatin1String(party)) +
               notExcluded;
    };
    Db& db = session.db();
    const QString table = QLatin1String(kPhysicalTable);
    ddl::dropTempTable(db, table);
    ddl::createTempTableAs(db, table,
                           QStringLiteral("SELECT N.PARTY AS CODE, COUNT(*) AS QTY FROM (SELECT Y.PARTY, Y.SYMBOL FROM (%1 UNION ALL %2) Y"
                                          " GROUP BY Y.PARTY, Y.SYMBOL HAVING SUM(Y.Q) <> 0) N GROUP BY N.PARTY")
                               .arg(side("PARTY_CD", ""), side("CONTRACODE", "-")),
                           binds);
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toLongLong();
}

}  // namespace tamvex::fundsec
