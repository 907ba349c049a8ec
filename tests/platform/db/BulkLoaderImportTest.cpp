// The bulk loader as an import uses it: a connection's own work table, record numbers, an
// import that any rejected record aborts, and its log.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "platform/db/BulkLoadLog.h"
#include "platform/db/BulkLoader.h"
#include "platform/db/Db.h"
#include "platform/db/Ddl.h"
#include "support/Engines.h"

namespace tamvex {
namespace {

const char* kStockTemp =
    "CCODE VARCHAR2(10), ISIN_CODE VARCHAR2(12), ORGSCRIP_CD VARCHAR2(10), SCRIP_CD VARCHAR2(10), "
    "STOCK NUMBER, REC NUMBER(10)";

class BulkLoaderImportTest : public test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        ddl::createTempTable(db(), "STOCK_TEMP", kStockTemp);
    }

    QString file(const QByteArray& content)
    {
        const QString path = dir.filePath(QString("in%1.csv").arg(++files));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        return path;
    }

    // The transfer file: client, ISIN, scrip, quantity; ',' with optional '"', every field
    // trimmed, missing trailing fields empty, the table emptied first.
    static BulkLoadOptions importOptions()
    {
        BulkLoadOptions o;
        o.table = "STOCK_TEMP";
        o.fields = {LoadField("CCODE"), LoadField("ISIN_CODE"), LoadField("ORGSCRIP_CD"), LoadField("STOCK")};
        o.separator = ',';
        o.enclosure = '"';
        o.trimAll = true;
        o.trailingNullCols = true;
        o.truncate = true;
        o.recordNumberColumn = "REC";
        o.abortOnReject = true;
        return o;
    }

    static QStringList rows(Db& db)
    {
        QStringList out;
        for (const Row& r : db.rows("SELECT REC, CCODE, ISIN_CODE, ORGSCRIP_CD, STOCK FROM STOCK_TEMP ORDER BY REC"))
            out << QStringLiteral("%1:%2|%3|%4|%5").arg(r.text(0), r.text(1), r.text(2), r.text(3), r.text(4));
        return out;
    }

    QTemporaryDir dir;
    int files = 0;
};

TEST_P(BulkLoaderImportTest, TemporaryTableIsEachConnectionsOwn)
{
    std::unique_ptr<Db> other = source().connect();
    ddl::createTempTable(*other, "STOCK_TEMP", kStockTemp);

    const QString mine = file("A1,INE001A01036,S1,10\n");
    const QString theirs = file("B1,INE002A01018,S2,20\nB2,INE003A01014,S3,30\n");
    EXPECT_EQ(BulkLoader(db(), importOptions()).load(mine).loaded, 1);
    EXPECT_EQ(BulkLoader(*other, importOptions()).load(theirs).loaded, 2);
    EXPECT_EQ(rows(db()), (QStringList{"1:A1|INE001A01036|S1|10"}));
    EXPECT_EQ(rows(*other), (QStringList{"1:B1|INE002A01018|S2|20", "2:B2|INE003A01014|S3|30"}));

    // A reload truncates only this connection's table.
    EXPECT_EQ(BulkLoader(*other, importOptions()).load(file("C1,INE004A01012,S4,40\n")).loaded, 1);
    EXPECT_EQ(rows(db()), (QStringList{"1:A1|INE001A01036|S1|10"}));
    EXPECT_EQ(rows(*other), (QStringList{"1:C1|INE004A01012|S4|40"}));

    // A closed connection's table is gone; a new one starts without it.
    other.reset();
    other = source().connect();
    EXPECT_THROW(BulkLoader(*other, importOptions()), DbError);
}

TEST_P(BulkLoaderImportTest, RecordNumbersAreFileLinesSoTheFirstLineWins)
{
    BulkLoadOptions o = importOptions();
    o.abortOnReject = false;
    o.skip = 1;
    const BulkLoadReport r = BulkLoader(db(), o).load(file("CCODE,ISIN,SCRIP,QTY\n"    // 1 skipped
                                                          "A1,INE001A01036,S1,50\n"    // 2
                                                          "\n"                         // 3 discarded
                                                          "A1,INE001A01036,S1,x\n"     // 4 rejected
                                                          "A2,INE001A01036,S1,20\n"    // 5
                                                          "A1,INE001A01036,S9,70\n"));  // 6 repeats line 2
    EXPECT_EQ(r.loaded, 3);
    EXPECT_EQ(r.discarded, 1);
    EXPECT_EQ(r.rejected, 1);
    EXPECT_EQ(rows(db()), (QStringList{"2:A1|INE001A01036|S1|50", "5:A2|INE001A01036|S1|20",
                                       "6:A1|INE001A01036|S9|70"}));

    // Keep the first line of each client and ISIN by record number, whatever the row ids.
    db().exec("DELETE FROM STOCK_TEMP WHERE REC > (SELECT MIN(t.REC) FROM STOCK_TEMP t"
              " WHERE t.CCODE = STOCK_TEMP.CCODE AND t.ISIN_CODE = STOCK_TEMP.ISIN_CODE)");
    EXPECT_EQ(rows(db()), (QStringList{"2:A1|INE001A01036|S1|50", "5:A2|INE001A01036|S1|20"}));

    o.recordNumberColumn = "CCODE";
    EXPECT_THROW(BulkLoader(db(), o), DbError);  // not a number column
    o.recordNumberColumn = "NO_SUCH";
    EXPECT_THROW(BulkLoader(db(), o), DbError);
}

TEST_P(BulkLoaderImportTest, ARejectedRecordAbortsTheImportAndTheLogGivesTheReasons)
{
    db().ensureOwner("SYSADM");
    ddl::createTable(db(), "SYSADM", "DONE", "N NUMBER(5)");
    EXPECT_EQ(BulkLoader(db(), importOptions()).load(file("OLD,INE009A01012,S,1\n")).loaded, 1);

    const QString path = file("A1,INE001A01036,S1,10\n"
                              "A2,INE002A01018,S2,ten\n"
                              "A3,INE003A01014,S3,30\n"
                              "A4567890123,INE004A01012,S4,40\n"
                              "A5,\"INE005A01010,S5,50\n"
                              "A6,INE006A01018,caf\xe9,60\n");
    const QString logPath = dir.filePath("imp.log");
    {
        Transaction tx(db());
        db().exec("INSERT INTO SYSADM.DONE (N) VALUES (1)");
        const BulkLoadReport r = BulkLoader(db(), importOptions()).load(path);
        EXPECT_TRUE(r.aborted);
        EXPECT_EQ(r.loaded, 0);
        EXPECT_EQ(r.rejected, 3);
        ASSERT_EQ(r.rejections.size(), 3u);
        EXPECT_EQ(r.rejections[0].line, 2);
        EXPECT_EQ(r.rejections[1].line, 4);
        EXPECT_EQ(r.rejections[2].line, 5);
        // Nothing of the load stays, the truncation included; the caller's transaction goes on.
        EXPECT_EQ(rows(db()), (QStringList{"1:OLD|INE009A01012|S|1"}));
        db().exec("INSERT INTO SYSADM.DONE (N) VALUES (2)");
        EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.DONE").toInt(), 2);
        writeBulkLoadLog(logPath, path, "STOCK_TEMP", r);
        // Not committed: the import is rolled back.
    }
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.DONE").toInt(), 0);

    auto logText = [&] {
        QFile log(logPath);
        EXPECT_TRUE(log.open(QIODevice::ReadOnly));
        return QString::fromUtf8(log.readAll());
    };
    const QString text = logText();
    for (const QString& part : {QString("Data file: " + path + "\nTable: STOCK_TEMP\n"),
                                QString("Total logical records read: 6\n"),
                                QString("Total logical records loaded: 0\n"),
                                QString("Total logical records rejected: 3\n"), QString("aborted"),
                                QString("Record 2: Rejected - column STOCK: \"ten\" is not a number\n"
                                        "A2,INE002A01018,S2,ten\n"),
                                QString("Record 4: Rejected - column CCODE: \"A4567890123\" is longer than 10"),
                                QString("Record 5: Rejected - field 2 has no closing \"\nA5,\"INE005A01010,S5,50\n")})
        EXPECT_TRUE(text.contains(part)) << part.toStdString() << "\n---\n" << text.toStdString();
    EXPECT_FALSE(text.contains("A1,INE001A01036"));

    // The same options load a clean file whole.
    const BulkLoadReport clean = BulkLoader(db(), importOptions()).load(file("A1,INE001A01036,S1,10\n"));
    EXPECT_FALSE(clean.aborted);
    EXPECT_EQ(rows(db()), (QStringList{"1:A1|INE001A01036|S1|10"}));
    writeBulkLoadLog(logPath, path, "STOCK_TEMP", clean);
    EXPECT_TRUE(logText().contains("Total logical records loaded: 1\n"));
    EXPECT_FALSE(logText().contains("Rejected"));
}

TEST_P(BulkLoaderImportTest, EnclosureTrimAndTrailingNullColumns)
{
    const struct {
        const char* line;
        const char* row;     // REC:CCODE|ISIN|SCRIP|STOCK; empty: rejected
        const char* reason;  // part of the reason when rejected
    } cases[] = {
        {"A1,INE001A01036,S1,10", "1:A1|INE001A01036|S1|10", ""},
        {"  A1 ,  INE001A01036 , S1 ,  10  ", "1:A1|INE001A01036|S1|10", ""},
        {"\"A1\",\"INE001A01036\",\"S1\",\"10\"", "1:A1|INE001A01036|S1|10", ""},
        {" \" A1 \" ,INE001A01036,\"X,Y\",10", "1:A1|INE001A01036|X,Y|10", ""},
        {"\"A\"\"1\",INE001A01036,S1,1.5", "1:A\"1|INE001A01036|S1|1.5", ""},
        {"A1,INE001A01036", "1:A1|INE001A01036||", ""},
        {"A1", "1:A1|||", ""},
        {"A1,,,7", "1:A1|||7", ""},
        {"A1,INE001A01036,S1,10,more,fields", "1:A1|INE001A01036|S1|10", ""},
        {"CCODE,ISIN,SCRIP,QTY", "", "not a number"},
        {"A1,\"INE001A01036,S1,10", "", "no closing"},
        {"A1,\"INE001A01036\"X,S1,10", "", "text after its closing"},
        {"A12345678901,INE001A01036,S1,10", "", "longer than 10"},
        {"A1,INE001A010361,S1,10", "", "longer than 12"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const BulkLoadReport r = BulkLoader(db(), importOptions()).load(file(QByteArray(c.line) + "\r\n"));
        if (*c.row) {
            EXPECT_EQ(r.loaded, 1);
            EXPECT_EQ(rows(db()), QStringList{QString::fromUtf8(c.row)});
        } else {
            EXPECT_TRUE(r.aborted);
            ASSERT_EQ(r.rejections.size(), 1u);
            EXPECT_TRUE(r.rejections[0].reason.contains(c.reason)) << r.rejections[0].reason.toStdString();
        }
    }
}

TAMVEX_ON_ENGINES(BulkLoaderImportTest);

}  // namespace
}  // namespace tamvex
