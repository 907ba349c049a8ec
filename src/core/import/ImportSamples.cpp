#include "core/import/ImportSamples.h"

#include <QDir>
#include <QFileInfo>

#include "core/session/Session.h"
#include "core/session/Settings.h"

namespace tamvex::kit {

QString importSamplesFolder(const Settings& settings, const QString& dataSource)
{
    const std::optional<DataSource> ds = dataSource.isEmpty() ? std::nullopt : settings.dataSource(dataSource);
    if (ds && ds->engine == Engine::Sqlite && !ds->folder.isEmpty()) return QDir(ds->folder).filePath(QStringLiteral("samples"));
    return QDir(Settings::defaultDataFolder())
        .filePath(QStringLiteral("%1/samples").arg(dataSource.isEmpty() ? QStringLiteral("NSEDATA") : dataSource));
}

QString importDialogFolder(Session& session)
{
    const QString samples = importSamplesFolder(session.settings(), session.COMDB);
    return QFileInfo(samples).isDir() ? samples : session.programFolder();
}

}  // namespace tamvex::kit
