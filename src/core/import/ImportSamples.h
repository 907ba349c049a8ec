// Where the sample files of the import screens live (the demo tool writes them there).
#pragma once

#include <QString>

namespace tamvex {

class Session;
class Settings;

namespace kit {

// "samples" in a SQLite data source's folder, else "<data folder>/<NAME>/samples".
QString importSamplesFolder(const Settings& settings, const QString& dataSource);

// Where an import screen's file dialog opens: the connected data source's samples folder
// when it has one, else the program folder.
QString importDialogFolder(Session& session);

}  // namespace kit
}  // namespace tamvex
