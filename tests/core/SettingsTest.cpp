#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <sys/stat.h>

#include "core/ErrorMessage.h"
#include "core/Session.h"
#include "core/Settings.h"
#include "platform/db/Db.h"
#include "platform/ui/ScriptedUi.h"

using namespace tamvex;

namespace {

// Points the default data folder at a temp folder for the test's lifetime.
class DataDirEnv {
public:
    explicit DataDirEnv(const QString& dir) : old_(qgetenv("TAMVEX_DATA_DIR")), had_(qEnvironmentVariableIsSet("TAMVEX_DATA_DIR"))
    {
        qputenv("TAMVEX_DATA_DIR", dir.toLocal8Bit());
    }
    ~DataDirEnv()
    {
        if (had_) qputenv("TAMVEX_DATA_DIR", old_);
        else qunsetenv("TAMVEX_DATA_DIR");
    }

private:
    QByteArray old_;
    bool had_;
};

}  // namespace

TEST(Settings, DefaultsWithoutAFile)
{
    QTemporaryDir dir;
    DataDirEnv env(dir.path() + "/data");
    Settings s(dir.filePath("tamvex.ini"));
    for (int n = 1; n <= 3; ++n) {
        EXPECT_EQ(s.credential(n).account, "system");
        EXPECT_TRUE(s.credential(n).password.isEmpty());  // no password built in
    }
    EXPECT_EQ(s.autoLoginUserId(), "ADMIN");
    EXPECT_TRUE(s.autoLoginPassword().isEmpty());
    EXPECT_EQ(s.value("Printers/Bills", "LPT1"), "LPT1");
    EXPECT_FALSE(QFile::exists(s.file()));  // reading creates nothing

    // A name not in the file is an embedded folder of that name under the data folder.
    const auto ds = s.dataSource("NSEDATA");
    ASSERT_TRUE(ds);
    EXPECT_EQ(ds->engine, Engine::Sqlite);
    EXPECT_EQ(ds->folder, dir.path() + "/data/NSEDATA");
    EXPECT_FALSE(s.configuredDataSource("NSEDATA"));
    // Only plain names can be folders.
    for (const QString bad : {"", "../ETC", "nsedata", "A/B", "A B"}) EXPECT_FALSE(s.dataSource(bad)) << bad.toStdString();
}

TEST(Settings, WritesAPrivateFileAndReadsItBack)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("conf/tamvex.ini");
    {
        Settings s(file);
        s.setDataSource("NSEDATA", {Engine::Sqlite, "/srv/tamvex/nsedata", {}, 5432, {}});
        s.setDataSource("BRANCH", {Engine::Postgres, {}, "db.example", 6543, "backoffice"});
        s.setCredential(2, {"sysadm", "s3cret"});
        s.setAutoLogin("OPS", "pw9");
        s.setValue("Programs/SqlLoader", "/usr/bin/loader");
    }
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    Settings s(file);
    const auto local = s.dataSource("NSEDATA");
    ASSERT_TRUE(local);
    EXPECT_EQ(local->engine, Engine::Sqlite);
    EXPECT_EQ(local->folder, "/srv/tamvex/nsedata");
    const auto pg = s.connectInfo("BRANCH", 2);
    ASSERT_TRUE(pg);
    EXPECT_EQ(pg->engine, Engine::Postgres);
    EXPECT_EQ(pg->host, "db.example");
    EXPECT_EQ(pg->port, 6543);
    EXPECT_EQ(pg->database, "backoffice");
    EXPECT_EQ(pg->user, "sysadm");
    EXPECT_EQ(pg->password, "s3cret");
    EXPECT_EQ(s.credential(1).account, "system");
    EXPECT_EQ(s.autoLoginUserId(), "OPS");
    EXPECT_EQ(s.autoLoginPassword(), "pw9");
    EXPECT_EQ(s.value("Programs/SqlLoader"), "/usr/bin/loader");
    // A name that is neither configured nor a plain identifier names no data source.
    EXPECT_FALSE(s.connectInfo("UNKNOWN name", 2));
}

TEST(Session, TablesAreQualifiedByOwnerOrLink)
{
    QTemporaryDir dir;
    ScriptedUi ui;
    Settings settings(dir.filePath("tamvex.ini"));
    Session s(ui, settings);
    EXPECT_EQ(s.USER, "SYSADM");
    EXPECT_EQ(s.table("PARTYTRN"), "SYSADM.PARTYTRN");
    EXPECT_EQ(s.table("CUPARA", "", "CURRADM"), "CURRADM.CUPARA");
    EXPECT_EQ(s.table("CUPARA", "NCURLNK", "CURRADM"), "NCURLNK.CUPARA");
    EXPECT_THROW(s.table("partytrn"), DbError);
    EXPECT_THROW(s.table("CUPARA", "BAD LINK", "SYSADM"), DbError);
    s.USER = "X;DROP";
    EXPECT_THROW(s.table("PARA"), DbError);

    s.setToday(QDate(2024, 3, 31));
    EXPECT_EQ(s.today(), QDate(2024, 3, 31));
    s.gCompanyName = "TORVAN SECURITIES";
    EXPECT_TRUE(s.companyLike("TORVAN"));
    EXPECT_FALSE(s.companyLike("torvan"));
    // No connection: schema checks raise a database error.
    EXPECT_THROW(TableExists(s, "PARA"), DbError);
}

TEST(ShowErrorMessage, PatternsInOrder)
{
    QTemporaryDir dir;
    ScriptedUi ui;
    Settings settings(dir.filePath("tamvex.ini"));
    Session s(ui, settings);  // never connected: the connection is down
    int ended = 0;
    s.endProgram = [&] { ++ended; };

    struct Case {
        const char* description;
        bool database;  // raised as a database error
        const char* text;
        const char* title;
        int ends;
    };
    const Case cases[] = {
        {"Crystal Reports: no records", false, "Error occured while collecting data!", "Error", 0},
        {"the crystal engine failed", true, "Error occured while collecting data!", "Error", 0},
        {"Some Data Necessary to build the report is missing", false, "Error occured while collecting data!", "Error", 0},
        {"server closed the connection unexpectedly", true, "Database Service Not Started!", "Validate", 0},
        {"file not found", false, "file not found", "Error", 0},
        {"Component MSWINSCK.OCX not registered", false, "Component MSWINSCK.OCX not registered", "Error", 1},
        {"component mswinsck.ocx not registered", false, "component mswinsck.ocx not registered", "Error", 0},
    };
    for (const Case& c : cases) {
        ui.clearShown();
        ui.busyNow = true;
        ended = 0;
        if (c.database) ShowErrorMessage(s, DbError(c.description));
        else ShowErrorMessage(s, std::runtime_error(c.description));
        ASSERT_EQ(ui.messages.size(), 1u) << c.description;
        EXPECT_EQ(ui.messages[0], (Shown{c.text, c.title, Icon::Information})) << c.description;
        EXPECT_FALSE(ui.busyNow) << c.description;
        EXPECT_EQ(ended, c.ends) << c.description;
    }
}
