// Password hashes: the stored form carries its parameters and salt, checks only its own
// password, and anything malformed or out of bounds checks nothing.
#include <gtest/gtest.h>

#include <QStringList>

#include "platform/io/PasswordHash.h"

using namespace tamvex;

namespace {

// Made by another PBKDF2-HMAC-SHA256 (Python's hashlib) for the password "ADMIN₹PASS", the
// salt "0123456789abcdef" and 1000 rounds.
const QString kKnown = QStringLiteral("$pbkdf2-sha256$i=1000$MDEyMzQ1Njc4OWFiY2RlZg$vfwDSefGdNztm7E6kpv05yXW5dLCbmORTtIVaj6XtLs");

}  // namespace

TEST(PasswordHash, StoredFormChecksOnlyItsPassword)
{
    EXPECT_TRUE(password_hash::verify(QString::fromUtf8("ADMIN₹PASS"), kKnown));
    for (const QString other : {QStringLiteral("ADMIN₹PAS"), QStringLiteral("admin₹pass"), QStringLiteral(""), QStringLiteral("ADMIN?PASS")})
        EXPECT_FALSE(password_hash::verify(other, kKnown)) << other.toStdString();

    const QString stored = password_hash::hash(QStringLiteral("S3CRET99"));
    EXPECT_TRUE(stored.startsWith(QStringLiteral("$pbkdf2-sha256$i=%1$").arg(password_hash::iterations())));
    EXPECT_LE(stored.size(), password_hash::kMaxLength);
    EXPECT_FALSE(stored.contains(QStringLiteral("S3CRET99")));
    EXPECT_TRUE(password_hash::isHash(stored));
    EXPECT_TRUE(password_hash::verify(QStringLiteral("S3CRET99"), stored));
    EXPECT_FALSE(password_hash::verify(QStringLiteral("S3CRET9"), stored));
    // A fresh salt each time: the same password never gives the same text.
    EXPECT_NE(password_hash::hash(QStringLiteral("S3CRET99")).section('$', 3, 3), stored.section('$', 3, 3));
}

TEST(PasswordHash, MalformedOrOutOfBoundsFormsCheckNothing)
{
    const QStringList parts = kKnown.split('$');  // "", id, "i=1000", salt, hash
    const auto with = [&parts](int i, const QString& part) {
        QStringList p = parts;
        p[i] = part;
        return p.join('$');
    };
    const QString cases[] = {
        QString(), QStringLiteral("ZX9!@#QW"),  // empty, and an encoded form of the back office
        with(1, QStringLiteral("pbkdf2-sha1")), with(2, QStringLiteral("i=999")), with(2, QStringLiteral("i=10000001")),
        with(2, QStringLiteral("i=1000x")), with(2, QStringLiteral("1000")), with(3, QStringLiteral("MDEy")),  // short salt
        with(3, parts[3] + QStringLiteral("*")), with(4, parts[4].left(20)),  // bad base64, short hash
        kKnown + QStringLiteral("$extra"), kKnown.mid(1),
    };
    for (const QString& c : cases) {
        EXPECT_FALSE(password_hash::isHash(c)) << c.toStdString();
        EXPECT_FALSE(password_hash::verify(QString::fromUtf8("ADMIN₹PASS"), c)) << c.toStdString();
        EXPECT_TRUE(password_hash::needsRehash(c)) << c.toStdString();
    }
}

TEST(PasswordHash, AWeakerCountNeedsARehash)
{
    const int was = password_hash::iterations();
    password_hash::setIterations(2000);
    const QString stored = password_hash::hash(QStringLiteral("PW"));
    EXPECT_FALSE(password_hash::needsRehash(stored));
    EXPECT_TRUE(password_hash::needsRehash(kKnown));  // 1000 rounds
    password_hash::setIterations(3000);
    EXPECT_TRUE(password_hash::needsRehash(stored));
    EXPECT_TRUE(password_hash::verify(QStringLiteral("PW"), stored));  // still checks with its own count
    password_hash::setIterations(10);
    EXPECT_EQ(password_hash::iterations(), 1000);
    password_hash::setIterations(was);
    EXPECT_EQ(password_hash::kIterations, 600000);
}
