#include "weekly/fin_bank/CpMasterImport.h"

#include <QFileInfo>

#include "core/rules/DateRoutines.h"
#include "core/rules/ReplaceRows.h"
#include "core/schema/CpMasterTable.h"
#include "core/session/Session.h"
#include "platform/db/BulkLoader.h"
#include "platform/db/Ddl.h"
#include "platform/db/PlannerSettings.h"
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

// Apostrophes of the third field become blanks.
void blankNameApostrophes(QByteArray& line)
{
    const qsizetype start = line.indexOf(',', line.indexOf(',') + 1);
    if (start < 0) return;
    qsizetype end = line.indexOf(',', start + 1);
    if (end < 0) end = line.size();
    for (qsizetype i = start + 1; i < end; ++i)
        if (line[i] == '\'') line[i] = ' ';
}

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

    BulkLoadOptions o;
    o.owner = s.USER;
    o.table = QLatin1String(kEnCpMaster.name);
    const bool mcx = r.exchange == QLatin1String("MCX");
    const char* const mcxFields[] = {"CPCODE", "CLIENTNAME"};
    const char* const fields[] = {"CATEGORY", "CPCODE", "CLIENTNAME", "REGPASSPORTNO", "PAN", "FPIINVESTCATG", "MARGININDICATOR", "MAINCPCODE"};
    if (mcx)
        for (const char* f : mcxFields) o.fields.emplace_back(QLatin1String(f), LoadField::Type::Text);
    else
        for (const char* f : fields) o.fields.emplace_back(QLatin1String(f), LoadField::Type::Text);
    o.constants = {{QStringLiteral("EXCHANGE"), r.exchange}, {QStringLiteral("UDATE"), day}};
    o.skip = 1;
    o.skipEmptyLines = true;
    if (!mcx) o.lineFilter = blankNameApostrophes;
    BulkLoadReport report;
    {
        ProgressShown progress(ui, QStringLiteral("Importing %1").arg(QFileInfo(r.path).fileName()), 0);
        o.progress = [&](qint64 lines) { progress.step(lines); };
        Transaction t(db);
        replacePair(QStringLiteral("the import of the CP master of %1").arg(r.exchange));
        BulkLoader loader(db, o);
        report = loader.load(r.path);
        if (report.rejected == 0 && report.loaded > 0) {
            // The planner learns the date's new rows before it matches them with the clients.
            refreshStatistics(db, table, {QStringLiteral("UDATE"), QStringLiteral("EXCHANGE"), QStringLiteral("CPCODE")});
            // Each CP code looks its client up by short name, rather than listing every client.
            db.exec(QStringLiteral("DELETE FROM %1 WHERE UDATE = :D AND EXCHANGE = :X AND EXISTS"
                                   " (SELECT 1 FROM %2 P WHERE P.SHORTNM = %1.CPCODE AND (%3))")
                        .arg(table, s.table(QStringLiteral("PARTYMST")), activeInSegment(r.exchange)),
                    pair);
            t.commit();
        }
    }
    if (report.rejected > 0) {
        const BulkLoadRejection& bad = report.rejections.front();
        validate(QStringLiteral("Line %1 of the file cannot be imported (%2): nothing was imported.").arg(bad.line).arg(bad.reason));
        return {CpImportOutcome::Refused};
    }
    if (report.loaded == 0) {
        validate(QStringLiteral("No line of the file gives a CP row: nothing was imported!"));
        return {CpImportOutcome::NothingImported};
    }
    ui.message(QStringLiteral("File imported Successfully"), QStringLiteral("Message"), Icon::Information);
    return {CpImportOutcome::Imported, report.loaded > 0 ? report.loaded + 1 : 0};
}

}  // namespace tamvex::finbank
