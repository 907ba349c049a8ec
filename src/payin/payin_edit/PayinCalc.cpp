#include "payin/payin_edit/PayinCalc.h"

#include "core/rules/ReplaceRows.h"
#include "core/screen/Refusal.h"
#include "core/session/Session.h"
#include "platform/db/Db.h"
#include "platform/db/PlannerSettings.h"

namespace tamvex::payin {

namespace {

const QString kBenPayin = QStringLiteral("BENPAYIN");

QString tableOf(Session& session, const char* name) { return session.table(QString::fromLatin1(name)); }

// POAINPAYIN of PARAMETERS, "N" when empty or missing.
QString poaInPayin(Db& db, Session& session)
{
    const QVariant v = db.scalar(QStringLiteral("SELECT POAINPAYIN FROM %1 LIMIT 1").arg(tableOf(session, "PARAMETERS")));
    const QString text = v.toString().trimmed();
    return text.isEmpty() ? QStringLiteral("N") : text;
}

// The obligation rows O (CLIENT, SCRIP, BEN, DEMCHARG, OBL) of the settlement's family, as
// CTEs; empty for a settlement of neither family.
QString obligationCtes(Session& session, const QString& ledger, PayinFamily family)
{
    const QString party = tableOf(session, "PARTYMST"), branch = tableOf(session, "BRANCHMST");
    const QString poa = QStringLiteral("(:POA = 'Y' OR COALESCE(P.POAFLAG, 'N') = 'N')");
    // The bene code of a row: the Ben Code box, else the client's branch account.
    const QString ben = QStringLiteral("COALESCE(:BEN, B.BRCLIENTCODE)");
    if (family == PayinFamily::NetBalance)
        return QStringLiteral(
                   "T AS (SELECT L.CLIENTCD AS CLIENT, L.SCRIPCD AS SCRIP, %4 AS BEN, COALESCE(P.DEMAPPLIED, 'N') AS DEMCHARG,"
                   " L.CREDIT - L.DEBIT AS NET FROM %1 L JOIN %2 P ON P.PAR_CODE = L.CLIENTCD LEFT JOIN %3 B ON B.CODE = P.BRANCHIND"
                   " WHERE L.SETTNO = :S AND L.TRXTYPE = 'C' AND %5"
                   " UNION ALL SELECT L.CLIENTTO, L.SCRIPCD, %4, COALESCE(P.DEMAPPLIED, 'N'), L.CREDIT - L.DEBIT"
                   " FROM %1 L JOIN %2 P ON P.PAR_CODE = L.CLIENTTO JOIN %3 B ON B.CODE = P.BRANCHIND"
                   " WHERE L.SETTNO = :S AND L.TRXTYPE = 'B' AND %5),"
                   " O AS (SELECT CLIENT, SCRIP, BEN, DEMCHARG, 0 - SUM(NET) AS OBL FROM T"
                   " GROUP BY CLIENT, SCRIP, BEN, DEMCHARG HAVING SUM(NET) < 0)")
            .arg(ledger, party, branch, ben, poa);
    if (family == PayinFamily::ScrollDate) {
        // Unscrolled debits less scrolled credits; an empty amount adds nothing.
        const QString q = QStringLiteral("CASE WHEN L.SCROLLDATE IS NULL THEN COALESCE(L.DEBIT, 0) ELSE 0 - COALESCE(L.CREDIT, 0) END");
        return QStringLiteral(
                   "C0 AS (SELECT L.CLIENTCD AS CLIENT, L.SCRIPCD AS SCRIP, %4 AS BEN, %6 AS Q FROM %1 L"
                   " JOIN %2 P ON P.PAR_CODE = L.CLIENTCD JOIN %3 B ON B.CODE = P.BRANCHIND"
                   " WHERE L.SETTNO = :S AND L.TRXTYPE = 'C' AND %5),"
                   " B0 AS (SELECT L.CLIENTTO AS CLIENT, L.SCRIPCD AS SCRIP, %4 AS BEN, %6 AS Q FROM %1 L"
                   " JOIN %2 P ON P.PAR_CODE = L.CLIENTTO JOIN %3 B ON B.CODE = P.BRANCHIND"
                   " WHERE L.SETTNO = :S AND L.TRXTYPE = 'B' AND %5),"
                   " T AS (SELECT CLIENT, SCRIP, BEN, ABS(SUM(Q)) AS NET FROM C0 GROUP BY CLIENT, SCRIP, BEN HAVING SUM(Q) <> 0"
                   " UNION ALL SELECT CLIENT, SCRIP, BEN, 0 - ABS(SUM(Q)) FROM B0 GROUP BY CLIENT, SCRIP, BEN HAVING SUM(Q) <> 0),"
                   " O AS (SELECT CLIENT, SCRIP, BEN, 'Y' AS DEMCHARG, SUM(NET) AS OBL FROM T"
                   " GROUP BY CLIENT, SCRIP, BEN HAVING SUM(NET) > 0)")
            .arg(ledger, party, branch, ben, poa, q);
    }
    return {};
}

Binds calcBinds(Session& session, Db& db, const CalcPayinOptions& o)
{
    Binds b{{QStringLiteral("S"), o.settNo},
            {QStringLiteral("BEN"), o.benCode},
            {QStringLiteral("POA"), poaInPayin(db, session)}};
    if (o.payinDate.isValid()) b.push_back({QStringLiteral("D"), o.payinDate});
    return b;
}

bool alreadyComputed(Db& db, const QString& benPayin, const CalcPayinOptions& o)
{
    if (o.payinDate.isValid())
        return db.first(QStringLiteral("SELECT 1 FROM %1 WHERE SETTNO = :S AND DDATE = :D LIMIT 1").arg(benPayin),
                        {{QStringLiteral("S"), o.settNo}, {QStringLiteral("D"), o.payinDate}})
            .has_value();
    if (o.benCode.isEmpty())
        return db.first(QStringLiteral("SELECT 1 FROM %1 WHERE SETTNO = :S AND DDATE IS NULL LIMIT 1").arg(benPayin),
                        {{QStringLiteral("S"), o.settNo}})
            .has_value();
    return db.first(QStringLiteral("SELECT 1 FROM %1 WHERE SETTNO = :S AND DDATE IS NULL AND BENCODE = :BEN LIMIT 1").arg(benPayin),
                    {{QStringLiteral("S"), o.settNo}, {QStringLiteral("BEN"), o.benCode}})
        .has_value();
}

// Deletes the settlement's rows of the "Ignore Scrip" codes, each code bound as typed.
qint64 dropIgnoredScrips(Db& db, const QString& benPayin, const QString& settNo, const QString& codes)
{
    if (codes.isEmpty()) return 0;
    Binds binds{{QStringLiteral("S"), settNo}};
    QStringList names;
    const QStringList parts = codes.split(QLatin1Char(','));
    for (int i = 0; i < parts.size(); ++i) {
        const QString name = QStringLiteral("I%1").arg(i);
        names << QLatin1Char(':') + name;
        binds.push_back({name, parts[i]});
    }
    return db.exec(QStringLiteral("DELETE FROM %1 WHERE SETTNO = :S AND SCRIPCD IN (%2)").arg(benPayin, names.join(QStringLiteral(", "))),
                   binds);
}

std::vector<MissingIsin> scripsWithoutIsin(Session& session, Db& db, const QString& settNo)
{
    std::vector<MissingIsin> out;
    for (const Row& r : db.rows(QStringLiteral("SELECT S.SH_CODE, S.SH_NAME, S.ISINCODE, S.SH_SYMBOL, S.SH_SERIES FROM %2 S"
                                               " WHERE S.SH_CODE IN (SELECT P.SCRIPCD FROM %1 P WHERE P.SETTNO = :S)"
                                               " AND COALESCE(LENGTH(TRIM(S.ISINCODE)), 0) = 0 ORDER BY S.SH_CODE")
                                    .arg(session.table(kBenPayin), tableOf(session, "SHAREMST")),
                                {{QStringLiteral("S"), settNo}}))
        out.push_back({r.text(0), r.text(1), r.text(2), r.text(3), r.text(4)});
    return out;
}

}  // namespace

QString ledgerTableName(bool cusaLedger) { return cusaLedger ? QStringLiteral("DEMATLGR_CUSA") : QStringLiteral("DEMATLGR"); }

PayinFamily payinFamily(const QString& settNo)
{
    static const QStringList net = {"NN", "NP", "NQ", "NA", "NG", "MN", "MA", "BA", "BR", "BP", "BG", "SR", "SL"};
    static const QStringList scroll = {"MW", "BU", "BO", "NU", "NW"};
    const QString type = settNo.left(2);
    if (net.contains(type)) return PayinFamily::NetBalance;
    if (scroll.contains(type)) return PayinFamily::ScrollDate;
    return PayinFamily::None;
}

void lockPayinSettlement(RowReplace& replace, Session& session, const QString& settNo)
{
    replace.lock(session.table(kBenPayin), settNo);
}

// The statement that computes one date's rows (binds :S, :BEN, :POA and, with a date, :D);
// empty for a settlement of neither family.
static QString calcPayinInsertSql(Session& session, const CalcPayinOptions& o)
{
    const QString ledger = session.table(ledgerTableName(o.cusaLedger));
    const QString obligations = obligationCtes(session, ledger, payinFamily(o.settNo));
    if (obligations.isEmpty()) return {};
    const QString since = o.payinDate.isValid() ? QStringLiteral(" AND DDATE >= :D") : QString();
    const QString ddate = o.payinDate.isValid() ? QStringLiteral(":D") : QStringLiteral("NULL");
    const QString kind = QStringLiteral("CASE WHEN DPCODE LIKE '0%' THEN 'C' ELSE 'N' END");
    // The scrolls of the Ben Code account, or without one of the branches' accounts.
    const QString accounts = o.benCode.isEmpty()
                                 ? QStringLiteral("CLIENTCD IN (SELECT BRCLIENTCODE FROM %1 WHERE BRCLIENTCODE IS NOT NULL)")
                                       .arg(session.table(QStringLiteral("BRANCHMST")))
                                 : QStringLiteral("CLIENTCD = :BEN");
    // Without "Include All" only clients whose held stock is above zero.
    const QString held = o.includeAll ? QStringLiteral("LEFT JOIN H ON H.CLIENTTO = O.CLIENT AND H.SCRIPCD = O.SCRIP")
                                      : QStringLiteral("JOIN H ON H.CLIENTTO = O.CLIENT AND H.SCRIPCD = O.SCRIP AND H.HELD > 0");
    return QStringLiteral(
               "INSERT INTO %1 (CLIENTCD, SCRIPCD, SETTNO, TRNBAL, DEMBAL, BENBAL, BENCODE, RECTYPE, DEMCHARG, HOLDING1,"
               " HOLDING2, DDATE, SCROLLNO, REF_SETTNO)"
               " WITH %2,"
               " H AS (SELECT CLIENTTO, SCRIPCD, SUM(COALESCE(DEBIT, 0) - COALESCE(CREDIT, 0)) AS HELD FROM %3"
               " WHERE TRXTYPE = 'U' AND CLIENTCD = :BEN GROUP BY CLIENTTO, SCRIPCD),"
               " G AS (SELECT CLIENTCD AS ACC, CLIENTTO, SCRIPCD, SCROLLNO, %6 AS KIND,"
               " SUM(COALESCE(DEBIT, 0) - COALESCE(CREDIT, 0)) AS BAL FROM %3"
               " WHERE TRXTYPE = 'U' AND %7%4"
               " GROUP BY CLIENTCD, CLIENTTO, SCRIPCD, SCROLLNO, %6 HAVING SUM(COALESCE(DEBIT, 0) - COALESCE(CREDIT, 0)) > 0)"
               " SELECT O.CLIENT, O.SCRIP, :S, O.OBL, COALESCE(H.HELD, 0), G.BAL, O.BEN, '1', O.DEMCHARG, 0, 0, %5,"
               " G.SCROLLNO, G.KIND FROM O %8"
               " JOIN G ON G.ACC = O.BEN AND G.CLIENTTO = O.CLIENT AND G.SCRIPCD = O.SCRIP")
        .arg(session.table(kBenPayin), obligations, ledger, since, ddate, kind, accounts, held);
}

static void refuseRefreshOfPosted(Session& session, const QString& settNo)
{
    if (const qint64 posted = postedPayinRows(session, settNo)) throw kit::Refusal(postedRefreshRefusal(settNo, posted));
}

CalcPayinResult calcPayin(Session& session, const CalcPayinOptions& o)
{
    Db& db = session.db();
    const QString benPayin = session.table(kBenPayin);
    CalcPayinResult result;
    {
        Transaction tx(db);
        RowReplace replace(session, {QStringLiteral("the pay-in"), o.settNo});
        lockPayinSettlement(replace, session, o.settNo);
        if (o.refresh) {
            refuseRefreshOfPosted(session, o.settNo);
            result.refreshed = db.exec(QStringLiteral("DELETE FROM %1 WHERE SETTNO = :S").arg(benPayin),
                                       {{QStringLiteral("S"), o.settNo}});
        }
        if (!alreadyComputed(db, benPayin, o)) {
            result.computed = true;
            const QString insert = calcPayinInsertSql(session, o);
            if (!insert.isEmpty()) {
                // The planner underrates the rows of one account and kind (CLIENTCD and TRXTYPE go
                // together) and would join the groups in nested loops: hash them.
                const HashedJoins hashed(db);
                result.inserted = db.exec(insert, calcBinds(session, db, o));
            }
        }
        result.ignored = dropIgnoredScrips(db, benPayin, o.settNo, o.ignoreScrips);
        tx.commit();
    }
    result.missingIsin = scripsWithoutIsin(session, db, o.settNo);
    return result;
}

qint64 postedPayinRows(Session& session, const QString& settNo)
{
    return session.db()
        .scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE SETTNO = :S AND TRFFLAG = 'Y'").arg(session.table(kBenPayin)),
                {{QStringLiteral("S"), settNo}})
        .toLongLong();
}

QString postedRefreshRefusal(const QString& settNo, qint64 posted)
{
    return QStringLiteral("Settlement %1 has %2 work row%3 posted to the demat ledger: a refresh would lose what the pay-in"
                          " files and the posting's Delete need. Delete the posting first (menu \"Delete\"); nothing was"
                          " refreshed.")
        .arg(settNo)
        .arg(posted)
        .arg(posted == 1 ? QString() : QStringLiteral("s"));
}

qint64 deletePayinRows(Session& session, const QString& settNo)
{
    Db& db = session.db();
    Transaction tx(db);
    RowReplace replace(session, {QStringLiteral("the pay-in"), settNo});
    lockPayinSettlement(replace, session, settNo);
    refuseRefreshOfPosted(session, settNo);
    const qint64 n = replace.replace(session.table(kBenPayin), settNo, QStringLiteral("SETTNO = :S"), {{QStringLiteral("S"), settNo}});
    tx.commit();
    return n;
}

std::vector<QDate> payinDates(Session& session, const PayinDatesOptions& o)
{
    QString sql = QStringLiteral("SELECT DISTINCT DDATE FROM (SELECT DDATE FROM %1 WHERE TRXTYPE = 'U' AND CLIENTCD = :A")
                      .arg(session.table(ledgerTableName(o.cusaLedger)));
    Binds binds{{QStringLiteral("A"), o.account}};
    if (o.from.isValid()) {
        sql += QStringLiteral(" AND DDATE >= :F");
        binds.push_back({QStringLiteral("F"), o.from});
    }
    sql += QStringLiteral(" AND DDATE < :T GROUP BY CLIENTTO, SCRIPCD, DDATE"
                          " HAVING SUM(COALESCE(DEBIT, 0) - COALESCE(CREDIT, 0)) > 0) X ORDER BY DDATE");
    binds.push_back({QStringLiteral("T"), o.before});
    std::vector<QDate> out;
    if (!o.before.isValid()) return out;
    for (const Row& r : session.db().rows(sql, binds)) out.push_back(r.date(0));
    return out;
}

qint64 updateObligations(Session& session, const QString& settNo)
{
    Db& db = session.db();
    Transaction tx(db);
    RowReplace replace(session, {QStringLiteral("the pay-in"), settNo});
    lockPayinSettlement(replace, session, settNo);
    const QString benPayin = session.table(kBenPayin);
    const qint64 n = db.exec(
        QStringLiteral("UPDATE %1 SET OBLI = (SELECT SUM(T.TRN_QTY) FROM %2 T WHERE T.TRN_DELVSETTNO = :S"
                       " AND T.TRN_SCRIP = %1.SCRIPCD AND T.TRN_CLIENTCD = (SELECT ACCODE FROM %3 WHERE STN_CODE = :STN))"
                       " WHERE SETTNO = :S")
            .arg(benPayin, tableOf(session, "TRNMAST_SUMM"), tableOf(session, "STNMAST")),
        {{QStringLiteral("S"), settNo}, {QStringLiteral("STN"), settNo.left(1)}});
    tx.commit();
    return n;
}

QStringList preferredBenCodes(Session& session, const QString& settNo)
{
    QStringList out;
    for (const Row& r : session.db().rows(QStringLiteral("SELECT BENCODE FROM %1 WHERE EXCHANGE = :E AND BENCODE IS NOT NULL"
                                                         " ORDER BY SLNO")
                                              .arg(tableOf(session, "BENPREF")),
                                          {{QStringLiteral("E"), settNo.left(1)}}))
        if (!r.text(0).isEmpty()) out << r.text(0);
    return out;
}

QString postedCountText(qint64 pairs, qint64 cut)
{
    QString text = QStringLiteral("%1 %2 posted").arg(pairs).arg(pairs == 1 ? QStringLiteral("pair") : QStringLiteral("pairs"));
    if (cut > 0)
        text += cut == 1 ? QStringLiteral("; 1 row cut to what its client still owes")
                         : QStringLiteral("; %1 rows cut to what their clients still owe").arg(cut);
    return text;
}

}  // namespace tamvex::payin
