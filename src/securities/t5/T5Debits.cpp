#include "securities/t5/T5Debits.h"

#include <optional>

#include "core/rules/ReplaceRows.h"
#include "core/schema/shared_tables/SecuritiesTables.h"
#include "core/schema/work_tables/SecuritiesWorkTables.h"
#include "core/session/Session.h"
#include "core/valuation/HoldingValuation.h"
#include "platform/db/Catalog.h"
#include "platform/db/Db.h"
#include "platform/db/Ddl.h"
#include "platform/db/Names.h"
#include "securities/DateResults.h"

namespace tamvex::t5 {

namespace {

// One run's statements: the tables they name and the values they bind (:D the date, :CL the
// client, :EX0… the excluded codes, :DP2 the second DP id, the rate date's bind).
class Run {
public:
    Run(Session& session, const Profile& profile, const Options& options)
        : session_(session), profile_(profile), db_(session.db())
    {
        binds_.push_back({QStringLiteral("D"), options.date});
        binds_.push_back({QStringLiteral("DP2"), profile.secondDpId});
        clients_.emplace(options.client, options.excluded, binds_);
        rates_.rateFile = owned(QStringLiteral("RATEFILE"));
        rates_.clgRate = owned(QStringLiteral("CLGRATE"));
        rates_.key = valuation::RateKey::onDate(options.date);
        valuation::addRateBinds(rates_, binds_);
        caption_ = options.caption;
    }

    qint64 exec(const QString& sql) { return db_.exec(sql, binds_); }
    void caption(const QString& text)
    {
        if (caption_) caption_(text);
    }

    // A back-office table the steps read, and one of the session's owner.
    QString owned(const QString& name) const { return qualified(profile_.tablesOwner, name); }
    QString mine(const QString& name) const { return session_.table(name); }
    static QString temp(const TempTable* t) { return QString::fromLatin1(t->name); }

    // The client filter on `column`.
    QString filter(const QString& column) const { return clients_->on(column); }

    // quantity x the scrip's rate on the date (closing, else clearing, else 0).
    QString valued(const QString& holdings, const QString& client, const QString& scrip, const QString& quantity) const
    {
        return QStringLiteral("SELECT H.%1 AS CLIENTCD, H.%2 AS SCRIPCD, H.%3 * %4 AS V FROM (%5) H%6")
            .arg(client, scrip, quantity, valuation::price(rates_), holdings,
                 valuation::rateJoins(rates_, QStringLiteral("H.") + scrip));
    }

    // The trade rows (client, scrip, settlement, net, charges) of the settlements that `payin`
    // picks by PAYINDATE; `scripSum` and `funded` narrow the two kinds.
    QString trades(const QString& payin, const QString& scripSum, const QString& funded) const
    {
        const QString settlements = QStringLiteral("SELECT SETTNO FROM %1 WHERE PAYINDATE %2").arg(owned("SETTFILE"), payin);
        return QStringLiteral(
                   "SELECT S.CLIENTCD, S.SCRIPCD, S.SETTNO, S.NETVALUE AS NET,"
                   " NVL(S.PURBROK, 0) + NVL(S.SALEBROK, 0) + NVL(S.NSETAX, 0) + NVL(S.STAMP, 0) + NVL(S.STT, 0)"
                   " + NVL(S.TAX1, 0) + NVL(S.TAX2, 0) + NVL(S.TAX3, 0) + NVL(S.CGST, 0) + NVL(S.SGST, 0)"
                   " + NVL(S.IGST, 0) + NVL(S.UTT, 0) AS TAX"
                   " FROM %1 S WHERE S.SETTNO IN (%2)%3 AND %4"
                   " UNION ALL SELECT T.TRN_CLIENTCD, T.TRN_SCRIP, T.TRN_SETTNO, T.TRN_QTY * T.TRN_MKTRATE,"
                   " 0 - NVL(T.TRN_BROK, 0)"
                   " FROM %5 T WHERE T.TRN_SETTNO IN (%2) AND T.FUND_FLAG = 'Y'%6 AND %7")
            .arg(owned("SCRIPSUM"), settlements, scripSum, filter("S.CLIENTCD"), owned("TRNMAST_SUMM"), funded,
                 filter("T.TRN_CLIENTCD"));
    }

    Session& session_;
    const Profile& profile_;
    Db& db_;
    Binds binds_;
    std::optional<ClientFilter> clients_;
    valuation::ScripRates rates_;
    std::function<void(const QString&)> caption_;
};

// Step 1's first source.
QString firstSource(const Run& run, const Profile& profile)
{
    if (profile.first == FirstSource::LedgerHoldings) {
        const QString holdings =
            QStringLiteral("SELECT D.CLIENTCD, D.SCRIPCD, SUM(NVL(D.CREDIT, 0) - NVL(D.DEBIT, 0)) AS QTY FROM %1 D"
                           " WHERE D.TRXTYPE = 'C' AND D.DDATE <= :D AND %2"
                           " AND EXISTS (SELECT 1 FROM %3 P WHERE P.PAR_CODE = D.CLIENTCD)"
                           " GROUP BY D.CLIENTCD, D.SCRIPCD HAVING SUM(NVL(D.CREDIT, 0) - NVL(D.DEBIT, 0)) > 0")
                .arg(run.mine("DEMATLGR"), run.filter("D.CLIENTCD"), run.mine("PARTYMST"));
        return run.valued(holdings, "CLIENTCD", "SCRIPCD", "QTY");
    }
    return QStringLiteral("SELECT CLIENTCD, SCRIPCD, ABS(ROUND(SUM(NET) - SUM(TAX), 2)) AS V FROM (%1) X"
                          " GROUP BY CLIENTCD, SCRIPCD HAVING ROUND(SUM(NET) - SUM(TAX), 2) < 0")
        .arg(run.trades(QStringLiteral("= :D"), QStringLiteral(" AND S.JDFLAG = 'D'"),
                        QStringLiteral(" AND T.TRN_QTY > 0 AND NVL(T.TRN_BROKTYPE, 'DL') = 'DL'")));
}

// Step 1's second source; empty when it adds nothing (no CDSL database, or no table of the day).
QString secondSource(Run& run, const Profile& profile, const QDate& date)
{
    if (profile.second == SecondSource::DepositoryMasters) {
        const QString holdings =
            QStringLiteral("SELECT PARTY_CODE, SCRIP, SUM(HOLDING) AS QTY FROM ("
                           "SELECT PARTY_CODE, SCRIP_CODE AS SCRIP, HOLDING FROM %1 WHERE WDATE = :D AND %3"
                           " UNION ALL SELECT PARTY_CODE, SCRIPCD, HOLDING FROM %2 WHERE HOLDINGDATE = :D AND %3) X"
                           " GROUP BY PARTY_CODE, SCRIP")
                .arg(run.mine("DPHOLDINGMST"), run.mine("CDSL_HOLDINGMST"), run.filter("PARTY_CODE"));
        return run.valued(holdings, "PARTY_CODE", "SCRIP", "QTY");
    }
    const QString link = run.session_.gDpcLink;
    const QString name = dayTableName(profile.dayTable, date);
    if (link.isEmpty() || !TableExistsAtLink(run.session_, name, link)) return {};
    const QString day = isIdent(name) ? qualified(link, name) : qualifiedDayHolding(run.db_.engine(), link, name);
    const QString holdings =
        QStringLiteral("SELECT P.PAR_CODE, S.SH_CODE, SUM(H.HOLDING) AS QTY FROM %1 H"
                       " JOIN %2 S ON S.ISINCODE = H.ISINCODE JOIN %3 P ON P.DPACCOUNTNO = H.CLIENTID"
                       " WHERE (P.DPCODE IN (SELECT MAINDPID FROM %4) OR P.DPCODE = :DP2) AND P.POAFLAG = 'Y'"
                       " AND H.BFACTYPE = '11' AND H.BLOCKLOCKFLAG = 'F' AND %5"
                       " GROUP BY H.ISINCODE, P.PAR_CODE, S.SH_CODE")
            .arg(day, run.mine("SHAREMST"), run.mine("PARTYMST"), qualified(link, QStringLiteral("PARA")),
                 run.filter("P.PAR_CODE"));
    return run.valued(holdings, "PAR_CODE", "SH_CODE", "QTY");
}

// The rows of the ledger parts on the date bound as `date`: those of the opening and those of
// the later receipts (adjustment), as the profile's ledger dates them.
struct LedgerConditions {
    QString opening, adjustment;
};
LedgerConditions ledgerConditions(const Profile& profile, const QString& date)
{
    const QString receipt = QStringLiteral("L.CREDIT > 0 AND (L.BILLNO IS NULL OR L.BILLNO NOT LIKE 'DLV%')");
    if (profile.clearBalance) {
        const QString bank = QStringLiteral("(L.BILLNO LIKE 'BPV%' OR L.BILLNO LIKE 'BRV%')");
        const QString other = QStringLiteral("L.BILLNO NOT LIKE 'BPV%' AND L.BILLNO NOT LIKE 'BRV%'");
        return {QStringLiteral("(%1 AND L.WDATE <= %3) OR (%2 AND L.REALDATE <= %3)").arg(other, bank, date),
                QStringLiteral("%1 AND ((%2 AND L.WDATE > %4) OR (%3 AND L.WDATE > %4 AND L.REALDATE > %4))")
                    .arg(receipt, other, bank, date)};
    }
    return {QStringLiteral("L.WDATE <= %1").arg(date), QStringLiteral("%1 AND L.WDATE > %2").arg(receipt, date)};
}

// Per client, the ledger's sums `sums` over its rows that pass the ledger's tests and
// `relevant`.
QString ledgerQuery(const Run& run, const Profile& profile, const QString& sums, const QString& relevant)
{
    const QString clients = profile.clearBalance ? QStringLiteral(" AND P.BRANCHIND NOT LIKE 'TM%' AND P.BRANCHIND NOT IN ('HO', 'H.O.')"
                                                                  " AND P.PAR_CODE NOT LIKE 'M-%'")
                                                 : QString();
    // Built-in LIKE and COALESCE rather than SUBSTR and NVL: this reads every ledger row.
    return QStringLiteral(
               "SELECT L.PARTY_CD AS CODE, %1"
               " FROM %2 L JOIN %3 P ON P.PAR_CODE = L.PARTY_CD"
               " WHERE COALESCE(L.TRN_TYPE, 'N') <> 'M' AND (L.ETAX_CLIENT IS NULL OR L.ETAX_CLIENT <> 'B18')"
               " AND (L.CHQNO IS NULL OR (L.CHQNO NOT IN ('OPTLOS', 'EPI')%7))"
               " AND (L.BILLNO IS NULL OR L.BILLNO NOT LIKE 'TRF-%') AND P.GROUPLEVEL1 LIKE 'Sun%'%4 AND %5"
               " AND (%6)"
               " GROUP BY L.PARTY_CD")
        .arg(sums, run.owned("PARTYTRN"), run.owned("PARTYMST"), clients, run.filter("L.PARTY_CD"), relevant,
             profile.interCheques ? QStringLiteral(" AND L.CHQNO NOT LIKE 'INTER%'") : QString());
}

const QString kAmount = QStringLiteral("COALESCE(L.CREDIT, 0) - COALESCE(L.DEBIT, 0)");

// The sums of one date's parts, named with `suffix`.
QString partSums(const LedgerConditions& c, const QString& suffix)
{
    return QStringLiteral("SUM(CASE WHEN %1 THEN %3 END) AS OPENING%4, SUM(CASE WHEN %2 THEN %3 END) AS ADJ%4,"
                          " COUNT(CASE WHEN %2 THEN 1 END) AS ADJ_ROWS%4")
        .arg(c.opening, c.adjustment, kAmount, suffix);
}

// Per client: the ledger's opening on the date (OPENING, empty without rows) and the later
// receipts (ADJ, with ADJ_ROWS rows).
QString ledgerParts(const Run& run, const Profile& profile)
{
    const LedgerConditions c = ledgerConditions(profile, QStringLiteral(":D"));
    return ledgerQuery(run, profile, partSums(c, {}), QStringLiteral("(%1) OR (%2)").arg(c.opening, c.adjustment));
}

// This connection's table of the ledger parts of several dates, read in one pass: per client
// OPENINGk, ADJk and ADJ_ROWSk of the k-th date (bound as :Tk).
const QString kLedgerDates = QStringLiteral("T5_LEDGER_DATES");

void fillLedgerDates(Session& session, const Profile& profile, const Options& options, const std::vector<QDate>& dates)
{
    Run run(session, profile, options);
    QStringList sums, relevant;
    for (size_t k = 0; k < dates.size(); ++k) {
        const QString bind = QStringLiteral("T%1").arg(k);
        run.binds_.push_back({bind, dates[k]});
        const LedgerConditions c = ledgerConditions(profile, QLatin1Char(':') + bind);
        sums << partSums(c, QString::number(k));
        relevant << QStringLiteral("(%1) OR (%2)").arg(c.opening, c.adjustment);
    }
    ddl::dropTempTable(session.db(), kLedgerDates);
    ddl::createTempTableAs(session.db(), kLedgerDates,
                           ledgerQuery(run, profile, sums.join(QStringLiteral(", ")), relevant.join(QStringLiteral(" OR "))),
                           run.binds_);
}

qint64 runSteps(Session& session, const Profile& profile, const Options& options, const QString& ledger);

}  // namespace

ClientFilter::ClientFilter(const QString& client, const QString& excluded, Binds& binds) : hasClient_(!client.isEmpty())
{
    if (hasClient_) binds.push_back({QStringLiteral("CL"), client});
    // An empty item matches no client (and would bind NULL into NOT IN, leaving out every row).
    for (const QString& code : excluded.split(QLatin1Char(','))) {
        if (code.isEmpty()) continue;
        const QString name = QStringLiteral("EX%1").arg(excluded_.size());
        excluded_ << QLatin1Char(':') + name;
        binds.push_back({name, code});
    }
}

QString ClientFilter::on(const QString& column) const
{
    QString out = QStringLiteral("1 = 1");
    if (hasClient_) out += QStringLiteral(" AND %1 = :CL").arg(column);
    if (!excluded_.isEmpty()) out += QStringLiteral(" AND %1 NOT IN (%2)").arg(column, excluded_.join(QStringLiteral(", ")));
    return out;
}

QString dayTableName(DayTableName kind, const QDate& date)
{
    const QString digits = date.toString(QStringLiteral("ddMMyyyy"));
    return kind == DayTableName::HldDate ? QStringLiteral("HLD") + digits : digits + QStringLiteral("HLD");
}

qint64 computeT5Debits(Session& session, const Profile& profile, const Options& options)
{
    if (!options.date.isValid()) return 0;
    Run run(session, profile, options);
    return runSteps(session, profile, options, ledgerParts(run, profile));
}

qint64 computeT5DebitsOnDates(Session& session, const Profile& profile, const std::vector<QDate>& dates, const Options& options)
{
    std::vector<QDate> valid;
    for (const QDate& d : dates)
        if (d.isValid()) valid.push_back(d);
    if (valid.empty()) return 0;
    fillLedgerDates(session, profile, options, valid);
    qint64 written = 0;
    for (size_t k = 0; k < valid.size(); ++k) {
        Options one = options;
        one.date = valid[k];
        written += runSteps(session, profile, one,
                            QStringLiteral("SELECT CODE, OPENING%1 AS OPENING, ADJ%1 AS ADJ, ADJ_ROWS%1 AS ADJ_ROWS FROM %2")
                                .arg(QString::number(k), kLedgerDates));
    }
    ddl::dropTempTable(session.db(), kLedgerDates);
    return written;
}

namespace {

qint64 runSteps(Session& session, const Profile& profile, const Options& options, const QString& ledger)
{
    Run run(session, profile, options);
    const QString today = Run::temp(profile.today), net = Run::temp(profile.net), total = Run::temp(profile.total),
                  final = Run::temp(profile.final);
    // Asked before the transaction: on SQLite the CDSL database is attached outside one.
    const QString second = secondSource(run, profile, options.date);
    const QString first = firstSource(run, profile);
    const QString sunClient = QStringLiteral("EXISTS (SELECT 1 FROM %1 P WHERE P.PAR_CODE = %2 AND P.GROUPLEVEL1 LIKE 'Sun%')")
                                  .arg(run.owned("PARTYMST"));

    Db& db = session.db();
    Transaction tx(db);
    // 1. The position on the date, valued.
    emptyTempTable(db, *profile.today);
    run.exec(QStringLiteral("INSERT INTO %1 (CLIENTCD, SCRIPCD, TOTAL) SELECT CLIENTCD, SCRIPCD, ROUND(SUM(V), 2)"
                            " FROM (%2) X GROUP BY CLIENTCD, SCRIPCD")
                 .arg(today, second.isEmpty() ? first : first + QStringLiteral(" UNION ALL ") + second));
    indexTempTable(db, *profile.today);

    // 2. Trades of the settlements paid in after the date: per pair, or per pair and
    // settlement for the pairs held on the date.
    run.caption(QStringLiteral("Net Scrip"));
    emptyTempTable(db, *profile.net);
    run.exec(QStringLiteral("INSERT INTO %1 (CLIENTCD, SCRIPCD, NET, TAX, TOTAL, SETTNO)"
                            " SELECT CLIENTCD, SCRIPCD, SUM(NET), SUM(TAX), ROUND(SUM(NET) - SUM(TAX), 2), SETTNO FROM ("
                            "SELECT L.CLIENTCD, L.SCRIPCD, L.NET, L.TAX, CASE WHEN EXISTS (SELECT 1 FROM %2 T"
                            " WHERE T.CLIENTCD = L.CLIENTCD AND T.SCRIPCD = L.SCRIPCD) THEN L.SETTNO END AS SETTNO,"
                            " CASE WHEN EXISTS (SELECT 1 FROM %2 T WHERE T.CLIENTCD = L.CLIENTCD AND T.SCRIPCD = L.SCRIPCD)"
                            " THEN 1 ELSE 0 END AS HELD FROM (%3) L) X GROUP BY CLIENTCD, SCRIPCD, HELD, SETTNO")
                 .arg(net, today, run.trades(QStringLiteral("> :D"), {}, {})));

    // 3. Classes: "S" for the held pairs' settlements that sold on balance, empty otherwise.
    run.caption(QStringLiteral("Net Scrip Settno"));
    run.exec(QStringLiteral("UPDATE %1 SET SETTNO = NULL WHERE TOTAL < 0").arg(net));
    run.exec(QStringLiteral("UPDATE %1 SET SETTNO = 'S' WHERE SETTNO IS NOT NULL").arg(net));

    // 4. Totals per class.
    run.caption(QStringLiteral("Net Scrip Total"));
    emptyTempTable(db, *profile.total);
    run.exec(QStringLiteral("INSERT INTO %1 (CLIENTCD, SCRIPCD, NET, TAX, TOTAL, SETTNO)"
                            " SELECT CLIENTCD, SCRIPCD, SUM(NET), SUM(TAX), ROUND(SUM(TOTAL), 2), SETTNO FROM %2"
                            " GROUP BY CLIENTCD, SCRIPCD, SETTNO")
                 .arg(total, net));
    indexTempTable(db, *profile.total);

    // 5. Later sales counted up to the value held on the date: the excess moves to the empty
    // class (inserted first, so the sales' sums are still those of step 4).
    run.caption(QStringLiteral("Comparison Net Scrip "));
    const QString pairs =
        QStringLiteral("SELECT S.CLIENTCD, S.SCRIPCD, H.HELD, S.SOLD FROM"
                       " (SELECT CLIENTCD, SCRIPCD, SUM(ABS(TOTAL)) AS SOLD FROM %1 WHERE SETTNO = 'S' GROUP BY CLIENTCD, SCRIPCD) S"
                       " JOIN (SELECT CLIENTCD, SCRIPCD, SUM(ABS(TOTAL)) AS HELD FROM %2 GROUP BY CLIENTCD, SCRIPCD) H"
                       " ON H.CLIENTCD = S.CLIENTCD AND H.SCRIPCD = S.SCRIPCD WHERE S.SOLD > H.HELD")
            .arg(total, today);
    run.exec(QStringLiteral("INSERT INTO %1 (CLIENTCD, SCRIPCD, TOTAL) SELECT CLIENTCD, SCRIPCD, ROUND(SOLD - HELD, 2)"
                            " FROM (%2) X")
                 .arg(total, pairs));
    run.exec(QStringLiteral("UPDATE %1 SET TOTAL = (SELECT SUM(ABS(T.TOTAL)) FROM %2 T WHERE T.CLIENTCD = %1.CLIENTCD"
                            " AND T.SCRIPCD = %1.SCRIPCD) WHERE SETTNO = 'S' AND TOTAL > (SELECT SUM(ABS(T.TOTAL)) FROM %2 T"
                            " WHERE T.CLIENTCD = %1.CLIENTCD AND T.SCRIPCD = %1.SCRIPCD)")
                 .arg(total, today));

    // 6. Final sums per class.
    run.caption(QStringLiteral("Net Scrip Final"));
    emptyTempTable(db, *profile.final);
    run.exec(QStringLiteral("INSERT INTO %1 (CLIENTCD, SCRIPCD, TOTAL, SETTNO) SELECT CLIENTCD, SCRIPCD, ROUND(SUM(TOTAL), 2),"
                            " SETTNO FROM %2 GROUP BY CLIENTCD, SCRIPCD, SETTNO")
                 .arg(final, total));

    // 7. The parts: opening debit, later receipts, and every final row of a "Sun" client.
    run.caption(QStringLiteral("T5 Detail"));
    const bool dated = profile.sink == Sink::PerDate;
    QString detail, debits, dateColumn, dateValue, ofDate;
    if (dated) {
        RowReplace replace(session, {QStringLiteral("T5 Debit Calc"), runDateText(options.date)});
        replaceT5DebitRange(session, replace, options.date);
        detail = session.table(QString::fromLatin1(kT5DebitDetailRange.name));
        debits = session.table(QString::fromLatin1(kT5DebitRange.name));
        dateColumn = QStringLiteral("TDATE, ");
        dateValue = QStringLiteral(":D, ");
        ofDate = QStringLiteral(" AND TDATE = :D");
    } else {
        emptyTempTable(db, kT5DebitDetail);
        emptyTempTable(db, kT5Debit);
        detail = Run::temp(&kT5DebitDetail);
        debits = Run::temp(&kT5Debit);
    }
    run.exec(QStringLiteral("INSERT INTO %1 (%2CODE, SCRIP, T5_DEBIT)"
                            " SELECT %3CODE, SCRIP, ROUND(V, 2) FROM ("
                            "SELECT G.CODE, CASE WHEN K.PART = 1 THEN 'Opening' ELSE 'Adjustment' END AS SCRIP,"
                            " CASE WHEN K.PART = 1 THEN G.OPENING ELSE NVL(G.ADJ, 0) END AS V FROM (%4) G"
                            " CROSS JOIN (SELECT 1 AS PART UNION ALL SELECT 2) K"
                            " WHERE (K.PART = 1 AND G.OPENING < 0) OR (K.PART = 2 AND G.ADJ_ROWS > 0)"
                            " UNION ALL SELECT F.CLIENTCD, F.SCRIPCD, F.TOTAL FROM %5 F WHERE %6) X")
                 .arg(detail, dateColumn, dateValue, ledger, final, sunClient.arg("F.CLIENTCD")));

    // 8. The T5 debit: the parts, each scrip counted only when it brings money in.
    run.caption(QStringLiteral("T5DEBIT"));
    const qint64 written = run.exec(
        QStringLiteral("INSERT INTO %1 (%2CODE, T5_DEBIT) SELECT %3CODE, ROUND(SUM(T5_DEBIT), 2) FROM %4"
                       " WHERE (SCRIP IN ('Opening', 'Adjustment') OR T5_DEBIT > 0)%5"
                       " GROUP BY CODE HAVING ROUND(SUM(T5_DEBIT), 2) < 0")
            .arg(debits, dateColumn, dateValue, detail, ofDate));
    tx.commit();
    return written;
}

}  // namespace

}  // namespace tamvex::t5
