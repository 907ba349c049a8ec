#include "daily_collateral/margin_detail/FdrCashImport.h"

#include <QFileInfo>

#include "core/rules/DateRoutines.h"
#include "core/rules/ReplaceRows.h"
#include "core/schema/OwnTable.h"
#include "core/session/Session.h"
#include "daily_collateral/files/DateRowsLoad.h"
#include "daily_collateral/tables/BrokerTables.h"
#include "platform/db/BulkLoader.h"
#include "platform/db/Db.h"
#include "platform/ui/Ui.h"

namespace tamvex::daily {

namespace {

constexpr int kFdrShownRejections = 10;

void fdrRefuse(Session& s, const QString& text) { s.ui().message(text, QStringLiteral("Validate"), Icon::Information); }

}  // namespace

FdrImportOutcome importFdrCashFile(Session& s, const QString& path, const QString& dateText,
                                   const std::function<void(qint64)>& counter)
{
    ensureTable(s, kFundCash);
    FdrImportOutcome outcome;
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        fdrRefuse(s, QStringLiteral("File Name is  Missing or Invalid!"));
        outcome.refused = FdrImportOutcome::Refused::File;
        return outcome;
    }
    QString normalized = dateText;
    if (dateText.isEmpty() || !NormalizeDateText(s, normalized)) {
        fdrRefuse(s, QStringLiteral("Invalid Date"));
        outcome.refused = FdrImportOutcome::Refused::Date;
        return outcome;
    }
    const QDate date = ToServerDate(s, normalized);
    if (counter) counter(1);

    Db& db = s.db();
    Transaction tx(db);
    BulkLoadOptions o = replacingDateRows(s, kFundCash, QStringLiteral("the import of the FDR cash file"), date);
    o.fields = {LoadField(QStringLiteral("CODE"), LoadField::Type::Text), LoadField(QStringLiteral("SEGMENT"), LoadField::Type::Text),
                LoadField(QStringLiteral("FUND"), LoadField::Type::Number), LoadField(QStringLiteral("CASH"), LoadField::Type::Number),
                LoadField(QStringLiteral("FDR"), LoadField::Type::Number), LoadField(QStringLiteral("BANKBAL"), LoadField::Type::Number)};
    o.constants = {{QStringLiteral("WDATE"), date}};
    o.separator = ',';
    o.skipEmptyLines = true;
    o.encoding = FileText::Windows1252;
    o.abortOnReject = true;
    if (counter) o.progress = [&counter](qint64 lines) { counter(lines + 1); };
    BulkLoader loader(db, std::move(o));
    const BulkLoadReport report = loader.load(path);
    if (report.aborted || report.rejected > 0) {
        QString text = QStringLiteral("Nothing was imported: %1 line(s) of the file were rejected:").arg(report.rejected);
        int shown = 0;
        for (const BulkLoadRejection& r : report.rejections) {
            if (++shown > kFdrShownRejections) break;
            text += QStringLiteral("\nline %1: %2").arg(r.line).arg(r.reason);
        }
        if (report.rejected > kFdrShownRejections) text += QStringLiteral("\n...");
        fdrRefuse(s, text);
        return outcome;  // rolled back: the date keeps its rows
    }
    if (report.loaded == 0) {
        // An empty file would only empty the date: the date keeps its rows.
        fdrRefuse(s, QStringLiteral("No line of the file gives a row: nothing was imported!"));
        return outcome;
    }
    outcome.stored = report.loaded;
    // The last count before the commit: a run stopped there changes nothing.
    if (counter) counter(outcome.stored + 1);
    tx.commit();
    outcome.imported = true;
    s.ui().message(QStringLiteral("File imported Successfully"), QStringLiteral("Message"), Icon::Information);
    return outcome;
}

}  // namespace tamvex::daily
