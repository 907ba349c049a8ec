// The per-client register files: the file-name table and the resume list tied to its run.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "registers/security_register/SecurityRegisterFiles.h"
#include "registers/security_register/SecurityRegisterQuery.h"
#include "registers/security_register/SecurityRegisterResume.h"
#include "support/FileModes.h"

using namespace tamvex;
using namespace tamvex::registers;

namespace {

QString fileText(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QStringLiteral("<missing>");
}

}  // namespace

TEST(SecurityRegisterFileNames, FollowTheTableAndStayInTheirFolder)
{
    struct Case {
        RegisterGrouping grouping;
        bool convert, fo, pdf, folders;
        QString client, path;
    };
    const Case cases[] = {
        {RegisterGrouping::ClientScrip, false, false, false, false, "A001", "SecReg_31032024_A001.txt"},
        {RegisterGrouping::ClientScrip, false, false, false, true, "A001", "A001/SecReg_31032024_A001.txt"},
        {RegisterGrouping::ClientScrip, false, true, false, false, "A001", "SecRegFO_31032024_A001.txt"},
        {RegisterGrouping::ClientScrip, true, true, true, false, "A001", "SECREGFO_A001_31032024.pdf"},
        {RegisterGrouping::ClientScrip, true, false, false, false, "A001", "SECREG_A001_31032024.txt"},
        {RegisterGrouping::ScripClient, true, false, false, false, "A001", "SecReg_31032024_A001.txt"},
        {RegisterGrouping::ScripClient, true, true, true, true, "A001", "A001/SecRegFO_31032024_A001.pdf"},
        // A code that is no harmless file name stays inside the export folder.
        {RegisterGrouping::ClientScrip, false, false, false, true, "../B/2", "__B_2/SecReg_31032024___B_2.txt"},
    };
    for (const Case& c : cases) {
        const RegisterFileOptions f{.exportPath = "/exp", .pdf = c.pdf, .convertName = c.convert, .clientFolders = c.folders,
                                    .grouping = c.grouping};
        SecurityRegisterOptions o;
        o.to = QDate(2024, 3, 31);
        o.selection = c.fo ? RegisterSelection::FnO : RegisterSelection::Capital;
        EXPECT_EQ(QDir("/exp").relativeFilePath(securityRegisterFilePath(o, f, c.client)).toStdString(), c.path.toStdString());
    }
}

TEST(SecurityRegisterResumeList, ResumesOnlyTheRunThatLeftIt)
{
    QTemporaryDir dir;
    {
        const test::UmaskScope umask(022);
        RegisterResumeList list(dir.path(), "run one");
        EXPECT_FALSE(list.resumed());
        list.add("A001");
        list.add("B002");
    }  // the run stopped: the list stays, the user's alone
    EXPECT_EQ(test::modeOf(dir.filePath("SecurityRegister.csv")), mode_t(0600));
    EXPECT_EQ(test::modeOf(dir.filePath("SecurityRegister.key")), mode_t(0600));
    QFile csv(dir.filePath("SecurityRegister.csv"));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    EXPECT_EQ(csv.readAll(), QByteArray("A001\r\nB002\r\n"));
    csv.close();
    {
        RegisterResumeList same(dir.path(), "run one");
        EXPECT_TRUE(same.written("A001") && same.written("B002"));
        EXPECT_FALSE(same.written("C003"));
        same.add("C003");
    }
    {
        // Another run's list is not used: the run starts afresh with a list of its own.
        RegisterResumeList other(dir.path(), "run two");
        EXPECT_FALSE(other.resumed());
        EXPECT_EQ(fileText(dir.filePath("SecurityRegister.csv")), "");
        other.add("D004");
        other.finish();
        EXPECT_FALSE(QFile::exists(other.listPath()));
        EXPECT_FALSE(QFile::exists(other.keyPath()));
    }
    // A list without its key (left by an older program) is not used either.
    QFile bare(dir.filePath("SecurityRegister.csv"));
    ASSERT_TRUE(bare.open(QIODevice::WriteOnly));
    bare.write("A001\r\n");
    bare.close();
    EXPECT_FALSE(RegisterResumeList(dir.path(), "run one").resumed());
}

