// The two margin lists of the drill-down: the margin of credit-balance clients (MC) and
// the proprietary margin (P), from the F&O, MG17, currency, commodity and margin-file
// tables.
#include "core/schema/shared_tables/DailyCollateralTables.h"
#include "core/schema/import_tables/MarginFileTables.h"
#include "core/screen/ScreenSupport.h"
#include "core/session/Session.h"
#include "supervision/report/drilldown/DrillDown.h"

namespace tamvex::supv {

namespace margin_lists {

// How a part treats the proprietary codes.
enum class Pro { Out, Only, OnlyWhenListed, OnlyOrNull };

class Builder {
public:
    Builder(Session& session, const DrillInputs& in) : s_(session), in_(in), codes_(proCodes(in.proClient))
    {
        const QDate asOn = in.asOnDate;
        bind(QStringLiteral("D"), asOn);
        bind(QStringLiteral("MD"), in.marginDate.isValid() ? in.marginDate : asOn);
        bind(QStringLiteral("CD"), in.currMarginDate.isValid() ? in.currMarginDate : asOn);
        const QDate margin = in.marginDate.isValid() ? in.marginDate : asOn;
        bind(QStringLiteral("OD"), commodityMode() ? margin : in.comMarginDate.isValid() ? in.comMarginDate : asOn);
        bind(QStringLiteral("FT"), in.marginFileType);
        bind(QStringLiteral("MT"), in.marginType);
        for (int i = 0; i < codes_.size(); ++i) {
            marks_ << QStringLiteral(":P%1").arg(i);
            bind(QStringLiteral("P%1").arg(i), codes_[i]);
        }
    }

    bool commodityMode() const { return s_.gDbMode == QLatin1String("COM"); }
    const Binds& binds() const { return binds_; }

    QString own(const char* table) const { return s_.table(QLatin1String(table)); }
    // The F&O margin tables: over the F&O link, else the NSE link, else the owner's own.
    QString fo(const char* table) const
    {
        return s_.table(QLatin1String(table), in_.foLink.isEmpty() ? in_.nseLink : in_.foLink, s_.USER);
    }

    QString pro(const QString& column, Pro p) const
    {
        const QString list = marks_.join(QStringLiteral(", "));
        switch (p) {
        case Pro::Out: return codes_.isEmpty() ? QString() : QStringLiteral(" AND %1 NOT IN (%2)").arg(column, list);
        case Pro::Only: return codes_.isEmpty() ? QStringLiteral(" AND 1 = 0") : QStringLiteral(" AND %1 IN (%2)").arg(column, list);
        case Pro::OnlyWhenListed: return codes_.isEmpty() ? QString() : QStringLiteral(" AND %1 IN (%2)").arg(column, list);
        case Pro::OnlyOrNull:
            return codes_.isEmpty() ? QString() : QStringLiteral(" AND (%1 IN (%2) OR %1 IS NULL)").arg(column, list);
        }
        return {};
    }

    // Each part yields CODE, EXCH and AMT.
    QString foPlain(Pro p) const
    {
        const QString amount = s_.gEnhMtmLoss == QLatin1String("Y")
                                   ? QStringLiteral("B.TOTALMGN")
                                   : QStringLiteral("B.INITMARGIN + NVL(B.MTMVALUE, 0) + NVL(B.DELVMGN, 0)");
        return QStringLiteral("SELECT A.PAR_CODE AS CODE, 'NSE' AS EXCH, SUM(%1) AS AMT %2 GROUP BY A.PAR_CODE")
            .arg(amount, foFrom(p));
    }
    QString foByExchange(Pro p) const
    {
        return QStringLiteral("SELECT A.PAR_CODE AS CODE, B.EXCHANGE AS EXCH, CASE WHEN B.EXCHANGE = 'NSE'"
                              " THEN NVL(B.VAR_ELM, 0) + NVL(B.MTMLOSS, 0) + NVL(B.ADLMGN, 0) ELSE B.TOTALMGN END AS AMT %1")
            .arg(foFrom(p));
    }
    QString mg17(Pro p) const
    {
        return QStringLiteral("SELECT A.PAR_CODE AS CODE, B.EXCHANGE AS EXCH, SUM(B.INITMARGIN) AS AMT FROM %1 B"
                              " JOIN %2 A ON A.PAR_CODE = B.CLIENTCD WHERE B.WDATE = :MD%3 GROUP BY A.PAR_CODE, B.EXCHANGE")
            .arg(fo("FOMARGIN_MG17"), own("PARTYMST"), pro(QStringLiteral("B.CLIENTCD"), p));
    }
    bool hasCurrency() const { return !in_.curLink.isEmpty(); }
    QString currency(Pro p) const
    {
        const QString amount = s_.gEnhMtmLoss == QLatin1String("Y") ? QStringLiteral("NVL(B.MARGIN, 0)")
                                                                     : QStringLiteral("NVL(B.MARGIN, 0) - NVL(B.MTMLOSS, 0)");
        return QStringLiteral("SELECT U.CLIENTCD AS CODE, 'NSE-SX' AS EXCH, SUM(U.AMT) AS AMT FROM ("
                              "SELECT B.CLIENTCD, %1 AS AMT FROM %2 B WHERE B.WDATE = :CD"
                              " AND B.EXCHANGE IN ('NSE', 'MCX', 'BSE') AND B.FILETYPE IN (:FT, 'MG17')"
                              " UNION ALL SELECT B.CLIENTCD, NVL(B.MARGIN, 0) FROM %3 B WHERE B.WDATE = :CD) U"
                              " WHERE 1 = 1%4 GROUP BY U.CLIENTCD")
            .arg(amount, s_.table(QStringLiteral("CUMARGIN"), in_.curLink, in_.curUser),
                 s_.table(QStringLiteral("CUMARGIN_MG17"), in_.curLink, in_.curUser), pro(QStringLiteral("U.CLIENTCD"), p));
    }
    bool hasCommodity() const
    {
        return commodityMode() || (s_.gInclCom == QLatin1String("Y") && !s_.gComLink.isEmpty());
    }
    QString commodity(Pro p) const
    {
        const QString table = commodityMode() ? own("FOMARGIN") : s_.table(QStringLiteral("FOMARGIN"), s_.gComLink, s_.gComDbUser);
        return QStringLiteral("SELECT B.CLIENTCD AS CODE, B.EXCHANGE AS EXCH,"
                              " SUM(CASE WHEN B.EXCHANGE = 'NMCE' THEN NVL(B.MARGIN, 0) ELSE NVL(B.TOTALMGN, 0) END) AS AMT"
                              " FROM %1 B WHERE B.WDATE = :OD AND B.FILETYPE = :FT"
                              " AND B.EXCHANGE IN ('MCX', 'NCDEX', 'ICEX', 'NMCE')%2 GROUP BY B.CLIENTCD, B.EXCHANGE")
            .arg(table, pro(QStringLiteral("B.CLIENTCD"), p));
    }
    // The clearing margin files, joined to the account master unless `joined` is false.
    QString marginFile(const char* table, const char* recordType, Pro p, bool joined = true) const
    {
        return QStringLiteral("SELECT %1 AS CODE, 'NSE' AS EXCH, SUM(B.MARGIN_TOTAL) AS AMT FROM %2 B%3"
                              " WHERE B.MARGIN_DATE = :MD AND B.RECORD_TYPE = '%4'%5 GROUP BY %1")
            .arg(joined ? QStringLiteral("A.PAR_CODE") : QStringLiteral("B.CLIENTCD"), own(table),
                 joined ? QStringLiteral(" JOIN %1 A ON A.PAR_CODE = B.CLIENTCD").arg(own("PARTYMST")) : QString(),
                 QLatin1String(recordType), pro(QStringLiteral("B.CLIENTCD"), p));
    }
    QString bse(Pro p, bool joined = true) const
    {
        const QString amount = s_.gBseInitElm == QLatin1String("Y")
                                   ? QStringLiteral("NVL(SUM(B.MARGIN_AMT), 0) + NVL(SUM(B.MTM_PL), 0)")
                                   : QStringLiteral("SUM(B.MARGIN_AMT)");
        return QStringLiteral("SELECT %1 AS CODE, 'BSE' AS EXCH, %2 AS AMT FROM %3 B%4 WHERE B.MARGIN_DATE = :MD%5 GROUP BY %1")
            .arg(joined ? QStringLiteral("A.PAR_CODE") : QStringLiteral("B.CLIENTCD"), amount, own("MARGIN_BSE"),
                 joined ? QStringLiteral(" JOIN %1 A ON A.PAR_CODE = B.CLIENTCD").arg(own("PARTYMST")) : QString(),
                 pro(QStringLiteral("B.CLIENTCD"), p));
    }

    // The client balance table's codes of the report date whose BAL passes the test.
    QString balanceCodes(const char* test) const
    {
        return QStringLiteral("SELECT T.CODE FROM %1 T WHERE T.WDATE = :D AND T.BAL %2")
            .arg(own(in_.clientPostingDate == QLatin1String("Y") ? "DRCRCODE" : "DRCRCODE_REAL"), QLatin1String(test));
    }
    QString creditBalances() const
    {
        return QStringLiteral("SELECT T.CODE, SUM(T.BAL) AS BAL FROM %1 T WHERE T.WDATE = :D AND T.BAL > 0 GROUP BY T.CODE")
            .arg(own(in_.clientPostingDate == QLatin1String("Y") ? "DRCRCODE" : "DRCRCODE_REAL"));
    }

private:
    void bind(const QString& name, const QVariant& value) { binds_.push_back({name, value}); }
    QString foFrom(Pro p) const
    {
        QString from = QStringLiteral("FROM %1 B JOIN %2 A ON A.PAR_CODE = B.CLIENTCD WHERE B.WDATE = :MD AND B.FILETYPE = :FT")
                           .arg(fo("FOMARGIN"), own("PARTYMST"));
        if (in_.marginType != QLatin1String("BOTH")) from += QStringLiteral(" AND (B.TYPE = :MT OR B.TYPE IS NULL)");
        return from + pro(QStringLiteral("B.CLIENTCD"), p);
    }

    Session& s_;
    const DrillInputs& in_;
    QStringList codes_;
    QStringList marks_;
    Binds binds_;
};

const char* const kListColumns = "0 AS FIN, 0 AS CASH, 0 AS BAL_POST";

// B when M >= B, else M, and 0 when M is negative.
const char* const kCapped = "CASE WHEN M.AMT >= NVL(C.BAL, 0) THEN NVL(C.BAL, 0) WHEN M.AMT < 0 THEN 0 ELSE M.AMT END";

QString summed(const QStringList& parts, const QString& where)
{
    return QStringLiteral("SELECT P.CODE, SUM(P.AMT) AS BAL, %1 FROM (%2) P%3 GROUP BY P.CODE ORDER BY P.CODE")
        .arg(QLatin1String(kListColumns), parts.join(QStringLiteral(" UNION ALL ")), where);
}

QString capped(const Builder& b, const QString& margins)
{
    return QStringLiteral("WITH MG AS (%1), CR AS (%2), K AS (SELECT CODE FROM MG UNION SELECT CODE FROM CR),"
                          " M AS (SELECT K.CODE, NVL(MG.AMT, 0) AS AMT FROM K LEFT JOIN MG ON MG.CODE = K.CODE)"
                          " SELECT M.CODE, %3 AS BAL, %4 FROM M LEFT JOIN CR C ON C.CODE = M.CODE ORDER BY M.CODE")
        .arg(margins, b.creditBalances(), QLatin1String(kCapped), QLatin1String(kListColumns));
}

QString marginList(Session& session, const Builder& b, const DrillInputs& in)
{
    if (b.commodityMode())
        return summed({b.commodity(Pro::Out)}, QStringLiteral(" WHERE P.CODE IN (%1)").arg(b.balanceCodes(">= 0")));
    if (!in.enhNewFormat) {
        QStringList parts{b.foPlain(Pro::Out), b.mg17(Pro::Out)};
        if (b.hasCurrency()) parts << b.currency(Pro::Out);
        if (b.hasCommodity()) parts << b.commodity(Pro::Out);
        parts << b.marginFile("MARGIN_MG02", "30", Pro::Out) << b.marginFile("SLB_MG02", "20", Pro::Out) << b.bse(Pro::Out);
        const char* test = session.companyLike(QStringLiteral("KAVRO")) ? "> 0" : ">= 0";
        return summed(parts, QStringLiteral(" WHERE P.CODE IN (%1)").arg(b.balanceCodes(test)));
    }
    QStringList parts{b.foByExchange(Pro::Out), b.mg17(Pro::Out)};
    parts << b.marginFile("SLB_MG02", "20", Pro::Out);
    if (b.hasCurrency()) parts << b.currency(Pro::Out);
    if (b.hasCommodity()) parts << b.commodity(Pro::Out);
    const QString union_ = parts.join(QStringLiteral(" UNION ALL "));
    const QString credit = b.balanceCodes("> 0");
    if (session.gEnRplgFile != QLatin1String("Y")) {
        // Per client: the margin less the repledged value of FDRBG.
        const QString margins =
            QStringLiteral("SELECT X.CODE, SUM(X.AMT) AS AMT FROM (SELECT P.CODE, SUM(P.AMT) AS AMT FROM (%1) P"
                           " WHERE P.CODE IN (%2) GROUP BY P.CODE HAVING SUM(P.AMT) <> 0"
                           " UNION ALL SELECT R.CODE, 0 - SUM(R.BAL) FROM %3 R WHERE R.WDATE = :D AND R.TYPE = 'RPLG'"
                           " GROUP BY R.CODE) X GROUP BY X.CODE")
                .arg(union_, credit, b.own("FDRBG"));
        return capped(b, margins);
    }
    // Per exchange: each exchange's margin less its repledged value, not below 0.
    const QString margins =
        QStringLiteral("SELECT E.CODE, SUM(E.AMT) AS AMT FROM (SELECT X.CODE, X.EXCH,"
                       " CASE WHEN SUM(X.AMT) < 0 THEN 0 ELSE SUM(X.AMT) END AS AMT FROM ("
                       "SELECT P.CODE, P.EXCH, P.AMT FROM (%1) P"
                       " UNION ALL SELECT R.CLIENT, R.SEGMENT, 0 - R.RPLG FROM %2 R WHERE R.WDATE = :D) X"
                       " WHERE X.CODE IN (%3) GROUP BY X.CODE, X.EXCH HAVING SUM(X.AMT) <> 0) E GROUP BY E.CODE")
            .arg(union_, b.own("EN_STOCKRPLG"), credit);
    return capped(b, margins);
}

QString proList(const Builder& b)
{
    if (b.commodityMode()) return summed({b.commodity(Pro::OnlyWhenListed)}, QString());
    QStringList parts{b.foByExchange(Pro::Only), b.mg17(Pro::Only)};
    if (b.hasCurrency()) parts << b.currency(Pro::Only);
    if (b.hasCommodity()) parts << b.commodity(Pro::Only);
    const QString codes = QStringLiteral("SELECT P.CODE, SUM(P.AMT) AS BAL, %1 FROM (%2) P GROUP BY P.CODE")
                              .arg(QLatin1String(kListColumns), parts.join(QStringLiteral(" UNION ALL ")));
    const QString mg02 = QStringList{b.marginFile("MARGIN_MG02", "30", Pro::OnlyOrNull, false),
                                     b.marginFile("SLB_MG02", "20", Pro::OnlyOrNull, false), b.bse(Pro::OnlyOrNull, false)}
                             .join(QStringLiteral(" UNION ALL "));
    return QStringLiteral("SELECT L.CODE, L.BAL, L.FIN, L.CASH, L.BAL_POST FROM (%1"
                          " UNION ALL SELECT 'P(MG02)' AS CODE, NVL((SELECT SUM(G.AMT) FROM (%2) G), 0) AS BAL, %3) L"
                          " ORDER BY CASE WHEN L.CODE = 'P(MG02)' THEN 1 ELSE 0 END, L.CODE")
        .arg(codes, mg02, QLatin1String(kListColumns));
}

}  // namespace margin_lists

DrillQuery marginDrillQuery(Session& session, const DrillInputs& in, DrillKind kind)
{
    if (!in.asOnDate.isValid()) throw kit::Refusal(QStringLiteral("Invalid Date"));
    if (session.gDbMode != QLatin1String("COM")) {
        ensureTable(session, kSlbMg02);
        ensureTable(session, kFoMarginMg17);
        ensureTable(session, kMarginMg02);
        ensureTable(session, kMarginBse);
        ensureTable(session, kEnStockRplg);
    }
    const margin_lists::Builder b(session, in);
    DrillQuery q;
    q.sql = kind == DrillKind::Pro ? margin_lists::proList(b) : margin_lists::marginList(session, b, in);
    q.binds = b.binds();
    return q;
}

}  // namespace tamvex::supv
