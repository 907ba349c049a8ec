// Files the program writes are the user's alone when new (0600, folders 0700), whatever the
// umask, and keep the permissions of a file they replace, whichever writer makes them.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QFile>
#include <QTemporaryDir>
#include <functional>

#include "platform/io/FileBatch.h"
#include "platform/io/NewFiles.h"
#include "platform/io/TextFile.h"
#include "platform/io/WorkbookTemplate.h"
#include "platform/io/WorkbookWriter.h"
#include "support/FileModes.h"

using namespace tamvex;

namespace {

using test::modeOf;
using test::UmaskScope;

void writeText(const QString& path)
{
    TextFile f(path);
    f.writeLine("A,1");
    f.commit();
}

void writeBook(const QString& path)
{
    WorkbookWriter w(path);
    w.writeRow({"A", 1});
    w.close();
}

struct Writer {
    const char* name;
    std::function<void(const QString& folder, const QString& path)> write;
};

}  // namespace

TEST(FileModes, NewFilesArePrivateWhateverTheUmaskAndReplacedFilesKeepTheirMode)
{
    const Writer writers[] = {
        {"text", [](const QString&, const QString& path) { writeText(path); }},
        {"batch", [](const QString&, const QString& path) {
             FileBatch batch;
             TextFile f(path, batch);
             f.writeLine("A,1");
             f.commit();
             batch.commit();
         }},
        {"workbook", [](const QString&, const QString& path) { writeBook(path); }},
        {"opened to append", [](const QString&, const QString& path) {
             QFile f(path);
             ASSERT_TRUE(openPrivate(f, QIODevice::WriteOnly | QIODevice::Append));
             f.write("A,1\n");
         }},
        {"template", [](const QString& folder, const QString& path) {
             const QString source = folder + "/template.xlsx";
             if (!QFile::exists(source)) {
                 writeBook(source);
                 QFile::setPermissions(source, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
             }
             WorkbookTemplate book(source);
             book.sheet("Sheet1").writeRow(1, 1, {"B"});
             book.saveAs(path);
         }},
    };
    for (const Writer& w : writers) {
        for (const mode_t mask : {mode_t(077), mode_t(022), mode_t(002)}) {
            SCOPED_TRACE(std::string(w.name) + " umask " + std::to_string(mask));
            QTemporaryDir dir;
            const QString path = dir.filePath("out.file");
            {
                const UmaskScope umask(mask);
                w.write(dir.path(), path);
            }
            EXPECT_EQ(modeOf(path), mode_t(0600));
            // Written again under another umask, the file keeps the mode it was given.
            ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
            {
                const UmaskScope umask(mask == 077 ? 022 : 077);
                w.write(dir.path(), path);
            }
            EXPECT_EQ(modeOf(path), mode_t(0640));
        }
    }
}

TEST(FileModes, NewFoldersArePrivateAndExistingOnesAreLeftAlone)
{
    QTemporaryDir dir;
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    const UmaskScope umask(022);
    ASSERT_TRUE(makePrivateFolder(dir.filePath("a/b")));
    EXPECT_EQ(modeOf(dir.filePath("a")), mode_t(0700));
    EXPECT_EQ(modeOf(dir.filePath("a/b")), mode_t(0700));
    EXPECT_EQ(modeOf(dir.path()), mode_t(0755));
    writeText(dir.filePath("f.txt"));
    EXPECT_FALSE(makePrivateFolder(dir.filePath("f.txt/c"))) << "a file stands in the way";
}

TEST(FileModes, PlaceFileReportsAFailureAndLeavesTheTemporaryFile)
{
    QTemporaryDir dir;
    const QString temp = dir.filePath(".~part");
    writeText(temp);
    QString error;
    EXPECT_FALSE(placeFile(temp, dir.filePath("no/such/folder/file.csv"), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(QFile::exists(temp));
}
