#include <gtest/gtest.h>

#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <map>

#include "platform/db/BulkLoader.h"
#include "platform/db/Db.h"
#include "platform/db/Ddl.h"
#include "support/Engines.h"
#include "support/FileModes.h"

namespace tamvex {
namespace {

class BulkLoaderTest : public test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        db().ensureOwner("SYSADM");
        ddl::createTable(db(), "SYSADM", "STOCK_TEMP",
                         "CCODE VARCHAR2(10), ISIN_CODE VARCHAR2(12), ORGSCRIP_CD VARCHAR2(10), "
                         "SCRIP_CD VARCHAR2(10), STOCK NUMBER");
    }

    QString file(const QByteArray& content)
    {
        const QString path = dir.filePath(QString("in%1.csv").arg(++files));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        return path;
    }

    // The transfer file layout: client, ISIN, scrip, quantity, optionally enclosed by ".
    BulkLoadOptions transferOptions()
    {
        BulkLoadOptions o;
        o.owner = "SYSADM";
        o.table = "STOCK_TEMP";
        o.fields = {LoadField("CCODE"), LoadField("ISIN_CODE"), LoadField("ORGSCRIP_CD"), LoadField("STOCK")};
        o.enclosure = '"';
        o.trimAll = true;
        return o;
    }

    QTemporaryDir dir;
    int files = 0;
};

TEST_P(BulkLoaderTest, RejectsBadLinesWithReasonsAndLoadsTheRest)
{
    const QString path = file(
        "CCODE,ISIN,SCRIP,QTY\r\n"                // 1 header, skipped
        "A001,INE001A01036,RELIANCE,100\r\n"      // 2
        "\"A002\",\"INE002A01018\",\"X,Y\",50.5\r\n"  // 3 a separator inside quotes
        "A003,INE003A01014,TCS\r\n"               // 4 too few fields
        "A004,\"INE004A01012,INFY,10\r\n"         // 5 unclosed quote
        "A005,INE005A01010,WIPRO,abc\r\n"         // 6 text in a number column
        "A0060000000,INE006A01018,SBI,5\r\n"      // 7 longer than CCODE's 10
        " A007 , INE007A01016 ,\"R\"\"X\", 7 \r\n"  // 8 blanks trimmed, doubled quote
        "A008,INE008A01014,caf\xe9,8,extra,fields\n"  // 9 Windows-1252; extra fields not loaded
        "A009,INE009A01012,HDFC,-1.5E2\n");       // 10 an exponent
    BulkLoadOptions o = transferOptions();
    o.skip = 1;
    o.badFile = dir.filePath("imp.bad");
    const BulkLoadReport r = [&] {
        const test::UmaskScope umask(022);
        return BulkLoader(db(), o).load(path);
    }();
    EXPECT_EQ(test::modeOf(o.badFile), mode_t(0600));  // the file's lines: the user's alone

    EXPECT_EQ(r.lines, 10);
    EXPECT_EQ(r.skipped, 1);
    EXPECT_EQ(r.loaded, 5);
    EXPECT_EQ(r.rejected, 4);
    ASSERT_EQ(r.rejections.size(), 4u);
    const struct {
        qint64 line;
        const char* reasonPart;
    } expected[] = {{4, "too few fields"}, {5, "no closing"}, {6, "not a number"}, {7, "longer than 10"}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(r.rejections[i].line, expected[i].line);
        EXPECT_TRUE(r.rejections[i].reason.contains(expected[i].reasonPart)) << r.rejections[i].reason.toStdString();
    }
    EXPECT_EQ(r.rejections[2].text, "A005,INE005A01010,WIPRO,abc");

    QFile bad(o.badFile);
    ASSERT_TRUE(bad.open(QIODevice::ReadOnly));
    const QByteArray badText = bad.readAll();
    EXPECT_TRUE(badText.contains("Line 5: field 2 has no closing \"\nA004,\"INE004A01012,INFY,10\n")) << badText.constData();
    EXPECT_TRUE(badText.contains("\nA0060000000,INE006A01018,SBI,5\n"));
    EXPECT_FALSE(badText.contains("A001"));

    const auto rows = db().rows("SELECT CCODE, ISIN_CODE, ORGSCRIP_CD, STOCK FROM SYSADM.STOCK_TEMP ORDER BY CCODE");
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0].text(0), "A001");
    EXPECT_EQ(rows[0].num(3), 100);
    EXPECT_EQ(rows[1].text(2), "X,Y");
    EXPECT_EQ(rows[1].num(3), 50.5);
    EXPECT_EQ(rows[2].text(0), "A007");
    EXPECT_EQ(rows[2].text(1), "INE007A01016");
    EXPECT_EQ(rows[2].text(2), "R\"X");
    EXPECT_EQ(rows[2].num(3), 7);
    EXPECT_EQ(rows[3].text(2), QString::fromUtf8("café"));
    EXPECT_EQ(rows[4].num(3), -150);
}

TEST_P(BulkLoaderTest, TrailingNullColumnsDatesConstantsAndLineFilter)
{
    ddl::createTable(db(), "SYSADM", "HOLD_TEMP",
                     "HDATE DATE, INST_ID VARCHAR2(50), ISIN_DESC VARCHAR2(20), QTY NUMBER(14,2), "
                     "TRADEDATE DATE, TEMP1 VARCHAR2(10)");
    BulkLoadOptions o;
    o.owner = "SYSADM";
    o.table = "HOLD_TEMP";
    o.fields = {LoadField("INST_ID", LoadField::Type::FromTable, {}, true), LoadField("ISIN_DESC"),
                LoadField("QTY"), LoadField("TRADEDATE", LoadField::Type::Date, "DD MON YYYY"), LoadField("TEMP1")};
    o.constants = {{"HDATE", QDate(2026, 12, 5)}};
    o.enclosure = '"';
    o.trailingNullCols = true;
    o.skip = 1;
    o.lineFilter = [](QByteArray& line) { line.replace('\'', ' '); };
    const QString path = file("header line, never loaded\n"
                              "I1,O'NEIL,1.005,05 Dec 2026,T\n"   // apostrophe to blank; rounded to 2 places
                              "I2,SHORT\n"                       // trailing fields NULL
                              "\n"                               // a blank line: a row with the constant only
                              "I4,BADDATE,1,31 Feb 2026\n"       // no such day
                              "I5,BIG,1234567890123.5,1 jan 2024\n"  // more than 12 whole digits
                              "I6,NEG,-2.345,07 AUG 2024\n");
    const BulkLoadReport r = BulkLoader(db(), o).load(path);
    EXPECT_EQ(r.loaded, 4);
    EXPECT_EQ(r.rejected, 2);
    ASSERT_EQ(r.rejections.size(), 2u);
    EXPECT_EQ(r.rejections[0].line, 5);
    EXPECT_TRUE(r.rejections[0].reason.contains("not a date"));
    EXPECT_EQ(r.rejections[1].line, 6);
    EXPECT_TRUE(r.rejections[1].reason.contains("too large"));

    const auto rows = db().rows(
        "SELECT HDATE, INST_ID, ISIN_DESC, QTY, TRADEDATE, TEMP1 FROM SYSADM.HOLD_TEMP ORDER BY INST_ID NULLS LAST");
    ASSERT_EQ(rows.size(), 4u);
    for (const Row& row : rows)
        EXPECT_EQ(row.date(0), QDate(2026, 12, 5));
    EXPECT_EQ(rows[0].text(2), "O NEIL");
    EXPECT_EQ(rows[0].text(3), "1.01");
    EXPECT_EQ(rows[0].date(4), QDate(2026, 12, 5));
    EXPECT_EQ(rows[0].text(5), "T");
    EXPECT_EQ(rows[1].text(1), "I2");
    EXPECT_TRUE(rows[1].isNull(3));
    EXPECT_TRUE(rows[1].isNull(4));
    EXPECT_EQ(rows[2].text(1), "I6");
    EXPECT_EQ(rows[2].text(3), "-2.35");  // half away from zero
    EXPECT_EQ(rows[2].date(4), QDate(2024, 8, 7));
    EXPECT_TRUE(rows[3].isNull(1));  // the blank line
}

TEST_P(BulkLoaderTest, NumbersAreReadExactlyAndRoundedToTheColumnScale)
{
    ddl::createTable(db(), "SYSADM", "AMOUNTS", "LINE NUMBER(5), AMOUNT NUMBER(15,4), QTY NUMBER");
    const struct {
        const char* text;
        bool loaded;
        double amount;
    } cases[] = {
        {"1e3", true, 1000},        {".5", true, 0.5},           {"-0", true, 0},
        {"007.50", true, 7.5},      {" +12 ", true, 12},         {"2.00005", true, 2.0001},
        {"-2.00005", true, -2.0001}, {"0.00004", true, 0},       {"12345678901.0001", true, 12345678901.0001},
        {"99999999999.99995", false, 0},  // rounds to twelve whole digits: too large
        {"1,234", false, 0},        {"1e", false, 0},            {"--1", false, 0},
        {"1.2.3", false, 0},        {"12e-2", true, 0.12},
    };
    QByteArray content;
    int line = 0;
    for (const auto& c : cases)
        content += QByteArray::number(++line) + ",\"" + c.text + "\",123456789012345678901234567890\n";
    BulkLoadOptions o;
    o.owner = "SYSADM";
    o.table = "AMOUNTS";
    o.fields = {LoadField("LINE"), LoadField("AMOUNT"), LoadField("QTY")};
    o.enclosure = '"';
    const BulkLoadReport r = BulkLoader(db(), o).load(file(content));
    std::map<int, double> stored;
    for (const Row& row : db().rows("SELECT LINE, AMOUNT FROM SYSADM.AMOUNTS"))
        stored[int(row.i64(0))] = row.num(1);
    line = 0;
    for (const auto& c : cases) {
        ++line;
        SCOPED_TRACE(c.text);
        ASSERT_EQ(stored.count(line), c.loaded ? 1u : 0u);
        if (c.loaded) {
            EXPECT_NEAR(stored[line], c.amount, 1e-9);
        }
    }
    EXPECT_EQ(r.rejected, 5);
    if (engine() == Engine::Postgres) {  // exact beyond a double's digits
        EXPECT_EQ(db().scalar("SELECT MAX(CAST(QTY AS VARCHAR(40))) FROM SYSADM.AMOUNTS").toString(),
                  "123456789012345678901234567890");
    }
}

TEST_P(BulkLoaderTest, ANumberOfAColumnWithoutScaleIsStoredInItsPlainForm)
{
    // A column of a declared scale takes the file's text; one without keeps what it is given,
    // so it gets the number written plainly, the same on both engines.
    ddl::createTable(db(), "SYSADM", "PLAIN", "N NUMBER(5), FREE NUMBER, SCALED NUMBER(12,2)");
    BulkLoadOptions o;
    o.owner = "SYSADM";
    o.table = "PLAIN";
    o.fields = {LoadField("N"), LoadField("FREE"), LoadField("SCALED")};
    const BulkLoadReport r = BulkLoader(db(), o).load(file("1,007.50,007.505\n2,+12,-0\n3,1E2,1E2\n"));
    EXPECT_EQ(r.loaded, 3);
    QStringList free, scaled;
    for (const Row& row : db().rows("SELECT CAST(FREE AS VARCHAR(40)), SCALED FROM SYSADM.PLAIN ORDER BY N")) {
        free << row.text(0);
        scaled << QString::number(row.num(1), 'f', 2);
    }
    EXPECT_EQ(free, (QStringList{"7.5", "12", "100"}));
    EXPECT_EQ(scaled, (QStringList{"7.51", "0.00", "100.00"}));
}

TEST_P(BulkLoaderTest, AllEmptyRecordsAreDiscardedAndNoBadFileIsLeft)
{
    const QString badFile = dir.filePath("imp.bad");
    QFile old(badFile);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("from an earlier load\n");
    old.close();
    BulkLoadOptions o = transferOptions();
    o.trailingNullCols = true;
    o.badFile = badFile;
    const BulkLoadReport r = BulkLoader(db(), o).load(file("A001,INE001A01036,REL,1\n\n,,,\nA002\n"));
    EXPECT_EQ(r.loaded, 2);
    EXPECT_EQ(r.discarded, 2);
    EXPECT_EQ(r.rejected, 0);
    EXPECT_FALSE(QFile::exists(badFile));
}

TEST_P(BulkLoaderTest, EmptyLinesCanBeSkipped)
{
    BulkLoadOptions o = transferOptions();
    o.skipEmptyLines = true;
    o.constants = {{"SCRIP_CD", "X"}};
    const BulkLoadReport r = BulkLoader(db(), o).load(file("\r\nA001,INE001A01036,REL,1\r\n\n \nA002,I,R,2\n\n"));
    EXPECT_EQ(r.loaded, 2);
    EXPECT_EQ(r.skipped, 3);
    EXPECT_EQ(r.rejected, 1);  // a line of blanks is a record
    EXPECT_EQ(r.rejections.at(0).line, 4);
}

TEST_P(BulkLoaderTest, ByteOrderMarkIsDroppedNulBytesAreRejectedUtf16IsRead)
{
    BulkLoadOptions o = transferOptions();
    o.truncate = true;
    o.trailingNullCols = true;
    auto codes = [&] {
        QStringList out;
        for (const Row& row : db().rows("SELECT CCODE FROM SYSADM.STOCK_TEMP ORDER BY CCODE")) out << row.text(0);
        return out;
    };

    // A file saved as "CSV UTF-8" has a mark before its first code.
    BulkLoadReport r = BulkLoader(db(), o).load(file("\xEF\xBB\xBF\"A001\",INE001A01036,REL,1\nA002,INE002A01018,TCS,2\n"));
    EXPECT_EQ(r.loaded, 2);
    EXPECT_EQ(r.rejected, 0);
    EXPECT_EQ(codes(), (QStringList{"A001", "A002"}));

    // A NUL byte rejects its record, with the reason; the others load.
    r = BulkLoader(db(), o).load(file(QByteArray("A003,INE003A01014,INFY,3\nA0") + '\0' +
                                      "4,INE004A01012,WIPRO,4\nA005,INE005A01010,HD" + '\0' + "FC,5\n"));
    EXPECT_EQ(r.loaded, 1);
    EXPECT_EQ(r.rejected, 2);
    ASSERT_EQ(r.rejections.size(), 2u);
    EXPECT_EQ(r.rejections[0].line, 2);
    EXPECT_EQ(r.rejections[0].reason, "the line holds a NUL byte");
    EXPECT_EQ(r.rejections[1].line, 3);
    EXPECT_EQ(codes(), (QStringList{"A003"}));

    // UTF-16, with or without its mark, is read as the text it holds; a blank line is empty.
    const QString text = QString::fromUtf8("CODES\r\nA006,INE006A01018,SBI₹,6\r\n\r\nA007,INE007A01016,ITC,7\r\n");
    QStringEncoder le(QStringEncoder::Utf16LE), be(QStringEncoder::Utf16BE);
    const QByteArray utf16LE = le(text), utf16BE = be(text);
    for (const QByteArray& bytes : {"\xFF\xFE" + utf16LE, "\xFE\xFF" + utf16BE, utf16LE}) {
        o.skip = 1;
        r = BulkLoader(db(), o).load(file(bytes));
        EXPECT_EQ(r.lines, 4);
        EXPECT_EQ(r.loaded, 2);
        EXPECT_EQ(r.discarded, 1);
        EXPECT_EQ(r.rejected, 0);
        EXPECT_EQ(codes(), (QStringList{"A006", "A007"}));
        EXPECT_EQ(db().scalar("SELECT ORGSCRIP_CD FROM SYSADM.STOCK_TEMP WHERE CCODE = 'A006'").toString(),
                  QString::fromUtf8("SBI₹"));
    }
}

TEST_P(BulkLoaderTest, FailedLoadLeavesTheTableAsItWas)
{
    ddl::createTable(db(), "SYSADM", "KEYED", "CODE VARCHAR2(10) PRIMARY KEY, AMOUNT NUMBER(10,2)");
    db().exec("INSERT INTO SYSADM.KEYED (CODE, AMOUNT) VALUES ('OLD1', 1)");
    db().exec("INSERT INTO SYSADM.KEYED (CODE, AMOUNT) VALUES ('OLD2', 2)");
    BulkLoadOptions o;
    o.owner = "SYSADM";
    o.table = "KEYED";
    o.fields = {LoadField("CODE"), LoadField("AMOUNT")};
    o.truncate = true;
    // The third line repeats the first line's key: the database refuses it.
    const QString path = file("K1,10\nK2,20\nK1,30\nK4,40\n");
    auto contents = [&] {
        QStringList out;
        for (const Row& row : db().rows("SELECT CODE, AMOUNT FROM SYSADM.KEYED ORDER BY CODE"))
            out << row.text(0) + "=" + row.text(1);
        return out;
    };
    EXPECT_THROW(BulkLoader(db(), o).load(path), DbError);
    EXPECT_EQ(contents(), (QStringList{"OLD1=1", "OLD2=2"}));

    // Inside the caller's transaction only the load is undone.
    {
        Transaction tx(db());
        db().exec("INSERT INTO SYSADM.KEYED (CODE, AMOUNT) VALUES ('MINE', 3)");
        EXPECT_THROW(BulkLoader(db(), o).load(path), DbError);
        tx.commit();
    }
    EXPECT_EQ(contents(), (QStringList{"MINE=3", "OLD1=1", "OLD2=2"}));

    // A clean file replaces the rows.
    const BulkLoadReport r = BulkLoader(db(), o).load(file("K1,10\nK2,20.555\n"));
    EXPECT_EQ(r.loaded, 2);
    EXPECT_EQ(contents(), (QStringList{"K1=10", "K2=20.56"}));
}

TEST_P(BulkLoaderTest, RefusesUnknownTablesColumnsAndFiles)
{
    BulkLoadOptions o = transferOptions();
    o.table = "NO_SUCH_TABLE";
    EXPECT_THROW(BulkLoader(db(), o), DbError);
    o = transferOptions();
    o.fields.push_back(LoadField("NO_SUCH_COLUMN"));
    EXPECT_THROW(BulkLoader(db(), o), DbError);
    o = transferOptions();
    o.fields[0].column = "CCODE; DROP TABLE X";
    EXPECT_THROW(BulkLoader(db(), o), DbError);
    EXPECT_THROW(BulkLoader(db(), transferOptions()).load(dir.filePath("missing.csv")), DbError);
}

TAMVEX_ON_ENGINES(BulkLoaderTest);

}  // namespace
}  // namespace tamvex
