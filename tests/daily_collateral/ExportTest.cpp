// The upload file's name and its text: cells as they stand, commas, Windows-1252, CRLF,
// and no file at all when the write fails.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "DailyFixture.h"
#include "daily_collateral/screens/UploadExport.h"
#include "platform/io/TextFile.h"

using namespace tamvex;
using namespace tamvex::daily;

TEST(DailyExport, FileNames)
{
    struct Case {
        ReportScreen screen;
        bool variable, ilvar;
        const char* toDate;
        const char* segments;
        const char* pan;
        const char* name;
    };
    using R = ReportScreen;
    for (const Case& c : {
             Case{R::Daily65, false, false, "05-04-2024", "", "AAACM1234K", "AAACM1234K_Collat_Details_05042024_01.csv"},
             Case{R::Daily65, false, false, "05-04-2024", "FO,CM", "AAACM1234K", "FO,CM_AAACM1234K_Collat_Details_05042024_01.csv"},
             Case{R::Daily65, false, false, "05-04-2024", " ", "P", " _P_Collat_Details_05042024_01.csv"},
             Case{R::Daily65, false, true, "05-04-2024", "FO", "P", "P_05042024_01.csv"},
             Case{R::Daily65, true, true, "05-04-2024", "FO", "P", "VARIABLE_NETWORTH_05042024.csv"},
             Case{R::Daily51, true, false, "05-04-2024", "", "P", "P_Collat_Details_05042024_01.csv"},
             Case{R::Daily51, false, true, "05-04-2024", "", "P", "P_05042024_01.csv"},
             Case{R::ReportNew, false, true, "05-04-2024", "FO", "P", "P_Collat_Details_05042024_01.csv"},
             Case{R::Daily65, false, false, "", "", "", "_Collat_Details__01.csv"},
         }) {
        UploadNameInputs in;
        in.screen = c.screen;
        in.variableNetworth = c.variable;
        in.ilvar = c.ilvar;
        in.toDate = c.toDate;
        in.segments = c.segments;
        in.tmPan = c.pan;
        EXPECT_EQ(uploadFileName(in), c.name);
    }
}

TEST(DailyExport, LinesAreWrittenAsTheyStand)
{
    QTemporaryDir dir;
    const QStringList lines{"Date,Clearing Member PAN,A1", "03-06-2024,,1500.5", "03-06-2024,CAFÉ,-0.25"};
    const QString path = dir.filePath("out.csv");
    writeUploadFile(path, int(lines.size()), [&](int r) { return lines[r]; });
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("Date,Clearing Member PAN,A1\r\n03-06-2024,,1500.5\r\n03-06-2024,CAF\xC9,-0.25\r\n"));

    // A character Windows-1252 cannot hold: no file, not even a partial one.
    const QString bad = dir.filePath("bad.csv");
    EXPECT_THROW(writeUploadFile(bad, 2, [](int r) { return r == 0 ? QString("ok") : QString::fromUtf8("\u20B9"); }),
                 TextFileError);
    EXPECT_FALSE(QFile::exists(bad));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"out.csv"});
}
