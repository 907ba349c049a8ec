#include "peak_margin/AsmOtmImport.h"

#include <QFileInfo>
#include <optional>
#include <vector>

#include "core/rules/ReplaceRows.h"
#include "core/session/Session.h"
#include "daily_collateral/client_eod/MarginImportTables.h"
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
    const int codeWidth = textWidth(kEnAsmotm, QStringLiteral("CODE"));
    const QString table = session.table(QString::fromLatin1(kEnAsmotm.name));
    const kit::ImportStatus status = kit::runImport(session, QStringLiteral("ASM/OTM margin"), [&]() -> qint64 {
        RowReplace(session, {QStringLiteral("the ASM/OTM import"), runDateText(date)})
            .replace(table, dateKey(date, kAsmOtmSegment), QStringLiteral("WDATE = :D AND SEGMENT = :S"),
                     {{QStringLiteral("D"), date}, {QStringLiteral("S"), kAsmOtmSegment}});
        auto insert = session.db().bulkInsert(table, {QStringLiteral("WDATE"), QStringLiteral("CODE"), QStringLiteral("MARGIN"),
                                                      QStringLiteral("FILENAME"), QStringLiteral("SEGMENT")});
        qint64 clients = 0;
        std::vector<QStringView> f;
        kit::ImportLines lines(session, request.fileName, {true, true, {}});
        lines.forEach([&](const QString& line) {
            kit::splitFields(line, QLatin1Char(','), f);
            if (f[0].isEmpty()) return true;
            kit::needFields(f, 10);
            const QString code = f[5].toString();
            kit::checkWidth(QStringLiteral("CODE"), code, codeWidth);
            const std::optional<double> margin = kit::parseAmount(f[9]);
            insert->add({date, code.isEmpty() ? QVariant() : QVariant(code), margin ? QVariant(*margin) : QVariant(), name, kAsmOtmSegment});
            showTaken(request, ++clients, false);
            return true;
        });
        insert->finish();
        showTaken(request, clients, true);
        return clients;
    });
    return {status};
}

}  // namespace tamvex::peak
