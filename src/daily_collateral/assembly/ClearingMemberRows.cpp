#include "daily_collateral/assembly/ClearingMemberRows.h"

#include "core/rules/ReplaceRows.h"
#include "core/session/Session.h"
#include "daily_collateral/assembly/AssemblySql.h"
#include "daily_collateral/assembly/CapitalMarketRows.h"
#include "daily_collateral/assembly/ClearingMemberMaps.h"
#include "daily_collateral/assembly/StagedReport.h"
#include "daily_collateral/chain/CalcRun.h"
#include "daily_collateral/collectors/StagingTables.h"
#include "daily_collateral/tables/ReportTables.h"
#include "platform/db/Db.h"
#include "platform/db/Names.h"

namespace tamvex::daily::assembly {

namespace {

enum class CmbRun { Standard65, New65, Plain51, New51 };

CmbRun cmbRunOf(const CalcRun& run)
{
    const bool isNew = run.builder == Builder::ZarvoNew;
    if (run.fields65()) return isNew ? CmbRun::New65 : CmbRun::Standard65;
    return isNew ? CmbRun::New51 : CmbRun::Plain51;
}

const QString kCmbKindType = QStringLiteral("CASE WHEN %1.TYPE1 = 'CL' THEN 'C' ELSE 'P' END");

class CmbLegs {
public:
    CmbLegs(CalcRun& run, const std::set<QString>& staged) : s_(run.session), run_(cmbRunOf(run)), staged_(staged) {}

    QString t(const char* name) const { return s_.table(QString::fromLatin1(name)); }
    bool has(const char* table) const { return staged_.count(QString::fromLatin1(table)) > 0; }
    QString mapJoin(const QString& code, const QString& segment) const
    {
        return QStringLiteral(" JOIN %1 Z ON Z.PAR_CODE = %2 AND Z.EX = %3 AND Z.SHORTNM IS NOT NULL")
            .arg(QString::fromLatin1(kPartyMap), code, segment);
    }
    static QString range(const QString& column) { return QStringLiteral("%1 >= :D AND %1 <= :E").arg(column); }

    // A staged table of the party's segment.
    Leg staged(const char* table, std::map<int, QString> fields, const QString& ucc = QStringLiteral("NULL"),
               const QString& actype = kCmbKindType.arg(QStringLiteral("Z")), const QString& joins = {}, const QString& where = {}) const
    {
        return {{ucc, QStringLiteral("Z.PAR_CODE"), QStringLiteral("Z.TYPE1"), QStringLiteral("X.WDATE"), QStringLiteral("X.EXCH"), actype},
                std::move(fields),
                QStringLiteral("FROM %1 X%2%3 WHERE %4%5").arg(t(table), mapJoin(QStringLiteral("X.CODE"), QStringLiteral("X.EXCH")), joins,
                                                                range(QStringLiteral("X.WDATE")), where)};
    }
    // Entries summed per party, kind, `per` and date before the absolute value is taken.
    Leg grouped(int field, const QString& inner) const
    {
        return {{QStringLiteral("NULL"), QStringLiteral("G.PAR_CODE"), QStringLiteral("G.TYPE1"), QStringLiteral("G.WDATE"),
                 QStringLiteral("G.EXCH"), kCmbKindType.arg(QStringLiteral("G"))},
                {{field, QStringLiteral("G.AMT")}},
                QStringLiteral("FROM (%1) G").arg(inner)};
    }
    Leg vouchers(const QString& voufile, const QString& segment, const QString& per, const QString& where, int field) const
    {
        return grouped(field, QStringLiteral("SELECT Z.PAR_CODE, Z.TYPE1, V.VOUDATE AS WDATE, %1 AS EXCH,"
                                             " ABS(SUM(NVL(V.CREDIT, 0) - NVL(V.DEBIT, 0))) AS AMT FROM %2 V%3"
                                             " WHERE %4 AND NVL(V.NARR1, 'A') NOT LIKE '%REVERS%'%5 GROUP BY Z.PAR_CODE, Z.TYPE1, %6, V.VOUDATE")
                                  .arg(segment, voufile, mapJoin(QStringLiteral("V.CLIENTCODE"), segment),
                                       range(QStringLiteral("V.VOUDATE")), where, per));
    }

    Session& s_;
    const CmbRun run_;
    const std::set<QString>& staged_;
};

// Pledged and repledged securities by approval class; a row without a flag is not approved.
std::map<int, QString> cmbPledgeFields()
{
    const QString pv = QStringLiteral("NVL(X.PVALUE, 0)"), rv = QStringLiteral("NVL(X.RVALUE, 0)");
    const QString held = pv + QStringLiteral(" - ") + rv;
    const auto when = [](const QString& flag, const QString& v) { return QStringLiteral("CASE WHEN %1 THEN %2 ELSE 0 END").arg(flag, v); };
    const QString c = QStringLiteral("SUBSTR(SA.FLAG, 1, 1) = 'C'"), n = QStringLiteral("SUBSTR(SA.FLAG, 1, 1) = 'N'");
    const QString none = QStringLiteral("SA.FLAG IS NULL");
    return {{15, when(c, pv)},   {33, when(c, pv)},   {41, when(c, held)},   {49, when(c, rv)},
            {16, when(n, pv)},   {34, when(n, pv)},   {42, when(n, held)},   {50, when(QStringLiteral("(%1 OR %2)").arg(n, none), rv)},
            {17, when(none, pv)}, {35, when(none, pv)}, {43, when(none, held)}};
}

std::vector<Leg> clearingMemberLegs(CalcRun& run, const std::set<QString>& staged)
{
    const CmbLegs b(run, staged);
    Session& s = run.session;
    const bool standard = b.run_ == CmbRun::Standard65;
    const QString value = QStringLiteral("X.VALUE");
    std::vector<Leg> legs;
    if (b.has("EN_ZRV")) {
        legs.push_back(b.staged("EN_ZRV", {{11, value}}));
        legs.push_back(b.staged("EN_ZRV", {{10, value}}));
    }
    if (b.has("EN_MTM_ZRV")) legs.push_back(b.staged("EN_MTM_ZRV", {{9, value}}));
    // Bank payments: one rule for the segment of the settlement and for the map row looked up.
    const QString paymentSegment = standard ? QStringLiteral("CASE WHEN V.SETTNO LIKE 'N%' OR V.SETTNO LIKE 'B%' THEN 'CM' ELSE 'FO' END")
                                            : QStringLiteral("CASE WHEN V.SETTNO = 'N' THEN 'CM' ELSE 'FO' END");
    const QString payments = QStringLiteral(" AND V.VOUTYPE = 'BPV'");
    legs.push_back(b.vouchers(b.t("VOUFILE"), paymentSegment, QStringLiteral("V.SETTNO"), payments, 12));
    legs.push_back(b.vouchers(qualified(s.gComDbUser, QStringLiteral("VOUFILE")), QStringLiteral("V.EXCHANGE"), QStringLiteral("V.EXCHANGE"),
                              payments, 12));
    const QString deliveryTypes = run.fields65() ? QStringLiteral("('NN', 'NW', 'BR', 'BO')") : settlementTypes();
    const QString posting = QStringLiteral("CASE WHEN T.SEGMENT = 'NFO' THEN 'FO' ELSE 'CM' END");
    legs.push_back(b.grouped(12, QStringLiteral("SELECT Z.PAR_CODE, Z.TYPE1, T.WDATE, %1 AS EXCH, ABS(SUM(NVL(T.CREDIT, 0) - NVL(T.DEBIT, 0))) AS AMT"
                                                " FROM %2 T%3 WHERE %4 AND T.BILLNO LIKE 'DLV%' AND SUBSTR(T.SETTNO, 1, 2) IN %5"
                                                " GROUP BY Z.PAR_CODE, Z.TYPE1, T.SEGMENT, T.WDATE HAVING SUM(NVL(T.CREDIT, 0) - NVL(T.DEBIT, 0)) < 0")
                                     .arg(posting, b.t("PARTYTRN"), b.mapJoin(QStringLiteral("T.PARTY_CD"), posting),
                                          CmbLegs::range(QStringLiteral("T.WDATE")), deliveryTypes)));
    if (standard)
        legs.push_back(b.vouchers(b.t("VOUFILE"), QStringLiteral("V.EXCHANGE"), QStringLiteral("V.EXCHANGE"),
                                  QStringLiteral(" AND V.VOUTYPE LIKE 'BRV%' AND V.VOUNO = 'UnPosted' AND V.STATUS IS NULL"), 53));
    if (b.has("EN_FDR_ZRV")) legs.push_back(b.staged("EN_FDR_ZRV", {{14, value}}));
    if (b.has("EN_BG_ZRV"))
        legs.push_back(b.staged("EN_BG_ZRV", standard ? std::map<int, QString>{{13, value}, {59, value}} : std::map<int, QString>{{13, value}}));
    if (b.has("EN_PR_ZRV")) {
        QString segments = QStringLiteral("('FO', 'CD', 'CM', 'MCX', 'NCDEX'");
        if (run.fields65()) segments += standard ? QStringLiteral(", 'NCOM', 'BCOM')") : QStringLiteral(", 'NCOM')");
        else segments += QLatin1Char(')');
        legs.push_back(b.staged("EN_PR_ZRV", cmbPledgeFields(), QStringLiteral("CASE WHEN Z.TYPE1 = 'TM' AND X.ACTYPE = 'C' THEN X.TRADING_CODE END"),
                                QStringLiteral("X.ACTYPE"), approvedJoin(s), QStringLiteral(" AND X.EXCH IN ") + segments));
    }
    if (b.has("EN_COMM_ZRV"))
        legs.push_back(b.staged("EN_COMM_ZRV", {{18, value}, {36, value}, {44, value}, {51, value}},
                                QStringLiteral("CASE WHEN Z.TYPE1 = 'TM' THEN X.UCC END"),
                                QStringLiteral("CASE WHEN Z.TYPE1 = 'CL' THEN 'C' WHEN X.UCC IS NULL THEN 'P' ELSE 'C' END")));
    if (b.has("EN_T_ZRV")) legs.push_back(b.staged("EN_T_ZRV", {{19, value}, {45, value}}));
    if (standard && b.has("EN_P_LANTO")) legs.push_back(b.staged("EN_P_LANTO", {{54, value}}));
    if (standard && b.has("EN_R_LANTO")) legs.push_back(b.staged("EN_R_LANTO", {{58, value}}));
    return legs;
}

QString cmbGroupSum(const LegShape& shape, CmbRun r, int n)
{
    const auto sum = [&](int f) { return summed(shape, f); };
    if (n == 12) return QStringLiteral("%1 + %2").arg(sum(10), sum(12));
    if (r == CmbRun::Standard65) {
        switch (n) {
        case 30: return QStringLiteral("GREATEST(%1 + %2, 0)").arg(sum(10), sum(19));
        case 46: return QStringLiteral("CASE WHEN U.EXCH IN ('MCX', 'NCDEX', 'CD') THEN %1 ELSE 0 END").arg(sum(19));
        case 56: return QStringLiteral("%1 - %2").arg(sum(54), sum(55));
        case 57: return QStringLiteral("%1 - %2 - %3").arg(sum(54), sum(55), sum(58));
        case 65: return QStringLiteral("0");
        default: break;
        }
    }
    return sum(n);
}

void fillClearingMemberStagedReport(CalcRun& run, SqlParams& p)
{
    Session& s = run.session;
    const CmbRun r = cmbRunOf(run);
    LegShape shape;
    shape.identity = QStringList{QStringLiteral("UCC_CODE"), QStringLiteral("PAR_CODE"), QStringLiteral("TYPE1"),
                                 QStringLiteral("WDATE"),    QStringLiteral("EXCH"),     QStringLiteral("ACTYPE")};
    shape.last = 65;
    const std::vector<Leg> legs = clearingMemberLegs(run, existingTables(s, clearingMemberStagingTables()));
    shape.keepFilled(legs);
    s.db().exec(QStringLiteral("INSERT INTO %1 (UCC_CODE, PAR_CODE, TYPE1, WDATE, EXCH, ACTYPE, %2)"
                               " SELECT U.UCC_CODE, U.PAR_CODE, U.TYPE1, U.WDATE, U.EXCH, U.ACTYPE, %3 FROM (%4) U"
                               " GROUP BY U.UCC_CODE, U.PAR_CODE, U.TYPE1, U.WDATE, U.EXCH, U.ACTYPE")
                    .arg(QString::fromLatin1(kStagedReport), fieldList(9, 65, [](int n) { return QStringLiteral("A%1").arg(n); }),
                         fieldList(9, 65, [&](int n) { return cmbGroupSum(shape, r, n); }), unionOf(shape, legs)),
                p.binds());
}

// The report field n of a VEVEVED_FIN row E: L the ledger (E.A10, E.A11), T the trading
// member's margin account (E.A19), BG and FDR also placed and retained with the clearing
// member, securities at pledged, retained and repledged value.
QString cmbReportField(CmbRun r, int n)
{
    const auto e = [](int f) { return QStringLiteral("E.A%1").arg(f); };
    const auto sum = [](const QString& a, const QString& b) { return QStringLiteral("NVL(%1, 0) + NVL(%2, 0)").arg(a, b); };
    const QString positiveLedger = QStringLiteral("GREATEST(NVL(E.A10, 0), 0)");
    const bool standard = r == CmbRun::Standard65, plain51 = r == CmbRun::Plain51, isNew = r == CmbRun::New65 || r == CmbRun::New51;
    // The segments whose trading-member margin balance is cash placed with the other clearing corporation.
    const QString tSegments = plain51 ? QStringLiteral("('MCX', 'NCDEX', 'CD')") : QStringLiteral("('MCX', 'NCDEX')");
    switch (n) {
    case 10: return amount(isNew ? e(r == CmbRun::New65 ? 11 : 10) : sum(e(standard ? 11 : 10), e(19)));
    case 11: return amount(isNew ? e(r == CmbRun::New65 ? 10 : 11) : sum(e(standard ? 10 : 11), e(19)));
    case 12: return amount(isNew ? e(12) : sum(e(12), e(19)));
    case 19:
    case 37: return isNew ? amount(e(19)) : QStringLiteral("0");
    case 30: return amount(standard ? e(30) : plain51 ? QStringLiteral("GREATEST(%1, 0)").arg(sum(e(10), e(19))) : positiveLedger);
    case 31:
    case 39: return amount(e(13));
    case 32:
    case 40: return amount(e(14));
    case 33:
    case 34:
    case 35:
    case 36: return amount(e(n - 18));
    case 38: return standard ? QStringLiteral("0") : amount(positiveLedger);
    case 44: return amount(QStringLiteral("NVL(E.A36, 0) - NVL(E.A51, 0)"));
    case 45:
        if (standard) return amount(e(37));
        return amount(QStringLiteral("CASE WHEN E.EXCH IN %1 THEN 0 ELSE E.A%2 END").arg(tSegments).arg(isNew ? 45 : 19));
    case 46:
        if (standard) return amount(e(30));
        return amount(QStringLiteral("CASE WHEN E.EXCH IN %1 THEN E.A19 ELSE 0 END").arg(tSegments));
    case 48: return standard || plain51 ? QStringLiteral("0") : amount(e(48));
    case 52:
    case 64: return standard ? QStringLiteral("'NA'") : QStringLiteral("'0'");
    case 65: return QStringLiteral("'0'");
    default: break;
    }
    if (n > 52 && (isNew || n >= 60)) return QStringLiteral("0");
    if (plain51 && n >= 20 && n <= 29) return QStringLiteral("0");
    return amount(e(n));
}

void insertClearingMemberReportRows(CalcRun& run, SqlParams& p)
{
    Session& s = run.session;
    const CmbRun r = cmbRunOf(run);
    const int last = run.fields65() ? 65 : 51;
    const QString rep = s.table(QString::fromLatin1(kEnDailyRep.name));
    RowReplace(s, calcRunName(run)).replacePeriod(rep, run.reportDate(), run.toDate(), QStringLiteral("WDATE >= :D AND WDATE <= :E"),
                                                  {{QStringLiteral("D"), run.reportDate()}, {QStringLiteral("E"), run.toDate()}});
    const QString columns = QStringLiteral("WDATE, TMPAN, CPCODE, UCC_CODE, PAR_CODE, PAR_NAME, CPPAN, CLPAN, ACTYPE, EXCH, ") +
                            fieldList(10, last, [](int n) { return QStringLiteral("A%1").arg(n); });
    QString sql = QStringLiteral("INSERT INTO %1 (%2) SELECT E.WDATE, CASE WHEN E.TYPE1 = 'TM' THEN P.ITAXNO END,"
                                 " CASE WHEN E.TYPE1 = 'CL' THEN O.SHORTNM END, CASE WHEN E.TYPE1 = 'TM' THEN E.UCC_CODE END, E.PAR_CODE,"
                                 " P.PAR_NAME, CASE WHEN E.TYPE1 = 'CL' THEN P.ITAXNO END, NULL, E.ACTYPE, E.EXCH, %3 FROM %4 E"
                                 " JOIN %5 P ON P.PAR_CODE = E.PAR_CODE AND NVL(P.ACSTATUS, 'Enable') <> 'Closed'"
                                 " JOIN %6 O ON O.PAR_CODE = E.PAR_CODE AND O.EX = E.EXCH AND O.SHORTNM IS NOT NULL WHERE E.WDATE >= :D%7")
                      .arg(rep, columns, fieldList(10, last, [r](int n) { return cmbReportField(r, n); }), QString::fromLatin1(kStagedReport),
                           s.table(QStringLiteral("PARTYMST")), QString::fromLatin1(kPartyMap),
                           p.notInList(QStringLiteral("E.PAR_CODE"), QStringLiteral("PC"), run.proCodes()));
    // Standard run: every custodial participant of the CP master is reported.
    if (r == CmbRun::Standard65 && !existingTables(s, {QString::fromLatin1(kEnCpZrv.name)}).empty())
        sql += QStringLiteral(" UNION ALL SELECT C.WDATE, NULL, C.CODE, NULL, C.CODE, C.NAME, C.PAN, NULL, 'C', C.EXCH, %1 FROM %2 C"
                              " WHERE C.WDATE >= :D AND C.WDATE <= :E")
                   .arg(fieldList(10, 65,
                                  [](int n) {
                                      if (n == 52 || n == 64) return QStringLiteral("'NA'");
                                      return n == 65 ? QStringLiteral("'0'") : QStringLiteral("0");
                                  }),
                        s.table(QStringLiteral("EN_CP_ZRV")));
    s.db().exec(sql, p.binds());
}

// The report as submitted for the first day: the computed rows but those of the pairs the
// firm marks "N", then the firm's own rows, each with the retained securities of every
// computed row it matches (one row per match).
void buildSubmittedReport(CalcRun& run)
{
    Session& s = run.session;
    const int last = run.fields65() ? 65 : 51;
    const QString report = s.table(QString::fromLatin1(kEnDailyReport.name));
    const QString rep = s.table(QString::fromLatin1(kEnDailyRep.name));
    const QString columns = QStringLiteral("PAR_CODE, WDATE, TMPAN, CPCODE, CPPAN, CLPAN, ACTYPE, EXCH, UCC_CODE, ") +
                            fieldList(10, last, [](int n) { return QStringLiteral("A%1").arg(n); });
    const Binds day{{QStringLiteral("D"), run.reportDate()}};
    RowReplace(s, calcRunName(run)).replaceDate(report, QStringLiteral("WDATE"), run.reportDate());
    s.db().exec(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4 R WHERE R.WDATE = :D AND NOT EXISTS"
                               " (SELECT 1 FROM %5 T WHERE T.CODE = R.PAR_CODE AND T.EXCHANGE = R.EXCH AND T.PROSTATUS = 'N')")
                    .arg(report, columns, QStringLiteral("R.") + columns.split(QStringLiteral(", ")).join(QStringLiteral(", R.")), rep,
                         s.table(QStringLiteral("ZRV_TMPRO"))),
                day);
    static const char* const own[] = {"FINANCIAL_LEDGER_A", "FINANCIAL_LEDGER_B", "FINANCIAL_LEDGER_C", "BG", "FDR",
                                      "APPROVED_SECURITIES_CASH", "APPROVED_SECURITIES_NONCASH", "NON_APPROVED_SECURITIES",
                                      "APPROVED_COMMODITIES", "OTHER_COLLATERALS", "EPI", "POOL_ACCOUNT", "CASH_RETAINED", "BG_TM", "FDR_TM",
                                      "APPROVED_SECURITIES_CASH_TM", "APPROVED_SECURITIES_NONCASH_TM", "NON_APPROVED_SECURITIES_TM",
                                      "APPROVED_COMMODITIES_TM", "OTHER_COLLATERALS_TM", "CASH_CM", "BG_CM", "FDR_CM",
                                      "APPROVED_SECURITIES_CASH_CM", "APPROVED_SECURITIES_NONCASH_CM", "NON_APPROVED_SECURITIES_CM",
                                      "APPROVED_COMMODITIES_CM", "OTHER_COLLATERALS_CM", "CASH_CM", "BG_CM", "FDR_CM"};
    const auto field = [](int n) {
        if (n <= 40) return QStringLiteral("F.") + QString::fromLatin1(own[n - 10]);
        if (n <= 51) return QStringLiteral("NVL(M.A%1, 0)").arg(n);
        return QStringLiteral("M.A%1").arg(n);
    };
    const auto trimmed = [](const QString& c) { return QStringLiteral("LTRIM(RTRIM(F.%1))").arg(c); };
    s.db().exec(QStringLiteral("INSERT INTO %1 (%2) SELECT F.ENTERBY, F.FINDATE, F.TM_PAN, F.SHORTCODE, F.CP_PAN, F.CLIENT_PAN,"
                               " F.ACCOUNT_TYPE, F.SEGMENT_INDICATOR, F.UCC, %3 FROM %4 F LEFT JOIN"
                               " (SELECT R.*, P.ITAXNO AS PARTY_PAN FROM %5 R JOIN %6 P ON P.PAR_CODE = R.PAR_CODE WHERE R.WDATE = :D) M"
                               " ON CASE WHEN LENGTH(%7) > 0 THEN %7 ELSE F.ENTERBY END = NVL(M.UCC_CODE, M.PAR_CODE) AND %8 = M.ACTYPE"
                               " AND %9 = M.PARTY_PAN AND %10 = M.EXCH"
                               " WHERE F.FINDATE = :D AND F.EXP_FLAG IN ('N', 'Y', 'F')")
                    .arg(report, columns, fieldList(10, last, field), s.table(QStringLiteral("ZRV_DAILYESCASH")), rep,
                         s.table(QStringLiteral("PARTYMST")), trimmed(QStringLiteral("UCC")), trimmed(QStringLiteral("ACCOUNT_TYPE")),
                         trimmed(QStringLiteral("TM_PAN")), trimmed(QStringLiteral("SEGMENT_INDICATOR"))),
                day);
}

}  // namespace

const QStringList& clearingMemberStagingTables()
{
    static const QStringList tables =
        tableNames({&kEnZrv, &kEnMtmZrv, &kEnFdrZrv, &kEnBgZrv, &kEnTZrv, &kEnPrZrv, &kEnCommZrv, &kEnPLanto, &kEnRLanto});
    return tables;
}

void buildClearingMemberReportRows(CalcRun& run)
{
    SqlParams p(run);
    buildClearingMemberMaps(run);
    createStagedReport(run.session, StagedLayout::ClearingMember);
    fillClearingMemberStagedReport(run, p);
    insertClearingMemberReportRows(run, p);
    if (run.builder == Builder::ZarvoNew) buildSubmittedReport(run);
}

}  // namespace tamvex::daily::assembly
