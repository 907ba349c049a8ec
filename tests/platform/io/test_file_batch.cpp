// A batch of files: nothing under a final name before commit, the same bytes as a single
// TextFile, and a failure anywhere leaves no partial file under a final name.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <string>

#include "platform/io/BatchWriter.h"
#include "platform/io/FileBatch.h"
#include "platform/io/TextFile.h"

using namespace tamvex;

namespace {

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

unsigned modeOfPath(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0u;
}

QStringList entriesOf(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

void writeStatement(TextFile& f, int client)
{
    f.writeLine(QString::fromUtf8("Client : C%1  Café €").arg(client));
    f.write(QStringLiteral("a\nb\r\nc"));
    f.commit();
}

}  // namespace

TEST(FileBatch, FilesAppearAtCommitWithTheBytesOfASingleTextFile)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath("single");
    {
        QFile old(dir.filePath("C2.txt"));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("an older statement, longer than the new one\r\n");
    }
    FileBatch batch;
    for (int i = 1; i <= 3; ++i) {
        TextFile single(dir.filePath(QStringLiteral("single/C%1.txt").arg(i)));
        writeStatement(single, i);
        TextFile batched(dir.filePath(QStringLiteral("C%1.txt").arg(i)), batch);
        writeStatement(batched, i);
    }
    TextFile wide(dir.filePath("wide.txt"), batch, Encoding::Utf16LE, LineEnd::Lf);
    wide.writeLine(QString::fromUtf8("₹"));
    wide.commit();
    // A large file starts going to the disk as it is added.
    const QByteArray large(5 << 20, 'x');
    batch.add(dir.filePath("large.txt"), large);
    EXPECT_EQ(batch.size(), 5u);
    // Before commit only the older file is under a final name.
    EXPECT_EQ(bytesOf(dir.filePath("C2.txt")), QByteArray("an older statement, longer than the new one\r\n"));
    EXPECT_EQ(bytesOf(dir.filePath("C1.txt")), QByteArray("<missing>"));
    EXPECT_EQ(bytesOf(dir.filePath("large.txt")), QByteArray("<missing>"));

    batch.commit();
    EXPECT_EQ(entriesOf(dir.path()), (QStringList{"C1.txt", "C2.txt", "C3.txt", "large.txt", "single", "wide.txt"}));
    EXPECT_EQ(bytesOf(dir.filePath("large.txt")), large);
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(bytesOf(dir.filePath(QStringLiteral("C%1.txt").arg(i))), bytesOf(dir.filePath(QStringLiteral("single/C%1.txt").arg(i))));
    EXPECT_EQ(bytesOf(dir.filePath("C1.txt")), QByteArray("Client : C1  Caf\xE9 \x80\r\na\r\nb\r\nc"));
    EXPECT_EQ(bytesOf(dir.filePath("wide.txt")), QByteArray("\xFF\xFE\xB9\x20\n\x00", 6));
}

TEST(FileBatch, AFailureLeavesNoPartialFileUnderAFinalName)
{
    struct Case {
        const char* name;
        // Writes the middle file of three into the batch; throws for a failed file.
        std::function<void(const QString& folder, FileBatch& batch)> middle;
        bool failsAtCommit;
    };
    const Case cases[] = {
        {"character outside the encoding",
         [](const QString& folder, FileBatch& batch) {
             TextFile f(folder + "/B.txt", batch);
             f.writeLine("fine");
             f.writeLine(QString::fromUtf8("₹ 100"));
             f.commit();
         },
         false},
        {"missing folder",
         [](const QString& folder, FileBatch& batch) { batch.add(folder + "/no/such/B.txt", "b\r\n"); }, false},
        {"target is a folder",
         [](const QString& folder, FileBatch& batch) {
             QDir(folder).mkpath("B.txt/inside");
             batch.add(folder + "/B.txt", "b\r\n");
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        {
            QFile old(dir.filePath("C.txt"));
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("old C\r\n");
        }
        bool failed = false;
        try {
            FileBatch batch;
            batch.add(dir.filePath("A.txt"), "a\r\n");
            c.middle(dir.path(), batch);
            batch.add(dir.filePath("C.txt"), "new C\r\n");
            batch.commit();
        } catch (const TextFileError& e) {
            failed = true;
            EXPECT_TRUE(e.text().contains("B.txt")) << e.text().toStdString();
        }
        EXPECT_TRUE(failed);
        // Renamed before the failure: complete. Not renamed: as it was. No temporary file stays.
        EXPECT_EQ(bytesOf(dir.filePath("A.txt")), c.failsAtCommit ? QByteArray("a\r\n") : QByteArray("<missing>"));
        EXPECT_EQ(bytesOf(dir.filePath("C.txt")), QByteArray("old C\r\n"));
        QStringList expected{"C.txt"};
        if (c.failsAtCommit) expected = QStringList{"A.txt", "B.txt", "C.txt"};
        EXPECT_EQ(entriesOf(dir.path()), expected);
    }
}

TEST(FileBatch, AFailedReRunLeavesTheEarlierRunsFilesAsTheyWere)
{
    QTemporaryDir dir;
    // The client `bad` gets a character outside the encoding.
    const auto run = [&](const QStringList& clients, const QString& text, const QString& bad = {}) {
        FileBatch batch;
        for (const QString& c : clients) {
            TextFile f(dir.filePath(c + ".txt"), batch);
            f.writeLine(c + " " + (c == bad ? QString::fromUtf8("₹") : text));
            f.commit();
        }
        batch.commit();
    };
    run({"A", "B", "C"}, "earlier");
    ASSERT_EQ(::chmod(QFile::encodeName(dir.filePath("B.txt")).constData(), 0640), 0);

    EXPECT_THROW(run({"A", "B", "D", "C"}, "again", "D"), TextFileError);
    EXPECT_EQ(entriesOf(dir.path()), (QStringList{"A.txt", "B.txt", "C.txt"}));
    for (const char* c : {"A", "B", "C"})
        EXPECT_EQ(bytesOf(dir.filePath(QStringLiteral("%1.txt").arg(c))), QByteArray(c) + " earlier\r\n");

    run({"A", "B", "C", "D"}, "again");
    EXPECT_EQ(entriesOf(dir.path()), (QStringList{"A.txt", "B.txt", "C.txt", "D.txt"}));
    EXPECT_EQ(bytesOf(dir.filePath("D.txt")), QByteArray("D again\r\n"));
    EXPECT_EQ(modeOfPath(dir.filePath("A.txt")), 0600u);
    EXPECT_EQ(modeOfPath(dir.filePath("B.txt")), 0640u);
    EXPECT_EQ(modeOfPath(dir.filePath("D.txt")), 0600u);
}

TEST(FileBatch, FilesOfAFolderItMakesAreNewAndPrivateAndLaterRunsKeepTheirMode)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("31122026/C1");
    for (const char* text : {"first", "again"}) {
        SCOPED_TRACE(text);
        FileBatch batch;
        batch.makeFolder(folder);
        batch.add(folder + "/A.txt", QByteArray(text) + " A");
        batch.add(dir.filePath("31122026/B.txt"), QByteArray(text) + " B");
        batch.commit();
        EXPECT_EQ(entriesOf(folder), QStringList{"A.txt"});
        EXPECT_EQ(bytesOf(folder + "/A.txt"), QByteArray(text) + " A");
        EXPECT_EQ(bytesOf(dir.filePath("31122026/B.txt")), QByteArray(text) + " B");
        EXPECT_EQ(modeOfPath(dir.filePath("31122026/B.txt")), 0600u);
        EXPECT_EQ(modeOfPath(folder), 0700u);
        // The first run made the folder; the second finds A.txt there and keeps its mode.
        EXPECT_EQ(modeOfPath(folder + "/A.txt"), text == std::string("first") ? 0600u : 0640u);
        ASSERT_EQ(::chmod(QFile::encodeName(folder + "/A.txt").constData(), 0640), 0);
    }
}

// A batch of hundreds of files, synced with its whole file system on a local disk: every file
// lands whole under its name, none left under a temporary one, each with the mode it keeps.
TEST(FileBatch, ALargeBatchLandsEveryFileWholeWithTheModeItKeeps)
{
    QTemporaryDir dir;
    const QString made = dir.filePath("made");
    const auto pathOf = [&](int i) { return (i % 2 ? made : dir.path()) + QStringLiteral("/C%1.txt").arg(i); };
    for (const char* text : {"first", "again"}) {
        SCOPED_TRACE(text);
        FileBatch batch;
        batch.makeFolder(made);
        for (int i = 0; i < 300; ++i) batch.add(pathOf(i), QByteArray(text) + QByteArray::number(i));
        batch.commit();
        EXPECT_EQ(entriesOf(made).size(), 150);
        EXPECT_EQ(entriesOf(dir.path()).size(), 151);  // and the folder made
        for (int i = 0; i < 300; ++i) {
            ASSERT_EQ(bytesOf(pathOf(i)), QByteArray(text) + QByteArray::number(i));
            ASSERT_EQ(modeOfPath(pathOf(i)), i % 3 == 0 && text == std::string("again") ? 0640u : 0600u) << i;
        }
        for (int i = 0; i < 300; i += 3) ASSERT_EQ(::chmod(QFile::encodeName(pathOf(i)).constData(), 0640), 0);
    }
}

// A file written a part at a time: its parts' bytes under the final name only once closed and
// the batch committed, with the mode of the file it replaces; dropped before close, or closed
// in a batch never committed, it leaves the earlier file and no temporary one.
TEST(FileBatch, FilesWrittenInPartsAppearOnlyWhenClosedAndCommitted)
{
    enum class End { Committed, DroppedUnclosed, BatchNotCommitted };
    const struct {
        const char* what;
        End end;
    } cases[] = {{"closed and committed", End::Committed},
                 {"dropped before close", End::DroppedUnclosed},
                 {"closed, batch never committed", End::BatchNotCommitted}};
    const QByteArray large(5 << 20, 'y');  // past the size from which write-back starts
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString path = dir.filePath("HS.csv");
        {
            QFile old(path);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("old\r\n");
        }
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
        {
            FileBatch batch;
            auto file = std::make_unique<BatchFile>(batch, path);
            file->write("head\r\n", 6);
            file->write(large);
            file->write(QByteArray("tail\r\n"));
            EXPECT_EQ(bytesOf(path), QByteArray("old\r\n"));
            if (c.end == End::DroppedUnclosed) {
                file.reset();
                batch.add(dir.filePath("other.csv"), "other\r\n");
                batch.commit();
                EXPECT_EQ(entriesOf(dir.path()), (QStringList{"HS.csv", "other.csv"}));
                EXPECT_EQ(bytesOf(path), QByteArray("old\r\n"));
                continue;
            }
            file->close();
            EXPECT_THROW(file->write("more", 4), TextFileError);
            EXPECT_EQ(bytesOf(path), QByteArray("old\r\n"));
            if (c.end == End::Committed) batch.commit();
        }
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0640u);
        EXPECT_EQ(entriesOf(dir.path()), QStringList{"HS.csv"});
        EXPECT_EQ(bytesOf(path), c.end == End::Committed ? QByteArray("head\r\n") + large + "tail\r\n" : QByteArray("old\r\n"));
    }
}

// A folder made whole: not there before commit(), then there at once with every file and
// folder under it (each file as last added, new ones private); a second run into it, now
// existing, replaces its files keeping their mode. Small and large batches (synced file by
// file and whole).
TEST(FileBatch, AFolderMadeWholeAppearsAtCommitWithAllItHolds)
{
    for (const int n : {3, 300}) {
        SCOPED_TRACE(n);
        QTemporaryDir dir;
        const QString day = dir.filePath("31122026");
        const auto pathOf = [&](int i) { return day + (i % 2 ? QStringLiteral("/C%1/S.txt") : QStringLiteral("/C%1.txt")).arg(i); };
        for (const char* text : {"first", "again"}) {
            SCOPED_TRACE(text);
            FileBatch batch;
            batch.makeFolderWhole(day);
            batch.makeFolder(day + "/empty");
            for (int i = 0; i < n; ++i) {
                if (i % 2) batch.makeFolder(day + QStringLiteral("/C%1").arg(i));
                batch.add(pathOf(i), QByteArray(text) + QByteArray::number(i));
            }
            batch.add(pathOf(0), QByteArray(text) + " twice");
            if (text == std::string("first")) {
                EXPECT_FALSE(QFileInfo::exists(day));
                ASSERT_EQ(entriesOf(dir.path()).size(), 1);  // its temporary name
            } else {
                EXPECT_EQ(bytesOf(pathOf(1)), QByteArray("first1"));
            }
            batch.commit();
            EXPECT_EQ(entriesOf(dir.path()), QStringList{"31122026"});
            EXPECT_EQ(entriesOf(day).size(), n + 1);
            EXPECT_TRUE(QFileInfo(day + "/empty").isDir());
            EXPECT_EQ(bytesOf(pathOf(0)), QByteArray(text) + " twice");
            for (int i = 1; i < n; ++i) {
                ASSERT_EQ(bytesOf(pathOf(i)), QByteArray(text) + QByteArray::number(i)) << i;
                ASSERT_EQ(modeOfPath(pathOf(i)), i == 1 && text == std::string("again") ? 0640u : 0600u) << i;
            }
            EXPECT_EQ(modeOfPath(day), 0700u);
            EXPECT_EQ(modeOfPath(day + "/C1"), 0700u);
            ASSERT_EQ(::chmod(QFile::encodeName(pathOf(1)).constData(), 0640), 0);
        }
    }
}

// A folder made whole that another run made meanwhile gets the batch's files moved in (each
// over the one of its name, keeping that one's mode; the others left); one never committed
// leaves nothing.
TEST(FileBatch, AFolderMadeWholeMeetsOneMadeMeanwhileOrLeavesNothing)
{
    QTemporaryDir dir;
    const QString day = dir.filePath("31122026");
    {
        FileBatch batch;
        batch.makeFolderWhole(day + "/C1");
        batch.add(day + "/C1/S.txt", "dropped");
    }
    EXPECT_EQ(entriesOf(dir.path()), QStringList{});

    FileBatch batch;
    batch.makeFolderWhole(day + "/C1");
    batch.add(day + "/C1/S.txt", "ours S");
    batch.add(day + "/A.txt", "ours A");
    ASSERT_TRUE(QDir().mkpath(day + "/C1"));
    for (const char* name : {"/A.txt", "/Z.txt"}) {
        QFile f(day + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("theirs");
    }
    ASSERT_EQ(::chmod(QFile::encodeName(day + "/A.txt").constData(), 0640), 0);
    batch.commit();
    EXPECT_EQ(entriesOf(dir.path()), QStringList{"31122026"});
    EXPECT_EQ(entriesOf(day), (QStringList{"A.txt", "C1", "Z.txt"}));
    EXPECT_EQ(bytesOf(day + "/A.txt"), QByteArray("ours A"));
    EXPECT_EQ(modeOfPath(day + "/A.txt"), 0640u);
    EXPECT_EQ(bytesOf(day + "/Z.txt"), QByteArray("theirs"));
    EXPECT_EQ(bytesOf(day + "/C1/S.txt"), QByteArray("ours S"));
    EXPECT_EQ(modeOfPath(day + "/C1/S.txt"), 0600u);
}

// The writer's thread: files in place a batch at a time, in the order handed over; a file it
// cannot write stops the run, the full batches before it in place (counted), nothing of the
// unfinished one or after it.
TEST(BatchWriter, AFailedFileKeepsTheFullBatchesBeforeItAndNothingAfter)
{
    QTemporaryDir dir;
    const auto text = [](const QString& t) { return BatchText{{}, t, false}; };
    bool failed = false;
    size_t placed = 0;
    {
        BatchWriter writer(2);
        writer.makeFolderWhole(dir.filePath("day"));
        try {
            for (const char* name : {"A", "B", "C", "D", "E", "F", "G"}) {
                const QString line = QString::fromLatin1(name) + (name == std::string("E") ? QString::fromUtf8(" ₹") : QString());
                writer.add(dir.filePath(QStringLiteral("day/%1.txt").arg(name)), text(line));
            }
            writer.finish();
        } catch (const TextFileError& e) {
            failed = true;
            EXPECT_TRUE(e.text().contains("E.txt")) << e.text().toStdString();
        }
        writer.stopped();  // the batch handed over before the failure, in place
        placed = writer.placed();
    }
    EXPECT_TRUE(failed);
    EXPECT_EQ(placed, 4u);
    EXPECT_EQ(entriesOf(dir.path()), QStringList{"day"});
    EXPECT_EQ(entriesOf(dir.filePath("day")), (QStringList{"A.txt", "B.txt", "C.txt", "D.txt"}));
    EXPECT_EQ(bytesOf(dir.filePath("day/C.txt")), QByteArray("C"));

    // A whole run: every file, encoded or not, in place at finish.
    BatchWriter all(0);
    all.add(dir.filePath("X.txt"), BatchText{"x\r\n", {}, true});
    all.add(dir.filePath("Y.txt"), text("y\n"));
    all.finish();
    EXPECT_EQ(all.placed(), 2u);
    EXPECT_EQ(bytesOf(dir.filePath("Y.txt")), QByteArray("y\r\n"));
}
