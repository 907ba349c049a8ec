#include "margin/pcr/PcrRun.h"

#include <QStringList>

#include "core/rules/ReplaceRows.h"
#include "core/schema/import_tables/MarginFileTables.h"
#include "core/schema/work_tables/TempTable.h"
#include "core/session/Session.h"
#include "core/valuation/HoldingValuation.h"
#include "margin/pcr/PcrTables.h"

namespace tamvex::margin {

namespace {

const QString kClients = QStringLiteral("(SELECT CLIENT_CODE FROM DORVA_TEMP)");
const QString kSundry = QStringLiteral("P.GROUPCODE LIKE 'Sundry%'");
const QString kNoFoEntries = QStringLiteral("(T.SCRIPCD IS NULL OR T.SCRIPCD NOT IN ('F&OMAR', 'F&OMT'))");

// The eleven figures of a value line, in order.
const char* const kFigures[] = {"HOLDINGVAL", "MARGIN", "MTMVALUE", "FINANCIAL", "SEC_VALUE", "MG02_MARGIN",
                                "FOBAL", "INITMARGIN", "SECURITYBAL", "CURBAL"};

// One value line: the code and the figures it fills, 0 for the others.
QString line(const QString& code, std::initializer_list<std::pair<const char*, QString>> filled, const QString& from)
{
    QStringList cols{code + QStringLiteral(" AS CODE")};
    for (const char* f : kFigures) {
        QString e = QStringLiteral("0");
        for (const auto& [name, expr] : filled)
            if (qstrcmp(name, f) == 0) e = expr;
        cols << e + QStringLiteral(" AS ") + QLatin1String(f);
    }
    return QStringLiteral("SELECT %1 %2").arg(cols.join(QStringLiteral(", ")), from);
}

// One SHAREMST row per scrip code (and per ISIN), so a scrip kept in two series is counted once.
QString scripsByCode(const QString& sharemst)
{
    return QStringLiteral("(SELECT SH_CODE, MAX(VARIANCE) AS VARIANCE FROM %1 GROUP BY SH_CODE)").arg(sharemst);
}
QString scripsByIsin(const QString& sharemst)
{
    return QStringLiteral("(SELECT ISINCODE, MIN(SH_CODE) AS SH_CODE, MAX(VARIANCE) AS VARIANCE FROM %1"
                          " WHERE ISINCODE IS NOT NULL GROUP BY ISINCODE)")
        .arg(sharemst);
}

class Tables {
public:
    Tables(Session& s, const PcrOptions& o) : s_(s), o_(o) {}
    QString own(const char* t) const { return s_.table(QString::fromLatin1(t)); }
    // A table of the F&O database when it is separate, else the owner's.
    QString fo(const char* t) const
    {
        return o_.foSeparate ? s_.table(QString::fromLatin1(t), o_.foLink, s_.USER) : own(t);
    }
    QString linked(const char* t, const QString& link) const { return s_.table(QString::fromLatin1(t), link, s_.USER); }

private:
    Session& s_;
    const PcrOptions& o_;
};

}  // namespace

QString pcrTable(const PcrOptions& o) { return QString::fromLatin1(o.bse ? kDorvaPcrBse.name : kDorvaPcr.name); }

std::vector<QDate> pcrDates(Session& session, const PcrOptions& o)
{
    const Tables t(session, o);
    QString sql;
    if (!o.client.isEmpty()) {
        sql = QStringLiteral("SELECT DISTINCT PERIODFROM FROM %1 WHERE PERIODFROM BETWEEN :F AND :T").arg(t.own("SETTFILE"));
    } else if (o.bse) {
        // Without "Include MG02" a BSE run has no other source of dates: the BSE file's dates all the same.
        sql = QStringLiteral("SELECT DISTINCT MARGIN_DATE FROM %1 WHERE MARGIN_DATE BETWEEN :F AND :T").arg(t.own("MARGIN_BSE"));
    } else {
        sql = QStringLiteral("SELECT DISTINCT WDATE FROM %1 WHERE WDATE BETWEEN :F AND :T").arg(t.fo("FOMARGIN"));
        if (o.includeMg02)
            sql += QStringLiteral(" UNION SELECT DISTINCT MARGIN_DATE FROM %1 WHERE MARGIN_DATE BETWEEN :F AND :T")
                       .arg(t.own("MARGIN_MG02"));
    }
    std::vector<QDate> out;
    for (const Row& r : session.db().rows(sql + QStringLiteral(" ORDER BY 1"), {{QStringLiteral("F"), o.from}, {QStringLiteral("T"), o.to}}))
        if (r.date(0).isValid()) out.push_back(r.date(0));
    return out;
}

QString settlementBefore(Session& session, const QString& kind, const QDate& date)
{
    const auto row = session.db().first(
        QStringLiteral("SELECT SETTNO FROM %1 WHERE SETTNO LIKE :K AND PERIODFROM < :D ORDER BY PERIODFROM DESC, SETTNO DESC LIMIT 1")
            .arg(session.table(QStringLiteral("SETTFILE"))),
        {{QStringLiteral("K"), kind + QLatin1Char('%')}, {QStringLiteral("D"), date}});
    return row ? row->text(0) : QString();
}

qint64 fillPcrClients(Session& session, const PcrOptions& o, const QDate& date)
{
    Db& db = session.db();
    emptyTempTable(db, kDorvaTemp);
    if (!o.client.isEmpty())
        return db.exec(QStringLiteral("INSERT INTO DORVA_TEMP (CLIENT_CODE) VALUES (:C)"), {{QStringLiteral("C"), o.client}});
    const Tables t(session, o);
    QString candidates;
    if (o.bse) {
        candidates = QStringLiteral("SELECT CLIENTCD AS C FROM %1 WHERE MARGIN_DATE = :D AND CLIENTCD IS NOT NULL"
                                    " AND NVL(MARGIN_AMT, 0) <> 0")
                         .arg(t.own("MARGIN_BSE"));
    } else {
        candidates = QStringLiteral("SELECT CLIENTCD AS C FROM %1 WHERE WDATE = :D AND CLIENTCD IS NOT NULL").arg(t.fo("FOMARGIN"));
        if (o.includeMg02)
            candidates += QStringLiteral(" UNION SELECT CLIENTCD FROM %1 WHERE MARGIN_DATE = :D AND CLIENTCD IS NOT NULL"
                                         " AND RECORD_TYPE = '30' AND NVL(MARGIN_TOTAL, 0) <> 0")
                              .arg(t.own("MARGIN_MG02"));
    }
    Binds binds{{QStringLiteral("D"), date}};
    QString branch;
    if (!o.excludeBranch.isEmpty()) {
        branch = QStringLiteral(" WHERE NVL(P.BRANCHIND, 'HO') <> :B");
        binds.push_back({QStringLiteral("B"), o.excludeBranch});
    }
    return db.exec(QStringLiteral("INSERT INTO DORVA_TEMP (CLIENT_CODE) SELECT DISTINCT X.C FROM (%1) X JOIN %2 P ON P.PAR_CODE = X.C%3")
                       .arg(candidates, t.own("PARTYMST"), branch),
                   binds);
}

Statement pcrFigureStatement(Session& session, const PcrOptions& o, const QDate& date, const QString& rate,
                             const QString& clearing)
{
    const Tables t(session, o);
    valuation::ScripRates rates{t.own("RATEFILE"), t.own("CLGRATE"), valuation::RateKey::ofSettlements(rate, clearing)};
    Binds binds{{QStringLiteral("D"), date}};
    valuation::addRateBinds(rates, binds);
    const QString price = valuation::price(rates);
    // The share of a holding's value that counts after the haircut, in percent.
    const QString percent = QStringLiteral("NVL(NVL(R.RATE_VAR, SH.VARIANCE), 100)");
    const auto valued = [&](const QString& qty, const QString& at, bool haircut) {
        return haircut ? valuation::holdingValue(qty, at, percent) : QStringLiteral("(%1) * (%2)").arg(qty, at);
    };
    const QString partyMst = t.own("PARTYMST");
    QStringList lines;

    // 1. Holding value.
    if (o.usePartyStock) {
        lines << line(QStringLiteral("D.PARTY_CD"),
                      {{"HOLDINGVAL", valued(QStringLiteral("NVL(D.BAL, 0)"), price, o.withHaircut)}},
                      QStringLiteral("FROM %1 D JOIN %2 SH ON SH.ISINCODE = D.ISIN JOIN %3 P ON P.PAR_CODE = D.PARTY_CD%4"
                                     " WHERE D.IMP_DATE = :D AND D.EXCHANGE = 'NS' AND %5 AND D.PARTY_CD IN %6")
                          .arg(t.own("PARTYSTOCKNEW"), scripsByIsin(t.own("SHAREMST")), partyMst,
                               valuation::rateJoins(rates, QStringLiteral("SH.SH_CODE")), kSundry, kClients));
    } else {
        const QString client = o.dematNew ? QStringLiteral("D.CLIENTTO") : QStringLiteral("D.CLIENTCD");
        const QString qty = o.dematNew ? QStringLiteral("(NVL(D.DEBIT, 0) - NVL(D.CREDIT, 0))")
                                       : QStringLiteral("(NVL(D.CREDIT, 0) - NVL(D.DEBIT, 0))");
        const QString value = QStringLiteral("SUM(%1)").arg(valued(qty, price, o.withHaircut));
        lines << line(QStringLiteral("H.CLIENT"), {{"HOLDINGVAL", QStringLiteral("H.V")}},
                      QStringLiteral("FROM (SELECT S.CLIENT, SUM(S.V) AS V FROM (SELECT %1 AS CLIENT, D.SCRIPCD, %2 AS V FROM %3 D"
                                     " JOIN %4 SH ON SH.SH_CODE = D.SCRIPCD JOIN %5 P ON P.PAR_CODE = %1%6"
                                     " WHERE D.TRXTYPE = '%7' AND D.DDATE <= :D AND %8 AND %1 IN %9 GROUP BY %1, D.SCRIPCD"
                                     " HAVING %2 %10 0) S GROUP BY S.CLIENT) H")
                          .arg(client, value, t.own("DEMATLGR"), scripsByCode(t.own("SHAREMST")), partyMst,
                               valuation::rateJoins(rates, QStringLiteral("D.SCRIPCD")), o.dematNew ? "B" : "C", kSundry,
                               kClients)
                          .arg(o.ignoreNegativeHolding ? ">" : "<>"));
    }

    // 2. F&O margin of the day.
    lines << line(QStringLiteral("F.CLIENTCD"),
                  {{"MARGIN", QStringLiteral("F.MARGIN")},
                   {"MTMVALUE", QStringLiteral("F.MTMVALUE")},
                   {"INITMARGIN", o.netPremium ? QStringLiteral("(F.INITMARGIN + F.NETPRM_MGN)") : QStringLiteral("F.INITMARGIN")}},
                  QStringLiteral("FROM %1 F JOIN %2 P ON P.PAR_CODE = F.CLIENTCD WHERE F.WDATE = :D AND F.FILETYPE IN ('MG13')"
                                 " AND F.CLIENTCD IN %3")
                      .arg(t.fo("FOMARGIN"), t.fo("PARTYMST"), kClients));

    // 3. Ledger balance of this database.
    QString ledgerRows;
    if (!o.marginInFinancial) {
        ledgerRows = QStringLiteral(" AND ") + kNoFoEntries;
        if (o.bse) ledgerRows += QStringLiteral(" AND T.SETTNO LIKE 'B%'");
    }
    const QString balance = QStringLiteral("SUM(NVL(T.CREDIT, 0) - NVL(T.DEBIT, 0))");
    lines << line(QStringLiteral("P.PAR_CODE"), {{"FINANCIAL", balance}},
                  QStringLiteral("FROM %1 T JOIN %2 P ON P.PAR_CODE = T.PARTY_CD WHERE T.WDATE <= :D AND %3 AND T.PARTY_CD IN %4%5"
                                 " GROUP BY P.PAR_CODE HAVING %6 <> 0")
                      .arg(t.own("PARTYTRN"), partyMst, kSundry, kClients, ledgerRows, balance));

    // 4. Ledger balances of the separate F&O database.
    if (o.foSeparate) {
        if (o.marginInFinancial)
            lines << line(QStringLiteral("P.PAR_CODE"), {{"FOBAL", balance}},
                          QStringLiteral("FROM %1 T JOIN %2 P ON P.PAR_CODE = T.PARTY_CODE WHERE T.BDATE <= :D AND %3"
                                         " AND P.PAR_CODE IN %4 GROUP BY P.PAR_CODE HAVING %5 <> 0")
                              .arg(t.fo("BALANCEFILE"), t.fo("PARTYMST"), kSundry, kClients, balance));
        else
            lines << line(QStringLiteral("P.PAR_CODE"), {{"FOBAL", balance}},
                          QStringLiteral("FROM %1 T JOIN %2 P ON P.PAR_CODE = T.PARTY_CD WHERE T.WDATE <= :D AND %3 AND %4"
                                         " AND P.PAR_CODE IN %5 GROUP BY P.PAR_CODE HAVING %6 <> 0")
                              .arg(t.fo("PARTYTRN"), t.fo("PARTYMST"), kSundry, kNoFoEntries, kClients, balance));
        lines << line(QStringLiteral("P.PAR_CODE"), {{"FOBAL", balance}},
                      QStringLiteral("FROM %1 T JOIN %2 P ON T.PARTY_CD = P.FODAILYMARGINCODE WHERE P.FODAILYMARGINCODE IS NOT NULL"
                                     " AND T.WDATE <= :D AND %3 AND P.PAR_CODE IN %4 GROUP BY P.PAR_CODE HAVING %5 <> 0")
                          .arg(t.fo("PARTYTRN"), t.fo("PARTYMST"), kNoFoEntries, kClients, balance));
    }

    // 5. Deposited securities.
    if (!o.ignoreSecVal) {
        const QString net = QStringLiteral("SUM(NVL(S.DQTYCREDIT, 0) - NVL(S.DQTYDEBIT, 0))");
        lines << line(QStringLiteral("V.CLIENT"), {{"SEC_VALUE", QStringLiteral("V.V")}},
                      QStringLiteral("FROM (SELECT X.CLIENT, SUM(X.V) AS V FROM (SELECT S.CLIENTCD AS CLIENT,"
                                     " %2 AS V FROM %3 S JOIN %4 SH ON SH.SH_CODE = S.SCRIPCD"
                                     " JOIN %5 P ON P.PAR_CODE = S.CLIENTCD%6 WHERE R.RATE_CODE IS NOT NULL AND S.TRXDATE <= :D"
                                     " AND %7 AND S.CLIENTCD IN %8 GROUP BY S.CLIENTCD, S.SCRIPCD HAVING %1 <> 0) X GROUP BY X.CLIENT) V")
                          .arg(net, valuation::holdingValue(net, QStringLiteral("MAX(R.CLOS)"), "MAX(" + percent + ")"), t.own("SECURITYDEPOSIT"), scripsByCode(t.own("SHAREMST")), partyMst,
                               valuation::rateJoins(rates, QStringLiteral("S.SCRIPCD")), kSundry, kClients));
        if (o.foSeparate && !o.usePartyStock)
            lines << line(QStringLiteral("V.CLIENT"), {{"SEC_VALUE", QStringLiteral("V.V")}},
                          QStringLiteral("FROM (SELECT X.CLIENT, SUM(X.V) AS V FROM (SELECT P.PAR_CODE AS CLIENT,"
                                         " %8 AS V FROM %2 S"
                                         " JOIN %3 Y ON Y.SCRIPCD = S.SCRIPCD AND Y.VALUEDATE = :D JOIN %4 SH ON SH.SH_CODE = S.SCRIPCD"
                                         " JOIN %5 P ON S.CLIENTCD = NVL(P.FOLINKCODE, P.PAR_CODE) WHERE S.TRXDATE <= :D AND %6"
                                         " AND P.PAR_CODE IN %7 GROUP BY P.PAR_CODE, Y.CLOSPRICE, SH.VARIANCE HAVING %1 <> 0) X"
                                         " GROUP BY X.CLIENT) V")
                              .arg(net, t.fo("SECURITYDEPOSIT"), t.fo("SECURITYVALUEPRICE"), scripsByCode(t.fo("SHAREMST")),
                                   t.fo("PARTYMST"), kSundry, kClients)
                              .arg(valuation::holdingValue(net, QStringLiteral("Y.CLOSPRICE"), QStringLiteral("NVL(SH.VARIANCE, 100)"))));
        if (o.usePartyStock)
            lines << line(QStringLiteral("D.PARTY_CD"), {{"SEC_VALUE", valued(QStringLiteral("NVL(D.BAL, 0)"), price, false)}},
                          QStringLiteral("FROM %1 D JOIN %2 SH ON SH.ISINCODE = D.ISIN JOIN %3 P ON P.PAR_CODE = D.PARTY_CD%4"
                                         " WHERE D.IMP_DATE = :D AND D.EXCHANGE IN ('FO', 'PR') AND %5 AND D.PARTY_CD IN %6")
                              .arg(t.own("PARTYSTOCKNEW"), scripsByIsin(t.own("SHAREMST")), partyMst,
                                   valuation::rateJoins(rates, QStringLiteral("SH.SH_CODE")), kSundry, kClients));
    }

    // 6. Stock in the client's margin account.
    if (o.considerMarginAccount) {
        const QString holder = o.dematNew ? QStringLiteral("D.CLIENTTO") : QStringLiteral("D.CLIENTCD");
        const QString qty = o.dematNew ? QStringLiteral("SUM(NVL(D.DEBIT, 0) - NVL(D.CREDIT, 0))")
                                       : QStringLiteral("SUM(NVL(D.CREDIT, 0) - NVL(D.DEBIT, 0))");
        lines << line(QStringLiteral("M.CLIENT"), {{"SEC_VALUE", QStringLiteral("M.V")}},
                      QStringLiteral("FROM (SELECT X.CLIENT, SUM(X.V) AS V FROM (SELECT P.PAR_CODE AS CLIENT,"
                                     " %1 * MAX(DECODE(NVL(R.CLOS, 0), 0, NVL(C.CLG_RATE, 0), R.CLOS)) AS V FROM %2 D"
                                     " JOIN %3 P ON %4 = P.MARGINACCOUNT%5 WHERE D.TRXTYPE = '%6' AND D.DDATE <= :D"
                                     " AND P.PAR_CODE IN %7 GROUP BY P.PAR_CODE, D.SCRIPCD HAVING %1 <> 0) X GROUP BY X.CLIENT) M")
                          .arg(qty, t.own("DEMATLGR"), partyMst, holder, valuation::rateJoins(rates, QStringLiteral("D.SCRIPCD")),
                               o.dematNew ? "B" : "C", kClients));
    }

    // 7. The clearing corporation's margin.
    if (o.includeMg02) {
        const QString bseLine = line(QStringLiteral("M.CLIENTCD"), {{"MG02_MARGIN", QStringLiteral("M.MARGIN_AMT")}},
                                     QStringLiteral("FROM %1 M JOIN %2 P ON P.PAR_CODE = M.CLIENTCD WHERE M.MARGIN_DATE = :D"
                                                    " AND M.CLIENTCD IN %3")
                                         .arg(t.own("MARGIN_BSE"), partyMst, kClients));
        if (o.bse) {
            lines << bseLine;
        } else {
            lines << line(QStringLiteral("M.CLIENTCD"), {{"MG02_MARGIN", QStringLiteral("M.MARGIN_TOTAL")}},
                          QStringLiteral("FROM %1 M JOIN %2 P ON P.PAR_CODE = M.CLIENTCD WHERE M.MARGIN_DATE = :D"
                                         " AND M.RECORD_TYPE = '30' AND M.CLIENTCD IN %3")
                              .arg(t.own("MARGIN_MG02"), partyMst, kClients));
            if (o.includeBseMg02) lines << bseLine;
        }
    }

    // 8. Balance of the client's margin account.
    lines << line(QStringLiteral("P.PAR_CODE"), {{"SECURITYBAL", balance}},
                  QStringLiteral("FROM %1 T JOIN %2 P ON T.PARTY_CD = P.MARGINACCOUNT WHERE T.WDATE <= :D AND P.PAR_CODE IN %3"
                                 " GROUP BY P.PAR_CODE")
                      .arg(t.own("PARTYTRN"), partyMst, kClients));

    // 9. Currency ledger balance.
    if (o.includeCurBal && !o.curLink.isEmpty())
        lines << line(QStringLiteral("P.PAR_CODE"), {{"CURBAL", balance}},
                      QStringLiteral("FROM %1 T JOIN %2 P ON P.PAR_CODE = T.PARTY_CD WHERE T.WDATE <= :D"
                                     " AND (T.SCRIPCD IS NULL OR T.SCRIPCD <> 'CDSMAR') AND %3 AND T.PARTY_CD IN %4"
                                     " GROUP BY P.PAR_CODE HAVING %5 <> 0")
                          .arg(t.linked("PARTYTRN", o.curLink), partyMst, kSundry, kClients, balance));

    const auto sum = [&](const char* figure, bool nseOnly) {
        return nseOnly && o.bse ? QStringLiteral("0") : QStringLiteral("ROUND(SUM(L.%1), 2)").arg(QLatin1String(figure));
    };
    Statement st;
    st.sql = QStringLiteral("INSERT INTO %1 (TDATE, CODE, NAME, HOLDINGVAL, MARGIN, MTMVALUE, NSEBAL, SEC_VALUE, MG02_MARGIN,"
                            " FOBAL, INITMARGIN, SECURITYBAL, CURBAL)"
                            " SELECT :D, L.CODE, SUBSTR(P.PAR_NAME, 1, 25), %2, %3, %4, %5, %6, %7, %8, %9, %10, %11"
                            " FROM (%12) L JOIN %13 P ON P.PAR_CODE = L.CODE GROUP BY L.CODE, P.PAR_NAME")
                 .arg(session.table(pcrTable(o)), sum("HOLDINGVAL", false), sum("MARGIN", true), sum("MTMVALUE", true),
                      sum("FINANCIAL", false), sum("SEC_VALUE", false), sum("MG02_MARGIN", false), sum("FOBAL", true),
                      sum("INITMARGIN", true), sum("SECURITYBAL", false))
                 .arg(sum("CURBAL", false), lines.join(QStringLiteral(" UNION ALL ")), partyMst);
    st.binds = binds;
    return st;
}

int runPcr(Session& session, const PcrOptions& o, const std::function<void(const QDate&)>& shown)
{
    ensurePcrTables(session);
    for (const OwnTable* t : {&kMarginMg02, &kMarginBse}) ensureTable(session, *t);
    Db& db = session.db();
    const QString table = session.table(pcrTable(o));
    int done = 0;
    for (const QDate& d : pcrDates(session, o)) {
        if (shown) shown(d);
        const QString rate = settlementBefore(session, QStringLiteral("NG"), d);
        const QString clearing = settlementBefore(session, QStringLiteral("BG"), d);
        const Statement figures = pcrFigureStatement(session, o, d, rate, clearing);
        Transaction tx(db);
        RowReplace replace(session, {QStringLiteral("the PCR calculation"), runDateText(d)});
        replace.lock(table, dateKey(d));
        fillPcrClients(session, o, d);
        db.exec(QStringLiteral("DELETE FROM %1 WHERE TDATE = :D AND CODE IN %2").arg(table, kClients), {{QStringLiteral("D"), d}});
        db.exec(figures.sql, figures.binds);
        if (o.usePartyStock && !o.bse)
            db.exec(QStringLiteral("UPDATE %1 SET FOBAL = FOBAL + NVL(MARGIN, 0) + NVL(MTMVALUE, 0) WHERE TDATE = :D AND CODE IN %2")
                        .arg(table, kClients),
                    {{QStringLiteral("D"), d}});
        tx.commit();
        ++done;
    }
    return done;
}

}  // namespace tamvex::margin
