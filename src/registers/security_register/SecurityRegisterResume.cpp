#include "registers/security_register/SecurityRegisterResume.h"

#include <QDir>
#include <QFile>

#include "platform/io/NewFiles.h"
#include "platform/io/TextFile.h"

namespace tamvex::registers {

namespace {

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& bytes, QIODevice::OpenMode mode)
{
    QFile f(path);
    if (!openPrivate(f, mode) || f.write(bytes) != bytes.size() || !f.flush())
        throw TextFileError(QStringLiteral("Cannot write %1: %2").arg(QDir::toNativeSeparators(path), f.errorString()));
}

}  // namespace

RegisterResumeList::RegisterResumeList(const QString& folder, const QString& runKey)
    : list_(QDir(folder).filePath(QStringLiteral("SecurityRegister.csv"))),
      key_(QDir(folder).filePath(QStringLiteral("SecurityRegister.key")))
{
    const QByteArray key = runKey.toUtf8();
    if (QFile::exists(list_) && QFile::exists(key_) && readFile(key_) == key) {
        for (const QString& line : TextReader::readAll(list_, Encoding::Windows1252))
            if (!line.isEmpty()) written_.insert(line);
        return;
    }
    // Another run's list (or none): start afresh, the key first.
    QFile::remove(list_);
    writeBytes(key_, key, QIODevice::WriteOnly | QIODevice::Truncate);
    writeBytes(list_, QByteArray(), QIODevice::WriteOnly | QIODevice::Truncate);
}

RegisterResumeList::~RegisterResumeList() = default;

void RegisterResumeList::add(const QString& code)
{
    const QByteArray line = encodeText(code + QStringLiteral("\r\n"), Encoding::Windows1252);
    // Kept open from the first code on; each code goes to the file as it is added.
    if (!file_) {
        auto file = std::make_unique<QFile>(list_);
        if (!openPrivate(*file, QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
            throw TextFileError(QStringLiteral("Cannot write %1: %2").arg(QDir::toNativeSeparators(list_), file->errorString()));
        file_ = std::move(file);
    }
    if (file_->write(line) != line.size()) {
        const QString error = file_->errorString();
        file_.reset();
        throw TextFileError(QStringLiteral("Cannot write %1: %2").arg(QDir::toNativeSeparators(list_), error));
    }
    written_.insert(code);
}

void RegisterResumeList::finish()
{
    file_.reset();
    QFile::remove(list_);
    QFile::remove(key_);
    written_.clear();
}

}  // namespace tamvex::registers
