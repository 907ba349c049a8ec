// The FDR cash file import of the margin detail: stored rows, the counter, the date's
// replacement, refused lines and files; the hostile variants; on both engines.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "daily_collateral/DailyFixture.h"
#include "daily_collateral/margin_detail/FdrCashImport.h"
#include "support/HostileFiles.h"
#include "support/TableRows.h"

using namespace tamvex;
using namespace tamvex::daily;
using tamvex::test::DailyDbTest;

class FdrCashFile : public DailyDbTest {
protected:
    QString file(const QByteArray& bytes, const char* name = "fdr.csv")
    {
        const QString path = dir_.filePath(QLatin1String(name));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    }
    FdrImportOutcome import(const QString& path, const QString& date = QStringLiteral("14-06-2024"))
    {
        ui().clearShown();
        counts_.clear();
        return importFdrCashFile(s(), path, date, [this](qint64 n) { counts_ << n; });
    }
    QStringList rows() { return test::tableRows(db(), "SELECT * FROM SYSADM.FUNDCASH ORDER BY WDATE, CODE, SEGMENT"); }
    QTemporaryDir dir_;
    QList<qint64> counts_;
};

TEST_P(FdrCashFile, StoresTheLinesAndReplacesTheDate)
{
    // Three records with an empty line between the second and the third; a seventh field is
    // ignored, a blank belongs to its field; 8-bit text.
    const QString path = file("A100,CM,0,2500.50,10000,0\r\nB200,FO,1,2,3,4,extra\r\n\r\nC\xe9""3, MCX,5,6,7,8\r\n");
    FdrImportOutcome o = import(path);
    EXPECT_TRUE(o.imported);
    EXPECT_EQ(o.stored, 3);
    EXPECT_EQ(counts_.last(), 4);
    EXPECT_EQ(messages(), QStringList{"File imported Successfully\n3 lines read, 3 rows stored."});
    const QStringList stored = rows();
    ASSERT_EQ(stored.size(), 3);
    EXPECT_EQ(stored[0], "2024-06-14|CM|A100|0|2500.5|10000|0");
    EXPECT_EQ(stored[1], "2024-06-14|FO|B200|1|2|3|4");
    EXPECT_EQ(stored[2], QStringLiteral("2024-06-14| MCX|C\u00e93|5|6|7|8"));

    // The same file again leaves one set; another date keeps this one; an empty file changes
    // nothing.
    import(path);
    EXPECT_EQ(rows(), stored);
    import(file("A100,CM,9,9,9,9\n", "other.csv"), "13-06-2024");
    EXPECT_EQ(rows().size(), 4);
    EXPECT_EQ(rows().mid(1), stored);
    o = import(file("", "empty.csv"));
    EXPECT_FALSE(o.imported);
    EXPECT_EQ(messages(), QStringList{"empty.csv has no data lines: nothing was imported"});
    EXPECT_EQ(rows().size(), 4);
}

TEST_P(FdrCashFile, RefusesAndChangesNothing)
{
    const QString good = file("A100,CM,0,2500.50,10000,0\n");
    import(good);
    const QStringList before = rows();
    ASSERT_EQ(before.size(), 1);
    struct Case {
        const char* bytes;
        const char* date;
        const char* said;
    };
    for (const Case& c : {
             Case{"X1,CM,1,2,3,4\nX2,CM,1,2x,3,4\n", "14-06-2024", "bad.csv, line 2, Cash: \"2x\" is not a number"},
             Case{"X1,CM,1,2,3\n", "14-06-2024", "bad.csv, line 1: the line has 5 fields where its layout has 6"},
             Case{"X1,CM,1,2,3,4\nX123456789012345678901,CM,1,2,3,4\n", "14-06-2024", "bad.csv, line 2, Client Code: "},
             Case{"X1,SEGMENT_TOO_LONG,1,2,3,4\n", "14-06-2024", "bad.csv, line 1, Segment: "},
             Case{"X1,CM,1,2,3,4\n", "", "Invalid Date"},
             Case{"X1,CM,1,2,3,4\n", "31-02-2024", "Invalid Date"},
         }) {
        const FdrImportOutcome o = import(file(c.bytes, "bad.csv"), QString::fromLatin1(c.date));
        EXPECT_FALSE(o.imported) << c.bytes;
        EXPECT_TRUE(ui().messageTexts().join('\n').contains(QLatin1String(c.said))) << ui().messageTexts().join('\n').toStdString();
        EXPECT_EQ(rows(), before) << c.bytes;
    }
    for (const QString& path : {QString(), dir_.filePath("none.csv")}) {
        const FdrImportOutcome o = import(path);
        EXPECT_EQ(o.refused, FdrImportOutcome::Refused::File);
        EXPECT_EQ(messages(), QStringList{"File Name is  Missing or Invalid!"});
    }
    EXPECT_EQ(rows(), before);
}

TEST_P(FdrCashFile, HostileVariants)
{
    test::HostileReader fdr;
    fdr.name = "FDR cash file";
    fdr.file = {.fileName = "fdr.csv",
                .lines = {"A100,CM,0,2500.50,10000,0", "B200,FO,1,2,3,4"},
                .numberLine = "B200,FO,1,2,3,1,234.5",
                .probes = {{1, "Client Code", test::ProbeKind::KeyCode, 20},
                           {2, "Segment", test::ProbeKind::Text},
                           {4, "Cash", test::ProbeKind::Number},
                           {6, "Bank Balance", test::ProbeKind::Number}},
                .namesField = true};
    fdr.reset = [&] { db().exec("DELETE FROM SYSADM.FUNDCASH"); };
    fdr.rows = [&] { return rows(); };
    fdr.run = [&](const QString& path) {
        const FdrImportOutcome o = import(path);
        return test::ReaderRun{o.imported && o.stored > 0, ui().messageTexts().join(QLatin1Char('\n'))};
    };
    ensureTable(s(), kFundCash);
    test::checkHostileFiles(fdr, dir_.path());
}

TAMVEX_ON_ENGINES(FdrCashFile);
