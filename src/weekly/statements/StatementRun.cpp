#include "weekly/statements/StatementRun.h"

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <deque>
#include <exception>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <set>
#include <utility>

#include "core/schema/import_tables/ClearingImportTables.h"
#include "core/session/Session.h"
#include "core/session/Settings.h"
#include "platform/db/Db.h"
#include "platform/db/Names.h"
#include "platform/io/BatchWriter.h"
#include "platform/io/FileBatch.h"
#include "platform/io/HtmlText.h"
#include "platform/io/SafeFileName.h"
#include "platform/io/TextFile.h"
#include "platform/io/Workers.h"
#include "platform/ui/FileExport.h"
#include "platform/ui/Ui.h"
#include "weekly/exports/ExportText.h"
#include "weekly/fin_bank/FinBankSchema.h"
#include "weekly/shared/BoxLists.h"
#include "weekly/shared/SecuritiesMovement.h"
#include "weekly/statements/ActivityLists.h"
#include "weekly/statements/FundPage.h"
#include "weekly/statements/PageFrame.h"
#include "weekly/statements/PageTables.h"
#include "weekly/statements/SecuritiesPage.h"
#include "weekly/statements/SecuritiesRows.h"
#include "weekly/statements/StatementClients.h"
#include "weekly/statements/StatementOptions.h"
#include "weekly/statements/StatementTables.h"

namespace tamvex::statements {

namespace statement_run {

// A result read in client order: the rows of one client at a time.
class ClientRows {
public:
    explicit ClientRows(Result rs) : rs_(std::move(rs)) { more_ = rs_.next(); }
    template <class F>
    void take(int seq, F&& f)
    {
        while (more_ && rs_.row().i64(0) == seq) {
            f(rs_.row());
            more_ = rs_.next();
        }
    }

private:
    Result rs_;
    bool more_ = false;
};

// The folders of a run: a page's folder, and whether the page is the first in it (the folder
// is then made just before the page is added, its name synced with that page's batch).
class Folders {
public:
    Folders(QString dated, bool lettered) : dated_(std::move(dated)), lettered_(lettered) { made_.insert(dated_); }
    // The folder's name is kept once, shared by the pages in it.
    QString of(int clientNumber, bool& first)
    {
        const auto [at, added] = made_.insert(lettered_ ? dated_ + folderLetter(clientNumber) : dated_);
        first = added;
        return *at;
    }
    static void make(const QString& folder, FileBatch& batch)
    {
        try {
            batch.makeFolder(folder);
        } catch (const TextFileError&) {
            throw TextFileError(QStringLiteral("The folder %1 cannot be created").arg(QDir::toNativeSeparators(folder)));
        }
    }

private:
    QString dated_;
    bool lettered_;
    std::set<QString> made_;
};

// The pages of a run, put in place a batch at a time: a client whose pages are all in a
// batch counts as done once that batch has landed, never before. While the next round of
// pages is read, the rounds before are made (text and bytes, on several threads) and added to
// the batch in the order the pages came, each on a thread of its own: a round is made while
// the one before it is added, and added only after it. A full batch lands while the next one
// is filled. Only the round being added touches the batches.
class PageBatches {
public:
    static constexpr size_t kMadeAtOnce = 256;  // pages made together, on several threads
    // Pages synced and renamed together (filesABatch): a large run's folder is synced a few
    // dozen times, not once a thousand pages.
    PageBatches(size_t pages, std::function<void(size_t)> landed)
        : pagesAtOnce_(filesABatch(pages)), landed_(std::move(landed))
    {
    }
    ~PageBatches()
    {
        for (const auto& r : rounds_) r->done.wait();
        if (placed_.valid()) placed_.wait();
    }

    // Makes a folder with the open batch, before any page is added.
    void makeFolder(const QString& folder) { Folders::make(folder, *open_.files); }
    // A page of client `at` (`last`: its last page) in `folder` (`newFolder`: made before the
    // page is added), its text made by `text`.
    void add(size_t at, bool last, const QString& folder, bool newFolder, const QString& name, std::function<QString()> text)
    {
        gathered_.push_back({at, last, newFolder ? folder : QString(), safeFilePath(folder, name), std::move(text), {}, {}});
        if (gathered_.size() >= kMadeAtOnce) reporting([&] { writeMade(); });
    }
    // Every page added put in place; throws at the first that fails.
    void finish()
    {
        reporting([&] {
            writeMade();
            waitMade();
            land();
            waitPlaced();
        });
    }
    // After a failure: the pages added before it put in place if they can be (none after a
    // page that failed), the rest removed.
    void finishQuietly()
    {
        for (int i = 0; i < 3; ++i) {
            try {
                if (i == 0) {
                    waitMade();
                } else if (i == 1 && !pageFailed_) {
                    writeMade();
                    waitMade();
                } else if (i == 2) {
                    land();
                    waitPlaced();
                }
            } catch (const std::exception&) {
                // The first failure is the one reported.
            }
        }
        for (const auto& r : rounds_) r->done.wait();
        rounds_.clear();
        gathered_.clear();
        open_ = Batch();
        pageFailed_ = false;  // pages added from here on are placed again
    }
    // The client of the page or batch whose failure add() or finish() threw; SIZE_MAX when
    // none did.
    size_t failedAt() const { return reportedAt_; }

private:
    struct Page {
        size_t at;
        bool last;
        QString folder;  // to make first; empty when it exists
        QString path;
        std::function<QString()> text;
        QByteArray bytes;
        std::exception_ptr error;
    };
    struct Round {
        std::vector<Page> pages;
        std::shared_future<void> done;  // made and added
    };
    static constexpr size_t kRoundsAtOnce = 2;
    struct Batch {
        std::unique_ptr<FileBatch> files = std::make_unique<FileBatch>();
        std::vector<size_t> clients;  // clients with all their pages in the batch
    };
    void failed(size_t at)
    {
        if (failedAt_ == SIZE_MAX) failedAt_ = at;
    }
    // Runs `f` with no round being made when it throws.
    template <class F>
    void reporting(F&& f)
    {
        try {
            f();
        } catch (const std::exception&) {
            if (reportedAt_ == SIZE_MAX) reportedAt_ = failedAt_;
            throw;
        }
    }
    // A folder in a page's place fails that page now, not its whole batch when it lands.
    static void refuseFolder(const QString& path)
    {
        struct stat st;
        if (::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISDIR(st.st_mode))
            throw TextFileError(QStringLiteral("Cannot save %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(EISDIR))));
    }
    static void make(std::vector<Page>& pages)
    {
        forEachOnWorkers(pages.size(), [&](size_t i) {
            Page& p = pages[i];
            try {
                p.bytes = windows1252CrLf(p.path, p.text());
            } catch (...) {
                p.error = std::current_exception();
            }
            p.text = nullptr;
        });
    }
    // Starts the pages gathered being made and then added after the round before, once fewer
    // than kRoundsAtOnce rounds are under way.
    void writeMade()
    {
        while (rounds_.size() >= kRoundsAtOnce) waitOldest();
        if (gathered_.empty()) return;
        auto round = std::make_unique<Round>();
        round->pages = std::exchange(gathered_, {});
        Round* r = round.get();
        const std::shared_future<void> before = rounds_.empty() ? std::shared_future<void>() : rounds_.back()->done;
        r->done = std::async(std::launch::async, [this, r, before] {
            make(r->pages);
            if (before.valid()) before.wait();
            if (!pageFailed_) place(r->pages);  // none after a page that failed
        }).share();
        rounds_.push_back(std::move(round));
    }
    // Throws what the oldest round under way failed with.
    void waitOldest()
    {
        const std::unique_ptr<Round> r = std::move(rounds_.front());
        rounds_.pop_front();
        r->done.get();
    }
    // Throws what a round under way failed with.
    void waitMade()
    {
        while (!rounds_.empty()) waitOldest();
    }
    void place(std::vector<Page>& pages)
    {
        for (Page& p : pages) {
            try {
                if (p.error) std::rethrow_exception(p.error);
                if (!p.folder.isEmpty()) Folders::make(p.folder, *open_.files);
                refuseFolder(p.path);
                open_.files->add(p.path, p.bytes);
            } catch (const std::exception&) {
                pageFailed_ = true;
                failed(p.at);
                throw;
            }
            p.bytes.clear();
            if (!p.last) continue;
            open_.clients.push_back(p.at);
            if (open_.files->size() >= pagesAtOnce_) land();
        }
    }
    // Waits for the batch landing, then starts the open one landing.
    void land()
    {
        waitPlaced();
        placing_ = std::exchange(open_, Batch());
        placed_ = std::async(std::launch::async, [files = placing_.files.get()] { files->commit(); });
    }
    // The clients of the batch landing count once it has landed; when it fails, none of them.
    void waitPlaced()
    {
        if (!placed_.valid()) return;
        const Batch landing = std::exchange(placing_, Batch());
        try {
            placed_.get();
        } catch (const std::exception&) {
            if (!landing.clients.empty()) failed(landing.clients.front());
            throw;
        }
        for (size_t at : landing.clients) landed_(at);
    }
    size_t pagesAtOnce_;
    std::function<void(size_t)> landed_;
    std::vector<Page> gathered_;
    std::deque<std::unique_ptr<Round>> rounds_;  // under way, oldest first
    Batch open_, placing_;
    std::future<void> placed_;  // placing_'s commit
    size_t failedAt_ = SIZE_MAX;    // set by the thread placing pages
    size_t reportedAt_ = SIZE_MAX;  // failedAt_ when add() or finish() threw
    bool pageFailed_ = false;
};

// The firm's list of a run's clients per folder (Fin_Code.csv): written afresh, or with
// "UnExported Code" added to the earlier run's list (a client listed once).
void writeCodeLists(const std::map<QString, QStringList>& lists, bool resume)
{
    for (const auto& [folder, lines] : lists) {
        const QString path = safeFilePath(folder, QStringLiteral("Fin_Code.csv"));
        QStringList all;
        if (resume && QFile::exists(path)) {
            std::set<QString> codes;
            for (const QString& line : lines) codes.insert(line.section(QLatin1Char(','), 0, 0));
            for (const QString& line : TextReader::readAll(path, Encoding::Windows1252))
                if (!codes.count(line.section(QLatin1Char(','), 0, 0))) all << line;
        }
        all << lines;
        TextFile file(path, Encoding::Windows1252, LineEnd::CrLf);
        file.writeLines(all);
        file.commit();
    }
}

// The FDR balance of the firms that print it: the client's postings against the firm's
// FDR accounts up to the to date, summed as debit less credit; none without such postings.
std::map<qint64, double> fdrBalances(Session& session, const StatementOptions& o)
{
    std::map<qint64, double> balances;
    QStringList accounts = weekly::boxCodes(session.settings().value(QStringLiteral("Firms/FdrAccounts")));
    accounts.removeAll(QString());
    if (accounts.isEmpty()) return balances;
    Binds binds = {{QStringLiteral("T"), o.to}};
    const QString list = weekly::bindCodes(accounts, QStringLiteral("FDR"), binds);
    Result rs = session.db().query(
        QStringLiteral("SELECT c.SEQ, ROUND(SUM(CASE WHEN t.DEBIT IS NULL THEN 0 ELSE t.DEBIT END - CASE WHEN t.CREDIT IS NULL"
                       " THEN 0 ELSE t.CREDIT END), 2) FROM %1 t JOIN %2 c ON c.PAR_CODE = t.PARTY_CD WHERE t.WDATE <= :T"
                       " AND t.ETAX_CLIENT IN (%3) GROUP BY c.SEQ")
            .arg(qualified(QStringLiteral("SYSADM"), QStringLiteral("PARTYTRN")), QString::fromLatin1(kClientTable), list),
        binds);
    while (rs.next()) balances[rs.row().i64(0)] = rs.row().num(1);
    return balances;
}

SecuritiesLine securitiesLine(const Row& r)
{
    SecuritiesLine cells;
    cells.reserve(kPrintedColumns);
    for (int i = 0; i < kPrintedColumns; ++i) {
        const int column = kFirstPrinted + i;
        if (i <= 1)
            cells << exports::dateField(r.value(column));
        else if (i >= 15 && i <= 17)
            cells << (r.isNull(column) ? QString() : plainAmount(r.num(column), 3));
        else if (i == 5)
            cells << r.text(column).remove(QLatin1Char(','));
        else
            cells << r.text(column);
    }
    return cells;
}

// An error while a client's pages were written names the client.
[[noreturn]] void rethrowFor(const StatementClient& client, const std::exception& e)
{
    const QString text = QStringLiteral("The statements of client %1 were not written: ").arg(client.code);
    if (const auto* db = dynamic_cast<const DbError*>(&e)) throw DbError(text + db->text(), db->sql());
    if (const auto* file = dynamic_cast<const TextFileError*>(&e)) throw TextFileError(text + file->text());
    throw std::runtime_error((text + QString::fromUtf8(e.what())).toStdString());
}

// Tells the user which run fills a table the options read when it has no rows.
bool tablesReady(Session& session, const StatementOptions& o)
{
    if (o.uccOnly && !requireRows(session, kUccCode)) return false;
    if (o.financialReporting) {
        // The ledger files' clients of the period, as the weekly ledger run left them.
        const OwnTable& table = finbank::kVevevedFinCode;
        ensureTable(session, table);
        if (!session.db()
                 .first(QStringLiteral("SELECT 1 FROM %1 WHERE TDATE >= :F AND TDATE <= :T LIMIT 1")
                            .arg(session.table(QString::fromLatin1(table.name))),
                        {{QStringLiteral("F"), o.from}, {QStringLiteral("T"), o.to}})) {
            session.ui().message(QStringLiteral("No data in %1 for the period. Run \"%2\" first.")
                                     .arg(QString::fromLatin1(table.name), QString::fromLatin1(table.filledBy)),
                                 QStringLiteral("Validate"), Icon::Information);
            return false;
        }
    }
    return true;
}

}  // namespace statement_run

QString generatedMessage(const StatementRunResult& result)
{
    return QStringLiteral("Successfully Generated %1\n\n%2 client statement(s) written")
        .arg(QDir::toNativeSeparators(result.folder))
        .arg(result.clients);
}

void buildWorkTables(Session& session, const StatementOptions& o)
{
    if (session.gDbMode == QLatin1String("COM")) {
        MAXTRDATE_COM(session, o);
        return;
    }
    if (o.ignoreDisabledZero)
        MAXTRDATE_DIS(session, o);
    else
        MAXTRDATE(session, o);
    weekly::MovementOptions m;
    m.from = o.from;
    m.to = o.to;
    m.codeFrom = o.codeFrom;
    m.codeTo = o.codeTo;
    weekly::takePoolAccounts(m, o.accounts);
    weekly::readDesignatedDepository(session, m);
    m.foSets = weekly::movementFoSets(session);
    m.order = weekly::MovementOrder::ExecutionDate;
    weekly::buildSecuritiesMovement(session, m);
}

StatementRunResult runStatements(Session& session, const StatementOptions& o)
{
    using namespace statement_run;
    const bool com = session.gDbMode == QLatin1String("COM");
    StatementRunResult result;
    ensureStatementTables(session);
    if (!tablesReady(session, o)) {
        result.refused = true;
        return result;
    }
    result.folder = QDir(session.programFolder()).filePath((com ? QStringLiteral("COM/") : QStringLiteral("CAP/")) + folderDate(o.to));

    // Preparation: the activity list, the movement table, the clients, the log and the dated folder.
    buildWorkTables(session, o);
    const std::vector<StatementClient> clients = listClients(session, o);
    if (clients.empty()) {
        if (!com && !o.unexported) clearExportLog(session);
        dropClientTable(session);
        tellNoDataToExport(session.ui(), exports::dateField(o.from) + QStringLiteral(" to ") + exports::dateField(o.to));
        result.refused = true;
        return result;
    }
    // Pages of an earlier run of the date are replaced only when the user agrees. The list of
    // every page's path is let go before the pages are made.
    bool mayReplace = false;
    {
        QStringList pages;
        for (const StatementClient& c : clients) {
            const QString folder = !com && o.multipleFolder ? result.folder + folderLetter(c.seq) : result.folder;
            pages << safeFilePath(folder, fundPageName(o, c.code, com)) << safeFilePath(folder, securitiesPageName(o, c.code, com));
        }
        mayReplace = mayReplaceAll(session.ui(), pages);
    }
    if (!mayReplace) {
        dropClientTable(session);
        result.refused = true;
        return result;
    }
    if (!com && !o.unexported) clearExportLog(session);

    QStringList done;  // clients with all their pages in place
    std::map<QString, QStringList> codeLists;
    const bool codeList = !com && (session.companyLike(QStringLiteral("VAND")) || session.companyLike(QStringLiteral("XAN")));
    std::vector<QString> folderOf(clients.size()), listLine(codeList ? clients.size() : 0);
    size_t fundsPlaced = 0;    // clients whose statement of funds is in place
    bool fundsLanding = true;  // the statements of funds are still being put in place
    PageBatches batches(clients.size() * (com ? 1 : 2), [&](size_t at) {
        if (!com && fundsLanding) {
            if (at == fundsPlaced) ++fundsPlaced;  // the securities pages follow the unbroken run of these
            return;
        }
        done << clients[at].code;
        if (codeList) codeLists[folderOf[at]] << listLine[at];
    });
    batches.makeFolder(result.folder);

    const HeaderSources header = readHeaderSources(session, com);
    const std::map<qint64, double> fdr = codeList ? fdrBalances(session, o) : std::map<qint64, double>();
    QStringList ignored = weekly::boxCodes(o.ignoreCodes);
    const std::set<QString> ignoredCodes(ignored.begin(), ignored.end());
    Folders folders(result.folder, !com && o.multipleFolder);

    Ui& ui = session.ui();
    const qint64 steps = qint64(clients.size()) * (com ? 1 : 2);
    ui.progressStart(QStringLiteral("Generating statements"), steps);
    qint64 step = 0;
    bool finishing = false;  // after a failure or a stop: what was started is finished without steps
    auto progress = [&] {
        if (!finishing && (++step % 20 == 0 || step == steps)) ui.progressStep(step);
    };

    const StatementClient* current = nullptr;
    // The statements of securities of the first `count` clients.
    auto securities = [&](size_t count) {
        if (count == 0) return;
        const SecuritiesQuery q = securitiesRowsQuery(o, clients[count - 1].seq);
        ClientRows rows(session.db().query(q.sql, q.binds));
        for (size_t i = 0; i < count; ++i) {
            const StatementClient& c = clients[i];
            current = &c;
            SecuritiesPage page;
            rows.take(c.seq, [&](const Row& r) {
                (r.i64(1) == 2 ? page.pending : page.statement).push_back(securitiesLine(r));
            });
            batches.add(i, true, folderOf[i], false, securitiesPageName(o, c.code, false),
                        [&header, &c, &o, page = std::make_shared<SecuritiesPage>(std::move(page))] {
                            return securitiesPageText(header, c, o, *page);
                        });
            progress();
        }
        batches.finish();
    };
    try {
        // The statements of funds (and in the commodity back office the commodities page).
        {
            const FundQuery q = fundRowsQuery(session, o, qint64(clients.size()));
            const FundRowsReading reading(session.db());
            ClientRows rows(session.db().query(q.sql, q.binds));
            FundLines lines(o.clearing, com);
            for (size_t i = 0; i < clients.size(); ++i) {
                const StatementClient& c = clients[i];
                current = &c;
                FundPage page;
                lines.start();
                const bool ignore = ignoredCodes.count(c.code) > 0;
                rows.take(c.seq, [&](const Row& r) {
                    if (ignore) return;
                    FundLine l = lines.line(r);
                    (r.i64(1) == kPendingRow ? page.pending : page.statement).push_back(std::move(l));
                });
                bool newFolder = false;
                const QString& folder = folderOf[i] = folders.of(c.seq, newFolder);
                if (codeList) {
                    listLine[i] = ansiText(c.code + QLatin1Char(',') + c.name + QLatin1Char(',') + c.branch + QLatin1Char(',') + c.email);
                    if (const auto f = fdr.find(c.seq); f != fdr.end()) page.fdrBalance = f->second;
                }
                batches.add(i, !com, folder, newFolder, fundPageName(o, c.code, com),
                            [&header, &c, &o, page = std::make_shared<FundPage>(std::move(page))] {
                                return fundPageText(header, c, o, *page);
                            });
                if (com)
                    batches.add(i, true, folder, false, securitiesPageName(o, c.code, true),
                                [&header, &c, &o] { return securitiesPageText(header, c, o, {}); });
                progress();
            }
            batches.finish();
            fundsLanding = false;
        }
        if (!com) securities(clients.size());
        current = nullptr;
    } catch (const std::exception& e) {
        // What was finished stays: the pages added before the failure are put in place, the
        // clients whose statements of funds are in place get their securities pages, and the
        // clients with all their pages in place their log rows and list lines.
        const StatementClient* failed = batches.failedAt() < clients.size() ? &clients[batches.failedAt()] : current;
        finishing = true;
        batches.finishQuietly();
        if (!com && fundsLanding) {
            fundsLanding = false;
            try {
                securities(fundsPlaced);
            } catch (const std::exception&) {
                batches.finishQuietly();  // the first failure is the one reported
            }
        }
        ui.progressFinish();
        logExported(session, o.to, done);
        writeCodeLists(codeLists, o.unexported);
        if (failed && !dynamic_cast<const RunStopped*>(&e)) rethrowFor(*failed, e);
        throw;
    }
    ui.progressFinish();
    logExported(session, o.to, done);
    writeCodeLists(codeLists, o.unexported);
    dropClientTable(session);
    result.clients = int(done.size());
    return result;
}

}  // namespace tamvex::statements
