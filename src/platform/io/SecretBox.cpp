#include "platform/io/SecretBox.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <unistd.h>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include "platform/io/NewFiles.h"

namespace tamvex {

namespace {

const QString kPrefix = QStringLiteral("enc:v1:");
constexpr int kKeySize = 32;
constexpr int kNonceSize = 12;
constexpr int kTagSize = 16;
// Bound to every sealed text, so a text of another use of AES-GCM does not open here.
constexpr unsigned char kContext[] = "tamvex secret v1";

struct CipherContext {
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    ~CipherContext() { EVP_CIPHER_CTX_free(ctx); }
};

QByteArray decodedKey(const QByteArray& text)
{
    const auto decoded = QByteArray::fromBase64Encoding(text.trimmed(), QByteArray::AbortOnBase64DecodingErrors);
    return decoded && decoded.decoded.size() == kKeySize ? decoded.decoded : QByteArray();
}

std::runtime_error keyError(const QString& file, const QString& why)
{
    return std::runtime_error(QStringLiteral("The key file %1 cannot be used: %2").arg(file, why).toStdString());
}

}  // namespace

SecretBox::SecretBox(QString keyFile) : keyFile_(std::move(keyFile)) {}

SecretBox::~SecretBox()
{
    if (!key_.isEmpty()) OPENSSL_cleanse(key_.data(), size_t(key_.size()));
}

bool SecretBox::isSealed(const QString& text) { return text.startsWith(kPrefix); }

QByteArray SecretBox::key(bool create) const
{
    if (!key_.isEmpty()) return key_;
    QFile f(keyFile_);
    if (f.open(QIODevice::ReadOnly)) {
        key_ = decodedKey(f.readAll());
        if (key_.isEmpty() && create) throw keyError(keyFile_, QStringLiteral("it does not hold a key"));
        return key_;
    }
    if (!create) return {};
    if (QFileInfo::exists(keyFile_)) throw keyError(keyFile_, f.errorString());

    // A new key, written under a name of its own and linked into place: two programs that
    // start at once both end up with the one that was placed first.
    QByteArray fresh(kKeySize, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(fresh.data()), kKeySize) != 1)
        throw keyError(keyFile_, QStringLiteral("no random bytes"));
    if (!makePrivateFolder(QFileInfo(keyFile_).absolutePath()))
        throw keyError(keyFile_, QStringLiteral("its folder cannot be made"));
    const QByteArray target = QFile::encodeName(keyFile_);
    const QByteArray temp = target + ".new" + QByteArray::number(qint64(::getpid()));
    ::unlink(temp.constData());
    const int fd = ::open(temp.constData(), O_CREAT | O_EXCL | O_WRONLY, mode_t(newFileMode()));
    if (fd < 0) throw keyError(keyFile_, QString::fromLocal8Bit(std::strerror(errno)));
    const QByteArray text = fresh.toBase64() + '\n';
    const bool written = ::write(fd, text.constData(), size_t(text.size())) == text.size() && ::fsync(fd) == 0;
    ::close(fd);
    OPENSSL_cleanse(fresh.data(), size_t(fresh.size()));
    const int linked = written ? ::link(temp.constData(), target.constData()) : -1;
    const int linkError = errno;
    ::unlink(temp.constData());
    if (!written) throw keyError(keyFile_, QStringLiteral("it cannot be written"));
    if (linked != 0 && linkError != EEXIST) throw keyError(keyFile_, QString::fromLocal8Bit(std::strerror(linkError)));
    QFile placed(keyFile_);
    if (!placed.open(QIODevice::ReadOnly)) throw keyError(keyFile_, placed.errorString());
    key_ = decodedKey(placed.readAll());
    if (key_.isEmpty()) throw keyError(keyFile_, QStringLiteral("it does not hold a key"));
    return key_;
}

QString SecretBox::seal(const QString& plain) const
{
    const QByteArray k = key(true);
    const QByteArray clear = plain.toUtf8();
    QByteArray out(kNonceSize + clear.size() + kTagSize, '\0');
    auto* nonce = reinterpret_cast<unsigned char*>(out.data());
    auto* cipher = nonce + kNonceSize;
    if (RAND_bytes(nonce, kNonceSize) != 1) throw std::runtime_error("No random bytes for a nonce");
    CipherContext c;
    int len = 0;
    int total = 0;
    const bool ok = c.ctx && EVP_EncryptInit_ex(c.ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1
                    && EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_SET_IVLEN, kNonceSize, nullptr) == 1
                    && EVP_EncryptInit_ex(c.ctx, nullptr, nullptr, reinterpret_cast<const unsigned char*>(k.constData()), nonce) == 1
                    && EVP_EncryptUpdate(c.ctx, nullptr, &len, kContext, int(sizeof kContext - 1)) == 1
                    && EVP_EncryptUpdate(c.ctx, cipher, &len, reinterpret_cast<const unsigned char*>(clear.constData()),
                                         int(clear.size())) == 1
                    && (total = len, EVP_EncryptFinal_ex(c.ctx, cipher + total, &len) == 1)
                    && EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_GET_TAG, kTagSize, cipher + clear.size()) == 1;
    if (!ok) throw std::runtime_error("The secret could not be sealed");
    return kPrefix + QString::fromLatin1(out.toBase64());
}

std::optional<QString> SecretBox::open(const QString& sealed) const
{
    if (!isSealed(sealed)) return std::nullopt;
    const auto decoded = QByteArray::fromBase64Encoding(sealed.mid(kPrefix.size()).toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() < kNonceSize + kTagSize) return std::nullopt;
    const QByteArray k = key(false);
    if (k.isEmpty()) return std::nullopt;
    const QByteArray& in = decoded.decoded;
    const int clearSize = int(in.size()) - kNonceSize - kTagSize;
    const auto* nonce = reinterpret_cast<const unsigned char*>(in.constData());
    const auto* cipher = nonce + kNonceSize;
    QByteArray tag = in.right(kTagSize);
    QByteArray clear(clearSize, '\0');
    auto* outp = reinterpret_cast<unsigned char*>(clear.data());
    CipherContext c;
    int len = 0;
    const bool ok = c.ctx && EVP_DecryptInit_ex(c.ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1
                    && EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_SET_IVLEN, kNonceSize, nullptr) == 1
                    && EVP_DecryptInit_ex(c.ctx, nullptr, nullptr, reinterpret_cast<const unsigned char*>(k.constData()), nonce) == 1
                    && EVP_DecryptUpdate(c.ctx, nullptr, &len, kContext, int(sizeof kContext - 1)) == 1
                    && EVP_DecryptUpdate(c.ctx, outp, &len, cipher, clearSize) == 1
                    && EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_SET_TAG, kTagSize, tag.data()) == 1
                    && EVP_DecryptFinal_ex(c.ctx, outp + len, &len) == 1;
    if (!ok) {
        OPENSSL_cleanse(clear.data(), size_t(clear.size()));
        return std::nullopt;
    }
    return QString::fromUtf8(clear);
}

}  // namespace tamvex
