#include "registers/clients/ClientListByActivity.h"

#include <QStringList>

#include "core/screen/ReportOutput.h"
#include "core/session/Session.h"
#include "platform/ui/Report.h"

namespace tamvex::registers {

namespace {

QString dayText(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("dd-MM-yyyy")) : QString(); }

}  // namespace

ClientListQuery clientListQuery(Session& session, const ClientListOptions& o)
{
    const QString party = session.table(QStringLiteral("PARTYMST"));
    const QString trades = session.table(QStringLiteral("TRNMAST"));
    ClientListQuery q;
    q.binds = {{"O1", o.openFrom},       {"O2", o.openTo},
               {"A1", o.activeFrom},     {"A2", o.activeTo},
               {"OF", QString::fromLatin1(o.openDateBasis ? "Y" : "N")},
               {"AF", QString::fromLatin1(o.activeOnly ? "Y" : "N")}};
    QStringList where{QStringLiteral("P.GROUPCODE LIKE 'Sun%'"), QStringLiteral("P.PAR_NAME NOT LIKE 'SM-%'"),
                      QStringLiteral("P.PAR_NAME NOT LIKE 'DM-%'"), QStringLiteral("P.PAR_NAME NOT LIKE 'MTM-%'")};
    if (o.openDateBasis) where << QStringLiteral("P.INTRODATE BETWEEN :O1 AND :O2");
    const QString traded =
        QStringLiteral("EXISTS (SELECT 1 FROM %1 T WHERE T.TRN_CLIENTCD = P.PAR_CODE AND T.TRN_DATE BETWEEN :A1 AND :A2)")
            .arg(trades);
    if (o.activeOnly) where << traded;
    else if (o.inactiveOnly) where << QStringLiteral("NOT ") + traded;
    if (o.filter == QLatin1String("Enabled")) where << QStringLiteral("NVL(P.ACSTATUS, 'Enabled') = 'Enabled'");
    else if (o.filter == QLatin1String("Disabled")) where << QStringLiteral("P.ACSTATUS = 'Disabled'");

    QString turnCol, turnJoin;
    if (o.includeTurnover) {
        turnCol = QStringLiteral(", TU.TURN");
        turnJoin = QStringLiteral(
                       " LEFT JOIN (SELECT TRN_CLIENTCD, SUM(ABS(TRN_QTY) * TRN_MKTRATE) AS TURN FROM %1"
                       " WHERE TRN_DATE BETWEEN :A1 AND :A2 GROUP BY TRN_CLIENTCD) TU ON TU.TRN_CLIENTCD = P.PAR_CODE")
                       .arg(trades);
    }
    q.sql = QStringLiteral(
                "SELECT :O1 AS OPENDATE1, :O2 AS OPENDATE2, :A1 AS ACTDATE1, :A2 AS ACTDATE2, :OF AS OPENDATEFLAG,"
                " :AF AS ACTIVEFLAG, P.PAR_CODE, SUBSTR(P.PAR_NAME, 1, 50) AS NAME,"
                " CONCAT(P.PAR_ADD1, ' ', P.PAR_ADD2, ' ', P.PAR_ADD3, ' ', P.PAR_ADD4) AS ADDRESS,"
                " P.BANKNAME1, P.BANKACNO1, P.ITAXNO, NVL(P.BRANCHIND, 'HO') AS BRANCH, P.INTRODATE,"
                " P.SHORTNM AS SHORTCODE, P.MOBILENOS, P.EMAILNO, P.DPCODE, P.DPACCOUNTNO%1"
                " FROM %2 P%3 WHERE %4 ORDER BY P.PAR_CODE")
                .arg(turnCol, party, turnJoin, where.join(QStringLiteral(" AND ")));
    return q;
}

Report clientListReport(Session& session, const ClientListOptions& o, Result& rows)
{
    Report r;
    r.title = session.gCompanyName;
    r.headerLines << QStringLiteral("Client Detail");
    QStringList picked;
    if (o.openDateBasis)
        picked << QStringLiteral("A/c Opened From %1 To %2").arg(dayText(o.openFrom), dayText(o.openTo));
    if (o.activeOnly || o.inactiveOnly || o.includeTurnover)
        picked << QStringLiteral("%1 For the Period %2 To %3")
                      .arg(o.inactiveOnly ? QStringLiteral("InActive") : QStringLiteral("Active"), dayText(o.activeFrom),
                           dayText(o.activeTo));
    if (o.filter == QLatin1String("Enabled") || o.filter == QLatin1String("Disabled"))
        picked << o.filter + QStringLiteral(" Accounts");
    if (!picked.isEmpty()) r.headerLines << picked.join(QStringLiteral(", "));
    r.columns = {
        {.field = "PAR_CODE", .caption = "Code", .width = 12},
        {.field = "NAME", .caption = "Name", .width = 30},
        {.field = "SHORTCODE", .caption = "Short Code", .width = 10},
        {.field = "BRANCH", .caption = "Branch", .width = 8},
        {.field = "INTRODATE", .caption = "Open Date", .width = 10, .format = "dd-MM-yyyy"},
        {.field = "ITAXNO", .caption = "PAN", .width = 10},
        {.field = "MOBILENOS", .caption = "Mobile", .width = 12},
        {.field = "EMAILNO", .caption = "Email", .width = 24},
        {.field = "DPCODE", .caption = "DP Id", .width = 9},
        {.field = "DPACCOUNTNO", .caption = "DP A/c", .width = 16},
        {.field = "BANKNAME1", .caption = "Bank", .width = 16},
        {.field = "BANKACNO1", .caption = "Bank A/c", .width = 16},
    };
    if (o.includeTurnover)
        r.columns.push_back({.field = "TURN", .caption = "Turnover", .width = 15, .alignment = Qt::AlignRight,
                             .format = "0.00", .total = true});
    r.columns.push_back({.field = "ADDRESS", .caption = "Address", .width = 40});
    r.paper.landscape = true;
    r.columnBands = true;
    r.printerName = kit::reportPrinter(session, QStringLiteral("ClientList_Ins_RP"));
    r.setData(rows);
    return r;
}

}  // namespace tamvex::registers
