#include "core/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <fcntl.h>
#include <unistd.h>

#include "platform/db/Names.h"

namespace tamvex {

namespace {

constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

QString envPath(const char* name)
{
    const QByteArray v = qgetenv(name);
    return v.isEmpty() ? QString() : QString::fromLocal8Bit(v);
}

QString sourceGroup(const QString& name) { return QStringLiteral("DataSource_") + name; }

QString credentialGroup(int number) { return QStringLiteral("Credential%1").arg(number); }

// Creates the file (and its folder) readable by the owner only, before anything is written.
void createPrivate(const QString& file)
{
    const QFileInfo fi(file);
    QDir dir = fi.absoluteDir();
    if (!dir.exists()) {
        dir.mkpath(QStringLiteral("."));
        QFile::setPermissions(dir.absolutePath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                      QFileDevice::ExeOwner);
    }
    if (!fi.exists()) {
        const int fd = ::open(QFile::encodeName(file).constData(), O_CREAT | O_WRONLY, 0600);
        if (fd >= 0) ::close(fd);
    }
    QFile::setPermissions(file, kOwnerOnly);
}

}  // namespace

Settings::Settings(const QString& file) : file_(file), ini_(std::make_unique<QSettings>(file, QSettings::IniFormat)) {}

Settings::~Settings() = default;

QString Settings::defaultFile()
{
    QString dir = envPath("TAMVEX_CONFIG_DIR");
    if (dir.isEmpty()) dir = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    return QDir(dir).filePath(QStringLiteral("tamvex.ini"));
}

QString Settings::defaultDataFolder()
{
    QString dir = envPath("TAMVEX_DATA_DIR");
    if (dir.isEmpty()) dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return dir;
}

void Settings::write(const std::vector<std::pair<QString, QVariant>>& values, const QString& removeGroup)
{
    createPrivate(file_);
    if (!removeGroup.isEmpty()) ini_->remove(removeGroup);
    for (const auto& [key, value] : values) ini_->setValue(key, value);
    ini_->sync();
    QFile::setPermissions(file_, kOwnerOnly);
}

std::optional<DataSource> Settings::configuredDataSource(const QString& name) const
{
    if (name.isEmpty()) return std::nullopt;
    const QString g = sourceGroup(name) + '/';
    const QString engine = ini_->value(g + "engine").toString().trimmed().toLower();
    if (engine.isEmpty()) return std::nullopt;
    DataSource ds;
    if (engine == "postgres" || engine == "postgresql") {
        ds.engine = Engine::Postgres;
        ds.host = ini_->value(g + "host").toString();
        ds.port = ini_->value(g + "port", 5432).toInt();
        ds.database = ini_->value(g + "database").toString();
    } else if (engine == "sqlite") {
        ds.engine = Engine::Sqlite;
        ds.folder = ini_->value(g + "folder").toString();
        if (ds.folder.isEmpty()) ds.folder = QDir(defaultDataFolder()).filePath(name);
    } else {
        return std::nullopt;
    }
    return ds;
}

std::optional<DataSource> Settings::dataSource(const QString& name) const
{
    if (auto ds = configuredDataSource(name)) return ds;
    // The name becomes a folder name: only plain identifiers.
    if (!isIdent(name)) return std::nullopt;
    DataSource ds;
    ds.engine = Engine::Sqlite;
    ds.folder = QDir(defaultDataFolder()).filePath(name);
    return ds;
}

void Settings::setDataSource(const QString& name, const DataSource& source)
{
    const QString g = sourceGroup(name) + '/';
    if (source.engine == Engine::Postgres)
        write({{g + "engine", QStringLiteral("postgres")},
               {g + "host", source.host},
               {g + "port", source.port},
               {g + "database", source.database}},
              sourceGroup(name));
    else
        write({{g + "engine", QStringLiteral("sqlite")}, {g + "folder", source.folder}}, sourceGroup(name));
}

Credential Settings::credential(int number) const
{
    const QString g = credentialGroup(number) + '/';
    Credential c;
    c.account = ini_->value(g + "account").toString();
    if (c.account.isEmpty()) c.account = QStringLiteral("system");
    c.password = ini_->value(g + "password").toString();
    return c;
}

void Settings::setCredential(int number, const Credential& credential)
{
    const QString g = credentialGroup(number) + '/';
    write({{g + "account", credential.account}, {g + "password", credential.password}});
}

QString Settings::autoLoginUserId() const
{
    const QString v = ini_->value(QStringLiteral("AutoLogin/userId")).toString();
    return v.isEmpty() ? QStringLiteral("ADMIN") : v;
}

QString Settings::autoLoginPassword() const { return ini_->value(QStringLiteral("AutoLogin/password")).toString(); }

void Settings::setAutoLogin(const QString& userId, const QString& password)
{
    write({{QStringLiteral("AutoLogin/userId"), userId}, {QStringLiteral("AutoLogin/password"), password}});
}

QStringList Settings::passwordTables(const QString& dataSource) const
{
    const auto group = [this](const QString& name) {
        QStringList tables;
        bool any = false;
        for (int p = 1; p <= 8; ++p) {
            const QString t = ini_->value(name + QStringLiteral("/position%1").arg(p)).toString();
            any = any || !t.isEmpty();
            tables << t;
        }
        return any ? tables : QStringList();
    };
    QStringList tables;
    if (isIdent(dataSource)) tables = group(QStringLiteral("PasswordTables_") + dataSource);
    if (tables.isEmpty()) tables = group(QStringLiteral("PasswordTables"));
    return tables;
}

void Settings::setPasswordTables(const QString& dataSource, const QStringList& tables)
{
    const QString g = dataSource.isEmpty() ? QStringLiteral("PasswordTables") : QStringLiteral("PasswordTables_") + dataSource;
    createPrivate(file_);
    ini_->remove(g);
    for (int p = 1; p <= 8; ++p) ini_->setValue(g + QStringLiteral("/position%1").arg(p), tables.value(p - 1));
    ini_->sync();
    QFile::setPermissions(file_, kOwnerOnly);
}

QString Settings::value(const QString& key, const QString& defaultValue) const
{
    return ini_->value(key, defaultValue).toString();
}

void Settings::setValue(const QString& key, const QString& value) { write({{key, value}}); }

std::optional<ConnectInfo> Settings::connectInfo(const QString& dataSourceName, int number) const
{
    const auto ds = dataSource(dataSourceName);
    if (!ds) return std::nullopt;
    const Credential c = credential(number);
    ConnectInfo ci;
    ci.engine = ds->engine;
    ci.folder = ds->folder;
    ci.host = ds->host;
    ci.port = ds->port;
    ci.database = ds->database;
    ci.user = c.account;
    ci.password = c.password;
    return ci;
}

}  // namespace tamvex
