#include "daily_collateral/client_eod/latest_margin/LatestMarginImport.h"

#include <QFileInfo>
#include <QHash>

#include "core/import/ImportCounts.h"
#include "core/import/ImportFields.h"
#include "core/rules/ReplaceRows.h"
#include "core/session/Session.h"
#include "daily_collateral/client_eod/ClientEodTables.h"
#include "daily_collateral/client_eod/latest_margin/MarginImportTables.h"
#include "platform/db/Db.h"

namespace tamvex::daily {

namespace {

// The file's margin fields 1 to 9, in this order.
const char* const kFileSegments[] = {"CM", "FO", "CD", "MCX", "NCDEX", "ICEX", "NCOM", "BCOM", "SLB"};
constexpr int kOwnMarginFields = 10;

}  // namespace

kit::ImportStatus importOwnMarginFile(Session& session, const kit::ImportRequest& request)
{
    if (!kit::checkImportFile(session, request.fileName)) return kit::ImportStatus::FileMissing;
    const QDate date = kit::importDate(session, request.dateText);
    ensureTable(session, kLatestMargin);
    ensureTable(session, kEnNmass);
    const QString fileName = QFileInfo(request.fileName).fileName();
    kit::checkWidth(QStringLiteral("FILENAME"), fileName, textWidth(kLatestMargin, QStringLiteral("FILENAME")));
    const kit::FieldSpec clientCode = kit::columnField(kLatestMargin, QStringLiteral("CODE"), QStringLiteral("Client Code"));
    // MARGIN is a NUMBER without a scale: rupees of up to 11 digits and 4 decimals.
    std::vector<kit::FieldSpec> margins;
    for (const char* segment : kFileSegments)
        margins.push_back(kit::amountField(QStringLiteral("%1 Margin").arg(QLatin1String(segment)), 15, 4));
    return kit::runFileImport(
        session, request.fileName, QStringLiteral("Margin"),
        [&]() -> kit::FileCounts {
            Db& db = session.db();
            const QString table = session.table(QString::fromLatin1(kLatestMargin.name));
            RowReplace(session, {QStringLiteral("the import of the margin file"), runDateText(date)})
                .replaceDate(table, QStringLiteral("WDATE"), date);
            auto insert = db.bulkInsert(table, {QStringLiteral("WDATE"), QStringLiteral("CODE"), QStringLiteral("MARGIN"),
                                                QStringLiteral("FILENAME"), QStringLiteral("SEGMENT")});
            QHash<QString, qint64> seen;
            kit::FileCounts counts;  // skipped: lines without a client code, and the file's "Total" line
            kit::ImportLines lines(session, request.fileName, {false, true, request.records});
            counts.lines = lines.forEach([&](const QString& line) {
                const kit::FieldLine f(kit::FieldPlace::ofLine(request.fileName, lines.lineNumber()), line, QLatin1Char(','));
                const QString code = f.code(1, clientCode);
                if (code.isEmpty() || code.compare(QLatin1String("Total"), Qt::CaseInsensitive) == 0) {
                    counts.skip(lines.lineNumber());
                    return true;
                }
                f.needAtLeast(kOwnMarginFields);
                if (const auto it = seen.constFind(code); it != seen.constEnd())
                    f.refuse(QStringLiteral("client %1 is on line %2 already").arg(code).arg(*it));
                seen.insert(code, lines.lineNumber());
                for (int i = 0; i < 9; ++i) {
                    f.refuseSplitNumber(i + 2, margins[size_t(i)], kOwnMarginFields);
                    const std::optional<double> margin = f.number(i + 2, margins[size_t(i)]);
                    kit::storing(f.place(), [&] {
                        insert->add({date, code, margin ? QVariant(*margin) : QVariant(), fileName,
                                     QString::fromLatin1(kFileSegments[i])});
                    });
                }
                return true;
            });
            if (seen.isEmpty()) return counts;
            kit::storing(kit::FieldPlace::ofLine(request.fileName, 0), [&] { insert->finish(); });
            // The client margin rows of the date take the new margins.
            db.exec(QStringLiteral("UPDATE %1 AS N SET TOTAL_MARGIN = (SELECT L.MARGIN FROM %2 L WHERE L.WDATE = :D AND L.CODE = N.CODE"
                                   " AND L.SEGMENT = N.SEGMENT) WHERE N.WDATE = :D AND EXISTS (SELECT 1 FROM %2 L WHERE L.WDATE = :D"
                                   " AND L.CODE = N.CODE AND L.SEGMENT = N.SEGMENT)")
                        .arg(session.table(QString::fromLatin1(kEnNmass.name)), table),
                    {{QStringLiteral("D"), date}});
            counts.rows = qint64(seen.size()) * 9;
            return counts;
        });
}

}  // namespace tamvex::daily
