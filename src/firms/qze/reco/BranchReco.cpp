#include "firms/qze/reco/BranchReco.h"

#include <QStringList>

#include "core/screen/ScreenSupport.h"
#include "core/session/Session.h"
#include "platform/db/Names.h"

namespace tamvex::qze::reco {

namespace {

QString key(const char* name) { return QString::fromLatin1(name); }
QString sys(const char* table) { return qualified(key("SYSADM"), key(table)); }

QVariant dateBind(const QString& text)
{
    if (text.trimmed().isEmpty()) return QVariant();
    return kit::requireDate(text.trimmed());
}

QString money(const QString& alias = QStringLiteral("T"))
{
    return QStringLiteral("NVL(%1.CREDIT, 0) - NVL(%1.DEBIT, 0)").arg(alias);
}

QString segmentSum(const char* segment)
{
    return QStringLiteral("ROUND(SUM(CASE WHEN T.SEGMENT = '%1' THEN %2 ELSE 0 END), 2)").arg(key(segment), money());
}

const char* const kSegments[][2] = {{"BSECAP", "BSE"},    {"BSEFUT", "BFO"},    {"BSXFUT", "BSE-SX"}, {"NSECAP", "NSE"},
                                    {"NSEFUT", "NFO"},    {"NSXFUT", "NSE-SX"}, {"MCXFUT", "MCX-SX"}, {"USXFUT", "USE-SX"}};

// The eight segment sums of the rows T, and their net.
QString segmentColumns()
{
    QStringList cols;
    for (const auto& s : kSegments) cols << segmentSum(s[1]) + QStringLiteral(" AS ") + key(s[0]);
    return cols.join(QStringLiteral(", "));
}
QString segmentNet()
{
    QStringList in;
    for (const auto& s : kSegments) in << QLatin1Char('\'') + key(s[1]) + QLatin1Char('\'');
    return QStringLiteral("ROUND(SUM(CASE WHEN T.SEGMENT IN (%1) THEN %2 ELSE 0 END), 2)").arg(in.join(QStringLiteral(", ")), money());
}
QString netColumns(const QString& net)
{
    return QStringLiteral("CASE WHEN %1 < 0 THEN %1 ELSE 0 END AS NETDR, CASE WHEN %1 >= 0 THEN %1 ELSE 0 END AS NETCR").arg(net);
}

const QString kSundry = QStringLiteral("'Sundry Debtors/Creditors'");

}  // namespace

Result branchReco(Session& session, const RecoOptions& o)
{
    const QString pm = sys("PARTYMST"), pt = sys("PARTYTRN");
    const QString sum = QStringLiteral("ROUND(SUM(%1), 2)").arg(money());
    const QString control = QStringLiteral("SELECT E.BRANCHIND AS BR, %1 AS BAL FROM %2 T JOIN %3 E ON E.PAR_CODE = T.ETAX_CLIENT"
                                           " WHERE T.PARTY_CD = '%4' AND T.WDATE <= :D GROUP BY T.ETAX_CLIENT, E.BRANCHIND");
    Binds binds{{key("D"), dateBind(o.date)}};
    QString range;
    if (!o.fromCode.trimmed().isEmpty()) {
        range = QStringLiteral(" WHERE A.PAR_CODE >= :F AND A.PAR_CODE <= :T");
        binds.push_back({key("F"), o.fromCode.trimmed().toUpper()});
        binds.push_back({key("T"), o.toCode.trimmed().toUpper()});
    }
    const QString sql =
        QStringLiteral("SELECT A.PAR_CODE, A.PAR_NAME, A.NSECAP, A.BSECAP, A.TOTAL, NVL(C.BAL, 0) AS SAD_BAL, NVL(M.BAL, 0) AS CM_BAL,"
                       " ROUND(SUM(A.TOTAL - NVL(C.BAL, 0) - NVL(M.BAL, 0)), 2) AS NET_BAL, NVL(B.BAL, 0) AS BANK_BAL,"
                       " ROUND(SUM(A.TOTAL - NVL(C.BAL, 0) - NVL(M.BAL, 0) - NVL(B.BAL, 0)), 2) AS DIFF"
                       " FROM (SELECT P.PAR_CODE, P.PAR_NAME,"
                       " ROUND(SUM(CASE WHEN T.SEGMENT = 'NSE' THEN %1 ELSE 0 END), 2) AS NSECAP,"
                       " ROUND(SUM(CASE WHEN T.SEGMENT = 'BSE' THEN %1 ELSE 0 END), 2) AS BSECAP,"
                       " ROUND(SUM(CASE WHEN T.SEGMENT IN ('NSE', 'BSE') THEN %1 ELSE 0 END), 2) AS TOTAL"
                       " FROM %2 P JOIN %3 T ON T.PARTY_CD = P.PAR_CODE WHERE P.PAR_CODE = P.BRANCHIND"
                       " AND P.GROUPCODE = %4 AND P.GROUPLEVEL1 = %4 AND T.WDATE <= :D GROUP BY P.PAR_CODE, P.PAR_NAME) A"
                       " LEFT JOIN (SELECT P.BRANCHIND AS BR, %5 AS BAL FROM %2 P JOIN %3 T ON T.PARTY_CD = P.PAR_CODE"
                       " WHERE P.PAR_CODE LIKE '%HDFCN' AND T.WDATE <= :D GROUP BY P.PAR_CODE, P.BRANCHIND) B ON B.BR = A.PAR_CODE"
                       " LEFT JOIN (%6) C ON C.BR = A.PAR_CODE LEFT JOIN (%7) M ON M.BR = A.PAR_CODE%8"
                       " GROUP BY A.PAR_CODE, A.PAR_NAME, A.NSECAP, A.BSECAP, A.TOTAL, C.BAL, M.BAL, B.BAL"
                       " ORDER BY A.PAR_CODE")
            .arg(money(), pm, pt, kSundry, sum, control.arg(sum, pt, pm, key("SAD")), control.arg(sum, pt, pm, key("CM1")), range);
    return session.db().query(sql, binds);
}

Result branchSegments(Session& session, const SegmentOptions& o)
{
    const QString pm = sys("PARTYMST"), pt = sys("PARTYTRN");
    const QString branch = o.branch.trimmed().toUpper();
    QStringList sums, clientSums;
    for (const auto& s : kSegments) {
        sums << QStringLiteral("ROUND(SUM(C.%1), 2) AS %1").arg(key(s[0]));
        clientSums << key(s[0]);
    }
    const QString clientNet = QStringLiteral("ROUND(SUM(C.NET), 2)");
    const QString control =
        QStringLiteral(" UNION ALL SELECT '%1' AS CODE, '%2' AS NAME, E.BRANCHIND, %3, %4 FROM %5 T JOIN %6 E ON E.PAR_CODE = T.ETAX_CLIENT"
                       " WHERE T.PARTY_CD = '%1' AND E.BRANCHIND = :B AND T.WDATE <= :D GROUP BY T.ETAX_CLIENT, E.BRANCHIND");
    const QString sql =
        // the branch's clients on the day, added up into one row
        QStringLiteral("SELECT 'CODE' AS CODE, 'CLIENT BALANCE' AS NAME, :B AS BRANCHIND, %1, %2 FROM"
                       " (SELECT %3, %4 AS NET FROM %5 P JOIN %6 T ON T.PARTY_CD = P.PAR_CODE WHERE P.BRANCHIND = :B"
                       " AND P.GROUPCODE = %7 AND P.GROUPLEVEL1 = %7 AND T.WDATE = :D GROUP BY P.PAR_CODE) C HAVING COUNT(*) > 0")
            .arg(sums.join(QStringLiteral(", ")), netColumns(clientNet), segmentColumns(), segmentNet(), pm, pt, kSundry) +
        control.arg(key("CM1"), key("CLIENT MARGIN"), segmentColumns(), netColumns(segmentNet()), pt, pm) +
        control.arg(key("SAD"), key("ADD_DEPOSIT"), segmentColumns(), netColumns(segmentNet()), pt, pm) +
        // the branch's bank account
        QStringLiteral(" UNION ALL SELECT P.PAR_CODE, P.PAR_NAME, P.BRANCHIND, %1, %2 FROM %3 P JOIN %4 T ON T.PARTY_CD = P.PAR_CODE"
                       " WHERE P.PAR_CODE = :K AND T.WDATE <= :D GROUP BY P.PAR_CODE, P.PAR_NAME, P.BRANCHIND")
            .arg(segmentColumns(), netColumns(segmentNet()), pm, pt);
    return session.db().query(sql, {{key("B"), branch}, {key("D"), dateBind(o.date)}, {key("K"), branch + QStringLiteral("HDFCN")}});
}

Result interestBase(Session& session, const InterestOptions& o)
{
    // No empty figure is read as 0: a row with one adds nothing to its group.
    const QString perClient =
        QStringLiteral("SELECT G.TRADE_DATE, P.BRANCHIND, G.CODE, ROUND(CASE WHEN G.DEP < G.FINBAL THEN G.DEP ELSE G.FINBAL END, 2) AS BAL"
                       " FROM (SELECT TRADE_DATE, CODE, CMBAL AS FINBAL, SUM(CMBAL + (CMFUND + COM_SEC_CR) + PLEDGED_VALUE + EPI_CREDIT"
                       " - INITMARGIN - MTMVALUE) AS DEP FROM %1 WHERE TRADE_DATE >= :F AND TRADE_DATE <= :T"
                       " GROUP BY TRADE_DATE, CODE, CMBAL) G JOIN %2 P ON P.PAR_CODE = G.CODE WHERE ROUND(G.FINBAL + G.DEP, 2) <> 0")
            .arg(sys("PCRSETTLE_CM"), sys("PARTYMST"));
    const QString sql = o.branchWise ? QStringLiteral("SELECT TRADE_DATE, BRANCHIND, ROUND(SUM(BAL), 2) AS BAL FROM (%1) C"
                                                      " GROUP BY TRADE_DATE, BRANCHIND ORDER BY BRANCHIND, TRADE_DATE")
                                           .arg(perClient)
                                     : perClient + QStringLiteral(" ORDER BY G.TRADE_DATE, P.BRANCHIND, G.CODE");
    return session.db().query(sql, {{key("F"), dateBind(o.from)}, {key("T"), dateBind(o.to)}});
}

QString interestFileName(const QString& from)
{
    return QStringLiteral("Interest_") + QString(from).remove(QLatin1Char('-')) + QStringLiteral(".xls");
}

}  // namespace tamvex::qze::reco
