#include "exchange_files/updown/UpDown.h"

#include <QDir>
#include <cmath>

#include "core/rules/DayCoverage.h"
#include "core/session/Session.h"
#include "platform/db/Catalog.h"
#include "platform/db/Db.h"
#include "platform/db/numbers/Rounding.h"
#include "platform/io/Csv.h"
#include "platform/io/SafeFileName.h"
#include "platform/io/TextFile.h"
#include "platform/ui/FileExport.h"
#include "platform/ui/Ui.h"
#include "supervision/BalanceTablesNeeded.h"

namespace tamvex::updown {

namespace {

const QString kUpDownDate = QStringLiteral("dd-MM-yyyy");

qint64 paise(double amount) { return wholePaise(amount); }

// Rupees with two decimals from paise; written into one buffer, as a sheet has a row per client.
QString amountText(qint64 p)
{
    quint64 a = p < 0 ? 0 - quint64(p) : quint64(p);
    char buf[24];
    char* e = buf + sizeof buf;
    char* c = e;
    *--c = char('0' + a % 10);
    *--c = char('0' + a / 10 % 10);
    *--c = '.';
    a /= 100;
    do *--c = char('0' + a % 10);
    while (a /= 10);
    if (p < 0) *--c = '-';
    return QString::fromLatin1(c, e - c);
}

bool exists(Session& session, const QString& owner, const char* table)
{
    return Catalog(session.db()).tableExists(owner, QString::fromLatin1(table));
}

QString fixed(Session& session, const char* owner, const char* table)
{
    return session.table(QString::fromLatin1(table), QString(), QString::fromLatin1(owner));
}

void validate(Session& session, const QString& text)
{
    session.ui().message(text, QStringLiteral("Validate"), Icon::Information);
}

}  // namespace

std::optional<QString> missingBalances(Session& session, const QDate& clrDate)
{
    requireBalanceTables(session, {QStringLiteral("DRCRCODE_REAL")});
    const QString text = missingDaysText(DayFile::RealBalances, missingDays(session, DayFile::RealBalances, std::vector<QDate>{clrDate}));
    if (text.isEmpty()) return std::nullopt;
    return text;
}

QDate clrDateFor(Session& session, const QDate& date)
{
    if (!date.isValid()) return {};
    if (!Catalog(session.db()).tableExists(session.USER, QStringLiteral("FOMARGIN"))) return date;
    const auto r = session.db().first(QStringLiteral("SELECT MAX(WDATE) FROM %1 WHERE WDATE < :D").arg(session.table(QStringLiteral("FOMARGIN"))),
                                      {{QStringLiteral("D"), date}});
    const QDate d = r ? r->date(0) : QDate();
    return d.isValid() ? d : date;
}

void splitPayin(UpDownLine& l)
{
    const qint64 owed = l.total < 0 ? -l.total : l.total;
    l.clientPayin = l.clrBal > 0 ? std::min(owed, l.clrBal) : 0;
    if (l.clientPayin == 0) l.proPayin = owed;
    else if (l.clrBal < owed) l.proPayin = std::abs(l.clrBal + l.total);
    else l.proPayin = 0;
}

std::vector<UpDownLine> upDownLines(Session& session, const QDate& date, const QDate& clrDate, const UpDownOptions& options)
{
    Db& db = session.db();
    if (const std::optional<QString> missing = missingBalances(session, clrDate)) throw DbError(*missing);
    const QString balances = session.table(QStringLiteral("DRCRCODE_REAL"));
    // One branch per source: CM, FO, CUR, MCX, NCDEX, BAL.
    QStringList parts;
    auto branch = [&](int column, const QString& table, const char* code, const char* amount, const QString& where, bool negativeSum) {
        static const char* const names[] = {"CM", "FO", "CUR", "MCX", "NCDEX", "BAL"};
        QStringList cols;
        for (int c = 0; c < 6; ++c)
            cols << (c == column ? QStringLiteral("SUM(%1)").arg(QLatin1String(amount)) : QStringLiteral("0")) + QStringLiteral(" AS ") +
                        QLatin1String(names[c]);
        parts << QStringLiteral("SELECT %1 AS CODE, %2 FROM %3 WHERE %4 GROUP BY %1%5")
                     .arg(QLatin1String(code), cols.join(QStringLiteral(", ")), table, where,
                          negativeSum ? QStringLiteral(" HAVING SUM(%1) < 0").arg(QLatin1String(amount)) : QString());
    };
    if (exists(session, QStringLiteral("SYSADM"), "DELV100"))
        branch(0, fixed(session, "SYSADM", "DELV100"), "CLIENTCD", "BALANCE", QStringLiteral("DELVDATE = :D AND BALANCE < 0"), false);
    if (exists(session, QStringLiteral("SYSADM"), "FOBILL"))
        branch(1, fixed(session, "SYSADM", "FOBILL"), "CLIENTID", "NETAMT", QStringLiteral("BILLDATE = :D"), true);
    if (exists(session, QStringLiteral("CURR"), "CUBILL"))
        branch(2, fixed(session, "CURR", "CUBILL"), "CLIENTID", "NETAMT", QStringLiteral("BILLDATE = :D"), true);
    if (exists(session, QStringLiteral("COMM"), "COBILL")) {
        branch(3, fixed(session, "COMM", "COBILL"), "CLIENTID", "NETAMT", QStringLiteral("BILLDATE = :D AND EXCHANGE = 'MCX'"), true);
        branch(4, fixed(session, "COMM", "COBILL"), "CLIENTID", "NETAMT", QStringLiteral("BILLDATE = :D AND EXCHANGE = 'NCDEX'"), true);
    }
    branch(5, balances, "CODE", "BAL", QStringLiteral("WDATE = :C"), false);
    Binds binds{{QStringLiteral("D"), date}, {QStringLiteral("C"), clrDate}};
    QStringList excluded;
    for (int i = 0; i < options.excludedCodes.size(); ++i) {
        excluded << QStringLiteral(":X%1").arg(i);
        binds.push_back({QStringLiteral("X%1").arg(i), options.excludedCodes[i]});
    }
    const QString sql = QStringLiteral("SELECT U.CODE, SUM(U.CM), SUM(U.FO), SUM(U.CUR), SUM(U.MCX), SUM(U.NCDEX), SUM(U.BAL) FROM"
                                       " (%1) U WHERE U.CODE IS NOT NULL%2 GROUP BY U.CODE ORDER BY U.CODE")
                            .arg(parts.join(QStringLiteral(" UNION ALL ")),
                                 excluded.isEmpty() ? QString() : QStringLiteral(" AND U.CODE NOT IN (%1)").arg(excluded.join(QStringLiteral(", "))));
    std::vector<UpDownLine> lines;
    for (const Row& r : db.rows(sql, binds)) {
        UpDownLine l;
        l.code = r.text(0);
        l.cm = paise(r.num(1));
        l.fo = paise(r.num(2));
        l.cur = paise(r.num(3));
        l.mcx = paise(r.num(4));
        l.ncdex = paise(r.num(5));
        l.total = l.cm + l.fo + l.cur + l.mcx + l.ncdex;
        if (l.total == 0) continue;
        l.clrBal = l.code == options.ownTradingMember ? 0 : paise(r.num(6));
        splitPayin(l);
        lines.push_back(l);
    }
    return lines;
}

namespace {

UpDownSheet obligationSheet(const std::vector<UpDownLine>& lines)
{
    UpDownSheet s;
    s.header = QStringList{"CLIENTCD", "CM_OBL", "FO_OBL", "CUR_OBL", "MCX_OBL", "NCDEX_OBL", "TOTAL", "CLRBAL", "CLIENT_PAYIN", "PRO_PAYIN"};
    qint64 client = 0, pro = 0;
    for (const UpDownLine& l : lines) {
        s.rows.push_back({l.code, amountText(l.cm), amountText(l.fo), amountText(l.cur), amountText(l.mcx), amountText(l.ncdex),
                          amountText(l.total), amountText(l.clrBal), amountText(l.clientPayin), amountText(l.proPayin)});
        client += l.clientPayin;
        pro += l.proPayin;
    }
    s.listed = int(lines.size());
    QStringList empty(s.header.size());
    s.rows.push_back(empty);
    QStringList total = empty;
    total[0] = QStringLiteral("TOTAL : -");
    total[8] = amountText(client);
    total[9] = amountText(pro);
    s.rows.push_back(total);
    return s;
}

// One row of charge sums per segment; a segment without bills of the date gives empty sums.
UpDownSheet chargesSheet(Session& session, const QDate& date)
{
    UpDownSheet s;
    s.header = QStringList{"BROK", "NSETAX", "STAMPDUTY", "STTAMT", "DEMATCHRG", "SEBI", "IPF", "CLEARING_CHRG", "CGST", "SGST", "IGST"};
    const struct {
        const char* owner;
        const char* table;
        const char* date;
        const char* columns[11];
    } segments[] = {
        {"SYSADM", "DELV100", "TDATE", {"DBROK", "NSETAX", "STAMPDUTY", "STTAMT", "DEMATCHRG", "TAX1", "TAX3", nullptr, "CGST", "SGST", "IGST"}},
        {"SYSADM", "FOBILL", "BDATE", {"BROK", "NSETAX", "STAMP", "STTAMT", nullptr, "TAX1", "TAX2", "TAX3", "CGST", "SGST", "IGST"}},
        {"COMM", "COBILL", "BDATE", {"BROK", "NSETAX", "STAMP", "STTAMT", nullptr, "TAX1", "TAX3", "TAX2", "CGST", "SGST", "IGST"}},
        {"CURR", "CUBILL", "BDATE", {"BROK", "NSETAX", "STAMP", nullptr, nullptr, "TAX1", "TAX3", "TAX2", "CGST", "SGST", "IGST"}},
    };
    for (const auto& g : segments) {
        QStringList row(s.header.size());
        if (exists(session, QString::fromLatin1(g.owner), g.table)) {
            QStringList sums;
            for (const char* c : g.columns) sums << (c ? QStringLiteral("SUM(%1)").arg(QLatin1String(c)) : QStringLiteral("SUM(0)"));
            const auto r = session.db().first(QStringLiteral("SELECT COUNT(*), %1 FROM %2 WHERE %3 = :D")
                                                  .arg(sums.join(QStringLiteral(", ")), fixed(session, g.owner, g.table), QLatin1String(g.date)),
                                              {{QStringLiteral("D"), date}});
            if (r && r->i64(0) > 0) {
                ++s.listed;
                for (int c = 0; c < row.size(); ++c)
                    if (!r->isNull(c + 1)) row[c] = amountText(paise(r->num(c + 1)));
            }
        }
        s.rows.push_back(row);
    }
    return s;
}

}  // namespace

std::optional<UpDownSheet> showUpDown(Session& session, const UpDownOptions& o)
{
    const QDate date = QDate::fromString(o.dateText.trimmed(), kUpDownDate);
    if (o.dateText.trimmed().isEmpty()) return validate(session, QStringLiteral("Date is Missing!")), std::nullopt;
    if (!date.isValid()) return validate(session, QStringLiteral("Invalid Date!")), std::nullopt;
    if (o.expenses) {
        UpDownSheet s = chargesSheet(session, date);
        if (s.listed == 0) return tellNoDataFound(session.ui(), QStringLiteral("the charges of ") + o.dateText.trimmed()), std::nullopt;
        return s;
    }
    const QDate clrDate = QDate::fromString(o.clrDateText.trimmed(), kUpDownDate);
    if (o.clrDateText.trimmed().isEmpty()) return validate(session, QStringLiteral("CLR Date is Missing!")), std::nullopt;
    if (!clrDate.isValid()) return validate(session, QStringLiteral("Invalid Date!")), std::nullopt;
    if (const std::optional<QString> missing = missingBalances(session, clrDate)) return validate(session, *missing), std::nullopt;
    const std::vector<UpDownLine> lines = upDownLines(session, date, clrDate, o);
    if (lines.empty()) return tellNoDataFound(session.ui(), QStringLiteral("the obligations of ") + o.dateText.trimmed()), std::nullopt;
    return obligationSheet(lines);
}

QString upDownExportPath(Session& session, const QString& dateText)
{
    return safeFilePath(session.programFolder(), QStringLiteral("UPDOWN_") + dateText.trimmed() + QStringLiteral(".csv"));
}

void writeUpDownCsv(const UpDownSheet& sheet, const QString& path)
{
    TextFile file(path);
    file.writeLine(Csv::join(sheet.header));
    for (const QStringList& row : sheet.rows) file.writeLine(Csv::join(row));
    file.commit();
}

}  // namespace tamvex::updown
