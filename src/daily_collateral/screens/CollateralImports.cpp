#include "daily_collateral/screens/CollateralImports.h"

#include <QFileInfo>
#include <algorithm>
#include <map>

#include "core/DateRoutines.h"
#include "core/ReplaceRows.h"
#include "core/Session.h"
#include "core/tables/DailyCollateralTables.h"
#include "core/tables/OwnTable.h"
#include "daily_collateral/tables/ReportTables.h"
#include "platform/db/BulkLoader.h"
#include "platform/db/Db.h"
#include "platform/db/Ddl.h"
#include "platform/io/TextFile.h"
#include "platform/ui/Ui.h"

namespace tamvex::daily {

namespace {

const QString kImportValidate = QStringLiteral("Validate");
const QString kImportMessage = QStringLiteral("Message");
constexpr int kShownRejections = 10;

bool importFileMissing(Session& s, const QString& path)
{
    if (!path.isEmpty() && QFileInfo(path).isFile()) return false;
    s.ui().message(QStringLiteral("File Name is  Missing or Invalid!"), kImportValidate, Icon::Information);
    return true;
}

// Day, month and year of a dd-mm-yyyy field, read as leniently as the loader reads it.
QDate importFieldDate(const QString& field)
{
    const QString t = field.trimmed();
    QList<int> parts;
    qsizetype i = 0;
    for (int k = 0; k < 3; ++k) {
        while (i < t.size() && !t[i].isLetterOrNumber()) ++i;
        int v = 0, digits = 0;
        while (i < t.size() && t[i].isDigit() && digits < (k == 2 ? 4 : 2)) v = v * 10 + t[i++].digitValue(), ++digits;
        if (digits == 0) return {};
        if (k == 2 && digits <= 2) v += 2000;
        parts << v;
    }
    return QDate(parts[2], parts[1], parts[0]);
}

// The (FROM_DATE, TO_DATE) periods of the file's lines.
std::vector<std::pair<QDate, QDate>> approvedPeriods(const QString& path)
{
    std::vector<std::pair<QDate, QDate>> out;
    TextReader reader(path, Encoding::Windows1252);
    QString line;
    while (reader.readLine(line)) {
        if (line.isEmpty()) continue;
        const QStringList f = line.split(QLatin1Char(','));
        if (f.size() < 8) continue;
        const std::pair<QDate, QDate> period{importFieldDate(f[6]), importFieldDate(f[7])};
        if (!period.first.isValid() || !period.second.isValid()) continue;
        if (std::find(out.begin(), out.end(), period) == out.end()) out.push_back(period);
    }
    return out;
}

ImportOutcome importOutcomeOf(const BulkLoadReport& report)
{
    ImportOutcome o;
    o.stored = report.loaded;
    o.rejected = report.rejected;
    for (const BulkLoadRejection& r : report.rejections) {
        if (o.rejections.size() >= kShownRejections) break;
        o.rejections << QStringLiteral("line %1: %2").arg(r.line).arg(r.reason);
    }
    return o;
}

// The import's closing message: success, or the rejected lines.
void reportImportOutcome(Session& s, const ImportOutcome& o)
{
    if (o.rejected == 0) {
        s.ui().message(QStringLiteral("File imported Successfully"), kImportMessage, Icon::Information);
        return;
    }
    QString text = o.imported ? QStringLiteral("File imported: %1 line(s) stored, %2 line(s) rejected and not imported:")
                                    .arg(o.stored)
                                    .arg(o.rejected)
                              : QStringLiteral("Nothing was imported: %1 line(s) of the file were rejected:").arg(o.rejected);
    for (const QString& r : o.rejections) text += QLatin1Char('\n') + r;
    if (o.rejected > o.rejections.size()) text += QStringLiteral("\n...");
    s.ui().message(text, kImportValidate, Icon::Information);
}

void reportDuplicates(Session& s, const QStringList& duplicates)
{
    if (duplicates.isEmpty()) return;
    s.ui().message(QStringLiteral("These ISINs match more than one scrip and were left without a scrip code:\n") +
                       duplicates.join(QLatin1Char('\n')),
                   kImportValidate, Icon::Information);
}

BulkLoadReport loadImportFile(Session& s, BulkLoadOptions options, const QString& path,
                              const std::function<void(qint64)>& counter)
{
    options.owner = s.USER;
    options.separator = ',';
    options.skipEmptyLines = true;
    if (counter) options.progress = counter;
    BulkLoader loader(s.db(), std::move(options));
    return loader.load(path);
}

}  // namespace

ImportOutcome importApprovedSecurities(Session& s, const QString& path, const std::function<void(qint64)>& counter)
{
    ensureTable(s, kStockApproved);
    ImportOutcome refused;
    refused.refused = ImportOutcome::Refused::File;
    if (importFileMissing(s, path)) return refused;
    if (counter) counter(1);
    auto periods = approvedPeriods(path);
    std::sort(periods.begin(), periods.end());  // locked in one order by every workstation
    Db& db = s.db();
    const QString table = s.table(QString::fromLatin1(kStockApproved.name));

    ImportOutcome outcome;
    {
        Transaction tx(db);
        // A period's rows are locked as "from|to".
        for (const auto& [from, to] : periods)
            replaceRows(s, {QStringLiteral("the import of approved securities"), runPeriodText(from, to)}, table,
                        dateKey(from, to.toString(Qt::ISODate)), QStringLiteral("FROM_DATE = :F AND TO_DATE = :T"),
                        {{QStringLiteral("F"), from}, {QStringLiteral("T"), to}});
        BulkLoadOptions o;
        o.table = QString::fromLatin1(kStockApproved.name);
        o.fields = {LoadField(QStringLiteral("SEGMENT")),
                    LoadField(QStringLiteral("ISIN")),
                    LoadField(QStringLiteral("OPMQTY")),
                    LoadField(QStringLiteral("MWPERMITQTY")),
                    LoadField(QStringLiteral("FLAG")),
                    LoadField(QStringLiteral("APPROVED")),
                    LoadField(QStringLiteral("FROM_DATE"), LoadField::Type::Date, QStringLiteral("DD-MM-YYYY")),
                    LoadField(QStringLiteral("TO_DATE"), LoadField::Type::Date, QStringLiteral("DD-MM-YYYY"))};
        outcome = importOutcomeOf(loadImportFile(s, std::move(o), path, counter));
        if (outcome.stored > 0) {
            tx.commit();
            outcome.imported = true;
        }
    }
    if (counter) counter(outcome.stored + 1);
    outcome.duplicates = fillBlankScripCodes(s);
    reportImportOutcome(s, outcome);
    reportDuplicates(s, outcome.duplicates);
    return outcome;
}

QStringList fillBlankScripCodes(Session& s)
{
    ensureTable(s, kStockApproved);
    Db& db = s.db();
    const QString table = s.table(QString::fromLatin1(kStockApproved.name));

    // Candidates of every ISIN still without a code: code and series.
    struct Candidates {
        QStringList eq, series, bare;
    };
    std::map<QString, Candidates> byIsin;
    Result rs = db.query(QStringLiteral("SELECT DISTINCT A.ISIN, S.SH_CODE, S.SH_SERIES FROM %1 A JOIN %2 S ON S.ISINCODE = A.ISIN"
                                        " WHERE A.SCRIPCD IS NULL ORDER BY A.ISIN, S.SH_CODE")
                             .arg(table, s.table(QStringLiteral("SHAREMST"))));
    while (rs.next()) {
        const Row& r = rs.row();
        Candidates& c = byIsin[r.text(0)];
        const QString series = r.text(2).trimmed();
        if (series == QLatin1String("EQ")) c.eq << r.text(1);
        else if (!series.isEmpty()) c.series << r.text(1);
        else c.bare << r.text(1);
    }

    QStringList duplicates;
    std::vector<std::pair<QString, QString>> chosen;
    for (const auto& [isin, c] : byIsin) {
        // The first kind that has a scrip decides: EQ, another series, no series.
        const QStringList& pick = !c.eq.isEmpty() ? c.eq : !c.series.isEmpty() ? c.series : c.bare;
        if (pick.size() == 1) chosen.emplace_back(isin, pick.front());
        else duplicates << QStringLiteral("%1: %2").arg(isin, pick.join(QStringLiteral(", ")));
    }
    if (chosen.empty()) return duplicates;

    Transaction tx(db);
    const QString fill = QStringLiteral("STOCKAPPROVED_FILL");
    ddl::dropTempTable(db, fill);
    ddl::createTempTable(db, fill, QStringLiteral("ISIN VARCHAR2(12), SCRIPCD VARCHAR2(25)"));
    {
        auto bulk = db.bulkInsert(fill, {QStringLiteral("ISIN"), QStringLiteral("SCRIPCD")});
        for (const auto& [isin, code] : chosen) bulk->add({isin, code});
        bulk->finish();
    }
    db.exec(QStringLiteral("UPDATE %1 AS A SET SCRIPCD = (SELECT F.SCRIPCD FROM %2 F WHERE F.ISIN = A.ISIN)"
                           " WHERE A.SCRIPCD IS NULL AND A.ISIN IN (SELECT F.ISIN FROM %2 F)")
                .arg(table, fill));
    ddl::dropTempTable(db, fill);
    tx.commit();
    return duplicates;
}

void updateBlankScrip(Session& s)
{
    const QStringList duplicates = fillBlankScripCodes(s);
    s.ui().message(QStringLiteral("Updated Successfully"), kImportMessage, Icon::Information);
    reportDuplicates(s, duplicates);
}

ImportOutcome importOptionMtm(Session& s, const QString& path, const QString& dateText,
                              const std::function<void(qint64)>& counter)
{
    ensureTable(s, kEnOptMtm);
    ImportOutcome refused;
    refused.refused = ImportOutcome::Refused::File;
    if (importFileMissing(s, path)) return refused;
    refused.refused = ImportOutcome::Refused::Date;
    if (dateText.isEmpty()) {
        s.ui().message(QStringLiteral("Date is  Missing !"), kImportValidate, Icon::Information);
        return refused;
    }
    QString normalized = dateText;
    if (!NormalizeDateText(s, normalized)) {
        s.ui().message(QStringLiteral("Invalid Date"), kImportValidate, Icon::Information);
        return refused;
    }
    const QDate date = ToServerDate(s, normalized);
    if (counter) counter(1);

    Db& db = s.db();
    ImportOutcome outcome;
    {
        Transaction tx(db);
        RowReplace(s, {QStringLiteral("the import of option MTM"), runDateText(date)})
            .replaceDate(s.table(QString::fromLatin1(kEnOptMtm.name)), QStringLiteral("WDATE"), date);
        BulkLoadOptions o;
        o.table = QString::fromLatin1(kEnOptMtm.name);
        const QString none;
        o.fields = {LoadField(none),
                    LoadField(QStringLiteral("CODE")),
                    LoadField(none),
                    LoadField(QStringLiteral("SYM")),
                    LoadField(QStringLiteral("EXPDATE")),
                    LoadField(QStringLiteral("STK")),
                    LoadField(QStringLiteral("OP")),
                    LoadField(none),
                    LoadField(none),
                    LoadField(none),
                    LoadField(none),
                    LoadField(none),
                    LoadField(none),
                    LoadField(QStringLiteral("VALUE"))};
        o.constants = {{QStringLiteral("SEGMENT"), QStringLiteral("NFO")}, {QStringLiteral("WDATE"), date}};
        outcome = importOutcomeOf(loadImportFile(s, std::move(o), path, counter));
        if (outcome.stored > 0) {
            tx.commit();
            outcome.imported = true;
        }
    }
    if (counter) counter(outcome.stored + 1);
    reportImportOutcome(s, outcome);
    return outcome;
}

}  // namespace tamvex::daily
