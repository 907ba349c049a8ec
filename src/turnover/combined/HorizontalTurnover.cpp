#include "turnover/combined/HorizontalTurnover.h"

#include "core/screen/ScreenSupport.h"
#include "core/session/Session.h"
#include "turnover/combined/ReportGroupings.h"
#include "turnover/combined/TurnoverFilters.h"
#include "turnover/combined/TurnoverFrame.h"

namespace tamvex::turnover {

const std::vector<HorizontalFlag>& horizontalFlags()
{
    static const std::vector<HorizontalFlag> flags = {
        {"NNN", "NSE_JOBB", false},     {"NDL", "NSE_DELV", false},   {"BNN", "BSE_JOBB", false},
        {"BDL", "BSE_DELV", false},     {"NFOFUT", "NFO_FUT", false}, {"NFOOPT", "NFO_OPT", true},
        {"NSEFUT", "NCUR_FUT", false},  {"NSEOPT", "NCUR_OPT", true}, {"BSEFUT", "BCUR_FUT", false},
        {"BSEOPT", "BCUR_OPT", true},   {"MCXFUT", "MCUR_FUT", false}, {"MCXOPT", "MCUR_OPT", true},
        {"BCOMFUT", "BSECOM_FUT", false},
    };
    return flags;
}

namespace {

// One row set: what it selects after the client columns, its source, conditions and the
// client columns' expressions.
struct HorizontalSource {
    QString branch, rm, date, code, name, flag, turn, brok, lot;
    QString from;
    QString where;        // conditions, each " AND ..." after the first
    QStringList groupBy;  // the client columns and the flag
};

QString rowSetSql(const HorizontalSource& s)
{
    return QStringLiteral("SELECT %1 AS BRANCHIND, %2 AS RMCODE, %3 AS TRN_DATE, %4 AS TRN_CLIENTCD, %5 AS PAR_NAME,"
                          " %6 AS FLG, %7 AS TURN, %8 AS BROK, %9 AS LOT FROM %10 WHERE %11 GROUP BY %12")
        .arg(s.branch, s.rm, s.date, s.code, s.name, s.flag, s.turn, s.brok, s.lot)
        .arg(s.from, s.where, s.groupBy.join(QStringLiteral(", ")));
}

const QString kNotCarried = QStringLiteral(" AND COALESCE(%1.TRADESTATUS, ' ') NOT IN ('BF', 'CF', 'CL')");

// A row set whose client columns come from the owner's client master P, joined to `table`
// (alias `a`) on `code` (LEFT: rows of unknown codes stay); grouped by client, day and flag.
HorizontalSource clientRows(Session& session, const TurnoverOptions& o, Binds& binds, const QString& table, const QString& a,
                            const QString& code, const QString& date, const QString& flag, bool left)
{
    HorizontalSource s;
    s.branch = "P.BRANCHIND", s.rm = "P.RMCODE", s.name = "P.PAR_NAME";
    s.date = a + QLatin1Char('.') + date;
    s.code = a + QLatin1Char('.') + code;
    s.flag = flag;
    s.from = QStringLiteral("%1 %2 %3JOIN %4 P ON P.PAR_CODE = %5")
                 .arg(table, a, left ? QStringLiteral("LEFT ") : QString(), session.table("PARTYMST"), s.code);
    s.where = dateRange(o, s.date, binds);
    s.groupBy = QStringList{s.branch, s.rm, s.code, s.name, s.date};
    if (!flag.startsWith(QLatin1Char('\''))) s.groupBy << flag;  // a constant flag is no key
    return s;
}

}  // namespace

QString horizontalClientDaySql(Session& session, const TurnoverOptions& options, Binds& binds)
{
    TurnoverOptions o = options;
    o.withoutTm = false;  // not a condition of this report
    const QString price = turnoverPrice(o, QStringLiteral("F"));
    const QString curPrice = turnoverPrice(o, QStringLiteral("C"));
    const QString filters = clientConditions(o, QStringLiteral("P"), binds);
    // Custodial trades of codes missing from the client master count only while no box is filled.
    const QString knownClient = filters.isEmpty() ? filters : filters + QStringLiteral(" AND P.PAR_CODE IS NOT NULL");
    const QString optLots = QStringLiteral("SUM(CASE WHEN SUBSTR(%1.INSTRUMENT_TYPE, 1, 1) = 'O' THEN ABS(%1.%2) ELSE 0 END)");
    const QString foFlag = QStringLiteral("CONCAT(COALESCE(F.EXCHANGE, 'NFO'), SUBSTR(F.INSTRUMENT_TYPE, 1, 3))");
    const QString curFlag = QStringLiteral("CONCAT(COALESCE(C.EXCHANGE, '-SX'), SUBSTR(C.INSTRUMENT_TYPE, 1, 3))");
    auto rows = [&](const QString& table, const QString& a, const QString& code, const QString& date, const QString& flag,
                    bool left) { return clientRows(session, o, binds, table, a, code, date, flag, left); };
    std::vector<HorizontalSource> sets;

    // 1. Cash trades.
    {
        HorizontalSource s = rows(session.table(o.summaryTable ? "TRNMAST_SUMM" : "TRNMAST"), "T", "TRN_CLIENTCD", "TRN_DATE",
                                  "CONCAT(SUBSTR(T.TRN_DELVSETTNO, 1, 1), T.TRN_BROKTYPE)", false);
        s.turn = "SUM(ABS(T.TRN_QTY * T.TRN_MKTRATE))", s.brok = "SUM(T.TRN_BROK)", s.lot = "0";
        s.where += notAmong("T.TRN_CLIENTCD", session.table("STNMAST"), "ACCODE") +
                   " AND SUBSTR(T.TRN_DELVSETTNO, 1, 2) <> 'NZ'" + filters;
        sets.push_back(s);
    }
    // 2. F&O trades.
    {
        HorizontalSource s = rows(session.table(o.summaryTable ? "FOTRNMAST_SUMM" : "FOTRNMAST"), "F", "CLIENTCODE",
                                  "TRADE_DATE", foFlag, false);
        s.turn = QStringLiteral("SUM(ABS(F.TRN_QTY * %1))").arg(price), s.brok = "SUM(F.TRN_BROK)";
        s.lot = optLots.arg("F", "FO_UNIT");
        s.where += kNotCarried.arg("F") + notAmong("F.CLIENTCODE", session.table("PARA"), "FOCMID") + filters;
        sets.push_back(s);
    }
    // 3. Currency trades, of clients in both client masters.
    {
        HorizontalSource s;
        s.branch = "COALESCE(P.BRANCHIND, PP.BRANCHIND)", s.rm = "P.RMCODE", s.date = "C.TRADE_DATE", s.code = "C.CLIENTCODE";
        s.name = "COALESCE(P.PAR_NAME, PP.PAR_NAME)";
        s.flag = curFlag;
        s.turn = QStringLiteral("SUM(ABS(C.TRN_QTY * %1))").arg(curPrice), s.brok = "SUM(C.TRN_BROK)";
        s.lot = optLots.arg("C", "UNIT");
        s.from = QStringLiteral("%1 C JOIN %2 P ON P.PAR_CODE = C.CLIENTCODE JOIN %3 PP ON PP.PAR_CODE = C.CLIENTCODE")
                     .arg(currencyTable(session, o, "CUTRNMAST"), session.table("PARTYMST"),
                          currencyTable(session, o, "CUPARTYMST"));
        s.where = dateRange(o, "C.TRADE_DATE", binds) + kNotCarried.arg("C") +
                  notAmong("C.CLIENTCODE", currencyTable(session, o, "CUPARA"), "COMCMID") + filters;
        s.groupBy = QStringList{"P.BRANCHIND", "PP.BRANCHIND", "P.RMCODE", "C.CLIENTCODE", "P.PAR_NAME", "PP.PAR_NAME",
                                "C.TRADE_DATE", s.flag};
        sets.push_back(s);
    }
    // 4. Currency trades of custodial clients: turnover only.
    {
        HorizontalSource s = rows(currencyTable(session, o, "CUCTRNMAST"), "C", "CLIENTCODE", "TRADE_DATE", curFlag, true);
        s.turn = QStringLiteral("SUM(ABS(C.TRN_QTY * %1))").arg(curPrice), s.brok = "0", s.lot = "0";
        s.where += kNotCarried.arg("C") + " AND C.CLIENTCODE <> 'CGCM'" + knownClient;
        sets.push_back(s);
    }
    // 5. Currency charges of custodial clients: brokerage only.
    {
        HorizontalSource s = rows(currencyTable(session, o, "CUST_CUCHARGES"), "C", "CLIENTCD", "TRADE_DATE",
                                  "CONCAT(COALESCE(C.EXCHANGE, '-SX'), SUBSTR(C.CONTNAME, 1, 3))", false);
        s.turn = "0", s.brok = "SUM(C.BROK)", s.lot = "0";
        s.where += " AND C.CLIENTCD <> 'CGCM'" + filters;
        sets.push_back(s);
    }
    // 6. Cash trades of custodial clients: delivery.
    {
        HorizontalSource s = rows(session.table("TRNMAST_CUST"), "T", "TRN_CLIENTCD", "TRN_DATE",
                                  "CONCAT(SUBSTR(T.TRN_DELVSETTNO, 1, 1), 'DL')", false);
        s.turn = "SUM(ABS(T.TRN_QTY * T.TRN_MKTRATE))", s.brok = "SUM(T.TRN_BROK)", s.lot = "0";
        s.where += " AND T.TRN_CLIENTCD NOT IN ('CNSE', 'CBSE', 'CMCX')" + filters;
        sets.push_back(s);
    }
    // 7. F&O trades of custodial clients: turnover only.
    {
        HorizontalSource s = rows(session.table("FOCTRNMAST"), "F", "CLIENTCODE", "TRADE_DATE", foFlag, true);
        s.turn = QStringLiteral("SUM(ABS(F.TRN_QTY * %1))").arg(price), s.brok = "0", s.lot = "0";
        s.where += kNotCarried.arg("F") + " AND F.CLIENTCODE <> 'CGCM'" + knownClient;
        sets.push_back(s);
    }
    // 8. F&O charges of custodial clients: futures brokerage.
    {
        HorizontalSource s = rows(session.table("CUST_FOCHARGES"), "C", "CLIENTCD", "TRADE_DATE", "'NFOFUT'", false);
        s.turn = "0", s.brok = "SUM(C.BROK)", s.lot = "0";
        s.where += " AND C.CLIENTCD <> 'CGCM'" + filters;
        sets.push_back(s);
    }

    QStringList unions;
    for (const HorizontalSource& s : sets) unions << rowSetSql(s);

    QStringList spread;
    for (const HorizontalFlag& f : horizontalFlags()) {
        const QString flag = QString::fromLatin1(f.flag), col = QString::fromLatin1(f.column);
        spread << QStringLiteral("SUM(CASE WHEN X.FLG = '%1' THEN X.TURN ELSE 0 END) AS %2_TURN").arg(flag, col)
               << QStringLiteral("SUM(CASE WHEN X.FLG = '%1' THEN X.BROK ELSE 0 END) AS %2_BROK").arg(flag, col);
        if (f.lots) spread << QStringLiteral("SUM(CASE WHEN X.FLG = '%1' THEN X.LOT ELSE 0 END) AS %2_LOT").arg(flag, col);
    }
    return QStringLiteral("SELECT X.BRANCHIND AS BR, B.NAME AS BRANCH_NAME, X.RMCODE AS RMCODE, B.REGIONCODE AS REGIONCODE,"
                          " X.TRN_DATE AS DT, X.TRN_CLIENTCD AS CODE, X.PAR_NAME AS NAME, %1"
                          " FROM (%2) X LEFT JOIN %3 B ON B.CODE = X.BRANCHIND"
                          " GROUP BY X.PAR_NAME, X.BRANCHIND, X.TRN_CLIENTCD, B.NAME, B.REGIONCODE, X.RMCODE, X.TRN_DATE")
        .arg(spread.join(QStringLiteral(", ")), unions.join(QStringLiteral(" UNION ALL ")),
             session.table(QStringLiteral("BRANCHMST")));
}

namespace {

// The report columns: per exchange its segments' turnover and brokerage, the exchange's
// total brokerage, its option lots; heading and value.
struct ReportColumn {
    QString heading;
    QString value;
};

std::vector<ReportColumn> reportColumns()
{
    struct Group {
        const char* name;
        std::vector<const char*> segments;  // column prefixes
        const char* lots;                   // lots column prefix, or null
        bool total;
    };
    static const std::vector<Group> groups = {
        {"NSE", {"NSE_JOBB", "NSE_DELV"}, nullptr, true},  {"BSE", {"BSE_JOBB", "BSE_DELV"}, nullptr, true},
        {"NFO", {"NFO_FUT", "NFO_OPT"}, "NFO_OPT", true},   {"NCUR", {"NCUR_FUT", "NCUR_OPT"}, "NCUR_OPT", true},
        {"BCUR", {"BCUR_FUT", "BCUR_OPT"}, "BCUR_OPT", true}, {"MCUR", {"MCUR_FUT", "MCUR_OPT"}, "MCUR_OPT", true},
        {"BSECOM", {"BSECOM_FUT"}, nullptr, false},
    };
    auto heading = [](const QString& column) { return QLatin1Char(' ') + QString(column).replace('_', ' ') + QLatin1Char(' '); };
    std::vector<ReportColumn> out;
    QStringList turns, broks;
    for (const Group& g : groups) {
        QStringList groupBroks;
        for (const char* seg : g.segments) {
            const QString s = QString::fromLatin1(seg);
            for (const char* measure : {"_TURN", "_BROK"}) {
                const QString c = s + QLatin1String(measure);
                out.push_back({heading(c), QStringLiteral("SUM(D.%1)").arg(c)});
            }
            turns << QStringLiteral("SUM(D.%1_TURN)").arg(s);
            broks << QStringLiteral("SUM(D.%1_BROK)").arg(s);
            groupBroks << QStringLiteral("SUM(D.%1_BROK)").arg(s);
        }
        if (g.total) out.push_back({QStringLiteral("%1_TOTAL_BROK").arg(QLatin1String(g.name)), groupBroks.join(" + ")});
        if (g.lots) {
            const QString c = QString::fromLatin1(g.lots) + QStringLiteral("_LOT");
            out.push_back({heading(c), QStringLiteral("SUM(D.%1)").arg(c)});
        }
    }
    out.push_back({QStringLiteral("Total Turnover"), turns.join(" + ")});
    out.push_back({QStringLiteral("Total Brok"), broks.join(" + ")});
    return out;
}

ReportGrouping requireGrouping(const QString& reportType)
{
    const auto g = horizontalGrouping(reportType);
    if (!g) throw kit::Refusal(QStringLiteral("Unknown report type \"%1\"").arg(reportType));
    return *g;
}

}  // namespace

QStringList horizontalAmountHeadings()
{
    QStringList out;
    for (const ReportColumn& c : reportColumns()) out << c.heading;
    return out;
}

TurnoverRowSet horizontalTurnover(Session& session, const TurnoverOptions& o)
{
    const ReportGrouping g = requireGrouping(o.reportType);
    QStringList select, keys, order, headings;
    std::vector<TurnoverColumn> kinds;
    for (const LeadingColumn& c : g.leading) {
        select << QStringLiteral("D.%1").arg(c.column);
        keys << QStringLiteral("D.%1").arg(c.column);
        headings << c.heading;
        kinds.push_back(c.column == QLatin1String("DT") ? TurnoverColumn::Date : TurnoverColumn::Text);
    }
    for (const QString& c : g.orderBy) order << QStringLiteral("D.%1 NULLS LAST").arg(c);
    for (const ReportColumn& c : reportColumns()) {
        select << c.value;
        headings << c.heading;
        kinds.push_back(TurnoverColumn::Number);
    }
    Binds binds;
    const QString sql = QStringLiteral("SELECT %1 FROM (%2) D GROUP BY %3 ORDER BY %4")
                            .arg(select.join(QStringLiteral(", ")), horizontalClientDaySql(session, o, binds),
                                 keys.join(QStringLiteral(", ")), order.join(QStringLiteral(", ")));
    TurnoverRowSet rows = readTurnoverRows(session, sql, binds, headings, kinds);
    rows.netRow = true;
    return rows;
}

}  // namespace tamvex::turnover
