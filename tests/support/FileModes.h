// The permission bits of a file, and a umask set for a scope: for tests of the modes the
// program gives the files it writes.
#pragma once

#include <sys/stat.h>

#include <QFile>
#include <QString>

namespace tamvex::test {

// The file's permission bits; 0 when it is not there.
inline mode_t modeOf(const QString& path)
{
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 0777) : 0;
}

class UmaskScope {
public:
    explicit UmaskScope(mode_t mask) : old_(::umask(mask)) {}
    ~UmaskScope() { ::umask(old_); }
    UmaskScope(const UmaskScope&) = delete;
    UmaskScope& operator=(const UmaskScope&) = delete;

private:
    mode_t old_;
};

}  // namespace tamvex::test
