// Golden files: what an export must write, kept under tests/<folder>/golden/ in the source tree.
#pragma once

#include <QString>
#include <QtGlobal>

namespace tamvex::test {

// tests/<folder>/golden/<name>, e.g. goldenPath("platform/ui", "grid_upload.csv").
inline QString goldenPath(const QString& folder, const QString& name)
{
    return qEnvironmentVariable("TAMVEX_SOURCE_DIR") + QStringLiteral("/tests/") + folder + QStringLiteral("/golden/") +
           name;
}

}  // namespace tamvex::test
