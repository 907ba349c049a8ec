#include "weekly/fin_bank/LedgerSql.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <cmath>

#include "core/schema/import_tables/ClearingImportTables.h"
#include "core/session/Session.h"
#include "platform/db/Ddl.h"
#include "platform/ui/DisplayFormat.h"
#include "weekly/fin_bank/LedgerFile.h"
#include "weekly/shared/ActiveClients.h"

namespace tamvex::finbank {

void FileRows::add(const QStringList& cells)
{
    qsizetype chars = cells.size();
    for (const QString& c : cells) chars += c.size();
    const qsizetype most = 3 * chars;  // UTF-8 bytes of a UTF-16 unit, at most
    if (blocks_.empty() || room_ - used_ < most) {
        room_ = std::max(kBlock, most);
        blocks_.emplace_back(room_, Qt::Uninitialized);
        used_ = 0;
    }
    char* const start = blocks_.back().data() + used_;
    char* out = start;
    QStringEncoder utf8(QStringEncoder::Utf8, QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    for (qsizetype i = 0; i < cells.size(); ++i) {
        if (i > 0) *out++ = '\t';
        out = utf8.appendToBuffer(out, cells[i]);
    }
    spans_.push_back({quint32(blocks_.size() - 1), quint32(used_), quint32(out - start)});
    used_ += out - start;
}

QString FileRows::text(size_t row, QStringView prefix) const
{
    const Span& s = spans_[row];
    QString out(prefix.size() + qsizetype(s.size), Qt::Uninitialized);  // no more units than bytes
    std::copy(prefix.begin(), prefix.end(), out.data());
    QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    const QChar* end = utf8.appendToBuffer(out.data() + prefix.size(), QByteArrayView(blocks_[s.block].constData() + s.at, s.size));
    out.truncate(end - out.constData());
    return out;
}

void FileRows::clear()
{
    blocks_.clear();
    spans_.clear();
    used_ = room_ = 0;
}

QString dateCell(const QDate& date) { return date.isValid() ? date.toString(QStringLiteral("dd-MM-yyyy")) : QString(); }

QString dateOrNa(const QDate& date) { return date.isValid() ? dateCell(date) : QStringLiteral("NA"); }

QString panCell(const QString& pan) { return pan.isEmpty() ? QStringLiteral("ABCDE1234F") : pan; }

QString amountCell(const Row& row, int column)
{
    const QVariant& v = row.value(column);
    if (v.typeId() != QMetaType::Double || std::fabs(v.toDouble()) >= 1e12) return row.text(column);
    // To the paisa, without trailing zeros, as the layouts ask.
    return plainNumberText(v.toDouble(), 2);
}

QString clientAccount(const QString& alias)
{
    return QStringLiteral("%1.GROUPCODE LIKE 'Sun%' AND %1.GROUPLEVEL1 LIKE 'Sun%'").arg(alias);
}

BalanceTables balanceTables(Session& session, bool aByPostingDate, const FinBankParameters& parameters)
{
    const bool posting = parameters.clientPostingDate == QLatin1String("Y");
    const QString a = aByPostingDate ? QStringLiteral("DRCRCODE") : QStringLiteral("DRCRCODE_MARGIN");
    const QString b = posting ? QStringLiteral("DRCRCODE") : QStringLiteral("DRCRCODE_REAL");
    return {session.table(a), session.table(a + QStringLiteral("_PRO")), session.table(b),
            session.table(b + QStringLiteral("_PRO"))};
}

void rebuildActiveClients(Session& session, const FinBankRequest& request, const FinBankParameters& parameters)
{
    const bool commodity = session.gDbMode == QLatin1String("COM");
    weekly::ActivityPeriod period;
    period.rules = commodity ? weekly::ActivityRules::Commodity : weekly::ActivityRules::CashAll;
    period.from = request.activityFrom();
    period.to = commodity ? request.from : request.to;
    period.openedTo = request.from;
    period.tvn = true;  // receiving clients of "B" movements
    period.bankVouchers = parameters.enhVoucher == QLatin1String("Y");
    period.commodityBills = !commodity && parameters.inclCom == QLatin1String("Y");
    weekly::buildActiveClients(session, period);
}

QString settledClientsTable(Session& session)
{
    if (session.gDbMode != QLatin1String("COM")) return session.table(QStringLiteral("CM_SETTLED_CLIENTS"));
    ensureTable(session, kComSettledClients);
    return session.table(QStringLiteral("COM_SETTLED_CLIENTS"));
}

void fillLastSettlementDays(Session& session, const FinBankRequest& request)
{
    Db& db = session.db();
    const QString table = QStringLiteral("CM_MAX");
    ddl::dropTempTable(db, table);
    ddl::createTempTable(db, table, QStringLiteral("TDATE DATE, CODE VARCHAR2(25), MXDATE DATE"));
    if (!request.hasDays()) return;
    // The latest settlement up to the first day, from the first day on, and each later one of
    // the period from its own day on. On SQLite both halves group in the order of the (CODE,
    // TRADE_DATE) index, with no sort.
    Transaction t(db);
    ddl::workMemory(db, kLedgerWorkMemory);
    db.exec(QStringLiteral("INSERT INTO CM_MAX (TDATE, CODE, MXDATE)"
                           " SELECT :F, CODE, MAX(TRADE_DATE) FROM %1 WHERE TRADE_DATE <= :F GROUP BY CODE"
                           " UNION ALL SELECT TRADE_DATE, CODE, TRADE_DATE FROM %1 WHERE TRADE_DATE > :F AND TRADE_DATE <= :T"
                           " GROUP BY CODE, TRADE_DATE")
                .arg(settledClientsTable(session)),
            {{QStringLiteral("F"), request.from}, {QStringLiteral("T"), request.to}});
    ddl::createTempIndex(db, QStringLiteral("CM_MAX_IX1"), table, {QStringLiteral("CODE"), QStringLiteral("TDATE")});
    t.commit();
}

QString lastSettlementOf(const QString& code, const QString& day)
{
    return QStringLiteral("(SELECT MAX(M.MXDATE) FROM CM_MAX M WHERE M.CODE = %1 AND M.TDATE <= %2)").arg(code, day);
}

QString lastSettlementJoin(const QString& alias, const QString& code, const QString& day)
{
    // Each client's rows in date order, with the greatest MXDATE so far and the next row's date:
    // the row of a day is the last one on or before it.
    return QStringLiteral(" LEFT JOIN (SELECT M.CODE, M.TDATE, LEAD(M.TDATE) OVER (PARTITION BY M.CODE ORDER BY M.TDATE) AS NEXTDATE,"
                          " MAX(M.MXDATE) OVER (PARTITION BY M.CODE ORDER BY M.TDATE) AS MXDATE FROM CM_MAX M) %1"
                          " ON %1.CODE = %2 AND %1.TDATE <= %3 AND (%1.NEXTDATE IS NULL OR %1.NEXTDATE > %3)")
        .arg(alias, code, day);
}

void addInformationRows(Session& session, const FinBankRequest& request, const QString& memberPan, int naCells,
                        int emptyCells, LedgerFile& file)
{
    if (!request.hasDays()) return;
    const QString trial = session.table(QStringLiteral("TRIAL_LIST"));
    // Type, its order, the amount and the lines it sums.
    const char* const types[][3] = {
        {"TOTAL CR BALANCE", "SUM(CASE WHEN AMT > 0 THEN AMT ELSE 0 END)", "DETAIL = 'Net Debtors/Creditors Summary'"},
        {"TOTAL DR BALANCE", "SUM(CASE WHEN AMT < 0 THEN AMT ELSE 0 END)", "DETAIL = 'Net Debtors/Creditors Summary'"},
        {"TOTAL CR MARGIN", "SUM(ABS(AMT))", "DETAIL LIKE 'Client Margin%' AND NAME = 'Creditors Code'"},
        {"NON FUNDED BG", "ABS(SUM(AMT))", "DETAIL = 'BG'"},
        {"FREE COLL AT CM", "ABS(SUM(AMT))", "DETAIL = 'MF-CM'"}};
    QStringList parts;
    int order = 0;
    for (const auto& t : types)
        parts << QStringLiteral("SELECT WDATE, %1 AS ORD, '%2' AS TYPE, ROUND(%3, 2) AS VALUE FROM %4"
                                " WHERE WDATE >= :F AND WDATE <= :T AND %5 GROUP BY WDATE")
                     .arg(QString::number(order++), QLatin1String(t[0]), QLatin1String(t[1]), trial, QLatin1String(t[2]));
    Result rs = session.db().query(parts.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(" ORDER BY 1, 2"),
                                   {{QStringLiteral("F"), request.from}, {QStringLiteral("T"), request.to}});
    file.markAmounts(naCells + 3, naCells + 3);
    QStringList cells;
    while (rs.next()) {
        const Row& r = rs.row();
        cells.clear();
        cells << memberPan << dateCell(r.date(0));
        for (int i = 0; i < naCells; ++i) cells << QStringLiteral("NA");
        cells << r.text(2) << amountCell(r, 3);
        for (int i = 0; i < emptyCells; ++i) cells << QString();
        file.add(cells);
    }
}

}  // namespace tamvex::finbank
