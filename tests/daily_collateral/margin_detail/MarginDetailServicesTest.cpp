// The margin detail's load upkeep, date lookups and views; on both engines.
#include <gtest/gtest.h>

#include "core/schema/ParaOptions.h"
#include "daily_collateral/DailyFixture.h"
#include "daily_collateral/margin_detail/MarginDetailDates.h"
#include "daily_collateral/margin_detail/MarginDetailLoad.h"
#include "daily_collateral/margin_detail/MarginDetailViews.h"
#include "platform/db/Catalog.h"
#include "platform/db/Ddl.h"

using namespace tamvex;
using namespace tamvex::daily;
using tamvex::test::DailyDbTest;

class MarginDetail : public DailyDbTest {
protected:
    QStringList columnsOf(const char* table)
    {
        QStringList out;
        for (const CatalogColumn& c : Catalog(db()).columns("SYSADM", QLatin1String(table))) out << c.name;
        return out;
    }
    QStringList seqRows()
    {
        QStringList out;
        for (const Row& r : db().rows("SELECT SEG, SEQ FROM SYSADM.ALLOCATION_SEQ ORDER BY SEQ"))
            out << r.text(0) + QLatin1Char(' ') + QString::number(r.i64(1));
        return out;
    }
    std::vector<QVariantList> viewRows(MarginView view, const QDate& day, QStringList* header = nullptr)
    {
        const MarginViewQuery q = marginViewQuery(s(), view, day);
        Result rs = db().query(q.sql, q.binds);
        if (header) *header = rs.columns();
        std::vector<QVariantList> out;
        while (rs.next()) {
            QVariantList row;
            for (int i = 0; i < rs.row().size(); ++i) row << rs.row().value(i);
            out.push_back(row);
        }
        return out;
    }
    const QDate day = d("2024-06-14");
};

TEST_P(MarginDetail, FirstLoadCreatesTheTablesAndTheSegmentOrderOnlyOnce)
{
    ensureParaOptions(s());
    db().exec("INSERT INTO SYSADM.PARA (PRO_CLIENT, CLIENT_POSTINGDATE) VALUES ('PRO1,PRO 2', 'N')");
    const MarginDetailSetup first = loadMarginDetail(s());
    EXPECT_EQ(first.proClient, "PRO1,PRO 2");
    EXPECT_EQ(first.balanceTable, BalanceTable::DrcrcodeReal);
    for (const char* t : {"SELFCC", "ALLOCATION_SEQ", "ALLOCATION_MRG", "ALLOCATION_MRG_1", "ALLOCATION_MRG_2", "ALLOCATION_PRO"})
        EXPECT_TRUE(Catalog(db()).tableExists("SYSADM", t)) << t;
    EXPECT_EQ(seqRows(), (QStringList{"ICEX 1", "NCOM 2", "BCOM 3", "SLB 4", "NCDEX 5", "MCX 6", "CD 7", "FO 8", "CM 9"}));
    // The views show the tables' column order.
    const QStringList mrg = columnsOf("ALLOCATION_MRG");
    EXPECT_EQ(mrg.mid(0, 4), (QStringList{"WDATE", "CLIENTCD", "NFO", "CM"}));
    EXPECT_EQ(mrg.indexOf("EARLY"), 11);
    EXPECT_EQ(mrg.indexOf("DEPO_D"), 42);
    EXPECT_EQ(mrg.last(), "DEPO_REM");
    EXPECT_EQ(columnsOf("ALLOCATION_MRG_1").last(), "SHORTNM");
    EXPECT_EQ(columnsOf("ALLOCATION_MRG_2").size(), 3 + 9 * 5);
    EXPECT_EQ(columnsOf("ALLOCATION_PRO").size(), 2 + 9 * 5 + 1 + 9 * 4);

    // A second load creates and inserts nothing; an emptied segment order stays empty.
    db().exec("DELETE FROM SYSADM.ALLOCATION_SEQ");
    db().exec("UPDATE SYSADM.PARA SET PRO_CLIENT = NULL, CLIENT_POSTINGDATE = NULL");
    const MarginDetailSetup second = loadMarginDetail(s());
    EXPECT_EQ(second.proClient, "");
    EXPECT_EQ(second.balanceTable, BalanceTable::Drcrcode);
    EXPECT_TRUE(seqRows().isEmpty());
    EXPECT_FALSE(ensureMarginDetailTables(s()));
}

TEST_P(MarginDetail, OlderLayoutsAreCompleted)
{
    // The least layouts earlier versions created, with a row each.
    ddl::createTable(db(), "SYSADM", "ALLOCATION_MRG_1", "WDATE DATE, CLIENTCD VARCHAR2(20), BANK_A NUMBER(15,2), CM_CASH_A NUMBER(15,2)");
    ddl::createTable(db(), "SYSADM", "ALLOCATION_MRG", "WDATE DATE, CLIENTCD VARCHAR2(20), NFO NUMBER(15,2), SLB_CASH_A NUMBER(15,2)");
    ddl::createTable(db(), "SYSADM", "ALLOCATION_SEQ", "SEG VARCHAR2(10), SEQ NUMBER(1)");
    db().exec("INSERT INTO SYSADM.ALLOCATION_MRG_1 (WDATE, CLIENTCD, BANK_A) VALUES (:D, 'A1', 10)", {{"D", day}});
    db().exec("INSERT INTO SYSADM.ALLOCATION_MRG (WDATE, CLIENTCD, NFO) VALUES (:D, 'A1', 12.5)", {{"D", day}});
    EXPECT_FALSE(ensureMarginDetailTables(s()));
    EXPECT_TRUE(seqRows().isEmpty());  // present already: not seeded
    const QStringList mrg1 = columnsOf("ALLOCATION_MRG_1");
    EXPECT_EQ(mrg1.last(), "SHORTNM");
    for (const char* c : {"DEPO", "FO_A", "SLB_CASH_A", "BANK_CASH_A", "DEPO_REM"}) EXPECT_TRUE(mrg1.contains(c)) << c;
    EXPECT_TRUE(columnsOf("ALLOCATION_MRG").contains("COM_PLG"));
    // SLB's pair keeps what it is given; a value beyond the old precision fits.
    db().exec("UPDATE SYSADM.ALLOCATION_MRG SET SLB_CASH_A = 33.333, EARLY = 123456789012345.5");
    EXPECT_NEAR(db().scalar("SELECT SLB_CASH_A FROM SYSADM.ALLOCATION_MRG").toDouble(), 33.333, 1e-9);
    EXPECT_EQ(count("SELECT COUNT(*) FROM SYSADM.ALLOCATION_MRG_1 WHERE BANK_A = 10"), 1);
}

TEST_P(MarginDetail, HaircutRuleByFirmAndSwitch)
{
    struct Case {
        const char* company;
        const char* enVarNew;
        valuation::Haircut haircut;
    };
    for (const Case& c : {Case{"MERIDIAN", "N", valuation::Haircut::RateVar}, Case{"MERIDIAN", "Y", valuation::Haircut::EnVarNew},
                          Case{"DEXO SECURITIES", "Y", valuation::Haircut::NoElm}, Case{"ULV CAPITAL", "N", valuation::Haircut::NoElm}}) {
        s().gCompanyName = c.company;
        s().gEnVarNew = c.enVarNew;
        EXPECT_EQ(marginDetailHaircut(s()), c.haircut) << c.company << " " << c.enVarNew;
    }
}

TEST_P(MarginDetail, DateLookups)
{
    insert("SYSADM.SETTFILE", {"SETTNO", "PERIODFROM"},
           {{"NG2024010", d("2024-01-11")},
            {"NG2024011", d("2024-01-12")},  // Friday
            {"NG2024012", d("2024-01-15")},  // Monday
            {"BG2024011", d("2024-01-12")},
            {"BG2024012", d("2024-01-15")}});
    struct Case {
        const char* company;
        const char* date;
        const char* nse;
        const char* bse;
        const char* rateDate;
    };
    for (const Case& c : {
             // A trading day: the settlement of the day before, valued at that day's rates.
             Case{"MERIDIAN", "2024-01-15", "NG2024011", "BG2024011", "2024-01-12"},
             // A holiday after Monday: the period start is Monday, so the day before Monday.
             Case{"MERIDIAN", "2024-01-16", "NG2024011", "BG2024011", "2024-01-12"},
             // Yorr keeps the business date: Monday's settlement.
             Case{"YORR BROKING", "2024-01-16", "NG2024012", "BG2024012", "2024-01-15"},
             // Nothing before: empty boxes, the business date's rates.
             Case{"MERIDIAN", "2024-01-11", "", "", "2024-01-11"},
         }) {
        s().gCompanyName = c.company;
        const MarginDates m = lookUpMarginDates(s(), d(c.date));
        EXPECT_TRUE(m.lookedUp && m.bseLookedUp);
        EXPECT_EQ(m.nse, c.nse) << c.company << " " << c.date;
        EXPECT_EQ(m.bse, c.bse) << c.company << " " << c.date;
        EXPECT_EQ(m.rateDate, d(c.rateDate)) << c.company << " " << c.date;
    }

    // Commodity database: nothing without the NSE link; over it the NSE box alone.
    s().gDbMode = "COM";
    s().gCompanyName = "MERIDIAN";
    const MarginDates unlinked = lookUpMarginDates(s(), d("2024-01-15"));
    EXPECT_FALSE(unlinked.lookedUp);
    s().db().ensureOwner("NSELNK");
    ddl::createTable(s().db(), "NSELNK", "SETTFILE", "SETTNO VARCHAR2(15), PERIODFROM DATE");
    auto bulk = s().db().bulkInsert("NSELNK.SETTFILE", {"SETTNO", "PERIODFROM"});
    bulk->add({"NG2024011", d("2024-01-12")});
    bulk->add({"NG2024012", d("2024-01-15")});
    bulk->finish();
    s().gNseLink = "NSELNK";
    const MarginDates linked = lookUpMarginDates(s(), d("2024-01-15"));
    EXPECT_TRUE(linked.lookedUp);
    EXPECT_FALSE(linked.bseLookedUp);
    EXPECT_EQ(linked.nse, "NG2024011");
    EXPECT_EQ(linked.rateDate, d("2024-01-12"));
}

TEST_P(MarginDetail, RemainingCashIsTheLeastFigureNoPassUsed)
{
    ensureMarginDetailTables(s());
    ensureTable(s(), kCashAllocate);
    const QDate other = d("2024-06-13");
    // FO: entered 500, the broker's own accounts left 400, the first pass 150, the second 100.
    // CM: nobody served; entered 300, own accounts left 250. Bank: entered 900, first pass
    // figure 700, second pass 650. Another date's smaller figures take no part.
    db().exec("INSERT INTO SYSADM.CASH_ALLOCATE (WDATE, FO_CASH, CM_CASH, BANKBALANCE) VALUES (:D, 500, 300, 900)", {{"D", day}});
    db().exec("INSERT INTO SYSADM.CASH_ALLOCATE (WDATE, FO_CASH, CM_CASH, BANKBALANCE) VALUES (:D, 1, 1, 1)", {{"D", other}});
    db().exec("INSERT INTO SYSADM.ALLOCATION_PRO (WDATE, CLIENTCD, FO_CASH_B, CM_CASH_B) VALUES (:D, 'PRO', 400, 250)", {{"D", day}});
    insert("SYSADM.ALLOCATION_MRG", {"WDATE", "CLIENTCD", "FO_CASH_A", "BANK_CASH"},
           {{day, "A", 300.0, 700.0}, {day, "B", 150.0, 700.0}, {other, "A", 5.0, 5.0}});
    insert("SYSADM.ALLOCATION_MRG_1", {"WDATE", "CLIENTCD", "FO_CASH_A", "BANK_CASH_A", "DEPO_REM"},
           {{day, "A", 120.0, 650.0, 0.0}, {day, "B", 100.0, QVariant(), 25.0}, {day, "C", QVariant(), QVariant(), QVariant()}});

    QStringList header;
    const auto rows = viewRows(MarginView::RemainingCash, day, &header);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(header, (QStringList{"CM_CASH_A", "FO_CASH_A", "CD_CASH_A", "MCX_CASH_A", "NCDEX_CASH_A", "ICEX_CASH_A", "NCOM_CASH_A",
                                   "BCOM_CASH_A", "SLB_CASH_A", "BANK_CASH_A"}));
    EXPECT_DOUBLE_EQ(rows[0][0].toDouble(), 250);
    EXPECT_DOUBLE_EQ(rows[0][1].toDouble(), 100);
    EXPECT_TRUE(rows[0][2].isNull());  // no figure anywhere
    EXPECT_DOUBLE_EQ(rows[0][9].toDouble(), 650);  // the broker's own row holds no bank figure

    // Remaining deposit: the rows whose DEPO_REM is not zero or empty.
    const auto deposit = viewRows(marginViewOf(true, true), day, &header);
    ASSERT_EQ(deposit.size(), 1u);
    EXPECT_EQ(deposit[0][1].toString(), "B");
    EXPECT_EQ(header.last(), "SHORTNM");
    // First pass: every row of the date by client, all columns.
    const auto first = viewRows(marginViewOf(false, false), day, &header);
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[1][1].toString(), "B");
    EXPECT_EQ(header.size(), columnsOf("ALLOCATION_MRG").size());
    EXPECT_EQ(marginViewOf(false, true), MarginView::RemainingCash);
    EXPECT_EQ(marginExportName("14-06-2024"), "Margin_14062024.xlsx");
}

TAMVEX_ON_ENGINES(MarginDetail);
