#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <stdexcept>
#include <sys/stat.h>

#include "core/session/ErrorMessage.h"
#include "core/session/Session.h"
#include "core/session/Settings.h"
#include "platform/db/Db.h"
#include "platform/ui/ScriptedUi.h"

using namespace tamvex;

namespace {

// Sets an environment variable (unsets it for an empty value) for the test's lifetime.
class EnvVar {
public:
    EnvVar(const char* name, const QString& value) : name_(name), old_(qgetenv(name)), had_(qEnvironmentVariableIsSet(name))
    {
        if (value.isEmpty()) qunsetenv(name);
        else qputenv(name, value.toLocal8Bit());
    }
    ~EnvVar()
    {
        if (had_) qputenv(name_, old_);
        else qunsetenv(name_);
    }

private:
    const char* name_;
    QByteArray old_;
    bool had_;
};

// Points the default data folder at a temp folder for the test's lifetime.
struct DataDirEnv : EnvVar {
    explicit DataDirEnv(const QString& dir) : EnvVar("TAMVEX_DATA_DIR", dir) {}
};

void writeFile(const QString& path, const QByteArray& text)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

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
        s.setDataSource("NSEDATA", {Engine::Sqlite, "/srv/tamvex/nsedata", {}, 5432, {}, {}});
        s.setDataSource("BRANCH", {Engine::Postgres, {}, "db.example", 6543, "backoffice", {}});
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
    EXPECT_FALSE(readFile(file).contains("s3cret"));  // passwords are written sealed
    EXPECT_FALSE(readFile(file).contains("pw9"));
    // A name that is neither configured nor a plain identifier names no data source.
    EXPECT_FALSE(s.connectInfo("UNKNOWN name", 2));
}

// An older file, or one an administrator typed, holds passwords in clear: at start each is
// sealed in its place, reads back the same, and the file and its key stay the user's alone.
TEST(Settings, ClearSecretsAreSealedAtStart)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("conf/tamvex.ini");
    writeFile(file,
              "[Credential1]\naccount=system\npassword=clear-cred-1\n"
              "[Credential3]\naccount=audit\npassword=\"clear,cred;3\"\n"
              "[AutoLogin]\nuserId=OPS\npassword=clear-auto\n"
              "[Sms]\nGatewayPassword=clear-sms\nGatewayUser=bo\n"
              "[Firms]\nEarlyPayinDeletePassword=clear-erase\n"
              "[Mail]\nSmtpPassword=clear-mail\nTimeoutSeconds=15\n"
              "[Mail_PGDEMO]\nSmtpPassword=clear-mail-pgdemo\n");
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
    const std::vector<std::pair<QString, QString>> secrets = {
        {"Credential1/password", "clear-cred-1"},   {"Credential3/password", "clear,cred;3"},
        {"AutoLogin/password", "clear-auto"},       {"Sms/GatewayPassword", "clear-sms"},
        {"Firms/EarlyPayinDeletePassword", "clear-erase"}, {"Mail/SmtpPassword", "clear-mail"},
        {"Mail_PGDEMO/SmtpPassword", "clear-mail-pgdemo"}};

    Settings s(file);
    const QByteArray sealedFile = readFile(file);
    for (const auto& [key, clear] : secrets) {
        EXPECT_FALSE(sealedFile.contains(clear.toUtf8())) << key.toStdString();
        EXPECT_TRUE(s.value(key).startsWith("enc:v1:")) << key.toStdString();
        EXPECT_EQ(s.secret(key), clear) << key.toStdString();
    }
    EXPECT_EQ(s.credential(1).password, "clear-cred-1");
    EXPECT_EQ(s.credential(3).account, "audit");
    EXPECT_EQ(s.credential(3).password, "clear,cred;3");
    EXPECT_EQ(s.autoLoginUserId(), "OPS");
    EXPECT_EQ(s.autoLoginPassword(), "clear-auto");
    EXPECT_EQ(s.value("Sms/GatewayUser"), "bo");
    EXPECT_EQ(s.value("Mail/TimeoutSeconds"), "15");
    struct stat st {};
    for (const QString& f : {file, s.keyFile()}) {
        ASSERT_EQ(::stat(QFile::encodeName(f).constData(), &st), 0) << f.toStdString();
        EXPECT_EQ(st.st_mode & 0777, 0600u) << f.toStdString();
    }
    EXPECT_EQ(s.keyFile(), dir.filePath("conf/tamvex.key"));
    EXPECT_FALSE(readFile(s.keyFile()).isEmpty());

    // The next start finds nothing to seal and changes nothing.
    EXPECT_EQ(Settings(file).sealClearSecrets(), 0);
    EXPECT_EQ(readFile(file), sealedFile);
    EXPECT_EQ(Settings(file).secret("Mail_PGDEMO/SmtpPassword"), "clear-mail-pgdemo");

    // A value typed in clear while the program runs is sealed when it is read.
    s.setValue("AutoLogin/password", "typed-later");
    EXPECT_EQ(s.autoLoginPassword(), "typed-later");
    EXPECT_FALSE(readFile(file).contains("typed-later"));
}

// A sealed value whose key file was lost or replaced reads as missing, never as its cipher
// text; entered again, it is sealed under the key file there is now.
TEST(Settings, ASecretThatDoesNotOpenReadsAsMissing)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("tamvex.ini");
    {
        Settings s(file);
        s.setCredential(2, {"sysadm", "s3cret"});
        s.setSecret("Sms/GatewayPassword", "gw-pass");
        s.setValue("DataSource_BRANCH/engine", "postgres");
    }
    {
        QTemporaryDir other;
        Settings elsewhere(other.filePath("tamvex.ini"));
        elsewhere.setSecret("Sms/GatewayPassword", "x");
        ASSERT_TRUE(QFile::remove(dir.filePath("tamvex.key")));
        ASSERT_TRUE(QFile::copy(elsewhere.keyFile(), dir.filePath("tamvex.key")));
    }
    for (const bool keyGone : {false, true}) {
        if (keyGone) {
            ASSERT_TRUE(QFile::remove(dir.filePath("tamvex.key")));
        }
        Settings s(file);
        EXPECT_EQ(s.credential(2).account, "sysadm");
        EXPECT_EQ(s.credential(2).password, "") << keyGone;
        EXPECT_EQ(s.connectInfo("BRANCH", 2)->password, "") << keyGone;
        EXPECT_EQ(s.secret("Sms/GatewayPassword"), "") << keyGone;
        EXPECT_EQ(s.secret("Not/Set"), "");
    }
    Settings s(file);
    s.setCredential(2, {"sysadm", "new-pass"});
    EXPECT_EQ(Settings(file).credential(2).password, "new-pass");
    s.setSecret("Sms/GatewayPassword", {});
    EXPECT_FALSE(readFile(file).contains("GatewayPassword"));
}

TEST(Settings, HandTypedCommasReadAsWritten)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("tamvex.ini");
    writeFile(file,
              "[Firms]\n"
              "HeskoRepledgeExcludedCodes=HC001,HC002\n"
              "One=HC001\n"
              "Quoted=\"HC001,HC002\"\n"
              "[Credential2]\n"
              "account=sysadm\n"
              "password=pa,ss\n"
              "[DataSource_BRANCH]\n"
              "engine=sqlite\n"
              "folder=/srv/a,b\n");
    Settings s(file);
    EXPECT_EQ(s.value("Firms/HeskoRepledgeExcludedCodes"), "HC001,HC002");
    EXPECT_EQ(s.value("Firms/One"), "HC001");
    EXPECT_EQ(s.value("Firms/Quoted"), "HC001,HC002");
    EXPECT_EQ(s.credential(2).password, "pa,ss");
    EXPECT_EQ(s.dataSource("BRANCH")->folder, "/srv/a,b");

    // Written by the program, read back the same.
    s.setValue("Firms/Written", "A,B,C");
    EXPECT_EQ(Settings(file).value("Firms/Written"), "A,B,C");
}

TEST(Settings, ProgramFolder)
{
    QTemporaryDir dir;
    {
        EnvVar env("TAMVEX_PROGRAM_DIR", "");
        const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        EXPECT_EQ(Settings(dir.filePath("tamvex.ini")).programFolder(), QDir(docs).filePath("Tamvex"));
    }
    EnvVar env("TAMVEX_PROGRAM_DIR", dir.filePath("default"));
    Settings s(dir.filePath("tamvex.ini"));
    EXPECT_EQ(s.programFolder(), dir.filePath("default"));
    s.setValue("Paths/ProgramFolder", dir.filePath("firm/reports"));
    EXPECT_EQ(s.programFolder(), dir.filePath("firm/reports"));

    // The session makes it on first use.
    ScriptedUi ui;
    Session session(ui, s);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("firm/reports")));
    EXPECT_EQ(session.programFolder(), dir.filePath("firm/reports"));
    EXPECT_TRUE(QFileInfo(dir.filePath("firm/reports")).isDir());
}

// The program's own template is read from outside the program folder, which keeps only what
// the screens write; a firm's own copy placed in the folder is used in its place.
TEST(Session, TemplatesComeFromTheProgramUnlessTheProgramFolderHoldsTheFirmsOwn)
{
    QTemporaryDir dir;
    Settings settings(dir.filePath("tamvex.ini"));
    settings.setValue("Paths/ProgramFolder", dir.filePath("program"));
    ScriptedUi ui;
    Session s(ui, settings);
    const QString folder = dir.filePath("program");

    // A template of the program (this one is compiled into the tests only).
    const QByteArray builtIn = readFile(":/templates/TestTemplate.txt");
    ASSERT_FALSE(builtIn.isEmpty());
    const QString own = s.programTemplate("TestTemplate.txt");
    EXPECT_EQ(readFile(own), builtIn);
    EXPECT_FALSE(own.startsWith(folder));
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty());
    EXPECT_EQ(s.programTemplate("TestTemplate.txt"), own);

    // A copy in the folder is used as it stands, never overwritten.
    const QString path = folder + "/TestTemplate.txt";
    writeFile(path, "the firm's own layout");
    EXPECT_EQ(s.programTemplate("TestTemplate.txt"), path);
    EXPECT_EQ(readFile(path), "the firm's own layout");

    // A name the program does not know: its path, for the caller's "Missing File" message.
    EXPECT_EQ(s.programTemplate("Supervision_Unknown.xlsx"), folder + "/Supervision_Unknown.xlsx");
    EXPECT_FALSE(QFileInfo::exists(folder + "/Supervision_Unknown.xlsx"));
    writeFile(folder + "/Supervision_Unknown.xlsx", "placed by hand");
    EXPECT_EQ(s.programTemplate("Supervision_Unknown.xlsx"), folder + "/Supervision_Unknown.xlsx");

    for (const QString bad : {"", ".", "..", "../TestTemplate.txt", "sub/TestTemplate.txt", "a\\b.xlsx"})
        EXPECT_THROW(s.programTemplate(bad), std::invalid_argument) << bad.toStdString();
}

TEST(Settings, EnteredDataSources)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("tamvex.ini");
    Settings s(file);
    s.setCredential(2, {"old_account", "old-password"});

    ConnectInfo server;
    server.engine = Engine::Postgres;
    server.host = "db.example";
    server.port = 6543;
    server.database = "backoffice";
    server.user = "tamvex";
    s.enterDataSource("PGDEMO", server, 2);
    auto ci = Settings(file).connectInfo("PGDEMO", 2);
    ASSERT_TRUE(ci);
    EXPECT_EQ(ci->engine, Engine::Postgres);
    EXPECT_EQ(ci->host, "db.example");
    EXPECT_EQ(ci->port, 6543);
    EXPECT_EQ(ci->database, "backoffice");
    EXPECT_EQ(ci->user, "tamvex");
    EXPECT_EQ(ci->password, "");  // none given: the other account's password is not kept
    EXPECT_FALSE(readFile(file).contains("old-password"));

    server.password = "given-pw";
    s.enterDataSource("PGDEMO", server, 2);
    EXPECT_EQ(Settings(file).credential(2).password, "given-pw");
    server.password.clear();
    s.enterDataSource("PGDEMO", server, 2);  // same account, no password given: the stored one stays
    EXPECT_EQ(Settings(file).credential(2).password, "given-pw");
    EXPECT_EQ(Settings(file).credential(1).account, "system");

    ConnectInfo local;
    local.engine = Engine::Sqlite;
    local.folder = dir.filePath("data/LOCAL");
    s.enterDataSource("LOCAL", local, 2);
    EXPECT_EQ(Settings(file).configuredDataSource("LOCAL")->folder, local.folder);
    EXPECT_EQ(Settings(file).credential(2).account, "tamvex");  // an embedded source has no account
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
        // A lost connection that could not be made again says what to do.
        {"The connection to the server was lost and could not be restored: try again when the server is back", true,
         "The connection to the server was lost and could not be restored: try again when the server is back", "Error", 0},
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
        const Icon icon = QString::fromLatin1(c.title) == "Error" ? Icon::Critical : Icon::Information;
        EXPECT_EQ(ui.messages[0], (Shown{c.text, c.title, icon})) << c.description;
        EXPECT_FALSE(ui.busyNow) << c.description;
        EXPECT_EQ(ended, c.ends) << c.description;
    }
}
