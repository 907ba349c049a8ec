#include "core/screen/GridExport.h"

#include "core/session/Session.h"
#include "platform/io/SafeFileName.h"
#include "platform/ui/FileExport.h"
#include "platform/ui/ReportGrid.h"
#include "platform/ui/Ui.h"

namespace tamvex::kit {

std::optional<QString> exportGridToProgramFolder(Session& session, const ReportGrid& grid, const QString& fileName,
                                                 const QString& what)
{
    const std::optional<QString> path = exportGridFile(session.ui(), grid, safeFilePath(session.programFolder(), fileName),
                                                       GridFile::Excel, GridExport{}, what);
    if (path)
        session.ui().message(QStringLiteral("File Successfully Exported : ") + *path, QStringLiteral("Message"), Icon::Information);
    return path;
}

}  // namespace tamvex::kit
