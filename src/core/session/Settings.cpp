#include "core/session/Settings.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <fcntl.h>
#include <stdexcept>
#include <unistd.h>

#include "platform/db/Names.h"
#include "platform/io/SecretBox.h"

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

// The secrets sealed in the settings file itself, under the key file beside it.
class SealedFileStore : public SecretStore {
public:
    SealedFileStore(QSettings& ini, QString file, const QString& keyFile) : ini_(ini), file_(std::move(file)), box_(keyFile) {}

    std::optional<QString> read(const QString& key) const override
    {
        const QString stored = ini_.value(key).toString();
        return SecretBox::isSealed(stored) ? box_.open(stored) : std::nullopt;
    }

    void write(const QString& key, const QString& value) override
    {
        if (value.isEmpty() && !ini_.contains(key)) return;
        const QString sealed = value.isEmpty() ? QString() : box_.seal(value);
        createPrivate(file_);
        if (sealed.isEmpty()) ini_.remove(key);
        else ini_.setValue(key, sealed);
        ini_.sync();
        QFile::setPermissions(file_, kOwnerOnly);
        if (ini_.status() != QSettings::NoError)
            throw std::runtime_error(QStringLiteral("The settings file %1 cannot be written").arg(file_).toStdString());
    }

private:
    QSettings& ini_;
    QString file_;
    SecretBox box_;
};

const QString kMailGroupPrefix = QStringLiteral("Mail_");
const QString kMailPasswordName = QStringLiteral("SmtpPassword");

}  // namespace

Settings::Settings(const QString& file)
    : file_(file), ini_(std::make_unique<QSettings>(file, QSettings::IniFormat)),
      secrets_(std::make_unique<SealedFileStore>(*ini_, file, keyFile()))
{
    sealClearSecrets();
}

QString Settings::credentialPasswordKey(int number) { return credentialGroup(number) + QStringLiteral("/password"); }

QString Settings::keyFile() const { return QFileInfo(file_).absoluteDir().filePath(QStringLiteral("tamvex.key")); }

QStringList Settings::secretKeys()
{
    QStringList keys;
    for (int n = 1; n <= 3; ++n) keys << credentialPasswordKey(n);
    keys << QStringLiteral("AutoLogin/password") << QStringLiteral("Sms/GatewayPassword")
         << QStringLiteral("Firms/EarlyPayinDeletePassword") << QStringLiteral("Mail/") + kMailPasswordName;
    return keys;
}

int Settings::sealClearSecrets()
{
    if (!QFileInfo::exists(file_)) return 0;
    QStringList keys = secretKeys();
    for (const QString& group : ini_->childGroups())
        if (group.startsWith(kMailGroupPrefix)) keys << group + QLatin1Char('/') + kMailPasswordName;
    int sealed = 0;
    for (const QString& key : keys) {
        const QString stored = text(key);
        if (stored.isEmpty() || SecretBox::isSealed(stored)) continue;
        secret(key);
        sealed += SecretBox::isSealed(text(key)) ? 1 : 0;
    }
    return sealed;
}

QString Settings::secret(const QString& key) const
{
    const QString stored = text(key);
    if (!stored.isEmpty() && !SecretBox::isSealed(stored)) {
        // A clear value: sealed in its place, and meanwhile used as it is.
        try {
            secrets_->write(key, stored);
        } catch (const std::exception& e) {
            qWarning().noquote() << QStringLiteral("Settings: %1 stays in clear: %2").arg(key, QString::fromUtf8(e.what()));
            return stored;
        }
    }
    const std::optional<QString> value = secrets_->read(key);
    if (!value && SecretBox::isSealed(text(key)))
        qWarning().noquote() << QStringLiteral("Settings: %1 does not open with the key file %2; enter it again").arg(key, keyFile());
    return value.value_or(QString());
}

QString Settings::lockedSecretText(const QString& key, const QString& what) const
{
    if (!SecretBox::isSealed(text(key)) || secrets_->read(key)) return {};
    const QString key_file = QDir::toNativeSeparators(keyFile());
    const QString state = QFileInfo::exists(keyFile()) ? QStringLiteral("which is not the key it was sealed with (the file was replaced)")
                                                       : QStringLiteral("which is missing");
    return QStringLiteral("%1 is sealed in %2 under the key file %3, %4, so it cannot be read. Put tamvex.key back from its copy, or "
                          "type the password again in clear as %5=... under [%6] in %2: the program seals it at its next start.")
        .arg(what, QDir::toNativeSeparators(file_), key_file, state, key.section(QLatin1Char('/'), 1), key.section(QLatin1Char('/'), 0, 0));
}

void Settings::setSecret(const QString& key, const QString& value) { secrets_->write(key, value); }

Settings::~Settings() = default;

namespace {
const QString kFolderName = QStringLiteral("Tamvex");
}  // namespace

QString Settings::defaultFile()
{
    QString dir = envPath("TAMVEX_CONFIG_DIR");
    // The program's folder whichever tool asks (the demo tool writes what the program reads).
    if (dir.isEmpty()) dir = QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)).filePath(kFolderName);
    return QDir(dir).filePath(QStringLiteral("tamvex.ini"));
}

QString Settings::defaultDataFolder()
{
    QString dir = envPath("TAMVEX_DATA_DIR");
    if (dir.isEmpty()) dir = QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)).filePath(kFolderName);
    return dir;
}

QString Settings::defaultProgramFolder()
{
    const QString dir = envPath("TAMVEX_PROGRAM_DIR");
    if (!dir.isEmpty()) return dir;
    return QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)).filePath(QStringLiteral("Tamvex"));
}

QString Settings::programFolder() const
{
    const QString dir = text(QStringLiteral("Paths/ProgramFolder")).trimmed();
    return dir.isEmpty() ? defaultProgramFolder() : dir;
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
    const QString engine = text(g + "engine").trimmed().toLower();
    if (engine.isEmpty()) return std::nullopt;
    DataSource ds;
    if (engine == "postgres" || engine == "postgresql") {
        ds.engine = Engine::Postgres;
        ds.service = text(g + "service").trimmed();
        ds.host = text(g + "host");
        // With a service, what the entry leaves out is the service's.
        ds.port = ini_->value(g + "port", ds.service.isEmpty() ? 5432 : 0).toInt();
        ds.database = text(g + "database");
    } else if (engine == "sqlite") {
        ds.engine = Engine::Sqlite;
        ds.folder = text(g + "folder");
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
    {
        std::vector<std::pair<QString, QVariant>> values{{g + "engine", QStringLiteral("postgres")}};
        if (!source.service.isEmpty()) values.push_back({g + "service", source.service});
        if (!source.host.isEmpty() || source.service.isEmpty()) values.push_back({g + "host", source.host});
        if (source.port > 0) values.push_back({g + "port", source.port});
        if (!source.database.isEmpty() || source.service.isEmpty()) values.push_back({g + "database", source.database});
        write(values, sourceGroup(name));
    }
    else
        write({{g + "engine", QStringLiteral("sqlite")}, {g + "folder", source.folder}}, sourceGroup(name));
}

void Settings::enterDataSource(const QString& name, const ConnectInfo& info, int credential)
{
    DataSource ds;
    ds.engine = info.engine;
    ds.folder = info.folder;
    ds.host = info.host;
    ds.port = info.port;
    ds.database = info.database;
    ds.service = info.service;
    setDataSource(name, ds);
    if (info.engine != Engine::Postgres) return;
    Credential c = this->credential(credential);
    if (c.account != info.user) c.password.clear();  // another account's password does not apply
    c.account = info.user;
    if (!info.password.isEmpty()) c.password = info.password;
    setCredential(credential, c);
}

Credential Settings::credential(int number) const
{
    const QString g = credentialGroup(number) + '/';
    Credential c;
    c.account = text(g + "account");
    if (c.account.isEmpty()) c.account = QStringLiteral("system");
    c.password = secret(credentialPasswordKey(number));
    return c;
}

void Settings::setCredential(int number, const Credential& credential)
{
    const QString g = credentialGroup(number) + '/';
    write({{g + "account", credential.account}});
    setSecret(g + "password", credential.password);
}

QString Settings::autoLoginUserId() const
{
    const QString v = text(QStringLiteral("AutoLogin/userId"));
    return v.isEmpty() ? QStringLiteral("ADMIN") : v;
}

QString Settings::autoLoginPassword() const { return secret(QStringLiteral("AutoLogin/password")); }

void Settings::setAutoLogin(const QString& userId, const QString& password)
{
    write({{QStringLiteral("AutoLogin/userId"), userId}});
    setSecret(QStringLiteral("AutoLogin/password"), password);
}

QStringList Settings::passwordTables(const QString& dataSource) const
{
    const auto group = [this](const QString& name) {
        QStringList tables;
        bool any = false;
        for (int p = 1; p <= 8; ++p) {
            const QString t = text(name + QStringLiteral("/position%1").arg(p));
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

QString Settings::value(const QString& key, const QString& defaultValue) const { return text(key, defaultValue); }

QString Settings::text(const QString& key, const QString& defaultValue) const
{
    const QVariant v = ini_->value(key, defaultValue);
    // A value typed by hand with commas and no quotes reads as a list: give it back as written.
    if (v.typeId() == QMetaType::QStringList) return v.toStringList().join(QLatin1Char(','));
    return v.toString();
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
    ci.service = ds->service;
    ci.user = c.account;
    // A service entry without an account of its own connects as the service (or libpq) says.
    if (!ds->service.isEmpty() && text(credentialGroup(number) + QStringLiteral("/account")).isEmpty()) ci.user.clear();
    ci.password = c.password;
    return ci;
}

}  // namespace tamvex
