#include "unpaid/sell/CalcFinal.h"

#include <QRegularExpression>

#include "core/rules/ReplaceRows.h"
#include "core/schema/work_tables/SecuritiesWorkTables.h"
#include "core/screen/ScreenSupport.h"
#include "core/session/Session.h"
#include "core/valuation/HoldingValuation.h"
#include "platform/db/Ddl.h"
#include "platform/db/Names.h"
#include "platform/ui/DisplayFormat.h"
#include "securities/t5/T5Debits.h"
#include "unpaid/allocation/DematAllocation.h"
#include "unpaid/t5/T5Scripwise.h"

namespace tamvex::unpaid {

namespace {

// The debit of each client from the money ledger alone: the balance on the date plus the
// receipts after it, for the clients whose total is below 0.
void ledgerDebits(Session& session, const CalcFinalOptions& o)
{
    Db& db = session.db();
    Binds binds{{"P", o.payin}};
    const t5::ClientFilter clients(o.client, o.ignore, binds);
    Transaction tx(db);
    emptyTempTable(db, kT5Debit);
    // Built-in COALESCE and LIKE: this reads every ledger row.
    db.exec(QStringLiteral("INSERT INTO %1 (CODE, T5_DEBIT) SELECT CODE, ROUND(BALANCE, 2) FROM ("
                           "SELECT L.PARTY_CD AS CODE, SUM(COALESCE(L.CREDIT, 0) - COALESCE(L.DEBIT, 0)) AS BALANCE"
                           " FROM %2 L JOIN %3 P ON P.PAR_CODE = L.PARTY_CD"
                           " WHERE (L.WDATE <= :P OR (L.WDATE > :P AND L.CREDIT > 0)) AND P.GROUPLEVEL1 LIKE 'Sun%'"
                           " AND COALESCE(L.TRN_TYPE, 'N') <> 'M' AND (L.ETAX_CLIENT IS NULL OR L.ETAX_CLIENT <> 'B18')"
                           " AND (L.CHQNO IS NULL OR L.CHQNO NOT IN ('OPTLOS', 'EPI'))"
                           " AND (L.BILLNO IS NULL OR L.BILLNO NOT LIKE 'TRF-%') AND %4 GROUP BY L.PARTY_CD) X"
                           " WHERE ROUND(BALANCE, 2) < 0")
                .arg(QString::fromLatin1(kT5Debit.name), qualified(QStringLiteral("SYSADM"), QStringLiteral("PARTYTRN")),
                     qualified(QStringLiteral("SYSADM"), QStringLiteral("PARTYMST")), clients.on(QStringLiteral("L.PARTY_CD"))),
            binds);
    tx.commit();
}

}  // namespace

QString debitColumn(const QString& text)
{
    static const QRegularExpression form(QStringLiteral(R"(^\s*(?:NVL\s*\(\s*([A-Z0-9_]+)\s*,\s*0\s*\)|([A-Z0-9_]+))\s*$)"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch()) return {};
    const QString named = (m.captured(1).isEmpty() ? m.captured(2) : m.captured(1)).toUpper();
    // The numeric columns of the table's own layout.
    for (const QString& column : QString::fromLatin1(kT5Debit.layout).split(QLatin1Char(','))) {
        const QStringList parts = column.simplified().split(QLatin1Char(' '));
        if (parts.size() == 2 && parts[0] == named && parts[1].startsWith(QLatin1String("NUMBER"))) return parts[0];
    }
    return {};
}

qint64 calcFinal(Session& session, const CalcFinalOptions& o)
{
    const QString column = debitColumn(o.debitCol);
    if (column.isEmpty())
        throw kit::Refusal(QStringLiteral("Debit Col must name a numeric column of T5DEBIT, as T5_DEBIT or NVL(T5_DEBIT,0)."));
    if (!o.payin.isValid()) throw kit::Refusal(QStringLiteral("Invalid Date"));
    ensureUnpaidTables(session);

    if (o.newAgeing)
        ageT5Debits(session, {o.payin, o.client, o.ignore, o.caption});
    else
        ledgerDebits(session, o);
    indexTempTable(session.db(), kT5Debit);
    ddl::analyze(session.db(), {}, QString::fromLatin1(kT5Debit.name));  // the walk joins it
    if (o.caption) o.caption(QStringLiteral("TO BE SELL Qty"));

    const QString allocation = session.table("DEMAT_ALLOCATION");
    Binds binds{{"P", o.payin}, {"PCT", leadingNumber(o.addPer) / 100.0}};
    const valuation::ScripRates rates = scripRatesOn(qualified(QStringLiteral("SYSADM"), QStringLiteral("RATEFILE")),
                                                     qualified(QStringLiteral("SYSADM"), QStringLiteral("CLGRATE")), o.rateDate,
                                                     QStringLiteral("SELECT SCRIPCD FROM G"), binds);
    // Per client, the candidates in scrip order: whole quantities while the running value stays
    // within the target, the crossing one's remainder in whole shares (halves up), then nothing.
    const QString sql = QStringLiteral(
        "INSERT INTO %1 (WDATE, CLIENTCD, SCRIPCD, SERIES, SYMBOL, SETTNO, ISINCODE, DEBIT, TRXTYPE, TYPE, CL_RATE, FIN_DEBIT,"
        " ACTUAL_DEBIT)"
        " WITH G AS (SELECT A.SETTNO, A.CLIENTCD, A.SCRIPCD, A.ISINCODE,"
        " SUM(COALESCE(A.CREDIT, 0) - COALESCE(A.DEBIT, 0) - COALESCE(A.TRANSFER, 0)) AS Q FROM %1 A WHERE A.WDATE = :P"
        " GROUP BY A.SETTNO, A.CLIENTCD, A.SCRIPCD, A.ISINCODE"
        " HAVING SUM(COALESCE(A.CREDIT, 0) - COALESCE(A.DEBIT, 0) - COALESCE(A.TRANSFER, 0)) > 0),"
        " K AS (SELECT G.SETTNO, G.CLIENTCD, G.SCRIPCD, G.ISINCODE, G.Q, %2 AS R, NVL(D.%3, 0) AS DV, NVL(D.T5_DEBIT, 0) AS T5"
        " FROM G JOIN %4 P ON P.PAR_CODE = G.CLIENTCD JOIN %5 D ON D.CODE = G.CLIENTCD%6"
        " WHERE (P.ACSTATUS = 'Enabled' OR P.ACSTATUS IS NULL) AND NVL(D.%3, 0) < 0),"
        " W AS (SELECT K.*, ROUND(ABS(DV + DV * :PCT), 8) AS T, ROUND(Q * R, 4) AS V, SUM(ROUND(Q * R, 4)) OVER (PARTITION BY CLIENTCD"
        " ORDER BY SCRIPCD, SETTNO, ISINCODE ROWS BETWEEN UNBOUNDED PRECEDING AND CURRENT ROW) AS RV FROM K WHERE R <> 0),"
        " S AS (SELECT W.*, CASE WHEN ROUND(T - RV, 4) >= 0 THEN Q ELSE ROUND(ROUND(T - RV + V, 4) / R, 0) END AS SQ FROM W)"
        " SELECT :P, S.CLIENTCD, S.SCRIPCD, M.SH_SERIES, M.SH_SYMBOL, S.SETTNO, S.ISINCODE, S.SQ, 'S', 'T_S', ROUND(S.R, 2),"
        " ROUND(S.T, 2), ROUND(ABS(S.T5), 2) FROM S LEFT JOIN %7 M ON M.SH_CODE = S.SCRIPCD WHERE S.SQ > 0")
                            .arg(allocation, valuation::priceOrNull(rates), column,
                                 qualified(QStringLiteral("SYSADM"), QStringLiteral("PARTYMST")),
                                 QString::fromLatin1(kT5Debit.name), valuation::rateJoins(rates, QStringLiteral("G.SCRIPCD")),
                                 qualified(QStringLiteral("SYSADM"), QStringLiteral("SHAREMST")));

    Db& db = session.db();
    Transaction tx(db);
    RowReplace replace(session, RunName{QStringLiteral("Calc-Final"), runDateText(o.payin)});
    replace.replace(allocation, dateKey(o.payin), QStringLiteral("WDATE = :P AND TYPE = 'T_S'"), {{"P", o.payin}});
    const qint64 rows = db.exec(sql, binds);
    tx.commit();
    return rows;
}

qint64 sellLineCount(Session& session, const QDate& payin)
{
    ensureUnpaidTables(session);
    return session.db()
        .scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE WDATE = :P AND TYPE = 'T_S'").arg(session.table("DEMAT_ALLOCATION")),
                {{"P", payin}})
        .toLongLong();
}

QString nothingToSellReason(Session& session, const CalcFinalOptions& o)
{
    Db& db = session.db();
    const QString day = o.payin.toString(QStringLiteral("dd-MM-yyyy"));
    const QString allocation = session.table("DEMAT_ALLOCATION");
    // The allocated lines as the run reads them.
    const QString lines = QStringLiteral(
        "SELECT A.SETTNO, A.CLIENTCD, A.SCRIPCD, A.ISINCODE FROM %1 A WHERE A.WDATE = :P"
        " GROUP BY A.SETTNO, A.CLIENTCD, A.SCRIPCD, A.ISINCODE"
        " HAVING SUM(COALESCE(A.CREDIT, 0) - COALESCE(A.DEBIT, 0) - COALESCE(A.TRANSFER, 0)) > 0")
                              .arg(allocation);
    const qint64 allocated = db.scalar(QStringLiteral("SELECT COUNT(*) FROM (%1) X").arg(lines), {{"P", o.payin}}).toLongLong();
    if (allocated == 0) return QStringLiteral("no unpaid line is allocated for the pay-in of %1: press Calculation-1 first").arg(day);
    const QString column = debitColumn(o.debitCol);
    const QString debit = QString::fromLatin1(kT5Debit.name);
    const qint64 debtors =
        db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE NVL(%2, 0) < 0").arg(debit, column)).toLongLong();
    if (debtors == 0) return QStringLiteral("no client has a debit in %1 on %2").arg(column, day);

    // The lines of enabled clients in debit, and those of them with a rate.
    Binds binds{{"P", o.payin}};
    const valuation::ScripRates rates = scripRatesOn(qualified(QStringLiteral("SYSADM"), QStringLiteral("RATEFILE")),
                                                     qualified(QStringLiteral("SYSADM"), QStringLiteral("CLGRATE")), o.rateDate,
                                                     QStringLiteral("SELECT SCRIPCD FROM G"), binds);
    const auto row = db.first(
        QStringLiteral("WITH G AS (%1) SELECT COUNT(*), SUM(CASE WHEN NVL(%2, 0) <> 0 THEN 1 ELSE 0 END)"
                       " FROM G JOIN %3 P ON P.PAR_CODE = G.CLIENTCD JOIN %4 D ON D.CODE = G.CLIENTCD%5"
                       " WHERE (P.ACSTATUS = 'Enabled' OR P.ACSTATUS IS NULL) AND NVL(D.%6, 0) < 0")
            .arg(lines, valuation::priceOrNull(rates), qualified(QStringLiteral("SYSADM"), QStringLiteral("PARTYMST")), debit,
                 valuation::rateJoins(rates, QStringLiteral("G.SCRIPCD")), column),
        binds);
    const qint64 held = row ? row->i64(0) : 0, rated = row && !row->isNull(1) ? row->i64(1) : 0;
    const QString rate = o.rateDate.isValid() ? QStringLiteral(" of ") + o.rateDate.toString(QStringLiteral("dd-MM-yyyy")) : QString();
    if (held == 0) {
        if (debtors == 1) return QStringLiteral("the client in debit holds no allocated line of an enabled account");
        return QStringLiteral("none of the %1 clients in debit holds an allocated line of an enabled account").arg(debtors);
    }
    if (rated == 0)
        return QStringLiteral("the %1 allocated line%2 of the clients in debit %3 no rate%4")
            .arg(held)
            .arg(held == 1 ? QString() : QStringLiteral("s"))
            .arg(held == 1 ? QStringLiteral("has") : QStringLiteral("have"))
            .arg(rate);
    return QStringLiteral("each debit is under half the value of one share of its client's first allocated line");
}

}  // namespace tamvex::unpaid
