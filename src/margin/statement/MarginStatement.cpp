#include "margin/statement/MarginStatement.h"

#include "core/session/Session.h"
#include "margin/pcr/PcrTables.h"

namespace tamvex::margin {

namespace {

QString dmy(const QDate& d) { return d.toString(QStringLiteral("dd-MM-yyyy")); }

std::optional<QString> settlementStarting(Session& session, const QString& kind, const QDate& date)
{
    if (!date.isValid()) return std::nullopt;
    const auto row = session.db().first(
        QStringLiteral("SELECT SETTNO FROM %1 WHERE PERIODFROM = :D AND SETTNO LIKE :K ORDER BY SETTNO LIMIT 1")
            .arg(session.table(QStringLiteral("SETTFILE"))),
        {{QStringLiteral("D"), date}, {QStringLiteral("K"), kind + QLatin1Char('%')}});
    if (!row) return std::nullopt;
    return row->text(0);
}

}  // namespace

QString statementPcrTable(const StatementOptions& o)
{
    const bool bse = o.exchangeCode == QLatin1String("B") && o.exchangeName == QLatin1String("MUMBAI STOCK EXCHANGE");
    return QString::fromLatin1(bse ? kDorvaPcrBse.name : kDorvaPcr.name);
}

bool pcrRowsExist(Session& session, const QString& pcrTable, const QDate& date)
{
    ensurePcrTables(session);
    return session.db()
        .first(QStringLiteral("SELECT 1 FROM %1 WHERE TDATE = :D LIMIT 1").arg(session.table(pcrTable)), {{QStringLiteral("D"), date}})
        .has_value();
}

Result statementRows(Session& session, const StatementOptions& o)
{
    ensurePcrTables(session);
    QString margin, mg13;
    switch (o.foMargin) {
    case FoMargin::Span: mg13 = QStringLiteral("D.MARGIN"); break;
    case FoMargin::SpanMtm: mg13 = QStringLiteral("D.MARGIN + D.MTMVALUE"); break;
    case FoMargin::Init: mg13 = QStringLiteral("D.INITMARGIN"); break;
    case FoMargin::InitMtm: mg13 = QStringLiteral("D.INITMARGIN + D.MTMVALUE"); break;
    }
    margin = mg13 + QStringLiteral(" + D.MG02_MARGIN");
    const QString holding = o.holdingRequired ? QStringLiteral("D.HOLDINGVAL") : QStringLiteral("0");
    const QString address = o.exchangeCode == QLatin1String("M")
                                ? QStringLiteral("P.PAR_ADD1, P.PAR_ADD2, P.PAR_ADD3, P.PAR_ADD4, P.PHNOS, P.PINCODE")
                                : QStringLiteral("P.PAR_ADD1, P.PAR_ADD2, P.PAR_ADD3, P.PAR_ADD4, P.PHNOS, P.CITY, P.STATE, P.PINCODE");
    Binds binds{{QStringLiteral("F"), o.previous.isValid() ? o.previous : o.today}, {QStringLiteral("T"), o.today}};
    QString client;
    if (!o.client.isEmpty()) {
        client = QStringLiteral(" AND D.CODE = :C");
        binds.push_back({QStringLiteral("C"), o.client});
    }
    return session.db().query(
        QStringLiteral("SELECT D.TDATE, D.CODE, D.NAME, %1 AS HOLDINGVAL, %2 AS MARGIN, %3 AS MG13, D.NSEBAL + D.FOBAL AS FINANCIAL,"
                       " D.NSEBAL + D.FOBAL%4 AS TOTAL, D.SEC_VALUE, D.MG02_MARGIN, %5 FROM %6 D LEFT JOIN %7 P ON P.PAR_CODE = D.CODE"
                       " WHERE D.TDATE BETWEEN :F AND :T%8 ORDER BY D.CODE, D.TDATE")
            .arg(holding, margin, mg13, o.holdingRequired ? QStringLiteral(" + D.HOLDINGVAL") : QString(), address,
                 session.table(statementPcrTable(o)), session.table(QStringLiteral("PARTYMST")), client),
        binds);
}

namespace {

Report marginLayout(const StatementOptions& o)
{
    Report r;
    r.title = QStringLiteral("Clientwise Margin Report");
    if (o.mg2Format)
        r.headerLines = {QStringLiteral("Trade Date T (%1)").arg(dmy(o.today)),
                         QStringLiteral("Prev. Date : T -1 (%1)").arg(dmy(o.previous))};
    else
        r.headerLines = {QStringLiteral("%1   Date : %2   Previous Day : %3").arg(o.exchangeName, dmy(o.today), dmy(o.previous))};
    const QString place = o.exchangeCode == QLatin1String("M") ? QStringLiteral("{PINCODE}") : QStringLiteral("{CITY} {STATE} {PINCODE}");
    r.groups = {{QStringLiteral("CODE"), QStringLiteral("Client"), false,
                 {QStringLiteral("Client : {CODE}  {NAME}"), QStringLiteral("{PAR_ADD1} {PAR_ADD2} {PAR_ADD3} {PAR_ADD4}"),
                  place + QStringLiteral("  Phone : {PHNOS}")}}};
    const auto amount = [](const char* field, const char* caption) {
        return ReportColumn{QString::fromLatin1(field), QString::fromLatin1(caption), 14, Qt::AlignRight, QStringLiteral("#,##0.00")};
    };
    r.columns = {{QStringLiteral("TDATE"), o.mg2Format ? QStringLiteral("Day") : QStringLiteral("Date"), 11, Qt::AlignLeft,
                  QStringLiteral("dd-MM-yyyy")},
                 amount("HOLDINGVAL", "Holding Value"),
                 amount("MG13", "F&O Margin"),
                 amount("MG02_MARGIN", "MG02 Margin"),
                 amount("MARGIN", "Total Margin"),
                 amount("FINANCIAL", "Ledger Balance"),
                 amount("TOTAL", "Total"),
                 amount("SEC_VALUE", "Security Value")};
    r.grandTotal = false;
    r.paper.landscape = true;
    return r;
}

}  // namespace

Report marginReport(const StatementOptions& o, Result& rows)
{
    Report r = marginLayout(o);
    r.setData(rows);
    return r;
}

Report marginReport(const StatementOptions& o, const QStringList& fields, std::vector<QVariantList> rows)
{
    Report r = marginLayout(o);
    r.setData(fields, std::move(rows));
    return r;
}

SettlementDefaults settlementDefaults(Session& session, const QDate& date)
{
    SettlementDefaults out;
    const auto prev = session.db().first(QStringLiteral("SELECT MAX(PERIODFROM) FROM %1 WHERE PERIODFROM < :D")
                                             .arg(session.table(QStringLiteral("SETTFILE"))),
                                         {{QStringLiteral("D"), date}});
    if (prev) out.previous = prev->date(0);
    out.nseRate = settlementStarting(session, QStringLiteral("NG"), date);
    out.bseRate = settlementStarting(session, QStringLiteral("BG"), date);
    out.nsePreviousRate = settlementStarting(session, QStringLiteral("NG"), out.previous);
    out.bsePreviousRate = settlementStarting(session, QStringLiteral("BG"), out.previous);
    return out;
}

}  // namespace tamvex::margin
