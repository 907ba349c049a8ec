#include "supervision/collateral/CollateralBalances.h"

#include "core/session/Session.h"
#include "core/session/Settings.h"
#include "core/valuation/HoldingValuation.h"
#include "core/valuation/RateDate.h"
#include "supervision/BalanceOptions.h"
#include "supervision/balances/BalanceSources.h"
#include "supervision/collateral/PoolMargin.h"

namespace tamvex {

using namespace balance;

const char* const kHeskoRepledgeExcludedKey = "Firms/HeskoRepledgeExcludedCodes";
const char* const kVanduTransferUserKey = "Firms/VanduTransferUserId";
const char* const kVanduEtaxClientsKey = "Firms/VanduEtaxClients";

namespace {

// One rate row per scrip of the rate date :RDATE, RATEFILE RF and CLGRATE CG.
valuation::ScripRates collateralRates(const Context& ctx, const QDate& rateDate)
{
    valuation::ScripRates rates{ctx.t(QStringLiteral("RATEFILE")), ctx.t(QStringLiteral("CLGRATE")),
                                valuation::RateKey::onDate(rateDate)};
    rates.r = QStringLiteral("RF");
    rates.c = QStringLiteral("CG");
    return rates;
}

// Collects the members' rows and replaces the date's rows of FDRBG.
class Collector {
public:
    explicit Collector(Session& session, const BalanceOptions& options) : ctx(session, options), binds(ctx.binds())
    {
        binds.push_back({QStringLiteral("NEVER"), QDate(2050, 3, 31)});  // "not realised" of an empty REALDATE
    }

    void bindDate(const char* name, const QDate& day, const char* what)
    {
        if (!day.isValid()) throw DbError(QStringLiteral("Invalid %1").arg(QLatin1String(what)));
        binds.push_back({QLatin1String(name), day});
    }

    // Values holdings at the rates of `rateDate` (none matches an invalid date), bound as :RDATE.
    void rateDate(const QDate& day)
    {
        rates = collateralRates(ctx, day);
        valuation::addRateBinds(rates, binds);
    }

    // A component: SELECT CODE, EXCH, TYPE, BAL ... with its own grouping.
    void add(const QString& select) { parts << select; }

    void run()
    {
        const QString select = QStringLiteral("SELECT :ASON AS WDATE, U.CODE AS CODE, U.EXCH AS EXCH, U.TYPE AS TYPE, U.BAL AS BAL"
                                              " FROM (%1) U")
                                   .arg(parts.join(QStringLiteral(" UNION ALL ")));
        replaceRows(ctx, QStringLiteral("FDRBG"), QStringLiteral("FDRBG_TEMP"),
                    {QStringLiteral("WDATE"), QStringLiteral("CODE"), QStringLiteral("EXCH"), QStringLiteral("TYPE"),
                     QStringLiteral("BAL")},
                    select, binds);
    }

    QString t(const char* table) const { return ctx.t(QLatin1String(table)); }
    Session& session() const { return ctx.session(); }

    Context ctx;
    Binds binds;
    valuation::ScripRates rates;
    QStringList parts;
};

// Signed FDR amount of a row D: releases count negative.
const QString kFdrAmount = QStringLiteral("CASE WHEN D.TYPE = 'RELEASE' THEN 0 - D.FDRAMT ELSE D.FDRAMT END");

// Net deposits per client, through the master column that names the deposit head.
QString depositByClient(const Collector& c, const char* headColumn)
{
    return QStringLiteral("SELECT F.PAR_CODE AS CODE, 'NFO' AS EXCH, NVL(F.ENTRY_TYPE, 'FDR') AS TYPE, ROUND(SUM(F.AMT), 2) AS BAL"
                          " FROM (SELECT P.PAR_CODE, D.SEGMENT, D.TYPE, D.ENTRY_TYPE, SUM(%1) AS AMT"
                          " FROM %2 D JOIN %3 P ON D.HEAD = P.%4 WHERE D.ENTRYDATE <= :ASON"
                          " GROUP BY P.PAR_CODE, D.SEGMENT, D.TYPE, D.ENTRY_TYPE) F"
                          " GROUP BY F.PAR_CODE, F.ENTRY_TYPE HAVING SUM(F.AMT) > 0")
        .arg(kFdrAmount, c.t("FDR"), c.t("PARTYMST"), QLatin1String(headColumn));
}

// Commodity pledges valued after the haircut at the rate row of :<rateDate>.
QString pledges(const QString& pledge, const QString& rates, const char* rateDate, const char* exch, const char* type)
{
    return QStringLiteral("SELECT Q.CLIENTCODE AS CODE, '%4' AS EXCH, '%5' AS TYPE,"
                          " ROUND(SUM(Q.QTY * R.RATE * (100 - R.RATE_VAR) * 1.0 / 100), 2) AS BAL"
                          " FROM (SELECT S.CLIENTCODE, S.SYMBOL, S.EXCHANGE, SUM(S.QTY) AS QTY FROM %1 S"
                          " WHERE S.TRD_DATE <= :ASON GROUP BY S.CLIENTCODE, S.SYMBOL, S.EXCHANGE) Q"
                          " JOIN %2 R ON R.SYMBOL = Q.SYMBOL AND R.EXCHANGE = Q.EXCHANGE AND R.WDATE = :%3"
                          " GROUP BY Q.CLIENTCODE")
        .arg(pledge, rates, QLatin1String(rateDate), QLatin1String(exch), QLatin1String(type));
}

// The imported commodity repledge of the as-on date, after haircut.
QString repledgeMcx(const Collector& c, const char* exch, const char* type)
{
    const Session& s = c.session();
    return QStringLiteral("SELECT R.CODE AS CODE, '%2' AS EXCH, '%3' AS TYPE, ROUND(SUM(R.BAL), 2) AS BAL"
                          " FROM (SELECT X.CLIENTCD AS CODE, SUM(X.VALUE_AFTER_HAIRCUT) AS BAL FROM %1 X"
                          " WHERE X.TDATE = :ASON GROUP BY X.CLIENTCD) R GROUP BY R.CODE")
        .arg(c.ctx.at(QStringLiteral("REPLEDGEMCX"), {}, s.gComDbUser), QLatin1String(exch), QLatin1String(type));
}

bool complianceLog(const Collector& c) { return c.session().gComplianceLogFile == QLatin1String("Y"); }

// Margin carried by the client's shares credited to the pool for settlements not yet paid
// out, at the clearing member's MG02 margin per share of the as-on date (short positions).
QString poolMargin(const Collector& c)
{
    return QStringLiteral("SELECT PM.CODE AS CODE, 'NSE' AS EXCH, 'POOL' AS TYPE, PM.AMT AS BAL FROM (%1) PM")
        .arg(poolMarginByClient({c.t("DEMATLGR"), c.t("SHAREMST"), c.t("SETTFILE"), c.t("MARGIN_CLMG02")}, QStringLiteral(":ASON"),
                                PoolNetQty::Short));
}

// Early pay-in postings, booked to the code that follows the account's first two characters.
QString earlyPayIn(const Collector& c)
{
    return QStringLiteral("SELECT E.CODE AS CODE, 'NSE' AS EXCH, 'EPI' AS TYPE, ROUND(SUM(E.BAL), 2) AS BAL"
                          " FROM (SELECT M.PAR_CODE AS CODE, SUM(%1) AS BAL FROM %2 P JOIN %3 M"
                          " ON M.PAR_CODE = TRIM(SUBSTR(P.PARTY_CD, 3, 15))"
                          " WHERE P.WDATE <= :ASON AND P.CHQNO LIKE 'EPI%' GROUP BY M.PAR_CODE) E"
                          " GROUP BY E.CODE HAVING SUM(E.BAL) <> 0")
        .arg(amount(QStringLiteral("P")), c.t("PARTYTRN"), c.t("PARTYMST"));
}

// Receipts not cleared: per party the absolute sum of the rows that `where` picks, the
// party joined by `party`; zero sums go when `dropZero`.
QString uncleared(const Collector& c, const QString& party, const QString& where, bool dropZero)
{
    return QStringLiteral("SELECT U.CODE AS CODE, 'NSE' AS EXCH, 'UNCL' AS TYPE, ROUND(SUM(U.BAL), 2) AS BAL"
                          " FROM (SELECT M.PAR_CODE AS CODE, ABS(SUM(%1)) AS BAL FROM %2 P JOIN %3 M ON %4 = M.PAR_CODE"
                          " WHERE M.GROUPLEVEL1 LIKE 'Sun%' AND %5 GROUP BY M.PAR_CODE) U GROUP BY U.CODE%6")
        .arg(amount(QStringLiteral("P")), c.t("PARTYTRN"), c.t("PARTYMST"), party, where,
             dropZero ? QStringLiteral(" HAVING SUM(U.BAL) <> 0") : QString());
}

// A bank receipt of a client not realised by the as-on date (no REALDATE: never).
const QString kUnrealisedReceipt =
    QStringLiteral("P.WDATE <= :ASON AND P.BILLNO LIKE 'BRV%' AND NVL(P.REALDATE, :NEVER) > :ASON");

// Client securities repledged by the as-on date, valued after the haircut at the rate date.
QString repledge(Collector& c)
{
    Session& s = c.session();
    QString heskoOut;
    if (s.companyLike(QStringLiteral("HESK"))) {
        const QString codes = settingCodes(s, QLatin1String(kHeskoRepledgeExcludedKey), QStringLiteral("HX"), c.binds);
        if (!codes.isEmpty()) heskoOut = QStringLiteral(" AND (D.CLIENTCD IS NULL OR D.CLIENTCD NOT IN (%1))").arg(codes);
    }
    const QString haircut = valuation::haircut(
        c.rates, s.gEnVarNew == QLatin1String("Y") ? valuation::Haircut::EnVarNew : valuation::Haircut::RateVar);
    return QStringLiteral("SELECT V.CODE AS CODE, 'CM' AS EXCH, 'RPLG' AS TYPE, ROUND(SUM(V.VAL), 2) AS BAL FROM ("
                          "SELECT Q.PAR_CODE AS CODE, Q.SCRIPCD, SUM(Q.QTY * %1 * NVL(%2, 0) * 1.0 / 100) AS VAL"
                          " FROM (SELECT P.PAR_CODE, D.SCRIPCD, SUM(NVL(D.DEBIT, 0) - NVL(D.CREDIT, 0)) AS QTY"
                          " FROM %3 D JOIN %4 P ON D.TRADING_CODE = NVL(P.SHORTNM, P.PAR_CODE)"
                          " WHERE P.GROUPCODE LIKE 'Sun%' AND D.TRXTYPE = 'R' AND D.DDATE <= :ASON%5"
                          " GROUP BY P.PAR_CODE, D.SCRIPCD) Q"
                          " JOIN %4 C ON C.PAR_CODE = Q.PAR_CODE AND C.GROUPCODE LIKE 'Sundry%'"
                          " JOIN %6 S ON S.SH_CODE = Q.SCRIPCD%7"
                          " GROUP BY Q.PAR_CODE, Q.SCRIPCD HAVING SUM(Q.QTY * %1) <> 0) V GROUP BY V.CODE")
        .arg(valuation::price(c.rates), haircut, c.t("DEMATLGR"), c.t("PARTYMST"), heskoOut, c.t("SHAREMST"),
             valuation::rateJoins(c.rates, QStringLiteral("Q.SCRIPCD")));
}

}  // namespace

void FDRBGBAL_ALL(Session& session, const BalanceOptions& options)
{
    Collector c(session, options);
    if (!options.marginDate.isValid()) throw DbError(QStringLiteral("Invalid Margin Date"));

    // The rate date: the start of the latest "NG" settlement before the Margin Date.
    QDate rateDate;
    const SettlementStart latest =
        latestSettlement(c.ctx.db(), c.t("SETTFILE"), QStringLiteral("NG"), options.marginDate, SettlementBound::Before);
    if (latest.found) rateDate = latest.start.isValid() ? latest.start : options.marginDate;
    c.rateDate(rateDate);  // none: no rate row matches

    c.add(depositByClient(c, "FOLINKCODE"));
    c.add(poolMargin(c));
    c.add(earlyPayIn(c));
    if (session.companyLike(QStringLiteral("JAXM")))
        c.add(uncleared(c, QStringLiteral("P.PARTY_CD"),
                        QStringLiteral("NVL(P.NARR, 'A') LIKE 'RAZORPAY%' AND P.BILLNO LIKE 'JV%' AND NVL(P.TR_DATE, P.WDATE) = :ASON"),
                        true));
    else
        c.add(uncleared(c, QStringLiteral("P.ETAX_CLIENT"),
                        kUnrealisedReceipt + QStringLiteral(" AND NVL(P.NARR1, 'A') NOT LIKE '%REVERS%'"), true));

    const QString comOwner = session.gComDbUser;
    if (session.gInclCom == QLatin1String("Y"))
        c.add(complianceLog(c) ? repledgeMcx(c, "COM", "COMVAL")
                               : pledges(c.ctx.at(QStringLiteral("STOCKPLEDGE"), {}, comOwner),
                                         c.ctx.at(QStringLiteral("STOCKPLEDGERATE"), {}, comOwner), "RDATE", "COM", "COMVAL"));
    if (options.newFormat20220110) {
        c.add(repledge(c));
        if (!session.gComLink.isEmpty())
            c.add(complianceLog(c) ? repledgeMcx(c, "CM", "RPLG")
                                   : pledges(c.ctx.at(QStringLiteral("STOCKPLEDGE"), session.gComLink, comOwner),
                                             c.ctx.at(QStringLiteral("STOCKPLEDGERATE"), session.gComLink, comOwner), "RDATE",
                                             "CM", "RPLG"));
    }
    c.run();
}

void FDRBGBAL(Session& session, const BalanceOptions& options)
{
    Collector c(session, options);
    const QDate asOn = QDate::fromString(session.gAsOnDate, QStringLiteral("dd-MM-yyyy"));
    if (!asOn.isValid()) throw DbError(QStringLiteral("Invalid Margin Date"));
    c.rateDate(asOn);

    // Deposits per account head, the head without its first character.
    c.add(QStringLiteral("SELECT F.CODE AS CODE, F.SEGMENT AS EXCH, NVL(F.ENTRY_TYPE, 'FDR') AS TYPE, ROUND(SUM(F.AMT), 2) AS BAL"
                         " FROM (SELECT TRIM(SUBSTR(D.HEAD, 2, 15)) AS CODE, D.SEGMENT, D.ENTRY_TYPE, SUM(%1) AS AMT"
                         " FROM %2 D WHERE D.ENTRYDATE <= :ASON GROUP BY D.HEAD, D.SEGMENT, D.TYPE, D.ENTRY_TYPE) F"
                         " GROUP BY F.CODE, F.SEGMENT, F.ENTRY_TYPE HAVING SUM(F.AMT) > 0")
              .arg(kFdrAmount, c.t("FDR")));

    // Securities deposited, per depositing code and share type.
    const QString owner = options.secRefNo == QLatin1String("Y") ? QStringLiteral("S1.REFNO") : QStringLiteral("S1.CLIENTCD");
    const QString var = valuation::haircut(
        c.rates, options.securityVarElm == QLatin1String("Y") ? valuation::Haircut::RateVar : valuation::Haircut::NoElm);
    c.add(QStringLiteral("SELECT G.CLIENTCD AS CODE, 'NFO' AS EXCH, NVL(G.SHARE_TYPE, 'GSEC') AS TYPE,"
                         " ROUND(SUM(G.QTY * G.RATE * G.VAR * 1.0 / 100), 2) AS BAL"
                         " FROM (SELECT R.CLIENTCD, R.SCRIPCD, R.SHARE_TYPE, R.RATE, R.VAR, SUM(R.QTY) AS QTY"
                         " FROM (SELECT S1.CLIENTCD, S1.SCRIPCD, S3.SHARE_TYPE, %1 AS RATE, %2 AS VAR,"
                         " S1.DQTYCREDIT - S1.DQTYDEBIT AS QTY"
                         " FROM %3 S1 JOIN %4 S3 ON S3.SH_CODE = S1.SCRIPCD JOIN %5 P1 ON %6 = P1.PAR_CODE%7"
                         " WHERE S1.TRXDATE <= :ASON) R"
                         " GROUP BY R.CLIENTCD, R.SCRIPCD, R.SHARE_TYPE, R.RATE, R.VAR HAVING SUM(R.QTY) <> 0) G"
                         " GROUP BY G.CLIENTCD, NVL(G.SHARE_TYPE, 'GSEC')")
              .arg(valuation::price(c.rates), var, c.t("SECURITYDEPOSIT"), c.t("SHAREMST"), c.t("PARTYMST"), owner,
                   valuation::rateJoins(c.rates, QStringLiteral("S1.SCRIPCD"))));
    c.run();
}

void FDRBGBAL_com(Session& session, const BalanceOptions& options)
{
    Collector c(session, options);
    c.bindDate("MDATE", options.marginDate, "Margin Date");

    c.add(depositByClient(c, "FDRCODE"));

    if (session.companyLike(QStringLiteral("VAN"))) {
        // The posting's own code; the firm's bank-transfer postings and listed codes left out.
        QString out;
        const QString user = session.settings().value(QLatin1String(kVanduTransferUserKey)).trimmed();
        if (!user.isEmpty()) {
            c.binds.push_back({QStringLiteral("VUSER"), user});
            out += QStringLiteral(" AND NVL(P.USERID, 'A') <> :VUSER");
        }
        const QString codes = settingCodes(session, QLatin1String(kVanduEtaxClientsKey), QStringLiteral("VE"), c.binds);
        if (!codes.isEmpty()) out += QStringLiteral(" AND NVL(P.ETAX_CLIENT, 'A') NOT IN (%1)").arg(codes);
        c.add(uncleared(c, QStringLiteral("P.PARTY_CD"), kUnrealisedReceipt + out, false));
    } else {
        c.add(uncleared(c, QStringLiteral("P.ETAX_CLIENT"), kUnrealisedReceipt, false));
    }

    c.add(complianceLog(c) ? repledgeMcx(c, "COM", "COMVAL")
                           : pledges(c.t("STOCKPLEDGE"), c.t("STOCKPLEDGERATE"), "MDATE", "COM", "COMVAL"));
    c.run();
}

}  // namespace tamvex
