#include "registers/security_register/SecurityRegisterExport.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

#include "platform/db/Db.h"
#include "platform/io/TextFile.h"
#include "platform/ui/Report.h"

namespace tamvex::registers {

RegisterRowStream registerRowStream(Result& rows)
{
    return {rows.columns(), [&rows](QVariantList& out) {
                if (!rows.next()) return false;
                const Row& r = rows.row();
                out.clear();
                out.reserve(r.size());
                for (int i = 0; i < r.size(); ++i) out << r.value(i);
                return true;
            }};
}

std::vector<RegisterClientFile> writeSecurityRegisterFiles(const std::vector<RegisterClient>& clients, RegisterRowStream rows,
                                                           const QStringList& heading, const RegisterFileOptions& f,
                                                           const QDate& to,
                                                           const std::function<void(const RegisterClientFile&)>& written)
{
    QHash<QString, size_t> listed;
    for (size_t i = 0; i < clients.size(); ++i) listed.insert(clients[i].code, i);
    std::vector<bool> done(clients.size(), false);
    std::vector<RegisterClientFile> files;
    files.reserve(clients.size());
    const auto writeFile = [&](size_t at, std::vector<QVariantList> clientRows) {
        const RegisterClient& c = clients[at];
        if (done[at]) throw DbError(QStringLiteral("The register rows of client %1 do not come together").arg(c.code));
        done[at] = true;
        RegisterClientFile file{c, securityRegisterFilePath(f, to, c.code)};
        const QString folder = QFileInfo(file.path).path();
        if (!QDir().mkpath(folder)) throw TextFileError(QStringLiteral("Cannot make the folder %1").arg(QDir::toNativeSeparators(folder)));
        writeSecurityRegisterFile(securityRegisterReport(heading, f.layout, rows.fields, std::move(clientRows)), f.pdf, file.path);
        files.push_back(file);
        if (written) written(files.back());
    };

    int clientAt = -1;
    for (int i = 0; i < rows.fields.size(); ++i)
        if (rows.fields[i].compare(QLatin1String("CLIENTCD"), Qt::CaseInsensitive) == 0) clientAt = i;
    if (clientAt < 0) throw DbError(QStringLiteral("The register rows have no CLIENTCD column"));
    QString current;
    bool any = false;
    std::vector<QVariantList> group;
    const auto endGroup = [&] {
        const auto at = listed.constFind(current);
        if (any && at != listed.cend()) writeFile(*at, std::move(group));
        group.clear();
    };
    QVariantList row;
    while (rows.next(row)) {
        const QString client = row.value(clientAt).toString();
        if (!any || client != current) {
            endGroup();
            current = client;
            any = true;
        }
        if (listed.contains(client)) group.push_back(row);
    }
    endGroup();
    for (size_t i = 0; i < clients.size(); ++i)
        if (!done[i]) writeFile(i, {});
    return files;
}

}  // namespace tamvex::registers
