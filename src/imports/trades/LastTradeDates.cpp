#include "imports/trades/LastTradeDates.h"

#include "core/import/ImportCounts.h"
#include "core/import/ImportFields.h"
#include "core/rules/ReplaceRows.h"
#include "core/schema/ClearingImportTables.h"
#include "core/session/Session.h"
#include "platform/db/Db.h"

namespace tamvex {

kit::ImportStatus MAX_TRDATE(Session& session, const kit::ImportRequest& request)
{
    if (!kit::checkImportFile(session, request.fileName)) return kit::ImportStatus::FileMissing;
    ensureTable(session, kComSettledClients);
    const kit::FieldSpec codeRead = kit::codeField(QStringLiteral("Client Code"), textWidth(kComSettledClients, QStringLiteral("CODE"))).key();
    const kit::FieldSpec dateRead =
        kit::dateField(QStringLiteral("Trade Date"), {QStringLiteral("dd-MM-yyyy"), QStringLiteral("d-M-yyyy")}).needed();
    return kit::runFileImport(session, request.fileName, QStringLiteral("MAXTDATE"), [&]() -> kit::FileCounts {
        Db& db = session.db();
        const QString table = session.table(QString::fromLatin1(kComSettledClients.name));
        replaceRows(session, {QStringLiteral("the import of MAXTDATE"), {}}, table, {});
        auto insert = db.bulkInsert(table, {QStringLiteral("CODE"), QStringLiteral("TRADE_DATE")});
        kit::ImportLines lines(session, request.fileName, {true, true, request.records});
        const qint64 rows = lines.forEach([&](const QString& line) {
            const kit::FieldLine f(kit::FieldPlace::ofLine(request.fileName, lines.lineNumber()), kit::plainFields(line, QLatin1Char(',')));
            f.code(1, codeRead);  // blank or too wide: refused
            // The code is stored as the file writes it, blanks included.
            const QString code = f.raw(1);
            if (code.size() > codeRead.width)
                throw kit::FieldRefusal(f.place(), codeRead.caption,
                                        QStringLiteral("\"%1\" is longer than %2 characters").arg(kit::quotedValue(code)).arg(codeRead.width));
            const QDate date = f.date(2, dateRead);
            insert->add({code, date});
            return true;
        });
        insert->finish();
        if (rows == 0) return {};
        return {rows, rows};
    });
}

}  // namespace tamvex
