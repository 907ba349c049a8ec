// The server side of TLS over an accepted socket (OpenSSL), for the local test servers:
// a certificate and its key from PEM files, one connection at a time.
#pragma once

#include <QString>

struct ssl_ctx_st;
struct ssl_st;

namespace tamvex {

class TlsServer {
public:
    TlsServer(const QString& certificateFile, const QString& keyFile);
    ~TlsServer();
    TlsServer(const TlsServer&) = delete;
    TlsServer& operator=(const TlsServer&) = delete;

    const QString& error() const { return error_; }  // why the certificate or key cannot be used

    // The handshake on a connected socket; false when the peer breaks it off (e.g. it does
    // not trust the certificate) or stays silent for 5 seconds.
    bool accept(int fd);
    bool active() const { return ssl_ != nullptr; }
    // Ends TLS on the current connection (the socket stays open).
    void close();

    qsizetype read(char* data, qsizetype size);
    qsizetype write(const char* data, qsizetype size);
    bool pending() const;  // decrypted bytes not yet read

private:
    ssl_ctx_st* ctx_ = nullptr;
    ssl_st* ssl_ = nullptr;
    QString error_;
};

}  // namespace tamvex
