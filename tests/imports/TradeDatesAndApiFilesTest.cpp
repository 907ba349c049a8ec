// The last-trade-date import and the outside system's holding and financial files.
#include <gtest/gtest.h>

#include "ImportFixture.h"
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
                                       "C002,05-01-2026", ""});
    EXPECT_EQ(MAX_TRDATE(s(), request(f, "")), kit::ImportStatus::Imported);
    EXPECT_EQ(settled(), (QStringList{" C003|2026-03-31", "C001|2026-12-05", "C002|2026-01-05", "C002|2026-01-05"}));
    EXPECT_EQ(records_.back(), 4);
    const QStringList before = settled();

    const struct {
        QStringList file;
        const char* error;  // empty: nothing imported
    } cases[] = {
        {{"h", "C004,01-02-2026", "C005"}, "Line 3: field 2 is missing (the line has 1 fields)"},
        {{"h", "C004,01-02-2026", "C005,31-02-2026"}, "Line 3: TO_DATE: \"31-02-2026\" is not a valid date (DD-MM-YYYY)"},
        {{"h", "C0123456789012345678901234,01-02-2026"},
         "Line 2: CODE \"C0123456789012345678901234\" is longer than 25 characters"},
        {{"header only"}, ""},
        {{}, ""},
    };
    for (const auto& c : cases) {
        ui().clearShown();
        const QString bad = file("bad.csv", c.file);
        if (*c.error) EXPECT_EQ(importError([&] { MAX_TRDATE(s(), request(bad)); }), QString::fromLatin1(c.error));
        else {
            EXPECT_EQ(MAX_TRDATE(s(), request(bad)), kit::ImportStatus::NothingImported);
            EXPECT_EQ(ui().messages, std::vector<Shown>{test::nothingImported("MAXTDATE")});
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
};

TEST_P(ApiFiles, ReplaceTheRowsOfTheDate)
{
    QStringList thirty{"C9", "15-06-2024"};
    for (int i = 3; i <= 30; ++i) thirty << QStringLiteral("f%1").arg(i);
    const QString f = file("hold.csv", {"header", "C1,15-06-2024,INE1, x ,5,ADITYA \"STEEL\" LTD", thirty.join(','),
                                        "C2,14-06-2024"});
    EXPECT_EQ(HOLD(s(), request(f)), kit::ImportStatus::Imported);
    const QStringList once{"C2|14-06-2024|~|~|~|~", "C1|15-06-2024|INE1|ADITYA \"STEEL\" LTD|~|~", "C9|15-06-2024|f3|f6|f13|f14"};
    EXPECT_EQ(hold(), once);
    EXPECT_EQ(HOLD(s(), request(f)), kit::ImportStatus::Imported);  // the date's rows replaced; 14-06 rows added again
    EXPECT_EQ(hold().size(), 4);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM SYSADM.API_HOLD WHERE B = '15-06-2024'"), QStringList{"2"});

    // The financial file goes to its own table, 26 columns.
    QStringList fin{"F1", "15-06-2024"};
    for (int i = 3; i <= 27; ++i) fin << QString::number(i);
    EXPECT_EQ(FIN(s(), request(file("fin.csv", {"header", fin.join(',')}))), kit::ImportStatus::Imported);
    EXPECT_EQ(rows("SELECT A, E, Z FROM SYSADM.API_FIN"), QStringList{"F1|5|26"});
}

TEST_P(ApiFiles, RefusedOrFailedImportsChangeNothing)
{
    ASSERT_EQ(HOLD(s(), request(file("ok.csv", {"header", "C1,15-06-2024,x"}))), kit::ImportStatus::Imported);
    const QStringList before = hold();
    ui().clearShown();
    EXPECT_EQ(HOLD(s(), request(path("ok.csv"), "")), kit::ImportStatus::Refused);
    EXPECT_EQ(HOLD(s(), request(path("none.csv"))), kit::ImportStatus::FileMissing);
    EXPECT_EQ(ui().messages, (std::vector<Shown>{{"Date is Missing!", "Validate", Icon::Information}, test::kFileMissing}));
    const QString wide = file("wide.csv", {"header", "C2,15-06-2024", QStringLiteral("C3,15-06-2024,%1").arg(QString(51, 'x'))});
    EXPECT_EQ(importError([&] { HOLD(s(), request(wide)); }),
              QStringLiteral("Line 3: C \"%1\" is longer than 50 characters").arg(QString(51, 'x')));
    EXPECT_EQ(hold(), before);
}

TAMVEX_ON_ENGINES(LastTradeDates);
TAMVEX_ON_ENGINES(ApiFiles);
