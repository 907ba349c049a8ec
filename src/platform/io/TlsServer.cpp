#include "platform/io/TlsServer.h"

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <sys/socket.h>
#include <sys/time.h>

namespace tamvex {

namespace {

QString lastSslError()
{
    char text[256] = {};
    ERR_error_string_n(ERR_get_error(), text, sizeof text);
    ERR_clear_error();
    return QString::fromLatin1(text);
}

}  // namespace

TlsServer::TlsServer(const QString& certificateFile, const QString& keyFile)
{
    ctx_ = SSL_CTX_new(TLS_server_method());
    if (!ctx_) {
        error_ = QStringLiteral("Cannot start TLS: %1").arg(lastSslError());
        return;
    }
    SSL_CTX_set_min_proto_version(ctx_, TLS1_2_VERSION);
    if (SSL_CTX_use_certificate_chain_file(ctx_, certificateFile.toLocal8Bit().constData()) != 1)
        error_ = QStringLiteral("Cannot use the certificate %1: %2").arg(certificateFile, lastSslError());
    else if (SSL_CTX_use_PrivateKey_file(ctx_, keyFile.toLocal8Bit().constData(), SSL_FILETYPE_PEM) != 1
             || SSL_CTX_check_private_key(ctx_) != 1)
        error_ = QStringLiteral("Cannot use the key %1: %2").arg(keyFile, lastSslError());
}

TlsServer::~TlsServer()
{
    close();
    SSL_CTX_free(ctx_);
}

bool TlsServer::accept(int fd)
{
    close();
    if (!error_.isEmpty()) return false;
    timeval wait{5, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    ssl_ = SSL_new(ctx_);
    if (ssl_ && SSL_set_fd(ssl_, fd) == 1 && SSL_accept(ssl_) == 1) return true;
    ERR_clear_error();
    SSL_free(ssl_);
    ssl_ = nullptr;
    return false;
}

void TlsServer::close()
{
    if (!ssl_) return;
    SSL_shutdown(ssl_);
    SSL_free(ssl_);
    ssl_ = nullptr;
    ERR_clear_error();
}

qsizetype TlsServer::read(char* data, qsizetype size)
{
    const int n = ssl_ ? SSL_read(ssl_, data, int(size)) : -1;
    if (n <= 0) ERR_clear_error();
    return n;
}

qsizetype TlsServer::write(const char* data, qsizetype size)
{
    const int n = ssl_ ? SSL_write(ssl_, data, int(size)) : -1;
    if (n <= 0) ERR_clear_error();
    return n;
}

bool TlsServer::pending() const { return ssl_ && SSL_pending(ssl_) > 0; }

}  // namespace tamvex
