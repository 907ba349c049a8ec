#include "weekly/fin_bank/CpMasterImport.h"

#include <QFileInfo>
#include <algorithm>
#include <vector>

#include "core/import/ImportFields.h"
#include "core/rules/DateRoutines.h"
#include "core/rules/ReplaceRows.h"
#include "core/schema/import_tables/CpMasterTable.h"
#include "core/session/Session.h"
#include "platform/db/Ddl.h"
#include "platform/db/PlannerSettings.h"
#include "platform/io/LineReader.h"
#include "platform/ui/Ui.h"

namespace tamvex::finbank {

namespace {

// The member's clients active in the exchange's segment: positions of ACTIVEFLAG.
QString activeInSegment(const QString& exchange)
{
    const auto flag = [](int position) {
        return QStringLiteral("P.ACTIVEFLAG LIKE '%1%'").arg(QString(position - 1, QLatin1Char('_')) + QLatin1Char('1'));
    };
    if (exchange == QLatin1String("FO")) return flag(3) + QStringLiteral(" OR ") + flag(8);
    if (exchange == QLatin1String("BSE")) return flag(1) + QStringLiteral(" OR ") + flag(2);
    if (exchange == QLatin1String("CD")) return flag(13) + QStringLiteral(" OR ") + flag(16);
    if (exchange == QLatin1String("MCX")) return flag(10);
    if (exchange == QLatin1String("NCDEX")) return flag(11);
    return QStringLiteral("1 = 1");
}

// A field as it stands (blanks and quotes kept), checked against its column's width; a
// blank key is refused. Returns its UTF-8 bytes; empty text is stored as NULL.
struct CpField {
    const char* column;
    const char* caption;
};

}  // namespace

CpImportResult importCpMaster(Session& s, const CpImportRequest& r)
{
    Ui& ui = s.ui();
    const auto validate = [&](const QString& text) { ui.message(text, QStringLiteral("Validate"), Icon::Information); };
    if (!r.deleteRows && (r.path.isEmpty() || !QFileInfo(r.path).isFile())) {
        validate(QStringLiteral("File Name is  Missing or Invalid!"));
        return {CpImportOutcome::FileMissing};
    }
    if (r.fromText.isEmpty()) {
        validate(QStringLiteral("Date is Missing!"));
        return {CpImportOutcome::DateMissing};
    }
    QString dateText = r.fromText;
    if (!NormalizeDateText(s, dateText)) {
        validate(QStringLiteral("Invalid Date"));
        return {CpImportOutcome::DateMissing};
    }
    const QDate day = ToServerDate(s, dateText);
    ensureCpMasterTables(s);
    Db& db = s.db();
    const QString table = s.table(QLatin1String(kEnCpMaster.name));
    const Binds pair = {{QStringLiteral("D"), day}, {QStringLiteral("X"), r.exchange}};
    // The date's rows of the exchange, locked as "date|exchange".
    const auto replacePair = [&](const QString& run) {
        replaceRows(s, {run, runDateText(day)}, table, dateKey(day, r.exchange), QStringLiteral("UDATE = :D AND EXCHANGE = :X"), pair);
    };
    if (r.deleteRows) {
        Transaction t(db);
        replacePair(QStringLiteral("the deletion of the CP master of %1").arg(r.exchange));
        t.commit();
        validate(QStringLiteral("Deleted Succesfully!"));
        return {CpImportOutcome::Deleted};
    }

    const bool mcx = r.exchange == QLatin1String("MCX");
    static const CpField kMcxFields[] = {{"CPCODE", "CP Code"}, {"CLIENTNAME", "Name"}};
    static const CpField kFields[] = {{"CATEGORY", "Category"},
                                      {"CPCODE", "CP Code"},
                                      {"CLIENTNAME", "Name"},
                                      {"REGPASSPORTNO", "Reg/Passport No"},
                                      {"PAN", "PAN"},
                                      {"FPIINVESTCATG", "Investor Category"},
                                      {"MARGININDICATOR", "Margin Indicator"},
                                      {"MAINCPCODE", "Main CP Code"}};
    const CpField* const layout = mcx ? kMcxFields : kFields;
    const int count = mcx ? 2 : 8;
    QStringList columns;
    std::vector<kit::FieldSpec> specs;
    for (int i = 0; i < count; ++i) {
        const QString column = QLatin1String(layout[i].column);
        columns << column;
        kit::FieldSpec rule = kit::columnField(kEnCpMaster, column, QLatin1String(layout[i].caption));
        specs.push_back(column == QLatin1String("CPCODE") ? rule.key() : rule);
    }
    const int nameField = mcx ? 0 : 3;  // its apostrophes become blanks

    // The whole file is read and checked before anything changes.
    std::vector<QByteArray> cells;  // `count` a row
    qint64 read = 0;
    {
        ProgressShown progress(ui, QStringLiteral("Importing %1").arg(QFileInfo(r.path).fileName()), 0);
        try {
            LineReader reader(r.path, FileText::Utf8Else1252);
            kit::FieldPlace place = kit::FieldPlace::ofLine(r.path, 0);
            while (reader.next()) {
                if (reader.number() == 1) continue;  // the header
                place.line = reader.number();
                if (!reader.fault().isEmpty()) throw kit::FieldRefusal(place, reader.fault());
                if (reader.isEmpty()) continue;
                QStringList fields = kit::plainFields(reader.text(), QLatin1Char(','));
                if (std::all_of(fields.begin(), fields.end(), [](const QString& v) { return v.trimmed().isEmpty(); })) continue;
                if (nameField > 0 && fields.size() >= nameField)
                    fields[nameField - 1].replace(QLatin1Char('\''), QLatin1Char(' '));
                const kit::FieldLine f(place, fields, kit::FieldLine::Quotes::AsTheyStand);
                f.needAtLeast(count);  // further fields are ignored
                for (int i = 0; i < count; ++i) cells.push_back(f.asItStands(i + 1, specs[size_t(i)]).toUtf8());
                if (++read % 1000 == 0) progress.step(read);
            }
        } catch (const kit::FieldRefusal& e) {
            validate(e.text() + QStringLiteral(". Nothing was imported."));
            return {CpImportOutcome::Refused};
        }
    }
    if (read == 0) {
        validate(kit::noDataLinesText(r.path));
        return {CpImportOutcome::NothingImported};
    }
    qint64 ownClients = 0;  // rows taken out as the member's own clients
    try {
        Transaction t(db);
        replacePair(QStringLiteral("the import of the CP master of %1").arg(r.exchange));
        {
            const std::unique_ptr<BulkInsert> insert =
                db.bulkInsert(table, columns + QStringList{QStringLiteral("EXCHANGE"), QStringLiteral("UDATE")});
            const QByteArray exchange = r.exchange.toUtf8();
            const QByteArray date = day.toString(Qt::ISODate).toLatin1();
            std::vector<BulkField> row(size_t(count) + 2);
            row[size_t(count)] = {BulkField::Text, exchange.constData(), exchange.size()};
            row[size_t(count) + 1] = {BulkField::Plain, date.constData(), date.size()};
            for (size_t at = 0; at < cells.size(); at += size_t(count)) {
                for (int i = 0; i < count; ++i) {
                    const QByteArray& v = cells[at + size_t(i)];
                    row[size_t(i)] = v.isEmpty() ? BulkField{} : BulkField{BulkField::Text, v.constData(), v.size()};
                }
                insert->addFields(row.data(), count + 2);
            }
            insert->finish();
        }
        // The planner learns the date's new rows before it matches them with the clients.
        refreshStatistics(db, table, {QStringLiteral("UDATE"), QStringLiteral("EXCHANGE"), QStringLiteral("CPCODE")});
        // Each CP code looks its client up by short name, rather than listing every client.
        ownClients = db.exec(QStringLiteral("DELETE FROM %1 WHERE UDATE = :D AND EXCHANGE = :X AND EXISTS"
                                            " (SELECT 1 FROM %2 P WHERE P.SHORTNM = %1.CPCODE AND (%3))")
                                 .arg(table, s.table(QStringLiteral("PARTYMST")), activeInSegment(r.exchange)),
                             pair);
        t.commit();
    } catch (const DbError& e) {
        validate(QStringLiteral("%1: %2").arg(QFileInfo(r.path).fileName(), kit::storeFailedReason(e)));
        return {CpImportOutcome::Refused};
    }
    ui.message(QStringLiteral("File imported Successfully: %1 %2 read, %3 %4 stored")
                   .arg(read)
                   .arg(read == 1 ? QStringLiteral("line") : QStringLiteral("lines"))
                   .arg(read - ownClients)
                   .arg(read - ownClients == 1 ? QStringLiteral("row") : QStringLiteral("rows")),
               QStringLiteral("Message"), Icon::Information);
    return {CpImportOutcome::Imported, read + 1};
}

}  // namespace tamvex::finbank
