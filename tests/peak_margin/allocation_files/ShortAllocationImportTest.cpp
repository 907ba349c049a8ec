// The short-allocation reporting files: NSE client (04) and member (05) files and ICCL's file in
// one table, the commodity end-of-day and peak reports in two more; NCDEX codes lose apostrophes.
#include <gtest/gtest.h>

#include "peak_margin/allocation_files/AllocationImportFixture.h"

using namespace tamvex;
using namespace tamvex::allocation;

class ShortAllocationImport : public AllocationImportTest {
protected:
    void SetUp() override
    {
        AllocationImportTest::SetUp();
        s().settings().setValue("Firms/NcdexClearingMemberCode", "NC9");
    }
    QStringList reporting()
    {
        return rows("SELECT EXCH, SEGMENT, FILETYPE, FILENO, CMCD, TMID, CPCD, CLIENT, CLIENTCODE, SNAPSHOT, MIN_MGN,"
                    " TOTAL_CASH_COLL, TOTAL_NONCASH_COLL, EXCESS_COLL, TOTAL_VALUE_COLL, SHORT_ALLO"
                    " FROM SYSADM.REPORTINGFILE WHERE WDATE = :D ORDER BY SEGMENT, FILENO, CLIENT",
                    {{"D", QDate(2024, 6, 15)}});
    }
    // Every column, in table order.
    QStringList all(const char* table)
    {
        return rows(QStringLiteral("SELECT * FROM SYSADM.%1 ORDER BY WDATE, SEGMENT, FILENAME, CLIENT").arg(table));
    }
    static QString zeros(int n) { return QStringList(n, "0").join('|'); }
    static QString figures(int from, int to) { return numbers(from, to).replace(',', '|'); }
};

TEST_P(ShortAllocationImport, NseAndIcclFilesFillTheirColumnsAndReplaceOnlyTheirSegments)
{
    const QString nse = folder("nse", {
        {"C_SA04_M1_15062024.lis", {"x,S1,CL1,3,4,5,6,7,8,ignored", "x,S1,CL2,,4,5,6,7,8"}},
        {"C_SA05_M1_15062024.lis", {"x,S2,TM1,3,4,5,6,7,8"}},
        {"F_SA05_M1_15062024.lis", {"x,S1,TMF,3.5,4,5,6,7,8"}},
        {"O_SA04_M1_15062024.lis", {"x,S1,CLO,3,4,5,6,7,8"}},
        {"X_SA04_M1_15062024.lis", {"x,S1,CLX,3,4,5,6,7,8"}},
        {"C_SA03_P_M1_15062024_i01.lis", {"x,TM1,CL1,1,2,3,4,5"}},
    });
    const AllocationImportResult r = run("NSE", "SA0405", nse);
    ASSERT_EQ(r.outcome, AllocationImportOutcome::Imported);
    EXPECT_EQ(r.skipped, QStringList{});  // the SA03 file is another report's: not read, not named
    const QStringList nseRows{
        "NSE|CD|X_SA04|04|~|~|~|CLX|~|S1|3|4|5|6|7|8",
        "NSE|CM|C_SA04|04|~|~|~|CL1|~|S1|3|4|5|6|7|8",
        "NSE|CM|C_SA04|04|~|~|~|CL2|~|S1|~|4|5|6|7|8",
        "NSE|CM|C_SA05|05|~|TM1|~|~|~|S2|3|4|5|6|7|8",
        "NSE|FO|F_SA05|05|~|TMF|~|~|~|S1|3.5|4|5|6|7|8",
        "NSE|NCOM|O_SA04|04|~|~|~|CLO|~|S1|3|4|5|6|7|8",
    };
    EXPECT_EQ(reporting(), nseRows);

    const QString iccl = folder("iccl", {{"SHORTALLOCATION_CM_CL77_15062024.csv", {"x,CM1,TM1,CL'1,CP1,5,6,7,S9,ignored"}},
                                         {"SHORTALLOCATION_CM_CL78_15062024.csv", {"x,CM1,TM1,CL1,CP1,5,6,7,S9"}}});
    ASSERT_EQ(run("ICCL", "ICCLSHORT", iccl).skipped, QStringList{"SHORTALLOCATION_CM_CL78_15062024.csv"});
    QStringList both = nseRows;
    both.insert(0, "ICCL|BFO|SHORTA|~|CM1|TM1|CP1|CL'1|~|S9|6|0|0|0|5|7");
    EXPECT_EQ(reporting(), both);

    // Each folder again: one set of its rows, the other exchange's kept.
    ASSERT_EQ(run("NSE", "SA0405", nse).outcome, AllocationImportOutcome::Imported);
    ASSERT_EQ(run("ICCL", "ICCLSHORT", iccl).outcome, AllocationImportOutcome::Imported);
    EXPECT_EQ(reporting(), both);
    EXPECT_EQ(count("REPORTINGFILE"), 7);
}

TEST_P(ShortAllocationImport, CommodityEndOfDayReportsDropTheHeadingAndTheCodesApostrophes)
{
    db().exec("INSERT INTO SYSADM.COEODREPORTINGFILE (WDATE, SEGMENT, CLIENT) VALUES (:D, 'NCDEX', 'OTHERDAY')",
              {{"D", QDate(2024, 6, 14)}});
    const QString com = folder("com", {
        {"6666_MCX_EODSAR_20240615.csv", {"x,4,5,6,7,8", "x,CMM,TMM,CL'M,4,5,6,7,8,ignored"}},
        {"NC9_CM_MGN_15062024.CSV", {"heading", "x,'CMN','TMN'," + numbers(3, 25)}},
        {"NC9_MGN_15062024.CSV", {"heading", "x,'TMT,CL'T," + numbers(3, 25) + ",26,27,28,29"}},
        {"NC8_MGN_15062024.CSV", {"heading", "x,TMT,CLT," + numbers(3, 25)}},
    });
    const AllocationImportResult r = run("COM", "EODSAR", com);
    ASSERT_EQ(r.outcome, AllocationImportOutcome::Imported);
    EXPECT_EQ(r.skipped, QStringList{"NC8_MGN_15062024.CSV"});
    const QString ncdex = "|0|20|18|0|19|" + figures(3, 17) + "|21|22|23|24|25";
    EXPECT_EQ(all("COEODREPORTINGFILE"),
              (QStringList{"2024-06-14|~|NCDEX|~|~|~|~|~|OTHERDAY|~|" + QStringList(25, "~").join('|'),
                           "2024-06-15|COM|MCX|6666_M|6666_MCX_EODSAR_20240615.csv|01|CMM|TMM|CL'M|~|4|5|6|7|8|" + zeros(20),
                           "2024-06-15|COM|NCDEX|NC9_CM|NC9_CM_MGN_15062024.CSV|01|CMN|TMN|~|~" + ncdex,
                           "2024-06-15|COM|NCDEX|NC9_MG|NC9_MGN_15062024.CSV|01|~|TMT|CLT|~" + ncdex}));

    // A folder with only the MCX file still clears the date's NCDEX rows; other dates stay.
    ASSERT_EQ(run("COM", "EODSAR", folder("mcx", {{"6666_MCX_EODSAR_20240615.csv", {"h", "x,C,T,CL9,4,5,6,7,8"}}})).outcome,
              AllocationImportOutcome::Imported);
    EXPECT_EQ(rows("SELECT WDATE, SEGMENT, CLIENT FROM SYSADM.COEODREPORTINGFILE ORDER BY WDATE"),
              (QStringList{"2024-06-14|NCDEX|OTHERDAY", "2024-06-15|MCX|CL9"}));
}

TEST_P(ShortAllocationImport, CommodityPeakReportsAndTheMcxSnapTime)
{
    const QString com = folder("com", {
        {"6666_MCX_INTRASAR_20240615.csv", {"x,CMM,TMM,CLM,4,ignored", "x,CMM,TMM,CLN,,"}},
        {"NCCL_COM_PSA_NC9_15062024_P1_01.CSV", {"heading", "x,'TMP',CL'P,3,4,5,6,7,8,9,10:30'00,ignored"}},
    });
    ASSERT_EQ(run("COM", "PEAKSAR", com).outcome, AllocationImportOutcome::Imported);
    EXPECT_EQ(all("COPEAKREPORTINGFILE"),
              (QStringList{"2024-06-15|COM|MCX|6666_M|6666_MCX_INTRASAR_20240615.csv|01|CMM|TMM|CLM|~|4|" + zeros(7),
                           "2024-06-15|COM|MCX|6666_M|6666_MCX_INTRASAR_20240615.csv|01|CMM|TMM|CLN|~|~|" + zeros(7),
                           "2024-06-15|COM|NCDEX|NCCL_C|NCCL_COM_PSA_NC9_15062024_P1_01.CSV|01|~|TMP|CLP|~|9|" +
                               figures(3, 8) + "|10:30'00"}));
    ASSERT_EQ(run("COM", "PEAKSAR", folder("mcx", {{"6666_MCX_INTRASAR_20240615.csv", {"x,C,T,CL9,4"}}})).outcome,
              AllocationImportOutcome::Imported);
    EXPECT_EQ(rows("SELECT SEGMENT, CLIENT FROM SYSADM.COPEAKREPORTINGFILE"), QStringList{"MCX|CL9"});
}

TEST_P(ShortAllocationImport, RefusedRunsLeaveTheReportsAsTheyWere)
{
    ASSERT_EQ(run("NSE", "SA0405", folder("old", {{"C_SA04_M1_15062024.lis", {"x,S1,OLD,3,4,5,6,7,8"}}})).outcome,
              AllocationImportOutcome::Imported);
    const QStringList before = reporting();
    const QString ncdex = "x,TMT,CLT," + numbers(3, 25);
    expectRefused({
        {"NSE", "SA0405", "C_SA04_M1_15062024.lis", {"Member,Snap,Client,MIN,CASH,NONCASH,EXCESS,TOTAL,SHORT"},
         "C_SA04_M1_15062024.lis, line 1, MIN_MGN: \"MIN\" is not a number"},
        {"NSE", "SA0405", "F_SA05_M1_15062024.lis", {"x,S1,TM1,3,4,5,6,7"},
         "F_SA05_M1_15062024.lis, line 1: the line has 8 fields where its layout has 9"},
        {"NSE", "SA0405", "X_SA04_M1_15062024.lis", {"x,S1,CL1,3,4,5,6,7,8", ""},
         "X_SA04_M1_15062024.lis, line 2: the line has 1 fields where its layout has 9"},
        {"NSE", "SA0405", "O_SA04_M1_15062024.lis", {"x,SNAPSHOT_TOO_LONG,CL1,3,4,5,6,7,8"},
         "O_SA04_M1_15062024.lis, line 1, SNAPSHOT: \"SNAPSHOT_TOO_LONG\" is longer than 10 characters"},
        {"ICCL", "ICCLSHORT", "SHORTALLOCATION_CM_CL77_14062024.csv", {"x,CM1,TM1,CL1,CP1,5,6,7,S9"}, ""},
        {"COM", "EODSAR", "NC9_MGN_15062024.CSV", {"h", ncdex.left(ncdex.lastIndexOf(','))},
         "NC9_MGN_15062024.CSV, line 2: the line has 25 fields where its layout has 26"},
        {"COM", "EODSAR", "6666_MCX_EODSAR_20240615.csv", {"heading only"},
         "6666_MCX_EODSAR_20240615.csv has no data lines: nothing was imported"},
        {"COM", "EODSAR", "6666_MCX_EODSAR_15062024.csv", {"h", "x,C,T,CL9,4,5,6,7,8"}, ""},
        {"COM", "PEAKSAR", "6666_MCX_INTRASAR_20240616.csv", {"x,C,T,CL9,4"}, ""},
        {"COM", "PEAKSAR", "6666_MCX_INTRASAR_20240615.csv", {"Member,CM,TM,Client,Short"},
         "6666_MCX_INTRASAR_20240615.csv, line 1, INTRA_SHORT_ALLO: \"Short\" is not a number"},
        {"COM", "PEAKSAR", "NCCL_COM_PSA_NC9_15062024_P1_01.CSV", {"h", "x,TMP,CLP,0x3,4,5,6,7,8,9,10"},
         "NCCL_COM_PSA_NC9_15062024_P1_01.CSV, line 2, EXCESS_PSA_ICCL: \"0x3\" is not a number"},
        {"COM", "PEAKSAR", "NCCL_COM_PSA_NC9_16062024_P1_01.CSV", {"h", "x,TMP,CLP,3,4,5,6,7,8,9,10"}, ""},
    }, [&](const QString& file) {
        EXPECT_EQ(reporting(), before) << file.toStdString();
        EXPECT_EQ(count("COEODREPORTINGFILE") + count("COPEAKREPORTINGFILE"), 0) << file.toStdString();
    });

    // The NCDEX member code names two of the families.
    s().settings().setValue("Firms/NcdexClearingMemberCode", "");
    ui().clearShown();
    EXPECT_EQ(run("COM", "PEAKSAR", folder("nocode", {{"6666_MCX_INTRASAR_20240615.csv", {"x,C,T,CL9,4"}}})).outcome,
              AllocationImportOutcome::Refused);
    EXPECT_EQ(ui().messageTexts(),
              QStringList{"The setting Firms/NcdexClearingMemberCode is not set; it names the NCCL_COM_PSA_ files"});
    EXPECT_EQ(count("COPEAKREPORTINGFILE"), 0);
}

TAMVEX_ON_ENGINES(ShortAllocationImport);
