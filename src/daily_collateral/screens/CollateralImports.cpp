#include "daily_collateral/screens/CollateralImports.h"

#include <QFileInfo>
#include <algorithm>
#include <map>

#include "core/import/ImportCounts.h"
#include "core/import/ImportFields.h"
#include "core/rules/DateRoutines.h"
#include "core/rules/ReplaceRows.h"
#include "core/schema/shared_tables/DailyCollateralTables.h"
#include "core/schema/OwnTable.h"
#include "core/session/Session.h"
#include "daily_collateral/files/DateRowsLoad.h"
#include "daily_collateral/files/KeptLines.h"
#include "daily_collateral/tables/ReportTables.h"
#include "platform/db/Db.h"
#include "platform/db/Ddl.h"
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

ImportOutcome importOutcomeOf(const KeptLines& read, qint64 stored)
{
    ImportOutcome o;
    o.lines = read.lines;
    o.stored = stored;
    o.rejected = read.rejected;
    for (const LineRejection& r : read.rejections) {
        if (o.rejections.size() >= kShownRejections) break;
        o.rejections << r.lineText();
    }
    return o;
}

// The import's closing message: success, no data line, or the rejected lines.
void reportImportOutcome(Session& s, const QString& path, const ImportOutcome& o)
{
    if (o.rejected == 0 && o.imported) {
        s.ui().message(QStringLiteral("File imported Successfully") + kit::storedCountText(o.lines, o.stored), kImportMessage,
                       Icon::Information);
        return;
    }
    if (o.rejected == 0) {
        s.ui().message(kit::noDataLinesText(path), kImportValidate, Icon::Information);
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

// The fields of the approved securities file, by the columns of STOCKAPPROVED.
struct ApprovedFields {
    kit::FieldSpec segment = kit::columnField(kStockApproved, QStringLiteral("SEGMENT"), QStringLiteral("Segment"));
    kit::FieldSpec isin = kit::columnField(kStockApproved, QStringLiteral("ISIN"), QStringLiteral("ISIN")).key();
    // Quantities in NUMBER columns without a scale.
    kit::FieldSpec opmQty = kit::quantityField(QStringLiteral("OPM Qty"));
    kit::FieldSpec permitQty = kit::quantityField(QStringLiteral("MW Permit Qty"));
    kit::FieldSpec flag = kit::columnField(kStockApproved, QStringLiteral("FLAG"), QStringLiteral("Flag"));
    kit::FieldSpec approved = kit::columnField(kStockApproved, QStringLiteral("APPROVED"), QStringLiteral("Approved"));
    kit::FieldSpec from = kit::dateField(QStringLiteral("From Date"), {QStringLiteral("dd-MM-yyyy"), QStringLiteral("d-M-yyyy")}).needed();
    kit::FieldSpec to = kit::dateField(QStringLiteral("To Date"), {QStringLiteral("dd-MM-yyyy"), QStringLiteral("d-M-yyyy")}).needed();
};
constexpr int kApprovedFields = 8;

// The fields of the option mark-to-market file, by the columns of EN_OPTMTM.
struct MtmFields {
    kit::FieldSpec code = kit::columnField(kEnOptMtm, QStringLiteral("CODE"), QStringLiteral("Client Code")).key();
    kit::FieldSpec sym = kit::columnField(kEnOptMtm, QStringLiteral("SYM"), QStringLiteral("Symbol"));
    kit::FieldSpec expiry = kit::columnField(kEnOptMtm, QStringLiteral("EXPDATE"), QStringLiteral("Expiry Date"));
    kit::FieldSpec strike = kit::columnField(kEnOptMtm, QStringLiteral("STK"), QStringLiteral("Strike"));
    kit::FieldSpec option = kit::columnField(kEnOptMtm, QStringLiteral("OP"), QStringLiteral("Option Type"));
    kit::FieldSpec value = kit::columnField(kEnOptMtm, QStringLiteral("VALUE"), QStringLiteral("MTM Value"));
};
constexpr int kMtmFields = 14;

// A line's row into the load, and the load's end: a database error is told naming the
// line (or the file), and nothing of the file stays.
void storeLine(BulkInsert& insert, const kit::FieldPlace& place, const QVariantList& row)
{
    try {
        insert.add(row);
    } catch (const DbError& e) {
        throw kit::Refusal(kit::storeFailedText(place, e));
    }
}
void finishStore(BulkInsert& insert, const QString& path)
{
    try {
        insert.finish();
    } catch (const DbError& e) {
        throw kit::Refusal(kit::storeFailedText(kit::FieldPlace::ofLine(path, 0), e));
    }
}

QVariant orNull(const QString& t) { return t.isEmpty() ? QVariant() : QVariant(t); }
QVariant orNull(const std::optional<double>& v) { return v ? QVariant(*v) : QVariant(); }

}  // namespace

ImportOutcome importApprovedSecurities(Session& s, const QString& path, const std::function<void(qint64)>& counter)
{
    ensureTable(s, kStockApproved);
    ImportOutcome refused;
    refused.refused = ImportOutcome::Refused::File;
    if (importFileMissing(s, path)) return refused;
    if (counter) counter(1);
    Db& db = s.db();
    const QString table = s.table(QString::fromLatin1(kStockApproved.name));

    // The lines wait in a work table, so that only the periods of the lines loaded are
    // replaced; a line without its period is rejected.
    const QString work = QStringLiteral("STOCKAPPROVED_LOAD");
    QStringList workColumns, names;
    for (const OwnColumn& c : layoutColumns(kStockApproved.layout)) {
        if (c.name == QLatin1String("SCRIPCD")) continue;
        const bool period = c.name == QLatin1String("FROM_DATE") || c.name == QLatin1String("TO_DATE");
        workColumns << c.name + QLatin1Char(' ') + c.base + (period ? QStringLiteral(" NOT NULL") : QString());
        names << c.name;
    }
    ImportOutcome outcome;
    {
        Transaction tx(db);
        ddl::dropTempTable(db, work);
        ddl::createTempTable(db, work, workColumns.join(QStringLiteral(", ")));
        const ApprovedFields field;
        auto insert = db.bulkInsert(work, names);
        const KeptLines read = readKeptLines(
            path, FileText::Utf8Else1252,
            [&](const kit::FieldLine& f) {
                f.needAtLeast(kApprovedFields);
                f.refuseSplitNumber(3, field.opmQty, kApprovedFields);
                f.refuseSplitNumber(4, field.permitQty, kApprovedFields);
                const QVariantList row{orNull(f.code(1, field.segment)), f.code(2, field.isin),
                                       orNull(f.number(3, field.opmQty)), orNull(f.number(4, field.permitQty)),
                                       orNull(f.text(5, field.flag)),     orNull(f.text(6, field.approved)),
                                       f.date(7, field.from),             f.date(8, field.to)};
                storeLine(*insert, f.place(), row);
            },
            counter);
        finishStore(*insert, path);
        outcome = importOutcomeOf(read, read.kept);
        // The last count before the commit: a run stopped there changes nothing.
        if (counter) counter(outcome.stored + 1);
        if (outcome.stored > 0) {
            // A period's rows are locked as "from|to", in one order by every workstation.
            for (const Row& r : db.rows(QStringLiteral("SELECT DISTINCT FROM_DATE, TO_DATE FROM %1 ORDER BY FROM_DATE, TO_DATE")
                                            .arg(work))) {
                const QDate from = r.date(0), to = r.date(1);
                replaceRows(s, {QStringLiteral("the import of approved securities"), runPeriodText(from, to)}, table,
                            dateKey(from, to.toString(Qt::ISODate)), QStringLiteral("FROM_DATE = :F AND TO_DATE = :T"),
                            {{QStringLiteral("F"), from}, {QStringLiteral("T"), to}});
            }
            const QString list = names.join(QStringLiteral(", "));
            db.exec(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3").arg(table, list, work));
        }
        ddl::dropTempTable(db, work);
        if (outcome.stored > 0) {
            tx.commit();
            outcome.imported = true;
        }
    }
    outcome.duplicates = fillBlankScripCodes(s);
    reportImportOutcome(s, path, outcome);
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
        replaceDateRows(s, kEnOptMtm, QStringLiteral("the import of option MTM"), date);
        const MtmFields field;
        auto insert = db.bulkInsert(s.table(QString::fromLatin1(kEnOptMtm.name)),
                                    {QStringLiteral("SEGMENT"), QStringLiteral("WDATE"), QStringLiteral("CODE"), QStringLiteral("SYM"),
                                     QStringLiteral("EXPDATE"), QStringLiteral("STK"), QStringLiteral("OP"), QStringLiteral("VALUE")});
        // The value is the layout's last field, and fields may follow it.
        const KeptLines read = readKeptLines(
            path, FileText::Utf8Else1252,
            [&](const kit::FieldLine& f) {
                f.needAtLeast(kMtmFields);
                f.refuseSplitNumber(14, field.value, kMtmFields);
                storeLine(*insert, f.place(),
                          {QStringLiteral("NFO"), date, f.code(2, field.code), orNull(f.text(4, field.sym)),
                           orNull(f.text(5, field.expiry)), orNull(f.text(6, field.strike)), orNull(f.text(7, field.option)),
                           orNull(f.number(14, field.value))});
            },
            counter);
        finishStore(*insert, path);
        outcome = importOutcomeOf(read, read.kept);
        // The last count before the commit: a run stopped there changes nothing.
        if (counter) counter(outcome.stored + 1);
        if (outcome.stored > 0) {
            tx.commit();
            outcome.imported = true;
        }
    }
    reportImportOutcome(s, path, outcome);
    return outcome;
}

}  // namespace tamvex::daily
