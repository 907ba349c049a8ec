// Installation settings: one INI file in the user's configuration folder (TAMVEX_CONFIG_DIR
// for tests), readable by the user only. It holds the data sources, the three database
// credentials, the automatic login and other installation values (outside-program paths,
// printer names). Secrets (the passwords) are kept sealed, never in clear: see secret().
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/db/Db.h"

class QSettings;

namespace tamvex {
class SecretStore;

// Where a named data source lives.
struct DataSource {
    Engine engine = Engine::Sqlite;
    QString folder;    // sqlite
    QString host;      // postgres
    int port = 5432;   // postgres; 0: the service's
    QString database;  // postgres
    QString service;   // postgres: a libpq service name (pg_service.conf)
};

struct Credential {
    QString account;
    QString password;
};

class Settings {
public:
    // The file is created (mode 0600) on the first write.
    explicit Settings(const QString& file = defaultFile());
    ~Settings();
    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;

    QString file() const { return file_; }
    static QString defaultFile();        // <config folder>/tamvex.ini
    static QString defaultDataFolder();  // TAMVEX_DATA_DIR, else the user's application data folder
    // TAMVEX_PROGRAM_DIR, else a "Tamvex" folder in the user's documents folder.
    static QString defaultProgramFolder();

    // The program folder (key Paths/ProgramFolder, else the default): where exports and
    // the workbook templates go. The session creates it on first use.
    QString programFolder() const;

    // A data source entered in the file.
    std::optional<DataSource> configuredDataSource(const QString& name) const;
    // The configured one, else the embedded SQLite folder <default data folder>/<NAME>;
    // empty when the name is not configured and cannot name such a folder.
    std::optional<DataSource> dataSource(const QString& name) const;
    void setDataSource(const QString& name, const DataSource& source);
    // Enters the data source that `info` reaches under the name; for a server also its
    // account and password (only when one is given) as the credential.
    void enterDataSource(const QString& name, const ConnectInfo& info, int credential);

    // Credentials 1 to 3; the account is "system" unless configured; no password unless configured.
    Credential credential(int number) const;
    void setCredential(int number, const Credential& credential);

    // Automatic login of the maker's own databases.
    QString autoLoginUserId() const;    // "ADMIN" unless configured
    QString autoLoginPassword() const;  // empty unless configured
    void setAutoLogin(const QString& userId, const QString& password);

    // The eight position tables of the password encoding, as entered for the data source
    // (group "PasswordTables_<NAME>"), else for the installation (group "PasswordTables");
    // keys position1 .. position8, each a quoted text of 68 characters. Missing ones are empty.
    QStringList passwordTables(const QString& dataSource) const;
    void setPasswordTables(const QString& dataSource, const QStringList& tables);  // empty name: the installation's

    // Secrets, by key: sealed in this file under the key file beside it (keyFile()). A clear
    // value under a secret's key (an older file, or one typed in by hand) is sealed in place
    // when it is read, and at start for the keys secretKeys() names. Empty when missing or
    // when it does not open here (the key file lost or replaced): the caller asks again.
    QString secret(const QString& key) const;
    // A secret stored sealed that does not open here, because the key file is missing or is not
    // the one it was sealed with: the text that says so, naming `what` ("The password of
    // credential 2"), the key file and what to do. Empty when the secret opens or is not sealed.
    QString lockedSecretText(const QString& key, const QString& what) const;
    // An empty value removes the key. Throws std::runtime_error when it cannot be kept.
    void setSecret(const QString& key, const QString& value);
    QString keyFile() const;  // <settings folder>/tamvex.key
    static QString credentialPasswordKey(int number);  // "Credential2/password"
    // The keys kept as secrets: the credentials' and the automatic login's passwords, the SMS
    // gateway's, early pay-in's delete password, the mail password of the installation
    // (Mail/SmtpPassword) and of each data source (Mail_<NAME>/SmtpPassword).
    static QStringList secretKeys();
    // Seals every clear value of those keys in the file; the number sealed.
    int sealClearSecrets();

    // Any other installation value, by key ("Programs/SqlLoader", "Printers/Bills").
    QString value(const QString& key, const QString& defaultValue = {}) const;
    void setValue(const QString& key, const QString& value);

    // Connection to a data source with a credential; nullopt when the data source is unknown.
    std::optional<ConnectInfo> connectInfo(const QString& dataSource, int credential) const;

private:
    // The value as text; a hand-typed value with commas (read as a list) comes back as written.
    QString text(const QString& key, const QString& defaultValue = {}) const;
    // Sets the values (after removing a group, when named) and saves the private file.
    void write(const std::vector<std::pair<QString, QVariant>>& values, const QString& removeGroup = {});
    QString file_;
    std::unique_ptr<QSettings> ini_;
    std::unique_ptr<SecretStore> secrets_;
};

}  // namespace tamvex
