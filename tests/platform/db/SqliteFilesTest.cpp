// Files of an embedded data source are private to the user, whatever the umask.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <sys/stat.h>

#include "platform/db/Db.h"
#include "platform/db/DbSqlite.h"

using namespace tamvex;

namespace {

unsigned modeOf(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return 01000;  // missing
    return st.st_mode & 0777;
}

// Sets the process umask for the test's lifetime.
struct Umask {
    explicit Umask(mode_t m) : old(::umask(m)) {}
    ~Umask() { ::umask(old); }
    mode_t old;
};

}  // namespace

TEST(SqliteFiles, NewDataSourceFolderAndOwnerFilesArePrivate)
{
    Umask open(022);
    QTemporaryDir dir;
    const QString folder = dir.filePath("data/Tamvex/NSEDATA");
    ASSERT_TRUE(createSqliteDataSourceFolder(folder));
    EXPECT_EQ(modeOf(folder), 0700u);
    EXPECT_EQ(modeOf(dir.filePath("data/Tamvex")), 0700u);  // made for it as well
    EXPECT_TRUE(createSqliteDataSourceFolder(folder));       // already there
    EXPECT_FALSE(createSqliteDataSourceFolder(""));

    ConnectInfo info;
    info.folder = folder;
    auto db = Db::open(info);
    db->ensureOwner("SYSADM");
    db->exec("CREATE TABLE SYSADM.T (A VARCHAR(5))");
    db->exec("INSERT INTO SYSADM.T (A) VALUES ('x')");
    EXPECT_EQ(modeOf(folder + "/SYSADM.db"), 0600u);

    // An owner file that is there already keeps its mode.
    db.reset();
    QFile::setPermissions(folder + "/SYSADM.db", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
    db = Db::open(info);
    db->ensureOwner("SYSADM");
    EXPECT_EQ(db->scalar("SELECT A FROM SYSADM.T").toString(), "x");
    EXPECT_EQ(modeOf(folder + "/SYSADM.db"), 0640u);
}
