#include "registers/security_register/SecurityRegisterExport.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <future>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include "core/screen/ReportOutput.h"
#include "core/screen/ScreenSupport.h"
#include "core/session/Session.h"
#include "platform/db/Db.h"
#include "platform/io/BatchWriter.h"
#include "platform/io/TextFile.h"
#include "platform/ui/Report.h"
#include "platform/ui/ReportText.h"
#include "platform/ui/Ui.h"
#include "registers/security_register/SecurityRegisterQuery.h"
#include "registers/security_register/SecurityRegisterReport.h"
#include "registers/security_register/SecurityRegisterResume.h"
#include "platform/io/NewFiles.h"

namespace tamvex::registers {

namespace {

QString dateText(const QDate& d) { return d.toString(QStringLiteral("dd-MM-yyyy")); }

// A client of this many register rows or more (a pool or pledge account of a large firm has
// hundreds of thousands) has its text made alone, on the calling thread: its report, layout and
// text take hundreds of MB, and two of them made at once, or on two threads' heaps, add up.
constexpr size_t kAloneRows = 20000;

// Texts made on threads of their own, a client's each, and given back in the order they were
// asked for; with no thread to be had, each is made as it is asked for.
class TextMakers {
public:
    TextMakers()
    {
        const unsigned cores = std::thread::hardware_concurrency();
        const unsigned n = std::clamp(cores > 2 ? cores - 2 : 1u, 1u, 8u);  // besides this thread and the writer's
        for (unsigned i = 0; i < n; ++i) {
            try {
                threads_.emplace_back([this] { run(); });
            } catch (const std::system_error&) {
                break;
            }
        }
    }
    ~TextMakers()
    {
        {
            const std::lock_guard<std::mutex> hold(lock_);
            done_ = true;
            tasks_.clear();  // a run that stopped: the texts not begun are not wanted
            work_.notify_all();
        }
        for (std::thread& t : threads_) t.join();
    }
    TextMakers(const TextMakers&) = delete;
    TextMakers& operator=(const TextMakers&) = delete;

    template <class Make>
    void add(Make make)
    {
        std::packaged_task<BatchText()> task(std::move(make));
        made_.push_back(task.get_future());
        if (threads_.empty()) {
            task();
            return;
        }
        const std::lock_guard<std::mutex> hold(lock_);
        tasks_.push_back(std::move(task));
        work_.notify_one();
    }

    // Texts not yet taken.
    size_t waiting() const { return made_.size(); }
    bool nextReady() const { return !made_.empty() && made_.front().wait_for(std::chrono::seconds(0)) == std::future_status::ready; }
    // The next text in order, once made; throws its error.
    BatchText take()
    {
        std::future<BatchText> next = std::move(made_.front());
        made_.pop_front();
        return next.get();
    }

private:
    void run()
    {
        std::unique_lock<std::mutex> hold(lock_);
        for (;;) {
            work_.wait(hold, [&] { return !tasks_.empty() || done_; });
            if (tasks_.empty()) return;
            std::packaged_task<BatchText()> task = std::move(tasks_.front());
            tasks_.pop_front();
            hold.unlock();
            task();
            hold.lock();
        }
    }

    std::vector<std::thread> threads_;
    std::mutex lock_;
    std::condition_variable work_;
    std::deque<std::packaged_task<BatchText()>> tasks_;
    bool done_ = false;
    std::deque<std::future<BatchText>> made_;  // this thread's
};

}  // namespace

std::vector<RegisterClientFile> writeSecurityRegisterFiles(Session& session, const SecurityRegisterOptions& o,
                                                           const RegisterFileOptions& f, const std::vector<RegisterClient>& clients,
                                                           bool narrow,
                                                           const std::function<void(const RegisterClientFile&)>& written)
{
    std::vector<RegisterClientFile> files;
    if (clients.empty()) return files;
    files.reserve(clients.size());
    QHash<QString, size_t> listed;
    for (size_t i = 0; i < clients.size(); ++i) listed.insert(clients[i].code, i);
    std::vector<bool> done(clients.size(), false);
    const QString from = dateText(o.from), to = dateText(o.to);
    const TextPageSetup page = securityRegisterTextPage();

    // Text files go into place a batch at a time (synced together), their texts made and the
    // files written on threads of their own; a file counts as written, and `written` hears of
    // it, once its batch is in place.
    const SecurityRegisterReportHead head = securityRegisterReportHead(session, f.grouping, from, to);
    BatchWriter batches(filesABatch(clients.size()));
    TextMakers makers;
    size_t reported = 0, handed = 0;
    const auto tell = [&](size_t placed) {
        for (; reported < placed; ++reported)
            if (written) written(files[reported]);
    };
    // The texts made go to the writer in order; `all`: every one, waiting for each. At most
    // kTextsAhead wait to be made or taken before this thread waits for the next.
    constexpr size_t kTextsAhead = 256;
    const auto handOver = [&](bool all) {
        while (makers.waiting() > 0 && (all || makers.waiting() > kTextsAhead || makers.nextReady())) {
            BatchText text = makers.take();
            batches.add(files[handed].path, std::move(text));
            ++handed;
        }
    };
    const auto writeFile = [&](size_t at, std::vector<SecurityRegisterRow> rows) {
        const RegisterClient& c = clients[at];
        if (done[at]) throw DbError(QStringLiteral("The register rows of client %1 do not come together").arg(c.code));
        done[at] = true;
        RegisterClientFile file{c, securityRegisterFilePath(o, f, c.code)};
        if (f.pdf) {
            const Report report = securityRegisterReport(head, std::move(rows), f.grouping);
            const QString folder = QFileInfo(file.path).path();
            if (!makePrivateFolder(folder)) throw TextFileError(QStringLiteral("Cannot make the folder %1").arg(QDir::toNativeSeparators(folder)));
            writeSecurityRegisterFile(report, true, file.path);
            files.push_back(file);
            tell(files.size());
            return;
        }
        files.push_back(file);
        if (rows.size() >= kAloneRows) {
            // Made here once the texts before it are handed over, while no other is made: the
            // large clients' memory then comes from this thread's heap, one after another.
            handOver(true);
            batches.add(file.path, batchReportText(securityRegisterReport(head, std::move(rows), f.grouping), page));
            ++handed;
        } else {
            makers.add([&head, &page, grouping = f.grouping, rows = std::move(rows)]() mutable {
                return batchReportText(securityRegisterReport(head, std::move(rows), grouping), page);
            });
            handOver(false);
        }
        tell(batches.placed());
    };

    SecurityRegisterOptions query = o;
    if (narrow) {
        query.clients.clear();
        for (const RegisterClient& c : clients) query.clients << c.code;
    }
    // The rows come by client: a client's file is written when its rows end.
    QString current;
    bool any = false;
    std::vector<SecurityRegisterRow> group;
    const auto endGroup = [&] {
        const auto at = listed.constFind(current);
        if (any && at != listed.cend()) writeFile(*at, std::move(group));
        group.clear();
    };
    try {
        forEachSecurityRegisterRow(session, query, [&](const SecurityRegisterRow& row) {
            if (!any || row.clientcd != current) {
                endGroup();
                current = row.clientcd;
                any = true;
            }
            if (listed.contains(current)) group.push_back(row);
        });
        endGroup();
        for (size_t i = 0; i < clients.size(); ++i)
            if (!done[i]) writeFile(i, {});
        handOver(true);
        batches.finish();
    } catch (...) {
        // The files before the error still go to the writer; an error of theirs, and before
        // it one of the files handed over, comes first.
        std::exception_ptr earlier;
        try {
            handOver(true);
        } catch (...) {
            earlier = std::current_exception();
        }
        if (const std::exception_ptr writer = batches.stopped()) earlier = writer;
        tell(batches.placed());
        if (earlier) std::rethrow_exception(earlier);
        throw;
    }
    tell(files.size());
    return files;
}

QString securityRegisterRunKey(const SecurityRegisterOptions& o, const RegisterFileOptions& f)
{
    const auto flag = [](bool b) { return b ? QStringLiteral("1") : QStringLiteral("0"); };
    return QStringList{
        dateText(o.from), dateText(o.to), QDir::cleanPath(f.exportPath), QString::number(int(o.selection)),
        QString::number(int(o.dates)), QString::number(int(o.exchange)),
        flag(o.diffNarration) + flag(o.newDematSystem) + flag(o.dematNew) + flag(o.includeDisabled) + flag(o.activeOnly) +
            flag(o.ignoreOpening) + flag(o.toDateOnly) + flag(o.valuation) + flag(o.foLedger),
        o.clients.join(QLatin1Char(',')), o.scrip, o.ignoreClients.join(QLatin1Char(',')), o.scrips.join(QLatin1Char(',')),
        o.branch, o.nseSettlement, o.bseSettlement,
        flag(f.pdf) + flag(f.convertName) + flag(f.clientFolders) + QString::number(int(f.grouping))}
        .join(QLatin1Char('\n'));
}

bool exportSecurityRegister(Session& session, const SecurityRegisterOptions& o, const RegisterFileOptions& f,
                            const std::function<void(const QString&)>& shown)
{
    if (!securityRegisterPathReady(session, f.exportPath)) return false;
    if (!o.from.isValid() || !o.to.isValid()) throw kit::Refusal(QStringLiteral("Invalid Date"));
    BusyCursor busy(session.ui());
    std::vector<RegisterClient> clients =
        securityRegisterExportClients(session, o, registerActivityWindow(session, o.from, o.to));
    RegisterResumeList resume(session.programFolder(), securityRegisterRunKey(o, f));
    const size_t listed = clients.size();
    std::erase_if(clients, [&](const RegisterClient& c) { return resume.written(c.code); });
    {
        ProgressShown progress(session.ui(), QStringLiteral("Security Register"), qint64(clients.size()));
        qint64 count = 0;
        // A resumed run asks the query for the clients still to write alone.
        writeSecurityRegisterFiles(session, o, f, clients, clients.size() < listed, [&](const RegisterClientFile& file) {
            resume.add(file.client.code);
            if (shown) shown(file.client.code);
            progress.step(++count);
        });
    }
    resume.finish();
    kit::tellReportExported(session, QStringLiteral("%1 (%2 client files)").arg(QDir::toNativeSeparators(f.exportPath)).arg(listed));
    return true;
}

}  // namespace tamvex::registers
