// "Show(Format)" and "Exp(Format)" of the client end of day: the row set from CLIENT_COLL or
// EN_COLREP_FINAL and the allocation files, compared with golden files; on both engines.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "daily_collateral/DailyFixture.h"
#include "daily_collateral/client_eod/results/AllocationExport.h"
#include "daily_collateral/client_eod/results/ResultTables.h"
#include "daily_collateral/files/AllocationFileFormat.h"
#include "support/Golden.h"

using namespace tamvex;
using namespace tamvex::daily;
using tamvex::test::DailyDbTest;
using tamvex::test::goldenPath;

class EodAllocationExport : public DailyDbTest {
protected:
    void SetUp() override
    {
        DailyDbTest::SetUp();
        ensureTable(s(), clientColl());
        ensureTable(s(), kSelfCc);
        ensureTable(s(), kEnColrepFinal);
        insert("SYSADM.SELFCC", {"EXCHANGE", "FLAG", "CMID", "MEMID"},
               {{"CM", "Y", "C100", "M100"}, {"FO", "N", "C100", "M100"}, {"MCX", "N", "CX9", "MX7"}, {"NCDEX", "N", "CX9", "MX7"}});
        insert("SYSADM.PARTYMST", {"PAR_CODE", "SHORTNM", "CPCODE"}, {{"A", "UCCA", ""}, {"B", "", "CP1"}, {"PRO1", "", ""}});
        // A: up in CM, unchanged in FO, down in MCX; B: cash held without allocation, and SLB
        // (no SELFCC row); the firm's own PRO1 in CM (cleared by the firm) and FO; Z nothing.
        coll(day, "A", {{"CM", 1000, 400}, {"FO", 500, 500}, {"MCX", 100, 150}, {"NCDEX", 80, 20}});
        coll(day, "B", {{"CM", 0, 300}, {"SLB", 50, 0}});
        coll(day, "PRO1", {{"CM", 200, 0}, {"FO", 100.5, 0}});
        coll(day, "Z", {});
        coll(day.addDays(-1), "A", {{"CM", 9, 0}});
    }
    struct Seg {
        const char* seg;
        double alloc, cash;
    };
    void coll(const QDate& date, const char* code, std::vector<Seg> segs)
    {
        QStringList cols{"WDATE", "CODE"};
        QVariantList vals{date, code};
        for (const QString& seg : eodSegments()) {
            double alloc = 0, cash = 0;
            for (const Seg& x : segs)
                if (seg == QLatin1String(x.seg)) alloc = x.alloc, cash = x.cash;
            cols << seg << seg + "_CASH";
            vals << alloc << cash;
        }
        insert("SYSADM.CLIENT_COLL", cols, {vals});
    }
    AllocationExportOptions options(const char* exch, bool vandu = false, const char* segments = "")
    {
        AllocationExportOptions o;
        o.date = day;
        o.today = today;
        o.proClients = "PRO1,X9";
        o.segments = segments;
        o.action = "BOTH";
        o.exch = exch;
        o.vandu = vandu;
        o.memberId = "M1";
        return o;
    }
    QStringList rowSet(const AllocationExportOptions& o)
    {
        const EodQuery q = showFormatRows(s(), o);
        QStringList out;
        for (const Row& r : s().db().rows(q.sql, q.binds)) {
            QStringList cells;
            for (int i = 1; i < r.size(); ++i) cells << r.text(i);
            out << cells.join(',');
        }
        return out;
    }
    static QByteArray bytes(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing) ") + path.toUtf8();
    }
    const QDate day = d("2026-12-05"), today = d("2026-12-07");
};

TEST_P(EodAllocationExport, RowSetComparesTheAllocationWithTheCashHeld)
{
    // SEGMENT, CMID, TMCODE, CPCODE, CLCODE, ACTYPE, AMOUNT, ACTION, CASH, DIFF
    EXPECT_EQ(rowSet(options("NCL")), (QStringList{"FO,C100,M100,,PRO1,P,100.5,U,0,100.5", "FO,C100,M100,,UCCA,C,500,U,500,0",
                                                   "CM,C100,M100,CP1,B,C,0,D,300,300", "CM,C100,,,,P,200,U,0,200",
                                                   "CM,C100,M100,,UCCA,C,1000,U,400,600", "MCX,CX9,MX7,,UCCA,C,100,D,150,50",
                                                   "NCDEX,CX9,MX7,,UCCA,C,80,U,20,60"}));
    AllocationExportOptions down = options("NCL", false, "CM,FO");
    down.action = "D";
    EXPECT_EQ(rowSet(down), QStringList{"CM,C100,M100,CP1,B,C,0,D,300,300"});
    down.action = "U";
    down.segments = "MCX,SLB";
    EXPECT_TRUE(rowSet(down).isEmpty());
    // The boxes reach the database as values.
    AllocationExportOptions hostile = options("NCL", false, "CM') OR ('1' = '1");
    hostile.proClients = "X') OR ('1' = '1";
    EXPECT_TRUE(rowSet(hostile).isEmpty());
}

TEST_P(EodAllocationExport, WritesTheGoldenFilesOfEachVariant)
{
    const struct {
        const char* exch;
        bool vandu;
        const char* segments;
        const char* name;
        const char* golden;
    } cases[] = {
        {"NCL", false, "", "M1_ALLOC_05122026.T0001", "eod_alloc_ncl.txt"},
        {"ICCL", true, "", "ICCLCOLL_M1_07122026_0001.csv", "eod_alloc_iccl_vandu.txt"},
        {"NCL", false, "MCX", "M1_ALLOC_05122026.T0001", "eod_alloc_ncl_mcx.txt"},
        {"NCL", true, "MCX", "MCCLCOLL_MX7_07122026.001", "eod_alloc_ncl_mcx_vandu.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.golden);
        const std::optional<QString> path = EXPFORMAT(s(), options(c.exch, c.vandu, c.segments), s().programFolder());
        ASSERT_TRUE(path);
        EXPECT_EQ(QFileInfo(*path).fileName(), QString::fromLatin1(c.name));
        EXPECT_EQ(bytes(*path), bytes(goldenPath("daily_collateral", c.golden)));
    }
}

TEST_P(EodAllocationExport, CommodityRowsNeedTheExchangeCodeAndAChange)
{
    insert("SYSADM.PARTYMST_FIXES", {"PARTY_CD", "EXCHANGE", "SHORTCODE"}, {{"A", "MCX", "MA"}, {"A", "NCDEX", ""}});
    AllocationExportOptions o = options("MCX", true);
    o.commodity = true;
    const std::optional<QString> path = EXPFORMAT(s(), o, s().programFolder());
    ASSERT_TRUE(path);
    EXPECT_EQ(QFileInfo(*path).fileName(), QStringLiteral("MCCLCOLL_MX7_07122026.001"));
    EXPECT_EQ(bytes(*path), bytes(goldenPath("daily_collateral", "eod_alloc_com_mcx_vandu.txt")));
    // NCDEX is not the MCX case: the member's "_ALLOC_" file, the short header, the allocation.
    o.exch = "NCDEX";
    EXPECT_EQ(allocationExportName(s(), o), QStringLiteral("M1_ALLOC_05122026.T0001"));
    EXPECT_EQ(allocationExportLines(s(), o),
              (QStringList{QString::fromLatin1(kAllocationHeaderShort), "05-Dec-2026,CO,CX9,MX7,,MA,C,100,,,,,,,D",
                           "05-Dec-2026,CO,CX9,MX7,,A,C,80,,,,,,,A"}));
}

TEST_P(EodAllocationExport, NmassRowsReportTheChangeOfClientsWithoutCpCode)
{
    insert("SYSADM.EN_COLREP_FINAL", {"WDATE", "CODE", "SEGMENT", "UD_VALUE", "UD"},
           {{day, "UCCA", "FO", 250.0, "D"},
            {day, "UCCA", "CM", -75.25, "U"},
            {day, "B", "CM", 10.0, "D"},      // a CP client
            {day, "PRO1", "FO", 10.0, "D"},   // the firm's own
            {day, "UCCA", "MCX", 0.0, "NA"},  // nothing to report
            {day, "UCCA", "SLB", 5.0, "U"}}); // no SELFCC row
    AllocationExportOptions o = options("NCL");
    o.nmass = true;
    EXPECT_EQ(rowSet(o), (QStringList{"FO,M100,M100,,UCCA,C,250,D", "CM,M100,M100,,UCCA,C,-75.25,U"}));
    const std::optional<QString> path = EXPFORMAT(s(), o, s().programFolder());
    ASSERT_TRUE(path);
    EXPECT_EQ(bytes(*path), QByteArray("05-Dec-2026,FO,M100,M100,,UCCA,C,250,,,,,,,D\r\n05-Dec-2026,CM,M100,M100,,UCCA,C,-75.25,,,,,,,U\r\n"));
    // The MCX layout needs the difference, which NMASS rows lack: refused, nothing written.
    QFile::remove(*path);
    o.segments = "MCX";
    EXPECT_FALSE(EXPFORMAT(s(), o, s().programFolder()));
    EXPECT_EQ(ui().messageTexts().size(), 1);
    EXPECT_FALSE(QFileInfo::exists(*path));
}

TEST_P(EodAllocationExport, NothingToReportWritesNothingAndSaysSo)
{
    AllocationExportOptions o = options("NCL");
    o.date = day.addDays(1);
    showFormatView(s(), o);
    EXPECT_FALSE(EXPFORMAT(s(), o, s().programFolder()));
    EXPECT_EQ(ui().messageTexts(), (QStringList{"No data found for the allocation file of 06-12-2026",
                                                "No data to export for the allocation file of 06-12-2026"}));
    EXPECT_TRUE(QDir(s().programFolder()).entryList(QDir::Files).isEmpty());
}

TAMVEX_ON_ENGINES(EodAllocationExport);
