#include "peak_margin/SegmentAllocationImport.h"

#include <optional>
#include <vector>

#include "core/rules/ReplaceRows.h"
#include "core/session/Session.h"
#include "daily_collateral/client_eod/MarginImportTables.h"
#include "platform/db/Db.h"

namespace tamvex::peak {

kit::ImportStatus importSegmentAllocation(Session& session, const kit::ImportRequest& request, const QString& segment)
{
    using daily::kEnSa;
    ensureTable(session, kEnSa);
    if (!kit::checkImportFile(session, request.fileName)) return kit::ImportStatus::FileMissing;
    const QDate date = kit::importDate(session, request.dateText);
    kit::checkWidth(QStringLiteral("SEGMENT"), segment, textWidth(kEnSa, QStringLiteral("SEGMENT")));
    const QString table = session.table(QString::fromLatin1(kEnSa.name));
    const int snWidth = textWidth(kEnSa, QStringLiteral("SN_NO"));
    const int codeWidth = textWidth(kEnSa, QStringLiteral("CODE"));
    return kit::runImport(session, QStringLiteral("segment allocation"), [&]() -> qint64 {
        Db& db = session.db();
        RowReplace(session, {QStringLiteral("the segment allocation import"), runDateText(date)})
            .replace(table, dateKey(date, segment), QStringLiteral("WDATE = :D AND SEGMENT = :S"),
                     {{QStringLiteral("D"), date}, {QStringLiteral("S"), segment}});
        auto insert = db.bulkInsert(table, {QStringLiteral("WDATE"), QStringLiteral("SN_NO"), QStringLiteral("CODE"),
                                            QStringLiteral("MIN_MRG"), QStringLiteral("TOTAL_CASH"), QStringLiteral("TOTOAL_NONCASH"),
                                            QStringLiteral("EXCESS_COLL"), QStringLiteral("TOT_VAL"), QStringLiteral("SHORT_ALLO"),
                                            QStringLiteral("SEGMENT")});
        qint64 rows = 0;
        std::vector<QStringView> f;
        kit::ImportLines lines(session, request.fileName, {false, true, request.records});
        lines.forEach([&](const QString& line) {
            kit::splitFields(line, QLatin1Char(','), f);
            if (f.empty() || f[0].isEmpty()) return true;
            kit::needFields(f, 9);
            const QString sn = f[1].toString(), code = f[2].toString();
            kit::checkWidth(QStringLiteral("SN_NO"), sn, snWidth);
            kit::checkWidth(QStringLiteral("CODE"), code, codeWidth);
            QVariantList row{date, sn.isEmpty() ? QVariant() : QVariant(sn), code.isEmpty() ? QVariant() : QVariant(code)};
            for (size_t i = 3; i <= 8; ++i) {
                const std::optional<double> a = kit::parseAmount(f[i]);
                row << (a ? QVariant(*a) : QVariant());
            }
            row << segment;
            insert->add(row);
            ++rows;
            return true;
        });
        insert->finish();
        return rows;
    });
}

}  // namespace tamvex::peak
