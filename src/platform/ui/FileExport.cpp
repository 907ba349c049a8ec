#include "platform/ui/FileExport.h"

#include <QDir>
#include <QFileInfo>

#include "platform/ui/ReportGrid.h"
#include "platform/ui/Ui.h"

namespace tamvex {

namespace {

const QString kValidate = QStringLiteral("Validate");

}  // namespace

QString noDataToExportText(const QString& what) { return QStringLiteral("No data to export for ") + what; }

void tellNoDataToExport(Ui& ui, const QString& what) { ui.message(noDataToExportText(what), kValidate, Icon::Information); }

QString noDataFoundText(const QString& what) { return QStringLiteral("No data found for ") + what; }

void tellNoDataFound(Ui& ui, const QString& what) { ui.message(noDataFoundText(what), kValidate, Icon::Information); }

bool mayReplace(Ui& ui, const QString& path) { return mayReplaceAll(ui, {path}); }

bool mayReplaceAll(Ui& ui, const QStringList& paths)
{
    QStringList existing;
    for (const QString& p : paths)
        if (QFileInfo::exists(p)) existing << QDir::toNativeSeparators(p);
    if (existing.isEmpty()) return true;
    const QString text = existing.size() == 1
                             ? QStringLiteral("%1 already exists. Replace it?").arg(existing.first())
                             : QStringLiteral("%1 files already exist (%2 ...). Replace them?").arg(existing.size()).arg(existing.first());
    return ui.question(text, QStringLiteral("Message")) == Answer::Yes;
}

std::optional<QString> exportGridFile(Ui& ui, const ReportGrid& grid, const QString& path, GridFile kind, const GridExport& how,
                                      const QString& what)
{
    if (!grid.hasDataRows()) {
        tellNoDataToExport(ui, what);
        return std::nullopt;
    }
    const QString target = kind == GridFile::Excel ? ReportGrid::excelPath(path) : path;
    if (!mayReplace(ui, target)) return std::nullopt;
    switch (kind) {
    case GridFile::Excel:
        return grid.exportToExcel(target, how);
    case GridFile::Csv:
        return grid.exportToCsv(target, how);
    case GridFile::Html:
        return grid.exportToHtml(target, how);
    case GridFile::Pdf:
        return grid.exportToPdf(target, how);
    }
    return std::nullopt;
}

}  // namespace tamvex
