#include "daily_collateral/client_eod/LatestMarginImport.h"

#include <QFileInfo>
#include <QHash>

#include "core/rules/ReplaceRows.h"
#include "core/session/Session.h"
#include "daily_collateral/client_eod/ClientEodTables.h"
#include "daily_collateral/client_eod/MarginImportTables.h"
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
    return kit::runImport(session, QStringLiteral("Margin"), [&]() -> qint64 {
        Db& db = session.db();
        const QString table = session.table(QString::fromLatin1(kLatestMargin.name));
        RowReplace(session, {QStringLiteral("the import of the margin file"), runDateText(date)})
            .replaceDate(table, QStringLiteral("WDATE"), date);
        auto insert = db.bulkInsert(table, {QStringLiteral("WDATE"), QStringLiteral("CODE"), QStringLiteral("MARGIN"),
                                            QStringLiteral("FILENAME"), QStringLiteral("SEGMENT")});
        const int width = textWidth(kLatestMargin, QStringLiteral("CODE"));
        QHash<QString, qint64> seen;
        std::vector<QStringView> f;
        kit::ImportLines lines(session, request.fileName, {false, true, request.records});
        lines.forEach([&](const QString& line) {
            kit::splitFields(line, QLatin1Char(','), f);
            if (f.empty() || f[0].isEmpty()) return true;
            kit::needFields(f, kOwnMarginFields);
            const QString code = f[0].toString();
            kit::checkWidth(QStringLiteral("CODE"), code, width);
            if (const auto it = seen.constFind(code); it != seen.constEnd())
                lines.fail(QStringLiteral("client %1 is on line %2 already").arg(code).arg(*it));
            seen.insert(code, lines.lineNumber());
            for (int i = 0; i < 9; ++i) {
                const std::optional<double> margin = kit::parseAmount(f[size_t(i) + 1]);
                insert->add({date, code, margin ? QVariant(*margin) : QVariant(), fileName, QString::fromLatin1(kFileSegments[i])});
            }
            return true;
        });
        insert->finish();
        if (seen.isEmpty()) return 0;
        // The client margin rows of the date take the new margins.
        db.exec(QStringLiteral("UPDATE %1 AS N SET TOTAL_MARGIN = (SELECT L.MARGIN FROM %2 L WHERE L.WDATE = :D AND L.CODE = N.CODE"
                               " AND L.SEGMENT = N.SEGMENT) WHERE N.WDATE = :D AND EXISTS (SELECT 1 FROM %2 L WHERE L.WDATE = :D"
                               " AND L.CODE = N.CODE AND L.SEGMENT = N.SEGMENT)")
                    .arg(session.table(QString::fromLatin1(kEnNmass.name)), table),
                {{QStringLiteral("D"), date}});
        return qint64(seen.size());
    });
}

}  // namespace tamvex::daily
