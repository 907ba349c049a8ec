// The end-of-day margin files: NSE member and client margins per segment, whose figures sit in
// other fields for the commodity and currency segments, and MCX member and client margins.
#include <gtest/gtest.h>

#include "peak_margin/allocation_files/AllocationImportFixture.h"

using namespace tamvex;
using namespace tamvex::allocation;

class MarginSurplusImport : public AllocationImportTest {
protected:
    QStringList nseMargins()
    {
        return rows("SELECT EXCH, SEGMENT, FILETYPE, FILENO, TMID, CLIENT, CLIENTCODE, VARMGN_EXLOSSMGN, MIN_MGN, ADD_MGN,"
                    " MTM_LOSS, EOD_TOT_MGN, EOD_TOT_MGN_COLL, PEAK_MGN_COLL, SPAN_MGN, DELV_MGN, CRYSTAL_MGN, FILLER,"
                    " CLIENTFLAG FROM SYSADM.EODMARGINSURPLUSFILE WHERE WDATE = :D ORDER BY SEGMENT, FILENO",
                    {{"D", QDate(2024, 6, 15)}});
    }
    QStringList mcxMargins()
    {
        return rows("SELECT EXCH, SEGMENT, FILETYPE, FILENAME, FILENO, TMID, CLIENT, CLIENTCODE, INIT_MGN, ADD_MGN, MTM,"
                    " PEAK_PER, PEAK_MGN, INTRA_SHORT_ALLO, EOD_SHORT_ALLO FROM SYSADM.COEODMARGINSURPLUSFILE"
                    " WHERE WDATE = :D ORDER BY TMID",
                    {{"D", QDate(2024, 6, 15)}});
    }
};

TEST_P(MarginSurplusImport, NseFilesPutEachSegmentsFiguresInTheirColumnsAndReplaceTheDate)
{
    db().exec("INSERT INTO SYSADM.EODMARGINSURPLUSFILE (WDATE, SEGMENT, TMID) VALUES (:D, 'FO', 'OTHERDAY')",
              {{"D", QDate(2024, 6, 14)}});
    const QString all = folder("all", {
        {"C_MG12_M1_15062024.lis", {"x,TM1,2,3,4,5,6,7,8,ignored"}},
        {"C_MG13_M1_15062024.lis", {"x,CL1,2,3,4,5,6,7,8,Y"}},
        {"F_MG13_M1_15062024.lis", {"x,CLF,,3,4,5,6,7,8,Z"}},
        {"O_MG12_M1_15062024.lis", {"x,TMO,2,3,4,5,6,7,8"}},
        {"X_MG12_M1_15062024.lis", {"x,TMX,2,3,4,5,6,7"}},
        {"X_MG13_M1_15062024.lis", {"x,CLX,2,3,4,5,6,7,F"}},
        {"C_MG18_M1_15062024.lis", {"x,TM1,2,3,4,5,6,7,8"}},
    });
    const AllocationImportResult r = run("NSE", "MG1213", all);
    ASSERT_EQ(r.outcome, AllocationImportOutcome::Imported);
    EXPECT_EQ(r.skipped, QStringList{"C_MG18_M1_15062024.lis"});
    const QStringList margins{
        "NSE|CD|X_MG12|12|TMX|~|~|4|0|0|0|0|7|0|2|5|6|3|~",
        "NSE|CD|X_MG13|13|~|CLX|~|4|0|0|0|0|7|0|2|5|6|3|F",
        "NSE|CM|C_MG12|12|TM1|~|~|2|3|4|5|6|7|8|0|0|0|0|~",
        "NSE|CM|C_MG13|13|~|CL1|~|2|3|4|5|6|7|8|0|0|0|0|Y",
        "NSE|FO|F_MG13|13|~|CLF|~|~|3|4|5|6|7|8|0|0|0|0|Z",
        "NSE|NCOM|O_MG12|12|TMO|~|~|4|0|0|0|0|7|8|2|5|6|3|~",
    };
    EXPECT_EQ(nseMargins(), margins);
    ASSERT_EQ(run("NSE", "MG1213", all).outcome, AllocationImportOutcome::Imported);
    EXPECT_EQ(nseMargins(), margins);

    // Cash files alone still clear the date's other segments; other dates stay.
    ASSERT_EQ(run("NSE", "MG1213", folder("cash", {{"C_MG12_M1_15062024.lis", {"x,TM2,2,3,4,5,6,7,8"}}})).outcome,
              AllocationImportOutcome::Imported);
    EXPECT_EQ(rows("SELECT WDATE, SEGMENT, TMID FROM SYSADM.EODMARGINSURPLUSFILE ORDER BY WDATE"),
              (QStringList{"2024-06-14|FO|OTHERDAY", "2024-06-15|CM|TM2"}));
}

TEST_P(MarginSurplusImport, McxFilesOfTheTwoMemberCodes)
{
    const QString mcx = folder("mcx", {
        {"MCX_MARGIN_5555_20240615.csv", {"x,TMM,C2," + numbers(3, 16) + ",ignored"}},
        {"MCX_MARGIN_6666_20240615.csv", {"x,TMC,CLC," + numbers(3, 16)}},
        {"MCX_MARGIN_7777_20240615.csv", {"x,TMO,CLO," + numbers(3, 16)}},
    });
    const AllocationImportResult r = run("COM", "SURPLUS", mcx);
    ASSERT_EQ(r.outcome, AllocationImportOutcome::Imported);
    EXPECT_EQ(r.skipped, QStringList{"MCX_MARGIN_7777_20240615.csv"});
    const QStringList margins{"COM|MCX|MCX_MA|MCX_MARGIN_6666_20240615.csv|01|TMC|CLC|~|3|4|5|11|12|15|16",
                              "COM|MCX|MCX_MA|MCX_MARGIN_5555_20240615.csv|01|TMM|~|~|3|4|5|11|12|15|16"};
    EXPECT_EQ(mcxMargins(), margins);
    ASSERT_EQ(run("COM", "SURPLUS", mcx).outcome, AllocationImportOutcome::Imported);
    EXPECT_EQ(mcxMargins(), margins);
}

TEST_P(MarginSurplusImport, RefusedRunsLeaveTheMarginsAsTheyWere)
{
    ASSERT_EQ(run("NSE", "MG1213", folder("old", {{"C_MG12_M1_15062024.lis", {"x,OLD,2,3,4,5,6,7,8"}}})).outcome,
              AllocationImportOutcome::Imported);
    const QStringList before = nseMargins();
    const QString mcx = "x,TMM,C2," + numbers(3, 16);
    expectRefused({
        {"NSE", "MG1213", "C_MG13_M1_15062024.lis", {"x,CL1,2,3,4,5,6,7,8"},
         "C_MG13_M1_15062024.lis, line 1: the line has 9 fields where its layout has 10"},
        {"NSE", "MG1213", "X_MG13_M1_15062024.lis", {"x,CLX,2,3,4,5,6,7,ABC"},
         "X_MG13_M1_15062024.lis, line 1, CLIENTFLAG: \"ABC\" is longer than 2 characters"},
        {"NSE", "MG1213", "F_MG12_M1_15062024.lis", {"Member,TM,VAR,MIN,ADD,MTM,EOD,COLL,PEAK"},
         "F_MG12_M1_15062024.lis, line 1, VARMGN_EXLOSSMGN: \"VAR\" is not a number"},
        {"NSE", "MG1213", "C_MG12_M1_14062024.lis", {"x,TM1,2,3,4,5,6,7,8"}, ""},
        {"COM", "SURPLUS", "MCX_MARGIN_5555_20240615.csv", {mcx, "x,TMM,C2,0x3," + numbers(4, 16)},
         "MCX_MARGIN_5555_20240615.csv, line 2, INIT_MGN: \"0x3\" is not a number"},
        {"COM", "SURPLUS", "MCX_MARGIN_5555_20240616.csv", {mcx}, ""},
        {"COM", "SURPLUS", "MCX_MARGIN_5555_15062024.csv", {mcx}, ""},
    }, [&](const QString& file) {
        EXPECT_EQ(nseMargins(), before) << file.toStdString();
        EXPECT_EQ(count("COEODMARGINSURPLUSFILE"), 0) << file.toStdString();
    });
}

TAMVEX_ON_ENGINES(MarginSurplusImport);
