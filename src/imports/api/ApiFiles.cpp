#include "imports/api/ApiFiles.h"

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

kit::ImportStatus importApiFile(Session& session, const OwnTable& table, const QString& kind, const kit::ImportRequest& request)
{
    if (request.dateText.isEmpty()) {
        session.ui().message(kit::dateMissingText(), QStringLiteral("Validate"), Icon::Information);
        return kit::ImportStatus::Refused;
    }
    if (!kit::checkImportFile(session, request.fileName)) return kit::ImportStatus::FileMissing;
    ensureTable(session, table);
    QStringList columns;
    std::vector<int> widths;
    for (const OwnColumn& c : layoutColumns(table.layout)) {
        columns << c.name;
        widths.push_back(c.length);
    }
    return kit::runImport(session, kind, [&]() -> qint64 {
        Db& db = session.db();
        const QString name = session.table(QString::fromLatin1(table.name));
        // The rows carry the date as the box gave it (B): that text is the key.
        replaceRows(session, {QStringLiteral("the import of %1").arg(kind), request.dateText}, name, request.dateText,
                    QStringLiteral("B = :D"), {{QStringLiteral("D"), request.dateText}});
        auto insert = db.bulkInsert(name, columns);
        std::vector<QStringView> f;
        QVariantList row(columns.size());
        kit::ImportLines lines(session, request.fileName, {true, true, request.records});
        const qint64 rows = lines.forEach([&](const QString& line) {
            kit::splitFields(line, QLatin1Char(','), f);
            for (int c = 0; c < columns.size(); ++c) {
                if (c < int(f.size())) {
                    const QString value = f[size_t(c)].toString();
                    kit::checkWidth(columns[c], value, widths[size_t(c)]);
                    row[c] = value;
                } else {
                    row[c] = QVariant();
                }
            }
            insert->add(row);
            return true;
        });
        insert->finish();
        return rows;
    });
}

}  // namespace

kit::ImportStatus HOLD(Session& session, const kit::ImportRequest& request)
{
    return importApiFile(session, kApiHold, QStringLiteral("Holding"), request);
}

kit::ImportStatus FIN(Session& session, const kit::ImportRequest& request)
{
    return importApiFile(session, kApiFin, QStringLiteral("Financial"), request);
}

}  // namespace tamvex
