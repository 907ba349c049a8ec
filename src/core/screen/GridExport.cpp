#include "core/screen/GridExport.h"

#include "core/session/Session.h"
#include "platform/io/SafeFileName.h"
#include "platform/ui/FileExport.h"
#include "platform/ui/ReportGrid.h"
#include "platform/ui/Ui.h"

namespace tamvex::kit {

std::optional<QString> exportGridTo(Session& session, const ReportGrid& grid, const QString& path, const QString& what)
{
    const std::optional<QString> wrote = exportGridFile(session.ui(), grid, path, GridFile::Excel, GridExport{}, what);
    if (wrote) tellFileExported(session, {*wrote});
    return wrote;
}

void tellFileExported(Session& session, const QStringList& paths)
{
    session.ui().message(QStringLiteral("File Successfully Exported : ") + paths.join(QLatin1Char('\n')), QStringLiteral("Message"),
                         Icon::Information);
}

std::optional<QString> exportGridToProgramFolder(Session& session, const ReportGrid& grid, const QString& fileName,
                                                 const QString& what)
{
    return exportGridTo(session, grid, safeFilePath(session.programFolder(), fileName), what);
}

}  // namespace tamvex::kit
