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

void showTaken(const ImportRequest& request, qint64 taken, bool last)
{
    if (request.records && taken > 0 && (last || taken % 1000 == 0)) request.records(taken);
}

bool refuseMissingDate(Session& session, const ImportRequest& request)
{
    if (!request.dateText.trimmed().isEmpty()) return false;
    session.ui().message(dateMissingText(), QStringLiteral("Validate"), Icon::Information);
    return true;
}

NmassImportResult importAsmOtmMargin(Session& session, const ImportRequest& request)
{
    using daily::kEnAsmotm;
    ensureTable(session, kEnAsmotm);
    if (!checkImportFile(session, request.fileName)) return {ImportStatus::FileMissing};
    if (refuseMissingDate(session, request)) return {ImportStatus::Refused, true};
    const QDate date = importDate(session, request.dateText);
    const QString name = QFileInfo(request.fileName).fileName();
    checkWidth(QStringLiteral("FILENAME"), name, textWidth(kEnAsmotm, QStringLiteral("FILENAME")));
    const int codeWidth = textWidth(kEnAsmotm, QStringLiteral("CODE"));
    const QString table = session.table(QString::fromLatin1(kEnAsmotm.name));
    const ImportStatus status = runImport(session, QStringLiteral("ASM/OTM margin"), [&]() -> qint64 {
        RowReplace(session, {QStringLiteral("the ASM/OTM import"), runDateText(date)})
            .replace(table, dateKey(date, kAsmOtmSegment), QStringLiteral("WDATE = :D AND SEGMENT = :S"),
                     {{QStringLiteral("D"), date}, {QStringLiteral("S"), kAsmOtmSegment}});
        auto insert = session.db().bulkInsert(table, {QStringLiteral("WDATE"), QStringLiteral("CODE"), QStringLiteral("MARGIN"),
                                                      QStringLiteral("FILENAME"), QStringLiteral("SEGMENT")});
        qint64 clients = 0;
        std::vector<QStringView> f;
        ImportLines lines(session, request.fileName, {true, true, {}});
        lines.forEach([&](const QString& line) {
            splitFields(line, QLatin1Char(','), f);
            if (f[0].isEmpty()) return true;
            needFields(f, 10);
            const QString code = f[5].toString();
            checkWidth(QStringLiteral("CODE"), code, codeWidth);
            const std::optional<double> margin = parseAmount(f[9]);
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
