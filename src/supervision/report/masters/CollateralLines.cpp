#include "supervision/report/masters/CollateralLines.h"

#include <cmath>
#include <map>

#include "core/rules/ReplaceRows.h"
#include "core/schema/import_tables/ClearingImportTables.h"
#include "core/schema/shared_tables/DailyCollateralTables.h"
#include "core/screen/ScreenSupport.h"
#include "core/session/Session.h"
#include "platform/db/Db.h"
#include "platform/db/numbers/Decimal8.h"
#include "platform/ui/DisplayFormat.h"

namespace tamvex::supv {

namespace collateral_rows {

const char* const kCaptions[14] = {
    "Collateral Deposit With CC(NSE)",      "Collateral Depost With CC(BSE/MCX/NCDEX)",
    "Free/Unblock Collateral with CC(NSE)", "Free/Unblock Collateral with CC(BSE/MCX/NCDEX)",
    "Collateral Deposit With CM",           "Free/Unblock Collateral with CM",
    "Value of Security(CM)",                "Bank Guarantee",
    "Value of Security(CC)",                "Collateral Deposit With CC(FO)",
    "Collateral Deposit With CC(CDS)",      "Free/Unblock Collateral with CC(FO)",
    "Free/Unblock Collateral with CC(CDS)", "Free/Unblock Collateral with CC02(FO)",
};
const char* const kCommodityCaptions[4] = {"Collateral Deposit With CC(MCX)", "Collateral Deposit With CC(NCDEX)",
                                           "Free/Unblock Collateral with CC(MCX)", "Free/Unblock Collateral with CC(NCDEX)"};

}  // namespace collateral_rows

QStringList collateralCaptions(bool commodityMode)
{
    QStringList out;
    for (int i = 0; i < (commodityMode ? 9 : 14); ++i)
        out << QString::fromLatin1(commodityMode && i < 4 ? collateral_rows::kCommodityCaptions[i] : collateral_rows::kCaptions[i]);
    return out;
}

std::optional<double> cc02RetainedValue(Session& session, const QDate& date)
{
    ensureTable(session, kEnStockRplg);
    const auto row = session.db().first(
        QStringLiteral("SELECT SUM(G.RET) FROM (SELECT CASH_ALLO + CASE WHEN SUM(RPLG - MARGIN) < 0 THEN SUM(RPLG - MARGIN)"
                       " ELSE 0 END AS RET FROM %1 WHERE WDATE = :D AND FILETYPE = 'CC02'"
                       " AND (CLIENT IS NULL OR CLIENT NOT LIKE 'PRO%') AND (TM IS NULL OR CLIENT IS NULL OR CLIENT <> TM)"
                       " GROUP BY CLIENT, CASH_ALLO) G WHERE G.RET >= 0")
            .arg(session.table(QStringLiteral("EN_STOCKRPLG"))),
        {{QStringLiteral("D"), date}});
    if (!row || row->isNull(0)) return std::nullopt;
    return row->num(0);
}

std::vector<std::optional<double>> collateralAmounts(Session& session, const QDate& date, bool commodityMode)
{
    ensureTable(session, kSupervision);
    const int rows = commodityMode ? 9 : 14;
    std::vector<std::optional<double>> amounts(size_t(rows), 0.0);
    // A reader may store more than one line of an ORD: the row shows their total.
    Result r = session.db().query(QStringLiteral("SELECT ORD, SUM(AMOUNT) FROM %1 WHERE WDATE = :D GROUP BY ORD ORDER BY ORD")
                                      .arg(session.table(QStringLiteral("SUPERVISION"))),
                                  {{QStringLiteral("D"), date}});
    while (r.next()) {
        const qint64 ord = r.row().i64(0);
        if (ord < 1 || ord > rows) continue;
        amounts[size_t(ord - 1)] = r.row().isNull(1) ? std::nullopt : std::optional<double>(r.row().num(1));
    }
    if (!commodityMode) amounts[13] = cc02RetainedValue(session, date);
    return amounts;
}

void saveCollateralLines(Session& session, const QDate& date, const std::vector<std::pair<QString, QString>>& rows)
{
    if (!date.isValid()) throw kit::Refusal(QStringLiteral("Invalid Date"));
    std::vector<QVariant> amounts;
    for (size_t i = 0; i < rows.size(); ++i) {
        const auto& [caption, text] = rows[i];
        if (overWide(kSupervision, {{QStringLiteral("DETAIL"), caption}}))
            throw kit::Refusal(QStringLiteral("Row %1: the Type text is longer than 50 characters.").arg(i + 1));
        if (text.trimmed().isEmpty()) {
            amounts.emplace_back();
            continue;
        }
        const std::optional<double> n = parseNumber(text.trimmed());
        if (!n || !(std::abs(*n) < 1e12))
            throw kit::Refusal(QStringLiteral("Row %1: \"%2\" is not an amount.").arg(i + 1).arg(text));
        amounts.emplace_back(Decimal8::fromDouble(*n, 2).toDouble());
    }
    ensureTable(session, kSupervision);
    Db& db = session.db();
    const QString table = session.table(QStringLiteral("SUPERVISION"));
    Transaction tx(db);
    RowReplace replace(session, {QStringLiteral("Save"), runDateText(date)});
    replace.lock(table, dateKey(date));
    // The stored lines of each ORD: a row the user left at their total keeps them as they are.
    std::map<qint64, std::vector<QVariant>> storedLines;
    for (const Row& r : db.rows(QStringLiteral("SELECT ORD, AMOUNT FROM %1 WHERE WDATE = :D").arg(table), {{QStringLiteral("D"), date}}))
        storedLines[r.i64(0)].push_back(r.isNull(1) ? QVariant() : QVariant(r.num(1)));
    const auto paisa = [](const QVariant& v) { return v.isNull() ? std::optional<Decimal8>() : Decimal8::fromDouble(v.toDouble(), 2); };
    replace.replaceDate(table, QStringLiteral("WDATE"), date);
    for (size_t i = 0; i < rows.size(); ++i) {
        const qint64 ord = qint64(i + 1);
        std::vector<QVariant> lines{amounts[i]};
        if (const auto kept = storedLines.find(ord); kept != storedLines.end() && kept->second.size() > 1) {
            std::optional<Decimal8> total;
            for (const QVariant& a : kept->second)
                if (const std::optional<Decimal8> p = paisa(a)) total = total ? *total + *p : *p;
            if (total == paisa(amounts[i])) lines = kept->second;
        }
        for (const QVariant& amount : lines)
            db.exec(QStringLiteral("INSERT INTO %1 (WDATE, DETAIL, AMOUNT, ORD) VALUES (:D, :T, :A, :O)").arg(table),
                    {{QStringLiteral("D"), date},
                     {QStringLiteral("T"), rows[i].first},
                     {QStringLiteral("A"), amount},
                     {QStringLiteral("O"), ord}});
    }
    tx.commit();
}

}  // namespace tamvex::supv
