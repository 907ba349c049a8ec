#include "imports/trades/LastTradeDates.h"

#include <cstdio>
#include <optional>

#include "core/import/ImportCounts.h"
#include "core/import/ImportFields.h"
#include "core/rules/ReplaceRows.h"
#include "core/schema/import_tables/ClearingImportTables.h"
#include "core/session/Session.h"
#include "platform/db/DateText.h"
#include "platform/db/Db.h"

namespace tamvex {

namespace {

// A date written dd-mm-yyyy from 1900 on, read without the general date parser; anything
// else (d-m-yyyy, a wrong date) is left to it.
std::optional<QDate> plainDate(QStringView t)
{
    if (t.size() != 10 || t[2] != QLatin1Char('-') || t[5] != QLatin1Char('-')) return std::nullopt;
    int v[3] = {0, 0, 0};
    const int start[3] = {0, 3, 6}, width[3] = {2, 2, 4};
    for (int k = 0; k < 3; ++k)
        for (int i = start[k]; i < start[k] + width[k]; ++i) {
            const char16_t c = t[i].unicode();
            if (c < u'0' || c > u'9') return std::nullopt;
            v[k] = v[k] * 10 + (c - u'0');
        }
    const QDate d(v[2], v[1], v[0]);
    if (!d.isValid() || d.year() < 1900) return std::nullopt;
    return d;
}

}  // namespace

kit::ImportStatus MAX_TRDATE(Session& session, const kit::ImportRequest& request)
{
    if (!kit::checkImportFile(session, request.fileName)) return kit::ImportStatus::FileMissing;
    // The file's rows carry their own dates; the box must still hold one, as for every import of the screen.
    kit::importDate(session, request.dateText);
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
        kit::FieldPlace place = kit::FieldPlace::ofLine(request.fileName, 0);
        QByteArray code;
        char day[11];
        BulkField row[2];
        const qint64 rows = lines.forEach([&](const QString& line) {
            place.line = lines.lineNumber();
            // The first two fields; a line of another shape is read field by field and refused.
            const QStringView text(line);
            const qsizetype comma = text.indexOf(QLatin1Char(','));
            const QStringView raw = comma < 0 ? text : text.left(comma);
            const QStringView trimmed = raw.trimmed();
            std::optional<QDate> date;
            if (comma >= 0) {
                const QStringView rest = text.mid(comma + 1);
                date = plainDate(rest.left(rest.indexOf(QLatin1Char(','))).trimmed());
            }
            if (!date || trimmed.isEmpty() || raw.size() > codeRead.width || trimmed.startsWith(QLatin1Char('"'))) {
                const kit::FieldLine f(place, line, QLatin1Char(','));
                f.code(1, codeRead);  // blank or too wide: refused
                // The code is stored as the file writes it, blanks included.
                if (raw.size() > codeRead.width)
                    throw kit::FieldRefusal(place, codeRead.caption,
                                            QStringLiteral("\"%1\" is longer than %2 characters")
                                                .arg(kit::quotedValue(raw.toString()))
                                                .arg(codeRead.width));
                date = f.date(2, dateRead);
            }
            code = raw.toUtf8();
            isoDateText(day, sizeof day, *date);
            row[0] = BulkField{BulkField::Text, code.constData(), code.size()};
            row[1] = BulkField{BulkField::Plain, day, 10};
            insert->addFields(row, 2);
            return true;
        });
        insert->finish();
        if (rows == 0) return {};
        return {rows, rows};
    });
}

}  // namespace tamvex
