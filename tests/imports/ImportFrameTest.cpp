// The reader frame: amounts, fields, the lines of a file with their numbers and progress,
// and the one transaction of an import.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cmath>

#include "ImportFixture.h"
#include "core/session/Settings.h"
#include "platform/db/Ddl.h"

using namespace tamvex;
using tamvex::test::ImportTest;

TEST(ImportAmounts, PlainDecimalNumbersOnly)
{
    const struct {
        const char* text;
        double value;  // NAN: no value; INFINITY: refused
    } cases[] = {
        {"1250.50", 1250.5}, {"  -12 ", -12}, {"+3.", 3}, {".5", 0.5}, {"0000042", 42}, {"", NAN},   {"    ", NAN},
        {"0.1", 0.1}, {"-.000001", -0.000001}, {"1000000000000000000000000000000000000000000000000000000000000000000000", 1e69},
        {"1,250", INFINITY}, {"12-", INFINITY}, {"abc", INFINITY}, {"1.2.3", INFINITY}, {"-", INFINITY}, {"(5)", INFINITY},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromLatin1(c.text);
        if (std::isinf(c.value)) {
            EXPECT_THROW(kit::parseAmount(text), kit::ImportError) << c.text;
            continue;
        }
        const std::optional<double> got = kit::parseAmount(text);
        if (std::isnan(c.value)) EXPECT_FALSE(got) << c.text;
        else EXPECT_EQ(got.value_or(-999), c.value) << c.text;
    }
}

TEST(ImportFields, CutAtEverySeparatorWithoutQuoting)
{
    std::vector<QStringView> f;
    const QString line = QStringLiteral("a||\"b|c\"|");
    kit::splitFields(line, QLatin1Char('|'), f);
    ASSERT_EQ(f.size(), 5u);
    EXPECT_EQ(f[2], QLatin1String("\"b"));
    EXPECT_EQ(f[4], QLatin1String(""));
    const QString empty;
    kit::splitFields(empty, QLatin1Char(','), f);
    EXPECT_EQ(f.size(), 1u);
    try {
        kit::field(f, 3);
        FAIL();
    } catch (const kit::ImportError& e) {
        EXPECT_EQ(e.text(), "field 3 is missing (the line has 1 fields)");
    }
}

class ImportLinesTest : public ::testing::Test {
protected:
    ImportLinesTest() : settings_(dir_.filePath("tamvex.ini")), session_(ui_, settings_) {}
    QString write(const QByteArray& bytes)
    {
        const QString p = dir_.filePath("lines.txt");
        QFile f(p);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return p;
    }
    QTemporaryDir dir_;
    ScriptedUi ui_;
    Settings settings_;
    Session session_;
};

TEST_F(ImportLinesTest, Windows1252LinesWithTheirNumbers)
{
    const QString p = write("HEADER\r\n\r\nC\x80" "D,r\xe9sum\xe9\nlast");
    struct Seen {
        qint64 line;
        QString text;
    };
    std::vector<Seen> seen;
    kit::ImportLines lines(session_, p, {true, true, {}});
    std::vector<qint64> numbers;
    const qint64 records = lines.forEach([&](const QString& l) {
        seen.push_back({lines.lineNumber(), l});
        return true;
    });
    EXPECT_EQ(records, 2);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].line, 3);
    EXPECT_EQ(seen[0].text, QString::fromUtf8("C€D,résumé"));
    EXPECT_EQ(seen[1].line, 4);
    EXPECT_EQ(seen[1].text, "last");

    // Kept empty lines are records too; the reader may stop early.
    kit::ImportLines all(session_, p, {false, false, {}});
    QStringList got;
    all.forEach([&](const QString& l) {
        got << l;
        return got.size() < 2;
    });
    EXPECT_EQ(got, (QStringList{"HEADER", ""}));
}

TEST_F(ImportLinesTest, AnErrorNamesItsLine)
{
    const QString p = write("a\nb\n\nc\n");
    kit::ImportLines lines(session_, p, {});
    try {
        lines.forEach([](const QString& l) {
            if (l == QLatin1String("c")) throw DbError("value too long for type character varying(4000)");
            return true;
        });
        FAIL();
    } catch (const kit::ImportError& e) {
        // The database's own text goes to the log, not to the user.
        EXPECT_EQ(e.text(), "Line 4: the database could not store this line; nothing of this file was stored");
    }
}

TEST_F(ImportLinesTest, ProgressEveryThousandRecords)
{
    QByteArray bytes;
    for (int i = 0; i < 2500; ++i) bytes += "line " + QByteArray::number(i) + "\r\n";
    const QString p = write(bytes);
    std::vector<qint64> shown;
    {
        kit::ImportLines lines(session_, p, {false, true, [&](qint64 n) { shown.push_back(n); }});
        lines.forEach([](const QString&) { return true; });
        EXPECT_TRUE(ui_.progressOpen);
    }
    EXPECT_EQ(shown, (std::vector<qint64>{1000, 2000, 2500}));
    EXPECT_EQ(ui_.progressStarts, 1);
    EXPECT_EQ(ui_.progressDone, qint64(bytes.size()));
    EXPECT_FALSE(ui_.progressOpen);
}

class ImportRun : public ImportTest {};

TEST_P(ImportRun, CommitsOnlyAFileThatGaveRows)
{
    ddl::createTable(db(), "SYSADM", "RUN_ROWS", "N NUMBER(5)");
    db().exec("INSERT INTO SYSADM.RUN_ROWS (N) VALUES (1)");
    auto body = [&](qint64 rows, bool fail) {
        return [&, rows, fail]() -> qint64 {
            s().db().exec("DELETE FROM SYSADM.RUN_ROWS");
            for (qint64 i = 0; i < rows; ++i) s().db().exec("INSERT INTO SYSADM.RUN_ROWS (N) VALUES (:N)", {{"N", 10 + i}});
            if (fail) throw kit::ImportError("Line 2: bad");
            return rows;
        };
    };
    EXPECT_EQ(kit::runImport(s(), "MG01", body(0, false)), kit::ImportStatus::NothingImported);
    EXPECT_EQ(rows("SELECT N FROM SYSADM.RUN_ROWS"), QStringList{"1"});
    EXPECT_THROW(kit::runImport(s(), "MG01", body(2, true)), kit::ImportError);
    EXPECT_EQ(rows("SELECT N FROM SYSADM.RUN_ROWS"), QStringList{"1"});
    EXPECT_EQ(kit::runImport(s(), "MG01", body(2, false)), kit::ImportStatus::Imported);
    EXPECT_EQ(rows("SELECT N FROM SYSADM.RUN_ROWS ORDER BY N"), (QStringList{"10", "11"}));
    EXPECT_EQ(ui().messages, (std::vector<Shown>{test::nothingImported("MG01"), test::kImported}));
    EXPECT_FALSE(ui().busyNow);
}

TAMVEX_ON_ENGINES(ImportRun);
