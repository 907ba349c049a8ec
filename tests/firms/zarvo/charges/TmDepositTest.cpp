// The trading members' deposit file: headings up to and after each "Level 6" line, empty lines,
// short names of none or several members, the counter, the date's rows replaced, and refused
// files that keep the date's earlier rows.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "core/SessionFixture.h"
#include "firms/zarvo/charges/TmDeposit.h"
#include "support/InsertRow.h"
#include "support/TableRows.h"

namespace tamvex::zarvo::charges::test_tmdep {

namespace {

std::string text(const QStringList& l)
{
    return l.join('\n').toStdString();
}

}  // namespace

class TmDeposit : public tamvex::test::SessionDbTest {
protected:
    void SetUp() override
    {
        SessionDbTest::SetUp();
        for (const auto& [code, shortName] : std::vector<std::pair<QString, QString>>{{"TM1", "M1"}, {"TM2", "M2"}, {"TM2B", "M2"}})
            tamvex::test::insertRow(db(), "SYSADM.PARTYMST", {{"PAR_CODE", code}, {"SHORTNM", shortName}});
    }
    QString file(const QStringList& lines)
    {
        const QString path = QDir(s().programFolder()).filePath(QString("deposit%1.csv").arg(++files_));
        QFile f(path);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(lines.join("\r\n").toUtf8());
        return path;
    }
    QStringList rows()
    {
        return tamvex::test::tableRows(db(), "SELECT WDATE, SEGMENT, TM, SHORTNM, TMNAME, DEPOSIT FROM SYSADM.EN_TMDEPOSIT"
                                             " ORDER BY WDATE, SEGMENT, TM");
    }
    int files_ = 0;
};

TEST_P(TmDeposit, LoadsTheDataLinesOfTheDate)
{
    std::vector<int> counts;
    const auto got = importTmDeposit(s(),
                                     {"15-07-2021", file({"Report", "Level 5,x", "CM,M1,NOT DATA,1", "Level 6 - Members",
                                                          "Segment,Short,Name,Deposit", "FO,M1,MEMBER ONE,1000.505", "",
                                                          "FO,M2,MEMBER TWO,20", "Level 6 again", "CM,M1,HEADING,3",
                                                          "CD,NONE,NOBODY,5", "CM,M1,MEMBER ONE,-7.5,extra"})},
                                     [&](int n) { counts.push_back(n); });
    EXPECT_EQ(got, 5);
    EXPECT_EQ(counts, std::vector<int>({2, 3, 4, 5}));
    EXPECT_EQ(text(rows()), text({"2021-07-15|CM|TM1|M1|MEMBER ONE|-7.5", "2021-07-15|FO|TM1|M1|MEMBER ONE|1000.51",
                                  "2021-07-15|FO|TM2|M2|MEMBER TWO|20", "2021-07-15|FO|TM2B|M2|MEMBER TWO|20"}));
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].text, "File imported Successfully\n4 lines read, 4 rows stored.");

    // A second import of the date replaces its rows; another date keeps its own.
    importTmDeposit(s(), {"16-07-2021", file({"Level 6", "h", "FO,M1,A,1"})});
    EXPECT_EQ(importTmDeposit(s(), {"15-07-2021", file({"Level 6", "h", "FO,M2,B,2"})}), 2);
    EXPECT_EQ(text(rows()), text({"2021-07-15|FO|TM2|M2|B|2", "2021-07-15|FO|TM2B|M2|B|2", "2021-07-16|FO|TM1|M1|A|1"}));
    // Lines of short names of nobody: the date's rows go and none come.
    EXPECT_EQ(importTmDeposit(s(), {"16-07-2021", file({"Level 6", "h", "FO,NONE,A,1"})}), 2);
    EXPECT_EQ(rows().size(), 2);
}

TEST_P(TmDeposit, RefusedFilesKeepTheDate)
{
    importTmDeposit(s(), {"15-07-2021", file({"Level 6", "h", "FO,M1,A,1"})});
    const QStringList before = rows();
    ui().messages.clear();
    const struct {
        QString fileName;
        QString date;
        const char* said;
    } cases[] = {
        {file({"Level 6", "h", "FO,M1,A,1", "FO,M1"}), "15-07-2021",
         "deposit2.csv, line 4: the line has 2 fields where its layout has 4. Nothing was imported."},
        {file({"Level 6", "h", "FO,M1,A,x1"}), "15-07-2021", "deposit3.csv, line 3, Deposit: \"x1\" is not a number. Nothing was imported."},
        {file({"Level 6", "h", "SEGMENT,M1,A,1"}), "15-07-2021",
         "deposit4.csv, line 3, Segment: \"SEGMENT\" is longer than 5 characters. Nothing was imported."},
        {file({"Level 6", "h", "FO,M1,A,1,234.50"}), "15-07-2021",
         "deposit5.csv, line 3, Deposit: \"1,234.50\" is a number written with a thousands comma. Nothing was imported."},
        {file({"Level 6", "h", "FO, ,A,1"}), "15-07-2021", "deposit6.csv, line 3, Short Name: is blank. Nothing was imported."},
        {file({"Level 6", "h", "FO,M1,A,1e3"}), "15-07-2021", "deposit7.csv, line 3, Deposit: \"1e3\" is not a number. Nothing was imported."},
        {file({"Level 6", "h", "FO,M1,A,1234567890123.5"}), "15-07-2021",
         "deposit8.csv, line 3, Deposit: \"1234567890123.5\" does not fit its column (at most 12 digits before the point). Nothing was imported."},
        // Files without data lines: no "Level 6" line, headings alone, blank lines, nothing.
        {file({"FO,M1,A,1"}), "15-07-2021", "deposit9.csv has no data lines: nothing was imported"},
        {file({"Level 6", "h", "", "  "}), "15-07-2021", "deposit10.csv has no data lines: nothing was imported"},
        {file({"", "", ""}), "15-07-2021", "deposit11.csv has no data lines: nothing was imported"},
        {file({}), "15-07-2021", "deposit12.csv has no data lines: nothing was imported"},
        {file({"Level 6", "h", "FO,M1,A,1"}), "31-02-2021", "Invalid Date"},
        {QDir(s().programFolder()).filePath("none.csv"), "15-07-2021", "File Name is  Missing or Invalid!"},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(importTmDeposit(s(), {c.date, c.fileName})) << c.said;
        ASSERT_EQ(ui().messages.size(), 1u);
        EXPECT_EQ(ui().messages[0].text.toStdString(), c.said);
        ui().messages.clear();
        EXPECT_EQ(rows(), before);
    }
}

TAMVEX_ON_ENGINES(TmDeposit);

}  // namespace tamvex::zarvo::charges::test_tmdep
