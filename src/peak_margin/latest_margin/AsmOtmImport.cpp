#include "peak_margin/latest_margin/AsmOtmImport.h"

#include <QFileInfo>
#include <optional>
#include <vector>

#include "core/import/ImportCounts.h"
#include "core/import/ImportFields.h"
#include "core/rules/ReplaceRows.h"
#include "core/session/Session.h"
#include "daily_collateral/client_eod/latest_margin/MarginImportTables.h"
#include "peak_margin/latest_margin/ClientMarginImport.h"
#include "platform/db/Db.h"
#include "platform/ui/Ui.h"

namespace tamvex::peak {

namespace {

const QString kAsmOtmSegment = QStringLiteral("FO");

}  // namespace

void showTaken(const kit::ImportRequest& request, qint64 taken, bool last)
{
    if (request.records && taken > 0 && (last || taken % 1000 == 0)) request.records(taken);
}

bool refuseMissingDate(Session& session, const kit::ImportRequest& request)
{
    if (!request.dateText.trimmed().isEmpty()) return false;
    session.ui().message(kit::dateMissingText(), QStringLiteral("Validate"), Icon::Information);
    return true;
}

NmassImportResult importAsmOtmMargin(Session& session, const kit::ImportRequest& request)
{
    using daily::kEnAsmotm;
    ensureTable(session, kEnAsmotm);
    if (!kit::checkImportFile(session, request.fileName)) return {kit::ImportStatus::FileMissing};
    if (refuseMissingDate(session, request)) return {kit::ImportStatus::Refused, true};
    const QDate date = kit::importDate(session, request.dateText);
    const QString name = QFileInfo(request.fileName).fileName();
    kit::checkWidth(QStringLiteral("FILENAME"), name, textWidth(kEnAsmotm, QStringLiteral("FILENAME")));
    const kit::FieldSpec clientCode = kit::columnField(kEnAsmotm, QStringLiteral("CODE"), QStringLiteral("Client Code")).key();
    const kit::FieldSpec marginRead = kit::columnField(kEnAsmotm, QStringLiteral("MARGIN"), QStringLiteral("Margin"));
    const QString table = session.table(QString::fromLatin1(kEnAsmotm.name));
    const kit::ImportStatus status = kit::runFileImport(session, request.fileName, QStringLiteral("ASM/OTM margin"), [&]() -> kit::FileCounts {
        RowReplace(session, {QStringLiteral("the ASM/OTM import"), runDateText(date)})
            .replace(table, dateKey(date, kAsmOtmSegment), QStringLiteral("WDATE = :D AND SEGMENT = :S"),
                     {{QStringLiteral("D"), date}, {QStringLiteral("S"), kAsmOtmSegment}});
        auto insert = session.db().bulkInsert(table, {QStringLiteral("WDATE"), QStringLiteral("CODE"), QStringLiteral("MARGIN"),
                                                      QStringLiteral("FILENAME"), QStringLiteral("SEGMENT")});
        kit::FileCounts counts;
        kit::ImportLines lines(session, request.fileName, {true, true, {}});
        counts.lines = lines.forEach([&](const QString& line) {
            const kit::FieldPlace place = kit::FieldPlace::ofLine(request.fileName, lines.lineNumber());
            const kit::FieldLine f(place, kit::csvFields(place, line));
            // A line without a serial is no client's.
            if (f.raw(1).trimmed().isEmpty()) {
                counts.skip(lines.lineNumber());
                return true;
            }
            f.needLayout(10);  // fields past the layout are ignored
            const QString code = f.code(6, clientCode);
            const std::optional<double> margin = f.number(10, marginRead);
            kit::storing(f.place(), [&] { insert->add({date, code, margin ? QVariant(*margin) : QVariant(), name, kAsmOtmSegment}); });
            showTaken(request, ++counts.rows, false);
            return true;
        });
        kit::storing(kit::FieldPlace::ofLine(request.fileName, 0), [&] { insert->finish(); });
        showTaken(request, counts.rows, true);
        return counts;
    }, nmassImportedText(QStringLiteral("ASMOTM file"), request.fileName));
    return {status};
}

}  // namespace tamvex::peak
