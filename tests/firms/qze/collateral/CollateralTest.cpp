// The collateral tables of a date: linked-account balances (cash and FD per segment) and
// holdings (valued by the settlement pair), the branch and margin views over them, and the
// details behind a branch-view cell.
#include <gtest/gtest.h>

#include "core/SessionFixture.h"
#include "firms/qze/collateral/CollateralReport.h"
#include "firms/qze/collateral/CollateralTables.h"
#include "support/Printers.h"
#include "support/TableRows.h"

namespace tamvex::qze::collateral::test_collateral {
namespace {

using tamvex::test::tableRows;

const QDate kDay(2024, 6, 14);

QStringList rowsOf(Db& db, const Statement& st)
{
    QStringList out;
    Result rs = db.query(st.sql, st.binds);
    while (rs.next()) {
        QStringList cells;
        for (int i = 0; i < rs.row().size(); ++i) cells << (rs.row().isNull(i) ? QStringLiteral("~") : rs.row().text(i));
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

class Collateral : public tamvex::test::SessionDbTest {
protected:
    void SetUp() override
    {
        SessionDbTest::SetUp();
        const Binds d{{"A", QDate(2024, 6, 10)}, {"D", kDay}, {"E", QDate(2024, 6, 20)}};
        // Owners: a branch account with three links, a client with an F&O link, an owner whose
        // name is excluded from the balances, and an expense account (not an owner).
        db().exec("INSERT INTO SYSADM.PARTYMST (PAR_CODE, PAR_NAME, BRANCHIND, GROUPCODE, GROUPLEVEL1, MARGINACCOUNT, FODAILYDIFFCODE,"
                  " FODAILYMARGINCODE, FOLINKCODE) VALUES"
                  " ('B1BR', 'BRANCH ONE', 'B1', 'Sundry Debtors/Creditors', 'Sundry Debtors/Creditors', 'B1BMC', 'B1MG', 'B1LIM', 'B1FO'),"
                  " ('C1', 'CLIENT ONE', 'B1', 'Sundry Debtors/Creditors', 'Sundry Debtors/Creditors', NULL, NULL, NULL, 'C1FO'),"
                  " ('X1BR', 'DM-EXCLUDED', 'B2', 'Sundry Debtors/Creditors', 'Sundry Debtors/Creditors', 'B1BMC', NULL, NULL, NULL),"
                  " ('E1', 'EXPENSE', NULL, 'Expenditure', 'Expenditure', 'B1BMC', NULL, NULL, NULL),"
                  " ('B1BMC', 'BMC', 'B1', 'Sundry Debtors/Creditors', NULL, NULL, NULL, NULL, NULL)");
        db().exec("INSERT INTO SYSADM.PARTYTRN (PARTY_CD, WDATE, DEBIT, CREDIT, SEGMENT, BILLNO, SCRIPCD, CONTROLNO) VALUES"
                  " ('B1BMC', :A, 0, 1000, 'NSE', NULL, NULL, 1), ('B1BMC', :A, 200, 0, 'NSE', 'X', NULL, 2),"
                  " ('B1BMC', :A, 0, 500, 'NSE', 'FDR', NULL, 3), ('B1BMC', :A, 0, 70, 'NSE', 'FDR-9', NULL, 4),"
                  " ('B1BMC', :A, 0, 40, NULL, 'FDR', NULL, 5), ('B1BMC', :E, 0, 999, 'NSE', NULL, NULL, 6),"
                  " ('B1BMC', :A, 0, 888, 'NSE', NULL, 'F&OMAR', 7), ('B1BMC', :A, 0, 3, 'NSE', NULL, 'BOND', 8),"
                  " ('B1MG', :A, 50, 50, 'BSE', NULL, NULL, 9), ('B1LIM', :D, 0, 300, 'NSE', 'FDR', NULL, 10),"
                  " ('B1FO', :A, 0, 60, 'NFO', 'FDR', NULL, 11), ('C1FO', :A, 0, 25, 'NFO', NULL, NULL, 12),"
                  " ('C1FO', :A, 0, 15, 'NSE-SX', 'FDR', NULL, 13)",
                  d);
        db().exec("INSERT INTO SYSADM.SHAREMST (SH_CODE, SH_NAME, ISINCODE) VALUES ('S1', 'SCRIP ONE', 'INE1'), ('S2', 'SCRIP TWO', 'INE2')");
        db().exec("INSERT INTO SYSADM.SETTFILE (SETTNO, PERIODFROM) VALUES ('NN2024160', :A), ('NN2024170', :E), ('BR2024160', :A),"
                  " ('NN2024150', :A)",
                  d);
        db().exec("INSERT INTO SYSADM.RATEFILE (RATE_CODE, RATE_SETTNO, CLOS, RATE_VAR) VALUES ('S1', 'NN2024160', 100, 20),"
                  " ('S1', 'NN2024170', 500, 20)");
        db().exec("INSERT INTO SYSADM.CLGRATE (CLG_SCRIPCD, CLG_SETTNO, CLG_RATE, RATE_VAR) VALUES ('S2', 'BR2024160', 10, NULL)");
        // Holdings: S1 in N and B settlements, a net-zero holding, a non-"B" entry, a later one,
        // a scrip without a master row, and S2 valued by its clearing rate without a haircut.
        db().exec("INSERT INTO SYSADM.DEMATLGR (CLIENTTO, TRXTYPE, SCRIPCD, DEBIT, CREDIT, DDATE, SETTNO) VALUES"
                  " ('B1BMC', 'B', 'S1', 10, 0, :A, 'N1'), ('B1BMC', 'B', 'S1', 0, 3, :A, 'N2'), ('B1BMC', 'B', 'S1', 4, 0, :A, 'B1'),"
                  " ('B1BMC', 'S', 'S1', 100, 0, :A, 'N1'), ('B1BMC', 'B', 'S1', 100, 0, :E, 'N1'), ('B1BMC', 'B', 'S9', 5, 0, :A, 'N1'),"
                  " ('B1MG', 'B', 'S2', 5, 5, :A, 'N1'), ('B1LIM', 'B', 'S2', 7, 0, :A, NULL), ('C1FO', 'B', 'S1', 2, 0, :A, 'N1')",
                  d);
    }
    RebuildOptions options(const QString& segment = QStringLiteral("Capital")) const
    {
        return {kDay, segment, QStringLiteral("NN2024160"), QStringLiteral("BR2024160")};
    }
    static ReportOptions report()
    {
        ReportOptions o;
        o.date = kDay;
        return o;
    }
    QStringList balances()
    {
        return tableRows(db(), "SELECT LINKCODE, CODE, SEGMENT, FUND, FDR, TYPE FROM SYSADM.COL_BAL WHERE WDATE = :D"
                               " ORDER BY LINKCODE, CODE, TYPE, SEGMENT NULLS FIRST",
                         {{"D", kDay}});
    }
    QStringList securities()
    {
        return tableRows(db(), "SELECT LINKCODE, CODE, SH_CODE, SH_NAME, ISINCODE, PLEDGEABLE, STOCK, RATE, VAR, STOCKVAL, VALUE2,"
                               " SEGMENT, TYPE FROM SYSADM.COL_SEC WHERE WDATE = :D ORDER BY LINKCODE, TYPE, SEGMENT NULLS FIRST",
                         {{"D", kDay}});
    }
};

TEST_P(Collateral, BalancesTakeCashAndExactFdrPerSegmentOfEachLink)
{
    const RebuildCounts n = rebuildCollateral(s(), options());
    // "FDR-9" is cash; a net-zero segment is kept; later entries, margin scrip codes, excluded
    // owner names and non-client owners add nothing; F&O links are not rebuilt for "Capital".
    const QStringList capital{"B1BR|B1BMC|~|0|40|MARGINACCOUNT", "B1BR|B1BMC|NSE|873|500|MARGINACCOUNT",
                              "B1BR|B1LIM|NSE|0|300|FODAILYMARGINCODE", "B1BR|B1MG|BSE|0|0|FODAILYDIFFCODE"};
    EXPECT_EQ(balances(), capital);
    EXPECT_EQ(n.balances, 4);
    rebuildCollateral(s(), options("Margin"));
    EXPECT_EQ(balances(), (QStringList{"B1BR|B1FO|NFO|0|60|FOLINKCODE", "C1|C1FO|NFO|25|0|FOLINKCODE", "C1|C1FO|NSE-SX|0|15|FOLINKCODE"}));
}

TEST_P(Collateral, AnAccountLinkedByTwoOwnersAndTwoTypesGivesEachItsWholeBalance)
{
    db().exec("INSERT INTO SYSADM.PARTYMST (PAR_CODE, PAR_NAME, GROUPCODE, GROUPLEVEL1, MARGINACCOUNT, FODAILYDIFFCODE)"
              " VALUES ('B2BR', 'BRANCH TWO', 'Sundry Debtors/Creditors', 'Sundry Debtors/Creditors', 'B1BMC', 'B1BMC')");
    rebuildCollateral(s(), options());
    const QStringList rows = balances();
    for (const char* type : {"MARGINACCOUNT", "FODAILYDIFFCODE"}) {
        EXPECT_TRUE(rows.contains(QStringLiteral("B2BR|B1BMC|NSE|873|500|%1").arg(QLatin1String(type)))) << rows.join(' ').toStdString();
        EXPECT_TRUE(rows.contains(QStringLiteral("B2BR|B1BMC|~|0|40|%1").arg(QLatin1String(type))));
    }
    EXPECT_TRUE(rows.contains("B1BR|B1BMC|NSE|873|500|MARGINACCOUNT"));
    EXPECT_EQ(rows.size(), 8);
}

TEST_P(Collateral, HoldingsOfEveryLinkAreValuedByTheSettlementPair)
{
    rebuildCollateral(s(), options("Margin"));
    // Net-zero holdings, non-"B" entries, later entries and scrips without a master row are
    // left out; the excluded owner name keeps its holdings; N and B settlements stay apart.
    const QStringList expected{
        "B1BR|B1LIM|S2|SCRIP TWO|INE2|N|7|10|~|70|~|~|FODAILYMARGINCODE",
        "B1BR|B1BMC|S1|SCRIP ONE|INE1|N|4|100|20|400|80|B|MARGINACCOUNT",
        "B1BR|B1BMC|S1|SCRIP ONE|INE1|N|7|100|20|700|140|N|MARGINACCOUNT",
        "C1|C1FO|S1|SCRIP ONE|INE1|N|2|100|20|200|40|N|FOLINKCODE",
        "X1BR|B1BMC|S1|SCRIP ONE|INE1|N|4|100|20|400|80|B|MARGINACCOUNT",
        "X1BR|B1BMC|S1|SCRIP ONE|INE1|N|7|100|20|700|140|N|MARGINACCOUNT",
    };
    EXPECT_EQ(securities(), expected);
    // Without a settlement pair nothing is priced: rate 0, no haircut.
    rebuildCollateral(s(), {kDay, "Capital", "", ""});
    EXPECT_EQ(securities()[1], "B1BR|B1BMC|S1|SCRIP ONE|INE1|N|4|0|~|0|~|B|MARGINACCOUNT");
}

TEST_P(Collateral, ARebuildReplacesItsDateAlone)
{
    const QDate other(2024, 6, 13);
    rebuildCollateral(s(), {other, "Capital", "NN2024160", ""});
    rebuildCollateral(s(), options());
    rebuildCollateral(s(), options());
    EXPECT_EQ(tableRows(db(), "SELECT WDATE, COUNT(*) FROM SYSADM.COL_BAL GROUP BY WDATE ORDER BY WDATE"),
              (QStringList{"2024-06-13|3", "2024-06-14|4"}));
    EXPECT_EQ(tableRows(db(), "SELECT WDATE, COUNT(*) FROM SYSADM.COL_SEC GROUP BY WDATE ORDER BY WDATE"),
              (QStringList{"2024-06-13|6", "2024-06-14|6"}));
    EXPECT_THROW(rebuildCollateral(s(), {QDate(), "Capital", "", ""}), std::invalid_argument);
    EXPECT_EQ(tableRows(db(), "SELECT COUNT(*) FROM SYSADM.COL_BAL"), QStringList{"7"});
}

TEST_P(Collateral, SettlementsThatValueTheDate)
{
    const RateSettlements r = rateSettlements(s(), kDay);
    EXPECT_EQ(r.closing, "NN2024160");  // NN2024150 has no rates, NN2024170 starts later
    EXPECT_EQ(r.clearing, "BR2024160");
    EXPECT_TRUE(rateSettlements(s(), QDate(2024, 6, 1)).closing.isEmpty());
    EXPECT_TRUE(rateSettlements(s(), QDate()).clearing.isEmpty());
}

TEST_P(Collateral, BranchViewSetsCashFdAndStockOfTheThreeLinks)
{
    rebuildCollateral(s(), options());
    ReportOptions o = report();
    // An empty segment counts as NSE; X1BR's balances are excluded, its holdings are not.
    EXPECT_EQ(rowsOf(db(), branchView(s(), o)),
              (QStringList{"B1BR|BRANCH ONE|NSE|Capital|0|300|70|0|0|0|0|0|873|540|700|140|2483|1853",
                           "X1BR|DM-EXCLUDED|NSE|Capital|0|0|0|0|0|0|0|0|0|0|700|140|700|140"}));
    o.exch = "BSE";
    EXPECT_EQ(rowsOf(db(), branchView(s(), o)),
              (QStringList{"B1BR|BRANCH ONE|BSE|Capital|0|0|0|0|0|0|0|0|0|0|400|80|400|80",
                           "X1BR|DM-EXCLUDED|BSE|Capital|0|0|0|0|0|0|0|0|0|0|400|80|400|80"}));
    o.branch = "B2";
    EXPECT_EQ(rowsOf(db(), branchView(s(), o)).size(), 1);
    o = report();
    o.code = "C1";  // not a branch account
    EXPECT_TRUE(rowsOf(db(), branchView(s(), o)).isEmpty());
}

TEST_P(Collateral, MarginViewShowsTheFnoLinkOfEveryAccount)
{
    rebuildCollateral(s(), options("Margin"));
    EXPECT_EQ(rowsOf(db(), marginView(s(), kDay)), (QStringList{"B1BR|BRANCH ONE|MARGIN|0|60|0|0|0|0|0",
                                                                  "C1|CLIENT ONE|MARGIN|25|0|0|0|15|200|40"}));
    // Rebuilt for another segment text, only F&O-link holdings remain.
    rebuildCollateral(s(), options("Other"));
    EXPECT_EQ(rowsOf(db(), marginView(s(), kDay)), QStringList{"C1|CLIENT ONE|MARGIN|0|0|0|0|0|200|40"});
}

TEST_P(Collateral, DetailsBehindABranchViewCell)
{
    rebuildCollateral(s(), options());
    const ReportOptions o = report();
    struct Case {
        int column;
        const char* exch;
        std::optional<Drill::Kind> kind;
        const char* link;
    } cases[] = {{6, "NSE", Drill::Kind::FdEntries, "FODAILYMARGINCODE"}, {6, "BSE", Drill::Kind::FdEntries, "FOLINKCODE"},
                 {10, "NSE", Drill::Kind::FdEntries, "FODAILYDIFFCODE"},  {14, "NSE", Drill::Kind::FdEntries, "MARGINACCOUNT"},
                 {8, "NSE", Drill::Kind::Holdings, "FODAILYMARGINCODE"},  {7, "NFO", Drill::Kind::Holdings, "FOLINKCODE"},
                 {11, "NSE", Drill::Kind::Holdings, "FODAILYDIFFCODE"},   {16, "NSE", Drill::Kind::Holdings, "MARGINACCOUNT"},
                 {5, "NSE", std::nullopt, ""}, {9, "NSE", std::nullopt, ""}, {13, "NSE", std::nullopt, ""}, {17, "NSE", std::nullopt, ""},
                 {18, "NSE", std::nullopt, ""}};
    for (const Case& c : cases) {
        const std::optional<Drill> d = drillOf(c.column, c.exch);
        ASSERT_EQ(d.has_value(), c.kind.has_value()) << c.column;
        if (d) {
            EXPECT_EQ(d->kind, *c.kind) << c.column;
            EXPECT_EQ(d->linkType, c.link) << c.column;
        }
    }
    // FD entries: "FDR..." bill numbers listed, an empty segment as NSE, a running balance.
    EXPECT_EQ(rowsOf(db(), fdEntries(s(), o, "B1BR", "MARGINACCOUNT")),
              (QStringList{"2024-06-10|B1BMC|~|FDR|~|0|500|500", "2024-06-10|B1BMC|~|FDR-9|~|0|70|570", "2024-06-10|B1BMC|~|FDR|~|0|40|610"}));
    EXPECT_EQ(rowsOf(db(), holdings(s(), o, "B1BR", "MARGINACCOUNT")), QStringList{"B1BMC|SCRIP ONE|INE1|7|100|20|700|140"});
}

TAMVEX_ON_ENGINES(Collateral);

}  // namespace
}  // namespace tamvex::qze::collateral::test_collateral
