#include "pledge/release/PledgeRelease.h"

#include <QStringList>

#include "core/screen/ScreenSupport.h"
#include "core/session/Session.h"
#include "core/session/Settings.h"
#include "platform/db/Names.h"
#include "pledge/statement/PledgeFirms.h"

namespace tamvex::pledge {

namespace releasesql {

const QString kFreePoa = QStringLiteral("('21F', '22F')");

// Free POA holdings of a depository database over `link`: per client and scrip.
QString depositoryPoa(Session& s, const QString& link, const QString& owner, bool nsdl)
{
    const QString free = nsdl ? QStringLiteral("CONCAT(H.BFACTYPE_NEW, H.BLOCKLOCKFLAG) IN ") + kFreePoa
                              : QStringLiteral("H.BLOCKLOCKFLAG = 'F'");
    return QStringLiteral("SELECT P.PAR_CODE AS CODE, SH.SH_CODE AS SCRIP, 0 AS OBL, 0 AS BENI, 0 AS DIRECT, SUM(H.HOLDING) AS POA"
                          " FROM %1 H CROSS JOIN %2 A JOIN %3 SH ON SH.ISINCODE = H.ISINCODE"
                          " JOIN %4 P ON P.DPACCOUNTNO = H.CLIENTID AND P.DPCODE = A.MAINDPID"
                          " WHERE P.POAFLAG = 'Y' AND H.HOLDINGDATE = :D AND %5 GROUP BY P.PAR_CODE, SH.SH_CODE")
        .arg(s.table(QStringLiteral("HOLDINGMST"), link, owner), s.table(QStringLiteral("PARA"), link, owner),
             s.table(QStringLiteral("SHAREMST")), s.table(QStringLiteral("PARTYMST")), free);
}

const QStringList& pelkonCdslOwners()
{
    static const QStringList owners{"DP201", "DP203", "DP202"};
    return owners;
}

QStringList poaParts(Session& s)
{
    QStringList parts;
    if (vanduFirm(s)) {
        parts << QStringLiteral("SELECT PARTY_CODE, SCRIP_CODE, 0, 0, 0, SUM(HOLDING) FROM %1 WHERE PARTY_CODE IS NOT NULL"
                                " AND WDATE = :D AND CONCAT(BFACTYPE_NEW, BLOCKLOCKFLAG) IN %2 GROUP BY PARTY_CODE, SCRIP_CODE")
                     .arg(s.table(QStringLiteral("DPHOLDINGMST")), kFreePoa)
              << QStringLiteral("SELECT PARTY_CODE, SCRIPCD, 0, 0, 0, SUM(HOLDING) FROM %1 WHERE PARTY_CODE IS NOT NULL"
                                " AND HOLDINGDATE = :D AND BLOCKLOCKFLAG = 'F' GROUP BY PARTY_CODE, SCRIPCD")
                     .arg(s.table(QStringLiteral("CDSL_HOLDINGMST")));
        return parts;
    }
    auto reachable = [&](const QString& link) { return !link.isEmpty() && s.db().hasOwner(link); };
    if (reachable(s.gDpLink)) parts << depositoryPoa(s, s.gDpLink, s.gDpDbUser, true);
    if (reachable(s.gDpcLink)) {
        parts << depositoryPoa(s, s.gDpcLink, s.gDpcDbUser, false);
        // Pelkon keeps three more CDSL databases beside it, each under its own owner.
        if (pelkonFirm(s))
            for (const QString& owner : pelkonCdslOwners()) {
                if (!s.db().hasOwner(owner))
                    throw kit::Refusal(QStringLiteral("The CDSL database %1 is not in this data source.").arg(owner));
                parts << depositoryPoa(s, owner, owner, false);
            }
    }
    return parts;
}

}  // namespace releasesql

Result payinReleaseRows(Session& session, const ReleaseOptions& o)
{
    Session& s = session;
    const QString ledger = s.table(QStringLiteral("DEMATLGR"));
    const QString pledgeSum = QStringLiteral("SELECT CLIENTTO, SCRIPCD, SUM(NVL(DEBIT, 0) - NVL(CREDIT, 0)) AS PLEDGE FROM %1"
                                             " WHERE TRXTYPE IN ('M', 'R') GROUP BY CLIENTTO, SCRIPCD");
    QStringList pledges{pledgeSum.arg(ledger)};
    // Vandu's F&O pledges are rows of their own, not added to this ledger's.
    if (vanduFirm(s)) pledges << pledgeSum.arg(s.table(QStringLiteral("DEMATLGR_FO")));
    // Only the pairs with an obligation count, so the beneficiary stock is read for those pairs alone.
    QStringList position{
        QStringLiteral("SELECT CLIENTCD AS CODE, SCRIPCD AS SCRIP, DEBIT AS OBL, 0 AS BENI, 0 AS DIRECT, 0 AS POA FROM %1"
                       " WHERE SETTNO = :S AND TRXTYPE = 'C' AND SCROLLDATE IS NULL AND DEBIT > 0")
            .arg(ledger),
        QStringLiteral("SELECT CLIENTTO, SCRIPCD, 0, SUM(NVL(CREDIT, 0)), 0, 0 FROM %1 WHERE SETTNO = :S AND TRXTYPE = 'B'"
                       " AND SCROLLNO IS NOT NULL AND CREDIT > 0 GROUP BY CLIENTTO, SCRIPCD")
            .arg(ledger),
        QStringLiteral("SELECT B.CLIENTTO, B.SCRIPCD, 0, SUM(NVL(B.DEBIT, 0) - NVL(B.CREDIT, 0)), 0, 0 FROM %1 B"
                       " WHERE B.TRXTYPE = 'B' AND B.SCROLLNO IS NOT NULL AND (B.CLIENTTO, B.SCRIPCD) IN (SELECT O.CLIENTCD,"
                       " O.SCRIPCD FROM %1 O WHERE O.SETTNO = :S AND O.TRXTYPE = 'C' AND O.SCROLLDATE IS NULL AND O.DEBIT > 0)"
                       " GROUP BY B.CLIENTTO, B.SCRIPCD")
            .arg(ledger),
        QStringLiteral("SELECT CLIENTCD, SCRIPCD, 0, 0, SUM(CREDIT), 0 FROM %1 WHERE SETTNO = :S AND TRXTYPE = 'C'"
                       " AND SCROLLNO IS NOT NULL AND CREDIT > 0 GROUP BY CLIENTCD, SCRIPCD")
            .arg(ledger)};
    position << releasesql::poaParts(s);
    const QString sql =
        QStringLiteral(
            "SELECT B.CLIENTTO, B.SCRIPCD, B.PAYINOBLI, A.PLEDGE,"
            " CASE WHEN B.PAYINOBLI < A.PLEDGE THEN B.PAYINOBLI ELSE A.PLEDGE END AS RELEASE,"
            " CASE WHEN SUBSTR(P.DPCODE, 1, 2) = 'IN' THEN 'NSDL' ELSE 'CDSL' END AS TYPE1"
            " FROM (SELECT X.CODE AS CLIENTTO, X.SCRIP AS SCRIPCD, SUM(X.OBL) - (SUM(X.BENI) + SUM(X.DIRECT) + SUM(X.POA)) AS PAYINOBLI"
            " FROM (%1) X GROUP BY X.CODE, X.SCRIP HAVING SUM(X.OBL) <> 0"
            " AND SUM(X.OBL) - (SUM(X.BENI) + SUM(X.DIRECT) + SUM(X.POA)) > 0) B"
            " JOIN (%2) A ON A.CLIENTTO = B.CLIENTTO AND A.SCRIPCD = B.SCRIPCD"
            " JOIN %3 P ON P.PAR_CODE = B.CLIENTTO ORDER BY B.CLIENTTO, B.SCRIPCD, A.PLEDGE")
            .arg(position.join(QStringLiteral(" UNION ALL ")), pledges.join(QStringLiteral(" UNION ALL ")), s.table(QStringLiteral("PARTYMST")));
    return s.db().query(sql, {{QStringLiteral("S"), o.settNo}, {QStringLiteral("D"), o.date}});
}

QStringList absentPoaSources(Session& session)
{
    Session& s = session;
    if (vanduFirm(s)) return {};
    QStringList out;
    if (kavroFirm(s)) {
        if (!s.db().hasOwner(QString::fromLatin1(kKavroCdslLink)))
            out << QStringLiteral("the CDSL database %1").arg(QLatin1String(kKavroCdslLink));
        return out;
    }
    for (const auto& [link, name] : {std::pair{s.gDpLink, "NSDL"}, {s.gDpcLink, "CDSL"}}) {
        if (link.isEmpty())
            out << QStringLiteral("the %1 depository (no link set)").arg(QLatin1String(name));
        else if (!s.db().hasOwner(link))
            out << QStringLiteral("the %1 depository (%2 is not in this data source)").arg(QLatin1String(name), link);
    }
    return out;
}

KavroAccounts kavroAccounts(Session& session)
{
    const Settings& st = session.settings();
    KavroAccounts k{st.value(QStringLiteral("Firms/KavroMergeFrom")).trimmed(), st.value(QStringLiteral("Firms/KavroMergeTo")).trimmed(),
                    st.value(QStringLiteral("Firms/KavroUnpaidAccount")).trimmed()};
    if (k.unpaidAccount.isEmpty())
        throw kit::Refusal(QStringLiteral("The client unpaid securities account is not set: enter it in the setting"
                                           " Firms/KavroUnpaidAccount."));
    return k;
}

Result unpledgeQuantityRows(Session& session, const ReleaseOptions& o)
{
    Session& s = session;
    const KavroAccounts k = kavroAccounts(s);
    const QString owner = QStringLiteral("SYSADM");
    auto t = [&](const char* name) { return s.table(QString::fromLatin1(name), {}, owner); };
    const QString ledger = t("DEMATLGR");
    // The ledger's rows of some settlements without a client "CMKT", the merged pair's source
    // code read as its target code.
    const QString mergedRows = QStringLiteral("(SELECT CASE WHEN CLIENTCD = :MFROM THEN :MTO ELSE CLIENTCD END AS CODE, SCRIPCD,"
                                              " NVL(CREDIT, 0) - NVL(DEBIT, 0) AS NET, SCROLLNO FROM %1 WHERE SETTNO IN (%2)"
                                              " AND CLIENTCD <> 'CMKT')");
    const QString sales = mergedRows.arg(ledger, QStringLiteral("SELECT SETTNO FROM %1 WHERE PERIODFROM = :D AND SETTNO NOT LIKE 'NA%'")
                                                     .arg(t("SETTFILE")));
    const QString buys = mergedRows.arg(
        ledger, QStringLiteral("SELECT SETTNO FROM %1 WHERE PERIODFROM = :P AND SETTNO LIKE 'N%' AND SETTNO NOT LIKE 'NA%'").arg(t("SETTFILE")));
    // CODE, SCRIP, T_SALE, PAYIN, T1_BUY, CUSA, DP_QTY, PLEDGE_QTY
    QStringList parts{
        QStringLiteral("SELECT D.CODE, D.SCRIPCD AS SCRIP, ABS(SUM(D.NET)) AS T_SALE, 0 AS PAYIN, 0 AS T1_BUY, 0 AS CUSA, 0 AS DP_QTY,"
                       " 0 AS PLEDGE_QTY FROM %1 D WHERE D.SCROLLNO IS NULL GROUP BY D.CODE, D.SCRIPCD HAVING SUM(D.NET) < 0")
            .arg(sales),
        QStringLiteral("SELECT D.CODE, D.SCRIPCD, 0, SUM(D.NET), 0, 0, 0, 0 FROM %1 D WHERE D.SCROLLNO IS NOT NULL"
                       " GROUP BY D.CODE, D.SCRIPCD HAVING SUM(D.NET) > 0")
            .arg(sales),
        QStringLiteral("SELECT D.CLIENTTO, D.SCRIPCD, 0, 0, 0, 0, 0, SUM(NVL(D.DEBIT, 0) - NVL(D.CREDIT, 0)) FROM %1 D"
                       " JOIN %2 A ON A.DPACNO = D.CLIENTCD WHERE D.TRXTYPE = 'M' AND D.ISINCODE IS NOT NULL"
                       " GROUP BY D.SCROLLNO, A.DPCODE, A.DPACNO, D.CLIENTDP, D.ACNO, D.CLIENTTO, D.TRADING_CODE, D.SCRIPCD,"
                       " D.ISINCODE HAVING SUM(NVL(D.DEBIT, 0) - NVL(D.CREDIT, 0)) <> 0")
            .arg(ledger, t("SUBCLIENT")),
        QStringLiteral("SELECT D.CODE, D.SCRIPCD, 0, 0, SUM(D.NET), 0, 0, 0 FROM %1 D WHERE D.SCROLLNO IS NULL"
                       " GROUP BY D.CODE, D.SCRIPCD HAVING SUM(D.NET) > 0")
            .arg(buys),
        QStringLiteral("SELECT D.CLIENTTO, D.SCRIPCD, 0, 0, 0, SUM(NVL(D.DEBIT, 0) - NVL(D.CREDIT, 0)), 0, 0 FROM %1 D"
                       " JOIN %2 P1 ON P1.PAR_CODE = D.CLIENTCD JOIN %2 P2 ON P2.PAR_CODE = D.CLIENTTO"
                       " JOIN %3 SH ON SH.SH_CODE = D.SCRIPCD WHERE D.TRXTYPE IN ('B', 'L') AND D.CLIENTCD = :CUSA"
                       " AND D.CLIENTTO NOT IN ('MKT', 'CMKT') AND D.DDATE <= :LAST GROUP BY D.CLIENTTO, D.SCRIPCD"
                       " HAVING SUM(NVL(D.DEBIT, 0) - NVL(D.CREDIT, 0)) <> 0")
            .arg(ledger, t("PARTYMST"), t("SHAREMST"))};
    const QString cdsl = QString::fromLatin1(kKavroCdslLink);
    if (s.db().hasOwner(cdsl))
        parts << QStringLiteral("SELECT P.PAR_CODE, SH.SH_CODE, 0, 0, 0, 0, SUM(H.HOLDING), 0 FROM %1 H CROSS JOIN %2 A"
                                " JOIN %3 SH ON SH.ISINCODE = H.ISINCODE JOIN %4 P ON P.DPACCOUNTNO = H.CLIENTID"
                                " AND P.DPCODE = A.MAINDPID WHERE H.BLOCKLOCKFLAG = 'F' AND P.POAFLAG = 'Y'"
                                " GROUP BY P.PAR_CODE, SH.SH_CODE HAVING SUM(H.HOLDING) <> 0")
                     .arg(s.table(QStringLiteral("HOLDINGMST"), cdsl, owner), s.table(QStringLiteral("PARA"), cdsl, owner),
                          t("SHAREMST"), t("PARTYMST"));
    const QString rest = QStringLiteral("(X.T_SALE - X.PAYIN - X.T1_BUY - X.CUSA - X.DP_QTY)");
    const QString sql =
        QStringLiteral("SELECT X.CLIENTCD, X.SCRIPCD, X.T_SALE, X.PAYIN, X.T1_BUY, X.CUSA, X.DP_QTY, X.PLEDGE_QTY,"
                       " CASE WHEN X.T_SALE - X.PAYIN > 0 AND %1 > 0 THEN CASE WHEN %1 < X.PLEDGE_QTY THEN %1 ELSE X.PLEDGE_QTY END"
                       " ELSE 0 END AS UNPLEDGE_QTY FROM (SELECT U.CODE AS CLIENTCD, U.SCRIP AS SCRIPCD, SUM(U.T_SALE) AS T_SALE,"
                       " SUM(U.PAYIN) AS PAYIN, SUM(U.T1_BUY) AS T1_BUY, SUM(U.CUSA) AS CUSA, SUM(U.DP_QTY) AS DP_QTY,"
                       " SUM(U.PLEDGE_QTY) AS PLEDGE_QTY FROM (%2) U"
                       " GROUP BY U.CODE, U.SCRIP HAVING SUM(U.T_SALE) <> 0 AND SUM(U.PLEDGE_QTY) + SUM(U.T1_BUY) + SUM(U.CUSA) <> 0) X"
                       " ORDER BY X.CLIENTCD, X.SCRIPCD")
            .arg(rest, parts.join(QStringLiteral(" UNION ALL ")));
    return s.db().query(sql, {{QStringLiteral("D"), o.date},
                              {QStringLiteral("P"), o.payoutDate},
                              {QStringLiteral("MFROM"), k.mergeFrom},
                              {QStringLiteral("MTO"), k.mergeTo},
                              {QStringLiteral("CUSA"), k.unpaidAccount},
                              {QStringLiteral("LAST"), QDate(2050, 12, 31)}});
}

}  // namespace tamvex::pledge
