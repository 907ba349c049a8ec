#include "weekly/holding/HoldingRun.h"

#include <QDir>
#include <QElapsedTimer>
#include <future>
#include <optional>

#include "core/session/ErrorMessage.h"
#include "core/session/Session.h"
#include "platform/db/Db.h"
#include "platform/io/SafeFileName.h"
#include "platform/ui/FileExport.h"
#include "platform/ui/Ui.h"
#include "weekly/holding/HoldingFiles.h"
#include "weekly/holding/HoldingSource.h"

namespace tamvex::holding {

HoldingRunResult runHoldingStatement(Session& session, const HoldingRunOptions& o, const std::function<void(const QDate&)>& onDay)
{
    HoldingRunResult result;
    const Layout layout = chooseLayout(o);
    const Builder builder = chooseBuilder(session, o, layout);
    if (const auto missing = missingSetting(o, builder)) {
        session.ui().message(*missing, QStringLiteral("Validate"), Icon::Information);
        result.refused = true;
        return result;
    }
    const HoldingContext context = loadHoldingContext(session);
    std::unique_ptr<HoldingSource> source = makeHoldingSource(session, o, builder, context);
    std::unique_ptr<HoldingWriter> writer = makeHoldingWriter(session, o, layout, context);
    try {
        source->prepare(o.from, o.to);
    } catch (const HoldingRefusal& e) {
        session.ui().message(e.text(), QStringLiteral("Validate"), Icon::Information);
        result.refused = true;
        return result;
    }
    writer->prepare(o.from, o.to);
    QStringList paths;
    for (const QString& name : writer->files()) paths << safeFilePath(session.programFolder(), name);
    if (!mayReplaceAll(session.ui(), paths)) {
        result.refused = true;
        return result;
    }
    result.wholeRun = writer->gathersRun();
    // A gathering layout's tables change in one transaction with its files; each date in a
    // savepoint of its own, so that a failed date does not stop the dates after it.
    Db& db = session.db();
    std::optional<Transaction> run;
    if (result.wholeRun) run.emplace(db);
    // Their memory kept from date to date; `ahead` the next date's, when the source makes them
    // on a thread of their own while a date is written.
    std::vector<HoldingLine> lines, ahead;
    std::future<void> next;  // the source making `ahead`
    const bool aside = source->takesLinesAside();
    // The lines hold what the source last gave: a date on which nothing changed keeps them.
    bool given = false;
    for (QDate day = o.from; day.isValid() && day <= o.to; day = day.addDays(1)) {
        if (onDay) onDay(day);
        try {
            std::optional<Transaction> date;
            if (run) date.emplace(db);
            if (next.valid()) {
                given = false;
                std::future<void>(std::move(next)).get();
                lines.swap(ahead);
                given = writer->leavesLines();
            } else if (!given || !source->sameLinesOn(day)) {
                given = false;
                source->takeLinesOn(day, lines);
                given = writer->leavesLines();
            }
            // The next date's lines, when it needs new ones, made while this date is written.
            const QDate following = day.addDays(1);
            if (aside && following <= o.to && (!given || !source->sameLinesOn(following)))
                next = std::async(std::launch::async, [&source, &ahead, following] { source->takeLinesOn(following, ahead); });
            result.lines += qint64(lines.size());
            QElapsedTimer written;
            written.start();
            writer->writeDay(day, lines);
            result.writeSeconds += double(written.nsecsElapsed()) / 1e9;
            if (date) date->commit();
        } catch (const DbError& e) {
            result.failures << dayText(day) + QStringLiteral(": ") + e.text();
        } catch (const TextFileError& e) {
            result.failures << dayText(day) + QStringLiteral(": ") + e.text();
        } catch (const std::exception& e) {
            result.failures << dayText(day) + QStringLiteral(": ") + QString::fromLocal8Bit(e.what());
        }
    }
    if (result.lines == 0 && result.failures.isEmpty()) {
        // Nothing to write: no file, and the tables stay as they were.
        run.reset();
        writer->finish(false);
        tellNoDataToExport(session.ui(), dayText(o.from) + QStringLiteral(" to ") + dayText(o.to));
        result.refused = true;
        return result;
    }
    // The tables first: files are put in place only once their rows are committed.
    if (run && result.failures.isEmpty()) run->commit();
    run.reset();
    // A writer that puts its dates' files in place together names the file it could not.
    try {
        writer->finish(result.failures.isEmpty());
    } catch (const TextFileError& e) {
        result.failures << e.text();
    }
    result.mainFile = safeFilePath(session.programFolder(), writer->mainFile());
    return result;
}

void showHoldingRunResult(Session& session, const HoldingRunResult& result)
{
    if (result.refused) return;
    if (!result.failures.isEmpty()) {
        const QString head = result.wholeRun ? QStringLiteral("Nothing was exported. These dates failed:\n")
                                             : QStringLiteral("These dates were not exported:\n");
        ShowErrorMessage(session, head + result.failures.join(QLatin1Char('\n')));
        return;
    }
    session.ui().message(QStringLiteral("Successfully ExPorted %1\n\n%2 holding line(s) written")
                             .arg(QDir::toNativeSeparators(result.mainFile))
                             .arg(result.lines),
                         QStringLiteral("Message"), Icon::Information);
}

}  // namespace tamvex::holding
