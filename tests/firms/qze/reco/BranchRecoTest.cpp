// Branch reconciliations: each branch's capital against its SAD, CM1 and bank balances up to a
// date and the code range; one branch's money by segment (the clients' day only); and the
// interest base per client and per branch with empty figures left unfilled.
#include <gtest/gtest.h>

#include "core/SessionFixture.h"
#include "core/screen/ScreenSupport.h"
#include "firms/qze/reco/BranchReco.h"
#include "platform/db/Db.h"

namespace tamvex::qze::reco {
namespace {

QStringList resultRows(Result rs)
{
    QStringList out;
    while (rs.next()) {
        QStringList cells;
        for (int i = 0; i < rs.row().size(); ++i) cells << (rs.row().isNull(i) ? QStringLiteral("~") : rs.row().text(i));
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

}  // namespace

class QzeBranchReco : public test::SessionDbTest {
protected:
    void SetUp() override
    {
        SessionDbTest::SetUp();
        db().exec("INSERT INTO SYSADM.PARTYMST (PAR_CODE, PAR_NAME, BRANCHIND, GROUPCODE, GROUPLEVEL1) VALUES"
                  " ('BR1', 'BRANCH ONE', 'BR1', :S, :S), ('BR2', 'BRANCH TWO', 'BR2', :S, :S), ('BR3', 'NO ROWS', 'BR3', :S, :S),"
                  " ('C1', 'CLIENT ONE', 'BR1', :S, :S), ('C2', 'CLIENT TWO', 'BR1', :S, :S), ('C3', 'OTHER', 'BR2', :S, :S),"
                  " ('BR1HDFCN', 'BR1 BANK', 'BR1', 'Bank', 'Bank'), ('SAD', 'ADD DEPOSIT', NULL, NULL, NULL),"
                  " ('CM1', 'CLIENT MARGIN', NULL, NULL, NULL)",
                  {{"S", "Sundry Debtors/Creditors"}});
    }
    void entry(const char* code, const QDate& d, const char* segment, double credit, const char* etax = nullptr)
    {
        db().exec("INSERT INTO SYSADM.PARTYTRN (PARTY_CD, WDATE, SEGMENT, DEBIT, CREDIT, ETAX_CLIENT) VALUES (:C, :W, :S, :DR, :CR, :E)",
                  {{"C", code}, {"W", d}, {"S", segment ? QVariant(segment) : QVariant()}, {"DR", credit < 0 ? -credit : 0.0},
                   {"CR", credit > 0 ? credit : 0.0}, {"E", etax ? QVariant(etax) : QVariant()}});
    }
    void figures(const QDate& d, const char* code, QVariantList values)
    {
        Binds b{{"D", d}, {"C", code}};
        const char* names[] = {"A", "B", "E", "F", "G", "H", "I"};
        for (int i = 0; i < 7; ++i) b.push_back({names[i], values[i]});
        db().exec("INSERT INTO SYSADM.PCRSETTLE_CM (TRADE_DATE, CODE, CMBAL, CMFUND, COM_SEC_CR, PLEDGED_VALUE, EPI_CREDIT, INITMARGIN,"
                  " MTMVALUE) VALUES (:D, :C, :A, :B, :E, :F, :G, :H, :I)",
                  b);
    }
};

TEST_P(QzeBranchReco, BranchCapitalAgainstControlAccountsAndBank)
{
    const QDate day(2024, 6, 14), later(2024, 6, 20);
    entry("BR1", day, "NSE", 1000);
    entry("BR1", day, "BSE", -200);
    entry("BR1", day, "NFO", 50);    // no capital segment
    entry("BR1", later, "NSE", 5000);  // after the date
    entry("SAD", day, "NSE", 100, "C1");
    entry("CM1", day, "NSE", 50, "C2");
    entry("BR1HDFCN", day, nullptr, 600);
    entry("BR2", day, "NFO", 70);
    entry("SAD", day, "NSE", 30, "C3");
    const QStringList all{"BR1|BRANCH ONE|1000|-200|800|100|50|650|600|50", "BR2|BRANCH TWO|0|0|0|30|0|-30|0|-30"};
    Result rs = branchReco(s(), {"15-06-2024", "", ""});
    EXPECT_EQ(rs.columns(), (QStringList{"PAR_CODE", "PAR_NAME", "NSECAP", "BSECAP", "TOTAL", "SAD_BAL", "CM_BAL", "NET_BAL", "BANK_BAL", "DIFF"}));
    EXPECT_EQ(resultRows(std::move(rs)), all);
    const std::pair<RecoOptions, QStringList> cases[] = {
        {{"15-06-2024", "br1", "BR1"}, {all[0]}},
        {{"15-06-2024", "BR1", ""}, {}},  // no code is at most an empty code
        {{"", "", ""}, {}},
        {{"13-06-2024", "", ""}, {}},
    };
    for (const auto& [o, rows] : cases) EXPECT_EQ(resultRows(branchReco(s(), o)), rows) << o.date.toStdString() << o.fromCode.toStdString();
}

TEST_P(QzeBranchReco, OneBranchBySegment)
{
    const QDate day(2024, 6, 15), before(2024, 6, 14);
    entry("C1", day, "NSE", 100);
    entry("C2", day, "BFO", -40);
    entry("C1", before, "NSE", 999);  // not the day
    entry("C3", day, "NSE", 7);       // another branch
    entry("CM1", before, "MCX-SX", 10, "C1");
    entry("CM1", day, "USE-SX", -4, "C2");
    entry("SAD", before, "NSE-SX", 20, "C1");
    entry("BR1HDFCN", before, "BSE-SX", 300);
    entry("BR1HDFCN", before, "OTHER", 1);
    Result rs = branchSegments(s(), {"15-06-2024", "br1"});
    EXPECT_EQ(rs.columns(), (QStringList{"CODE", "NAME", "BRANCHIND", "BSECAP", "BSEFUT", "BSXFUT", "NSECAP", "NSEFUT", "NSXFUT",
                                         "MCXFUT", "USXFUT", "NETDR", "NETCR"}));
    EXPECT_EQ(resultRows(std::move(rs)), (QStringList{"CODE|CLIENT BALANCE|BR1|0|-40|0|100|0|0|0|0|0|60",
                                                      "CM1|CLIENT MARGIN|BR1|0|0|0|0|0|0|10|0|0|10",
                                                      "CM1|CLIENT MARGIN|BR1|0|0|0|0|0|0|0|-4|-4|0",
                                                      "SAD|ADD_DEPOSIT|BR1|0|0|0|0|0|20|0|0|0|20",
                                                      "BR1HDFCN|BR1 BANK|BR1|0|0|300|0|0|0|0|0|0|300"}));
    // A day without client rows gives no client row; nets of exactly 0 give 0 and 0.
    EXPECT_EQ(resultRows(branchSegments(s(), {"16-06-2024", "BR1"})).first(), "CM1|CLIENT MARGIN|BR1|0|0|0|0|0|0|10|0|0|10");
    entry("C2", day, "NSE", -60);
    EXPECT_EQ(resultRows(branchSegments(s(), {"15-06-2024", "BR1"})).first(), "CODE|CLIENT BALANCE|BR1|0|-40|0|40|0|0|0|0|0|0");
    EXPECT_EQ(resultRows(branchSegments(s(), {"", "BR1"})), QStringList{});
}

TEST_P(QzeBranchReco, InterestBaseIsTheLowerOfBalanceAndDepositCredit)
{
    const QDate d1(2024, 6, 14), d2(2024, 6, 15);
    // FINBAL, CMFUND, COM_SEC_CR, PLEDGED_VALUE, EPI_CREDIT, INITMARGIN, MTMVALUE
    figures(d1, "C1", {1000, 0, 0, 0, 0, 400, 0});          // deposit credit 600 -> 600
    figures(d2, "C1", {1000, 200, 100, 200, 0, 0, 0});      // 1500 -> 1000
    figures(d1, "C2", {500, 0, 0, 0, 0, 1000, 0});          // -500: sum 0, left out
    figures(d1, "C3", {300, 0, QVariant(), 0, 0, 0, 0});    // an empty figure: left out
    figures(d2, "C2", {-100, 0, 0, 0, 0, 0, 0});            // -100 and -100 -> -100
    figures(d2, "NOMAST", {100, 0, 0, 0, 0, 0, 0});         // no client-master row
    figures(QDate(2024, 6, 16), "C1", {1, 0, 0, 0, 0, 0, 0});  // after the period
    Result rs = interestBase(s(), {"14-06-2024", "15-06-2024", false});
    EXPECT_EQ(rs.columns(), (QStringList{"TRADE_DATE", "BRANCHIND", "CODE", "BAL"}));
    EXPECT_EQ(resultRows(std::move(rs)), (QStringList{"2024-06-14|BR1|C1|600", "2024-06-15|BR1|C1|1000", "2024-06-15|BR1|C2|-100"}));
    figures(d2, "C3", {200, 0, 0, 0, 0, 0, 0});
    figures(d2, "C1", {1000, 0, 0, 0, 0, 0, 0});  // a second row of the day and balance adds to the credit: still 1000
    Result branches = interestBase(s(), {"14-06-2024", "15-06-2024", true});
    EXPECT_EQ(branches.columns(), (QStringList{"TRADE_DATE", "BRANCHIND", "BAL"}));
    EXPECT_EQ(resultRows(std::move(branches)), (QStringList{"2024-06-14|BR1|600", "2024-06-15|BR1|900", "2024-06-15|BR2|200"}));
    EXPECT_EQ(resultRows(interestBase(s(), {"", "15-06-2024", false})), QStringList{});
    EXPECT_EQ(interestFileName("01-04-2024"), "Interest_01042024.xls");
}

TAMVEX_ON_ENGINES(QzeBranchReco);

}  // namespace tamvex::qze::reco
