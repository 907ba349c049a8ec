// A grid's own Excel export into the program folder.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace tamvex {

class ReportGrid;
class Session;

namespace kit {

// The grid's own Excel export into the program folder (a ".xls" name is written as
// ".xlsx"), then "File Successfully Exported : " and the path. A grid without data rows
// writes nothing ("No data to export for <what>"), and an existing file is replaced only
// when the user agrees (FileExport.h). The path written, or nullopt.
std::optional<QString> exportGridToProgramFolder(Session& session, const ReportGrid& grid, const QString& fileName,
                                                 const QString& what);
// The same into `path`.
std::optional<QString> exportGridTo(Session& session, const ReportGrid& grid, const QString& path, const QString& what);

// "File Successfully Exported : " and the paths written, one a line (title "Message").
void tellFileExported(Session& session, const QStringList& paths);

}  // namespace kit
}  // namespace tamvex
