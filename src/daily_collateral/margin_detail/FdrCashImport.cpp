#include "daily_collateral/margin_detail/FdrCashImport.h"

#include <QFileInfo>
#include <array>
#include <vector>

#include "core/import/ImportCounts.h"
#include "core/import/ImportFields.h"
#include "core/rules/DateRoutines.h"
#include "core/schema/OwnTable.h"
#include "core/session/Session.h"
#include "daily_collateral/files/DateRowsLoad.h"
#include "daily_collateral/files/KeptLines.h"
#include "daily_collateral/tables/BrokerTables.h"
#include "platform/db/Db.h"
#include "platform/ui/Ui.h"

namespace tamvex::daily {

namespace {

constexpr int kFdrShownRejections = 10;

void fdrRefuse(Session& s, const QString& text) { s.ui().message(text, QStringLiteral("Validate"), Icon::Information); }

// CODE, SEGMENT, FUND, CASH, FDR, BANKBAL; fields after the sixth are not read. The
// amounts' columns are NUMBER without a scale: rupees of up to 11 digits and 4 decimals.
constexpr int kFdrFields = 6;
struct FdrFields {
    kit::FieldSpec code = kit::columnField(kFundCash, QStringLiteral("CODE"), QStringLiteral("Client Code")).key();
    kit::FieldSpec segment = kit::columnField(kFundCash, QStringLiteral("SEGMENT"), QStringLiteral("Segment"));
    std::array<kit::FieldSpec, 4> amounts{kit::amountField(QStringLiteral("Fund"), 15, 4), kit::amountField(QStringLiteral("Cash"), 15, 4),
                                          kit::amountField(QStringLiteral("FDR"), 15, 4),
                                          kit::amountField(QStringLiteral("Bank Balance"), 15, 4)};
};

// A code as the file writes it, blanks around it kept (the file's own), checked by the
// field and its width; blank: null.
QVariant keptText(const kit::FieldLine& f, int n, const kit::FieldSpec& field)
{
    const QString v = f.asItStands(n, field);
    return v.trimmed().isEmpty() ? QVariant() : QVariant(v);
}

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
    replaceDateRows(s, kFundCash, QStringLiteral("the import of the FDR cash file"), date);
    // Every line is read before a row is stored: one bad line and nothing is imported.
    const FdrFields field;
    std::vector<QVariantList> stored;
    std::vector<qint64> lineOf;  // each row's line
    const KeptLines read = readKeptLines(
        path, FileText::Windows1252,
        [&](const kit::FieldLine& f) {
            f.needAtLeast(kFdrFields);
            QVariantList row{date, keptText(f, 1, field.code), keptText(f, 2, field.segment)};
            for (int n = 3; n <= kFdrFields; ++n) {
                const kit::FieldSpec& amount = field.amounts[size_t(n - 3)];
                f.refuseSplitNumber(n, amount, kFdrFields);
                const std::optional<double> v = f.number(n, amount);
                row << (v ? QVariant(*v) : QVariant());
            }
            stored.push_back(std::move(row));
            lineOf.push_back(f.place().line);
        },
        [&counter](qint64 lines) {
            if (counter) counter(lines + 1);
        });
    if (read.rejected > 0) {
        QString text = QStringLiteral("Nothing was imported: %1 line(s) of the file were rejected:").arg(read.rejected);
        int shown = 0;
        for (const LineRejection& r : read.rejections) {
            if (++shown > kFdrShownRejections) break;
            text += QLatin1Char('\n') + r.text;
        }
        if (read.rejected > kFdrShownRejections) text += QStringLiteral("\n...");
        fdrRefuse(s, text);
        return outcome;  // rolled back: the date keeps its rows
    }
    if (stored.empty()) {
        // An empty file would only empty the date: the date keeps its rows.
        fdrRefuse(s, kit::noDataLinesText(path));
        return outcome;
    }
    auto insert = db.bulkInsert(s.table(QString::fromLatin1(kFundCash.name)),
                                {QStringLiteral("WDATE"), QStringLiteral("CODE"), QStringLiteral("SEGMENT"), QStringLiteral("FUND"),
                                 QStringLiteral("CASH"), QStringLiteral("FDR"), QStringLiteral("BANKBAL")});
    qint64 line = 0;
    try {
        for (size_t i = 0; i < stored.size(); ++i) {
            line = lineOf[i];
            insert->add(stored[i]);
        }
        line = 0;
        insert->finish();
    } catch (const DbError& e) {
        fdrRefuse(s, kit::storeFailedText(kit::FieldPlace::ofLine(path, line), e));
        return outcome;
    }
    outcome.stored = qint64(stored.size());
    // The last count before the commit: a run stopped there changes nothing.
    if (counter) counter(outcome.stored + 1);
    tx.commit();
    outcome.imported = true;
    s.ui().message(QStringLiteral("File imported Successfully") + kit::storedCountText(read.lines, outcome.stored), QStringLiteral("Message"),
                   Icon::Information);
    return outcome;
}

}  // namespace tamvex::daily
