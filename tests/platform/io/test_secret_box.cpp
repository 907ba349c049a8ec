// Sealed secrets: they open only under their own key file, a changed byte opens to nothing,
// and the key file is the user's alone and never replaced.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QFile>
#include <QTemporaryDir>
#include <stdexcept>

#include "platform/io/SecretBox.h"

using namespace tamvex;

namespace {

mode_t keyFileMode(const QString& path)
{
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 0777) : 0;
}

QByteArray keyFileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

TEST(SecretBox, SealsAndOpensUnderItsKeyFile)
{
    QTemporaryDir dir;
    const QString keyFile = dir.filePath("conf/tamvex.key");
    SecretBox box(keyFile);
    EXPECT_EQ(box.open(QStringLiteral("enc:v1:AAAA")), std::nullopt);
    EXPECT_FALSE(QFile::exists(keyFile));  // opening makes no key

    for (const QString plain : {QString(), QStringLiteral("s3cret, with; commas=and \"quotes\""), QString::fromUtf8("पासवर्ड ₹")}) {
        const QString sealed = box.seal(plain);
        EXPECT_TRUE(SecretBox::isSealed(sealed));
        EXPECT_FALSE(plain.size() > 3 && sealed.contains(plain));
        EXPECT_EQ(box.open(sealed), plain);
        EXPECT_NE(box.seal(plain), sealed);  // a fresh nonce each time
        EXPECT_EQ(SecretBox(keyFile).open(sealed), plain) << "read back by another program";
    }
    EXPECT_EQ(keyFileMode(keyFile), 0600u);
    EXPECT_EQ(QByteArray::fromBase64(keyFileBytes(keyFile).trimmed()).size(), 32);
}

TEST(SecretBox, AChangedTextOrAnotherKeyOpensToNothing)
{
    QTemporaryDir dir;
    SecretBox box(dir.filePath("tamvex.key"));
    const QString sealed = box.seal(QStringLiteral("Pw-123456"));
    const QByteArray raw = QByteArray::fromBase64(sealed.mid(7).toLatin1());

    // One changed byte anywhere: in the nonce, the cipher text or the tag.
    for (qsizetype i = 0; i < raw.size(); ++i) {
        QByteArray changed = raw;
        changed[i] = char(changed[i] ^ 0x01);
        EXPECT_EQ(box.open(QStringLiteral("enc:v1:") + QString::fromLatin1(changed.toBase64())), std::nullopt) << "byte " << i;
    }
    for (const QString bad : {QStringLiteral("Pw-123456"), QStringLiteral("enc:v1:"), QStringLiteral("enc:v1:!!not base64!!"),
                              QStringLiteral("enc:v1:") + QString::fromLatin1(raw.left(raw.size() - 1).toBase64()),
                              QStringLiteral("enc:v2:") + sealed.mid(7)})
        EXPECT_EQ(box.open(bad), std::nullopt) << bad.toStdString();

    // Another installation's key, and a key file that is gone.
    QTemporaryDir other;
    SecretBox otherBox(other.filePath("tamvex.key"));
    otherBox.seal(QStringLiteral("x"));
    EXPECT_EQ(otherBox.open(sealed), std::nullopt);
    ASSERT_TRUE(QFile::remove(dir.filePath("tamvex.key")));
    EXPECT_EQ(SecretBox(dir.filePath("tamvex.key")).open(sealed), std::nullopt);
}

TEST(SecretBox, AKeyFileThatHoldsNoKeyIsNeverReplaced)
{
    QTemporaryDir dir;
    const QString keyFile = dir.filePath("tamvex.key");
    {
        QFile f(keyFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a key\n");
    }
    SecretBox box(keyFile);
    try {
        box.seal(QStringLiteral("x"));
        ADD_FAILURE() << "sealed under no key";
    } catch (const std::runtime_error& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(keyFile)) << e.what();
    }
    EXPECT_EQ(keyFileBytes(keyFile), QByteArray("not a key\n"));
}
