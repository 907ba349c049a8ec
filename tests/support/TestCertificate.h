// A fresh self-signed certificate and its key for the local TLS servers, made in the test.
#pragma once

#include <QString>

namespace tamvex::test {

struct TestCertificate {
    QString certificateFile;  // PEM; also the authority file a client trusts it by
    QString keyFile;          // PEM, unencrypted
};

// A P-256 key and a certificate valid for a day for `altName` ("IP:127.0.0.1",
// "DNS:mail.example.test"), both written into `dir` as `<stem>.crt` and `<stem>.key`.
// Throws std::runtime_error when OpenSSL fails.
TestCertificate makeTestCertificate(const QString& dir, const QString& stem, const QString& altName);

// The pin of the certificate's public key as a client names it: "sha256//<base64 of the
// SHA-256 of its DER SubjectPublicKeyInfo>".
QString publicKeyPin(const QString& certificateFile);

}  // namespace tamvex::test
