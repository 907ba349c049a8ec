#include "platform/io/PasswordHash.h"

#include <QByteArray>
#include <QStringList>
#include <algorithm>
#include <atomic>
#include <optional>
#include <stdexcept>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace tamvex::password_hash {

namespace {

const QString kId = QStringLiteral("pbkdf2-sha256");
constexpr int kSaltSize = 16;
constexpr int kHashSize = 32;
constexpr int kMinIterations = 1000;
constexpr int kMaxIterations = 10000000;

std::atomic<int> currentIterations{kIterations};

constexpr auto kBase64 = QByteArray::Base64Encoding | QByteArray::OmitTrailingEquals;

struct Parsed {
    int iterations = 0;
    QByteArray salt;
    QByteArray hash;
};

// "$pbkdf2-sha256$i=N$salt$hash"; nothing when any part is off.
std::optional<Parsed> parse(const QString& stored)
{
    const QStringList parts = stored.split(QLatin1Char('$'));
    if (parts.size() != 5 || !parts[0].isEmpty() || parts[1] != kId || !parts[2].startsWith(QLatin1String("i=")))
        return std::nullopt;
    Parsed p;
    bool ok = false;
    p.iterations = parts[2].mid(2).toInt(&ok);
    if (!ok || p.iterations < kMinIterations || p.iterations > kMaxIterations) return std::nullopt;
    const auto decode = [](const QString& text) {
        const auto d = QByteArray::fromBase64Encoding(text.toLatin1(), kBase64 | QByteArray::AbortOnBase64DecodingErrors);
        return d ? d.decoded : QByteArray();
    };
    p.salt = decode(parts[3]);
    p.hash = decode(parts[4]);
    if (p.salt.size() < 8 || p.hash.size() < 16 || p.hash.size() > 64) return std::nullopt;
    return p;
}

QByteArray derive(const QString& password, const QByteArray& salt, int iterations, int size)
{
    QByteArray bytes = password.toUtf8();
    QByteArray out(size, '\0');
    const int done = PKCS5_PBKDF2_HMAC(bytes.constData(), int(bytes.size()), reinterpret_cast<const unsigned char*>(salt.constData()),
                                       int(salt.size()), iterations, EVP_sha256(), size, reinterpret_cast<unsigned char*>(out.data()));
    OPENSSL_cleanse(bytes.data(), size_t(bytes.size()));
    if (done != 1) throw std::runtime_error("The password hash could not be computed");
    return out;
}

}  // namespace

QString hash(const QString& password)
{
    QByteArray salt(kSaltSize, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(salt.data()), kSaltSize) != 1)
        throw std::runtime_error("No random bytes for a password salt");
    const int n = iterations();
    const QByteArray key = derive(password, salt, n, kHashSize);
    return QStringLiteral("$%1$i=%2$%3$%4")
        .arg(kId)
        .arg(n)
        .arg(QString::fromLatin1(salt.toBase64(kBase64)), QString::fromLatin1(key.toBase64(kBase64)));
}

bool isHash(const QString& stored) { return parse(stored).has_value(); }

bool verify(const QString& password, const QString& stored)
{
    const auto p = parse(stored);
    if (!p) return false;
    const QByteArray key = derive(password, p->salt, p->iterations, int(p->hash.size()));
    return CRYPTO_memcmp(key.constData(), p->hash.constData(), size_t(key.size())) == 0;
}

bool needsRehash(const QString& stored)
{
    const auto p = parse(stored);
    return !p || p->iterations < iterations() || p->salt.size() < kSaltSize || p->hash.size() < kHashSize;
}

void setIterations(int n) { currentIterations = std::max(n, kMinIterations); }

int iterations() { return currentIterations; }

}  // namespace tamvex::password_hash
