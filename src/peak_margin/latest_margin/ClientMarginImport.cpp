#include "peak_margin/latest_margin/ClientMarginImport.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <optional>
#include <vector>

#include "core/import/ImportCounts.h"
#include "core/import/ImportFields.h"
#include "core/rules/ReplaceRows.h"
#include "core/schema/work_tables/TempTable.h"
#include "core/session/Session.h"
#include "daily_collateral/client_eod/latest_margin/MarginImportTables.h"
#include "platform/db/Catalog.h"
#include "platform/db/Db.h"
#include "platform/db/PlannerSettings.h"
#include "platform/io/LineReader.h"
#include "platform/io/TextFile.h"
#include "platform/ui/Ui.h"

namespace tamvex::peak {

namespace {

const QString kNote = QStringLiteral("All amounts in Rs.");

// The file's margins of clients the date's segment already holds, for one update of their rows.
const TempTable kNmassMargins{"NMASS_MARGINS", "CODE VARCHAR2(25), NONCASH NUMBER(14,2), TOTAL_MARGIN NUMBER(14,2)",
                              {{"NMASS_MARGINS_IX1", "CODE"}}};

QVariant nmassAmount(const kit::FieldLine& f, int n, const kit::FieldSpec& as)
{
    const std::optional<double> a = f.number(n, as);
    return a ? QVariant(*a) : QVariant();
}

// The exchange's total of the file: no client's line.
bool totalLine(const kit::FieldLine& f)
{
    for (int n : {1, 5}) {
        if (n > f.count()) break;
        const QString t = f.raw(n).trimmed();
        if (t.compare(QLatin1String("Total"), Qt::CaseInsensitive) == 0 || t.compare(QLatin1String("Grand Total"), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// The fields of the heading line (line 1); 0 when it is empty or cannot be read.
int headingFields(const QString& path)
{
    try {
        LineReader reader(path, FileText::Windows1252);
        if (!reader.next() || reader.number() != 1 || reader.isEmpty() || !reader.fault().isEmpty()) return 0;
        return int(kit::csvFields(kit::FieldPlace::ofLine(path, 1), reader.text()).size());
    } catch (const TextFileError&) {
        return 0;
    } catch (const kit::FieldRefusal&) {
        return 0;
    }
}

}  // namespace

QString nmassImportedText(const QString& what, const QString& path)
{
    return kit::importedText() + QStringLiteral("\n%1: %2").arg(what, QFileInfo(path).fileName());
}

NmassFileFit nmassFileFit(const QString& name, const QString& segment, const QDate& date)
{
    // Only 15 characters are compared: a segment of three letters or more never fits.
    const bool fits = segment == QLatin1String("CM") ? name.startsWith(QLatin1String("CMMrgnDtlsLevel3_CM"))
                                                     : name.left(15) == QStringLiteral("ClientMargin_") + segment;
    if (!fits) return NmassFileFit::WrongFile;
    if (name.right(12).left(8) != date.toString(QStringLiteral("ddMMyyyy"))) return NmassFileFit::WrongDate;
    return NmassFileFit::Fits;
}

NmassImportResult importClientMargin(Session& session, const kit::ImportRequest& request, const QString& segment)
{
    using daily::kEnNmass;
    ensureTable(session, kEnNmass);
    if (!kit::checkImportFile(session, request.fileName)) return {kit::ImportStatus::FileMissing};
    const QDate date = kit::importDate(session, request.dateText);
    const QString name = QFileInfo(request.fileName).fileName();
    const NmassFileFit fit = nmassFileFit(name, segment, date);
    if (fit != NmassFileFit::Fits) {
        session.ui().message(fit == NmassFileFit::WrongFile ? QStringLiteral("Wrong File Selected!")
                                                            : QStringLiteral("File doesn't belong to Given Date!"),
                             QStringLiteral("Validate"));
        return {kit::ImportStatus::Refused, fit == NmassFileFit::WrongDate};
    }
    kit::checkWidth(QStringLiteral("FILENAME"), name, textWidth(kEnNmass, QStringLiteral("FILENAME")));
    kit::checkWidth(QStringLiteral("SEGMENT"), segment, textWidth(kEnNmass, QStringLiteral("SEGMENT")));
    const kit::FieldSpec clientCode = kit::columnField(kEnNmass, QStringLiteral("CODE"), QStringLiteral("Client Code")).key();
    const kit::FieldSpec cashRead = kit::columnField(kEnNmass, QStringLiteral("CASH"), QStringLiteral("Cash"));
    const kit::FieldSpec nonCashRead = kit::columnField(kEnNmass, QStringLiteral("NONCASH"), QStringLiteral("Non Cash"));
    const kit::FieldSpec totalRead = kit::columnField(kEnNmass, QStringLiteral("TOTAL_MARGIN"), QStringLiteral("Total Margin"));
    const int totalField = segment == QLatin1String("CM") ? 11 : 12;
    const int layoutFields = segment == QLatin1String("CM") ? 14 : 16;  // fields 6 on are amounts
    // A line longer than the heading was moved by a number written "1,234.50"; without a
    // heading of the layout, a line longer than the layout is looked at for one.
    const int heading = headingFields(request.fileName);
    const int mostFields = heading >= totalField ? heading : 0;
    const kit::FieldSpec anyAmount = kit::amountField(QStringLiteral("Amount"));
    const QString table = session.table(QString::fromLatin1(kEnNmass.name));
    ensureTempTable(session.db(), kNmassMargins);
    const kit::ImportStatus status = kit::runFileImport(session, request.fileName, QStringLiteral("client margin"), [&]() -> kit::FileCounts {
        Db& db = session.db();
        RowReplace(session, {QStringLiteral("the client margin import"), runDateText(date)}).lock(table, dateKey(date, segment));
        // Rows without a client that earlier runs of this file left (its total line): the file replaces them.
        db.exec(QStringLiteral("DELETE FROM %1 WHERE WDATE = :D AND SEGMENT = :S AND CODE IS NULL AND FILENAME = :F").arg(table),
                {{QStringLiteral("D"), date}, {QStringLiteral("S"), segment}, {QStringLiteral("F"), name}});
        QSet<QString> stored;
        for (const Row& r : db.rows(QStringLiteral("SELECT DISTINCT CODE FROM %1 WHERE WDATE = :D AND SEGMENT = :S AND CODE IS NOT NULL").arg(table),
                                    {{QStringLiteral("D"), date}, {QStringLiteral("S"), segment}}))
            stored.insert(r.text(0));
        // New clients wait here, so that a later line of the same client updates its row.
        std::vector<QVariantList> added;
        QHash<QString, size_t> addedAt;
        QHash<QString, std::pair<QVariant, QVariant>> updated;  // a later line of a client wins
        kit::FileCounts counts;
        kit::ImportLines lines(session, request.fileName, {true, true, request.records});
        counts.lines = lines.forEach([&](const QString& line) {
            const kit::FieldPlace place = kit::FieldPlace::ofLine(request.fileName, lines.lineNumber());
            const kit::FieldLine f(place, kit::csvFields(place, line));
            if (f.raw(1) == kNote || totalLine(f)) {
                counts.skip(lines.lineNumber());
                return true;
            }
            f.needAtLeast(totalField);
            if (mostFields > 0 && f.count() > mostFields)
                f.refuse(QStringLiteral("the line has %1 fields where the heading has %2 (a number written \"1,234.50\"?)")
                             .arg(f.count())
                             .arg(mostFields));
            if (mostFields == 0)
                for (int n = 6; n <= layoutFields; ++n) f.refuseSplitNumber(n, anyAmount, layoutFields);
            const QString code = f.code(5, clientCode);
            const QVariant cash = nmassAmount(f, 6, cashRead), nonCash = nmassAmount(f, 7, nonCashRead),
                           total = nmassAmount(f, totalField, totalRead);
            ++counts.rows;
            if (const auto at = addedAt.constFind(code); at != addedAt.cend()) {
                added[*at][3] = nonCash;
                added[*at][4] = total;
            } else if (stored.contains(code)) {
                updated.insert(code, {nonCash, total});
            } else {
                addedAt.insert(code, added.size());
                added.push_back({date, code, cash, nonCash, total, name, segment});
            }
            return true;
        });
        if (!updated.isEmpty()) {
            const QString margins = QString::fromLatin1(kNmassMargins.name);
            emptyTempTable(db, kNmassMargins);
            auto rows = db.bulkInsert(margins, {QStringLiteral("CODE"), QStringLiteral("NONCASH"), QStringLiteral("TOTAL_MARGIN")});
            kit::storing(kit::FieldPlace::ofLine(request.fileName, 0), [&] {
                for (auto it = updated.cbegin(); it != updated.cend(); ++it) rows->add({it.key(), it->first, it->second});
                rows->finish();
            });
            indexTempTable(db, kNmassMargins);
            refreshStatistics(db, margins, {QStringLiteral("CODE")});
            db.exec(QStringLiteral("UPDATE %1 AS N SET NONCASH = (SELECT M.NONCASH FROM %2 M WHERE M.CODE = N.CODE),"
                                   " TOTAL_MARGIN = (SELECT M.TOTAL_MARGIN FROM %2 M WHERE M.CODE = N.CODE)"
                                   " WHERE N.WDATE = :D AND N.SEGMENT = :S AND N.CODE IN (SELECT CODE FROM %2)")
                        .arg(table, margins),
                    {{QStringLiteral("D"), date}, {QStringLiteral("S"), segment}});
        }
        auto insert = db.bulkInsert(table, {QStringLiteral("WDATE"), QStringLiteral("CODE"), QStringLiteral("CASH"), QStringLiteral("NONCASH"),
                                            QStringLiteral("TOTAL_MARGIN"), QStringLiteral("FILENAME"), QStringLiteral("SEGMENT")});
        kit::storing(kit::FieldPlace::ofLine(request.fileName, 0), [&] {
            for (const QVariantList& row : added) insert->add(row);
            insert->finish();
        });
        return counts;
    }, nmassImportedText(QStringLiteral("Client margin file"), request.fileName));
    return {status};
}

QDate previousBillDate(Session& session, const QDate& date)
{
    if (!date.isValid()) return {};
    const QString bills = session.gDbMode == QLatin1String("COM") ? QStringLiteral("COBILL") : QStringLiteral("FOBILL");
    if (!Catalog(session.db()).tableExists(session.USER, bills)) return {};
    const auto r = session.db().first(QStringLiteral("SELECT MAX(BDATE) FROM %1 WHERE BDATE < :D").arg(session.table(bills)),
                                      {{QStringLiteral("D"), date}});
    return r ? r->date(0) : QDate();
}

}  // namespace tamvex::peak
