#include "peak_margin/short_penalty/PeakShortCalc.h"

#include <QStringList>
#include <memory>
#include <vector>

#include "core/rules/DateRoutines.h"
#include "core/rules/ReplaceRows.h"
#include "core/session/Session.h"
#include "daily_collateral/tables/ReportTables.h"
#include "peak_margin/short_penalty/PenaltyTables.h"
#include "platform/db/Db.h"
#include "platform/db/Names.h"
#include "platform/db/PlannerSettings.h"
#include "platform/ui/DisplayFormat.h"

namespace tamvex::peak {

namespace {

constexpr int kGroupingMb = 256;

// One stacked source: client code, then margin, cash, FDR, stock value on the date and on the
// rate date, approved (cash) stock value and commodity value; `values` names those it gives.
QString stacked(const QString& code, std::initializer_list<std::pair<int, QString>> values, const QString& rest)
{
    QStringList cols{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
                     QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")};
    for (const auto& [i, v] : values) cols[i] = v;
    return QStringLiteral("SELECT %1 AS CODE, %2 %3").arg(code, cols.join(QStringLiteral(", ")), rest);
}
enum { MGN, BAL, FDR, VT, VT1, CV, COMV };

// The margin sources, each grouped by client: code, margin (M).
QStringList marginSql(Session& s, const PenaltyOptions& o)
{
    const QString measure = o.totalMargin ? QStringLiteral("TOTALMGN") : QStringLiteral("PEAKMGN");
    const QString fom = s.table(QStringLiteral("FOMARGIN"));
    QStringList parts;
    parts << QStringLiteral("SELECT CLIENTCD AS CODE, SUM(%1) AS M FROM %2 WHERE WDATE = :D%3 GROUP BY CLIENTCD")
                 .arg(measure, fom,
                      o.eodCm ? QStringLiteral(" AND NVL(EXCHANGE, 'A') NOT IN ('NSE', 'BSE')") : QString());
    if (o.eodCm)
        parts << QStringLiteral("SELECT CLIENTCD, SUM(TOTALMGN) FROM %1 WHERE WDATE = :D AND EXCHANGE IN ('NSE', 'BSE')"
                                " GROUP BY CLIENTCD")
                     .arg(fom);
    if (!s.gCurrLink.isEmpty())
        parts << QStringLiteral("SELECT CLIENTCD, SUM(%1) FROM %2 WHERE WDATE = :D GROUP BY CLIENTCD")
                     .arg(measure, s.table(QStringLiteral("CUMARGIN"), s.gCurrLink, s.gCurrDbUser));
    if (!s.gComLink.isEmpty()) {
        const QString com = o.totalMargin ? QStringLiteral("NVL(INITMARGIN, 0) + NVL(OTHMARGIN, 0) + CASE WHEN MTM > 0 THEN MTM"
                                                           " ELSE 0 END")
                                          : QStringLiteral("PEAKMGN");
        for (const char* t : {"FOMARGIN_MC", "FOMARGIN_NC"})
            parts << QStringLiteral("SELECT CODE, SUM(%1) FROM %2 WHERE WDATE = :D GROUP BY CODE")
                         .arg(com, s.table(QLatin1String(t), s.gComLink, s.gComDbUser));
    }
    return parts;
}

}  // namespace

PenaltyDates penaltyDates(Session& session, const QDate& date)
{
    const auto r = session.db().first(QStringLiteral("SELECT PERIODFROM FROM %1 WHERE SETTNO LIKE 'NG%' AND PERIODFROM < :D"
                                                     " ORDER BY PERIODFROM DESC LIMIT 1")
                                          .arg(session.table(QStringLiteral("SETTFILE"))),
                                      {{QStringLiteral("D"), date}});
    const QDate rate = r && r->date(0).isValid() ? r->date(0) : date;
    return {rate.toString(QStringLiteral("dd-MM-yyyy")), NextWorkingDay(session, date, 1)};
}

void ensurePenaltyTables(Session& session)
{
    for (const OwnTable* t : {&kPeakPenShort, &kPeakPenShortCal, &kPenaltyMst}) ensureTable(session, *t);
}

qint64 calculatePeakShort(Session& session, const PenaltyOptions& o)
{
    Session& s = session;
    const QDate d = ToServerDate(s, o.dateText);
    const QDate r = ToServerDate(s, o.rateDateText);
    ensurePenaltyTables(s);
    ensureTable(s, daily::kStockApproved);
    const QString trn = s.table(QStringLiteral("PARTYTRN"));
    const QString party = s.table(QStringLiteral("PARTYMST"));

    QStringList sources;
    // One margin source is grouped by client already.
    const QStringList margins = marginSql(s, o);
    sources << stacked(QStringLiteral("CODE"), {{MGN, QStringLiteral("CASE WHEN M > :T THEN M ELSE 0 END")}},
                       margins.size() == 1 ? QStringLiteral("FROM (%1) AM").arg(margins.front())
                                           : QStringLiteral("FROM (SELECT CODE, SUM(M) AS M FROM (%1) A0 GROUP BY CODE) AM")
                                                 .arg(margins.join(QStringLiteral(" UNION ALL "))));
    sources << stacked(QStringLiteral("PARTY_CD"), {{BAL, QStringLiteral("BAL")}}, QStringLiteral("FROM L WHERE BAL IS NOT NULL"));
    for (const char* account : {"MARGINACCOUNT", "MGNCODE"})
        sources << stacked(QStringLiteral("P.PAR_CODE"), {{BAL, QStringLiteral("L.BAL0")}},
                           QStringLiteral("FROM %1 P JOIN L ON L.PARTY_CD = P.%2").arg(party, QLatin1String(account)));
    // The early pay-in account of a client is "E-" and the client's code.
    if (o.includeEpi)
        sources << stacked(QStringLiteral("CASE WHEN SUBSTR(PARTY_CD, 1, 2) = 'E-' THEN SUBSTR(PARTY_CD, 3) ELSE PARTY_CD END"),
                           {{BAL, QStringLiteral("EPI")}}, QStringLiteral("FROM L WHERE EPI IS NOT NULL"));
    sources << stacked(QStringLiteral("PARTY_CD"), {{BAL, QStringLiteral("ABS(BP)")}}, QStringLiteral("FROM L WHERE BP IS NOT NULL"));
    if (s.gClientPostingDate == QLatin1String("N"))
        sources << stacked(QStringLiteral("PARTY_CD"), {{BAL, QStringLiteral("-BR")}}, QStringLiteral("FROM L WHERE BR IS NOT NULL"));
    if (!s.gCurrLink.isEmpty())
        sources << stacked(QStringLiteral("PARTY_CD"), {{BAL, QStringLiteral("SUM(CREDIT - DEBIT)")}},
                           QStringLiteral("FROM %1 WHERE WDATE <= :D AND TRN_TYPE <> 'M' GROUP BY PARTY_CD")
                               .arg(s.table(QStringLiteral("PARTYTRN"), s.gCurrLink, s.gCurrDbUser)));
    if (o.includeFdr)
        sources << stacked(QStringLiteral("P.PAR_CODE"), {{FDR, QStringLiteral("L.BAL0")}},
                           QStringLiteral("FROM %1 P JOIN L ON L.PARTY_CD = P.FOLINKCODE").arg(party));
    sources << stacked(QStringLiteral("CODE"),
                       {{VT, QStringLiteral("ROUND(SUM(CASE WHEN APP = 0 THEN Q0 * F END), 2)")},
                        {VT1, QStringLiteral("ROUND(SUM(CASE WHEN APP = 0 THEN Q1 * F END), 2)")},
                        {CV, QStringLiteral("ROUND(SUM(CASE WHEN APP = 1 THEN Q0 * F END), 2)")}},
                       QStringLiteral("FROM HV GROUP BY CODE"));
    if (!s.gComLink.isEmpty()) {
        if (s.gComplianceLogFile == QLatin1String("Y"))
            sources << stacked(QStringLiteral("CLIENTCD"), {{COMV, QStringLiteral("ROUND(SUM(VALUE_AFTER_HAIRCUT), 2)")}},
                               QStringLiteral("FROM %1 WHERE TDATE = :D GROUP BY CLIENTCD")
                                   .arg(qualified(s.gComDbUser, QStringLiteral("REPLEDGEMCX"))));
        else
            sources << stacked(QStringLiteral("SP.CLIENTCODE"),
                               {{COMV, QStringLiteral("ROUND(SUM(SP.Q * PR.RATE * (100 - PR.RATE_VAR) / 100.0), 2)")}},
                               QStringLiteral("FROM (SELECT CLIENTCODE, SYMBOL, SUM(QTY) AS Q FROM %1 WHERE TRD_DATE <= :D"
                                              " GROUP BY CLIENTCODE, SYMBOL HAVING SUM(QTY) <> 0) SP"
                                              " JOIN %2 PR ON PR.SYMBOL = SP.SYMBOL AND PR.WDATE = :R GROUP BY SP.CLIENTCODE")
                                   .arg(s.table(QStringLiteral("STOCKPLEDGE"), s.gComLink, s.gComDbUser),
                                        s.table(QStringLiteral("STOCKPLEDGERATE"), s.gComLink, s.gComDbUser)));
    }

    const QString with = QStringLiteral(
        // BAL0 counts a missing amount as 0: BAL and the (rare) rows missing one, summed apart.
        "WITH L AS (SELECT L0.*, CASE WHEN BAL IS NOT NULL OR BALX IS NOT NULL THEN NVL(BAL, 0) + NVL(BALX, 0) END AS BAL0"
        " FROM (SELECT PARTY_CD,"
        " SUM(CASE WHEN TRN_TYPE <> 'M' THEN CREDIT - DEBIT END) AS BAL,"
        " SUM(CASE WHEN TRN_TYPE <> 'M' AND (CREDIT IS NULL OR DEBIT IS NULL) THEN NVL(CREDIT, 0) - NVL(DEBIT, 0) END) AS BALX,"
        "%8"
        " SUM(CASE WHEN WDATE = :D AND BILLNO LIKE 'BP%' THEN CREDIT - DEBIT END) AS BP%9"
        " FROM %1 WHERE WDATE <= :D GROUP BY PARTY_CD) L0),"
        " H AS (SELECT CLIENTTO AS CODE, SCRIPCD, SUM(CASE WHEN DDATE <= :D THEN DEBIT - CREDIT END) AS Q0,"
        " SUM(CASE WHEN DDATE <= :R THEN DEBIT - CREDIT END) AS Q1 FROM %2 WHERE TRXTYPE = 'M' AND DDATE <= :MX"
        " GROUP BY CLIENTTO, SCRIPCD),"
        " AP AS (SELECT DISTINCT SCRIPCD FROM %3 WHERE FROM_DATE <= :D AND TO_DATE >= :D AND APPROVED = 'Y'"
        " AND UPPER(FLAG) = 'CASH' AND SEGMENT = 'FO' AND SCRIPCD IS NOT NULL),"
        " HV AS (SELECT H.CODE, H.Q0, H.Q1, CASE WHEN RF.RATE_CODE IS NOT NULL THEN RF.CLOS * RF.RATE_VAR"
        " ELSE CG.CLG_RATE * CG.RATE_VAR END / 100.0 AS F, CASE WHEN AP.SCRIPCD IS NULL THEN 0 ELSE 1 END AS APP"
        " FROM H LEFT JOIN %4 RF ON RF.RATE_CODE = H.SCRIPCD AND RF.RDATE = :R"
        " LEFT JOIN %5 CG ON CG.CLG_SCRIPCD = H.SCRIPCD AND CG.CDATE = :R"
        " LEFT JOIN AP ON AP.SCRIPCD = H.SCRIPCD),"
        " S (CODE, MGN, BAL, FDR, VT, VT1, CV, COMV) AS (%6),"
        " G AS (SELECT CODE, NVL(SUM(MGN), 0) AS PEAKMGN, NVL(SUM(BAL), 0) + NVL(SUM(CV), 0) AS CLRBAL,"
        " NVL(SUM(FDR), 0) AS FDR, GREATEST(NVL(SUM(VT), 0), NVL(SUM(VT1), 0)) AS VAL, NVL(SUM(CV), 0) AS CV,"
        " NVL(SUM(COMV), 0) AS COMV FROM S WHERE CODE IS NOT NULL GROUP BY CODE),"
        " W AS (SELECT G.*, LEAST(PEAKMGN / 2.0, VAL + COMV) AS CONS_STK,"
        " CASE WHEN :IGN = 1 AND CLRBAL < 0 THEN 0 ELSE CLRBAL END AS CONS_FIN FROM G)"
        " SELECT :D, CODE, ROUND(CLRBAL, 2), ROUND(PEAKMGN, 2), ROUND(VAL, 2), ROUND(COMV, 2), ROUND(CV, 2),"
        " ROUND(CONS_STK, 2), ROUND(CONS_FIN, 2), ROUND(CONS_STK + CONS_FIN + FDR - PEAKMGN, 2), FDR FROM W"
        " WHERE ROUND(CONS_STK + CONS_FIN + FDR - PEAKMGN, 2) < 0 AND (:ALL = 1 OR PEAKMGN <> 0)"
        " AND EXISTS (SELECT 1 FROM %7 P WHERE P.PAR_CODE = W.CODE AND P.GROUPLEVEL1 = 'Sundry Debtors/Creditors')"
        " ORDER BY 10, 2")
        .arg(trn, s.table(QStringLiteral("DEMATLGR")), s.table(QString::fromLatin1(daily::kStockApproved.name)),
             s.table(QStringLiteral("RATEFILE")), s.table(QStringLiteral("CLGRATE")), sources.join(QStringLiteral(" UNION ALL ")),
             party,
             o.includeEpi ? QStringLiteral(" SUM(CASE WHEN CHQNO = 'EPI' THEN NVL(CREDIT, 0) - NVL(DEBIT, 0) END) AS EPI,")
                          : QString(),
             s.gClientPostingDate == QLatin1String("N")
                 ? QStringLiteral(", SUM(CASE WHEN BILLNO LIKE 'BR%' AND (REALDATE IS NULL OR REALDATE > :D)"
                                  " THEN CREDIT - DEBIT END) AS BR")
                 : QString());
    const QString columns = QStringLiteral(
        "TDATE, CLIENTCD, PEAK_CLRBAL, PEAKMGN, VALUE, COM_VALUE, CASH_VALUE_T, CONS_STK, CONS_FIN, SHORT, FDR");
    const QString shortTable = s.table(QString::fromLatin1(kPeakPenShort.name));
    const QString calTable = s.table(QString::fromLatin1(kPeakPenShortCal.name));
    const Binds binds{{QStringLiteral("D"), d},
                      {QStringLiteral("R"), r},
                      {QStringLiteral("MX"), std::max(d, r)},
                      {QStringLiteral("T"), leadingNumber(o.threshold)},
                      {QStringLiteral("IGN"), o.ignoreDebit ? 1 : 0},
                      {QStringLiteral("ALL"), o.debitAll ? 1 : 0}};
    Db& db = s.db();
    Transaction tx(db);
    RowReplace replace(s, {QStringLiteral("the penalty calculation"), runDateText(d)});
    replace.replaceDate(calTable, QStringLiteral("TDATE"), d);
    replace.replaceDate(shortTable, QStringLiteral("TDATE"), d);
    // Read, then written: PostgreSQL runs a read of the whole ledger with parallel workers,
    // an INSERT ... SELECT without.
    std::vector<QVariantList> rows;
    {
        // Every client's ledger grouped in memory (at 4 MB its sums spill in batches), and the
        // clients met with the master by hashing: their grouped sums are taken for a few rows.
        const HashedJoins hashed(db);
        const bool pg = db.engine() == Engine::Postgres;
        if (pg) db.exec(QStringLiteral("SET LOCAL work_mem = '%1MB'").arg(kGroupingMb));
        {
            Result res = db.query(with, binds);
            while (res.next()) {
                const Row& row = res.row();
                QVariantList values;
                values.reserve(11);
                values << d;
                for (int i = 1; i < 11; ++i)
                    values << (row.isNull(i) ? QVariant() : i == 1 ? QVariant(row.text(i)) : QVariant(row.num(i)));
                rows.push_back(std::move(values));
            }
        }
        if (pg) db.exec(QStringLiteral("SET LOCAL work_mem TO DEFAULT"));
    }
    qint64 n = 0;
    {
        std::unique_ptr<BulkInsert> insert = db.bulkInsert(shortTable, columns.split(QStringLiteral(", ")));
        for (const QVariantList& v : rows) insert->add(v);
        n = insert->finish();
    }
    db.exec(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3 WHERE TDATE = :D").arg(calTable, columns, shortTable),
            {{QStringLiteral("D"), d}});
    tx.commit();
    return n;
}

}  // namespace tamvex::peak
