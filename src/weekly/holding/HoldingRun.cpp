#include "weekly/holding/HoldingRun.h"

#include <QDir>
#include <QElapsedTimer>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "core/session/ErrorMessage.h"
#include "core/session/Session.h"
#include "platform/db/Db.h"
#include "platform/io/SafeFileName.h"
#include "platform/ui/FileExport.h"
#include "platform/ui/Ui.h"
#include "weekly/holding/files/HoldingFiles.h"
#include "weekly/holding/builders/HoldingSource.h"

namespace tamvex::holding {

namespace {

// The dates' lines a piece at a time, in date order. A source that works in memory has them
// made on a thread of its own, a few pieces ahead of the writer; otherwise each is made when
// asked for. A date on which nothing changed gives the lines of the date before again.
class LineFeed {
public:
    LineFeed(HoldingSource& source, const QDate& from, const QDate& to) : source_(source)
    {
        if (source.takesLinesAside()) maker_ = std::thread([this, from, to] { make(from, to); });
    }
    ~LineFeed()
    {
        if (!maker_.joinable()) return;
        {
            const std::lock_guard<std::mutex> hold(lock_);
            stop_ = true;
        }
        changed_.notify_all();
        maker_.join();
    }
    LineFeed(const LineFeed&) = delete;
    LineFeed& operator=(const LineFeed&) = delete;

    // Starts the date (the next one of the run); may run the source's statements.
    void start(const QDate& day)
    {
        started_ = day;
        open_ = true;
        if (maker_.joinable()) return;
        try {
            begin(day);
        } catch (...) {
            open_ = false;
            throw;
        }
    }

    // The date's next piece into `piece`; false when it has no more. Throws what the source
    // threw for the date.
    bool next(std::vector<HoldingLine>& piece)
    {
        if (!open_) return false;
        if (!maker_.joinable()) {
            if (source_.nextLines(piece)) return true;
            open_ = false;
            return false;
        }
        Piece p = take();
        if (p.kind == Piece::Lines) {
            piece.swap(p.lines);
            giveBack(std::move(p.lines));
            return true;
        }
        open_ = false;
        if (p.error) std::rethrow_exception(p.error);
        return false;
    }

    // The rest of the date's pieces left unwritten (all of them when it was not started).
    void end(const QDate& day)
    {
        if (started_ != day && maker_.joinable()) {
            started_ = day;
            open_ = true;
        }
        std::vector<HoldingLine> rest;
        while (open_) {
            try {
                next(rest);
            } catch (...) {
            }
        }
    }

private:
    struct Piece {
        enum Kind { Lines, End } kind = End;
        std::vector<HoldingLine> lines;
        std::exception_ptr error;  // the date failed
    };
    static constexpr size_t kAhead = 16;  // pieces made before the writer takes them

    void begin(const QDate& day)
    {
        if (!given_ || !source_.sameLinesOn(day)) {
            given_ = false;
            source_.startLinesOn(day);
        } else {
            source_.againLines();
        }
        given_ = true;
    }

    // The maker's thread: every date's pieces, each date closed by an End.
    void make(const QDate& from, const QDate& to)
    {
        for (QDate day = from; day.isValid() && day <= to; day = day.addDays(1)) {
            Piece end;
            try {
                begin(day);
                for (;;) {
                    std::vector<HoldingLine> lines = spare();
                    if (!source_.nextLines(lines)) {
                        giveBack(std::move(lines));
                        break;
                    }
                    if (!put(Piece{Piece::Lines, std::move(lines), {}})) return;
                }
            } catch (...) {
                given_ = false;
                end.error = std::current_exception();
            }
            if (!put(std::move(end))) return;
        }
    }

    // Waits for room; false when the run is over.
    bool put(Piece p)
    {
        std::unique_lock<std::mutex> hold(lock_);
        changed_.wait(hold, [this] { return stop_ || made_.size() < kAhead; });
        if (stop_) return false;
        made_.push_back(std::move(p));
        changed_.notify_all();
        return true;
    }

    Piece take()
    {
        std::unique_lock<std::mutex> hold(lock_);
        changed_.wait(hold, [this] { return !made_.empty(); });
        Piece p = std::move(made_.front());
        made_.pop_front();
        changed_.notify_all();
        return p;
    }

    // The pieces' memory, used again.
    std::vector<HoldingLine> spare()
    {
        const std::lock_guard<std::mutex> hold(lock_);
        if (spares_.empty()) return {};
        std::vector<HoldingLine> v = std::move(spares_.back());
        spares_.pop_back();
        return v;
    }
    void giveBack(std::vector<HoldingLine> v)
    {
        const std::lock_guard<std::mutex> hold(lock_);
        if (spares_.size() < kAhead + 2) spares_.push_back(std::move(v));
    }

    HoldingSource& source_;
    bool given_ = false;  // the source last gave a date's lines (the maker's, when there is one)
    QDate started_;       // the date last started
    bool open_ = false;   // it has pieces left
    std::thread maker_;
    std::mutex lock_;
    std::condition_variable changed_;
    std::deque<Piece> made_;
    std::vector<std::vector<HoldingLine>> spares_;
    bool stop_ = false;
};

// The writer's date, dropped unless it ended.
struct WrittenDay {
    HoldingWriter& writer;
    bool open = false;
    ~WrittenDay()
    {
        if (open) writer.dropDay();
    }
};

HoldingRunResult runOnce(Session& session, const HoldingRunOptions& o, const std::function<void(const QDate&)>& onDay)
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
    // The lines a piece at a time, the piece's memory kept from piece to piece.
    LineFeed feed(*source, o.from, o.to);
    std::vector<HoldingLine> piece;
    for (QDate day = o.from; day.isValid() && day <= o.to; day = day.addDays(1)) {
        if (onDay) onDay(day);
        try {
            std::optional<Transaction> date;
            if (run) date.emplace(db);
            feed.start(day);
            QElapsedTimer written;
            written.start();
            WrittenDay open{*writer, true};
            writer->beginDay(day);
            qint64 write = written.nsecsElapsed();
            while (feed.next(piece)) {
                result.lines += qint64(piece.size());
                written.start();
                writer->writeLines(piece);
                write += written.nsecsElapsed();
            }
            written.start();
            writer->endDay();
            open.open = false;
            result.writeSeconds += double(write + written.nsecsElapsed()) / 1e9;
            if (date) date->commit();
        } catch (const DbError& e) {
            result.failures << dayText(day) + QStringLiteral(": ") + e.text();
        } catch (const TextFileError& e) {
            result.failures << dayText(day) + QStringLiteral(": ") + e.text();
        } catch (const std::exception& e) {
            result.failures << dayText(day) + QStringLiteral(": ") + QString::fromLocal8Bit(e.what());
        }
        feed.end(day);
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
    result.files = writer->filesWritten();
    return result;
}

}  // namespace

HoldingRunResult runHoldingStatement(Session& session, const HoldingRunOptions& o, const std::function<void(const QDate&)>& onDay)
{
    struct Release {
        // What the run freed handed back to the system: the allocator would keep the hundreds
        // of MB a large run's positions and lines took, for the program's later work.
        ~Release()
        {
#if defined(__GLIBC__)
            malloc_trim(0);
#endif
        }
    } release;
    return runOnce(session, o, onDay);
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
    QString text = QStringLiteral("Successfully ExPorted %1\n\n%2 holding line(s) written")
                       .arg(QDir::toNativeSeparators(result.mainFile))
                       .arg(result.lines);
    if (result.files > 1) text += QStringLiteral(" in %1 files").arg(result.files);
    session.ui().message(text, QStringLiteral("Message"), Icon::Information);
}

}  // namespace tamvex::holding
