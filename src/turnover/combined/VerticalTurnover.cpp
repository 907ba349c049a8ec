#include "turnover/combined/VerticalTurnover.h"

#include <map>

#include "core/session/Session.h"
#include "platform/db/Dialect.h"
#include "turnover/combined/ReportGroupings.h"
#include "turnover/combined/TurnoverFilters.h"
#include "turnover/combined/TurnoverFrame.h"

namespace tamvex::turnover {

namespace {

// The columns of every row set, in union order.
const char* const kRowColumns[] = {"EXCH",     "DT",        "CODE",      "NAME",       "BR",         "JOB_TURN",
                                   "DELV_TURN", "JOBB_BROK", "DELV_BROK", "FUT_TURN",   "OPT_TURN",   "FUT_BROK",
                                   "OPT_BROK",  "LOT",       "RMCODE",    "REGIONCODE", "J_B_TURN",   "J_S_TURN",
                                   "D_B_TURN",  "D_S_TURN",  "FUT_B_TURN", "FUT_S_TURN", "OPT_B_TURN", "OPT_S_TURN"};

using Cols = std::map<QString, QString>;

// "SELECT a EXCH, b DT, ...": the given expressions, 0 for the amounts not given.
QString selectList(const Cols& cols)
{
    QStringList parts;
    for (const char* c : kRowColumns) {
        const QString name = QString::fromLatin1(c);
        const auto it = cols.find(name);
        parts << (it != cols.end() ? it->second : QStringLiteral("0")) + QLatin1Char(' ') + name;
    }
    return QStringLiteral("SELECT ") + parts.join(QStringLiteral(", "));
}

// The 19 sums: heading and expression.
const std::pair<const char*, const char*> kSums[] = {
    {"Jobb Turn", "SUM(JOB_TURN)"},
    {"Jobb_Brok", "SUM(JOBB_BROK)"},
    {"Delv Turn", "SUM(DELV_TURN)"},
    {"Delv Brok", "SUM(DELV_BROK)"},
    {"Fut Turn", "SUM(FUT_TURN)"},
    {"Opt Turn", "SUM(OPT_TURN)"},
    {"Fut Brok", "SUM(FUT_BROK)"},
    {"Opt Brok", "SUM(OPT_BROK)"},
    {"Option Lot", "SUM(LOT)"},
    {"Total Turnover", "SUM(JOB_TURN) + SUM(DELV_TURN) + SUM(FUT_TURN) + SUM(OPT_TURN)"},
    {"Total Brok", "SUM(JOBB_BROK) + SUM(DELV_BROK) + SUM(FUT_BROK) + SUM(OPT_BROK)"},
    {"J_B_TURN", "SUM(J_B_TURN)"},
    {"J_S_TURN", "SUM(J_S_TURN)"},
    {"D_B_TURN", "SUM(D_B_TURN)"},
    {"D_S_TURN", "SUM(D_S_TURN)"},
    {"FUT_B_TURN", "SUM(FUT_B_TURN)"},
    {"FUT_S_TURN", "SUM(FUT_S_TURN)"},
    {"OPT_B_TURN", "SUM(OPT_B_TURN)"},
    {"OPT_S_TURN", "SUM(OPT_S_TURN)"},
};

// A value split by class and side: `value` when `test` holds, else 0.
QString when(const QString& test, const QString& value) { return QStringLiteral("CASE WHEN %1 THEN %2 ELSE 0 END").arg(test, value); }

class Builder {
public:
    Builder(Session& s, const TurnoverOptions& o) : s_(s), o_(o) {}

    QString cashRows();
    QString foRows();
    QString currencyRows();
    Binds binds;

private:
    QString cash(const QString& table, bool tradeBook);
    // After a trade table's alias: over more than two months SQLite reads the table in stored
    // order, several times faster than visiting most of it through the trade-date index.
    QString scan() const { return o_.from.daysTo(o_.to) > 62 ? dialect::fullScan(s_.db().engine()) : QString(); }
    QString fo(const QString& table, const QString& label, const QString& segmentTest, const QString& brokCm, int kind);

    Session& s_;
    const TurnoverOptions& o_;
};

QString Builder::cash(const QString& table, bool tradeBook)
{
    // Delivery when either type is "DL"; every other trade, an empty type included, is jobbing:
    // the ELSE branch of the test.
    const QString delv = QStringLiteral("(T.NEWBROKTYPE = 'DL' OR T.TRN_BROKTYPE = 'DL')");
    const QString value = QStringLiteral("ABS(T.TRN_QTY) * T.TRN_MKTRATE");
    const QString buy = QStringLiteral(" AND T.TRN_QTY > 0"), sell = QStringLiteral(" AND T.TRN_QTY < 0");
    auto jobbing = [&](const QString& side, const QString& v) {
        return QStringLiteral("CASE WHEN %1 THEN 0 WHEN 1 = 1%2 THEN %3 ELSE 0 END").arg(delv, side, v);
    };
    Cols c = {{"EXCH", cashLabel(o_, QStringLiteral("T.TRN_DELVSETTNO"))},
              {"DT", "T.TRN_DATE"},
              {"CODE", "T.TRN_CLIENTCD"},
              {"NAME", "P.PAR_NAME"},
              {"BR", "P.BRANCHIND"},
              {"JOB_TURN", jobbing({}, value)},
              {"DELV_TURN", when(delv, value)},
              {"JOBB_BROK", jobbing({}, "T.TRN_BROK")},
              {"DELV_BROK", when(delv, "T.TRN_BROK")},
              {"RMCODE", "NVL(P.RMCODE, 'RM')"},
              {"REGIONCODE", "NVL(B.REGIONCODE, 'RO')"},
              {"J_B_TURN", jobbing(buy, value)},
              {"J_S_TURN", jobbing(sell, value)},
              {"D_B_TURN", when(delv + buy, value)},
              {"D_S_TURN", when(delv + sell, value)}};
    QString sql = selectList(c) +
                  QStringLiteral(" FROM %1 T%4 JOIN %2 P ON P.PAR_CODE = T.TRN_CLIENTCD LEFT JOIN %3 B ON B.CODE = P.BRANCHIND WHERE ")
                      .arg(table, s_.table(QStringLiteral("PARTYMST")), s_.table(QStringLiteral("BRANCHMST")), scan()) +
                  dateRange(o_, QStringLiteral("T.TRN_DATE"), binds) +
                  QStringLiteral(" AND T.TRN_CLIENTCD NOT IN ('CNSE', 'CBSE')") +
                  notAmong(QStringLiteral("T.TRN_CLIENTCD"), s_.table(QStringLiteral("STNMAST")), QStringLiteral("ACCODE"));
    if (tradeBook) sql += QStringLiteral(" AND T.TRN_TRNTYPE <> 'Z'");
    sql += settlementTypeCondition(o_, QStringLiteral("T.TRN_DELVSETTNO"), binds);
    sql += clientConditions(o_, QStringLiteral("P"), binds);
    return sql;
}

QString Builder::cashRows()
{
    const QString book = s_.table(o_.summaryTable ? QStringLiteral("TRNMAST_SUMM") : QStringLiteral("TRNMAST"));
    return cash(book, true) + QStringLiteral(" UNION ALL ") + cash(s_.table(QStringLiteral("TRNMAST_CUST")), false);
}

// kind 0: turnover rows; 1: brokerage rows; 2: expiry-day closing rows (both).
QString Builder::fo(const QString& table, const QString& label, const QString& segmentTest, const QString& brokCm, int kind)
{
    const QString fut = QStringLiteral("SUBSTR(T.INSTRUMENT_TYPE, 1, 3) = 'FUT'");
    const QString opt = QStringLiteral("SUBSTR(T.INSTRUMENT_TYPE, 1, 3) = 'OPT'");
    const QString value = QStringLiteral("NVL(ABS(T.TRN_QTY) * %1, 0)").arg(turnoverPrice(o_, QStringLiteral("T")));
    const QString buy = QStringLiteral(" AND T.TRN_QTY > 0"), sell = QStringLiteral(" AND T.TRN_QTY < 0");
    Cols c = {{"EXCH", label},
              {"DT", "T.TRADE_DATE"},
              {"CODE", "T.CLIENTCODE"},
              {"NAME", "P.PAR_NAME"},
              {"BR", "NVL(P.BRANCHIND, 'HO')"},
              {"RMCODE", "NVL(P.RMCODE, 'RM')"},
              {"REGIONCODE", "NVL(B.REGIONCODE, 'RO')"}};
    if (kind != 1) {
        c["FUT_TURN"] = when(fut, value);
        c["OPT_TURN"] = when(opt, value);
        c["FUT_B_TURN"] = when(fut + buy, value);
        c["FUT_S_TURN"] = when(fut + sell, value);
        c["OPT_B_TURN"] = when(opt + buy, value);
        c["OPT_S_TURN"] = when(opt + sell, value);
    }
    if (kind != 0) {
        c["FUT_BROK"] = when(fut, QStringLiteral("NVL(T.TRN_BROK, 0)"));
        c["OPT_BROK"] = when(opt, QStringLiteral("NVL(T.TRN_BROK, 0)"));
        c["LOT"] = QStringLiteral("CASE WHEN %1 THEN 0 ELSE ABS(NVL(T.FO_UNIT, 0)) END").arg(fut);
    }
    QString sql = selectList(c) +
                  QStringLiteral(" FROM %1 T%4 LEFT JOIN %2 P ON P.PAR_CODE = T.CLIENTCODE LEFT JOIN %3 B ON B.CODE = P.BRANCHIND WHERE ")
                      .arg(table, s_.table(QStringLiteral("PARTYMST")), s_.table(QStringLiteral("BRANCHMST")), scan()) +
                  dateRange(o_, QStringLiteral("T.TRADE_DATE"), binds) + QStringLiteral(" AND ") + segmentTest +
                  QStringLiteral(" AND T.CLIENTCODE NOT IN ('CNSE', 'CBSE')");
    sql += kind == 2 ? QStringLiteral(" AND T.TRADESTATUS = 'CL' AND T.TRADE_DATE = T.EXPIRYDATE")
                     : QStringLiteral(" AND T.TRADESTATUS NOT IN ('BF', 'CF', 'CL')");
    const QString para = s_.table(QStringLiteral("PARA"));
    sql += notAmong(QStringLiteral("T.CLIENTCODE"), kind == 0 ? para : brokCm, QStringLiteral("FOCMID"));
    sql += clientConditions(o_, QStringLiteral("P"), binds);
    return sql;
}

QString Builder::foRows()
{
    const QString book = s_.table(o_.summaryTable ? QStringLiteral("FOTRNMAST_SUMM") : QStringLiteral("FOTRNMAST"));
    const QString cust = s_.table(QStringLiteral("FOCTRNMAST"));
    const QString para = s_.table(QStringLiteral("PARA"));
    const QString fixes = s_.table(QStringLiteral("PARA_FIXES"));
    const QString segment = QStringLiteral("NVL(T.EXCH_NEW, NVL(T.EXCHANGE, 'NFO'))");
    const QString bookLabel = o_.allExchange ? QStringLiteral("'All'") : segment;
    const QString custLabel = QStringLiteral("NVL(T.EXCHANGE, 'NFO')");
    struct Segment {
        QString table, label, test, brokCm;
    };
    const Segment segments[] = {
        {book, bookLabel, segment + QStringLiteral(" = 'NFO'"), para},
        {book, bookLabel, QStringLiteral("T.EXCHANGE = 'NCOM'"), para},
        {book, bookLabel, QStringLiteral("T.EXCHANGE = 'BCOM'"), para},
        {book, bookLabel, segment + QStringLiteral(" = 'BFO'"), fixes},
        {cust, custLabel, custLabel + QStringLiteral(" = 'NFO'"), para},
        {cust, custLabel, custLabel + QStringLiteral(" = 'BFO'"), fixes},
    };
    QStringList parts;
    for (const Segment& g : segments)
        for (int kind = 0; kind < 3; ++kind) parts << fo(g.table, g.label, g.test, g.brokCm, kind);
    return parts.join(QStringLiteral(" UNION ALL "));
}

QString Builder::currencyRows()
{
    const QString trades = currencyTable(s_, o_, QStringLiteral("CUTRNMAST"));
    const QString custTrades = currencyTable(s_, o_, QStringLiteral("CUCTRNMAST"));
    const QString charges = currencyTable(s_, o_, QStringLiteral("CUST_CUCHARGES"));
    const QString clients = currencyTable(s_, o_, QStringLiteral("CUPARTYMST"));
    const QString cupara = currencyTable(s_, o_, QStringLiteral("CUPARA"));
    const QString branches = s_.table(QStringLiteral("BRANCHMST"));
    const QString common = QStringLiteral(" LEFT JOIN %1 B ON B.CODE = P.BRANCHIND WHERE ").arg(branches);
    const QString fut = QStringLiteral("SUBSTR(T.INSTRUMENT_TYPE, 1, 3) = 'FUT'");
    const QString opt = QStringLiteral("SUBSTR(T.INSTRUMENT_TYPE, 1, 3) = 'OPT'");
    const QString futValue = QStringLiteral("ABS(T.TRN_QTY) * T.TRADEPRICE * T.MULTIPLIER");
    const QString optValue = QStringLiteral("ABS(T.TRN_QTY) * %1 * T.MULTIPLIER").arg(turnoverPrice(o_, QStringLiteral("T")));
    const QString buy = QStringLiteral(" AND T.TRN_QTY > 0"), sell = QStringLiteral(" AND T.TRN_QTY < 0");
    const QString lotSize = QStringLiteral(
        "CASE T.SYMBOL WHEN 'USDINR' THEN 1000.0 WHEN '10YGS7' THEN 2000.0 WHEN '10YGS772' THEN 2000.0 WHEN 'EURINR' THEN 1000.0"
        " WHEN 'GBPINR' THEN 1000.0 WHEN 'JPYINR' THEN 100000.0 END");  // decimals: SQLite divides whole numbers whole
    const QString label = o_.allExchange ? QStringLiteral("'All'") : QStringLiteral("CONCAT(NVL(T.EXCH_NEW, T.EXCHANGE), '-SX')");
    auto trade = [&](const QString& table, bool withBrok) {
        Cols c = {{"EXCH", label},
                  {"DT", "T.TRADE_DATE"},
                  {"CODE", "P.PAR_CODE"},
                  {"NAME", "P.PAR_NAME"},
                  {"BR", "P.BRANCHIND"},
                  {"FUT_TURN", when(fut, futValue)},
                  {"OPT_TURN", when(opt, optValue)},
                  {"LOT", QStringLiteral("CASE WHEN %1 THEN 0 ELSE ABS(T.TRN_QTY) / %2 END").arg(fut, lotSize)},
                  {"RMCODE", "NVL(P.RMCODE, 'RM')"},
                  {"REGIONCODE", "NVL(B.REGIONCODE, 'RO')"},
                  {"FUT_B_TURN", when(fut + buy, futValue)},
                  {"FUT_S_TURN", when(fut + sell, futValue)},
                  {"OPT_B_TURN", when(opt + buy, optValue)},
                  {"OPT_S_TURN", when(opt + sell, optValue)}};
        if (withBrok) {
            c["FUT_BROK"] = when(fut, QStringLiteral("NVL(T.TRN_BROK, 0)"));
            c["OPT_BROK"] = when(opt, QStringLiteral("NVL(T.TRN_BROK, 0)"));
        }
        return selectList(c) + QStringLiteral(" FROM %1 T%3 JOIN %2 P ON P.PAR_CODE = T.CLIENTCODE").arg(table, clients, scan()) +
               common + dateRange(o_, QStringLiteral("T.TRADE_DATE"), binds) +
               QStringLiteral(" AND T.CLIENTCODE NOT IN ('CNSE', 'CBSE') AND T.TRADEPRICE <> 0"
                              " AND T.TRADESTATUS NOT IN ('BF', 'CF')") +
               notAmong(QStringLiteral("T.CLIENTCODE"), cupara, QStringLiteral("COMCMID")) +
               clientConditions(o_, QStringLiteral("P"), binds);
    };
    const QString chargeLabel = o_.allExchange ? QStringLiteral("'All'") : QStringLiteral("CONCAT(T.EXCHANGE, '-SX')");
    const Cols c = {{"EXCH", chargeLabel},
                    {"DT", "T.TRADE_DATE"},
                    {"CODE", "P.PAR_CODE"},
                    {"NAME", "P.PAR_NAME"},
                    {"BR", "P.BRANCHIND"},
                    {"FUT_BROK", "CASE WHEN SUBSTR(T.CONTNAME, 1, 3) = 'FUT' THEN NVL(T.TOTAL_BROK, 0) ELSE 0 END"},
                    {"OPT_BROK", "CASE WHEN SUBSTR(T.CONTNAME, 1, 3) = 'OPT' THEN NVL(T.TOTAL_BROK, 0) ELSE 0 END"},
                    {"RMCODE", "NVL(P.RMCODE, 'RM')"},
                    {"REGIONCODE", "NVL(B.REGIONCODE, 'RO')"}};
    const QString chargeRows =
        selectList(c) + QStringLiteral(" FROM %1 T%3 JOIN %2 P ON P.PAR_CODE = T.CLIENTCD").arg(charges, clients, scan()) + common +
        dateRange(o_, QStringLiteral("T.TRADE_DATE"), binds) + QStringLiteral(" AND T.CLIENTCD NOT IN ('CNSE', 'CBSE')") +
        notAmong(QStringLiteral("T.CLIENTCD"), cupara, QStringLiteral("COMCMID")) + clientConditions(o_, QStringLiteral("P"), binds);
    return trade(trades, true) + QStringLiteral(" UNION ALL ") + trade(custTrades, false) + QStringLiteral(" UNION ALL ") +
           chargeRows;
}

}  // namespace

TurnoverStatement verticalTurnoverStatement(Session& session, const TurnoverOptions& o)
{
    Builder b(session, o);
    QString rows;
    if (o.segment == QLatin1String("Currency")) rows = b.currencyRows();
    else if (o.segment == QLatin1String("Cash+FO")) rows = b.cashRows() + QStringLiteral(" UNION ALL ") + b.foRows();
    else rows = b.cashRows() + QStringLiteral(" UNION ALL ") + b.foRows() + QStringLiteral(" UNION ALL ") + b.currencyRows();

    // An unknown type reads as "Branch Wise", as the screen's default.
    const ReportGrouping g = chargesGrouping(o.reportType).value_or(*chargesGrouping(QStringLiteral("Branch Wise")));
    TurnoverStatement st;
    QStringList keys;
    for (const LeadingColumn& k : g.leading) {
        keys << k.column;
        st.headings << k.heading;
        st.kinds.push_back(k.column == QLatin1String("DT") ? TurnoverColumn::Date : TurnoverColumn::Text);
    }
    QStringList select = keys;
    for (const auto& [heading, sum] : kSums) {
        select << QString::fromLatin1(sum);
        st.headings << QString::fromLatin1(heading);
        st.kinds.push_back(TurnoverColumn::Number);
    }
    QStringList order;
    for (const QString& k : g.orderBy) order << k + QStringLiteral(" NULLS LAST");
    st.sql = QStringLiteral("SELECT %1 FROM (%2) X GROUP BY %3 ORDER BY %4")
                 .arg(select.join(QStringLiteral(", ")), rows, keys.join(QStringLiteral(", ")), order.join(QStringLiteral(", ")));
    st.binds = std::move(b.binds);
    return st;
}

TurnoverRowSet verticalTurnover(Session& session, const TurnoverOptions& o)
{
    TurnoverStatement st = verticalTurnoverStatement(session, o);
    return readTurnoverRows(session, st.sql, st.binds, std::move(st.headings), std::move(st.kinds));
}

}  // namespace tamvex::turnover
