// The allocation report file import: the NSE, ICCL and commodity allocation files of a date
// replacing their reader's rows, the name-date test, and each refusal leaving the tables as
// they were.
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>

#include "peak_margin/allocation_files/AllocationImportFixture.h"
#include "peak_margin/allocation_files/AllocationReaders.h"

using namespace tamvex;
using namespace tamvex::allocation;

class AllocationImport : public AllocationImportTest {
protected:
    QStringList eod()
    {
        return rows("SELECT EXCH, SEGMENT, FILETYPE, FILENAME, FILENO, CMCD, TMID, CPCD, CLIENT, CLIENTCODE, CASH_ALLOCATED,"
                    " CASH_VALUE, NONCASH_VALUE, TOTALVALUE, MARGIN, ICCL_PLG_QTY, ICCL_NCASH_COLL, ICCL_CASH_COLL,"
                    " ICCL_TOTAL_COMM_COLL, ICCL_CASH_ALLO, ICCL_TOTAL_COLL, IDLE_NONCASH_COLL, IDLE_COMM_COLL"
                    " FROM SYSADM.EODALLOCATIONFILE WHERE WDATE = :D ORDER BY SEGMENT, CLIENT",
                    {{"D", QDate(2024, 6, 15)}});
    }
    QStringList coClients()
    {
        return rows("SELECT WDATE, SEGMENT, CLIENT FROM SYSADM.COEODALLOCATIONFILE ORDER BY WDATE, SEGMENT, CLIENT");
    }
};

TEST_P(AllocationImport, NseAndIcclFilesFillTheirColumnsAndReplaceOnlyTheirSegments)
{
    const QString nse = folder("nse", {
        {"F_CC02_M1_15062024.csv", {"TM1,CLF,1,2,3,4,5,ignored"}},
        {"X_CC02_M1_15062024.csv", {"TM1,CLX,10,,30,40,50"}},
        {"C_CC02_OTHER_15062024.csv", {"TM1,CLC,1.5,2,3,4,5"}},
        {"O_CC02_M1_15062024.csv", {"TM1,CLO,1,2,3,4,5"}},
        {"C_SA03_P_M1_i01.lis", {"not,read"}},
    });
    const AllocationImportResult r = run("NSE", "CC02", nse);
    EXPECT_EQ(r.outcome, AllocationImportOutcome::Imported);
    EXPECT_EQ(r.rows, 4);
    EXPECT_EQ(r.skipped, QStringList{});  // the SA03 file is another report's: not read, not named
    const QStringList nseRows{
        "NSE|CD|X_CC02|X_CC02_M1_15062024.csv|02|~|TM1|~|CLX|~|10|~|30|40|50|0|0|0|0|0|0|0|0",
        "NSE|CM|C_CC02|C_CC02_OTHER_15062024.csv|02|~|TM1|~|CLC|~|1.5|2|3|4|5|0|0|0|0|0|0|0|0",
        "NSE|FO|F_CC02|F_CC02_M1_15062024.csv|02|~|TM1|~|CLF|~|1|2|3|4|5|0|0|0|0|0|0|0|0",
        "NSE|NCOM|O_CC02|O_CC02_M1_15062024.csv|02|~|TM1|~|CLO|~|1|2|3|4|5|0|0|0|0|0|0|0|0",
    };
    EXPECT_EQ(eod(), nseRows);

    const QString iccl = folder("iccl", {
        {"ClientAllocation_CL77_20240615123456.csv", {"heading, whatever it holds", "a,b,CM9,TM9,e,CLI,CP1," + numbers(7, 14)}},
    });
    ui().clearShown();
    ASSERT_EQ(run("ICCL", "ICCLALLO", iccl).outcome, AllocationImportOutcome::Imported);
    EXPECT_EQ(ui().messageTexts(), QStringList{"File imported Successfully\n1 line read, 1 row stored."});
    QStringList both = nseRows;
    both.insert(0, "ICCL|BFO|Client|ClientAllocation_CL77_20240615123456.csv|02|CM9|TM9|CP1|CLI|~|0|0|0|0|0|7|8|9|10|11|12|13|14");
    EXPECT_EQ(eod(), both);

    // The NSE files again: one set of NSE rows, the ICCL row kept.
    ASSERT_EQ(run("NSE", "CC02", nse).outcome, AllocationImportOutcome::Imported);
    EXPECT_EQ(eod(), both);
}

TEST_P(AllocationImport, CommodityFilesReplaceTheWholeDate)
{
    db().exec("INSERT INTO SYSADM.COEODALLOCATIONFILE (WDATE, SEGMENT, CLIENT) VALUES (:D, 'NCDEX', 'OTHERDAY')",
              {{"D", QDate(2024, 6, 14)}});
    const QString both = folder("com", {
        {"MCX_WebAllocationDeallocation5555_20240615.csv", {"CMC,TMM,CLM," + numbers(3, 17)}},
        {"VBXM_ClientNetEffectiveDeposits_15062024.csv", {"heading", "CMN,TMN,CLN," + numbers(3, 22) + ",10:15:00"}},
    });
    ASSERT_EQ(run("COM", "EODALLO", both).outcome, AllocationImportOutcome::Imported);
    const QString mcxFigures = numbers(3, 17).replace(',', '|');
    const QString ncdexFigures = numbers(3, 22).replace(',', '|');
    const QString zeros15 = QStringList(15, "0").join('|');
    const QString zeros20 = QStringList(20, "0").join('|');
    EXPECT_EQ(rows("SELECT EXCH, SEGMENT, FILETYPE, FILENO, CMCD, TMID, CLIENT, CLIENTCODE, BOD_ALLOCATED, DAY_ALLOCATED,"
                   " DAY_DEALLOCATED, EOD_ALLOCATED, BOD_OWN_COLL, DAY_OWN_ADD_COLL, DAY_OWN_REDU_COLL, EOD_OWN_COLL,"
                   " BOD_OWN_OTHER_COLL, DAY_OWN_OTHER_ADD_COLL, DAY_OWN_OTHER_REDU_COLL, EOD_OWN_OTHER_COLL, EOD_TOTAL_COLL,"
                   " EOD_ELIGIBLE_COLL, MARGIN_UTILISATION, NC_CASH_EQUIVALENT, NC_SEC_CASH_COMP, TOTAL_CASH_COMP,"
                   " NC_SEC_NONCASH, NC_COMM_NONCASH, NC_OTH_NONCASH, NC_TOTAL_NONCASH, NC_TOTAL_CASH_NONCASH,"
                   " NC_COMM_CONSIDER, NC_NONCASH_CONSIDER, NC_GROSS_DEPOSIT, NC_BLOCK_AMOUNT,"
                   " NC_NETDEPOSIT_BEF_EXCE_CASHALC, NC_EXCESS_CASH, NC_EXCESS_NONCASH, NC_MEM_CASH_ALLO_LIMIT,"
                   " NC_TM_EXCESS_CASH_ALLO, NC_CM_EXCESS_CASH_ALLO, NC_NETDEPOSIT_AFT_EXCE_CASHALC, NC_MARGIN,"
                   " NC_MARGIN_TIME_STAMP FROM SYSADM.COEODALLOCATIONFILE WHERE WDATE = :D ORDER BY SEGMENT",
                   {{"D", QDate(2024, 6, 15)}}),
              (QStringList{"COM|MCX|MCX_We|01|CMC|TMM|CLM|~|" + mcxFigures + "|" + zeros20 + "|~",
                           "COM|NCDEX|VBXM_C|01|CMN|TMN|CLN|~|" + zeros15 + "|" + ncdexFigures + "|10:15:00"}));

    // A folder with only the MCX file still clears the date's NCDEX rows; other dates stay.
    ASSERT_EQ(run("COM", "EODALLO",
                  folder("mcx", {{"MCX_WebAllocationDeallocation5555_20240615.csv", {"CMC,TMM,CLM2," + numbers(3, 17)}}}))
                  .outcome,
              AllocationImportOutcome::Imported);
    EXPECT_EQ(coClients(), (QStringList{"2024-06-14|NCDEX|OTHERDAY", "2024-06-15|MCX|CLM2"}));
}

TEST_P(AllocationImport, TheNameCarriesTheDate)
{
    const QString mcxLine = "CMC,TMM,CLM," + numbers(3, 17);
    const QString icclLines = "a,b,CM9,TM9,e,CLI,CP1," + numbers(7, 14);
    const struct {
        const char* exchange;
        const char* report;
        QString file;
        QStringList lines;
        QString date;
        AllocationImportOutcome outcome;
    } cases[] = {
        {"COM", "EODALLO", "MCX_WebAllocationDeallocation5555_20240615.csv", {mcxLine}, "15-06-2024", AllocationImportOutcome::Imported},
        {"COM", "EODALLO", "MCX_WebAllocationDeallocation5555_20240615.csv", {mcxLine}, "16-06-2024", AllocationImportOutcome::WrongDate},
        {"COM", "EODALLO", "MCX_WebAllocationDeallocation5555_15062024.csv", {mcxLine}, "15-06-2024", AllocationImportOutcome::WrongDate},
        {"ICCL", "ICCLALLO", "ClientAllocation_CL77_20240615000001.csv", {"h", icclLines}, "15-06-2024", AllocationImportOutcome::Imported},
        {"ICCL", "ICCLALLO", "ClientAllocation_CL77_20240615000001.csv", {"h", icclLines}, "14-06-2024", AllocationImportOutcome::WrongDate},
        {"NSE", "CC02", "C_CC02_M1_15062024.csv", {"T,C,1,2,3,4,5"}, "15-06-2024", AllocationImportOutcome::Imported},
        {"NSE", "CC02", "C_CC02_M1_20240615.csv", {"T,C,1,2,3,4,5"}, "15-06-2024", AllocationImportOutcome::WrongDate},
    };
    int n = 0;
    for (const auto& c : cases) {
        ui().clearShown();
        const AllocationImportResult r = run(c.exchange, c.report, folder(QString("d%1").arg(++n), {{c.file, c.lines}}), c.date);
        EXPECT_EQ(r.outcome, c.outcome) << c.file.toStdString() << " on " << c.date.toStdString();
        if (c.outcome == AllocationImportOutcome::WrongDate) {
            EXPECT_EQ(ui().messageTexts(), QStringList{" File Does not Belong to Given Date!"}) << c.file.toStdString();
        }
    }
}

TEST_P(AllocationImport, RefusedRunsLeaveTheTablesAsTheyWere)
{
    const QString good = "TM1,OLD,1,2,3,4,5";
    ASSERT_EQ(run("NSE", "CC02", folder("old", {{"C_CC02_M1_15062024.csv", {good}}})).outcome, AllocationImportOutcome::Imported);
    const QStringList before = eod();

    // A file of another date third in the folder: nothing of the run stays.
    ui().clearShown();
    EXPECT_EQ(run("NSE", "CC02", folder("third", {{"C_CC02_M1_15062024.csv", {"TM1,NEW,1,2,3,4,5"}},
                                                  {"F_CC02_M1_15062024.csv", {"TM1,NEW,1,2,3,4,5"}},
                                                  {"X_CC02_M1_14062024.csv", {"TM1,NEW,1,2,3,4,5"}}}))
                  .outcome,
              AllocationImportOutcome::WrongDate);
    EXPECT_EQ(ui().messageTexts(), QStringList{" File Does not Belong to Given Date!"});
    EXPECT_EQ(eod(), before);

    // A bad line names its file and line.
    const struct {
        const char* exchange;
        const char* report;
        QString file;
        QStringList lines;
        QString error;
    } bad[] = {
        {"NSE", "CC02", "C_CC02_M1_15062024.csv", {"TM1,A,1,2,3,4,5", "TM1,B,1,2,3,4"},
         "C_CC02_M1_15062024.csv, line 2: the line has 6 fields where its layout has 7"},
        {"NSE", "CC02", "C_CC02_M1_15062024.csv", {"TM1,A,1,2,3,4,5", ""},
         "C_CC02_M1_15062024.csv, line 2: the line has 1 fields where its layout has 7"},
        {"NSE", "CC02", "C_CC02_M1_15062024.csv", {"TM,CLIENT,CASH,CASHV,NONCASH,TOTAL,MARGIN"},
         "C_CC02_M1_15062024.csv, line 1, CASH_ALLOCATED: \"CASH\" is not a number"},
        {"NSE", "CC02", "C_CC02_M1_15062024.csv", {"TM1,A,1e3,2,3,4,5"},
         "C_CC02_M1_15062024.csv, line 1, CASH_ALLOCATED: \"1e3\" is not a number"},
        {"NSE", "CC02", "C_CC02_M1_15062024.csv", {"TM1,A,12345678901234567890,2,3,4,5"}, "C_CC02_M1_15062024.csv, line 1, CASH_ALLOCATED"},
        // A client file's line without its client.
        {"NSE", "CC02", "C_CC02_M1_15062024.csv", {"TM1,A,1,2,3,4,5", "TM1, ,1,2,3,4,5"}, "C_CC02_M1_15062024.csv, line 2, CLIENT"},
        {"COM", "EODALLO", "MCX_WebAllocationDeallocation5555_20240615.csv", {"CMC_TOO_LONG,TMM,CLM," + numbers(3, 17)},
         "MCX_WebAllocationDeallocation5555_20240615.csv, line 1, CMCD: \"CMC_TOO_LONG\" is longer than 10 characters"},
        {"COM", "EODALLO", "VBXM_ClientNetEffectiveDeposits_15062024.csv", {"heading only"},
         "VBXM_ClientNetEffectiveDeposits_15062024.csv has no data lines: nothing was imported"},
        {"COM", "EODALLO", "VBXM_ClientNetEffectiveDeposits_15062024.csv", {"h", "CMN,TMN,CLN," + numbers(3, 21)},
         "VBXM_ClientNetEffectiveDeposits_15062024.csv, line 2: the line has 22 fields where its layout has 24"},
    };
    int n = 0;
    for (const auto& c : bad) {
        const QString dir = folder(QString("bad%1").arg(++n), {{c.file, c.lines}});
        const QString error = importError([&] { run(c.exchange, c.report, dir); });
        if (c.error.endsWith("has no data lines: nothing was imported")) EXPECT_EQ(ui().messageTexts().last(), c.error);
        else EXPECT_TRUE(error.startsWith(c.error)) << error.toStdString();
        EXPECT_EQ(eod(), before);
        EXPECT_EQ(count("COEODALLOCATIONFILE"), 0);
    }
}

TEST_P(AllocationImport, RunsThatCannotStartSaySo)
{
    ASSERT_EQ(run("NSE", "CC02", folder("old", {{"C_CC02_M1_15062024.csv", {"TM1,OLD,1,2,3,4,5"}}})).outcome,
              AllocationImportOutcome::Imported);
    const QStringList before = eod();
    const QString dir = folder("x", {{"readme.txt", {"x"}}});
    const struct {
        const char* exchange;
        const char* report;
        QString date;
        QString folder;
        AllocationImportOutcome outcome;
        QString said;
    } cases[] = {
        {"NSE", "CC02", " ", dir, AllocationImportOutcome::DateMissing, "Date is Missing"},
        {"", "CC02", "15-06-2024", dir, AllocationImportOutcome::NoReader,
         "Choose an exchange and one of its report files: nothing was imported"},
        {"COM", "CC02", "15-06-2024", dir, AllocationImportOutcome::NoReader,
         "Choose an exchange and one of its report files: nothing was imported"},
        {"NSE", "CC02", "15-06-2024", path("no such folder"), AllocationImportOutcome::FolderMissing,
         "Folder is Missing or Invalid!"},
        {"NSE", "CC02", "15-06-2024", dir, AllocationImportOutcome::NothingImported,
         "These files are of no known kind and were not read:\nreadme.txt"},
    };
    for (const auto& c : cases) {
        ui().clearShown();
        EXPECT_EQ(run(c.exchange, c.report, c.folder, c.date).outcome, c.outcome) << c.said.toStdString();
        EXPECT_TRUE(ui().messageTexts().join('\n').startsWith(c.said.left(20))) << ui().messageTexts().join('\n').toStdString();
        EXPECT_EQ(eod(), before);
    }
    s().settings().setValue(QString::fromLatin1(kIcclClearingKey), "");
    ui().clearShown();
    EXPECT_EQ(run("ICCL", "ICCLALLO", dir).outcome, AllocationImportOutcome::Refused);
    EXPECT_EQ(ui().messageTexts(),
              QStringList{"The setting Firms/IcclClearingCode is not set; it names the ClientAllocation_ files"});
}

TEST_P(AllocationImport, FilesOfTheOtherReportsInTheFolderAreNoStrays)
{
    // One folder for every report: the other report's file is left for its own run; only a
    // file of no report at all is named.
    const QString dir = folder("all", {{"C_CC02_M1_15062024.csv", {"TM1,A,1,2,3,4,5"}},
                                       {"MCX_WebAllocationDeallocation5555_20240615.csv", {"C,T,A," + numbers(3, 17)}},
                                       {"readme.txt", {"x"}}});
    ui().clearShown();
    ASSERT_EQ(run("NSE", "CC02", dir).outcome, AllocationImportOutcome::Imported);
    ASSERT_EQ(ui().messageTexts().size(), 2) << ui().messageTexts().join('\n').toStdString();
    EXPECT_EQ(ui().messageTexts()[0], "These files are of no known kind and were not read:\nreadme.txt");
    EXPECT_TRUE(ui().messageTexts()[1].startsWith("File imported Successfully"));
    QFile::remove(QDir(dir).filePath("readme.txt"));
    ui().clearShown();
    ASSERT_EQ(run("COM", "EODALLO", dir).outcome, AllocationImportOutcome::Imported);
    ASSERT_EQ(ui().messageTexts().size(), 1) << ui().messageTexts().join('\n').toStdString();
    EXPECT_TRUE(ui().messageTexts()[0].startsWith("File imported Successfully"));
}

TEST_P(AllocationImport, RecordCountsPerSegmentAndFile)
{
    ASSERT_EQ(run("NSE", "CC02", folder("nse", {{"F_CC02_M1_15062024.csv", {"T,A,1,2,3,4,5", "T,B,1,2,3,4,5"}},
                                                {"C_CC02_M1_15062024.csv", {"T,A,1,2,3,4,5"}}}))
                  .outcome,
              AllocationImportOutcome::Imported);
    ASSERT_EQ(run("COM", "EODALLO",
                  folder("com", {{"MCX_WebAllocationDeallocation5555_20240615.csv", {"C,T,A," + numbers(3, 17)}}}))
                  .outcome,
              AllocationImportOutcome::Imported);
    auto counts = [&](const QDate& d) {
        QStringList out;
        Result r = allocationRecordCounts(s(), d);
        EXPECT_EQ(r.columns(), (QStringList{"WDATE", "SEGMENT", "FILENAME", "IMPORTRECORD"}));
        while (r.next()) out << r.row().date(0).toString("dd-MM-yyyy") + "|" + r.row().text(1) + "|" + r.row().text(2) + "|" + r.row().text(3);
        return out;
    };
    EXPECT_EQ(counts(QDate(2024, 6, 15)), (QStringList{"15-06-2024|CM|C_CC02_M1_15062024.csv|1",
                                                       "15-06-2024|FO|F_CC02_M1_15062024.csv|2",
                                                       "15-06-2024|MCX|MCX_WebAllocationDeallocation5555_20240615.csv|1"}));
    EXPECT_TRUE(counts(QDate(2024, 6, 16)).isEmpty());
}

TEST_P(AllocationImport, ExpectedNamesCarryTheMemberCodes)
{
    s().settings().setValue("Firms/McxSecondMemberId", "6666");
    s().settings().setValue(QString::fromLatin1(kNseClearingMemberKey), "M1");
    EXPECT_EQ(expectedFileNames(s(), "COM", "INTRA"),
              "MCX_PeakMargin5555_*.csv|MCX_PeakMargin6666_*.csv|NCCL_CM_MRGN_REP_*.csv|NCCL_MARGIN_REP_0*.csv");
    EXPECT_EQ(expectedFileNames(s(), "NSE", "CC02"),
              "C_CC02_M1_DDMMYYYY.csv|F_CC02_M1_DDMMYYYY.csv|O_CC02_M1_DDMMYYYY.csv|X_CC02_M1_DDMMYYYY.csv");
    EXPECT_EQ(expectedFileNames(s(), "COM", "EODALLO"),
              "MCX_WebAllocationDeallocation5555_*.csv|VBXM_ClientNetEffectiveDeposits_*.csv ");
    EXPECT_EQ(expectedFileNames(s(), "", "CC02"), "");
    EXPECT_EQ(expectedFileNames(s(), "ICCL", "CC02"), "");
}

TEST(AllocationReaders, ReportsAndNameDates)
{
    EXPECT_EQ(allocationReports("COM"), (QStringList{"EODALLO", "INTRA", "SURPLUS", "EODSAR", "PEAKSAR"}));
    EXPECT_EQ(allocationReports("ICCL"), (QStringList{"ICCLALLO", "ICCLINTRA", "ICCLSHORT"}));
    EXPECT_EQ(allocationReports("NSE"), initialAllocationReports());
    EXPECT_EQ(allocationReader("NSE", "EODALLO"), nullptr);
    AllocationFamily ddmm;
    ddmm.dateFromEnd = 12;
    AllocationFamily ymd;
    ymd.dateFromEnd = 18;
    ymd.yyyymmdd = true;
    EXPECT_EQ(nameDate(ddmm, "C_CC02_M1_15062024.csv"), "15062024");
    EXPECT_EQ(nameDate(ymd, "ClientAllocation_CL77_20240615000001.csv"), "15062024");
    EXPECT_EQ(nameDate(ddmm, "short.csv"), "");
}

TAMVEX_ON_ENGINES(AllocationImport);
