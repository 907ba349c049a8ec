#include "peak_margin/peak_import/FolderBoxes.h"

#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "core/import/ImportSamples.h"
#include "core/session/Session.h"
#include "platform/ui/InputHelpers.h"
#include "platform/ui/Ui.h"

namespace tamvex::peak {

QString marginStartFolder(Session& session)
{
    const QString base = kit::importDialogFolder(session);
    const QString peak = QDir(base).filePath(QStringLiteral("peak"));
    return QDir(peak).exists() ? peak : base;
}

FolderBoxes::FolderBoxes(Session& session, QWidget* owner, const char* progressName) : QObject(owner), session_(session)
{
    path = named(new QLineEdit, "Text5");
    path->setEnabled(false);
    dir = named(new QLineEdit, "Dir1");
    drive = screenButton(QStringLiteral("..."), "Drive1");
    drive->setToolTip(QStringLiteral("Data Folder"));
    files = named(new QListWidget, "file1");
    progress = named(new QLabel, progressName);
    connect(dir, &QLineEdit::editingFinished, this, &FolderBoxes::showFolder);
    connect(drive, &QPushButton::clicked, this, [this] {
        const QString folder = session_.ui().folder(QStringLiteral("Data Folder"), dir->text());
        if (folder.isEmpty()) return;
        dir->setText(QDir::toNativeSeparators(folder));
        showFolder();
    });
}

void FolderBoxes::addRows(QGridLayout* grid, int row, int dirColumns)
{
    grid->addWidget(new QLabel(QStringLiteral("File Imp")), row, 0);
    grid->addWidget(path, row, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Data Folder")), row + 1, 0);
    grid->addWidget(dir, row + 1, 1, 1, dirColumns);
    grid->addWidget(drive, row + 1, 1 + dirColumns);
    grid->addWidget(files, row + 2, 1, 1, 3);
    grid->addWidget(progress, row + 3, 1, 1, 3);
}

void FolderBoxes::showFolder()
{
    path->setText(dir->text());
    files->clear();
    files->addItems(QDir(dir->text()).entryList(QDir::Files, QDir::Name));
}

FolderImportResult FolderBoxes::run(FolderImportOptions o, QLineEdit* dateBox)
{
    o.folder = dir->text();
    o.pathShown = [this](const QString& p) { path->setText(p); };
    o.progress = [this](const QString& file, qint64 line) {
        progress->setText(QStringLiteral("%1-%2").arg(file).arg(line));
        progress->repaint();
    };
    const FolderImportResult r = importMarginFolder(session_, o);
    if (r.outcome == FolderImportOutcome::DateMissing || r.outcome == FolderImportOutcome::WrongDate)
        dateBox->setFocus();
    else if (r.outcome == FolderImportOutcome::FolderMissing || r.outcome == FolderImportOutcome::NoFiles)
        dir->setFocus();
    return r;
}

}  // namespace tamvex::peak
