// The last-trade-date import and the outside system's holding and financial files.
#include <gtest/gtest.h>

#include "ImportFixture.h"
#include "core/import/ImportFields.h"
#include "platform/io/Csv.h"
#include "imports/api/ApiFiles.h"
#include "imports/trades/LastTradeDates.h"

using namespace tamvex;
using tamvex::test::ImportTest;

class LastTradeDates : public ImportTest {
protected:
    QStringList settled() { return rows("SELECT CODE, TRADE_DATE FROM SYSADM.COM_SETTLED_CLIENTS ORDER BY CODE, TRADE_DATE"); }
};

TEST_P(LastTradeDates, TheFileReplacesTheWholeTable)
{
    db().exec("INSERT INTO SYSADM.COM_SETTLED_CLIENTS (CODE, TRADE_DATE) VALUES ('OLD', :D)", {{"D", QDate(2024, 1, 2)}});
    const QString f = file("max.csv", {"C001,01-01-2024", "C001,05-12-2026,ignored", "", "C002,5-1-2026", " C003,31-03-2026",
                                       "C002, 05-01-2026 ", ""});
    // The rows carry their own dates: the box's date is not used, but it must be one.
    for (const char* box : {"", "31-02-2026"}) {
        EXPECT_EQ(importError([&] { MAX_TRDATE(s(), request(f, box)); }),
                  *box ? "Date: \"31-02-2026\" is not a dd-mm-yyyy date" : "Date is Missing!");
        EXPECT_EQ(settled(), QStringList{"OLD|2024-01-02"});
    }
    EXPECT_EQ(MAX_TRDATE(s(), request(f, "01-01-2020")), kit::ImportStatus::Imported);
    EXPECT_EQ(settled(), (QStringList{" C003|2026-03-31", "C001|2026-12-05", "C002|2026-01-05", "C002|2026-01-05"}));
    EXPECT_EQ(records_.back(), 4);
    const QStringList before = settled();

    const struct {
        QStringList file;
        const char* error;  // empty: nothing imported
    } cases[] = {
        {{"h", "C004,01-02-2026", "C005"}, "bad.csv, line 3, Trade Date: is missing (the line has 1 fields)"},
        {{"h", "C004,01-02-2026", "C005,31-02-2026"}, "bad.csv, line 3, Trade Date: \"31-02-2026\" is not a date (dd-mm-yyyy or d-m-yyyy)"},
        {{"h", "C004,"}, "bad.csv, line 2, Trade Date: is blank"},
        {{"h", "C004,01-01-1899"}, "bad.csv, line 2, Trade Date: \"01-01-1899\" is not a date (dd-mm-yyyy or d-m-yyyy)"},
        {{"h", " ,01-02-2026"}, "bad.csv, line 2, Client Code: is blank"},
        {{"h", "\"C004,01-02-2026"}, "bad.csv, line 2, Client Code: \"\"C004\" opens a quote that is never closed"},
        {{"h", "C0123456789012345678901234,01-02-2026"},
         "bad.csv, line 2, Client Code: \"C0123456789012345678901234\" is longer than 25 characters"},
        {{"header only"}, ""},
        {{"h", "", ""}, ""},
        {{}, ""},
    };
    for (const auto& c : cases) {
        ui().clearShown();
        const QString bad = file("bad.csv", c.file);
        if (*c.error) EXPECT_EQ(importError([&] { MAX_TRDATE(s(), request(bad)); }), QString::fromLatin1(c.error));
        else {
            EXPECT_EQ(MAX_TRDATE(s(), request(bad)), kit::ImportStatus::NothingImported);
            EXPECT_EQ(ui().messages, (std::vector<Shown>{{kit::noDataLinesText(bad), "Validate", Icon::Information}}));
        }
        EXPECT_EQ(settled(), before);
    }
}

class ApiFiles : public ImportTest {
protected:
    void SetUp() override
    {
        ImportTest::SetUp();
        ensureApiTables(s());
    }
    QStringList hold() { return rows("SELECT A, B, C, F, M, N FROM SYSADM.API_HOLD ORDER BY B, A"); }
    // The line with empty fields added up to the layout's n.
    static QString padded(const QString& line, int n) { return line + QString(n - int(Csv::split(line).size()), ','); }
};

TEST_P(ApiFiles, ReplaceTheRowsOfTheDate)
{
    ASSERT_EQ(HOLD(s(), request(file("old.csv", {"header", padded("C2,14-06-2024", 14)}), "14-06-2024")), kit::ImportStatus::Imported);
    QStringList thirty{"C9", "15-06-2024"};
    for (int i = 3; i <= 30; ++i) thirty << QStringLiteral("f%1").arg(i);
    const QString f = file("hold.csv", {"header", padded("C1,15-06-2024,INE1, x ,5,ADITYA \"STEEL\" LTD", 14), thirty.join(','),
                                        padded("C3,15-06-2024,INE3,,,\"SCRIP, \"\"A\"\" LTD\"", 14)});
    EXPECT_EQ(HOLD(s(), request(f)), kit::ImportStatus::Imported);
    const QStringList once{"C2|14-06-2024|~|~|~|~", "C1|15-06-2024|INE1|ADITYA \"STEEL\" LTD|~|~", "C3|15-06-2024|INE3|SCRIP, \"A\" LTD|~|~",
                           "C9|15-06-2024|f3|f6|f13|f14"};
    EXPECT_EQ(hold(), once);
    EXPECT_EQ(HOLD(s(), request(f)), kit::ImportStatus::Imported);  // the date's rows replaced, the other date's kept
    EXPECT_EQ(hold(), once);

    // The financial file goes to its own table, 26 columns.
    QStringList fin{"F1", "15-06-2024"};
    for (int i = 3; i <= 27; ++i) fin << QString::number(i);
    EXPECT_EQ(FIN(s(), request(file("fin.csv", {"header", fin.join(',')}))), kit::ImportStatus::Imported);
    EXPECT_EQ(rows("SELECT A, E, Z FROM SYSADM.API_FIN"), QStringList{"F1|5|26"});
}

TEST_P(ApiFiles, RefusedOrFailedImportsChangeNothing)
{
    ASSERT_EQ(HOLD(s(), request(file("ok.csv", {"header", padded("C1,15-06-2024,x", 14)}))), kit::ImportStatus::Imported);
    QStringList fin{"F1", "15-06-2024"};
    for (int i = 3; i <= 26; ++i) fin << QString::number(i);
    ASSERT_EQ(FIN(s(), request(file("fin.csv", {"header", fin.join(',')}))), kit::ImportStatus::Imported);
    const auto both = [&] { return hold() + rows("SELECT A, B, Z FROM SYSADM.API_FIN ORDER BY A"); };
    const QStringList before = both();
    ui().clearShown();
    EXPECT_EQ(HOLD(s(), request(path("ok.csv"), "")), kit::ImportStatus::Refused);
    EXPECT_EQ(HOLD(s(), request(path("none.csv"))), kit::ImportStatus::FileMissing);
    EXPECT_EQ(HOLD(s(), request(path("ok.csv"), "31-02-2024")), kit::ImportStatus::Refused);
    EXPECT_EQ(ui().messages, (std::vector<Shown>{{"Date is Missing!", "Validate", Icon::Information}, test::kFileMissing,
                                                 {"Invalid Date", "Validate", Icon::Information}}));

    const QString holding = test::fields(14, ',', {{1, "C2"}, {2, "15-06-2024"}, {3, "INE1"}});
    const QString financial = test::fields(26, ',', {{1, "C2"}, {2, "15-06-2024"}, {26, "5"}});
    const struct {
        bool fin;
        QStringList lines;
        QString error;  // empty: the file has no data lines
    } cases[] = {
        {true, {"CLIENT,DATE,ISIN", holding}, "bad.csv, line 2: the line has 14 fields: it looks like a holding file, not a financial file"},
        {false, {"CLIENT,DATE,LEDGER", financial}, "bad.csv, line 2: the line has 26 fields: it looks like a financial file, not a holding file"},
        {false, {"header", padded("C2,15-06-2024", 14), padded(QStringLiteral("C3,15-06-2024,%1").arg(QString(51, 'x')), 14)},
         QStringLiteral("bad.csv, line 3, Field 3 (C): \"%1...\" is longer than 50 characters").arg(QString(40, 'x'))},
        {false, {"header", padded("C2,14-06-2024", 14)}, "bad.csv, line 2, Date (field 2): \"14-06-2024\" is not the Date 15-06-2024"},
        {true, {"header", padded("C2,", 26)}, "bad.csv, line 2, Date (field 2): is blank"},
        {false, {"header", padded(" ,15-06-2024", 14)}, "bad.csv, line 2, Client (field 1): is blank"},
        {false, {"header", "C2,15-06-2024,\"INE1"}, "bad.csv, line 2: field 3 opens a quote that is never closed"},
        // A line short of its layout: another file, or a cut one.
        {true, {"header", padded("C2,15-06-2024", 20)}, "bad.csv, line 2: the line has 20 fields where its layout has 26"},
        {false, {"header", "C2,15-06-2024,INE1"}, "bad.csv, line 2: the line has 3 fields where its layout has 14"},
        {true, {"header"}, ""},
        {false, {"header", "", ""}, ""},
        {true, {}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines.join('/').left(80).toStdString());
        ui().clearShown();
        const QString bad = file("bad.csv", c.lines);
        const auto reader = c.fin ? &FIN : &HOLD;
        if (!c.error.isEmpty()) {
            EXPECT_EQ(importError([&] { reader(s(), request(bad)); }), c.error);
        } else {
            EXPECT_EQ(reader(s(), request(bad)), kit::ImportStatus::NothingImported);
            EXPECT_EQ(ui().messages, (std::vector<Shown>{{kit::noDataLinesText(bad), "Validate", Icon::Information}}));
        }
        EXPECT_EQ(both(), before);
    }
}

TAMVEX_ON_ENGINES(LastTradeDates);
TAMVEX_ON_ENGINES(ApiFiles);
