// The boxes of a margin folder import that the peak screens and the latest margin screen's
// exchange area share: the path box, the folder with its "..." button and its files, the
// progress label ("file-line"), and the run that shows its path and progress in them.
#pragma once

#include <QObject>

#include "core/screen/ScreenTypes.h"
#include "peak_margin/peak_import/MarginFolderImport.h"

namespace tamvex::peak {

// The folder the boxes start in: the samples' "peak" folder when there is one.
QString marginStartFolder(Session& session);

class FolderBoxes : public QObject {
    Q_OBJECT
public:
    // The widgets, named Text5, Dir1, Drive1, file1 and `progressName`, children of `owner`
    // once the caller lays them out.
    FolderBoxes(Session& session, QWidget* owner, const char* progressName);

    QLineEdit *path = nullptr, *dir = nullptr;
    QPushButton* drive = nullptr;
    QListWidget* files = nullptr;
    QLabel* progress = nullptr;

    // The rows from `row` of `grid`: "File Imp" and the path, "Data Folder" and the folder
    // over `dirColumns` columns with "..." after it, the files, the progress label.
    void addRows(QGridLayout* grid, int row, int dirColumns);
    // The folder box's folder into the path box and its files into the list.
    void showFolder();
    // Runs the import of `options` (its folder the folder box's) and moves the focus to the
    // box a refusal names.
    FolderImportResult run(FolderImportOptions options, QLineEdit* dateBox);

private:
    Session& session_;
};

}  // namespace tamvex::peak
