// Where the sample files of the import screens live (the demo tool writes them there).
#pragma once

#include <QString>

namespace tamvex {

class Settings;

// "samples" in a SQLite data source's folder, else "<data folder>/<NAME>/samples".
QString importSamplesFolder(const Settings& settings, const QString& dataSource);

}  // namespace tamvex
