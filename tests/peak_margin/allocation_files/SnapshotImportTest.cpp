// The intraday margin snapshot files: NSE and ICCL client snapshots side by side in one table,
// the commodity member and client snapshots in another, the snapshot number cut from the name.
#include <gtest/gtest.h>

#include "core/schema/OwnTable.h"
#include "peak_margin/allocation_files/AllocationImportFixture.h"
#include "peak_margin/allocation_files/AllocationReaders.h"

using namespace tamvex;
using namespace tamvex::allocation;

class SnapshotImport : public AllocationImportTest {
protected:
    QStringList clientSnaps()
    {
        return rows("SELECT EXCH, SEGMENT, FILETYPE, FILENAME, FILENO, CPCD, CMCD, TMID, CLIENT, CLIENTCODE, MIN_MGN_REQ,"
                    " TOTAL_CASH_COLL, TOTAL_NONCASH_COLL, TOTAL_VALUE_COLL, SHORT_ALLO FROM SYSADM.INTRADAYSNAPFILE"
                    " WHERE WDATE = :D ORDER BY SEGMENT, FILENO, CLIENT",
                    {{"D", QDate(2024, 6, 15)}});
    }
    QStringList commoditySnaps()
    {
        return rows("SELECT EXCH, SEGMENT, FILETYPE, FILENO, SNAPTIME, CMCD, TMID, CLIENT, CLIENTCODE, INITMARGIN,"
                    " EXPOMARGIN, NETBUYPREMIUM, TOTALMARGIN, CASH_COLL, NONCASH_COLL, SHORT_SURPLUS, NC_PORTFOLIO_MGN,"
                    " NC_ELM_MGN, NC_PRE_EXP_MGN, NC_DELV_MGN, NC_UNIDIRECTIONAL_MGN, NC_CONCENTRATION_MGN, NC_ADHOC_MGN,"
                    " NC_CASH_MGN, NC_CRYSTAL_LOSS_MGN, NC_MTM_PL_LOSS, NC_SNAPNO, NC_SNAPTIME, NC_CLFLAG, NC_ED,"
                    " NC_COLL_VALUE_SNAP, NC_SHORT_ALLO_SNAP FROM SYSADM.COINTRADAYSNAPFILE WHERE WDATE = :D"
                    " ORDER BY SEGMENT, FILENO",
                    {{"D", QDate(2024, 6, 15)}});
    }
};

TEST_P(SnapshotImport, NseAndIcclSnapshotsFillTheirColumnsAndReplaceOnlyTheirSegments)
{
    const QString nse = folder("nse", {
        {"C_SA03_P_M1_15062024_i01.lis", {"x,TM1,CL1,1,2,3,4,5,ignored", "x,TM1,CL2,,2,3,4,5"}},
        {"C_SA03_P_M1_15062024_i02.lis", {"x,TM1,CL1,1.5,2,3,4,5"}},
        {"X_SA03_P_M1_15062024_i01.lis", {"x,TM1,CLX,1,2,3,4,5"}},
        {"O_SA03_P_M1_15062024_i01.lis", {"x,TM1,CLO,1,2,3,4,5"}},
        {"F_SA03_P_M1_15062024_i03.lis", {"x,TM1,CLF,1,2,3,4,5"}},
    });
    ASSERT_EQ(run("NSE", "SA03", nse).outcome, AllocationImportOutcome::Imported);
    const QStringList nseRows{
        "NSE|CD|X_SA03|X_SA03_P_M1_15062024_i01.lis|01|~|~|TM1|CLX|~|1|2|3|4|5",
        "NSE|CM|C_SA03|C_SA03_P_M1_15062024_i01.lis|01|~|~|TM1|CL1|~|1|2|3|4|5",
        "NSE|CM|C_SA03|C_SA03_P_M1_15062024_i01.lis|01|~|~|TM1|CL2|~|~|2|3|4|5",
        "NSE|CM|C_SA03|C_SA03_P_M1_15062024_i02.lis|02|~|~|TM1|CL1|~|1.5|2|3|4|5",
        "NSE|FO|F_SA03|F_SA03_P_M1_15062024_i03.lis|03|~|~|TM1|CLF|~|1|2|3|4|5",
        "NSE|NCOM|O_SA03|O_SA03_P_M1_15062024_i01.lis|01|~|~|TM1|CLO|~|1|2|3|4|5",
    };
    EXPECT_EQ(clientSnaps(), nseRows);

    const QString iccl =
        folder("iccl", {{"BCX_INTRADAY_SHRTCOLL_CL77_15062024_03.CSV", {"x,y,CM9,TM9,CLI,CP1,6,7,8,9,10,ignored"}}});
    ASSERT_EQ(run("ICCL", "ICCLINTRA", iccl).outcome, AllocationImportOutcome::Imported);
    QStringList both = nseRows;
    both.insert(0, "ICCL|BFO|BCX_IN|BCX_INTRADAY_SHRTCOLL_CL77_15062024_03.CSV|03|CP1|CM9|TM9|CLI|~|9|6|7|8|10");
    EXPECT_EQ(clientSnaps(), both);

    // Each folder again: one set of its rows, the other exchange's kept.
    ASSERT_EQ(run("NSE", "SA03", nse).outcome, AllocationImportOutcome::Imported);
    ASSERT_EQ(run("ICCL", "ICCLINTRA", iccl).outcome, AllocationImportOutcome::Imported);
    EXPECT_EQ(clientSnaps(), both);

    // The record counts list the snapshot files.
    QStringList counts;
    for (Result r = allocationRecordCounts(s(), QDate(2024, 6, 15)); r.next();)
        counts << r.row().text(1) + "|" + r.row().text(2) + "|" + r.row().text(3);
    EXPECT_EQ(counts, (QStringList{"BFO|BCX_INTRADAY_SHRTCOLL_CL77_15062024_03.CSV|1", "CD|X_SA03_P_M1_15062024_i01.lis|1",
                                   "CM|C_SA03_P_M1_15062024_i01.lis|2", "CM|C_SA03_P_M1_15062024_i02.lis|1",
                                   "FO|F_SA03_P_M1_15062024_i03.lis|1", "NCOM|O_SA03_P_M1_15062024_i01.lis|1"}));
}

TEST_P(SnapshotImport, CommoditySnapshotsFillTheirColumnsAndReplaceTheWholeDate)
{
    db().exec("INSERT INTO SYSADM.COINTRADAYSNAPFILE (WDATE, SEGMENT, CLIENT) VALUES (:D, 'NCDEX', 'OTHERDAY')",
              {{"D", QDate(2024, 6, 14)}});
    const QString com = folder("com", {
        {"MCX_PeakMargin5555_20240615_01.csv", {"x,10:00,CMC,TMM,4,5,6,7,8,9,10,ignored"}},
        {"MCX_PeakMargin6666_20240615_02.csv", {"x,11:00,CMC,TMM,CLM,5,6,7,8,9,10,11"}},
        {"NCCL_CM_MRGN_REP_X_20240615_01.csv", {"1,2,3", "x,TMN," + numbers(2, 14) + ",12:00"}},
        {"NCCL_MARGIN_REP_0X_20240615_02.csv", {"heading", "x,CLN," + numbers(2, 13) + ",Y,15,13:00,17,18,19"}},
    });
    ASSERT_EQ(run("COM", "INTRA", com).outcome, AllocationImportOutcome::Imported);
    const QString zeros11 = QStringList(11, "0").join('|');
    EXPECT_EQ(commoditySnaps(),
              (QStringList{"COM|MCX|MCX_Pe|01|10:00|CMC|TMM|~|~|4|5|6|7|8|9|10|" + zeros11 + "|~|~|0|0|0",
                           "COM|MCX|MCX_Pe|02|11:00|CMC|TMM|CLM|~|5|6|7|8|9|10|11|" + zeros11 + "|~|~|0|0|0",
                           "COM|NCDEX|NCCL_C|01|~|~|TMN|~|~|4|0|3|0|0|0|0|2|5|6|7|8|9|10|11|12|13|14|12:00|~|0|0|0",
                           "COM|NCDEX|NCCL_M|02|~|~|~|CLN|~|4|0|3|0|0|0|0|2|5|6|7|8|9|10|11|12|13|15|13:00|Y|17|18|19"}));

    // A folder with only an MCX file still clears the date's NCDEX rows; other dates stay.
    ASSERT_EQ(run("COM", "INTRA", folder("mcx", {{"MCX_PeakMargin6666_20240615_05.csv", {"x,14:00,C,T,CL9,5,6,7,8,9,10,11"}}}))
                  .outcome,
              AllocationImportOutcome::Imported);
    EXPECT_EQ(rows("SELECT WDATE, SEGMENT, FILENO, CLIENT FROM SYSADM.COINTRADAYSNAPFILE ORDER BY WDATE"),
              (QStringList{"2024-06-14|NCDEX|~|OTHERDAY", "2024-06-15|MCX|05|CL9"}));
}

TEST_P(SnapshotImport, RefusedRunsLeaveTheSnapshotsAsTheyWere)
{
    ASSERT_EQ(run("NSE", "SA03", folder("old", {{"C_SA03_P_M1_15062024_i01.lis", {"x,TM1,OLD,1,2,3,4,5"}}})).outcome,
              AllocationImportOutcome::Imported);
    const QStringList before = clientSnaps();
    const QString mcx = "x,10:00,CMC,TMM," + numbers(4, 10);
    expectRefused({
        {"NSE", "SA03", "C_SA03_P_M1_15062024_i01.lis", {"Member,TM,CLIENT,MIN,CASH,NONCASH,TOTAL,SHORT"},
         "C_SA03_P_M1_15062024_i01.lis, line 1, MIN_MGN_REQ: \"MIN\" is not a number"},
        {"NSE", "SA03", "C_SA03_P_M1_14062024_i01.lis", {"x,TM1,NEW,1,2,3,4,5"}, ""},
        {"ICCL", "ICCLINTRA", "BCX_INTRADAY_SHRTCOLL_CL77_15062024_01.CSV", {"x,y,CM9,TM9,CLI,CP1,6,7,8,9"},
         "BCX_INTRADAY_SHRTCOLL_CL77_15062024_01.CSV, line 1: the line has 10 fields where its layout has 11"},
        {"COM", "INTRA", "MCX_PeakMargin5555_20240615_01.csv", {mcx, "x,10:00,CMC_TOO_LONG,TMM," + numbers(4, 10)},
         "MCX_PeakMargin5555_20240615_01.csv, line 2, CMCD: \"CMC_TOO_LONG\" is longer than 10 characters"},
        {"COM", "INTRA", "MCX_PeakMargin5555_20240616_01.csv", {mcx}, ""},
        {"COM", "INTRA", "MCX_PeakMargin5555_15062024_01.csv", {mcx}, ""},
        {"COM", "INTRA", "NCCL_CM_MRGN_REP_X_20240615_01.csv", {"heading only"},
         "NCCL_CM_MRGN_REP_X_20240615_01.csv has no data lines: nothing was imported"},
        {"COM", "INTRA", "NCCL_MARGIN_REP_0X_20240615_01.csv", {"h", "x,CLN,2,3,inf," + numbers(5, 13) + ",Y,15,13:00,17,18,19"},
         "NCCL_MARGIN_REP_0X_20240615_01.csv, line 2, INITMARGIN: \"inf\" is not a number"},
    }, [&](const QString& file) {
        EXPECT_EQ(clientSnaps(), before) << file.toStdString();
        EXPECT_EQ(count("COINTRADAYSNAPFILE"), 0) << file.toStdString();
    });
}

TEST(AllocationReaders, EveryReaderFillsEachColumnOfItsTable)
{
    for (const QString& exchange : allocationExchanges())
        for (const QString& report : allocationReports(exchange))
            if (const AllocationReader* r = allocationReader(exchange, report))
                for (const AllocationFamily& f : r->families) {
                    EXPECT_EQ(f.fieldMap.size() + 6, layoutColumns(r->table->layout).size()) << f.prefix.toStdString();
                    for (int source : f.fieldMap) EXPECT_LT(source, f.fieldsNeeded) << f.prefix.toStdString();
                }
}

TAMVEX_ON_ENGINES(SnapshotImport);
