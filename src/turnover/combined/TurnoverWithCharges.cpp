#include "turnover/combined/TurnoverWithCharges.h"

#include <map>

#include "core/session/Session.h"
#include "supervision/report/ScreenSupport.h"
#include "turnover/combined/CombinedSql.h"
#include "turnover/combined/ReportGroupings.h"

namespace tamvex::turnover {

const QStringList& chargeRowColumns()
{
    static const QStringList cols = {
        "EXCH",      "DT",        "CODE",      "NAME",       "BR",         "JOB_TURN",   "DELV_TURN",  "JOBB_BROK",
        "DELV_BROK", "FUT_TURN",  "OPT_TURN",  "FUT_BROK",   "OPT_BROK",   "RMCODE",     "REGIONCODE", "J_B_TURN",
        "J_S_TURN",  "D_B_TURN",  "D_S_TURN",  "FUT_B_TURN", "FUT_S_TURN", "OPT_B_TURN", "OPT_S_TURN", "STTAMT",
        "STAMPDUTY", "TAX1",      "TAX2",      "TAX3",       "NSETAX",     "GST",        "STT_FUT",    "STT_OPT",
        "STAMP_FUT", "STAMP_OPT", "TAX1_FUT",  "TAX1_OPT",   "NSETAX_FUT", "NSETAX_OPT", "OTH_FUT",    "OTH_OPT",
        "GST_FUT",   "GST_OPT",
    };
    return cols;
}

namespace {

// One row set of the charge row's shape: the columns it fills (the rest 0), its source and
// its conditions.
struct ChargeSource {
    std::map<QString, QString> cols;
    QString from;
    QStringList where;
};

QString render(const ChargeSource& s)
{
    QStringList select;
    for (const QString& c : chargeRowColumns()) {
        const auto it = s.cols.find(c);
        select << QStringLiteral("%1 AS %2").arg(it == s.cols.end() ? QStringLiteral("0") : it->second, c);
    }
    return QStringLiteral("SELECT %1 FROM %2 WHERE %3")
        .arg(select.join(QStringLiteral(", ")), s.from, s.where.join(QStringLiteral(" AND ")));
}

QString unionOf(const std::vector<ChargeSource>& sets)
{
    QStringList parts;
    for (const ChargeSource& s : sets) parts << render(s);
    return parts.join(QStringLiteral(" UNION ALL "));
}

QString cashLabel(const TurnoverReportInputs& in, const QString& settNo)
{
    if (in.allExchange) return QStringLiteral("'All'");
    return QStringLiteral("CASE SUBSTR(%1, 1, 1) WHEN 'N' THEN 'NSE' WHEN 'B' THEN 'BSE' WHEN 'M' THEN 'MCX-EQ' END").arg(settNo);
}

QString foLabel(const TurnoverReportInputs& in, const QString& exchange)
{
    if (in.allExchange) return QStringLiteral("'All'");
    return exchange.isEmpty() ? QStringLiteral("'NFO'") : QStringLiteral("COALESCE(%1, 'NFO')").arg(exchange);
}

QString currencyLabel(const TurnoverReportInputs& in, const QString& exchange)
{
    if (in.allExchange) return QStringLiteral("'All'");
    return QStringLiteral("CONCAT(%1, '-SX')").arg(exchange);
}

// Client columns from client master `p` and branch master B.
void clientColumns(ChargeSource& s, const QString& p, const QString& branch)
{
    s.cols["NAME"] = p + QStringLiteral(".PAR_NAME");
    s.cols["BR"] = branch;
    s.cols["RMCODE"] = QStringLiteral("COALESCE(%1.RMCODE, 'RM')").arg(p);
    s.cols["REGIONCODE"] = QStringLiteral("COALESCE(B.REGIONCODE, 'RO')");
}

const QString kNotPools = QStringLiteral("%1 NOT IN ('CNSE', 'CBSE')");

// A bill, charge or posting row set of the owner's clients (inner join, alias P): its date and
// client columns, source and the conditions every such row set has.
ChargeSource ownerClientRows(const Session& session, const TurnoverReportInputs& in, const QString& table,
                             const QString& a, const QString& code, const QString& date)
{
    ChargeSource s;
    s.cols["DT"] = a + QLatin1Char('.') + date;
    s.cols["CODE"] = a + QLatin1Char('.') + code;
    clientColumns(s, "P", "P.BRANCHIND");
    s.from = QStringLiteral("%1 %2 JOIN %3 P ON P.PAR_CODE = %2.%4 LEFT JOIN %5 B ON B.CODE = P.BRANCHIND")
                 .arg(table, a, session.table("PARTYMST"), code, session.table("BRANCHMST"));
    s.where << dateRange(s.cols["DT"]) << kNotPools.arg(s.cols["CODE"]) << clientFilters(in, "P", true)
            << notStationAccount(session, s.cols["CODE"]);
    return s;
}

// A cash trade row set (trade book or custodial trades), alias T.
ChargeSource cashTrades(const Session& session, const TurnoverReportInputs& in, const QString& table)
{
    ChargeSource s;
    const QString dl = QStringLiteral("COALESCE(T.NEWBROKTYPE, T.TRN_BROKTYPE) = 'DL'");
    const QString v = QStringLiteral("ABS(T.TRN_QTY * T.TRN_MKTRATE)");
    s.cols["EXCH"] = cashLabel(in, "T.TRN_SETTNO");
    s.cols["DT"] = "T.TRN_DATE";
    s.cols["CODE"] = "T.TRN_CLIENTCD";
    clientColumns(s, "P", "P.BRANCHIND");
    s.cols["JOB_TURN"] = QStringLiteral("CASE WHEN %1 THEN 0 ELSE %2 END").arg(dl, v);
    s.cols["DELV_TURN"] = QStringLiteral("CASE WHEN %1 THEN %2 ELSE 0 END").arg(dl, v);
    s.cols["JOBB_BROK"] = QStringLiteral("CASE WHEN %1 THEN 0 ELSE T.TRN_BROK END").arg(dl);
    s.cols["DELV_BROK"] = QStringLiteral("CASE WHEN %1 THEN T.TRN_BROK ELSE 0 END").arg(dl);
    s.cols["J_B_TURN"] = QStringLiteral("CASE WHEN %1 THEN 0 WHEN T.TRN_QTY > 0 THEN %2 ELSE 0 END").arg(dl, v);
    s.cols["J_S_TURN"] = QStringLiteral("CASE WHEN %1 THEN 0 WHEN T.TRN_QTY < 0 THEN %2 ELSE 0 END").arg(dl, v);
    s.cols["D_B_TURN"] = QStringLiteral("CASE WHEN %1 AND T.TRN_QTY > 0 THEN %2 ELSE 0 END").arg(dl, v);
    s.cols["D_S_TURN"] = QStringLiteral("CASE WHEN %1 AND T.TRN_QTY < 0 THEN %2 ELSE 0 END").arg(dl, v);
    s.from = QStringLiteral("%1 T JOIN %2 P ON P.PAR_CODE = T.TRN_CLIENTCD LEFT JOIN %3 B ON B.CODE = P.BRANCHIND")
                 .arg(session.table(table), session.table("PARTYMST"), session.table("BRANCHMST"));
    s.where << dateRange("T.TRN_DATE") << kNotPools.arg("T.TRN_CLIENTCD") << clientFilters(in, "P", true)
            << notStationAccount(session, "T.TRN_CLIENTCD");
    if (const QString st = settTypeFilter(in, "T.TRN_DELVSETTNO"); !st.isEmpty()) s.where << st;
    return s;
}

// Turnover, brokerage and the buy/sell splits of a derivative trade (alias `a`) by class;
// `value` the turnover of one row (empty counted 0), `brok` its brokerage.
void derivativeColumns(ChargeSource& s, const QString& a, const QString& futValue, const QString& optValue,
                       const QString& brok)
{
    const QString fut = QStringLiteral("SUBSTR(%1.INSTRUMENT_TYPE, 1, 3) = 'FUT'").arg(a);
    const QString opt = QStringLiteral("SUBSTR(%1.INSTRUMENT_TYPE, 1, 3) = 'OPT'").arg(a);
    const QString fv = QStringLiteral("COALESCE(%1, 0)").arg(futValue), ov = QStringLiteral("COALESCE(%1, 0)").arg(optValue);
    s.cols["FUT_TURN"] = QStringLiteral("CASE WHEN %1 THEN %2 ELSE 0 END").arg(fut, fv);
    s.cols["OPT_TURN"] = QStringLiteral("CASE WHEN %1 THEN %2 ELSE 0 END").arg(opt, ov);
    if (!brok.isEmpty()) {
        s.cols["FUT_BROK"] = QStringLiteral("CASE WHEN %1 THEN %2 ELSE 0 END").arg(fut, brok);
        s.cols["OPT_BROK"] = QStringLiteral("CASE WHEN %1 THEN %2 ELSE 0 END").arg(opt, brok);
    }
    s.cols["FUT_B_TURN"] = QStringLiteral("CASE WHEN %1 AND %2.TRN_QTY > 0 THEN %3 ELSE 0 END").arg(fut, a, fv);
    s.cols["FUT_S_TURN"] = QStringLiteral("CASE WHEN %1 AND %2.TRN_QTY < 0 THEN %3 ELSE 0 END").arg(fut, a, fv);
    s.cols["OPT_B_TURN"] = QStringLiteral("CASE WHEN %1 AND %2.TRN_QTY > 0 THEN %3 ELSE 0 END").arg(opt, a, ov);
    s.cols["OPT_S_TURN"] = QStringLiteral("CASE WHEN %1 AND %2.TRN_QTY < 0 THEN %3 ELSE 0 END").arg(opt, a, ov);
}

// The charges of an F&O or currency bill (alias `a`) in the futures or options columns by
// its number; `stt` and `other` the expressions of its STT and other charges.
void billCharges(ChargeSource& s, const QString& a, const QString& stt, const QString& other)
{
    const QString gst = QStringLiteral("COALESCE(%1.CGST, 0) + COALESCE(%1.SGST, 0) + COALESCE(%1.IGST, 0) + COALESCE(%1.UTT, 0)").arg(a);
    for (const auto& [letter, suffix] : {std::pair{"F", "_FUT"}, std::pair{"O", "_OPT"}}) {
        const QString when = QStringLiteral("CASE WHEN SUBSTR(%1.BILLNO, 1, 1) = '%2' THEN %3 ELSE 0 END").arg(a, QLatin1String(letter));
        const QString sfx = QString::fromLatin1(suffix);
        if (!stt.isEmpty()) s.cols["STT" + sfx] = when.arg(stt);
        s.cols["STAMP" + sfx] = when.arg(a + ".STAMP");
        s.cols["TAX1" + sfx] = when.arg(a + ".TAX1");
        s.cols["NSETAX" + sfx] = when.arg(a + ".NSETAX");
        s.cols["OTH" + sfx] = when.arg(other);
        s.cols["GST" + sfx] = when.arg(gst);
    }
}

// The GST of a custodial charge row (alias `a`) split by the contract's first letter.
void custodialGst(ChargeSource& s, const QString& a)
{
    const QString gst = QStringLiteral("COALESCE(%1.CGST, 0) + COALESCE(%1.SGST, 0) + COALESCE(%1.IGST, 0) + COALESCE(%1.UTT, 0)").arg(a);
    s.cols["GST_FUT"] = QStringLiteral("CASE WHEN SUBSTR(%1.CONTNAME, 1, 1) = 'F' THEN %2 ELSE 0 END").arg(a, gst);
    s.cols["GST_OPT"] = QStringLiteral("CASE WHEN SUBSTR(%1.CONTNAME, 1, 1) = 'O' THEN %2 ELSE 0 END").arg(a, gst);
}

// An F&O trade row set (trade book or custodial trades), alias F; clients missing from the
// client master stay under branch "HO".
ChargeSource foTrades(const Session& session, const TurnoverReportInputs& in, const QString& table, bool custodial)
{
    ChargeSource s;
    const QString price = turnoverPrice(session, in, "F");
    s.cols["EXCH"] = foLabel(in, custodial ? QString() : QStringLiteral("F.EXCHANGE"));
    s.cols["DT"] = "F.TRADE_DATE";
    s.cols["CODE"] = "F.CLIENTCODE";
    clientColumns(s, "P", "COALESCE(P.BRANCHIND, 'HO')");
    const QString value = QStringLiteral("ABS(F.TRN_QTY * %1)").arg(price);
    derivativeColumns(s, "F", value, value, "COALESCE(F.TRN_BROK, 0)");
    s.from = QStringLiteral("%1 F LEFT JOIN %2 P ON P.PAR_CODE = F.CLIENTCODE LEFT JOIN %3 B ON B.CODE = P.BRANCHIND")
                 .arg(session.table(table), session.table("PARTYMST"), session.table("BRANCHMST"));
    const QString carried = session.companyLike(QStringLiteral("PELKO")) ? QStringLiteral("('BF', 'CF', 'CL')")
                                                                          : QStringLiteral("('BF', 'CF')");
    s.where << dateRange("F.TRADE_DATE") << kNotPools.arg("F.CLIENTCODE") << clientFilters(in, "P", true)
            << QStringLiteral("COALESCE(F.TRADESTATUS, ' ') NOT IN %1").arg(carried)
            << QStringLiteral("F.CLIENTCODE NOT IN (SELECT X.FOCMID FROM %1 X WHERE X.FOCMID IS NOT NULL)")
                   .arg(session.table("PARA"));
    if (custodial) s.where << "COALESCE(F.EXCHANGE, 'NFO') IN ('NFO', 'BFO')";
    return s;
}

// A currency trade row set (trade book or custodial trades), alias C, clients of the
// currency database's client master.
ChargeSource currencyTrades(const Session& session, const TurnoverReportInputs& in, const QString& table, bool brokerage)
{
    ChargeSource s;
    s.cols["EXCH"] = currencyLabel(in, "C.EXCHANGE");
    s.cols["DT"] = "C.TRADE_DATE";
    s.cols["CODE"] = "PP.PAR_CODE";
    clientColumns(s, "PP", "PP.BRANCHIND");
    derivativeColumns(s, "C", "ABS(C.TRN_QTY * C.TRADEPRICE * C.MULTIPLIER)",
                      QStringLiteral("ABS(C.TRN_QTY * %1 * C.MULTIPLIER)").arg(turnoverPrice(session, in, "C")),
                      brokerage ? QStringLiteral("COALESCE(C.TRN_BROK, 0)") : QString());
    s.from = QStringLiteral("%1 C JOIN %2 PP ON PP.PAR_CODE = C.CLIENTCODE LEFT JOIN %3 B ON B.CODE = PP.BRANCHIND")
                 .arg(currencyTable(in, table), currencyTable(in, "CUPARTYMST"), session.table("BRANCHMST"));
    s.where << dateRange("C.TRADE_DATE") << kNotPools.arg("C.CLIENTCODE") << clientFilters(in, "PP", true)
            << "C.TRADEPRICE <> 0" << "COALESCE(C.TRADESTATUS, ' ') NOT IN ('BF', 'CF')"
            << QStringLiteral("C.CLIENTCODE NOT IN (SELECT X.COMCMID FROM %1 X WHERE X.COMCMID IS NOT NULL)")
                   .arg(currencyTable(in, "CUPARA"));
    return s;
}

}  // namespace

QString cashChargesSql(const Session& session, const TurnoverReportInputs& in)
{
    std::vector<ChargeSource> sets;
    sets.push_back(cashTrades(session, in, in.summaryTable ? QStringLiteral("TRNMAST_SUMM") : QStringLiteral("TRNMAST")));
    sets.back().where << "COALESCE(T.TRN_TRNTYPE, ' ') <> 'Z'";
    sets.push_back(cashTrades(session, in, QStringLiteral("TRNMAST_CUST")));

    ChargeSource bills = ownerClientRows(session, in, session.table("DELV100"), "D", "CLIENTCD", "TDATE");
    bills.cols["EXCH"] = cashLabel(in, "D.SETTNO");
    for (const char* c : {"STTAMT", "STAMPDUTY", "TAX1", "TAX2", "TAX3", "NSETAX"})
        bills.cols[QString::fromLatin1(c)] = QStringLiteral("D.") + QLatin1String(c);
    bills.cols["GST"] = "D.CGST + D.SGST + D.IGST + D.UTT";  // any part missing: no GST
    if (const QString st = settTypeFilter(in, "D.SETTNO"); !st.isEmpty()) bills.where << st;
    sets.push_back(bills);
    return unionOf(sets);
}

QString foChargesSql(const Session& session, const TurnoverReportInputs& in)
{
    std::vector<ChargeSource> sets;
    sets.push_back(foTrades(session, in, in.summaryTable ? QStringLiteral("FOTRNMAST_SUMM") : QStringLiteral("FOTRNMAST"), false));
    sets.push_back(foTrades(session, in, QStringLiteral("FOCTRNMAST"), true));

    // Bills: every bill, whatever its settlement (the bill table has none).
    ChargeSource bills = ownerClientRows(session, in, session.table("FOBILL"), "FB", "CLIENTID", "BDATE");
    bills.cols["EXCH"] = foLabel(in, "FB.EXCHANGE");
    billCharges(bills, "FB", "FB.STTAMT", "COALESCE(FB.TAX2, 0) + COALESCE(FB.TAX3, 0)");
    sets.push_back(bills);

    ChargeSource charges = ownerClientRows(session, in, session.table("CUST_FOCHARGES"), "CF", "CLIENTCD", "TRADE_DATE");
    charges.cols["EXCH"] = foLabel(in, QString());
    charges.cols["STAMP_FUT"] = "CF.STAMP_DUTY";
    charges.cols["TAX1_FUT"] = "CF.SEBI_CHRG";
    charges.cols["NSETAX_FUT"] = "CF.TRXN_CHRG";
    custodialGst(charges, "CF");
    sets.push_back(charges);

    ChargeSource stt = ownerClientRows(session, in, session.table("PARTYTRN"), "L", "PARTY_CD", "VALUE_DATE");
    stt.cols["EXCH"] = foLabel(in, "L.EXCHANGE");
    stt.cols["STT_FUT"] = "COALESCE(L.DEBIT, 0)";
    stt.where << "L.BILLNO = 'FSTTZ'" << "COALESCE(L.CREDIT, 0) = 0";
    sets.push_back(stt);
    return unionOf(sets);
}

QString currencyChargesSql(const Session& session, const TurnoverReportInputs& in)
{
    std::vector<ChargeSource> sets;
    sets.push_back(currencyTrades(session, in, QStringLiteral("CUTRNMAST"), true));
    sets.push_back(currencyTrades(session, in, QStringLiteral("CUCTRNMAST"), false));

    ChargeSource charges;
    charges.cols["EXCH"] = currencyLabel(in, "CC.EXCHANGE");
    charges.cols["DT"] = "CC.TRADE_DATE";
    charges.cols["CODE"] = "PP.PAR_CODE";
    clientColumns(charges, "PP", "PP.BRANCHIND");
    charges.cols["FUT_BROK"] = "CASE WHEN SUBSTR(CC.CONTNAME, 1, 3) = 'FUT' THEN COALESCE(CC.TOTAL_BROK, 0) ELSE 0 END";
    charges.cols["OPT_BROK"] = "CASE WHEN SUBSTR(CC.CONTNAME, 1, 3) = 'OPT' THEN COALESCE(CC.TOTAL_BROK, 0) ELSE 0 END";
    charges.cols["STAMP_FUT"] = "CC.CUST_STAMP";
    charges.cols["TAX1_FUT"] = "CC.CUST_SEBI";
    charges.cols["NSETAX_FUT"] = "CC.CUST_TRXN";
    custodialGst(charges, "CC");
    charges.from = QStringLiteral("%1 CC JOIN %2 PP ON PP.PAR_CODE = CC.CLIENTCD LEFT JOIN %3 B ON B.CODE = PP.BRANCHIND")
                       .arg(currencyTable(in, "CUST_CUCHARGES"), currencyTable(in, "CUPARTYMST"), session.table("BRANCHMST"));
    charges.where << dateRange("CC.TRADE_DATE") << kNotPools.arg("CC.CLIENTCD") << clientFilters(in, "PP", true)
                  << QStringLiteral("CC.CLIENTCD NOT IN (SELECT X.COMCMID FROM %1 X WHERE X.COMCMID IS NOT NULL)")
                         .arg(currencyTable(in, "CUPARA"));
    sets.push_back(charges);

    ChargeSource bills = ownerClientRows(session, in, currencyTable(in, "CUBILL"), "CB", "CLIENTID", "BDATE");
    bills.cols["EXCH"] = currencyLabel(in, "CB.EXCHANGE");
    billCharges(bills, "CB", QString(), "COALESCE(CB.TAX2, 0) + COALESCE(CB.TAX3, 0) + COALESCE(CB.TAX4, 0)");
    sets.push_back(bills);
    return unionOf(sets);
}

namespace {

struct Sum {
    const char* heading;
    const char* value;  // over the union U
};

const std::vector<Sum>& sums()
{
    static const std::vector<Sum> s = {
        {"Jobb Buy Turn", "SUM(U.J_B_TURN)"},
        {"Jobb Sell Turn", "SUM(U.J_S_TURN)"},
        {"Jobb Turn", "SUM(U.JOB_TURN)"},
        {"Delv Buy Turn", "SUM(U.D_B_TURN)"},
        {"Delv Sell  Turn", "SUM(U.D_S_TURN)"},
        {"Delv Turn", "SUM(U.DELV_TURN)"},
        {"Jobb_Brok", "SUM(U.JOBB_BROK)"},
        {"Delv Brok", "SUM(U.DELV_BROK)"},
        {"Fut Buy Turn", "SUM(U.FUT_B_TURN)"},
        {"Fut Sell Turn", "SUM(U.FUT_S_TURN)"},
        {"Fut Turn", "SUM(U.FUT_TURN)"},
        {"Opt Buy Turn", "SUM(U.OPT_B_TURN)"},
        {"Opt Sell Turn", "SUM(U.OPT_S_TURN)"},
        {"Opt Turn", "SUM(U.OPT_TURN)"},
        {"Fut Brok", "SUM(U.FUT_BROK)"},
        {"Opt Brok", "SUM(U.OPT_BROK)"},
        {"Total Turnover", "SUM(U.JOB_TURN) + SUM(U.DELV_TURN) + SUM(U.FUT_TURN) + SUM(U.OPT_TURN)"},
        {"Total Brok", "SUM(U.JOBB_BROK) + SUM(U.DELV_BROK) + SUM(U.FUT_BROK) + SUM(U.OPT_BROK)"},
        {"STTAMT_CM", "SUM(U.STTAMT)"},
        {"STAMPDUTY_CM", "SUM(U.STAMPDUTY)"},
        {"SEBI_CM", "SUM(U.TAX1)"},
        {"NSETAX_CM", "SUM(U.NSETAX)"},
        {"OTH_CM", "SUM(U.TAX2) + SUM(U.TAX3)"},
        {"GST_CM", "SUM(U.GST)"},
        {"STTAMT_FUT", "SUM(U.STT_FUT)"},
        {"STTAMT_OPT", "SUM(U.STT_OPT)"},
        {"TOTAL STT", "SUM(U.STT_FUT) + SUM(U.STT_OPT)"},
        {"STAMP_FUT", "SUM(U.STAMP_FUT)"},
        {"STAMP_OPT", "SUM(U.STAMP_OPT)"},
        {"TOTAL STAMP", "SUM(U.STAMP_FUT) + SUM(U.STAMP_OPT)"},
        {"SEBI_FUT", "SUM(U.TAX1_FUT)"},
        {"SEBI_OPT", "SUM(U.TAX1_OPT)"},
        {"TOTAL SEBI", "SUM(U.TAX1_FUT) + SUM(U.TAX1_OPT)"},
        {"NSETAX_FUT", "SUM(U.NSETAX_FUT)"},
        {"NSETAX_OPT", "SUM(U.NSETAX_OPT)"},
        {"TOTAL NSETAX", "SUM(U.NSETAX_FUT) + SUM(U.NSETAX_OPT)"},
        {"OTH_FUT", "SUM(U.OTH_FUT)"},
        {"OTH_OPT", "SUM(U.OTH_OPT)"},
        {"TOTAL OTHER", "SUM(U.OTH_FUT) + SUM(U.OTH_OPT)"},
        {"GST_FUT", "SUM(U.GST_FUT)"},
        {"GST_OPT", "SUM(U.GST_OPT)"},
        {"TOTAL GST", "SUM(U.GST_FUT) + SUM(U.GST_OPT)"},
    };
    return s;
}

}  // namespace

QStringList chargesAmountHeadings()
{
    QStringList out;
    for (const Sum& s : sums()) out << QString::fromLatin1(s.heading);
    return out;
}

TurnoverRows turnoverWithCharges(Session& session, const TurnoverReportInputs& in)
{
    requireDates(in);
    const auto g = chargesGrouping(in.reportType);
    if (!g) throw supv::Refusal(QStringLiteral("Unknown report type \"%1\"").arg(in.reportType));

    const QString& seg = in.segment;
    const bool cash = seg == QLatin1String("All") || seg == QLatin1String("Cash+FO") || seg == QLatin1String("Cash");
    const bool fo = seg == QLatin1String("All") || seg == QLatin1String("Cash+FO") || seg == QLatin1String("FO");
    const bool currency = seg == QLatin1String("All") || seg == QLatin1String("Currency");
    if (!cash && !fo && !currency) throw supv::Refusal(QStringLiteral("Unknown segment type \"%1\"").arg(seg));
    if (currency) requireCurrencyLink(in);

    QStringList parts;
    if (cash) parts << cashChargesSql(session, in);
    if (fo) parts << foChargesSql(session, in);
    if (currency) parts << currencyChargesSql(session, in);

    QStringList select, keys, order, headings;
    std::vector<CellKind> kinds;
    for (const LeadingColumn& c : g->leading) {
        select << QStringLiteral("U.%1").arg(c.column);
        keys << QStringLiteral("U.%1").arg(c.column);
        headings << c.heading;
        kinds.push_back(c.column == QLatin1String("DT") ? CellKind::Date : CellKind::Text);
    }
    for (const QString& o : g->orderBy) order << QStringLiteral("U.%1 NULLS LAST").arg(o);
    for (const Sum& s : sums()) {
        select << QString::fromLatin1(s.value);
        headings << QString::fromLatin1(s.heading);
        kinds.push_back(CellKind::Number);
    }
    const QString sql = QStringLiteral("SELECT %1 FROM (%2) U GROUP BY %3 ORDER BY %4")
                            .arg(select.join(QStringLiteral(", ")), parts.join(QStringLiteral(" UNION ALL ")),
                                 keys.join(QStringLiteral(", ")), order.join(QStringLiteral(", ")));
    return readRows(session.db(), sql, reportBinds(in), headings, kinds, int(g->leading.size()));
}

}  // namespace tamvex::turnover
