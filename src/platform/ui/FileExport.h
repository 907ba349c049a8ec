// What every file export tells the user, in one place:
// - an export without data rows writes nothing and says "No data to export for <what>"
//   (title "Validate");
// - a file the user did not pick in a save dialog is written over an existing one only when
//   the user agrees ("<path> already exists. Replace it?"), once for all the files of a run;
// - a Calc or Show that finds nothing to report says "No data found for <what>" instead of
//   a success.
// Grid exports go through exportGridFile, which applies the first two.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace tamvex {

class Ui;
class ReportGrid;
struct GridExport;

QString noDataToExportText(const QString& what);
void tellNoDataToExport(Ui& ui, const QString& what);

QString noDataFoundText(const QString& what);
void tellNoDataFound(Ui& ui, const QString& what);

// False when the file exists and the user does not want it replaced.
bool mayReplace(Ui& ui, const QString& path);
// The same for the files of one run, asked once: false when any of them exists and the
// user does not want them replaced.
bool mayReplaceAll(Ui& ui, const QStringList& paths);

enum class GridFile { Excel, Csv, Html, Pdf };

// The grid's own export (ReportGrid::exportToExcel, exportToCsv, exportToHtml or
// exportToPdf) into `path`, after the
// two checks above. The path written, or nullopt when nothing was written (the user was
// told why). Errors of the write are thrown as GridExportError.
std::optional<QString> exportGridFile(Ui& ui, const ReportGrid& grid, const QString& path, GridFile kind,
                                      const GridExport& how, const QString& what);

}  // namespace tamvex
