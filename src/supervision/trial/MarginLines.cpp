// ord 4: the margin of the debtor and of the creditor clients; ord 6: the margin of the PRO
// codes; ord 7 to 9: the clearing corporations' MG02 margin of clients and PRO codes.
#include "core/session/Session.h"
#include "supervision/trial/TrialComposer.h"

namespace tamvex::trial {

namespace margin_rows {

// How a margin source treats the PRO codes.
enum class Pro { Out, Only, OnlyWhenListed };

// The margin sources a line reads; each member yields CODE, EXCH (the exchange label of
// the per-exchange netting) and BAL.
struct Sources {
    bool exchangeExpression = false;  // F&O margin per row by exchange, else the old sum per code
    bool slb = false;                 // the SLB margin
    bool currencyMg17 = false;        // CUMARGIN_MG17 with the currency margin
    bool commodityMg17 = false;       // commodity rows of file type "MG17" as well
    bool perExchange = false;         // rows labelled by their exchange
    Pro pro = Pro::Out;
};

QString proFilter(const Composer& c, Pro pro, const QString& code)
{
    switch (pro) {
    case Pro::Out: return c.proOut(code);
    case Pro::Only: return c.proOnly(code);
    case Pro::OnlyWhenListed: return c.proBoxEmpty() ? QString() : c.proOnly(code);
    }
    return {};
}

QString label(const Sources& s, const char* exchange, const char* fixed)
{
    return s.perExchange ? QLatin1String(exchange) : QStringLiteral("'%1'").arg(QLatin1String(fixed));
}

// The commodity margin of MCX, NCDEX, ICEX (TOTALMGN) and NMCE (MARGIN) in `table` for
// the date bound as `date`.
QString commodityMargin(const Composer& c, const Sources& s, const QString& table, const char* date)
{
    const QString file = s.commodityMg17 ? QStringLiteral("B.FILETYPE IN (:MFT, 'MG17')") : QStringLiteral("B.FILETYPE = :MFT");
    const QString exch = label(s, "B.EXCHANGE", "NSE");
    return QStringLiteral("SELECT B.CLIENTCD AS CODE, %1 AS EXCH,"
                          " SUM(CASE WHEN B.EXCHANGE = 'NMCE' THEN NVL(B.MARGIN, 0) ELSE NVL(B.TOTALMGN, 0) END) AS BAL"
                          " FROM %2 B WHERE B.WDATE = :%3 AND %4 AND B.EXCHANGE IN ('MCX', 'NCDEX', 'ICEX', 'NMCE')%5"
                          " GROUP BY B.CLIENTCD%6")
        .arg(exch, table, QLatin1String(date), file, proFilter(c, s.pro, QStringLiteral("B.CLIENTCD")),
             s.perExchange ? QStringLiteral(", B.EXCHANGE") : QString());
}

QStringList members(const Composer& c, const Sources& s)
{
    const Session& session = c.session();
    const QString party = c.t("PARTYMST");
    const QString pro = proFilter(c, s.pro, QStringLiteral("B.CLIENTCD"));
    QStringList out;

    // The F&O margin of the margin file type and type.
    QString fo = QStringLiteral("FROM %1 B JOIN %2 A ON A.PAR_CODE = B.CLIENTCD WHERE B.WDATE = :MDATE AND B.FILETYPE = :MFT")
                     .arg(c.foMargin("FOMARGIN"), party);
    if (c.options().marginType != QLatin1String("BOTH")) fo += QStringLiteral(" AND (B.TYPE = :MTYPE OR B.TYPE IS NULL)");
    fo += pro;
    if (s.exchangeExpression)
        out << QStringLiteral("SELECT A.PAR_CODE AS CODE, %1 AS EXCH, CASE WHEN B.EXCHANGE = 'NSE'"
                              " THEN NVL(B.VAR_ELM, 0) + NVL(B.MTMLOSS, 0) + NVL(B.ADLMGN, 0) ELSE B.TOTALMGN END AS BAL %2")
                   .arg(label(s, "B.EXCHANGE", "NSE"), fo);
    else
        out << QStringLiteral("SELECT A.PAR_CODE AS CODE, 'NSE' AS EXCH, SUM(%1) AS BAL %2 GROUP BY A.PAR_CODE")
                   .arg(session.gEnhMtmLoss == QLatin1String("Y") ? QStringLiteral("B.TOTALMGN")
                                                                   : QStringLiteral("B.INITMARGIN + NVL(B.MTMVALUE, 0) + NVL(B.DELVMGN, 0)"),
                        fo);

    // The F&O MG17 margin.
    out << QStringLiteral("SELECT A.PAR_CODE AS CODE, %1 AS EXCH, SUM(B.INITMARGIN) AS BAL FROM %2 B"
                          " JOIN %3 A ON A.PAR_CODE = B.CLIENTCD WHERE B.WDATE = :MDATE%4 GROUP BY A.PAR_CODE%5")
               .arg(label(s, "B.EXCHANGE", "NSE"), c.foMargin("FOMARGIN_MG17"), party, pro,
                    s.perExchange ? QStringLiteral(", B.EXCHANGE") : QString());

    if (s.slb)
        out << QStringLiteral("SELECT A.PAR_CODE AS CODE, 'NSE' AS EXCH, SUM(B.MARGIN_TOTAL) AS BAL FROM %1 B"
                              " JOIN %2 A ON A.PAR_CODE = B.CLIENTCD WHERE B.MARGIN_DATE = :MDATE AND B.RECORD_TYPE = '20'%3"
                              " GROUP BY A.PAR_CODE")
                   .arg(c.t("SLB_MG02"), party, proFilter(c, s.pro == Pro::Out ? Pro::Out : Pro::OnlyWhenListed, QStringLiteral("B.CLIENTCD")));

    if (c.hasCurrency()) {
        const QString amount = session.gEnhMtmLoss == QLatin1String("Y") ? QStringLiteral("NVL(B.MARGIN, 0)")
                                                                          : QStringLiteral("NVL(B.MARGIN, 0) - NVL(B.MTMLOSS, 0)");
        QString rows = QStringLiteral("SELECT B.CLIENTCD, %1 AS BAL FROM %2 B WHERE B.WDATE = :CDATE"
                                      " AND B.FILETYPE IN (:MFT, 'MG17') AND B.EXCHANGE IN ('NSE', 'MCX', 'BSE')")
                           .arg(amount, c.at("CUMARGIN", session.gCurrLink, session.gCurrDbUser));
        if (s.currencyMg17)
            rows += QStringLiteral(" UNION ALL SELECT B.CLIENTCD, NVL(B.MARGIN, 0) AS BAL FROM %1 B WHERE B.WDATE = :CDATE")
                        .arg(c.at("CUMARGIN_MG17", session.gCurrLink, session.gCurrDbUser));
        out << QStringLiteral("SELECT U.CLIENTCD AS CODE, 'NSE-SX' AS EXCH, SUM(U.BAL) AS BAL FROM (%1) U WHERE 1 = 1%2"
                              " GROUP BY U.CLIENTCD")
                   .arg(rows, proFilter(c, s.pro, QStringLiteral("U.CLIENTCD")));
    }
    if (c.hasCommodity()) out << commodityMargin(c, s, c.at("FOMARGIN", session.gComLink, session.gComDbUser), "COMDATE");
    return out;
}

// The F&O margin per row by exchange: the newer queries, and the old ones of the firms named.
bool exchangeExpression(const Composer& c, const char* plimo)
{
    if (c.newFormat()) return true;
    if (c.query() != TrialQuery::Group3TrialQuery_01) return false;
    return c.session().companyLike(QStringLiteral("VEXO")) || c.session().companyLike(QLatin1String(plimo));
}

// The codes of the client balance table on the as-on date whose BAL passes `test`.
QString balanceSet(const Composer& c, const char* test)
{
    return QStringLiteral("SELECT D.CODE FROM %1 D WHERE D.WDATE = :ASON AND D.BAL %2").arg(c.clientTable(), QLatin1String(test));
}

// The creditors of the uncapped lines: a zero balance counts, but not for the firm Kavro.
const char* creditorTest(const Composer& c)
{
    return c.session().companyLike(QStringLiteral("KAVRO")) ? "> 0" : ">= 0";
}

// The margin of the codes in `set`, each code's whole margin (codes whose margin sums to 0
// dropped).
QString marginOf(int ord, const char* gr, const char* name, const QStringList& rows, const QString& set)
{
    return QStringLiteral("SELECT %1 AS ORD, '%2' AS GR, '#' AS CODE, '%3' AS NAME, SUM(M.BAL) AS BAL"
                          " FROM (SELECT U.CODE, SUM(U.BAL) AS BAL FROM (%4) U GROUP BY U.CODE HAVING ROUND(SUM(U.BAL), 2) <> 0) M"
                          " WHERE M.CODE IN (%5)")
        .arg(ord)
        .arg(QLatin1String(gr), QLatin1String(name), rows.join(QStringLiteral(" UNION ALL ")), set);
}

// The capped creditor margin: per creditor code its margin M (less the repledge in the new
// formats) and credit balance F; M when below F (the new formats never below 0), else F.
QString cappedCreditors(const Composer& c, const Sources& s, QStringList rows)
{
    const bool newFormat = c.newFormat();
    const bool rplgFile = newFormat && c.session().gEnRplgFile == QLatin1String("Y");
    const QString creditors = balanceSet(c, "> 0");
    if (rplgFile)
        rows << QStringLiteral("SELECT R.CLIENT AS CODE, %1 AS EXCH, 0 - SUM(R.RPLG) AS BAL FROM %2 R WHERE R.WDATE = :ASON"
                               " GROUP BY R.CLIENT, R.SEGMENT")
                    .arg(label(s, "R.SEGMENT", "NSE"), c.t("EN_STOCKRPLG"));
    const QString group = s.perExchange ? QStringLiteral("U.CODE, U.EXCH") : QStringLiteral("U.CODE");
    QStringList parts;
    parts << QStringLiteral("SELECT G.CODE AS CODE, %1 AS M, 0 AS F FROM (SELECT U.CODE AS CODE, SUM(U.BAL) AS BAL FROM (%2) U"
                            " WHERE U.CODE IN (%3) GROUP BY %4 HAVING ROUND(SUM(U.BAL), 2) <> 0) G")
                 .arg(rplgFile ? QStringLiteral("CASE WHEN G.BAL < 0 THEN 0 ELSE G.BAL END") : QStringLiteral("G.BAL"),
                      rows.join(QStringLiteral(" UNION ALL ")), creditors, group);
    parts << QStringLiteral("SELECT D.CODE AS CODE, 0 AS M, D.BAL AS F FROM %1 D WHERE D.WDATE = :ASON AND D.BAL > 0").arg(c.clientTable());
    if (newFormat && !rplgFile)
        parts << QStringLiteral("SELECT R.CODE AS CODE, 0 - R.BAL AS M, 0 AS F FROM %1 R WHERE R.WDATE = :ASON AND R.TYPE = 'RPLG'")
                     .arg(c.t("FDRBG"));
    const QString below = newFormat ? QStringLiteral("CASE WHEN K.M < 0 THEN 0 ELSE K.M END") : QStringLiteral("K.M");
    return QStringLiteral("SELECT 4 AS ORD, 'Client Margin' AS GR, '#' AS CODE, 'Creditors Code' AS NAME,"
                          " SUM(CASE WHEN K.M < K.F THEN %1 ELSE K.F END) AS BAL"
                          " FROM (SELECT P.CODE AS CODE, SUM(P.M) AS M, SUM(P.F) AS F FROM (%2) P GROUP BY P.CODE) K")
        .arg(below, parts.join(QStringLiteral(" UNION ALL ")));
}

}  // namespace margin_rows

void clientMarginLines(Composer& c)
{
    using namespace margin_rows;
    const char* debtors = "< 0";
    if (c.commodity()) {
        // The owner's commodity margin of the margin date, the chosen file type only.
        const QStringList rows = {commodityMargin(c, Sources{}, c.t("FOMARGIN"), "MDATE")};
        c.add(marginOf(4, "Client Margin", "Debtors Code", rows, balanceSet(c, debtors)));
        c.add(marginOf(4, "Client Margin", "Creditors Code", rows, balanceSet(c, creditorTest(c))));
        return;
    }
    Sources s;
    s.exchangeExpression = exchangeExpression(c, "PLI");
    s.slb = c.newFormat();
    c.add(marginOf(4, "Client Margin", "Debtors Code", members(c, s), balanceSet(c, debtors)));

    s.currencyMg17 = true;
    if (c.query() == TrialQuery::Group3TrialQuery) {
        c.add(marginOf(4, "Client Margin", "Creditors Code", members(c, s), balanceSet(c, creditorTest(c))));
        return;
    }
    s.perExchange = c.query() == TrialQuery::Group3TrialQuery_03 && c.session().gEnRplgFile == QLatin1String("Y");
    c.add(cappedCreditors(c, s, members(c, s)));
}

void proMarginLine(Composer& c)
{
    using namespace margin_rows;
    Sources s;
    s.pro = Pro::Only;
    if (c.commodity()) {
        s.pro = Pro::OnlyWhenListed;
        c.add(signedTotal(6, "Pro Margin", {commodityMargin(c, s, c.t("FOMARGIN"), "MDATE")}));
        return;
    }
    s.exchangeExpression = exchangeExpression(c, "PLIM");
    s.slb = c.newFormat();
    s.currencyMg17 = true;
    s.commodityMg17 = true;
    c.add(signedTotal(6, "Pro Margin", members(c, s)));
}

void mg02Lines(Composer& c)
{
    using namespace margin_rows;
    const QString bseMtm = c.session().gBseInitElm == QLatin1String("Y") ? QStringLiteral(" + SUM(B.MTM_PL)") : QString();
    // The three files of the margin date, per client (joined to the master) or in one sum.
    auto files = [&](bool perClient, const QString& rows) {
        const QString head = perClient ? QStringLiteral("SELECT A.PAR_CODE AS CODE, ") : QStringLiteral("SELECT '#' AS CODE, ");
        const QString join = perClient ? QStringLiteral(" JOIN %1 A ON A.PAR_CODE = B.CLIENTCD").arg(c.t("PARTYMST")) : QString();
        const QString tail = perClient ? QStringLiteral(" GROUP BY A.PAR_CODE") : QString();
        return QStringList{
            head + QStringLiteral("SUM(B.MARGIN_TOTAL) AS BAL FROM %1 B%2 WHERE B.MARGIN_DATE = :MDATE AND B.RECORD_TYPE = '30'%3%4")
                       .arg(c.t("MARGIN_MG02"), join, rows, tail),
            head + QStringLiteral("SUM(B.MARGIN_TOTAL) AS BAL FROM %1 B%2 WHERE B.MARGIN_DATE = :MDATE AND B.RECORD_TYPE = '20'%3%4")
                       .arg(c.t("SLB_MG02"), join, rows, tail),
            head + QStringLiteral("SUM(B.MARGIN_AMT)%1 AS BAL FROM %2 B%3 WHERE B.MARGIN_DATE = :MDATE%4%5")
                       .arg(bseMtm, c.t("MARGIN_BSE"), join, rows, tail)};
    };
    const QStringList clients = files(true, c.proOut(QStringLiteral("B.CLIENTCD")));
    c.add(marginOf(7, "Client Margin(MG02)", "Debtors Code", clients, balanceSet(c, "< 0")));
    c.add(marginOf(8, "Client Margin(MG02)", "Creditors Code", clients, balanceSet(c, creditorTest(c))));
    // The PRO codes and the rows of no client.
    QString own;
    if (!c.proBoxEmpty()) {
        const QString list = c.ctx().proCodeList();
        own = list.isEmpty() ? QStringLiteral(" AND B.CLIENTCD IS NULL")
                             : QStringLiteral(" AND (B.CLIENTCD IS NULL OR B.CLIENTCD IN (%1))").arg(list);
    }
    c.add(signedTotal(9, "Pro Margin(MG02)", files(false, own)));
}

}  // namespace tamvex::trial
