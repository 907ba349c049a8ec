// Secrets kept in a text file: sealed with AES-256-GCM under a random key of its own file.
//
// A sealed text reads "enc:v1:" and the base64 of nonce (12 bytes), cipher text and tag
// (16 bytes). The key file holds the base64 of 32 random bytes; it is made (0600) on the first
// seal and never overwritten. A text sealed under another key, a changed byte or a missing key
// file opens to nothing.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace tamvex {

class SecretBox {
public:
    explicit SecretBox(QString keyFile);
    ~SecretBox();
    SecretBox(const SecretBox&) = delete;
    SecretBox& operator=(const SecretBox&) = delete;

    QString keyFile() const { return keyFile_; }

    // The sealed form of `plain`, a fresh nonce each time. Throws std::runtime_error (naming
    // the key file) when no key can be read or made.
    QString seal(const QString& plain) const;
    // The clear text; nullopt when it is not sealed, or not under this key, or was changed.
    std::optional<QString> open(const QString& sealed) const;

    // The text has the sealed form's prefix.
    static bool isSealed(const QString& text);

private:
    // The key of the file; made first when `create` and there is no file. Empty when none.
    QByteArray key(bool create) const;

    QString keyFile_;
    mutable QByteArray key_;
};

// Where the program keeps its secrets, by setting key. The settings file's store seals them
// with a SecretBox; a desktop secret service would be another one.
class SecretStore {
public:
    virtual ~SecretStore() = default;
    // Nullopt when there is none, or it cannot be read here (another key, a lost key file).
    virtual std::optional<QString> read(const QString& key) const = 0;
    // Keeps `value` (an empty one removes the key); throws std::runtime_error when it cannot.
    virtual void write(const QString& key, const QString& value) = 0;
};

}  // namespace tamvex
