// The margin file folder import into PEAK_MAX and PEAK_MAX_NEW: the date's rows replaced by
// every file of the folder, the mapping passes, and each refusal leaving the table as it was.
#include <gtest/gtest.h>

#include "MessageLeads.h"

#include <QThread>
#include <thread>

#include "core/session/Settings.h"
#include "imports/ImportFixture.h"
#include "peak_margin/peak_import/MarginFolderImport.h"
#include "peak_margin/peak_import/PeakTables.h"

using namespace tamvex;
using namespace tamvex::peak;

class PeakFolderImport : public test::ImportTest {
protected:
    void SetUp() override
    {
        ImportTest::SetUp();
        s().settings().setValue(QString::fromLatin1(kMcxMemberKey), "5555");
        ensureTable(s(), kPeakMax);
        db().exec("INSERT INTO SYSADM.PEAK_MAX (WDATE, CODE, PEAK) VALUES (:D, 'KEEP', 1)", {{"D", QDate(2024, 6, 14)}});
    }
    QString folder(const QString& name, const std::map<QString, QStringList>& files)
    {
        QDir().mkpath(path(name));
        for (const auto& [file, lines] : files) QFile::rename(this->file("tmp", lines), path(name + "/" + file));
        return path(name);
    }
    FolderImportResult run(const QString& dir, FolderImportOptions o = {})
    {
        if (o.dateText.isEmpty()) o.dateText = "15-06-2024";
        o.folder = dir;
        return importMarginFolder(s(), o);
    }
    QStringList peakRows(const QString& table = "PEAK_MAX")
    {
        return rows(QStringLiteral("SELECT FILENAME, SEGMENT, FILETYPE, FILENO, TMCODE, CODE, PEAK, BACKOFF_CODE FROM SYSADM.%1"
                                   " WHERE WDATE = :D ORDER BY FILENAME, TMCODE, CODE")
                        .arg(table),
                    {{"D", QDate(2024, 6, 15)}});
    }
    QStringList allCodes() { return rows("SELECT CODE FROM SYSADM.PEAK_MAX ORDER BY WDATE, CODE"); }
};

TEST_P(PeakFolderImport, FolderOfEveryFamilyIsLoadedAndMapped)
{
    db().exec("INSERT INTO SYSADM.TMMASTER (EXCHANGE, TMID, CLIENTID, CASHCODE) VALUES ('N', '90001', 'NOTME', 'CASH1'),"
              " ('NSE', '90002', 'TMC2', NULL), ('MCXCO', '5555', 'MCXOWN', NULL)");
    db().exec("INSERT INTO SYSADM.PARTYMST (PAR_CODE, SHORTNM, CPCODE) VALUES ('CP3', NULL, '90003'), ('C001', 'SN1', NULL)");
    const QString dir = folder("day", {
        {"C_MG12_12345_15062024_S01.csv", {"A,90001,x,x,x,x,x,1500.50", "A,90002,x,x,x,x,x,20", "A,90003,x,x,x,x,x,30"}},
        {"C_MG13_CM12345_15062024_S02.csv", {"A,SN1,x,x,x,x,x,5", "A,ZZ,x,x,x,x,x,6"}},
        {"MCX_PeakMargin5555_15062024_04.csv", {"15-06-2024,x,x,5555,x,x,x,700"}},
        {"MCX_Client_15062024_01.csv", {"15-06-2024,x,x,5555,MC1,x,x,x,200"}},
        {"NCCL_MARGIN_TM__77777_01.csv", {"Code,Client,a,b,Initial,Other", "h,NC1,x,x,12.5,7", "h,NC2,x,x,abc,"}},
        {"Margin_ICEX_01.csv", {"heading line", "a,b,c,ICX1,d,e,f,300"}},
        {"C_MG02_12345_15062024.csv", {"not,read"}},
        {"readme.txt", {"not read"}},
    });
    int progressCalls = 0;
    FolderImportOptions o;
    o.progress = [&](const QString&, qint64) { ++progressCalls; };
    const FolderImportResult r = run(dir, o);
    EXPECT_EQ(r.outcome, FolderImportOutcome::Imported);
    EXPECT_EQ(r.rows, 10);
    EXPECT_EQ(r.skipped, (QStringList{"C_MG02_12345_15062024.csv", "readme.txt"}));
    EXPECT_GT(progressCalls, 0);
    EXPECT_EQ(ui().messageTexts(),
              (QStringList{"These files are of no known kind and were not read:\nC_MG02_12345_15062024.csv\nreadme.txt",
                           "File imported Successfully\n10 lines read, 10 rows stored."}));
    EXPECT_EQ(peakRows(), (QStringList{
                              "C_MG12_12345_15062024_S01.csv|NSE|CM|01|90001|~|1500.5|CASH1",
                              "C_MG12_12345_15062024_S01.csv|NSE|CM|01|90002|~|20|TMC2",
                              "C_MG12_12345_15062024_S01.csv|NSE|CM|01|90003|~|30|CP3",
                              "C_MG13_CM12345_15062024_S02.csv|NSE|TM|02|12345|SN1|5|C001",
                              "C_MG13_CM12345_15062024_S02.csv|NSE|TM|02|12345|ZZ|6|~",
                              "MCX_Client_15062024_01.csv|MCXCO|TM|01|5555|MC1|200|MCXOWN",
                              "MCX_PeakMargin5555_15062024_04.csv|MCXCO|CM|04|5555|~|700|MCXOWN",
                              "Margin_ICEX_01.csv|ICEX|CM|01|ICX1|~|300|~",
                              "NCCL_MARGIN_TM__77777_01.csv|NCDEX|TM|01|77777|NC1|19.5|~",
                              "NCCL_MARGIN_TM__77777_01.csv|NCDEX|TM|01|77777|NC2|0|~",
                          }));
    EXPECT_EQ(allCodes().first(), "KEEP");

    // A folder with no margin file of a known kind is refused and changes nothing.
    const QStringList day = allCodes();
    const QString empty = folder("empty", {});
    const QString others = folder("others", {{"readme.txt", {"1,2,3"}}, {"C_MG02_12345_15062024.csv", {"a,b"}}});
    for (const QString& none : {empty, others}) {
        ui().clearShown();
        EXPECT_EQ(run(none).outcome, FolderImportOutcome::NoFiles);
        EXPECT_EQ(allCodes(), day);
    }
    EXPECT_EQ(ui().messageTexts(),
              QStringList{QDir::toNativeSeparators(others) + " holds no margin file of a known kind: nothing was imported and the rows"
                          " of 15-06-2024 were not changed.\nThese files are of no known kind and were not read:\n"
                          "C_MG02_12345_15062024.csv\nreadme.txt"});
}

TEST_P(PeakFolderImport, RefusedRunsLeaveTheTableAsItWas)
{
    ASSERT_EQ(run(folder("old", {{"C_MG13_CM12345_15062024_S01.csv", {"A,OLD,x,x,x,x,x,1"}}})).outcome,
              FolderImportOutcome::Imported);
    const QStringList before = allCodes();
    const QStringList good{"A,NEW,x,x,x,x,x,1"};
    struct Case {
        const char* what;
        std::map<QString, QStringList> files;
        QString date;
        FolderImportOutcome outcome;
        QString said;
    };
    const Case cases[] = {
        {"an NSE file of another date after a good one",
         {{"C_MG13_CM12345_15062024_S01.csv", good}, {"F_MG13_CM12345_14062024_S01.csv", good}},
         "15-06-2024", FolderImportOutcome::WrongDate, " File Does not Belong to Given Date!"},
        {"a short cash name of another date", {{"C_MG13_CM12345_14062024.csv", good}}, "15-06-2024",
         FolderImportOutcome::WrongDate, " File Does not Belong to Given Date!"},
        {"no date", {{"C_MG13_CM12345_15062024_S01.csv", good}}, " ", FolderImportOutcome::DateMissing, "Date is Missing"},
        // A file of a family without a data line, after a good one.
        {"a heading alone", {{"C_MG13_CM12345_15062024_S01.csv", good}, {"NCCL_CM_01.csv", {"heading only"}}}, "15-06-2024",
         FolderImportOutcome::Refused, "NCCL_CM_01.csv has no data lines: nothing was imported"},
        {"an empty file", {{"C_MG13_CM12345_15062024_S01.csv", good}, {"MCX_Client_15062024_01.csv", {}}}, "15-06-2024",
         FolderImportOutcome::Refused, "MCX_Client_15062024_01.csv has no data lines: nothing was imported"},
    };
    for (const Case& c : cases) {
        static int n = 0;
        ui().clearShown();
        FolderImportOptions o;
        o.dateText = c.date;
        o.newPeak = false;
        EXPECT_EQ(run(folder(QStringLiteral("c%1").arg(++n), c.files), o).outcome, c.outcome) << c.what;
        EXPECT_EQ(ui().messageTexts(), QStringList{c.said}) << c.what;
        EXPECT_EQ(allCodes(), before) << c.what;
    }
    EXPECT_EQ(run(path("no such folder")).outcome, FolderImportOutcome::FolderMissing);

    // A bad line anywhere in the folder stops the run naming the file and line.
    const struct {
        std::map<QString, QStringList> files;
        QString error;
    } bad[] = {
        {{{"C_MG13_CM12345_15062024_S01.csv", {"A,NEW,x,x,x,x,x,1", "A,N2,x,x,x,x,x,1x"}}},
         "C_MG13_CM12345_15062024_S01.csv, line 2, Margin: \"1x\" is not a number"},
        {{{"C_MG13_CM12345_15062024_S01.csv", {"A,NEW,x,x,x,x,x,1", "", "A,N3,x,x,x,x,x,1"}}},
         "C_MG13_CM12345_15062024_S01.csv, line 2: the line has 1 fields where its layout has 8"},
        {{{"C_MG13_CM12345_15062024_S01.csv", {"A,NEW,x,x,x,x,x,"}}},
         "C_MG13_CM12345_15062024_S01.csv, line 1, Margin: is blank"},
        {{{"C_MG13_CM12345_15062024_S01.csv", {"A,ACODELONGERTHANTWENTY1,x,x,x,x,x,1"}}},
         "C_MG13_CM12345_15062024_S01.csv, line 1, Client Code: \"ACODELONGERTHANTWENTY1\" is longer than 20 characters"},
        {{{"C_MG13_CM12345_15062024_S01.csv", {"A,,x,x,x,x,x,1"}}}, "C_MG13_CM12345_15062024_S01.csv, line 1, Client Code: is blank"},
        {{{"C_MG13_CM12345_15062024_S01.csv", {"A,N1,x,x,x,x,x,1,500.25"}}},
         "C_MG13_CM12345_15062024_S01.csv, line 1, Margin: \"1,500.25\" is a number written with a thousands comma"},
        {{{"C_MG13_CM12345_15062024_S01.csv", {"A,N1,x,x,x,x,x,12345678901234567890"}}}, "C_MG13_CM12345_15062024_S01.csv, line 1, Margin"},
        {{{"A.csv", {}}, {"MCX_Client_01.csv", {"x,y"}}}, "MCX_Client_01.csv, line 1: the line has 2 fields where its layout has 9"},
    };
    for (const auto& b : bad) {
        static int n = 0;
        const QString text = importError([&] { run(folder(QStringLiteral("b%1").arg(++n), b.files)); });
        EXPECT_TRUE(text.startsWith(b.error)) << text.toStdString() << " / " << b.error.toStdString();
        EXPECT_EQ(allCodes(), before) << b.error.toStdString();
    }
}

TEST_P(PeakFolderImport, HostileNamesAndFieldsAreStoredAsText)
{
    const QString dir = folder("hostile", {
        {"MCX_'); DELETE FROM SYSADM.PEAK_MAX; --_01.csv", {"x,x,x,TM',O'R 1=1,x,x,x,5"}},
        {"x'; DROP TABLE SYSADM.PEAK_MAX; --.csv", {"not read"}},
    });
    const FolderImportResult r = run(dir);
    EXPECT_EQ(r.outcome, FolderImportOutcome::Imported);
    EXPECT_EQ(r.skipped, QStringList{"x'; DROP TABLE SYSADM.PEAK_MAX; --.csv"});
    EXPECT_EQ(peakRows(), QStringList{"MCX_'); DELETE FROM SYSADM.PEAK_MAX; --_01.csv|MCXCO|TM|01|TM'|O'R 1=1|5|~"});
    EXPECT_EQ(allCodes().first(), "KEEP");
}

TEST_P(PeakFolderImport, MasterWithTwoRowsForOneCodeRollsTheRunBack)
{
    ASSERT_EQ(run(folder("old", {{"C_MG13_CM12345_15062024_S01.csv", {"A,OLD,x,x,x,x,x,1"}}})).outcome,
              FolderImportOutcome::Imported);
    db().exec("INSERT INTO SYSADM.PARTYMST (PAR_CODE, SHORTNM) VALUES ('C1', 'SN'), ('C2', 'SN')");
    EXPECT_EQ(importError([&] { run(folder("new", {{"C_MG13_CM12345_15062024_S01.csv", {"A,SN,x,x,x,x,x,1"}}})); }),
              "C_MG13_CM12345_15062024_S01.csv, line 1: SYSADM.PARTYMST holds more than one row for the code SN; the peak"
              " rows cannot be given a party");
    EXPECT_EQ(allCodes(), (QStringList{"KEEP", "OLD"}));
    // Two rows for a code no imported row looks up stop nothing.
    EXPECT_EQ(run(folder("other", {{"C_MG13_CM12345_15062024_S01.csv", {"A,ZZ,x,x,x,x,x,1"}}})).outcome,
              FolderImportOutcome::Imported);
    EXPECT_EQ(allCodes(), (QStringList{"KEEP", "ZZ"}));
}

TEST_P(PeakFolderImport, CommodityModeTestsLineDatesAndOwnAccounts)
{
    s().settings().setValue(QString::fromLatin1(kMcxComMemberKey), "7777");
    s().settings().setValue(QString::fromLatin1(kComOwnPartyKey), "OWNAC");
    s().settings().setValue(QString::fromLatin1(kComOwnTmKey), "7777");
    s().settings().setValue(QString::fromLatin1(kComOwnMemberKey), "OWNM");
    db().exec("INSERT INTO SYSADM.PARTYMST_FIXES (PARTY_CD, SHORTCODE, EXCHANGE) VALUES ('PF1', 'S1', 'MCX')");
    db().exec("INSERT INTO SYSADM.PARTYMST (PAR_CODE) VALUES ('P2')");
    const QString dir = folder("com", {
        {"MCX_PeakMargin7777_15062024_03.csv", {"15JUN2024,x,x,7777,x,x,x,10"}},
        {"MCX_Clients_01.csv",
         {"15-Jun-2024,x,x,7777,S1,x,x,x,1", ",x,x,7777,P2,x,x,x,2", "2024-06-15,x,x,7777,*OWN*,x,x,x,3",
          "15062024,x,x,9999,*OWN*,x,x,x,4", "15/06/2024,x,x,OWNM,OWNM,x,x,x,5"}},
        {"C_MG13_CM12345_15062024_S01.csv", {"A,N,x,x,x,x,x,1"}},
    });
    FolderImportOptions o;
    o.commodity = true;
    const FolderImportResult r = run(dir, o);
    EXPECT_EQ(r.outcome, FolderImportOutcome::Imported);
    EXPECT_EQ(r.skipped, QStringList{"C_MG13_CM12345_15062024_S01.csv"});
    EXPECT_EQ(peakRows(), (QStringList{"MCX_Clients_01.csv|MCX|TM|01|7777|*OWN*|3|OWNAC",
                                       "MCX_Clients_01.csv|MCX|TM|01|7777|P2|2|P2",
                                       "MCX_Clients_01.csv|MCX|TM|01|7777|S1|1|PF1",
                                       "MCX_Clients_01.csv|MCX|TM|01|9999|*OWN*|4|~",
                                       "MCX_Clients_01.csv|MCX|TM|01|OWNM|OWNM|5|OWNAC",
                                       "MCX_PeakMargin7777_15062024_03.csv|MCX|CM|03|7777|~|10|~"}));

    // A line of another date rolls everything back.
    ui().clearShown();
    EXPECT_EQ(run(folder("com2", {{"MCX_Clients_01.csv", {"15-06-2024,x,x,1,A,x,x,x,1", "14-06-2024,x,x,1,B,x,x,x,1"}}}), o)
                  .outcome,
              FolderImportOutcome::WrongDate);
    EXPECT_EQ(ui().messageTexts(), QStringList{" File Does not Belong to Given Date!"});
    EXPECT_EQ(count("PEAK_MAX"), 7);
    // A date no calendar has is refused naming the field.
    EXPECT_EQ(importError([&] { run(folder("com3", {{"MCX_Clients_01.csv", {"31-02-2024,x,x,1,A,x,x,x,1"}}}), o); }),
              "MCX_Clients_01.csv, line 1, Date: \"31-02-2024\" is not a date");
    EXPECT_EQ(count("PEAK_MAX"), 7);
}

TEST_P(PeakFolderImport, NewPeakReadsTheLongCashNameAndMapsByTheChosenBasis)
{
    db().exec("INSERT INTO SYSADM.PARTYMST (PAR_CODE, SHORTNM) VALUES ('C001', 'SHORT1'), ('C002', NULL)");
    const QString dir = folder("new", {{"C_MG13_CM12345_15062024.csv", {"A,C001,x,x,x,x,x,7,8", "A,SHORT1,x,x,x,x,x,7,9"}},
                                       {"C_MG13_CM12345_15062024_S01.csv", {"A,C002,x,x,x,x,x,7,8"}}});
    FolderImportOptions o;
    o.newPeak = true;
    ASSERT_EQ(run(dir, o).outcome, FolderImportOutcome::Imported);
    EXPECT_EQ(peakRows("PEAK_MAX_NEW"), (QStringList{"C_MG13_CM12345_15062024.csv|NSE|TM|06|12345|C001|8|C001",
                                                     "C_MG13_CM12345_15062024.csv|NSE|TM|06|12345|SHORT1|9|~",
                                                     "C_MG13_CM12345_15062024_S01.csv|NSE|TM|01|12345|C002|7|C002"}));
    o.shortBasis = true;
    ASSERT_EQ(run(dir, o).outcome, FolderImportOutcome::Imported);
    EXPECT_EQ(rows("SELECT CODE, BACKOFF_CODE FROM SYSADM.PEAK_MAX_NEW ORDER BY CODE"),
              (QStringList{"C001|~", "C002|~", "SHORT1|C001"}));
    EXPECT_EQ(count("PEAK_MAX"), 1);
}

TEST_P(PeakFolderImport, TwoWorkstationsImportingOneDateLeaveOneFolder)
{
    const QString a = folder("a", {{"C_MG13_CM12345_15062024_S01.csv", {"A,A1,x,x,x,x,x,1", "A,A2,x,x,x,x,x,1"}}});
    const QString b = folder("b", {{"C_MG13_CM12345_15062024_S01.csv", {"A,B1,x,x,x,x,x,2"}}});
    auto other = workstation();
    FolderImportResult first, second;
    std::thread t1([&] {
        FolderImportOptions o;
        o.progress = [](const QString&, qint64) { QThread::msleep(800); };  // holds its transaction open
        first = run(a, o);
    });
    QThread::msleep(300);
    std::thread t2([&] {
        FolderImportOptions o;
        o.dateText = "15-06-2024";
        o.folder = b;
        second = importMarginFolder(other->session, o);
    });
    t1.join();
    t2.join();
    EXPECT_EQ(first.outcome, FolderImportOutcome::Imported);
    EXPECT_EQ(second.outcome, FolderImportOutcome::Imported);
    EXPECT_EQ(allCodes(), (QStringList{"KEEP", "B1"}));  // the later run replaced the earlier one whole
    ASSERT_FALSE(other->ui.waits.isEmpty());
    EXPECT_EQ(other->ui.waits.first(), waitSaid("the peak import", "15-06-2024"));
}

TAMVEX_ON_ENGINES(PeakFolderImport);
