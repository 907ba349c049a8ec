#include "weekly/statements/StatementRun.h"

#include <QDir>
#include <QFile>
#include <map>
#include <set>

#include "core/schema/ClearingImportTables.h"
#include "core/session/Session.h"
#include "core/session/Settings.h"
#include "platform/db/Db.h"
#include "platform/db/Names.h"
#include "platform/io/HtmlText.h"
#include "platform/io/SafeFileName.h"
#include "platform/io/TextFile.h"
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
#include "platform/io/NewFiles.h"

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

void writePage(const QString& folder, const QString& name, const QString& text)
{
    TextFile file(safeFilePath(folder, name), Encoding::Windows1252, LineEnd::CrLf);
    file.write(text);
    file.commit();
}

// The folders of a run, made when a page first needs them.
class Folders {
public:
    Folders(QString dated, bool lettered) : dated_(std::move(dated)), lettered_(lettered) {}
    QString of(int clientNumber)
    {
        const QString folder = lettered_ ? dated_ + folderLetter(clientNumber) : dated_;
        if (made_.insert(folder).second && !makePrivateFolder(folder))
            throw TextFileError(QStringLiteral("The folder %1 cannot be created").arg(QDir::toNativeSeparators(folder)));
        return folder;
    }

private:
    QString dated_;
    bool lettered_;
    std::set<QString> made_;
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

QString generatedMessage(const QString& folder)
{
    return QStringLiteral("Successfully Generated ") + QDir::toNativeSeparators(folder);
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
    // Pages of an earlier run of the date are replaced only when the user agrees.
    QStringList pages;
    for (const StatementClient& c : clients) {
        const QString folder = !com && o.multipleFolder ? result.folder + folderLetter(c.seq) : result.folder;
        pages << safeFilePath(folder, fundPageName(o, c.code, com)) << safeFilePath(folder, securitiesPageName(o, c.code, com));
    }
    if (!mayReplaceAll(session.ui(), pages)) {
        dropClientTable(session);
        result.refused = true;
        return result;
    }
    if (!com && !o.unexported) clearExportLog(session);
    if (!makePrivateFolder(result.folder))
        throw TextFileError(QStringLiteral("The folder %1 cannot be created").arg(QDir::toNativeSeparators(result.folder)));

    const HeaderSources header = readHeaderSources(session, com);
    const bool codeList = !com && (session.companyLike(QStringLiteral("VAND")) || session.companyLike(QStringLiteral("XAN")));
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

    QStringList done;  // clients with both pages written
    std::map<QString, QStringList> codeLists;
    const StatementClient* current = nullptr;
    size_t funds = 0;  // clients whose statement of funds is written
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
            writePage(folders.of(c.seq), securitiesPageName(o, c.code, false), securitiesPageText(header, c, o, page));
            done << c.code;
            progress();
        }
    };
    try {
        // The statements of funds (and in the commodity back office the commodities page).
        {
            const FundQuery q = fundRowsQuery(session, o);
            ClientRows rows(session.db().query(q.sql, q.binds));
            FundLines lines(o.clearing, com);
            for (const StatementClient& c : clients) {
                current = &c;
                FundPage page;
                lines.start();
                const bool ignore = ignoredCodes.count(c.code) > 0;
                rows.take(c.seq, [&](const Row& r) {
                    if (ignore) return;
                    FundLine l = lines.line(r);
                    (r.i64(1) == kPendingRow ? page.pending : page.statement).push_back(std::move(l));
                });
                const QString folder = folders.of(c.seq);
                if (codeList) {
                    codeLists[folder] << ansiText(c.code + QLatin1Char(',') + c.name + QLatin1Char(',') + c.branch +
                                                  QLatin1Char(',') + c.email);
                    if (const auto f = fdr.find(c.seq); f != fdr.end()) page.fdrBalance = f->second;
                }
                writePage(folder, fundPageName(o, c.code, com), fundPageText(header, c, o, page));
                if (com) {
                    writePage(folder, securitiesPageName(o, c.code, true), securitiesPageText(header, c, o, {}));
                    done << c.code;
                }
                ++funds;
                progress();
            }
        }
        if (!com) securities(clients.size());
        current = nullptr;
    } catch (const std::exception& e) {
        // What was finished stays: the clients before the failed one get their securities
        // pages and their log rows, and the list lines of the pages written stay listed.
        const StatementClient* failed = current;
        finishing = true;
        if (!com && done.isEmpty() && funds < clients.size()) {
            try {
                securities(funds);
            } catch (const std::exception&) {
                // The first failure is the one reported.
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
