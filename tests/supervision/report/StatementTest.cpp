// The statement of a date from its saved trial lines: the twelve items, the scenarios, the
// grid's texts and the stored row.
#include <QFile>
#include <QTemporaryDir>

#include "ReportFixture.h"
#include "core/screen/ScreenSupport.h"
#include "supervision/report/statement/Statement.h"

namespace tamvex::test::supvtest {
namespace {

using tamvex::supv::StatementItems;

struct Line {
    const char* detail;
    const char* code;
    const char* name;
    double amt;
};

struct SumsCase {
    const char* what;
    const char* company;
    std::vector<Line> lines;
    // A, B1, B2, C, D, E1, E2, F, P, MC, MF1, MF2
    std::array<double, 12> items;
};

const char* const kPlain = "MERIDIAN STOCK BROKING";
const char* const kCorvel = "CORVEL SECURITIES";

const std::vector<SumsCase> kSums = {
    {"no lines", kPlain, {}, {}},
    {"debtors and creditors", kPlain,
     {{"Net Debtors/Creditors Summary", "#", "Debtors", -500}, {"Net Debtors/Creditors Summary", "#", "Creditors", 800}},
     {0, 0, 0, 800, 500}},
    {"bank lines negated", kPlain,
     {{"CLIENT", "HDFC", "HDFC BANK", -600}, {"SETTLEMENT", "HDFCS", "HDFC SETT", -400}, {"FDR", "FD1", "FD", 0},
      {"BUSINESS", "AXIS", "AXIS", -999}},
     {1000}},
    {"bank lines positive", kPlain, {{"CLIENT", "HDFC", "HDFC BANK", 200}}, {-200}},
    {"client margin of creditors only, absolute", kPlain,
     {{"Client Margin", "#", "Creditors Code", -300}, {"Client Margin(MG02)", "#", "Creditors Code", 100},
      {"Client Margin", "#", "Debtors Code", -700}},
     {0, 0, 0, 0, 0, 0, 0, 0, 0, 400}},
    {"PRO lines", kPlain,
     {{"PRO Net Debtors/Creditors Summary", "#", "Creditors", 900}, {"Pro Margin", "#", "Debtors", -50},
      {"Pro Margin(MG02)", "#", "Creditors", 25}},
     {0, 0, 0, 0, 0, 0, 0, 0, 75}},
    {"COL-CC with debit account lines", kPlain,
     {{"COL-CC", "#", "#", 300}, {"COL-CC", "NSECOLL", "NSE COLL", -50}}, {0, 350}},
    {"COL-CC with debit account lines, Corvel", kCorvel,
     {{"COL-CC", "#", "#", 300}, {"COL-CC", "NSECOLL", "NSE COLL", -50}}, {0, 350}},
    {"COL-CC with credit account lines", kPlain, {{"COL-CC", "#", "#", 300}, {"COL-CC", "NSECOLL", "NSE COLL", 50}}, {0, 350}},
    {"COL-CC with credit account lines, Corvel", kCorvel,
     {{"COL-CC", "#", "#", 300}, {"COL-CC", "NSECOLL", "NSE COLL", 50}}, {0, 250}},
    {"Corvel COL-CC and COL-CM", kCorvel,
     {{"COL-CM", "#", "#", 100}, {"COL-CM", "CMCOLL", "CM COLL", 300}, {"COL-CC", "#", "#", 100},
      {"COL-CC", "CCCOLL", "CC COLL", 300}},
     {0, -200, 200}},
    {"securities, guarantees and free collateral", kPlain,
     {{"SEC-CC", "#", "#", -70}, {"SEC-CC", "SECAC", "SEC A/C", -30}, {"SEC-CM", "#", "#", 40}, {"BG", "#", "#", -500},
      {"MF-CC", "#", "#", -20}, {"MF-CM", "#", "#", -20}},
     {0, 0, 0, 0, 0, 100, 40, 500, 0, 0, 20, -20}},
    {"kinds compare exactly", kPlain,
     {{"client", "X", "X", -10}, {"Net Debtors/Creditors Summary ", "#", "Creditors", 10}, {"COL-CC", "", "#", 40}},
     {}},
};

class Statement : public ReportTest {};

TEST_P(Statement, ItemsAreSummedFromTheSavedLines)
{
    for (const SumsCase& c : kSums) {
        SCOPED_TRACE(c.what);
        db().exec("DELETE FROM SYSADM.TRIAL_LIST");
        s().gCompanyName = c.company;
        for (const Line& l : c.lines) line(l.detail, l.code, l.name, l.amt);
        const StatementItems items = tamvex::supv::statementSums(s(), kDay);
        for (size_t i = 0; i < 12; ++i)
            EXPECT_NEAR(items.v[i], c.items[i], 0.001) << tamvex::supv::statementItemCodes()[int(i)].toStdString();
    }
}

TEST_P(Statement, ScenariosFollowTheSignOfG)
{
    struct Case {
        std::array<double, 12> items;
        double g;
        std::optional<double> h;
        double i, j;
    };
    // A, B1, B2, C, D, E1, E2, F, P, MC, MF1, MF2
    const Case cases[] = {
        {{100, 20, 30, 150, 7, 1, 2, 3, 50, 4, 5, 6}, 0, std::nullopt, 44, 35},          // G = 0
        {{100, 0, 0, 200, 40, 0, 0, 0, 10, 0, 0, 0}, -100, 60, 10, 0},                   // H = |G| - |D|
        {{100, 0, 0, 130, 40, 0, 0, 0, 0, 0, 0, 0}, -30, -10, 0, 0},
        {{500, 10, 20, 100, 0, 1, 2, 3, 700, 5, 6, 7}, 430, std::nullopt, 264, -418},    // G > 0
        {{0.1, 0.2, 0, 0.3, 0, 0, 0, 0, 0, 0, 0, 0}, 0, std::nullopt, 0, 0.2},           // to the paisa
    };
    for (const Case& c : cases) {
        StatementItems items;
        items.v = c.items;
        const tamvex::supv::Scenarios got = tamvex::supv::statementScenarios(items);
        EXPECT_DOUBLE_EQ(got.g, c.g);
        EXPECT_EQ(got.h.has_value(), c.h.has_value());
        if (got.h && c.h) {
            EXPECT_DOUBLE_EQ(*got.h, *c.h);
        }
        EXPECT_DOUBLE_EQ(got.i, c.i);
        EXPECT_DOUBLE_EQ(got.j, c.j);
    }
}

TEST_P(Statement, GridTextsMatchTheGoldenStatement)
{
    line("CLIENT", "HDFC", "HDFC BANK", -125000.5);
    line("COL-CC", "#", "#", 40000);
    line("Net Debtors/Creditors Summary", "#", "Debtors", -2500.25);
    line("Net Debtors/Creditors Summary", "#", "Creditors", 180000);
    line("MF-CM", "#", "#", -20);
    const std::vector<QStringList> cells = tamvex::supv::statementCells(tamvex::supv::statementSums(s(), kDay), "28-06-2024");
    QString text;
    for (const QStringList& row : cells) text += row.join('|') + '\n';
    EXPECT_EQ(text.toUtf8(), readBytes(goldenPath("statement_grid.txt")));
    ASSERT_EQ(cells[0][1].size(), 154);
}

TEST_P(Statement, EachShowReplacesTheDatesOneRow)
{
    line("CLIENT", "HDFC", "HDFC BANK", -1000);
    tamvex::supv::buildStatement(s(), kDay);
    db().exec("UPDATE SYSADM.TRIAL_LIST SET AMT = -1500");
    tamvex::supv::buildStatement(s(), kDay);
    EXPECT_EQ(count("SELECT COUNT(*) FROM SYSADM.ENH_SUPERVISION WHERE WDATE = :D", {{"D", kDay}}), 1);
    const auto stored = tamvex::supv::storedStatement(s(), kDay);
    ASSERT_TRUE(stored);
    EXPECT_DOUBLE_EQ(stored->a(), 1500);

    // An item too large for its column is refused and the earlier row stays.
    db().exec("UPDATE SYSADM.TRIAL_LIST SET AMT = -900000000000");
    line("SETTLEMENT", "HDFCS", "HDFC SETT", -900000000000);
    EXPECT_THROW(tamvex::supv::buildStatement(s(), kDay), tamvex::kit::Refusal);
    EXPECT_DOUBLE_EQ(tamvex::supv::storedStatement(s(), kDay)->a(), 1500);

    // A date without lines stores a row of zeros.
    tamvex::supv::buildStatement(s(), kDay.addDays(1));
    const auto zeros = tamvex::supv::storedStatement(s(), kDay.addDays(1));
    ASSERT_TRUE(zeros);
    for (double v : zeros->v) EXPECT_EQ(v, 0);
}

TAMVEX_ON_ENGINES(Statement);

}  // namespace
}  // namespace tamvex::test::supvtest
