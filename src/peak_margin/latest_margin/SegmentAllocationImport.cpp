#include "peak_margin/latest_margin/SegmentAllocationImport.h"

#include <optional>
#include <vector>

#include "core/import/ImportCounts.h"
#include "core/import/ImportFields.h"
#include "core/rules/ReplaceRows.h"
#include "core/session/Session.h"
#include "daily_collateral/client_eod/latest_margin/MarginImportTables.h"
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
    const kit::FieldSpec serialRead = kit::columnField(kEnSa, QStringLiteral("SN_NO"), QStringLiteral("Serial No"));
    const kit::FieldSpec clientCode = kit::columnField(kEnSa, QStringLiteral("CODE"), QStringLiteral("Client Code")).key();
    const std::pair<const char*, const char*> amounts[] = {{"MIN_MRG", "Minimum Margin"},      {"TOTAL_CASH", "Total Cash"},
                                                           {"TOTOAL_NONCASH", "Total Non Cash"}, {"EXCESS_COLL", "Excess Collateral"},
                                                           {"TOT_VAL", "Total Value"},          {"SHORT_ALLO", "Short Allocation"}};
    std::vector<kit::FieldSpec> amountReads;
    for (const auto& [column, caption] : amounts)
        amountReads.push_back(kit::columnField(kEnSa, QLatin1String(column), QLatin1String(caption)));
    return kit::runFileImport(session, request.fileName, QStringLiteral("segment allocation"), [&]() -> kit::FileCounts {
        Db& db = session.db();
        RowReplace(session, {QStringLiteral("the segment allocation import"), runDateText(date)})
            .replace(table, dateKey(date, segment), QStringLiteral("WDATE = :D AND SEGMENT = :S"),
                     {{QStringLiteral("D"), date}, {QStringLiteral("S"), segment}});
        auto insert = db.bulkInsert(table, {QStringLiteral("WDATE"), QStringLiteral("SN_NO"), QStringLiteral("CODE"),
                                            QStringLiteral("MIN_MRG"), QStringLiteral("TOTAL_CASH"), QStringLiteral("TOTOAL_NONCASH"),
                                            QStringLiteral("EXCESS_COLL"), QStringLiteral("TOT_VAL"), QStringLiteral("SHORT_ALLO"),
                                            QStringLiteral("SEGMENT")});
        kit::FileCounts counts;
        kit::ImportLines lines(session, request.fileName, {false, true, request.records});
        counts.lines = lines.forEach([&](const QString& line) {
            const kit::FieldPlace place = kit::FieldPlace::ofLine(request.fileName, lines.lineNumber());
            const kit::FieldLine f(place, kit::csvFields(place, line));
            // A line without a serial is a heading or a note.
            if (f.raw(1).trimmed().isEmpty()) {
                counts.skip(lines.lineNumber());
                return true;
            }
            f.needLayout(9);  // fields past the layout are ignored
            const QString sn = f.text(2, serialRead);
            QVariantList row{date, sn.isEmpty() ? QVariant() : QVariant(sn), f.code(3, clientCode)};
            for (int i = 0; i < 6; ++i) {
                const std::optional<double> a = f.number(4 + i, amountReads[size_t(i)]);
                row << (a ? QVariant(*a) : QVariant());
            }
            row << segment;
            kit::storing(place, [&] { insert->add(row); });
            ++counts.rows;
            return true;
        });
        kit::storing(kit::FieldPlace::ofLine(request.fileName, 0), [&] { insert->finish(); });
        return counts;
    });
}

}  // namespace tamvex::peak
