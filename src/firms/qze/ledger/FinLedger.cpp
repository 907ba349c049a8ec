#include "firms/qze/ledger/FinLedger.h"

#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <stdexcept>

#include "core/session/Session.h"
#include "core/session/Settings.h"

namespace tamvex::qze::ledger {

namespace {

QString lk(const char* name) { return QString::fromLatin1(name); }

struct Section {
    const char* letter;
    const char* account;  // the PARTYMST column the entries' PARTY_CD equals
    const char* entries;  // which entries of that account, or nullptr for all
    const char* label;    // the SEGMENT label as SQL over T.SEGMENT
};

const Section kSections[] = {
    {"A", "PAR_CODE", "(T.SCRIPCD IS NULL OR T.SCRIPCD NOT IN ('F&OMAR', 'F&OMT', 'CDSMAR'))",
     "CASE T.SEGMENT WHEN 'BSE' THEN 'CAPITAL BSE' WHEN 'NFO' THEN 'FUTURE NSE' WHEN 'BFO' THEN 'FUTURE BSE'"
     " WHEN 'NSE-SX' THEN 'CURRENCY NSE' WHEN 'MCX-SX' THEN 'CURRENCY MCX' WHEN 'BSE-SX' THEN 'CURRENCY BSE' ELSE 'CAPITAL NSE' END"},
    {"B", "PAR_CODE", "T.SCRIPCD IN ('F&OMAR', 'F&OMT')", "'FUTURE MARGIN'"},
    {"C", "FOLINKCODE", nullptr, "CONCAT('MARGIN_FNO_', T.SEGMENT)"},
    {"D", "MARGINACCOUNT", nullptr, "CONCAT('BRANCH_BMC_', T.SEGMENT)"},
    {"E", "FODAILYDIFFCODE", nullptr, "CONCAT('MARGIN_CASH_', T.SEGMENT)"},
    {"F", "FODAILYMARGINCODE", nullptr, "'BRANCH_LIMIT_MARGIN'"},
};

const char* const kClient =
    "NVL(P.BRANCHIND, 'HO') AS BRANCHIND, CONCAT(CONCAT(P.PAR_ADD1, ' '), P.PAR_ADD2) AS ADD1,"
    " CONCAT(CONCAT(P.PAR_ADD3, ' '), P.PAR_ADD4) AS ADD2, P.PHNOS AS PHNOS";
const char* const kClientTail = "P.PAR_NAME AS PAR_NAME, P.ITAXNO AS ITAXNO, P.CITY AS CITY, P.STATE AS STATE, P.PINCODE AS PINCODE";
const char* const kClientGroup =
    "P.BRANCHIND, P.PAR_ADD1, P.PAR_ADD2, P.PAR_ADD3, P.PAR_ADD4, P.PHNOS, P.PAR_CODE, P.PAR_NAME, P.ITAXNO, P.CITY, P.STATE,"
    " P.PINCODE, T.SEGMENT";

// Reads "A4" or "W x H" (millimetres).
ReportPaper paperOf(const QString& text)
{
    ReportPaper paper;
    static const QRegularExpression custom(QStringLiteral("^([0-9]+(?:\\.[0-9]+)?)\\s*[xX]\\s*([0-9]+(?:\\.[0-9]+)?)$"));
    const QRegularExpressionMatch m = custom.match(text.trimmed());
    if (m.hasMatch() && m.captured(1).toDouble() > 0 && m.captured(2).toDouble() > 0)
        paper.sizeMm = {m.captured(1).toDouble(), m.captured(2).toDouble()};
    return paper;
}

}  // namespace

int discDays(Session& session)
{
    const std::optional<Row> r =
        session.db().first(QStringLiteral("SELECT FINDAY_INDISC FROM %1 LIMIT 1").arg(session.table(lk("PARAMETERS"))));
    if (!r) throw std::runtime_error("PARAMETERS holds no row.");
    return r->isNull(0) ? 30 : int(r->num(0));
}

QString ledgerFooter(Session& session)
{
    const std::optional<Row> r = session.db().first(
        QStringLiteral("SELECT REPORTFOOTER FROM %1 WHERE REPORTTYPE = 'Financial Ledger' LIMIT 1").arg(session.table(lk("REPORTMSG"))));
    return r ? r->text(0) : QString();
}

FinLedgerQuery finLedgerQuery(Session& session, const FinLedgerOptions& o)
{
    if (!o.from.isValid()) throw std::invalid_argument("Invalid Date");
    const QString ledger = session.table(lk("PARTYTRN")), master = session.table(lk("PARTYMST"));
    QStringList parts;
    for (const Section& s : kSections) {
        const QString join = QStringLiteral(" FROM %1 T JOIN %2 P ON T.PARTY_CD = P.%3").arg(ledger, master, QLatin1String(s.account));
        auto where = [&](const char* dates) {
            QStringList conds;
            if (s.entries) conds << QLatin1String(s.entries);
            if (!o.fromCode.isEmpty()) conds << lk("P.PAR_CODE BETWEEN :C1 AND :C2");
            conds << QLatin1String(dates);
            return QStringLiteral(" WHERE ") + conds.join(QStringLiteral(" AND "));
        };
        const QString net = lk("SUM(NVL(T.CREDIT, 0) - NVL(T.DEBIT, 0))");
        parts << QStringLiteral("SELECT :DD AS DISC_DAY, :MSG AS REPORTMSG, '%1' AS REPORDER, %2, :F AS WDATE, 'Opening Bal' AS NARR,"
                                " NULL AS BILLNO, NULL AS CHQNO, 'A' AS TRN_FLAG, P.PAR_CODE AS PARTY_CD,"
                                " CASE WHEN %7 < 0 THEN ABS(%7) ELSE 0 END AS DEBIT, CASE WHEN %7 > 0 THEN %7 ELSE 0 END AS CREDIT,"
                                " %7 AS TOTAL, 'N' AS HB, %3 AS SEGMENT, %4%5%6 GROUP BY %8 HAVING %7 <> 0")
                     .arg(QLatin1String(s.letter), QLatin1String(kClient), QLatin1String(s.label), QLatin1String(kClientTail), join,
                          where("T.WDATE < :F"), net, QLatin1String(kClientGroup));
        parts << QStringLiteral("SELECT :DD, :MSG, '%1', %2, T.WDATE, CONCAT(T.NARR, CONCAT('(', CONCAT(TO_CHAR(T.VALUE_DATE, 'DD-MM-YYYY'), ')'))),"
                                " T.BILLNO, T.CHQNO, T.TRN_FLAG, P.PAR_CODE, ABS(NVL(T.DEBIT, 0)), NVL(T.CREDIT, 0),"
                                " NVL(T.CREDIT, 0) - NVL(T.DEBIT, 0), 'N', %3, %4%5%6")
                     .arg(QLatin1String(s.letter), QLatin1String(kClient), QLatin1String(s.label), QLatin1String(kClientTail), join,
                          where("T.WDATE BETWEEN :F AND :T AND NVL(T.DEBIT, 0) + NVL(T.CREDIT, 0) <> 0"));
    }
    Binds binds{{lk("DD"), discDays(session)}, {lk("MSG"), ledgerFooter(session)}, {lk("F"), o.from},
                {lk("T"), o.to.isValid() ? QVariant(o.to) : QVariant()}};
    if (!o.fromCode.isEmpty()) {
        binds.push_back({lk("C1"), o.fromCode});
        binds.push_back({lk("C2"), o.toCode.isEmpty() ? QVariant() : QVariant(o.toCode)});
    }
    const QString sql = QStringLiteral("SELECT * FROM (%1) X ORDER BY X.PARTY_CD, X.REPORDER, X.SEGMENT, X.WDATE,"
                                       " CASE WHEN X.TRN_FLAG = 'A' AND X.NARR = 'Opening Bal' AND X.BILLNO IS NULL THEN 0 ELSE 1 END")
                            .arg(parts.join(QStringLiteral(" UNION ALL ")));
    return {sql, binds};
}

QString finLedPrinter(Session& session) { return session.settings().value(QStringLiteral("Printers/FinLed")).trimmed(); }

ReportPaper finLedPaper(Session& session)
{
    return paperOf(session.settings().value(QStringLiteral("Reports/FinLed Paper"), QStringLiteral("240 x 350")));
}

std::unique_ptr<Report> finLedReport(Session& session, Result& rows)
{
    auto r = std::make_unique<Report>();
    r->title = QStringLiteral("Financial Ledger");
    r->groups = {{.field = lk("PARTY_CD"),
                  .caption = lk("Client"),
                  .newPage = true,
                  .headerBlock = {lk("Client : {PARTY_CD}  {PAR_NAME}    Branch : {BRANCHIND}"), lk("{ADD1} {ADD2}"),
                                  lk("{CITY} {STATE} {PINCODE}    Phone : {PHNOS}    PAN : {ITAXNO}")}},
                 {.field = lk("SEGMENT"), .caption = lk("Segment")}};
    r->columns = {{.field = lk("WDATE"), .caption = lk("Date"), .width = 10, .format = lk("dd-MM-yyyy")},
                  {.field = lk("NARR"), .caption = lk("Narration"), .width = 40},
                  {.field = lk("BILLNO"), .caption = lk("Bill No"), .width = 14},
                  {.field = lk("CHQNO"), .caption = lk("Chq No"), .width = 10},
                  {.field = lk("DEBIT"), .caption = lk("Debit"), .width = 14, .alignment = Qt::AlignRight, .format = lk("0.00"), .total = true},
                  {.field = lk("CREDIT"), .caption = lk("Credit"), .width = 14, .alignment = Qt::AlignRight, .format = lk("0.00"), .total = true},
                  {.field = lk("TOTAL"), .caption = lk("Balance"), .width = 14, .alignment = Qt::AlignRight, .format = lk("0.00"),
                   .aggregate = ReportAggregate::SumOfLast, .running = true}};
    r->setData(rows);
    // The narration column as wide as its longest text (bill narrations end in their value
    // date), up to a limit.
    const int narr = r->fieldIndex(lk("NARR"));
    int longest = 0;
    for (int i = 0; i < r->rowCount(); ++i) longest = std::max(longest, int(r->value(i, narr).toString().size()));
    r->columns[1].width = std::clamp(longest, 40, 100);
    if (r->rowCount() > 0) {
        const int msg = r->fieldIndex(lk("REPORTMSG"));
        const QString footer = r->value(0, msg).toString();
        if (!footer.isEmpty()) r->footerLines = {footer};
    }
    r->printerName = finLedPrinter(session);
    r->paper = finLedPaper(session);
    return r;
}

std::unique_ptr<Report> ShowfinBook(Session& session, const FinLedgerOptions& options)
{
    const FinLedgerQuery q = finLedgerQuery(session, options);
    Result rs = session.db().query(q.sql, q.binds);
    return finLedReport(session, rs);
}

}  // namespace tamvex::qze::ledger
