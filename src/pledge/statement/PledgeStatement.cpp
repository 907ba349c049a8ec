#include "pledge/statement/PledgeStatement.h"

#include <QDir>
#include <QHash>

#include "core/rules/ReplaceRows.h"
#include "core/session/Session.h"
#include "core/session/Settings.h"
#include "platform/db/Db.h"
#include "platform/db/numbers/Decimal8.h"
#include "platform/io/NewFiles.h"
#include "platform/io/SafeFileName.h"
#include "platform/ui/DisplayFormat.h"
#include "platform/ui/Report.h"
#include "platform/ui/ReportOutput.h"
#include "pledge/statement/PledgeBalances.h"
#include "pledge/statement/PledgeFirms.h"
#include "pledge/statement/PledgeStock.h"
#include "pledge/statement/StatementClients.h"

namespace tamvex::pledge {

namespace stmtsql {

enum Field {
    TDATE, CLIENTCD, PAR_NAME, PAR_ADD1, PAR_ADD2, PAR_ADD3, PAR_ADD4, EMAILNO, ITAXNO, NAME, SH_NAME, STOCK, CLOSPRICE,
    STOCKVAL, VALUATION2, PLEDGE, PLGVALUE, BAL, BORROW, PLG_DETAIL, kFieldCount
};

// The date's stock and balance rows of the listed clients, replaced in one transaction.
void buildWorkRows(Session& session, const StatementOptions& o, const ListedClients& clients)
{
    ensurePledgeStockColumns(session);
    const StockOptions stock{o.asOn, o.rateDate, o.includeL, o.qxpl, o.tvn, o.qxpl && !vanduFirm(session) ? qxplLink(session) : QString()};
    Transaction tx(session.db());
    RowReplace replace(session, {QStringLiteral("the pledge statement"), runDateText(o.asOn)});
    buildPledgedStock(session, replace, stock, clients);
    buildPledgeBalances(session, replace, o.asOn, clients);
    tx.commit();
}

StatementFactors factorsOf(Session& session, const StatementOptions& o, const ListedClients& clients)
{
    StatementFactors f;
    f.pledgeCodeBalance = pledgeCodeBalance(session, o.asOn, o.pledgeCodes);
    f.borrowing = borrowingFactor(o.limit, f.pledgeCodeBalance);
    f.vandu = vanduFirm(session);
    f.apportioned = apportionsPledgedValue(session);
    if (f.apportioned) f.apportion = apportioningFactor(f.pledgeCodeBalance, totalPledgedValue(session, o.asOn, clients));
    return f;
}

// The statement query, client by client.
Result statementRows(Session& session, const StatementOptions& o, const ListedClients& clients)
{
    const QString sql =
        QStringLiteral(
            "SELECT S.CODE, P.PAR_NAME, P.PAR_ADD1, P.PAR_ADD2, P.PAR_ADD3, P.PAR_ADD4, P.EMAILNO, P.ITAXNO, S.ISINCODE, S.SH_NAME,"
            " S.RATE, B.BAL, S.DPNAME, SUM(S.STOCK) AS STOCK, SUM(S.STOCKVAL) AS STOCKVAL, SUM(S.VALUE2) AS VALUATION2,"
            " SUM(CASE WHEN S.PLEDGEABLE = 'Y' THEN S.STOCK ELSE 0 END) AS PLEDGE,"
            " SUM(CASE WHEN S.PLEDGEABLE = 'Y' THEN S.STOCKVAL ELSE 0 END) AS PLGVALUE"
            " FROM %1 S JOIN %2 P ON P.PAR_CODE = S.CODE JOIN %3 B ON B.CODE = S.CODE AND B.WDATE = :ASON"
            " WHERE S.WDATE = :ASON AND %4%5"
            " GROUP BY S.CODE, P.SHORTNM, P.PAR_NAME, P.ITAXNO, S.ISINCODE, S.SH_NAME, S.RATE, B.BAL, P.PAR_ADD1, P.PAR_ADD2,"
            " P.PAR_ADD3, P.PAR_ADD4, P.EMAILNO, S.DPNAME"
            " ORDER BY S.CODE, S.SH_NAME NULLS LAST, S.ISINCODE NULLS LAST, S.RATE NULLS LAST, S.DPNAME NULLS LAST")
            .arg(securityPledgeTable(session), session.table(QStringLiteral("PARTYMST")), drCrPledgeTable(session),
                 statementClient(QStringLiteral("P"), QStringLiteral(":ASON")), clients.in(QStringLiteral("S.CODE")));
    return session.db().query(sql, {{QStringLiteral("ASON"), o.asOn}});
}

double paise(double v) { return roundHalfAway(v, 2); }

// One report line of a query row (the columns in statementRows' order); PLGVALUE and BORROW as the factors make them.
QVariantList lineOf(const Row& r, const StatementOptions& o, const StatementFactors& f, double apportion)
{
    QVariantList l(kFieldCount);
    l[TDATE] = o.asOnText;
    l[CLIENTCD] = r.text(0);
    for (int i = 0; i < 4; ++i) l[PAR_ADD1 + i] = r.text(2 + i);
    l[PAR_NAME] = r.text(1);
    l[EMAILNO] = r.text(6);
    l[ITAXNO] = r.text(7);
    l[SH_NAME] = r.text(9);
    l[NAME] = r.text(9) + QLatin1Char('-') + r.text(8);
    l[STOCK] = r.num(13);
    l[CLOSPRICE] = r.isNull(10) ? QVariant() : QVariant(r.num(10));
    l[STOCKVAL] = r.num(14);
    l[VALUATION2] = r.isNull(15) ? QVariant() : QVariant(r.num(15));
    l[PLEDGE] = r.num(16);
    const double pledged = r.num(17);
    l[PLGVALUE] = f.apportioned ? paise(pledged * apportion) : pledged;
    l[BAL] = r.num(11);
    l[BORROW] = paise(f.vandu ? pledged / 2 : pledged / 2 * f.borrowing);
    const QString dp = r.text(12);
    l[PLG_DETAIL] = dp.isEmpty() ? o.pledgeeDetail : dp;
    return l;
}

}  // namespace stmtsql

QDate statementRateDate(Session& session, const QDate& asOn)
{
    const QVariant d = session.db().scalar(
        QStringLiteral("SELECT MAX(WDATE) FROM %1 WHERE WDATE < :D").arg(session.table(QStringLiteral("FOMARGIN"))),
        {{QStringLiteral("D"), asOn}});
    const std::optional<QDate> date = dateOf(d);
    return date && date->isValid() ? *date : asOn;
}

double borrowingFactor(const QString& limit, double pledgeCodeBalance)
{
    if (pledgeCodeBalance == 0) return 0;
    return leadingNumber(limit) / pledgeCodeBalance / 100;
}

double apportioningFactor(double pledgeCodeBalance, double totalPledged)
{
    if (totalPledged == 0) return 0;
    const Decimal8 p = Decimal8::fromDouble(pledgeCodeBalance * 100 / totalPledged, Decimal8::kPlaces).rounded(2, Rounding::HalfEven);
    return std::min(p.toDouble(), 100.0) / 100;
}

const QStringList& statementFields()
{
    static const QStringList fields{"TDATE", "CLIENTCD", "PAR_NAME", "PAR_ADD1", "PAR_ADD2", "PAR_ADD3", "PAR_ADD4",
                                    "EMAILNO", "ITAXNO", "NAME", "SH_NAME", "STOCK", "CLOSPRICE", "STOCKVAL", "VALUATION2",
                                    "PLEDGE", "PLGVALUE", "BAL", "BORROW", "PLG_DETAIL"};
    return fields;
}

namespace {

// The build, then each statement line in client order to `each`.
void readStatementLines(Session& session, const StatementOptions& o, StatementFactors* factors,
                        const std::function<void(QVariantList&&)>& each)
{
    const ListedClients clients = ListedClients::ofBox(session.db(), o.clients);
    stmtsql::buildWorkRows(session, o, clients);
    const StatementFactors f = stmtsql::factorsOf(session, o, clients);
    if (factors) *factors = f;
    Result r = stmtsql::statementRows(session, o, clients);
    while (r.next()) each(stmtsql::lineOf(r.row(), o, f, f.apportion));
}

}  // namespace

StatementLines pledgeshow(Session& session, const StatementOptions& o, StatementFactors* factors)
{
    StatementLines lines;
    readStatementLines(session, o, factors, [&](QVariantList&& line) { lines.push_back(std::move(line)); });
    return lines;
}

namespace {

// The statement report's layout, without its data.
std::unique_ptr<Report> statementLayout(Session& session, const StatementOptions& o)
{
    auto report = std::make_unique<Report>();
    report->title = session.gCompanyName;
    report->headerLines = {QStringLiteral("Stock Pledge Statement as on ") + o.asOnText};
    report->groups = {{.field = QStringLiteral("CLIENTCD"),
                       .caption = QStringLiteral("Client"),
                       .newPage = true,
                       .headerBlock = {QStringLiteral("Client : {CLIENTCD}   {PAR_NAME}"), QStringLiteral("{PAR_ADD1} {PAR_ADD2}"),
                                       QStringLiteral("{PAR_ADD3} {PAR_ADD4}"),
                                       QStringLiteral("PAN : {ITAXNO}   E-mail : {EMAILNO}"),
                                       QStringLiteral("Ledger Balance : {BAL}")}}};
    const auto right = Qt::AlignRight;
    const QString money = QStringLiteral("#,##0.00");
    report->columns = {
        {.field = "NAME", .caption = "Scrip - ISIN", .width = 40},
        {.field = "STOCK", .caption = "Total Qty", .width = 11, .alignment = right, .format = "0"},
        {.field = "CLOSPRICE", .caption = "Rate", .width = 10, .alignment = right, .format = "0.00"},
        {.field = "STOCKVAL", .caption = "Total Value", .width = 14, .alignment = right, .format = money, .total = true},
        {.field = "VALUATION2", .caption = "Haircut Value", .width = 14, .alignment = right, .format = money, .total = true},
        {.field = "PLEDGE", .caption = "Pledged Qty", .width = 11, .alignment = right, .format = "0"},
        {.field = "PLGVALUE", .caption = "Pledged Value", .width = 14, .alignment = right, .format = money, .total = true},
        {.field = "BORROW", .caption = "Borrowing", .width = 14, .alignment = right, .format = money, .total = true},
        {.field = "PLG_DETAIL", .caption = "Pledgee", .width = 24},
    };
    report->grandTotal = false;
    report->paper.landscape = true;
    return report;
}

// The balance in the client's heading, to the paisa.
void formatBalance(QVariantList& line)
{
    line[stmtsql::BAL] = formatNumber(line[stmtsql::BAL].toDouble(), QStringLiteral("#,##0.00"));
}

}  // namespace

std::unique_ptr<Report> statementReport(Session& session, const StatementOptions& o, StatementLines lines)
{
    auto report = statementLayout(session, o);
    for (QVariantList& l : lines) formatBalance(l);
    report->setData(statementFields(), std::move(lines));
    return report;
}

std::unique_ptr<Report> pledgeshowReport(Session& session, const StatementOptions& o, StatementFactors* factors)
{
    auto report = statementLayout(session, o);
    report->beginData(statementFields());
    readStatementLines(session, o, factors, [&](QVariantList&& line) {
        formatBalance(line);
        report->appendRow(line);
    });
    return report;
}

QString statementPrinter(Session& session)
{
    return session.settings().value(QStringLiteral("Printers/Pledge Report")).trimmed();
}

QString statementFolder(Session& session, const QDate& asOn)
{
    return QDir(session.programFolder()).filePath(asOn.toString(QStringLiteral("ddMMyyyy")));
}

QString statementFileName(const QDate& asOn, const QString& client)
{
    return QStringLiteral("PLEDGE_%1_%2.pdf").arg(asOn.toString(QStringLiteral("ddMMyyyy")), client);
}

QStringList exportStatements(Session& session, const StatementOptions& o, const std::function<void(const QString&)>& progress)
{
    const ListedClients clients = ListedClients::ofBox(session.db(), o.clients);
    stmtsql::buildWorkRows(session, o, clients);
    const StatementFactors f = stmtsql::factorsOf(session, o, clients);
    const QString folder = statementFolder(session, o.asOn);
    QStringList written;
    StatementLines lines;
    auto flush = [&] {
        if (lines.empty()) return;
        const QString code = lines.front()[stmtsql::CLIENTCD].toString();
        // Each file is its client's own statement: the pledged value apportioned to that
        // client's pledged total.
        if (f.apportioned) {
            double total = 0;
            for (const QVariantList& l : lines) total += l[stmtsql::PLGVALUE].toDouble();
            const double factor = apportioningFactor(f.pledgeCodeBalance, total);
            for (QVariantList& l : lines) l[stmtsql::PLGVALUE] = stmtsql::paise(l[stmtsql::PLGVALUE].toDouble() * factor);
        }
        if (written.isEmpty()) makePrivateFolder(folder);
        const QString path = safeFilePath(folder, statementFileName(o.asOn, code));
        exportReportPdf(*statementReport(session, o, std::move(lines)), path);
        lines.clear();
        written << path;
        if (progress) progress(code);
    };
    StatementFactors unapportioned = f;
    unapportioned.apportioned = false;
    Result r = stmtsql::statementRows(session, o, clients);
    while (r.next()) {
        if (!lines.empty() && lines.front()[stmtsql::CLIENTCD].toString() != r.row().text(0)) flush();
        lines.push_back(stmtsql::lineOf(r.row(), o, unapportioned, 1));
    }
    flush();
    return written;
}

}  // namespace tamvex::pledge
