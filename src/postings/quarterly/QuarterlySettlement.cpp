#include "postings/quarterly/QuarterlySettlement.h"

#include <QDir>
#include <algorithm>
#include <cmath>
#include <optional>

#include "core/schema/shared_tables/LogTables.h"
#include "core/schema/OwnTable.h"
#include "core/session/Session.h"
#include "platform/db/Catalog.h"
#include "platform/db/Db.h"
#include "platform/db/Names.h"
#include "platform/db/numbers/NumberText.h"
#include "platform/db/numbers/Rounding.h"
#include "platform/io/Csv.h"
#include "platform/io/SafeFileName.h"
#include "platform/io/TextFile.h"

namespace tamvex::quarterly {

namespace {

const char* const kCommaHeads[] = {
    "DATE OF SETTLEMENT",
    "TM CODE",
    "TM PAN",
    "CLIENT UCC",
    "VALUE OF AMOUNT RETAINED (AMT IN RS.)",
    "VALUE OF AMOUNT PAID (AMT IN RS.)",
    "TM BANK ACCOUNT NUMBER",
    "TM BANK IFSC",
    "CLIENT BANK ACCOUNT NUMBER",
    "CLIENT BANK IFSC",
    "WHETHER FUNDS TRANSFERRED THROUGH ELECTRONIC MODE",
    "IF NO, REASONS FOR OTHER THAN ELECTRONIC MODE",  // quoted by the writer: it holds a comma
    "WHETHER STATEMENT OF ACCOUNTS ALONG WITH RETENTION STATEMENT (IF ANY) IS SENT TO THE CLIENTS AT THE TIME OF SETTLEMENT",
    "STATEMENT OF ACCOUNTS - SENT DATE",
    "WHETHER INTIMATION INCLUDING THE DETAILS ABOUT THE TRANSFER OF FUNDS SENT TO CLIENTS BY SMS & EMAIL",
    "EMAIL - SENT DATE",
    "SMS - SENT DATE",
};

const char* const kBarHeads[] = {
    "DateOfSettlement",
    "TMCode",
    "TMPAN",
    "ClientUCC",
    "ValueAmtRetained",
    "ValueAmtPaid",
    "TMBankAccNo",
    "TMBankIFSC",
    "ClientBankAccNo",
    "ClientBankIFSC",
    "'Whether funds transferred through electronic mode",
    "'If no reasons for other than electronic mode",
    "'Whether Statement of accounts along with retention statement (if any) is sent to the clients at the time of Settlement",
    "'Statement of accounts Sent Date",
    "'Whether intimation including the details about the transfer of funds sent to clients by SMS & email",
    "Email Sent Date",
    "SMS Sent Date",
};

QChar separator(Layout layout) { return layout == Layout::Comma ? QLatin1Char(',') : QLatin1Char('|'); }

QString dmy(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("dd-MM-yyyy")) : QString(); }

// The firm's member code of the exchange and its PAN.
std::pair<QString, QString> firmCodes(Session& session, const QString& exchange, Layout layout)
{
    Db& db = session.db();
    const auto para = db.first(QStringLiteral("SELECT NSETRDID, PANNO FROM %1 LIMIT 1").arg(session.table(QStringLiteral("PARA"))));
    QString member = para ? para->text(0) : QString();
    const QString pan = para ? para->text(1) : QString();
    if (layout == Layout::Bar) {
        const auto stn = db.first(QStringLiteral("SELECT MEMBERID FROM %1 WHERE STN_CODE = 'B' LIMIT 1")
                                      .arg(session.table(QStringLiteral("STNMAST"))));
        member = stn ? stn->text(0) : QString();
    } else if (exchange == QLatin1String("MCX")) {
        // The commodity back office's parameters, in its fixed schema.
        const auto mcx = db.first(QStringLiteral("SELECT NSETRDID FROM %1 WHERE EXCHANGE = 'MCX' LIMIT 1")
                                      .arg(qualified(QStringLiteral("COMM"), QStringLiteral("PARA"))));
        member = mcx ? mcx->text(0) : QString();
    }
    return {member, pan};
}

// The latest send of each client and document date of a mail screen's log, which it keeps in
// the fixed schema SYSADM; only rows that were really sent count; no rows while the mail
// screen has not made it.
QString latestSends(Session& session, const OwnTable& log)
{
    const QString sysadm = QStringLiteral("SYSADM");
    if (!Catalog(session.db()).tableExists(sysadm, QString::fromLatin1(log.name)))
        return QStringLiteral("(SELECT CAST(NULL AS VARCHAR(20)) AS CLIENTID, CAST(NULL AS DATE) AS DOC_DATE,"
                              " CAST(NULL AS DATE) AS SENT WHERE 1 = 0)");
    return QStringLiteral("(SELECT CLIENTID, DOC_DATE, MAX(SEND_DATE) AS SENT FROM %1"
                          " WHERE DOC_TYPE = 'QUATERLY SETTLEMENT' AND STATUS = 'SEND' AND DOC_DATE BETWEEN :F AND :T GROUP BY CLIENTID, DOC_DATE)")
        .arg(qualified(sysadm, QString::fromLatin1(log.name)));
}

}  // namespace

Layout layoutFor(const QString& exchange)
{
    return exchange == QLatin1String("NSE") || exchange == QLatin1String("MCX") ? Layout::Comma : Layout::Bar;
}

QString headerLine(Layout layout)
{
    QStringList heads;
    for (const char* h : layout == Layout::Comma ? kCommaHeads : kBarHeads) heads << QString::fromLatin1(h);
    return Csv::join(heads, separator(layout));
}

QStringList quarterlyLines(Session& session, const QuarterlyOptions& o)
{
    if (!o.from.isValid() || !o.to.isValid()) return {};
    const Layout layout = layoutFor(o.exchange);
    const auto [member, pan] = firmCodes(session, o.exchange, layout);

    // One row per settled row: the bank of its latest bank payment of its own date, the latest
    // statement and intimation sends of that date.
    const QString sql = QStringLiteral(
        "SELECT C.CODE, C.TRADE_DATE, C.DEPOSITBAL, C.REQUIREDBAL, C.BPV, P.SHORTNM, P.BANKACNO1, P.IFSCCODE,"
        " P.GROUPLEVEL1, B.BANKACNO1, B.IFSCCODE, D.SENT, E.SENT, S.SENT"
        " FROM %1 C JOIN %2 P ON P.PAR_CODE = C.CODE"
        " LEFT JOIN (SELECT T.PARTY_CD, T.VALUE_DATE, Q.BANKACNO1, Q.IFSCCODE, ROW_NUMBER() OVER"
        " (PARTITION BY T.PARTY_CD, T.VALUE_DATE ORDER BY T.CONTROLNO DESC NULLS LAST, T.ETAX_CLIENT DESC) AS RN"
        " FROM %3 T JOIN %2 Q ON Q.PAR_CODE = T.ETAX_CLIENT"
        " WHERE T.BILLNO LIKE 'BPV%' AND T.VALUE_DATE BETWEEN :F AND :T) B"
        " ON B.PARTY_CD = C.CODE AND B.VALUE_DATE = C.TRADE_DATE AND B.RN = 1"
        " LEFT JOIN (SELECT CODE, DOC_DATE, MAX(SENDDATE) AS SENT FROM %4"
        " WHERE DOC_TYPE = 'SETL_LTR' AND DOC_DATE BETWEEN :F AND :T GROUP BY CODE, DOC_DATE) D"
        " ON D.CODE = C.CODE AND D.DOC_DATE = C.TRADE_DATE"
        " LEFT JOIN %5 E ON E.CLIENTID = C.CODE AND E.DOC_DATE = C.TRADE_DATE"
        " LEFT JOIN %6 S ON S.CLIENTID = C.CODE AND S.DOC_DATE = C.TRADE_DATE"
        " WHERE C.TRADE_DATE BETWEEN :F AND :T AND C.BPV IS NOT NULL"
        " ORDER BY C.TRADE_DATE, C.CODE")
                            .arg(session.table(QStringLiteral("CM_SETTLED_CLIENTS")), session.table(QStringLiteral("PARTYMST")),
                                 session.table(QStringLiteral("PARTYTRN")), session.table(QStringLiteral("DIGITAL_LOGFILE")),
                                 latestSends(session, kEmailLog), latestSends(session, kSmsLog));
    Result r = session.db().query(sql, {{QStringLiteral("F"), o.from}, {QStringLiteral("T"), o.to}});
    const bool comma = layout == Layout::Comma;
    const QString na = QStringLiteral("NA"), zero = QStringLiteral("0.000");
    const auto wrapped = [comma](const QString& account) { return comma ? QStringLiteral("X") + account + QStringLiteral("X") : account; };
    QStringList lines;
    while (r.next()) {
        const Row& row = r.row();
        // The smaller balance: unknown when either is empty.
        std::optional<double> smaller;
        if (!row.isNull(2) && !row.isNull(3)) smaller = toPaisa(std::min(row.num(2), row.num(3)));
        const double retained = smaller && *smaller > 0 ? *smaller : 0;
        const double paid = toPaisa(std::abs(row.num(4)));
        if (retained + paid == 0) continue;
        // Intimations are reported for the "Sun" groups' settlements with a balance or payment.
        const bool intimated = row.text(8).startsWith(QLatin1String("Sun")) && smaller && *smaller + paid != 0;
        const QString email = intimated ? dmy(row.date(12)) : QString();
        const QString sms = intimated ? dmy(row.date(13)) : QString();
        const bool unpaid = paid == 0;
        const QString code = row.text(0), ucc = row.text(5);
        QStringList fields{
            dmy(row.date(1)),
            member,
            pan,
            ucc.isEmpty() ? code : ucc,
            comma || retained > 0 ? oracleNumberText(retained) : zero,
            !comma && unpaid ? zero : oracleNumberText(paid),
            unpaid ? na : wrapped(row.text(9)),
            unpaid ? na : row.text(10),
            unpaid ? na : wrapped(row.text(6)),
            unpaid ? na : row.text(7),
            unpaid ? QStringLiteral("No") : QStringLiteral("Yes"),
            unpaid ? QStringLiteral("FUND RETAINED") : QString(),
            QStringLiteral("Yes"),
            dmy(row.date(11)),
            intimated && email.isEmpty() && sms.isEmpty() ? QStringLiteral("NO") : QStringLiteral("YES"),
            email,
            sms,
        };
        for (QString& field : fields) field.replace(QLatin1String("'A'"), QLatin1String("\""));
        // A field holding the separator or a quote is quoted (RFC 4180); others are written as they are.
        lines << Csv::join(fields, separator(layout));
    }
    return lines;
}

QString quarterlyFileName(const QString& fromText, const QString& exchange)
{
    return safeFileName(QStringLiteral("Quat_Sett_") + exchange + QLatin1Char('_') + QString(fromText).remove(QLatin1Char('-')) +
                        QStringLiteral(".csv"));
}

QString writeQuarterlyFile(Session& session, const QString& fromText, const QString& exchange, const QStringList& lines)
{
    if (lines.isEmpty()) return {};
    TextFile file(QDir(session.programFolder()).filePath(quarterlyFileName(fromText, exchange)), Encoding::Windows1252, LineEnd::CrLf);
    file.writeLine(headerLine(layoutFor(exchange)));
    file.writeLines(lines);
    file.commit();
    return file.path();
}

}  // namespace tamvex::quarterly
