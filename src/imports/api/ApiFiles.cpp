#include "imports/api/ApiFiles.h"

#include "core/import/ImportCounts.h"
#include "core/import/ImportFields.h"
#include "core/rules/ReplaceRows.h"
#include "core/session/Session.h"
#include "platform/db/Db.h"
#include "platform/ui/Ui.h"

namespace tamvex {

const OwnTable kApiHold{"API_HOLD",
                        "A VARCHAR2(50), B VARCHAR2(50), C VARCHAR2(50), D VARCHAR2(50), E VARCHAR2(50), F VARCHAR2(150),"
                        " G VARCHAR2(50), H VARCHAR2(50), I VARCHAR2(50), J VARCHAR2(50), K VARCHAR2(50), L VARCHAR2(50),"
                        " M VARCHAR2(50), N VARCHAR2(50)",
                        {{"API_HOLD_IX1", "B"}},
                        "Import API"};
const OwnTable kApiFin{"API_FIN",
                       "A VARCHAR2(50), B VARCHAR2(50), C VARCHAR2(50), D VARCHAR2(50), E VARCHAR2(150), F VARCHAR2(50),"
                       " G VARCHAR2(50), H VARCHAR2(50), I VARCHAR2(50), J VARCHAR2(50), K VARCHAR2(50), L VARCHAR2(50),"
                       " M VARCHAR2(50), N VARCHAR2(50), O VARCHAR2(50), P VARCHAR2(50), Q VARCHAR2(50), R VARCHAR2(50),"
                       " S VARCHAR2(50), T VARCHAR2(50), U VARCHAR2(50), V VARCHAR2(50), W VARCHAR2(50), X VARCHAR2(50),"
                       " Y VARCHAR2(50), Z VARCHAR2(50)",
                       {{"API_FIN_IX1", "B"}},
                       "Import API"};

void ensureApiTables(Session& session)
{
    ensureTable(session, kApiHold);
    ensureTable(session, kApiFin);
}

namespace {

// A layout: its table, and how a line of the other layout is told.
struct ApiLayout {
    const OwnTable& table;
    QString kind;     // "Holding", "Financial"
    const char* other;  // what a line of the other layout looks like
    int otherFields;
};

// Field n of a line as its column takes it; the client is the key.
kit::FieldSpec apiField(const OwnColumn& c, int n)
{
    if (n == 1) return kit::codeField(QStringLiteral("Client (field 1)"), c.length).key();
    return kit::textField(QStringLiteral("Field %1 (%2)").arg(n).arg(c.name), c.length);
}

kit::ImportStatus importApiFile(Session& session, const ApiLayout& layout, const kit::ImportRequest& request)
{
    if (request.dateText.isEmpty()) {
        session.ui().message(kit::dateMissingText(), QStringLiteral("Validate"), Icon::Information);
        return kit::ImportStatus::Refused;
    }
    if (!kit::checkImportFile(session, request.fileName)) return kit::ImportStatus::FileMissing;
    const OwnTable& table = layout.table;
    const QString& kind = layout.kind;
    ensureTable(session, table);
    QStringList columns;
    std::vector<kit::FieldSpec> fieldsRead;
    for (const OwnColumn& c : layoutColumns(table.layout)) {
        columns << c.name;
        fieldsRead.push_back(apiField(c, int(fieldsRead.size()) + 1));
    }
    // The lines must be of the Date: a line of another date would stay at the next import.
    QDate date;
    try {
        date = kit::importDate(session, request.dateText);
    } catch (const kit::Refusal&) {
        session.ui().message(QStringLiteral("Invalid Date"), QStringLiteral("Validate"), Icon::Information);
        return kit::ImportStatus::Refused;
    }
    const kit::FieldSpec dateRead = kit::dateField(QStringLiteral("Date (field 2)"), {QStringLiteral("dd-MM-yyyy"), QStringLiteral("d-M-yyyy")}).needed();
    return kit::runFileImport(session, request.fileName, kind, [&]() -> kit::FileCounts {
        Db& db = session.db();
        const QString name = session.table(QString::fromLatin1(table.name));
        // The rows carry the date as the box gave it (B): that text is the key.
        replaceRows(session, {QStringLiteral("the import of %1").arg(kind), request.dateText}, name, request.dateText,
                    QStringLiteral("B = :D"), {{QStringLiteral("D"), request.dateText}});
        auto insert = db.bulkInsert(name, columns);
        QVariantList row(columns.size());
        kit::ImportLines lines(session, request.fileName, {true, true, request.records});
        const qint64 rows = lines.forEach([&](const QString& line) {
            const kit::FieldPlace place = kit::FieldPlace::ofLine(request.fileName, lines.lineNumber());
            const kit::FieldLine f(place, kit::csvFields(place, line));
            if (f.count() == layout.otherFields)
                f.refuse(QStringLiteral("the line has %1 fields: it looks like %2, not a %3 file")
                             .arg(f.count())
                             .arg(QLatin1String(layout.other), kind.toLower()));
            // A line short of the layout is of another file, or cut.
            f.needAtLeast(int(columns.size()));
            if (f.date(2, dateRead) != date)
                throw kit::FieldRefusal(place, dateRead.caption,
                                        QStringLiteral("\"%1\" is not the Date %2").arg(kit::quotedValue(f.raw(2).trimmed()), request.dateText));
            for (int c = 0; c < columns.size(); ++c) {
                if (c == 1) row[c] = request.dateText;
                else if (c < f.count()) row[c] = f.text(c + 1, fieldsRead[size_t(c)]);
                else row[c] = QVariant();
            }
            insert->add(row);
            return true;
        });
        insert->finish();
        if (rows == 0) return {};
        return {rows, rows};
    });
}

const ApiLayout kHoldLayout{kApiHold, QStringLiteral("Holding"), "a financial file", 26};
const ApiLayout kFinLayout{kApiFin, QStringLiteral("Financial"), "a holding file", 14};

}  // namespace

kit::ImportStatus HOLD(Session& session, const kit::ImportRequest& request)
{
    return importApiFile(session, kHoldLayout, request);
}

kit::ImportStatus FIN(Session& session, const kit::ImportRequest& request)
{
    return importApiFile(session, kFinLayout, request);
}

}  // namespace tamvex
