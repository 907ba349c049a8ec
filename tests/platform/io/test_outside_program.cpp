#include <gtest/gtest.h>

#include "platform/io/OutsideProgram.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

using namespace tamvex;
using Status = ProgramResult::Status;

TEST(OutsideProgram, ArgumentsArriveUnchanged)
{
    const QStringList args = {"[%s]\n", "two words", "\"quoted\"", "it's", "$HOME", "*", "a;b|c", ""};
    const ProgramResult r = OutsideProgram("/usr/bin/printf", args).run();
    ASSERT_EQ(r.status, Status::Finished) << r.error.toStdString();
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(r.succeeded());
    EXPECT_EQ(r.out, QByteArray("[two words]\n[\"quoted\"]\n[it's]\n[$HOME]\n[*]\n[a;b|c]\n[]\n"));
}

TEST(OutsideProgram, ExitCodeOutputAndWorkingFolder)
{
    QTemporaryDir dir;
    ProgramResult r = OutsideProgram("/bin/sh", {"-c", "pwd; echo oops >&2; exit 3"})
                          .setWorkingFolder(dir.path())
                          .run();
    ASSERT_EQ(r.status, Status::Finished);
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_FALSE(r.succeeded());
    EXPECT_EQ(QDir(QString::fromLocal8Bit(r.out.trimmed())).canonicalPath(), QDir(dir.path()).canonicalPath());
    EXPECT_EQ(r.err, QByteArray("oops\n"));

    // More output than a pipe holds must not stall the wait.
    r = OutsideProgram("/usr/bin/head", {"-c", "1000000", "/dev/zero"}).setTimeoutMs(20000).run();
    ASSERT_EQ(r.status, Status::Finished);
    EXPECT_EQ(r.out.size(), 1000000);

    // Standard input is closed: a program reading it ends at once.
    r = OutsideProgram("/bin/cat").setTimeoutMs(5000).run();
    EXPECT_EQ(r.status, Status::Finished);
    EXPECT_TRUE(r.out.isEmpty());
}

TEST(OutsideProgram, TimeoutKills)
{
    QElapsedTimer clock;
    clock.start();
    const ProgramResult r = OutsideProgram("/bin/sleep", {"10"}).setTimeoutMs(300).run();
    EXPECT_EQ(r.status, Status::TimedOut);
    EXPECT_FALSE(r.error.isEmpty());
    EXPECT_LT(clock.elapsed(), 3000);

    clock.restart();
    EXPECT_THROW(ShellAndWait("/bin/sleep", {"10"}, 300), OutsideProgramError);
    EXPECT_LT(clock.elapsed(), 3000);
}

TEST(OutsideProgram, MissingProgramReported)
{
    ProgramResult r = OutsideProgram("/no/such/loader", {"x"}).run();
    EXPECT_EQ(r.status, Status::FailedToStart);
    EXPECT_TRUE(r.error.contains("/no/such/loader")) << r.error.toStdString();

    r = OutsideProgram("").run();
    EXPECT_EQ(r.status, Status::FailedToStart);

    r = OutsideProgram("/bin/true").setWorkingFolder("/no/such/folder").run();
    EXPECT_EQ(r.status, Status::FailedToStart);

    EXPECT_THROW(ShellAndWait("/no/such/loader"), OutsideProgramError);
}

TEST(OutsideProgram, ShellAndWaitReturnsZeroOnceEnded)
{
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(ShellAndWait("/bin/true"), 0);
    EXPECT_EQ(ShellAndWait("/bin/false"), 0);  // ended; the exit code is logged
    EXPECT_LT(clock.elapsed(), 3000);

    QTemporaryDir dir;
    const QString marker = dir.filePath("done");
    ShellAndWait("/bin/sh", {"-c", "sleep 0.2; touch \"$0\"", marker}, 10000);
    EXPECT_TRUE(QFile::exists(marker));  // returned only after the program ended
}
