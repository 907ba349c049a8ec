#include "support/TestCertificate.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/sha.h>
#include <openssl/x509v3.h>

#include <QDir>
#include <QFile>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

namespace tamvex::test {

namespace {

void check(bool ok, const char* what)
{
    if (!ok) throw std::runtime_error(std::string("test certificate: ") + what);
}

void addExtension(X509* cert, int nid, const QString& value)
{
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.toLatin1().constData());
    check(ext && X509_add_ext(cert, ext, -1) == 1, "extension");
    X509_EXTENSION_free(ext);
}

template <typename Write>
void writePem(const QString& path, Write write)
{
    std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(QFile::encodeName(path).constData(), "wb"), &std::fclose);
    check(f && write(f.get()) == 1, "write");
}

}  // namespace

TestCertificate makeTestCertificate(const QString& dir, const QString& stem, const QString& altName)
{
    std::unique_ptr<EVP_PKEY, void (*)(EVP_PKEY*)> key(EVP_EC_gen("P-256"), &EVP_PKEY_free);
    check(key != nullptr, "key");
    std::unique_ptr<X509, void (*)(X509*)> cert(X509_new(), &X509_free);
    X509* x = cert.get();
    check(x && X509_set_version(x, 2) == 1, "certificate");
    ASN1_INTEGER_set(X509_get_serialNumber(x), 1);
    X509_gmtime_adj(X509_getm_notBefore(x), -3600);
    X509_gmtime_adj(X509_getm_notAfter(x), 24 * 3600);
    check(X509_set_pubkey(x, key.get()) == 1, "public key");
    X509_NAME* name = X509_get_subject_name(x);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("Tamvex test server"), -1, -1, 0);
    check(X509_set_issuer_name(x, name) == 1, "issuer");
    addExtension(x, NID_basic_constraints, QStringLiteral("critical,CA:TRUE"));
    addExtension(x, NID_subject_key_identifier, QStringLiteral("hash"));
    addExtension(x, NID_subject_alt_name, altName);
    check(X509_sign(x, key.get(), EVP_sha256()) > 0, "sign");

    const QString base = QDir(dir).filePath(stem);
    TestCertificate out{base + QStringLiteral(".crt"), base + QStringLiteral(".key")};
    writePem(out.certificateFile, [&](FILE* f) { return PEM_write_X509(f, x); });
    writePem(out.keyFile, [&](FILE* f) {
        return PEM_write_PrivateKey(f, key.get(), nullptr, nullptr, 0, nullptr, nullptr);
    });
    return out;
}

QString publicKeyPin(const QString& certificateFile)
{
    FILE* f = std::fopen(QFile::encodeName(certificateFile).constData(), "rb");
    check(f != nullptr, "open certificate");
    std::unique_ptr<X509, void (*)(X509*)> cert(PEM_read_X509(f, nullptr, nullptr, nullptr), &X509_free);
    std::fclose(f);
    check(cert != nullptr, "read certificate");
    unsigned char* der = nullptr;
    const int length = i2d_PUBKEY(X509_get0_pubkey(cert.get()), &der);
    check(length > 0, "public key");
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(der, size_t(length), digest);
    OPENSSL_free(der);
    return QStringLiteral("sha256//") + QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(digest), sizeof digest).toBase64());
}

}  // namespace tamvex::test
