#include "turnover/combined/TurnoverWithCharges.h"

#include <map>

#include "core/screen/ScreenSupport.h"
#include "core/session/Session.h"
#include "turnover/combined/ReportGroupings.h"
#include "turnover/combined/TurnoverFilters.h"
#include "turnover/combined/TurnoverFrame.h"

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
    QString where;  // conditions, each " AND ..." after the first
};

QString render(const ChargeSource& s)
{
    QStringList select;
    for (const QString& c : chargeRowColumns()) {
        const auto it = s.cols.find(c);
        select << QStringLiteral("%1 AS %2").arg(it == s.cols.end() ? QStringLiteral("0") : it->second, c);
    }
    return QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(select.join(QStringLiteral(", ")), s.from, s.where);
}

QString unionOf(const std::vector<ChargeSource>& sets)
{
    QStringList parts;
    for (const ChargeSource& s : sets) parts << render(s);
    return parts.join(QStringLiteral(" UNION ALL "));
}

QString foLabel(const TurnoverOptions& o, const QString& exchange)
{
    if (o.allExchange) return QStringLiteral("'All'");
    return exchange.isEmpty() ? QStringLiteral("'NFO'") : QStringLiteral("COALESCE(%1, 'NFO')").arg(exchange);
}

QString currencyLabel(const TurnoverOptions& o, const QString& exchange)
{
    if (o.allExchange) return QStringLiteral("'All'");
    return QStringLiteral("CONCAT(%1, '-SX')").arg(exchange);
}

QString gstOf(const QString& a)
{
    return QStringLiteral("COALESCE(%1.CGST, 0) + COALESCE(%1.SGST, 0) + COALESCE(%1.IGST, 0) + COALESCE(%1.UTT, 0)").arg(a);
}

// The row set of `table` (alias `a`) with its date and client columns from client master `p`
// (joined on `code`; outer for `left`) and branch master B, and the conditions every row set
// has: the date range, no pool account, the client boxes and "Without TM".
ChargeSource clientRows(Session& session, const TurnoverOptions& o, Binds& binds, const QString& table, const QString& a,
                        const QString& code, const QString& date, const QString& master, const QString& p, bool left)
{
    ChargeSource s;
    const QString codeColumn = a + QLatin1Char('.') + code;
    s.cols["DT"] = a + QLatin1Char('.') + date;
    s.cols["CODE"] = p == QLatin1String("PP") ? QStringLiteral("PP.PAR_CODE") : codeColumn;
    s.cols["NAME"] = p + QStringLiteral(".PAR_NAME");
    s.cols["BR"] = left ? QStringLiteral("COALESCE(%1.BRANCHIND, 'HO')").arg(p) : p + QStringLiteral(".BRANCHIND");
    s.cols["RMCODE"] = QStringLiteral("COALESCE(%1.RMCODE, 'RM')").arg(p);
    s.cols["REGIONCODE"] = QStringLiteral("COALESCE(B.REGIONCODE, 'RO')");
    s.from = QStringLiteral("%1 %2 %3JOIN %4 %5 ON %5.PAR_CODE = %6 LEFT JOIN %7 B ON B.CODE = %5.BRANCHIND")
                 .arg(table, a, left ? QStringLiteral("LEFT ") : QString(), master, p, codeColumn,
                      session.table(QStringLiteral("BRANCHMST")));
    s.where = dateRange(o, s.cols["DT"], binds) + QStringLiteral(" AND %1 NOT IN ('CNSE', 'CBSE')").arg(codeColumn) +
              clientConditions(o, p, binds);
    return s;
}

// The same over the owner's client master, leaving the station accounts out.
ChargeSource ownerRows(Session& session, const TurnoverOptions& o, Binds& binds, const QString& table, const QString& a,
                       const QString& code, const QString& date, bool left = false)
{
    ChargeSource s = clientRows(session, o, binds, table, a, code, date, session.table(QStringLiteral("PARTYMST")), "P", left);
    s.where += notAmong(a + QLatin1Char('.') + code, session.table(QStringLiteral("STNMAST")), QStringLiteral("ACCODE"));
    return s;
}

// A cash trade row set (trade book or custodial trades), alias T; delivery by the new
// brokerage type, else the brokerage type.
ChargeSource cashTrades(Session& session, const TurnoverOptions& o, Binds& binds, const QString& table)
{
    ChargeSource s = ownerRows(session, o, binds, session.table(table), "T", "TRN_CLIENTCD", "TRN_DATE");
    const QString dl = QStringLiteral("COALESCE(T.NEWBROKTYPE, T.TRN_BROKTYPE) = 'DL'");
    const QString v = QStringLiteral("ABS(T.TRN_QTY * T.TRN_MKTRATE)");
    s.cols["EXCH"] = cashLabel(o, "T.TRN_SETTNO");
    s.cols["JOB_TURN"] = QStringLiteral("CASE WHEN %1 THEN 0 ELSE %2 END").arg(dl, v);
    s.cols["DELV_TURN"] = QStringLiteral("CASE WHEN %1 THEN %2 ELSE 0 END").arg(dl, v);
    s.cols["JOBB_BROK"] = QStringLiteral("CASE WHEN %1 THEN 0 ELSE T.TRN_BROK END").arg(dl);
    s.cols["DELV_BROK"] = QStringLiteral("CASE WHEN %1 THEN T.TRN_BROK ELSE 0 END").arg(dl);
    s.cols["J_B_TURN"] = QStringLiteral("CASE WHEN %1 THEN 0 WHEN T.TRN_QTY > 0 THEN %2 ELSE 0 END").arg(dl, v);
    s.cols["J_S_TURN"] = QStringLiteral("CASE WHEN %1 THEN 0 WHEN T.TRN_QTY < 0 THEN %2 ELSE 0 END").arg(dl, v);
    s.cols["D_B_TURN"] = QStringLiteral("CASE WHEN %1 AND T.TRN_QTY > 0 THEN %2 ELSE 0 END").arg(dl, v);
    s.cols["D_S_TURN"] = QStringLiteral("CASE WHEN %1 AND T.TRN_QTY < 0 THEN %2 ELSE 0 END").arg(dl, v);
    s.where += settlementTypeCondition(o, "T.TRN_DELVSETTNO", binds);
    return s;
}

// Turnover, brokerage and the buy/sell splits of a derivative trade (alias `a`) by class; a
// turnover that comes out empty counts 0; no brokerage when `brok` is empty.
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
// its number ("F", "O"; any other bill adds nothing); `stt` and `other` its STT and other
// charges (no STT column when `stt` is empty).
void billCharges(ChargeSource& s, const QString& a, const QString& stt, const QString& other)
{
    for (const auto& [letter, suffix] : {std::pair{"F", "_FUT"}, std::pair{"O", "_OPT"}}) {
        const QString when = QStringLiteral("CASE WHEN SUBSTR(%1.BILLNO, 1, 1) = '%2' THEN %3 ELSE 0 END").arg(a, QLatin1String(letter));
        const QString sfx = QString::fromLatin1(suffix);
        if (!stt.isEmpty()) s.cols["STT" + sfx] = when.arg(stt);
        s.cols["STAMP" + sfx] = when.arg(a + ".STAMP");
        s.cols["TAX1" + sfx] = when.arg(a + ".TAX1");
        s.cols["NSETAX" + sfx] = when.arg(a + ".NSETAX");
        s.cols["OTH" + sfx] = when.arg(other);
        s.cols["GST" + sfx] = when.arg(gstOf(a));
    }
}

// The GST of a custodial charge row (alias `a`) split by the contract's first letter.
void custodialGst(ChargeSource& s, const QString& a)
{
    s.cols["GST_FUT"] = QStringLiteral("CASE WHEN SUBSTR(%1.CONTNAME, 1, 1) = 'F' THEN %2 ELSE 0 END").arg(a, gstOf(a));
    s.cols["GST_OPT"] = QStringLiteral("CASE WHEN SUBSTR(%1.CONTNAME, 1, 1) = 'O' THEN %2 ELSE 0 END").arg(a, gstOf(a));
}

// An F&O trade row set (trade book or custodial trades), alias F; codes missing from the
// client master stay (branch "HO", RM "RM", region "RO").
ChargeSource foTrades(Session& session, const TurnoverOptions& o, Binds& binds, const QString& table, bool custodial)
{
    ChargeSource s = clientRows(session, o, binds, session.table(table), "F", "CLIENTCODE", "TRADE_DATE",
                                session.table(QStringLiteral("PARTYMST")), "P", true);
    s.cols["EXCH"] = foLabel(o, custodial ? QString() : QStringLiteral("F.EXCHANGE"));
    const QString value = QStringLiteral("ABS(F.TRN_QTY * %1)").arg(turnoverPrice(o, "F"));
    derivativeColumns(s, "F", value, value, "COALESCE(F.TRN_BROK, 0)");
    const bool pelko = o.companyName.startsWith(QLatin1String("PELKO"));
    s.where += QStringLiteral(" AND COALESCE(F.TRADESTATUS, ' ') NOT IN %1").arg(pelko ? "('BF', 'CF', 'CL')" : "('BF', 'CF')") +
               notAmong("F.CLIENTCODE", session.table(QStringLiteral("PARA")), "FOCMID");
    if (custodial) s.where += " AND COALESCE(F.EXCHANGE, 'NFO') IN ('NFO', 'BFO')";
    return s;
}

// A currency trade row set (trade book or custodial trades), alias C, clients of the
// currency database's client master PP; futures on the trade price, options on the
// turnover price, both times the contract multiplier.
ChargeSource currencyTrades(Session& session, const TurnoverOptions& o, Binds& binds, const QString& table, bool brokerage)
{
    ChargeSource s = clientRows(session, o, binds, currencyTable(session, o, table), "C", "CLIENTCODE", "TRADE_DATE",
                                currencyTable(session, o, "CUPARTYMST"), "PP", false);
    s.cols["EXCH"] = currencyLabel(o, "C.EXCHANGE");
    derivativeColumns(s, "C", "ABS(C.TRN_QTY * C.TRADEPRICE * C.MULTIPLIER)",
                      QStringLiteral("ABS(C.TRN_QTY * %1 * C.MULTIPLIER)").arg(turnoverPrice(o, "C")),
                      brokerage ? QStringLiteral("COALESCE(C.TRN_BROK, 0)") : QString());
    s.where += " AND C.TRADEPRICE <> 0 AND COALESCE(C.TRADESTATUS, ' ') NOT IN ('BF', 'CF')" +
               notAmong("C.CLIENTCODE", currencyTable(session, o, "CUPARA"), "COMCMID");
    return s;
}

}  // namespace

QString GetQryCashCharges(Session& session, const TurnoverOptions& o, Binds& binds)
{
    std::vector<ChargeSource> sets;
    sets.push_back(cashTrades(session, o, binds, o.summaryTable ? QStringLiteral("TRNMAST_SUMM") : QStringLiteral("TRNMAST")));
    sets.back().where += " AND COALESCE(T.TRN_TRNTYPE, ' ') <> 'Z'";
    sets.push_back(cashTrades(session, o, binds, QStringLiteral("TRNMAST_CUST")));

    ChargeSource bills = ownerRows(session, o, binds, session.table("DELV100"), "D", "CLIENTCD", "TDATE");
    bills.cols["EXCH"] = cashLabel(o, "D.SETTNO");
    for (const char* c : {"STTAMT", "STAMPDUTY", "TAX1", "TAX2", "TAX3", "NSETAX"})
        bills.cols[QString::fromLatin1(c)] = QStringLiteral("D.") + QLatin1String(c);
    bills.cols["GST"] = "D.CGST + D.SGST + D.IGST + D.UTT";  // any part missing: no GST
    bills.where += settlementTypeCondition(o, "D.SETTNO", binds);
    sets.push_back(bills);
    return unionOf(sets);
}

QString GetQryFOCharges(Session& session, const TurnoverOptions& o, Binds& binds)
{
    std::vector<ChargeSource> sets;
    sets.push_back(foTrades(session, o, binds, o.summaryTable ? QStringLiteral("FOTRNMAST_SUMM") : QStringLiteral("FOTRNMAST"), false));
    sets.push_back(foTrades(session, o, binds, QStringLiteral("FOCTRNMAST"), true));

    // Bills: every bill, whatever its settlement (the bill table has none).
    ChargeSource bills = ownerRows(session, o, binds, session.table("FOBILL"), "FB", "CLIENTID", "BDATE");
    bills.cols["EXCH"] = foLabel(o, "FB.EXCHANGE");
    billCharges(bills, "FB", "FB.STTAMT", "COALESCE(FB.TAX2, 0) + COALESCE(FB.TAX3, 0)");
    sets.push_back(bills);

    // Custodial charges: stamp, SEBI and transaction charges as futures whatever the contract.
    ChargeSource charges = ownerRows(session, o, binds, session.table("CUST_FOCHARGES"), "CF", "CLIENTCD", "TRADE_DATE");
    charges.cols["EXCH"] = foLabel(o, QString());
    charges.cols["STAMP_FUT"] = "CF.STAMP_DUTY";
    charges.cols["TAX1_FUT"] = "CF.SEBI_CHRG";
    charges.cols["NSETAX_FUT"] = "CF.TRXN_CHRG";
    custodialGst(charges, "CF");
    sets.push_back(charges);

    ChargeSource stt = ownerRows(session, o, binds, session.table("PARTYTRN"), "L", "PARTY_CD", "VALUE_DATE");
    stt.cols["EXCH"] = foLabel(o, "L.EXCHANGE");
    stt.cols["STT_FUT"] = "COALESCE(L.DEBIT, 0)";
    stt.where += " AND L.BILLNO = 'FSTTZ' AND COALESCE(L.CREDIT, 0) = 0";
    sets.push_back(stt);
    return unionOf(sets);
}

QString GetQryCurrencyCharges(Session& session, const TurnoverOptions& o, Binds& binds)
{
    std::vector<ChargeSource> sets;
    sets.push_back(currencyTrades(session, o, binds, QStringLiteral("CUTRNMAST"), true));
    sets.push_back(currencyTrades(session, o, binds, QStringLiteral("CUCTRNMAST"), false));

    ChargeSource charges = clientRows(session, o, binds, currencyTable(session, o, "CUST_CUCHARGES"), "CC", "CLIENTCD",
                                      "TRADE_DATE", currencyTable(session, o, "CUPARTYMST"), "PP", false);
    charges.cols["EXCH"] = currencyLabel(o, "CC.EXCHANGE");
    charges.cols["FUT_BROK"] = "CASE WHEN SUBSTR(CC.CONTNAME, 1, 3) = 'FUT' THEN COALESCE(CC.TOTAL_BROK, 0) ELSE 0 END";
    charges.cols["OPT_BROK"] = "CASE WHEN SUBSTR(CC.CONTNAME, 1, 3) = 'OPT' THEN COALESCE(CC.TOTAL_BROK, 0) ELSE 0 END";
    charges.cols["STAMP_FUT"] = "CC.CUST_STAMP";
    charges.cols["TAX1_FUT"] = "CC.CUST_SEBI";
    charges.cols["NSETAX_FUT"] = "CC.CUST_TRXN";
    custodialGst(charges, "CC");
    charges.where += notAmong("CC.CLIENTCD", currencyTable(session, o, "CUPARA"), "COMCMID");
    sets.push_back(charges);

    ChargeSource bills = ownerRows(session, o, binds, currencyTable(session, o, "CUBILL"), "CB", "CLIENTID", "BDATE");
    bills.cols["EXCH"] = currencyLabel(o, "CB.EXCHANGE");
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

TurnoverRowSet turnoverWithCharges(Session& session, const TurnoverOptions& o)
{
    const auto g = chargesGrouping(o.reportType);
    if (!g) throw kit::Refusal(QStringLiteral("Unknown report type \"%1\"").arg(o.reportType));
    const QString& seg = o.segment;
    const bool all = seg == QLatin1String("All");
    const bool cash = all || seg == QLatin1String("Cash+FO") || seg == QLatin1String("Cash");
    const bool fo = all || seg == QLatin1String("Cash+FO") || seg == QLatin1String("FO");
    const bool currency = all || seg == QLatin1String("Currency");
    if (!cash && !fo && !currency) throw kit::Refusal(QStringLiteral("Unknown segment type \"%1\"").arg(seg));

    Binds binds;
    QStringList parts;
    if (cash) parts << GetQryCashCharges(session, o, binds);
    if (fo) parts << GetQryFOCharges(session, o, binds);
    if (currency) parts << GetQryCurrencyCharges(session, o, binds);

    QStringList select, keys, order, headings;
    std::vector<TurnoverColumn> kinds;
    for (const LeadingColumn& c : g->leading) {
        select << QStringLiteral("U.%1").arg(c.column);
        keys << QStringLiteral("U.%1").arg(c.column);
        headings << c.heading;
        kinds.push_back(c.column == QLatin1String("DT") ? TurnoverColumn::Date : TurnoverColumn::Text);
    }
    for (const QString& c : g->orderBy) order << QStringLiteral("U.%1 NULLS LAST").arg(c);
    for (const Sum& s : sums()) {
        select << QString::fromLatin1(s.value);
        headings << QString::fromLatin1(s.heading);
        kinds.push_back(TurnoverColumn::Number);
    }
    const QString sql = QStringLiteral("SELECT %1 FROM (%2) U GROUP BY %3 ORDER BY %4")
                            .arg(select.join(QStringLiteral(", ")), parts.join(QStringLiteral(" UNION ALL ")),
                                 keys.join(QStringLiteral(", ")), order.join(QStringLiteral(", ")));
    return readTurnoverRows(session, sql, binds, headings, kinds);
}

}  // namespace tamvex::turnover
