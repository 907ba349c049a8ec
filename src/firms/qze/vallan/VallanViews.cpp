#include "firms/qze/vallan/VallanViews.h"

#include <QStringList>

#include "platform/db/Names.h"

namespace tamvex::qze::vallan {

namespace {

QString vk(const char* name) { return QString::fromLatin1(name); }

// The tables of one back office: the equity one (SYSADM) or the currency one (CURR).
struct Books {
    QString ledger, master, para, bills;
    QString sys(const char* table) const { return qualified(vk("SYSADM"), vk(table)); }
};

Books equityBooks()
{
    const QString s = vk("SYSADM");
    return {qualified(s, vk("PARTYTRN")), qualified(s, vk("PARTYMST")), qualified(s, vk("PARA")), QString()};
}

Books currencyBooks()
{
    const QString c = vk("CURR");
    return {qualified(c, vk("PARTYTRN")), qualified(c, vk("CUPARTYMST")),
            QStringLiteral("(SELECT * FROM %1 WHERE EXCHANGE = 'NSE')").arg(qualified(c, vk("CUPARA"))), qualified(c, vk("CUBILL"))};
}

// A: the ledger credits of the account that the parameters name in `column`.
QString accountLine(const Books& b, const char* column, const QString& filter)
{
    return QStringLiteral("SELECT P.PAR_CODE AS ACODE, P.PAR_NAME AS ANAME, 0 AS DEBIT, SUM(T.CREDIT) AS CREDIT"
                          " FROM %1 T JOIN %2 P ON P.PAR_CODE = T.PARTY_CD WHERE T.PARTY_CD IN (SELECT K.%3 FROM %4 K) AND %5"
                          " GROUP BY P.PAR_CODE, P.PAR_NAME")
        .arg(b.ledger, b.master, QLatin1String(column), b.para, filter);
}

// B: the credits of the tax control accounts, once per TAX_DETAIL row that names them. The
// accounts are looked up first, so the ledger is read by account, not scanned.
QString taxLines(const Books& b, const QString& filter, const QString& taxFilter)
{
    return QStringLiteral("SELECT T.PARTY_CD AS ACODE, P.PAR_NAME AS ANAME, 0 AS DEBIT, SUM(T.CREDIT) AS CREDIT FROM %1 T JOIN %2 X ON X.CONTROLAC = T.PARTY_CD"
                          " JOIN %3 P ON P.PAR_CODE = T.PARTY_CD WHERE %4%5 AND T.PARTY_CD IN (SELECT CONTROLAC FROM %2)"
                          " GROUP BY T.PARTY_CD, P.PAR_NAME")
        .arg(b.ledger, b.sys("TAX_DETAIL"), b.master, filter, taxFilter.isEmpty() ? QString() : QStringLiteral(" AND ") + taxFilter);
}

// C: the credits of the GST expense accounts.
QString gstLines(const Books& b, const QString& filter)
{
    return QStringLiteral("SELECT T.PARTY_CD AS ACODE, P.PAR_NAME AS ANAME, 0 AS DEBIT, SUM(T.CREDIT) AS CREDIT FROM %1 T JOIN %2 P ON P.PAR_CODE = T.PARTY_CD"
                          " WHERE %3 AND P.PAR_CODE LIKE '%GST-%' AND P.GROUPCODE = 'Expenditure' AND T.PARTY_CD IN (SELECT G.PAR_CODE"
                          " FROM %2 G WHERE G.PAR_CODE LIKE '%GST-%' AND G.GROUPCODE = 'Expenditure') GROUP BY T.PARTY_CD, P.PAR_NAME")
        .arg(b.ledger, b.master, filter);
}

// D: the clients' nets per bill date and client, the firm's own code K counting 0.
QString clientLine(const QString& bills, const char* date, const char* client, const char* amount, const QString& filter,
                   const QString& masterJoin, const QString& para, const char* ownCode)
{
    return QStringLiteral("SELECT NULL AS ACODE, 'Client' AS ANAME, ABS(SUM(CASE WHEN G.N < 0 THEN G.N ELSE 0 END)) AS DEBIT,"
                          " SUM(CASE WHEN G.N >= 0 THEN G.N ELSE 0 END) AS CREDIT"
                          " FROM (SELECT B.%1, B.%2, K.%3, SUM(CASE WHEN B.%2 = K.%3 THEN 0 ELSE B.%4 END) AS N"
                          " FROM %5 B%6 CROSS JOIN %7 K WHERE %8 GROUP BY B.%1, B.%2, K.%3) G")
        .arg(QLatin1String(date), QLatin1String(client), QLatin1String(ownCode), QLatin1String(amount), bills,
             masterJoin.isEmpty() ? QString() : QStringLiteral(" JOIN %1 P ON P.PAR_CODE = B.%2").arg(masterJoin, QLatin1String(client)),
             para, filter);
}

// E: the clearing code's net of the day's bills beginning with `letter`.
QString clearingLine(const QString& bills, const QString& master, const QString& para, const char* ownCode, const char* letter,
                     bool option)
{
    return QStringLiteral("SELECT G.K AS ACODE, '%1' AS ANAME, %2 AS DEBIT, CASE WHEN G.N >= 0 THEN G.N ELSE 0 END AS CREDIT FROM (SELECT K.%3 AS K,"
                          " SUM(CASE WHEN B.CLIENTID = K.%3 THEN B.NETAMT ELSE 0 END) AS N FROM %4 B JOIN %5 P ON P.PAR_CODE = B.CLIENTID"
                          " CROSS JOIN %6 K WHERE B.BDATE = :D AND B.BILLNO LIKE '%7%' GROUP BY K.%3) G")
        .arg(option ? vk("CLEARING OPTION") : vk("CLEARING FUTURE"),
             option ? vk("CASE WHEN G.N < 0 THEN G.N ELSE 0 END") : vk("CASE WHEN G.N < 0 THEN ABS(G.N) ELSE 0 END"),
             QLatin1String(ownCode), bills, master, para, QLatin1String(letter));
}

// F: the obligation of a clearing account: its positive debits and credits.
QString obligationLine(const Books& b, const QString& accounts, const QString& filter, bool withMaster)
{
    return QStringLiteral("SELECT T.PARTY_CD AS ACODE, 'MEMBER OBLIGATION NSE' AS ANAME, SUM(CASE WHEN T.DEBIT > 0 THEN T.DEBIT ELSE 0 END) AS DEBIT,"
                          " SUM(CASE WHEN T.CREDIT > 0 THEN T.CREDIT ELSE 0 END) AS CREDIT FROM %1 T%2 WHERE T.PARTY_CD IN (%3) AND %4"
                          " GROUP BY T.PARTY_CD")
        .arg(b.ledger, withMaster ? QStringLiteral(" JOIN %1 P ON P.PAR_CODE = T.PARTY_CD").arg(b.master) : QString(), accounts, filter);
}

// G: the settlement's brokerage (of one brokerage type, or all), on the brokerage account.
QString brokerageLine(const Books& b, const char* name, const char* type)
{
    return QStringLiteral("SELECT K.BROKACCOUNT AS ACODE, '%1' AS ANAME, 0 AS DEBIT, (SELECT SUM(R.TRN_BROK) FROM %2 R"
                          " WHERE R.TRN_SETTNO = :S%3) AS CREDIT FROM %4 K WHERE EXISTS (SELECT 1 FROM %5 T WHERE T.PARTY_CD = K.BROKACCOUNT)"
                          " AND EXISTS (SELECT 1 FROM %6 P WHERE P.PAR_CODE = K.BROKACCOUNT)")
        .arg(QLatin1String(name), b.sys("TRNMAST"),
             type ? QStringLiteral(" AND R.TRN_BROKTYPE = '%1'").arg(QLatin1String(type)) : QString(), b.para, b.ledger, b.master);
}

// The lines numbered in their order, for the view to keep it.
QString numbered(const QStringList& lines)
{
    QStringList out;
    for (int i = 0; i < lines.size(); ++i)
        out << QStringLiteral("SELECT %1 AS LN, Q%1.ACODE, Q%1.ANAME, Q%1.DEBIT, Q%1.CREDIT FROM (%2) Q%1").arg(i + 1).arg(lines[i]);
    return out.join(QStringLiteral(" UNION ALL "));
}

// The account lines in their order (then by code), under the view's headings.
QString unionOf(const QStringList& lines, const char* nameHeading = "PAR_NAME")
{
    return QStringLiteral("SELECT U.ACODE AS BROKACCOUNT, U.ANAME AS %1, U.DEBIT, U.CREDIT FROM (%2) U ORDER BY U.LN, U.ACODE")
        .arg(QLatin1String(nameHeading), numbered(lines));
}

// The per-client view of a bills table.
QString detail(const char* code, const char* table, const char* client, const char* date, const char* amount, const QString& filter,
               const char* ownCode)
{
    const Books b = equityBooks();
    return QStringLiteral("SELECT B.%1 AS %2, P.PAR_NAME AS NAME, B.%3, CASE WHEN SUM(B.%4) < 0 THEN ABS(SUM(B.%4)) ELSE 0 END AS DEBIT,"
                          " CASE WHEN SUM(B.%4) >= 0 THEN SUM(B.%4) ELSE 0 END AS CREDIT FROM %5 B JOIN %6 P ON P.PAR_CODE = B.%1"
                          " WHERE %7 AND NOT EXISTS (SELECT 1 FROM %8 K WHERE K.%9 = B.%1) GROUP BY B.%1, B.%3, P.PAR_NAME ORDER BY B.%1, B.%3")
        .arg(QLatin1String(client), QLatin1String(code), QLatin1String(date), QLatin1String(amount), b.sys(table), b.master, filter, b.para,
             QLatin1String(ownCode));
}

}  // namespace

bool datedView(View view) { return view == View::Summary || view == View::Detail; }

std::optional<Builder> builderFor(View view, const QString& exchange)
{
    switch (view) {
    case View::Summary:
        if (exchange == QLatin1String("NSE")) return Builder::Nse;
        if (exchange == QLatin1String("CURR")) return Builder::Curr;
        return Builder::Fo;
    case View::Settno: return exchange == QLatin1String("PHY") ? Builder::Phy : Builder::Settno;
    case View::SettnoDetail: return Builder::SettnoDetail;
    case View::Detail:
        if (exchange == QLatin1String("FO")) return Builder::FoDetail;
        if (exchange == QLatin1String("BSE")) return Builder::BseDetail;
        if (exchange == QLatin1String("NSE")) return Builder::NseDetail;
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<VallanQuery> vallanQuery(const VallanOptions& o)
{
    const std::optional<Builder> builder = builderFor(o.view, o.exchange);
    if (!builder) return std::nullopt;
    const Books eq = equityBooks();
    const Binds dated{{vk("D"), o.date}};
    const Binds settled{{vk("S"), o.settNo}, {vk("EXCH"), o.exchange}};
    VallanQuery q;
    switch (*builder) {
    case Builder::Nse: {
        const QString f = vk("T.VALUE_DATE = :D AND T.SEGMENT NOT IN ('NFO', 'BFO', 'BSE')");
        q.sql = unionOf({accountLine(eq, "BROKACCOUNT", f), taxLines(eq, f, {}), gstLines(eq, f),
                         clientLine(eq.sys("DELV100"), "TDATE", "CLIENTCD", "BALANCE", vk("B.TDATE = :D"), eq.master, eq.para, "NSECODE"),
                         obligationLine(eq, QStringLiteral("SELECT S.CLGBANK FROM %1 S WHERE S.STN_CODE = 'N'").arg(eq.sys("STNMAST")),
                                        vk("T.VALUE_DATE = :D"), true)});
        q.binds = dated;
        break;
    }
    case Builder::Fo: {
        const QString f = vk("T.VALUE_DATE = :D AND T.SEGMENT = 'NFO'");
        const QString bills = eq.sys("FOBILL");
        q.sql = unionOf({accountLine(eq, "BROKACCOUNT", f), accountLine(eq, "NSETAXCD", f), taxLines(eq, f, vk("X.EXCHANGE = 'FO'")),
                         gstLines(eq, f), clientLine(bills, "BDATE", "CLIENTID", "NETAMT", vk("B.BDATE = :D"), eq.master, eq.para, "FOCLGBANK"),
                         clearingLine(bills, eq.master, eq.para, "FOCLGBANK", "F", false),
                         clearingLine(bills, eq.master, eq.para, "FOCLGBANK", "O", true)});
        q.binds = dated;
        break;
    }
    case Builder::Curr: {
        const Books cu = currencyBooks();
        const QString f = vk("T.VALUE_DATE = :D AND T.SEGMENT = 'NSE-SX'");
        q.sql = unionOf({accountLine(cu, "BROKACCOUNT", f), accountLine(cu, "STAMPDUTYCONTROL", f), accountLine(cu, "TAX1CONTROL", f),
                         accountLine(cu, "NSETAXCD", f), gstLines(cu, f),
                         clientLine(cu.bills, "BDATE", "CLIENTID", "NETAMT", vk("B.BDATE = :D"), cu.master, cu.para, "COMCLGBANK"),
                         clearingLine(cu.bills, cu.master, cu.para, "COMCMID", "D", false),
                         clearingLine(cu.bills, cu.master, cu.para, "COMCMID", "O", true)});
        q.binds = dated;
        break;
    }
    case Builder::Settno: {
        const QString f = vk("T.SETTNO = :S");
        // The tax control accounts of the exchange chosen on the screen.
        const QString lines =
            numbered({brokerageLine(eq, "DELIVERY_BROK", "DL"), brokerageLine(eq, "JOBBING_BROK", "NN"), taxLines(eq, f, vk("X.EXCHANGE = :EXCH")),
                      gstLines(eq, f), clientLine(eq.sys("DELV100"), "TDATE", "CLIENTCD", "BALANCE", vk("B.SETTNO = :S"), {}, eq.para, "NSECODE")});
        q.sql = QStringLiteral("WITH L AS (%1) SELECT U.ACODE AS BROKACCOUNT, U.ANAME AS DELIVERY_BROK, U.DEBIT, U.CREDIT FROM ("
                               "SELECT * FROM L UNION ALL SELECT 99, 'CLBANK', 'MEMBER OBLIGATION NSE',"
                               " CASE WHEN NVL(SUM(L.CREDIT), 0) > NVL(SUM(L.DEBIT), 0) THEN NVL(SUM(L.CREDIT), 0) - NVL(SUM(L.DEBIT), 0) ELSE 0 END,"
                               " CASE WHEN NVL(SUM(L.DEBIT), 0) > NVL(SUM(L.CREDIT), 0) THEN NVL(SUM(L.DEBIT), 0) - NVL(SUM(L.CREDIT), 0) ELSE 0 END"
                               " FROM L) U ORDER BY U.LN, U.ACODE")
                    .arg(lines);
        q.binds = settled;
        break;
    }
    case Builder::Phy: {
        // The typed settlement number is matched as it stands, never as a pattern.
        const QString f = vk("T.SETTNO = :S");
        q.sql = unionOf({brokerageLine(eq, "BROK", nullptr), taxLines(eq, f, vk("X.EXCHANGE LIKE 'N%'")), gstLines(eq, f),
                         clientLine(eq.sys("DELV100"), "TDATE", "CLIENTCD", "BALANCE", vk("B.SETTNO = :S"), {}, eq.para, "FOCLGBANK"),
                         obligationLine(eq, QStringLiteral("SELECT K.FOCLGBANK FROM %1 K").arg(eq.para), f, false)},
                        "BROK");
        q.binds = {{vk("S"), o.settNo}};
        break;
    }
    case Builder::FoDetail:
        q.sql = detail("AC_CODE", "FOBILL", "CLIENTID", "BDATE", "NETAMT", vk("B.BDATE = :D"), "FOCLGBANK");
        q.binds = dated;
        break;
    case Builder::NseDetail:
    case Builder::BseDetail:
        q.sql = detail("CODE", "DELV100", "CLIENTCD", "TDATE", "BALANCE",
                       *builder == Builder::NseDetail ? vk("B.TDATE = :D AND B.SETTNO LIKE 'N%'") : vk("B.TDATE = :D AND B.SETTNO LIKE 'B%'"),
                       "NSECODE");
        q.binds = dated;
        break;
    case Builder::SettnoDetail:
        q.sql = detail("CODE", "DELV100", "CLIENTCD", "TDATE", "BALANCE", vk("B.SETTNO = :S AND B.SETTNO LIKE 'N%'"), "NSECODE");
        q.binds = {{vk("S"), o.settNo}};
        break;
    }
    if (*builder == Builder::FoDetail || *builder == Builder::NseDetail || *builder == Builder::BseDetail || *builder == Builder::SettnoDetail) {
        q.debitCol = 4;
        q.creditCol = 5;
    }
    return q;
}

}  // namespace tamvex::qze::vallan
