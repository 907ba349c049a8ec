#include "registers/transactions/TransactionRegister.h"

#include "core/screen/ReportFileChecks.h"
#include "core/screen/ReportOutput.h"
#include "core/screen/ScreenSupport.h"
#include "core/session/Session.h"
#include "platform/ui/Report.h"

namespace tamvex::registers {

Report transactionRegister(Session& session, const TransactionRegisterOptions& o)
{
    Binds binds{{"TFROM", o.fromText}, {"TTO", o.toText}, {"DFROM", kit::boxDate(o.fromText)}, {"DTO", kit::boxDate(o.toText)}};
    QString where = QStringLiteral("T.TRN_DATE >= :DFROM AND T.TRN_DATE <= :DTO");
    const QString station = o.stationCode.trimmed().left(1);
    if (!station.isEmpty()) {
        where += QStringLiteral(" AND SUBSTR(T.TRN_DELVSETTNO, 1, 1) = :STN");
        binds.push_back({"STN", station});
    }
    if (!o.client.trimmed().isEmpty()) {
        where += QStringLiteral(" AND T.TRN_CLIENTCD = :CLIENT");
        binds.push_back({"CLIENT", o.client.trimmed()});
    }
    if (!o.scrip.trimmed().isEmpty()) {
        where += QStringLiteral(" AND T.TRN_SCRIP = :SCRIP");
        binds.push_back({"SCRIP", o.scrip.trimmed()});
    }
    const QString sql =
        QStringLiteral("SELECT 'DT' AS REPTYPE, :TFROM AS FDATE, :TTO AS TDATE, T.TRN_DELVSETTNO AS SETTNO,"
                       " SUBSTR(P.PAR_NAME, 1, 30) AS CLIENTNAME, T.TRN_QTY AS QTY, T.TRN_MKTRATE AS MKTRATE,"
                       " T.TRN_NETRATE AS NETRATE, S.SH_NAME AS SCRIPNAME, ROUND(T.TRN_QTY * T.TRN_MKTRATE, 2) AS VALUE,"
                       " T.TRN_CLIENTCD, T.TRN_TRDNO, T.TRN_SYMBOL, T.TRN_DATE"
                       " FROM %1 T JOIN %2 P ON T.TRN_CLIENTCD = P.PAR_CODE JOIN %3 S ON T.TRN_SCRIP = S.SH_CODE"
                       " WHERE %4 ORDER BY T.TRN_CLIENTCD, T.TRN_DATE, T.TRN_DELVSETTNO, T.TRN_TRDNO, T.TRN_SCRIP")
            .arg(session.table(QStringLiteral("TRNMAST")), session.table(QStringLiteral("PARTYMST")),
                 session.table(QStringLiteral("SHAREMST")), where);
    Result rs = session.con1->query(sql, binds);

    Report r;
    r.title = QStringLiteral("Transaction Register");
    r.printerName = kit::reportPrinter(session, QStringLiteral("TrxnRegRP"));
    r.headerLines = {session.gCompanyName, QStringLiteral("From %1 To %2").arg(o.fromText, o.toText)};
    r.groups = {{.field = QStringLiteral("TRN_CLIENTCD"), .caption = QStringLiteral("Client"),
                 .headerBlock = {QStringLiteral("Client : {TRN_CLIENTCD}  {CLIENTNAME}")}}};
    r.columns = {
        {.field = QStringLiteral("TRN_DATE"), .caption = QStringLiteral("Date"), .width = 10, .format = QStringLiteral("dd-MM-yyyy")},
        {.field = QStringLiteral("SETTNO"), .caption = QStringLiteral("Sett No"), .width = 10},
        {.field = QStringLiteral("TRN_TRDNO"), .caption = QStringLiteral("Trade No"), .width = 16},
        {.field = QStringLiteral("SCRIPNAME"), .caption = QStringLiteral("Scrip"), .width = 24},
        {.field = QStringLiteral("TRN_SYMBOL"), .caption = QStringLiteral("Symbol"), .width = 12},
        {.field = QStringLiteral("QTY"), .caption = QStringLiteral("Qty"), .width = 10, .alignment = Qt::AlignRight,
         .format = QStringLiteral("0")},
        {.field = QStringLiteral("MKTRATE"), .caption = QStringLiteral("Mkt Rate"), .width = 11, .alignment = Qt::AlignRight,
         .format = QStringLiteral("0.00")},
        {.field = QStringLiteral("NETRATE"), .caption = QStringLiteral("Net Rate"), .width = 11, .alignment = Qt::AlignRight,
         .format = QStringLiteral("0.00")},
        {.field = QStringLiteral("VALUE"), .caption = QStringLiteral("Value"), .width = 15, .alignment = Qt::AlignRight,
         .format = QStringLiteral("0.00"), .total = true},
    };
    r.setData(rs);
    return r;
}

QString exportTransactionRegister(Session& session, const TransactionRegisterOptions& o)
{
    const Report r = transactionRegister(session, o);
    return kit::exportReportTextOfRows(session, r, 12);
}

}  // namespace tamvex::registers
