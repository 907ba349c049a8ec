#include "postings/early_payin/EarlyPayinValue.h"

#include <QDate>

#include "core/session/Session.h"

namespace tamvex::early_payin {

namespace {

QString vkey(const char* name) { return QString::fromLatin1(name); }

// The delivered quantity capped at the sold quantity; null without a sale.
const char* kEpiCapped = "CASE WHEN Z1.QTY1 IS NULL OR Z.QTY IS NULL THEN NULL WHEN Z.QTY < Z1.QTY1 THEN Z.QTY ELSE Z1.QTY1 END";

// The early pay-in quantities: own accounts (CODE, SCRIPCD, QTY) and margin accounts (CODE,
// MAIN, SCRIPCD, QTY), each as a list of grouped selects put one after the other.
struct EpiSources {
    QStringList own;
    QStringList margin;
};

// Grouped DEMATLGR rows of the settlement and credit date that meet `where`.
QString epiLedgerSet(const Session& session, const QString& epiDateColumn, const QString& where, bool margin)
{
    const QString code = QStringLiteral("NVL(D.CLIENTTO, D.CLIENTCD)");
    const QString base = QStringLiteral(" FROM %1 D%2 WHERE D.SETTNO = :S AND D.%3 = :C AND D.TRXTYPE IN ('B', 'C') AND %4")
                             .arg(session.table(vkey("DEMATLGR")),
                                  margin ? QStringLiteral(" JOIN %1 P ON P.MGNCODE = %2").arg(session.table(vkey("PARTYMST")), code)
                                         : QString(),
                                  epiDateColumn, where);
    if (margin)
        return QStringLiteral("SELECT %1 AS CODE, P.PAR_CODE AS MAIN, D.SCRIPCD AS SCRIPCD, SUM(NVL(D.CREDIT, 0) - NVL(D.DEBIT, 0)) AS QTY")
                   .arg(code) +
               base + QStringLiteral(" AND %1 LIKE 'M-%' AND P.MGNCODE IS NOT NULL GROUP BY %1, P.PAR_CODE, D.SCRIPCD, D.SETTNO").arg(code);
    return QStringLiteral("SELECT %1 AS CODE, D.SCRIPCD AS SCRIPCD, SUM(NVL(D.CREDIT, 0) - NVL(D.DEBIT, 0)) AS QTY").arg(code) + base +
           QStringLiteral(" AND %1 NOT LIKE 'M-%' GROUP BY %1, D.SCRIPCD, D.SETTNO").arg(code);
}

QString epiImportSet(const Session& session, bool margin)
{
    const QString base = QStringLiteral(" FROM %1 E%2 WHERE E.DDATE = :C AND E.SUCCESS = 'S' AND E.SETTNO = :S")
                             .arg(session.table(vkey("EARLY_PAYIN")),
                                  margin ? QStringLiteral(" JOIN %1 P ON P.MGNCODE = E.CODE").arg(session.table(vkey("PARTYMST"))) : QString());
    if (margin)
        return QStringLiteral("SELECT E.CODE AS CODE, P.PAR_CODE AS MAIN, E.SCRIPCD AS SCRIPCD, SUM(E.QTY) AS QTY") + base +
               QStringLiteral(" AND E.CODE LIKE 'M-%' AND P.MGNCODE IS NOT NULL GROUP BY E.CODE, P.PAR_CODE, E.SCRIPCD, E.SETTNO");
    return QStringLiteral("SELECT E.CODE AS CODE, E.SCRIPCD AS SCRIPCD, SUM(E.QTY) AS QTY") + base +
           QStringLiteral(" AND E.CODE NOT LIKE 'M-%' GROUP BY E.CODE, E.SCRIPCD, E.SETTNO");
}

bool epiMainClientFirm(const Session& session)
{
    return session.companyLike(vkey("XAN")) || session.companyLike(vkey("VAND"));
}

// Steps shared by both builders: sell rates, valuation, margin codes, detail or summary.
ValueQuery epiBuild(const Session& session, const ValueOptions& o, const EpiSources& sources)
{
    const QString z1 = QStringLiteral(
                           "SELECT TRN_CLIENTCD, TRN_SCRIP, ABS(SUM(TRN_QTY * TRN_MKTRATE)) * 1.0 / ABS(SUM(TRN_QTY)) AS AVGRT,"
                           " ABS(SUM(TRN_QTY)) AS QTY1 FROM %1 WHERE NVL(TRN_BROKTYPE, 'DL') = 'DL' AND TRN_SETTNO = :ST"
                           " AND TRN_QTY < 0 AND TRN_CLIENTCD <> 'CNSE' GROUP BY TRN_CLIENTCD, TRN_SCRIP")
                           .arg(session.table(vkey("TRNMAST_SUMM")));
    const QString marginCode = epiMainClientFirm(session) ? QStringLiteral("Z.MAIN") : QStringLiteral("Z.CODE");
    const QString valued =
        QStringLiteral("SELECT Z.CODE AS CODE, Z.SCRIPCD AS SCRIPCD, %1 AS QTY, ROUND(Z1.AVGRT, 2) AS AVG FROM (%2) Z"
                       " LEFT JOIN Z1 ON Z1.TRN_CLIENTCD = Z.CODE AND Z1.TRN_SCRIP = Z.SCRIPCD"
                       " UNION ALL SELECT %3 AS CODE, Z.SCRIPCD AS SCRIPCD, %1 AS QTY, ROUND(Z1.AVGRT, 2) AS AVG FROM (%4) Z"
                       " LEFT JOIN Z1 ON Z1.TRN_CLIENTCD = Z.MAIN AND Z1.TRN_SCRIP = Z.SCRIPCD")
            .arg(vkey(kEpiCapped), sources.own.join(QStringLiteral(" UNION ALL ")), marginCode,
                 sources.margin.join(QStringLiteral(" UNION ALL ")));
    QString sql = QStringLiteral("WITH Z1 AS (%1), V AS (%2) ").arg(z1, valued);
    if (o.scripWise) {
        sql += QStringLiteral("SELECT CODE, SCRIPCD, QTY, AVG FROM V ORDER BY CODE, SCRIPCD");
    } else {
        QString from = QStringLiteral("V");
        if (epiMainClientFirm(session))
            from = QStringLiteral("V JOIN %1 P ON P.PAR_CODE = V.CODE WHERE NVL(P.BRANCHIND, 'HO') NOT LIKE 'TM%'")
                       .arg(session.table(vkey("PARTYMST")));
        // The value is rounded to the paisa before it is split, so the parts add up to it.
        sql += QStringLiteral(", W AS (SELECT V.CODE AS CODE, ROUND(SUM(V.QTY * NVL(V.AVG, 0)), 2) AS VAL FROM %1 GROUP BY V.CODE)"
                              " SELECT CODE, %2 AS AMT, ROUND(VAL * 0.80, 2) AS PER_80, ROUND(VAL - ROUND(VAL * 0.80, 2), 2) AS PER_20"
                              " FROM W ORDER BY CODE")
                   .arg(from, eightyPercentVariant(session, o.settNo) ? QStringLiteral("ROUND(VAL * 0.80, 2)") : QStringLiteral("VAL"));
    }
    const QDate credit = QDate::fromString(o.creditDate.trimmed(), QStringLiteral("dd-MM-yyyy"));
    return {sql, {{vkey("S"), o.settNo}, {vkey("ST"), o.settNo.trimmed()}, {vkey("C"), QVariant(credit)}}};
}

QString epiDateColumn(const ValueOptions& o)
{
    return o.scrollDate ? QStringLiteral("SCROLLDATE") : QStringLiteral("DDATE");
}

}  // namespace

bool eightyPercentVariant(const Session& session, const QString& settNo)
{
    if (session.companyLike(vkey("KAVR"))) return true;
    for (const char* p : {"BG", "BU", "NG", "NU"})
        if (settNo.startsWith(vkey(p))) return true;
    return false;
}

ValueQuery SHOW_PELKO(const Session& session, const ValueOptions& o)
{
    EpiSources s;
    if (o.fileImport) {
        s.own << epiImportSet(session, false);
        s.margin << epiImportSet(session, true);
    } else {
        const QString where = QStringLiteral("D.EXPFLAG = '1'");
        s.own << epiLedgerSet(session, epiDateColumn(o), where, false);
        s.margin << epiLedgerSet(session, epiDateColumn(o), where, true);
    }
    return epiBuild(session, o, s);
}

ValueQuery SHOW_BLOCK(const Session& session, const ValueOptions& o)
{
    const QString marked = QStringLiteral("(D.REMARK IN ('EDIS', 'CUSA') OR D.TRX_FLAG = 'DP89')");
    const QString unmarked = QStringLiteral("D.REMARK IS NULL AND D.TRX_FLAG IS NULL AND D.SCROLLDATE <= D.DDATE");
    EpiSources s;
    s.own << epiLedgerSet(session, epiDateColumn(o), marked, false) << epiLedgerSet(session, epiDateColumn(o), unmarked, false);
    s.margin << epiLedgerSet(session, epiDateColumn(o), marked, true);
    return epiBuild(session, o, s);
}

}  // namespace tamvex::early_payin
