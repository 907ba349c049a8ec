// The exchange margin files of a folder into LATEST_MARGIN: the codes each pass gives, the PRO
// code, and the date's EN_NMASS total margins taken from the new rows.
#include <gtest/gtest.h>

#include "core/screen/Refusal.h"
#include "core/session/Settings.h"
#include "daily_collateral/client_eod/ClientEodTables.h"
#include "daily_collateral/client_eod/latest_margin/MarginImportTables.h"
#include "imports/ImportFixture.h"
#include "peak_margin/peak_import/MarginFolderImport.h"
#include "peak_margin/peak_import/PeakTables.h"

using namespace tamvex;
using namespace tamvex::peak;

class LatestMarginImport : public test::ImportTest {
protected:
    void SetUp() override
    {
        ImportTest::SetUp();
        s().settings().setValue(QString::fromLatin1(kMcxMemberKey), "5555");
        ensureTable(s(), daily::kEnNmass);
        ensureTable(s(), daily::kLatestMargin);
        db().exec("INSERT INTO SYSADM.TMMASTER (EXCHANGE, TMID, CLIENTID, CASHCODE) VALUES ('N', '90001', 'NOTME', 'CASH1'),"
                  " ('FO', '90002', 'TMC2', NULL)");
        db().exec("INSERT INTO SYSADM.PARTYMST (PAR_CODE, SHORTNM, CPCODE, GROUPLEVEL1) VALUES ('CP3', NULL, '90003', 'Sundry'),"
                  " ('C001', 'SN1', NULL, 'Sundry Debtors'), ('C002', NULL, NULL, 'Sundry Debtors'),"
                  " ('C003', 'SN3', NULL, 'Sundry Debtors'), ('SUP1', 'SUPP', NULL, 'Suppliers')");
    }
    QString folder(const QString& name, const std::map<QString, QStringList>& files)
    {
        QDir().mkpath(path(name));
        for (const auto& [file, lines] : files) QFile::rename(this->file("tmp", lines), path(name + "/" + file));
        return path(name);
    }
    FolderImportResult run(const QString& dir, const QString& pro = "OWN1")
    {
        FolderImportOptions o;
        o.latest = true;
        o.proCode = pro;
        o.dateText = "15-06-2024";
        o.folder = dir;
        return importMarginFolder(s(), o);
    }
    QStringList latestRows()
    {
        return rows("SELECT FILENAME, SEGMENT, FILETYPE, FILENO, TMCODE, ACTUAL_CODE, MARGIN, CODE FROM SYSADM.LATEST_MARGIN"
                    " WHERE WDATE = :D ORDER BY FILENAME, TMCODE, ACTUAL_CODE",
                    {{"D", QDate(2024, 6, 15)}});
    }
    QStringList nmass()
    {
        return rows("SELECT CODE, SEGMENT, TOTAL_MARGIN FROM SYSADM.EN_NMASS WHERE WDATE = :D ORDER BY CODE, SEGMENT",
                    {{"D", QDate(2024, 6, 15)}});
    }
};

TEST_P(LatestMarginImport, FilesAreMappedPassByPassAndFeedTheClientMargins)
{
    db().exec("INSERT INTO SYSADM.LATEST_MARGIN (WDATE, CODE, MARGIN, SEGMENT) VALUES (:D, 'OWNFILE', 1, 'SLB')",
              {{"D", QDate(2024, 6, 15)}});
    db().exec("INSERT INTO SYSADM.EN_NMASS (WDATE, CODE, SEGMENT, TOTAL_MARGIN) VALUES (:D, 'SN1', 'CM', 1),"
              " (:D, 'SN1', 'FO', 2), (:D, 'NOFILE', 'CM', 3), (:E, 'SN1', 'CM', 4)",
              {{"D", QDate(2024, 6, 15)}, {"E", QDate(2024, 6, 14)}});
    std::map<QString, QStringList> files{
        {"C_MG12_12345_15062024_S01.csv", {"A,90001,x,x,x,x,x,1500.50", "A,90003,x,x,x,x,x,30"}},
        {"C_MG13_CM12345_15062024_S02.csv",
         {"A,SN1,x,x,x,x,x,5", "A,C002,x,x,x,x,x,6", "A,SUPP,x,x,x,x,x,7", "A,PRO1,x,x,x,x,x,8", "A,ZZ,x,x,x,x,x,9"}},
        {"F_MG12_12345_15062024_S01.csv", {"A,90002,x,x,x,x,x,20"}},
        {"BFX_Intraday_MGTM_4321_02.csv", {"a,SN3,x,x,x,x,x,x,44"}},
    };
    const FolderImportResult r = run(folder("day", files));
    EXPECT_EQ(r.outcome, FolderImportOutcome::Imported);
    EXPECT_EQ(ui().messageTexts(), QStringList{"File imported Successfully\n9 lines read, 9 rows stored."});
    EXPECT_EQ(latestRows(), (QStringList{
                                "BFX_Intraday_MGTM_4321_02.csv|CD|TM|02|4321|SN3|44|C003",
                                "C_MG12_12345_15062024_S01.csv|CM|CM|01|90001|~|1500.5|CASH1",
                                "C_MG12_12345_15062024_S01.csv|CM|CM|01|90003|~|30|CP3",
                                "C_MG13_CM12345_15062024_S02.csv|CM|TM|02|12345|C002|6|C002",
                                "C_MG13_CM12345_15062024_S02.csv|CM|TM|02|12345|PRO1|8|OWN1",
                                "C_MG13_CM12345_15062024_S02.csv|CM|TM|02|12345|SN1|5|C001",
                                "C_MG13_CM12345_15062024_S02.csv|CM|TM|02|12345|SUPP|7|~",
                                "C_MG13_CM12345_15062024_S02.csv|CM|TM|02|12345|ZZ|9|~",
                                "F_MG12_12345_15062024_S01.csv|FO|CM|01|90002|~|20|TMC2",
                            }));
    EXPECT_EQ(nmass(), (QStringList{"NOFILE|CM|3", "SN1|CM|5", "SN1|FO|2"}));

    // SN1 of CM in two files of the date: the client margins are refused naming it, and the
    // date's rows of both tables stay as they were.
    db().exec("INSERT INTO SYSADM.LATEST_MARGIN (WDATE, ACTUAL_CODE, CODE, MARGIN, SEGMENT) VALUES (:D, 'OWN9', 'OWN9', 9, 'CM')",
              {{"D", QDate(2024, 6, 15)}});
    const QStringList before = latestRows();
    ASSERT_EQ(before.size(), 10);
    files["EQ_MG13_X12345_01.csv"] = QStringList{"a,SN1,x,x,x,x,x,x,x,55"};
    ui().clearShown();
    try {
        run(folder("twice", files));
        ADD_FAILURE() << "two margins of one client were taken";
    } catch (const kit::Refusal& e) {
        EXPECT_TRUE(e.text().contains("SN1 of segment CM")) << e.text().toStdString();
        EXPECT_TRUE(e.text().contains("nothing was imported")) << e.text().toStdString();
    }
    EXPECT_EQ(ui().messageTexts(), QStringList{});
    EXPECT_EQ(nmass(), (QStringList{"NOFILE|CM|3", "SN1|CM|5", "SN1|FO|2"}));
    EXPECT_EQ(latestRows(), before);

    // An empty folder changes nothing, the firm's own file's rows among them.
    const qint64 rows = count("LATEST_MARGIN");
    ASSERT_GT(rows, 0);
    EXPECT_EQ(run(folder("empty", {})).outcome, FolderImportOutcome::NoFiles);
    EXPECT_EQ(count("LATEST_MARGIN"), rows);
    EXPECT_EQ(nmass(), (QStringList{"NOFILE|CM|3", "SN1|CM|5", "SN1|FO|2"}));
}

TEST_P(LatestMarginImport, ProRowsAndFirmPasses)
{
    db().exec("INSERT INTO SYSADM.TMMASTER (EXCHANGE, TMID, CLIENTID, CASHCODE) VALUES ('CM', '12345', 'PROMEMBER', NULL)");
    db().exec("INSERT INTO SYSADM.PARTYMST (PAR_CODE, SHORTNM, CPCODE, GROUPLEVEL1) VALUES ('SN9', 'X9', NULL, 'Sundry')");
    const QString dir = folder("day", {{"C_MG13_CM12345_15062024_S02.csv", {"A,PROX,x,x,x,x,x,8"}},
                                       {"X_MG13_CM77777_15062024_S02.csv", {"A,SN9,x,x,x,x,1", "A,C002,x,x,x,x,2"}}});
    const QString sql = "SELECT ACTUAL_CODE, CODE FROM SYSADM.LATEST_MARGIN ORDER BY ACTUAL_CODE";
    struct Case {
        const char* company;
        QString pro;
        QStringList codes;
    };
    const Case cases[] = {
        // A PRO row an earlier pass filled takes the PRO code; cleared box: no code.
        {"ACME", "OWN1", {"C002|C002", "PROX|OWN1", "SN9|~"}},
        {"ACME", "", {"C002|C002", "PROX|~", "SN9|~"}},
        // Hesko: by short name, then by party code.
        {"HESKO", "OWN1", {"C002|C002", "PROX|OWN1", "SN9|SN9"}},
    };
    for (const Case& c : cases) {
        s().gCompanyName = c.company;
        run(dir, c.pro);
        EXPECT_EQ(rows(sql), c.codes) << c.company << " " << c.pro.toStdString();
    }
}

TEST_P(LatestMarginImport, BadLineOrWrongDateLeavesTheDate)
{
    ASSERT_EQ(run(folder("old", {{"C_MG13_CM12345_15062024_S01.csv", {"A,OLD,x,x,x,x,x,1"}}})).outcome,
              FolderImportOutcome::Imported);
    ui().clearShown();
    EXPECT_EQ(run(folder("wrong", {{"C_MG13_CM12345_14062024_S01.csv", {"A,NEW,x,x,x,x,x,1"}}})).outcome,
              FolderImportOutcome::WrongDate);
    EXPECT_EQ(ui().messageTexts(), QStringList{" File Does not Belong to Given Date!"});
    try {
        run(folder("bad", {{"C_MG13_CM12345_15062024_S01.csv", {"A,NEW,x,x,x,x,x,1", "A,N2,x,x,x,x,x,zz"}}}));
        ADD_FAILURE() << "a bad line was taken";
    } catch (const kit::ImportError& e) {
        EXPECT_EQ(e.text(), "C_MG13_CM12345_15062024_S01.csv, line 2, Margin: \"zz\" is not a number");
    }
    EXPECT_EQ(rows("SELECT ACTUAL_CODE FROM SYSADM.LATEST_MARGIN"), QStringList{"OLD"});
}

TAMVEX_ON_ENGINES(LatestMarginImport);
