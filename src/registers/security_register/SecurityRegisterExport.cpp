#include "registers/security_register/SecurityRegisterExport.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <memory>
#include <set>

#include "core/screen/ReportOutput.h"
#include "core/screen/ScreenSupport.h"
#include "core/session/Session.h"
#include "platform/db/Db.h"
#include "platform/io/FileBatch.h"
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

// Text files put in place together.
constexpr size_t kFilesABatch = 1024;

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

    // Text files go into place a batch at a time (synced together); a file counts as written,
    // and `written` hears of it, once its batch is in place.
    std::unique_ptr<FileBatch> batch;
    std::set<QString> folders;
    size_t reported = 0;
    const auto place = [&] {
        if (batch) batch->commit();
        batch.reset();
        folders.clear();
        for (; reported < files.size(); ++reported)
            if (written) written(files[reported]);
    };
    const auto writeFile = [&](size_t at, std::vector<SecurityRegisterRow> rows) {
        const RegisterClient& c = clients[at];
        if (done[at]) throw DbError(QStringLiteral("The register rows of client %1 do not come together").arg(c.code));
        done[at] = true;
        RegisterClientFile file{c, securityRegisterFilePath(o, f, c.code)};
        const QString folder = QFileInfo(file.path).path();
        const Report report = securityRegisterReport(session, std::move(rows), f.grouping, from, to);
        if (f.pdf) {
            if (!makePrivateFolder(folder)) throw TextFileError(QStringLiteral("Cannot make the folder %1").arg(QDir::toNativeSeparators(folder)));
            writeSecurityRegisterFile(report, true, file.path);
            files.push_back(file);
            place();
            return;
        }
        if (!batch) batch = std::make_unique<FileBatch>();
        if (folders.insert(folder).second) batch->makeFolder(folder);
        TextFile text(file.path, *batch, Encoding::Windows1252, LineEnd::CrLf);
        text.write(reportText(report, page));
        text.commit();
        files.push_back(file);
        if (batch->size() >= kFilesABatch) place();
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
    place();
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
